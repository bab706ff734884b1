// The editor window driven as the user drives it: the enable states of the transfer actions by page,
// the question before receiving everything, transfers through the simulated panel ending in "Atlikta",
// live status stopped by leaving its page, the hidden items, and what closing writes.

#include "EditorTestSupport.h"

#include "editor/DataGrid.h"
#include "editor/TForm1.h"
#include "link/FrameMonitor.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif
#endif

using namespace qor;
using namespace qor::editortest;

namespace {

using EditorWindowTest = EditorFixture;

// Each case shows its page and then checks Action4 against connect and the four transfer actions
// against transfers; the last case goes back to the status page after the priority page, so the
// enable states must be worked out again on every page change and not only set once.
TEST_F(EditorWindowTest, TransferActionsFollowThePage)
{
    // connect is the expected enabled state of Action4, and transfers is the expected state shared
    // by Action5, Action6, Action8 and Action18.
    struct Case {
        int page;
        bool connect;
        bool transfers;
    };
    const Case cases[] = {
        {TForm6::PageStatus, true, false},
        {TForm6::PageEvents, false, false},
        {TForm6::PageUsers, false, true},
        {TForm6::PageMisc, false, true},
        {TForm6::PagePriority, false, true},
        {TForm6::PageStatus, true, false}, // coming back from another page
    };
    for (const Case& c : cases) {
        showPage(c.page);
        SCOPED_TRACE(c.page);
        EXPECT_EQ(action("Action4")->isEnabled(), c.connect);
        for (const char* a : {"Action5", "Action6", "Action8", "Action18"})
            EXPECT_EQ(action(a)->isEnabled(), c.transfers) << a;
    }
}

TEST_F(EditorWindowTest, ReceiveAllAnsweredNoStartsNothing)
{
    // The queued false answers the first question the prompter is asked with No, so receiving
    // everything must ask exactly once and then start no transfer.
    prompts.answers = {false};
    action("Action5")->trigger();
    EXPECT_EQ(prompts.questions, QStringList{QStringLiteral("Pakeisti esamus nustatymus ?")});
    EXPECT_FALSE(engine->running());
    QTest::qWait(50); // a transfer that had started would have sent its first request by now
    EXPECT_EQ(panel.requestCount(), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(EditorWindowTest, PageTransfersDoNothingOnTheEventsPage)
{
    // On the events page all four transfer actions are expected to be disabled, as the first test
    // checks.
    showPage(TForm6::PageEvents);
    // The actions are disabled there; their handlers refuse as well (shortcuts reach them directly).
    for (const char* a : {"Action5", "Action6", "Action8", "Action18"}) {
        // Enabling each action by hand gets past its disabled state, so only the handler's own
        // check of the page can keep it from asking or starting.
        action(a)->setEnabled(true);
        action(a)->trigger();
    }
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_FALSE(engine->running());
}

TEST_F(EditorWindowTest, UsersTabWrittenAndReadBackThroughThePanel)
{
    Table& users = db.table(u"CDSet_Utenti");
    ASSERT_GT(users.count(), 2);
    showPage(TForm6::PageUsers);

    // The name is set to ALFA and written with Action8, then changed to BETA in the table and read
    // back with Action18; finding ALFA afterwards shows the write reached the simulated panel and
    // the read brought it back.
    users.setValue(1, u"_Nome", QStringLiteral("ALFA"));
    ASSERT_EQ(runTransfer("Action8"), 63);
    users.setValue(1, u"_Nome", QStringLiteral("BETA"));
    ASSERT_EQ(runTransfer("Action18"), 63);

    EXPECT_EQ(users.text(1, u"_Nome"), QStringLiteral("ALFA"));
    // One information message per transfer, the write and the read, each with the same text.
    ASSERT_EQ(prompts.messages.size(), 2u);
    for (const auto& m : prompts.messages) {
        EXPECT_EQ(m.text, QStringLiteral("Atlikta"));
        EXPECT_EQ(m.kind, Prompter::Kind::Information);
    }
    // The progress dialog showed one line per record and is gone again.
    EXPECT_FALSE(sending->isVisible());
    const QListWidget* lines = sending->lines();
    ASSERT_GT(lines->count(), 0);
    EXPECT_EQ(lines->item(lines->count() - 1)->text(), QStringLiteral("Nustatymai: Vartotojo Kodas:  11  ........Ok"));
    // The selected row is the last one, so the list keeps its newest line current as records
    // arrive.
    EXPECT_EQ(lines->currentRow(), lines->count() - 1);
    // The panel's status reached the status bar, and every transfer action is usable again.
    EXPECT_EQ(form->statusText(0), QStringLiteral("ATSIJUNGES"));
    EXPECT_EQ(form->statusText(4), QStringLiteral("ID:3"));
    EXPECT_EQ(form->modelPicture(), 15);
    for (const char* a : {"Action1", "Action5", "Action6", "Action7", "Action8", "Action18"})
        EXPECT_TRUE(action(a)->isEnabled()) << a;
}

// What a read brings into the installation is one step of the edit history: undone and redone as a
// whole, until the installation is saved.
TEST_F(EditorWindowTest, AReadFromThePanelIsOneStepThatCanBeUndoneUntilTheSave)
{
    useFile();
    Table& users = db.table(u"CDSet_Utenti");
    showPage(TForm6::PageUsers);
    users.setValue(1, u"_Nome", QStringLiteral("ALFA"));
    users.setValue(2, u"_Nome", QStringLiteral("GAMA"));
    ASSERT_EQ(runTransfer("Action8"), 63);
    // These direct setValue calls are not recorded as edits: undo is still expected to be disabled
    // right after them, so only the read below puts a step on the history.
    users.setValue(1, u"_Nome", QStringLiteral("BETA"));
    users.setValue(2, u"_Nome", QStringLiteral("DELTA"));
    QAction* undo = form->findChild<QAction*>(QStringLiteral("ActionUndo"));
    QAction* redo = form->findChild<QAction*>(QStringLiteral("ActionRedo"));
    ASSERT_TRUE(undo && redo);
    EXPECT_FALSE(undo->isEnabled()) << "a write changes nothing here";

    ASSERT_EQ(runTransfer("Action18"), 63);
    ASSERT_EQ(users.text(1, u"_Nome"), QStringLiteral("ALFA"));
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Anuliuoti: nuskaitymas is centrales"));
    // A single undo brings back both BETA and DELTA, so the two rows the read changed form one
    // step; a single redo reapplies both.
    undo->trigger();
    EXPECT_EQ(users.text(1, u"_Nome"), QStringLiteral("BETA"));
    EXPECT_EQ(users.text(2, u"_Nome"), QStringLiteral("DELTA"));
    redo->trigger();
    EXPECT_EQ(users.text(1, u"_Nome"), QStringLiteral("ALFA"));
    EXPECT_EQ(users.text(2, u"_Nome"), QStringLiteral("GAMA"));

    // Action20 is the save here: after it neither undo nor redo is enabled, so the read's step can
    // no longer be undone.
    action("Action20")->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(EditorWindowTest, WithoutAConnectionTheDialogOpensAndNothingStarts)
{
    // With no link chosen, the read opens the connection dialog com instead of starting, and the
    // simulated panel receives no request.
    link.setChoice(QString());
    showPage(TForm6::PageUsers);
    action("Action18")->trigger();
    EXPECT_TRUE(com->isVisible());
    EXPECT_FALSE(engine->running());
    EXPECT_EQ(panel.requestCount(), 0);
}

TEST_F(EditorWindowTest, LeavingTheStatusPageStopsLiveStatus)
{
    showPage(TForm6::PageStatus);
    QSignalSpy status(engine.get(), &TransferEngine::statusRead);
    QSignalSpy done(engine.get(), &TransferEngine::transferFinished);
    // Action4 is checkable: triggering it checks it and starts repeated status reads that last
    // until it is unchecked, with no transferFinished while they run.
    action("Action4")->trigger();
    ASSERT_TRUE(action("Action4")->isChecked());
    ASSERT_TRUE(status.wait(kWaitMs));
    // The first wait can already have counted more than one statusRead; only when it counted one
    // is a second wait needed to see that polling repeats.
    ASSERT_TRUE(status.size() > 1 || status.wait(kWaitMs)); // it keeps polling
    EXPECT_TRUE(done.isEmpty());

    // Moving to the users page unchecks Action4 and ends the polling as a finished transfer with a
    // single "Atlikta" message.
    showPage(TForm6::PageUsers);
    EXPECT_FALSE(action("Action4")->isChecked());
    EXPECT_FALSE(engine->connectChecked());
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(done.first().first().toInt(), 63);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Atlikta")});
}

TEST_F(EditorWindowTest, LiveStatusRedrawsTheConnectActionOnlyWhenItChanges)
{
    showPage(TForm6::PageStatus);
    QSignalSpy status(engine.get(), &TransferEngine::statusRead);
    QSignalSpy done(engine.get(), &TransferEngine::transferFinished);
    action("Action4")->trigger();
    ASSERT_TRUE(status.wait(kWaitMs));
    EXPECT_EQ(form->statusText(0), QStringLiteral("PRISIJUNGES"));
    EXPECT_EQ(form->statusText(4), QStringLiteral("ID:3"));

    // Polls that find the panel as it was leave the toolbar alone.
    QSignalSpy changed(action("Action4"), &QAction::changed);
    // Up to 50 waits of a tenth of kWaitMs each, stopping once four reads are counted, the first
    // one included; zero changed signals over at least three more polls shows that an unchanged
    // status leaves the action alone.
    for (int i = 0; i < 50 && status.size() < 4; ++i)
        status.wait(kWaitMs / 10);
    ASSERT_GE(status.size(), 4);
    EXPECT_EQ(changed.size(), 0);

    showPage(TForm6::PageUsers);
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_FALSE(action("Action4")->isChecked());
    EXPECT_EQ(form->statusText(0), QStringLiteral("ATSIJUNGES"));
    EXPECT_EQ(form->modelPicture(), 15);
}

TEST_F(EditorWindowTest, ModelQuestionAnsweredNoEndsTheTransfer)
{
    // With a model id of 5 on the simulated panel the transfer asks the model question; answering
    // No ends it as EndRefused, followed by one warning and model picture 16.
    panel.setModelId(5);
    prompts.answers = {false};
    showPage(TForm6::PageUsers);
    EXPECT_EQ(runTransfer("Action18"), TransferEngine::EndRefused);
    EXPECT_EQ(prompts.questions, QStringList{TransferEngine::modelQuestionText()});
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Centrale neatsako!!!\r\nNepavyko prisijungti.")});
    EXPECT_EQ(prompts.messages.front().kind, Prompter::Kind::Warning);
    EXPECT_EQ(form->modelPicture(), 16);
}

TEST_F(EditorWindowTest, KeyCombinationsShowTheHiddenItems)
{
    // The window is shown and made active so that the key clicks below reach its shortcuts.
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    auto* debug = form->findChild<QAction*>(QStringLiteral("Debug1"));
    ASSERT_TRUE(debug);
    EXPECT_FALSE(debug->isVisible());
    EXPECT_FALSE(action("Action24_temp_recv")->isVisible());
    // The relay's address is in the connection dialog, behind no key.
    EXPECT_EQ(form->findChild<QGroupBox*>(QStringLiteral("GroupBoxCloudManagement")), nullptr);

    // After Ctrl+Shift+F8 and Ctrl+Shift+F10 Debug1 and both temporary actions are visible; a
    // second Ctrl+Shift+F8 alone hides Debug1 again, so that combination toggles it.
    QTest::keyClick(form.get(), Qt::Key_F8, ctrlShift);
    QTest::keyClick(form.get(), Qt::Key_F10, ctrlShift);
    EXPECT_TRUE(debug->isVisible());
    EXPECT_TRUE(action("Action24_temp_recv")->isVisible());
    EXPECT_TRUE(action("Action24_temp_send")->isVisible());

    QTest::keyClick(form.get(), Qt::Key_F8, ctrlShift);
    EXPECT_FALSE(debug->isVisible());
}

TEST_F(EditorWindowTest, DebugItemShowsTheFrameMonitor)
{
    FrameMonitor monitor;
    TForm1 window(monitor);
    // The form is given a TForm1 built over a local FrameMonitor; triggering Debug1 is expected to
    // check it and show both the window and the monitor.
    form->setFrameMonitor(&window);
    auto* debug = form->findChild<QAction*>(QStringLiteral("Debug1"));
    // Debug1 starts hidden, as the previous test shows, so it is made visible before it is
    // triggered.
    debug->setVisible(true);
    debug->trigger();
    EXPECT_TRUE(debug->isChecked());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(monitor.isVisible());
    window.hide();
}

TEST_F(EditorWindowTest, ClosingWritesTheSettingsAndEnds)
{
    // ensureFirstRun creates the settings group; the next test shows that closing without one
    // writes no geometry.
    ASSERT_TRUE(settings->ensureFirstRun(1280, 800));
    com->timeoutSlider()->setValue(260);
    form->setGeometry(40, 30, 700, 500);
    // Closing reports 0 through the fixture's exit handler and writes Top and Left from the
    // frame's position, Height and Width from the client size, and the timeout slider's value
    // under BaudRate.
    form->close();
    EXPECT_EQ(exitCode, 0);
    // The frame's place and the client area's size.
    EXPECT_EQ(settings->value(QStringLiteral("Top")).toInt(), form->pos().y());
    EXPECT_EQ(settings->value(QStringLiteral("Left")).toInt(), form->pos().x());
    EXPECT_EQ(settings->value(QStringLiteral("Height")).toInt(), form->height());
    EXPECT_EQ(settings->value(QStringLiteral("Width")).toInt(), form->width());
    EXPECT_EQ(settings->value(QStringLiteral("BaudRate")).toInt(), 260);
    EXPECT_TRUE(form->editorLists().EntryTimeList.isEmpty()); // the lists are released
}

TEST_F(EditorWindowTest, ClosingWithoutASettingsGroupWritesNoGeometry)
{
    // A settings object on a file that does not exist yet; closing still ends with code 0, but
    // neither the file nor any key appears.
    Settings fresh(dir.filePath(QStringLiteral("fresh.ini")));
    ASSERT_FALSE(fresh.exists());
    TForm6 window(db, fresh, *engine);
    int code = -1;
    window.setExitHandler([&code](int c) { code = c; });
    window.close();
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fresh.exists());
    EXPECT_FALSE(fresh.contains(QStringLiteral("Top")));
    EXPECT_FALSE(fresh.contains(QStringLiteral("BaudRate")));
}

TEST_F(EditorWindowTest, GeometryOfTheLastRunIsRestored)
{
    ASSERT_TRUE(settings->ensureFirstRun(1280, 800));
    // The arguments run top, left, height, width: 50, 60, 610, 930 come back as position (60, 50)
    // and size (930, 610), matching the Top, Left, Height and Width keys written on close.
    settings->setGeometry(50, 60, 610, 930);
    TForm6 second(db, *settings, *engine);
    second.setExitHandler([](int) {});
    EXPECT_EQ(second.pos(), QPoint(60, 50));
    EXPECT_EQ(second.size(), QSize(930, 610));
    engine->setObserver(nullptr);
}

TEST_F(EditorWindowTest, TenRunsLeaveTheWindowWhereItWas)
{
    ASSERT_TRUE(settings->ensureFirstRun(1024, 768));
    settings->setGeometry(60, 50, 520, 700);
    // Dropping the fixture's window leaves only the windows made in the loop.
    form.reset();
    QPoint first;
    // Each of the ten runs opens a window from the same settings, shows it and closes it; every
    // frame must start where the first one did, with size 700 by 520.
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        TForm6 window(db, *settings, *engine);
        window.setExitHandler([](int) {});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (run == 0)
            first = window.frameGeometry().topLeft();
        EXPECT_EQ(window.frameGeometry().topLeft(), first);
        EXPECT_EQ(window.size(), QSize(700, 520));
        window.close();
    }
    // With the top, left, height, width order above, setGeometry(60, 50, 520, 700) puts the first
    // frame at left 50 and top 60.
    EXPECT_EQ(first, QPoint(50, 60));
}

TEST_F(EditorWindowTest, ReceiveAllAsksWithTheWarningIcon)
{
    ScopedPrompter real(nullptr); // the program's own message boxes
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QTimer answer;
    answer.setInterval(20);
    // Every 20 ms the timer looks for an active message box, records its icon and text and clicks
    // No; it fires inside the modal loop that trigger waits in, which is what lets trigger return.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            icon = box->icon();
            text = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    answer.start();
    action("Action5")->trigger(); // returns once the question is answered
    answer.stop();
    EXPECT_EQ(text, QStringLiteral("Pakeisti esamus nustatymus ?"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_FALSE(engine->running());
}

TEST_F(EditorWindowTest, CataloguedTextsReplaceTheDesignTexts)
{
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Qor for (NORA-SERIES)- V")));
    const QStringList captions = catalogue::mainTabs();
    // The main tab widget holds 19 tabs, each captioned from the catalogue in order; the PSTN tab
    // is still counted but hidden.
    ASSERT_EQ(form->PageControl()->count(), 19);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(form->PageControl()->tabText(i), captions[i]);
    EXPECT_FALSE(form->PageControl()->isTabVisible(TForm6::PagePstn));
    EXPECT_EQ(action("Action5")->text(), QStringLiteral("&Parsisiusti viska"));
    EXPECT_EQ(action("Action5")->toolTip(), QStringLiteral("PARSISIUSTI VISKA"));
    EXPECT_EQ(action("Action5")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    EXPECT_EQ(action("Action18")->toolTip(), QStringLiteral("Atnaujinti"));
    auto* outputs = form->findChild<QTabWidget*>(QStringLiteral("PageControlOutputs"));
    ASSERT_TRUE(outputs);
    EXPECT_EQ(outputs->tabText(3), QStringLiteral("Bendrinimas"));
    // The time list holds 241 entries, and the pulse count list runs from "1" to "100".
    EXPECT_EQ(form->editorLists().EntryTimeList.size(), 241);
    EXPECT_EQ(form->editorLists().PulseCountList.first(), QStringLiteral("1"));
    EXPECT_EQ(form->editorLists().PulseCountList.last(), QStringLiteral("100"));
    // "#1" starts on its second item, the other priority groups on their first.
    auto* p1 = form->findChild<QGroupBox*>(QStringLiteral("RadioGroupPriority1"));
    ASSERT_TRUE(p1);
    // The priority group holds five buttons.
    EXPECT_EQ(p1->findChildren<QAbstractButton*>().size(), 5);
}

TEST_F(EditorWindowTest, LinkButtonsAddSelectedInputsToTheAreaOnce)
{
    showPage(TForm6::PageAreas);
    DataGrid* inputs = form->grid(QStringLiteral("DBGrid5"));
    DataGrid* linked = form->grid(QStringLiteral("DBGrid7"));
    ASSERT_TRUE(inputs && linked);
    Table& zone = db.table(u"CDSet_Zone");
    Table& in = db.table(u"CDSet_Ingressi");
    // The area view starts empty, so the counts below are those of the links added here.
    zone.clearView();
    // Selects whole rows 1 and 2 of the inputs grid, which is what enables Action2.
    auto selectInputs = [&] {
        inputs->clearSelection();
        for (int row : {1, 2})
            inputs->selectionModel()->select(inputs->model()->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };

    selectInputs();
    EXPECT_TRUE(action("Action2")->isEnabled());
    action("Action2")->trigger();
    // Linking two inputs adds two area rows that copy the first input's ID and the second input's
    // name, in selection order.
    ASSERT_EQ(zone.count(), 2);
    EXPECT_EQ(zone.intValue(0, u"_ID"), in.intValue(1, u"_ID"));
    EXPECT_EQ(zone.text(1, u"_Nome"), in.text(2, u"_Nome"));
    EXPECT_FALSE(action("Action2")->isEnabled()); // the selection is cleared

    selectInputs();
    action("Action2")->trigger();
    EXPECT_EQ(zone.count(), 2); // already linked inputs are not added again

    // Selecting the first linked row and unlinking it with Action3 leaves only the second input,
    // and the cleared selection disables Action3 again.
    linked->selectionModel()->select(linked->model()->index(0, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(action("Action3")->isEnabled());
    action("Action3")->trigger();
    ASSERT_EQ(zone.count(), 1);
    EXPECT_EQ(zone.intValue(0, u"_ID"), in.intValue(2, u"_ID"));
    EXPECT_FALSE(action("Action3")->isEnabled());
}

TEST_F(EditorWindowTest, EventsPopupFiltersByTheSelectedCellAndExports)
{
    showPage(TForm6::PageEvents);
    DataGrid* log = form->grid(QStringLiteral("DBGrid1"));
    auto* filters = form->findChild<QMenu*>(QStringLiteral("MenuFilters"));
    ASSERT_TRUE(log && filters);
    // A row of -1 stands for a point in the empty log; the context menu signal is emitted
    // directly, and the popup is hidden again if one was created.
    auto openPopup = [&](int row, int column) {
        const QRect cell = row >= 0 ? log->visualRect(log->model()->index(row, column)) : QRect(5, 5, 1, 1);
        emit log->customContextMenuRequested(cell.center());
        if (auto* popup = form->findChild<QMenu*>(QStringLiteral("PopupMenuEvents")))
            popup->hide();
    };
    openPopup(-1, 0);
    EXPECT_FALSE(filters->isEnabled()); // an empty log

    // Read the panel's log: 12 events.
    panel.setEventCount(12);
    ASSERT_EQ(runTransfer("Action13"), 63);
    ASSERT_EQ(log->model()->rowCount(), 12);
    // Column 1 holds the numbers and allows no filter; column 2 holds the category, which enables
    // the filters and is appended to Action11's caption.
    openPopup(0, 1);
    EXPECT_FALSE(filters->isEnabled()); // the number column
    const QString category = log->model()->index(0, 2).data().toString();
    openPopup(0, 2);
    EXPECT_TRUE(filters->isEnabled());
    EXPECT_EQ(action("Action11")->text(), QStringLiteral("RUSIUOTI PAGAL... ") + category);
    action("Action11")->trigger();
    // Filtering by that category keeps at least one row, and every row shown has the same category
    // in column 2.
    const int shown = log->model()->rowCount();
    EXPECT_GT(shown, 0);
    for (int r = 0; r < shown; ++r)
        EXPECT_EQ(log->model()->index(r, 2).data().toString(), category);

    const QString path = dir.filePath(QStringLiteral("events"));
    prompts.fileNames = {path};
    // The export takes the queued file name and adds ".csv" to it.
    action("Action22")->trigger();
    QFile file(path + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // For example, 3 matching events give 5 pieces: the heading, 3 records and the empty piece
    // after the final line break.
    EXPECT_EQ(lines.size(), shown + 2); // heading, the shown records, and the end after the last line break
    EXPECT_TRUE(lines.first().startsWith("Nr;IVYKIO TIPAS;IVYKIO APRASYMAS;OBJEKTAS;SKAITOMA;DATA"));

    // The toolbar shows the whole caption; removing the filter forgets the cell.
    auto* bar = form->findChild<QToolBar*>(QStringLiteral("ToolBarEvents"));
    ASSERT_TRUE(bar);
    auto* filterButton = qobject_cast<QToolButton*>(bar->widgetForAction(action("Action11")));
    ASSERT_TRUE(filterButton);
    EXPECT_EQ(filterButton->text(), QStringLiteral("RUSIUOTI PAGAL... ") + category);
    // Action12 removes the filter: all 12 events come back and both the action's and the button's
    // captions lose the category.
    action("Action12")->trigger();
    EXPECT_EQ(log->model()->rowCount(), 12);
    EXPECT_EQ(action("Action11")->text(), QStringLiteral("RUSIUOTI PAGAL..."));
    EXPECT_EQ(filterButton->text(), QStringLiteral("RUSIUOTI PAGAL..."));
}

TEST_F(EditorWindowTest, FilterCaptionKeepsItsDotsOnTheToolbar)
{
    auto* bar = form->findChild<QToolBar*>(QStringLiteral("ToolBarEvents"));
    ASSERT_TRUE(bar);
    // On a freshly opened window the toolbar button for Action11 shows the caption with its three
    // dots intact.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action("Action11")));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("RUSIUOTI PAGAL..."));
}

#if defined(__SANITIZE_ADDRESS__)
// Defined for either an address-sanitized GCC build or a Clang build reporting the
// address_sanitizer feature.
#define QOR_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_LEAK_CHECK 1
#endif
#endif

// Run in a fresh process of its own, so that only this window's allocations are looked at.
TEST_F(EditorWindowTest, AClosedEditorWindowLeavesNoLayoutItemsBehind)
{
#ifndef QOR_LEAK_CHECK
    GTEST_SKIP() << "needs a build with AddressSanitizer (LeakSanitizer)";
#else
    // The threadsafe style runs the child in a fresh run of the test binary, not a fork of this
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child destroys the form, com and sending, delivers the pending deferred deletes so that
    // deleteLater objects are freed, and exits with 1 if the leak check finds leaks; _Exit skips
    // later teardown, so nothing can change the result once it is checked.
    EXPECT_EXIT(
        {
            form.reset();
            com.reset();
            sending.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            std::_Exit(__lsan_do_recoverable_leak_check() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
