// "Istorija" in the editor window: the entries newest first, one or two chosen shown in the compare
// view (read-only), and "Atkurti" as one edit the undo takes back and the save records.

#include "common/FakePrompter.h"
#include "data/DatabaseFile.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Settings.h"
#include "data/TransferFlags.h"
#include "editor/DifferenceDialog.h"
#include "editor/HistoryDialog.h"
#include "editor/TForm6.h"
#include "link/LinkController.h"
#include "register/Prompter.h"
#include "transfer/TransferEngine.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <limits>

using namespace qor;

namespace {

// The fixture gives the master row two saved versions, so the history holds two entries: the first
// save records the name Sodyba and the second records Kitas together with an installer code.
class HistoryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The file is created and the master loaded from it before anything else, because every
        // save below writes the database to this file.
        ASSERT_TRUE(file.create(dir.filePath(QStringLiteral("KVardex.cds"))));
        ASSERT_TRUE(file.loadMaster(db));
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini")));
        Table& m = db.master();
        const int pos = m.append();
        m.setValue(pos, u"_ID", 1);
        m.setValue(pos, u"_TipoCentrale", modelText(3));
        ASSERT_TRUE(AddDataSet(db, 3));
        m.setCurrent(0);
        m.setValue(0, u"_NomeCliente", QStringLiteral("Sodyba"));
        // Each save adds one history entry, and this first one fixes the value that the compare
        // view and the restore go back to.
        ASSERT_TRUE(file.save(db));
        m.setValue(0, u"_NomeCliente", QStringLiteral("Kitas"));
        m.setValue(0, u"_PswInstallatore", QStringLiteral("918273"));
        ASSERT_TRUE(file.save(db));
        engine = std::make_unique<TransferEngine>(db, link, flags);
        form = std::make_unique<TForm6>(db, *settings, *engine);
        form->setExitHandler([](int) {});
        // It is built over the same form, database and file as the tests. The first test expects
        // its history action in the form's file menu and in its tool bar.
        actions = new HistoryActions(*form, db, file);
        form->resize(1024, 768);
        // The tests check whether the dialogs are visible, so the editor window is shown and
        // waited for until it is exposed.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { form.reset(); }

    // The selection is cleared first, so exactly the given rows are chosen. Rows count from the
    // newest entry, so row 0 is the latest save and row 1 is the first one.
    void choose(HistoryDialog* dialog, std::initializer_list<int> rows)
    {
        dialog->list()->clearSelection();
        for (int r : rows)
            dialog->list()->topLevelItem(r)->setSelected(true);
    }

    QTemporaryDir dir;
    Database db;
    DatabaseFile file;
    std::unique_ptr<Settings> settings;
    TransferFlags flags;
    LinkController link;
    std::unique_ptr<TransferEngine> engine;
    std::unique_ptr<TForm6> form;
    HistoryActions* actions = nullptr;
    // The prompter holds queued answers in answers and records each question asked in questions.
    qor::testing::FakePrompter prompts;
    // This is declared after prompts, so it is built after it and destroyed before it while it
    // holds the pointer.
    ScopedPrompter scoped{&prompts};
};

} // namespace

// Row 0 must be the second save and row 1 the creation. Columns 0, 3 and 4 of the list are read as
// the shown texts.
TEST_F(HistoryDialogTest, EntriesNewestFirstAndTheirDifferenceInTheCompareView)
{
    ASSERT_TRUE(form->fileMenu()->actions().contains(actions->historyAction()));
    ASSERT_TRUE(form->toolBar()->actions().contains(actions->historyAction()));
    actions->historyAction()->trigger();
    HistoryDialog* dialog = actions->dialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QTreeWidget* list = dialog->list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("2"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("Issaugota"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("2"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("Sukurta"));

    auto* show = dialog->findChild<QPushButton*>(QStringLiteral("ButtonHistoryDifference"));
    auto* restore = dialog->findChild<QPushButton*>(QStringLiteral("ButtonHistoryRestore"));
    ASSERT_TRUE(show && restore);
    choose(dialog, {0, 1});
    EXPECT_TRUE(show->isEnabled());
    // With two entries chosen, restore stays off and compare stays on.
    EXPECT_FALSE(restore->isEnabled()) << "one entry to go back to";
    DifferenceDialog* view = dialog->showDifference();
    ASSERT_TRUE(view && view->isVisible());
    // Exactly the two changed fields differ, the name and the installer code, and the code is
    // masked on both sides.
    ASSERT_EQ(view->differenceCount(), 2);
    QStringList lines;
    for (int i = 0; i < view->differenceCount(); ++i) {
        const QTreeWidgetItem* item = view->itemOf(i);
        lines << item->text(DifferenceDialog::ColumnFile) + QStringLiteral(" -> ") +
                     item->text(DifferenceDialog::ColumnPanel);
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Sodyba -> Kitas"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("****** -> ******"))) << "codes are masked";
    // The take column and the apply button are hidden, so the view only shows the differences.
    EXPECT_TRUE(view->tree()->isColumnHidden(DifferenceDialog::ColumnTake));
    auto* apply = view->findChild<QPushButton*>(QStringLiteral("ButtonApply"));
    ASSERT_TRUE(apply);
    EXPECT_FALSE(apply->isVisible()) << "nothing to take or send";
    view->close();
}

TEST_F(HistoryDialogTest, RestoreIsOneEditTheUndoTakesBackAndTheSaveRecords)
{
    actions->showHistory();
    HistoryDialog* dialog = actions->dialog();
    ASSERT_TRUE(dialog);
    // Row 1 is the older entry, holding Sodyba. The queued true answers the single confirmation
    // that the restore asks for.
    choose(dialog, {1});
    prompts.answers.push_back(true);
    ASSERT_TRUE(dialog->restoreChosen());
    ASSERT_EQ(prompts.questions.size(), 1);
    Table& m = db.master();
    EXPECT_EQ(m.text(0, u"_NomeCliente"), QStringLiteral("Sodyba"));
    auto* stack = form->findChild<QUndoStack*>(QStringLiteral("EditHistory"));
    ASSERT_TRUE(stack);
    ASSERT_TRUE(stack->canUndo());
    // One undo brings back both the name and the installer code, so the restore was a single step
    // on the window's undo stack.
    stack->undo();
    EXPECT_EQ(m.text(0, u"_NomeCliente"), QStringLiteral("Kitas"));
    EXPECT_EQ(m.text(0, u"_PswInstallatore"), QStringLiteral("918273"));
    stack->redo();
    EXPECT_EQ(m.text(0, u"_NomeCliente"), QStringLiteral("Sodyba"));

    // Saving after the restore adds a third entry, and reading the whole time range from 0 to the
    // largest qint64 returns all three, with the restore last.
    ASSERT_TRUE(file.save(db));
    std::vector<HistoryEntry> entries;
    ASSERT_TRUE(file.readHistory(m.rowId(0), 0, std::numeric_limits<qint64>::max(), false, entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.back().kind, historykind::kRestore);
    // The earlier dialog pointer is reused, so showing the history again must refill the same
    // dialog, with the restore now on top.
    actions->showHistory();
    EXPECT_EQ(dialog->list()->topLevelItem(0)->text(3), QStringLiteral("Atkurta"));
}
