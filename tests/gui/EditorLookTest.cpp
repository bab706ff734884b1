// How the editor's grids and pages look as a user meets them: the remote-control keys show only the
// model's partitions, exclusion dates show a cross, in-cell editors stay inside their cell, cut
// texts can be read whole, and the row a jump from the event log reaches is marked and in view.

#include "GridTestSupport.h"

#include "editor/CellDelegate.h"
#include "register/EditorAdaptation.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace qor;
using namespace qor::gridtest;

namespace
{

// Milliseconds to wait for the form's window to be exposed before a test goes on.
constexpr int kWaitMs = 5000;

// Grid fixture that shows a model's data on a sized form and captures single cells as images so
// tests can check what is actually painted.
class LookTest : public GridFixture
{
  protected:
    // The order matters: the data is opened and the installation applied before the resize and
    // show, so the form is first laid out already adapted to the model, and the page is chosen
    // only once the window is exposed.
    void show(int model, int page)
    {
        open(model);
        form->applyInstallation(adaptationFor(model));
        // A window that fits a 1024x768 screen below a task bar.
        form->resize(1024, 740);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), kWaitMs));
        form->PageControl()->setCurrentIndex(page);
    }
    // Goes through the meta-object, so any widget found by that object name whose setCurrentIndex
    // is invokable can be switched, whatever its class.
    void subTab(const char* tabs, int index)
    {
        QObject* t = form->findChild<QWidget*>(QString::fromLatin1(tabs));
        ASSERT_TRUE(t) << tabs;
        QMetaObject::invokeMethod(t, "setCurrentIndex", Q_ARG(int, index));
    }
    // Scrolls the cell into view first so its visual rectangle lies inside the viewport, and
    // repaints at once so the grab shows the current values rather than a stale frame.
    QImage cellImage(const char* g, int pos, const QString& field)
    {
        DataGrid* d = grid(g);
        d->scrollTo(cell(g, pos, field));
        d->viewport()->repaint();
        return d->viewport()->grab(d->visualRect(cell(g, pos, field))).toImage();
    }
};

// The box around every pixel of the colour (empty when there is none).
QRect spanOf(const QImage& img, QRgb colour)
{
    // Joins a 1x1 rectangle per matching pixel, comparing RGB only and ignoring alpha. Matches at
    // (2,3) and (5,7) give a box at x 2 and y 3, 4 wide and 5 high; with no match the null
    // rectangle is returned, which reports isEmpty.
    QRect span;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                span |= QRect(x, y, 1, 1);
    return span;
}

// Models 3 and 7 offer all eight partitions; the other models offer only the first four. The same
// shown form is re-adapted for each case in turn.
TEST_F(LookTest, RemoteKeysOfferOnlyTheModelsPartitions)
{
    const struct {
        int model;
        bool high;
    } cases[] = {{1, false}, {2, false}, {4, false}, {5, false}, {3, true}, {7, true}};
    show(3, TForm6::PageWireless);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        form->applyInstallation(adaptationFor(c.model));
        for (int key = 1; key <= 4; ++key)
            for (int p = 1; p <= 8; ++p) {
                auto* box = form->findChild<QCheckBox*>(QStringLiteral("DBCheckBoxRemoteT%1P%2").arg(key).arg(p));
                ASSERT_TRUE(box) << key << " " << p;
                // For model 1, key 2 and partition 6 the box must be hidden; for model 7 every box
                // stays shown.
                EXPECT_EQ(box->isHidden(), p >= 5 && !c.high) << key << " " << p;
            }
    }
}

// Row 1 has the exclusion set and row 2 has it cleared; only the set cell may paint black.
TEST_F(LookTest, ExclusionDatesShowACrossNotADot)
{
    show(3, TForm6::PageTimers);
    Table& timers = table(u"CDSet_Time_Timers");
    timers.setValue(1, u"_DataEscusione3", true);
    timers.setValue(2, u"_DataEscusione3", false);
    const QImage on = cellImage("DBGrid34", 1, QStringLiteral("_DataEscusione3"));
    const QImage off = cellImage("DBGrid34", 2, QStringLiteral("_DataEscusione3"));
    // Below 15 pixels the glyph could not reach the 6-pixel size checked next.
    ASSERT_GE(on.width(), 15); // room for the glyph
    // A cross over most of the cell, not a 3-pixel dot.
    const QRect cross = spanOf(on, qRgb(0, 0, 0));
    EXPECT_GE(cross.width(), 6);
    EXPECT_GE(cross.height(), 6);
    EXPECT_TRUE(spanOf(off, qRgb(0, 0, 0)).isEmpty());
}

