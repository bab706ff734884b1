// Every column in view on a 1024x768 screen: each page of models 1, 3 and 7 is shown in the window
// such a screen leaves, with each of its sub-tabs, and no grid that could be wider needs its horizontal
// scroll bar; the event types and the difference dialog's page captions are read whole.

#include "EditorTestSupport.h"

#include "data/FieldCatalogue.h"
#include "data/Schema.h"
#include "editor/DataGrid.h"
#include "editor/DifferenceDialog.h"
#include "editor/TableModel.h"
#include "register/EditorAdaptation.h"
#include "status/TPannello112.h"
#include "transfer/EventLogCodec.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace qor;
using namespace qor::editortest;

namespace {

// The client area of a maximised window on a 1024x768 screen under a title bar and a task bar.
const QSize kRoom(1024 - 10, 768 - 40 - 30);

// "PAGE / SUBPAGE" of a widget: the captions of the tabs above it.
QString placeOf(QWidget* w)
{
    QStringList path;
    for (QWidget* child = w; QWidget* p = child->parentWidget(); child = p)
        if (auto* stack = qobject_cast<QStackedWidget*>(p))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                path.prepend(tabs->tabText(tabs->indexOf(child)));
    return path.join(QStringLiteral(" / "));
}

// The page of the innermost tab control that holds the widget.
QWidget* pageOf(QWidget* w)
{
    for (QWidget* child = w; QWidget* p = child->parentWidget(); child = p)
        if (qobject_cast<QStackedWidget*>(p) && qobject_cast<QTabWidget*>(p->parentWidget()))
            return child;
    return w->window();
}

// Width the grid's shown columns take beyond its viewport (0 when all are in view).
int hiddenWidth(DataGrid* g)
{
    int width = 0;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c))
            width += g->columnWidth(c);
    return std::max(0, width - g->viewport()->width());
}

class EditorColumnsTest : public EditorFixture {
protected:
    // Shows every page and sub-tab in turn and calls `visit` on each grid then in view.
    void everyShownGrid(const std::function<void(DataGrid*)>& visit)
    {
        QSet<DataGrid*> seen;
        std::function<void(QTabWidget*)> walk = [&](QTabWidget* tabs) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                for (QTabWidget* inner : tabs->widget(i)->findChildren<QTabWidget*>())
                    if (inner->isVisible() && inner->parentWidget() != tabs)
                        walk(inner);
                for (DataGrid* g : tabs->widget(i)->findChildren<DataGrid*>())
                    if (g->isVisible() && !seen.contains(g)) {
                        seen.insert(g);
                        visit(g);
                    }
            }
        };
        walk(form->PageControl());
    }
};

TEST_F(EditorColumnsTest, EveryGridShowsAllItsColumnsAt1024By768)
{
    form->setStatusPanel(new TPannello112(form.get()));
    form->resize(kRoom);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (int model : {1, 3, 7}) {
        SCOPED_TRACE(model);
        form->applyInstallation(adaptationFor(model));
        form->resize(kRoom);
        QApplication::processEvents();
        everyShownGrid([&](DataGrid* g) {
            // A grid that already spans its page's width has no more room to take.
            if (g->width() + 16 >= pageOf(g)->width())
                return;
            const int hidden = hiddenWidth(g);
            EXPECT_EQ(hidden, 0) << placeOf(g).toStdString() << " " << g->objectName().toStdString() << ": "
                                 << hidden << " px out of view, viewport " << g->viewport()->width();
        });
    }
}

TEST_F(EditorColumnsTest, EventTypesAreReadWhole)
{
    Table& log = db.table(u"CDSet_Log");
    QStringList types;
    for (int category = 0; category <= 5; ++category)
        types << eventCategoryText(category);
    for (int i = 0; i < types.size(); ++i) {
        const int r = log.append();
        log.setValue(r, u"_ID", i + 1);
        log.setValue(r, u"_Categoria1", types[i]);
    }
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->resize(kRoom); // after showing: the window keeps itself inside the test's smaller screen
    showPage(TForm6::PageEvents);
    QApplication::processEvents();
    DataGrid* events = form->grid(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(events && events->isVisible());
    EXPECT_EQ(hiddenWidth(events), 0);
    const int column = events->tableModel()->columnOf(u"_Categoria1");
    ASSERT_GE(column, 0);
    QFont bold = events->font();
    bold.setBold(true); // the current row's texts are bold
    for (const QString& type : types)
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(type) + 6, events->columnWidth(column)) << type.toStdString();
}

TEST(DifferenceDialogColumns, PageCaptionsAndEveryColumnAreInViewOnA1024WideScreen)
{
    // One difference on every place of the editor, and one on a field no page shows.
    QList<Difference> found;
    QSet<QString> places;
    const std::vector<TableDef>& tables = schemaTables();
    for (const FieldInfo& info : fieldCatalogue()) {
        if (info.onPage() && places.contains(info.place()))
            continue;
        if (!info.onPage() && !places.isEmpty() && places.contains(QStringLiteral("-")))
            continue;
        places.insert(info.onPage() ? info.place() : QStringLiteral("-"));
        Difference d;
        for (size_t t = 0; t < tables.size(); ++t)
            if (tables[t].name == info.table) {
                d.table = int(t);
                for (size_t f = 0; f < tables[t].fields.size(); ++f)
                    if (tables[t].fields[f].name == info.field)
                        d.field = int(f);
            }
        d.tableName = info.table;
        d.fieldName = info.field;
        d.row = 1;
        d.panelRow = 1;
        d.rowLabel = QStringLiteral("1");
        d.file = 1;
        d.panel = 2;
        found << d;
    }
    DifferenceDialog dialog(found);
    EXPECT_LE(dialog.width(), 1000); // fits a 1024-pixel screen with its frame
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* tree = dialog.tree();
    EXPECT_LE(tree->header()->length(), tree->viewport()->width());
    QFont bold = tree->font();
    bold.setBold(true);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QString caption = tree->topLevelItem(i)->text(DifferenceDialog::ColumnPage);
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(caption) + tree->indentation(),
                  tree->columnWidth(DifferenceDialog::ColumnPage))
            << caption.toStdString();
    }
}

TEST_F(EditorColumnsTest, ALearntDevicesReceiverIsReadBesideItsSignalIcon)
{
    Table& d = db.table(u"CDSet_DeviceRadio800");
    for (const int id : {1, 25, 57, 81}) { // both receivers, remote controls and devices
        const int pos = d.findById(id);
        ASSERT_GE(pos, 0);
        d.setValue(pos, u"_Tipo", 1);
        d.setValue(pos, u"_Segnale", 9);
    }
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->resize(kRoom);
    showPage(TForm6::PageWireless);
    QTabWidget* sub = form->pages().wireless.tabs868;
    QFont bold = form->font();
    bold.setBold(true);
    for (int tab = 0; tab < sub->count(); ++tab) {
        sub->setCurrentIndex(tab);
        QApplication::processEvents();
        DataGrid* g = form->pages().wireless.grids868[size_t(tab)];
        SCOPED_TRACE(g->objectName().toStdString());
        const int column = g->tableModel()->columnOf(u"_ExpNum");
        for (int pos = 0; pos < d.count(); ++pos) {
            if (g->gridRow(pos) < 0 || d.intValue(pos, u"_Tipo") == 0)
                continue;
            // The icon takes the first 32 pixels; the text follows it.
            const QString text = d.text(pos, u"_ExpNum");
            EXPECT_LE(32 + QFontMetrics(bold).horizontalAdvance(text) + 4, g->columnWidth(column)) << text.toStdString();
        }
    }
}

} // namespace
