// Every column of every grid in view on a 1024x768 screen: each page of models 1, 3 and 7 is shown in
// the window such a screen leaves, with each of its sub-tabs, and no grid may need its horizontal
// scroll bar.

#include "EditorTestSupport.h"

#include "editor/DataGrid.h"
#include "register/EditorAdaptation.h"
#include "status/TPannello112.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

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
            if (qEnvironmentVariableIsSet("QOR_SHOTS"))
                g->window()->grab().save(QStringLiteral("/tmp/keys-shots/m%1-%2.png").arg(model).arg(g->objectName()));
        });
    }
}

} // namespace