// F2 opens the in-cell editor; the visible line edit found last under the viewport is taken as the
// open editor.
TEST_F(LookTest, EditorsStayInsideTheirCellAndCutTextsCanBeReadWhole)
{
    show(3, TForm6::PageUsers);
    DataGrid* users = grid("DBGrid6");
    for (const char* field : {"_Codice", "_Nome"}) {
        SCOPED_TRACE(field);
        const QModelIndex at = cell("DBGrid6", 0, QString::fromLatin1(field));
        users->setCurrentIndex(at);
        QTest::keyClick(users, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : users->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("1234567890ABCDEFGHIJ")); // longer than the cell
        const QRect inside = users->visualRect(at);
        EXPECT_TRUE(inside.contains(editor->geometry())) << editor->geometry().width() << " > " << inside.width();
        // Escape cancels the edit, so the typed text is not stored and the next field starts with
        // no editor open.
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // A value longer than its column, and a title, can be read whole as a tooltip.
    form->PageControl()->setCurrentIndex(TForm6::PageInputs);
    DataGrid* functions = grid("DBGrid15");
    Table& inputs = table(u"CDSet_Ingressi");
    const QString longest = QStringLiteral("Tylus aliarmas 24h");
    inputs.setValue(0, u"_FuncIngresso", longest);
    const QModelIndex fn = cell("DBGrid15", 0, QStringLiteral("_FuncIngresso"));
    // The clipping is checked only when the table kept the long text exactly as written.
    if (inputs.text(0, u"_FuncIngresso") == longest) {
        const QRect narrow(0, 0, 40, 20);
        // When the rectangle is too narrow the whole text is returned for the tooltip; when it
        // fits, the result is empty.
        EXPECT_EQ(FieldDelegate::clippedText(fn, narrow, functions->font()), longest);
        EXPECT_EQ(FieldDelegate::clippedText(fn, QRect(0, 0, 400, 20), functions->font()), QString());
    }
    // Column 0 is skipped, as are blank titles; every other title must also be its own tooltip.
    for (int c = 1; c < functions->model()->columnCount(); ++c) {
        const QString title = functions->model()->headerData(c, Qt::Horizontal).toString();
        if (!title.trimmed().isEmpty()) {
            EXPECT_EQ(functions->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(), title);
        }
    }
}

// An event log row with event 3 and argument 40 must, once Action16 is on and the row is clicked,
// lead to the inputs page with the input at position 39 current.
TEST_F(LookTest, AJumpFromTheEventLogMarksTheRowItReaches)
{
    show(3, TForm6::PageEvents);
    Table& log = table(u"CDSet_Log");
    const int r = log.append();
    log.setValue(r, u"_ID", 1);
    log.setValue(r, u"_IDEvento", 3);
    log.setValue(r, u"_Arg", 40);
    log.setValue(r, u"_DataOra1", QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    Table& inputs = table(u"CDSet_Ingressi");
    ASSERT_GE(inputs.count(), 40);
    subTab("PageControlInputs", 0);
    form->PageControl()->setCurrentIndex(TForm6::PageEvents);
    form->action(QStringLiteral("Action16"))->setChecked(true);
    DataGrid* events = grid("DBGrid1");
    // The click signal is emitted directly on row 0, column 2, rather than simulated with the
    // mouse.
    emit events->clicked(events->model()->index(0, 2));
    ASSERT_EQ(form->PageControl()->currentIndex(), TForm6::PageInputs);
    ASSERT_EQ(inputs.current(), 39);
    DataGrid* g = grid("DBGrid10");
    // Lets the grid scroll and repaint before its row rectangle is read.
    QCoreApplication::processEvents();
    // The row is in view...
    const QRect row = g->visualRect(cell("DBGrid10", 39, QStringLiteral("_Nome")));
    EXPECT_TRUE(g->viewport()->rect().intersects(row));
    // ...and marked: its cells look otherwise than when another row is current.
    const QImage marked = cellImage("DBGrid10", 39, QStringLiteral("_Msg1"));
    const QImage markedName = cellImage("DBGrid10", 39, QStringLiteral("_Nome"));
    // Moving the cursor to row 38 must change how row 39 is painted, which proves it was marked.
    inputs.setCurrent(38);
    QCoreApplication::processEvents();
    EXPECT_NE(cellImage("DBGrid10", 39, QStringLiteral("_Msg1")), marked);
    EXPECT_NE(cellImage("DBGrid10", 39, QStringLiteral("_Nome")), markedName);
}

} // namespace
