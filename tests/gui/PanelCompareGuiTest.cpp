// Compare with the panel and send changes from the editor window, against the simulated panel: the
// two actions in the menu and on the toolbar, the difference dialog driven by keyboard and mouse, what
// taking and sending do to the installation, the panel and the panel image, and the runs that fail,
// stop or refuse and leave everything as it was.

#include "EditorTestSupport.h"

#include "data/DatabaseFile.h"
#include "data/DatabaseFileTestSupport.h"
#include "editor/DifferenceDialog.h"
#include "editor/PanelCompareActions.h"
#include "transfer/ChangeWriter.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace qor;
using namespace qor::editortest;

namespace {

class PanelCompareGuiTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(file.create(dir.filePath(QStringLiteral("compare.cds"))))
            << file.errorText().toStdString();
        actions = new PanelCompareActions(*form, link, file);
        form->resize(1000, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    RowId installation() { return db.master().rowId(0); }
    PanelImage storedImage()
    {
        PanelImage image;
        EXPECT_TRUE(file.loadPanelImage(installation(), image)) << file.errorText().toStdString();
        return image;
    }

    Table& users() { return db.table(u"CDSet_Utenti"); }
    Table& general() { return db.table(u"CDSet_ParVari"); }
    int siren() { return general().intValue(0, u"_TempoSirena"); }
    // Edits as the window's controls make them.
    void editUserName(const QString& name)
    {
        ASSERT_TRUE(users().setValue(1, u"_Nome", name, ChangeOrigin::User));
    }
    void editSiren(int seconds)
    {
        ASSERT_TRUE(general().setValue(0, u"_TempoSirena", seconds, ChangeOrigin::User));
    }

    // Write frames of configuration blocks the panel received, as "step/record".
    QStringList writes() const
    {
        QStringList out;
        for (const QByteArray& f : panel.receivedFrames())
            if (f.size() > 4 && (quint8(f[3]) & 0x80) && quint8(f[4]) > 1)
                out << QStringLiteral("%1/%2").arg(quint8(f[4])).arg(quint8(f[3]) & 0x7F);
        return out;
    }

    QToolButton* toolButton(QAction* a) const
    {
        auto* bar = form->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
        return bar ? qobject_cast<QToolButton*>(bar->widgetForAction(a)) : nullptr;
    }

    // Compare from the toolbar button; true when the read completed.
    bool compareFromToolbar()
    {
        QSignalSpy done(actions, &PanelCompareActions::compareFinished);
        QToolButton* b = toolButton(actions->compareAction());
        if (!b)
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        if (done.isEmpty() && !done.wait(kWaitMs))
            return false;
        return done.first().first().toBool();
    }

    // Runs the window's full write so that the panel holds the installation and the image is kept.
    void writeAll()
    {
        ASSERT_EQ(runTransfer("Action6"), int(kEndOfList));
        ASSERT_FALSE(storedImage().isEmpty());
        prompts.messages.clear();
        panel.clearLog();
    }

    // The line of the dialog whose field is table.field.
    static int lineOf(const QList<Difference>& found, const QString& table, const QString& field)
    {
        for (int i = 0; i < found.size(); ++i)
            if (found[i].tableName == table && found[i].fieldName == field)
                return i;
        return -1;
    }

    void selectOnly(DifferenceDialog* dialog, QTreeWidgetItem* item)
    {
        QTreeWidget* tree = dialog->tree();
        tree->clearSelection();
        tree->setCurrentItem(item);
        item->setSelected(true);
    }

    // Presses Alt+key in the dialog's list; the button of that mnemonic clicks (as a shortcut does,
    // a moment later).
    static void altKey(DifferenceDialog* dialog, Qt::Key key)
    {
        QPushButton* target = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->shortcut() == QKeySequence(Qt::ALT | key))
                target = b;
        ASSERT_TRUE(target);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QSignalSpy clicked(target, &QPushButton::clicked);
        QTest::keyClick(dialog->tree(), key, Qt::AltModifier);
        ASSERT_TRUE(clicked.count() == 1 || clicked.wait(kWaitMs));
    }

    DatabaseFile file;
    PanelCompareActions* actions = nullptr; // a child of the window
};

TEST_F(PanelCompareGuiTest, TheActionsSitInTheTransferMenuAndOnTheToolbar)
{
    auto* menu = form->findChild<QMenu*>(QStringLiteral("MenuTransfers"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("Siusti/Gauti"));
    const QList<QAction*> items = menu->actions();
    ASSERT_TRUE(items.contains(actions->compareAction()));
    ASSERT_TRUE(items.contains(actions->sendChangesAction()));
    EXPECT_EQ(actions->compareAction()->text(), QStringLiteral("Pa&lyginti su centrale"));
    EXPECT_EQ(actions->sendChangesAction()->text(), QStringLiteral("Issiusti pa&keitimus"));
    for (QAction* a : {actions->compareAction(), actions->sendChangesAction()}) {
        QToolButton* b = toolButton(a);
        ASSERT_TRUE(b) << a->objectName().toStdString();
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->accessibleName(), QString(a->text()).remove(u'&'));
        EXPECT_FALSE(a->toolTip().isEmpty());
    }
    // Like reading everything: not on the event log page, back on any other.
    showPage(TForm6::PageEvents);
    EXPECT_FALSE(actions->compareAction()->isEnabled());
    EXPECT_FALSE(actions->sendChangesAction()->isEnabled());
    showPage(TForm6::PageUsers);
    EXPECT_TRUE(actions->compareAction()->isEnabled());
    EXPECT_TRUE(actions->sendChangesAction()->isEnabled());
}

TEST_F(PanelCompareGuiTest, CompareShowsTheDifferencesAndTakesFromThePanel)
{
    writeAll();
    const QString nameInPanel = users().text(1, u"_Nome");
    const int sirenInPanel = siren();

    // Nothing changed since the write: the compare says so and shows no dialog.
    ASSERT_TRUE(compareFromToolbar());
    EXPECT_EQ(actions->differenceDialog(), nullptr);
    EXPECT_EQ(prompts.texts(), QStringList{PanelCompareActions::equalText()});
    EXPECT_TRUE(writes().isEmpty());

    editUserName(QStringLiteral("ALFA"));
    editSiren(sirenInPanel + 5);
    prompts.messages.clear();
    ASSERT_TRUE(compareFromToolbar());
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'|').toStdString();
    DifferenceDialog* dialog = actions->differenceDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->differenceCount(), 2);
    EXPECT_TRUE(writes().isEmpty()) << "a compare only reads";
    EXPECT_EQ(users().text(1, u"_Nome"), QStringLiteral("ALFA")) << "a compare leaves the installation alone";

    const QList<Difference> found = actions->differences();
    const int name = lineOf(found, QStringLiteral("CDSet_Utenti"), QStringLiteral("_Nome"));
    const int sirenLine = lineOf(found, QStringLiteral("CDSet_ParVari"), QStringLiteral("_TempoSirena"));
    ASSERT_GE(name, 0);
    ASSERT_GE(sirenLine, 0);

    // Page, row, caption and both values as the user reads them; the page lines group the lines.
    QTreeWidgetItem* nameItem = dialog->itemOf(name);
    EXPECT_EQ(dialog->pageItem(name)->text(DifferenceDialog::ColumnPage), QStringLiteral("VARTOTOJAI"));
    EXPECT_EQ(nameItem->text(DifferenceDialog::ColumnRow), users().text(1, u"_ID"));
    EXPECT_EQ(nameItem->text(DifferenceDialog::ColumnField), QStringLiteral("VARDAS"));
    EXPECT_EQ(nameItem->text(DifferenceDialog::ColumnFile), QStringLiteral("ALFA"));
    EXPECT_EQ(nameItem->text(DifferenceDialog::ColumnPanel), nameInPanel);
    QTreeWidgetItem* sirenItem = dialog->itemOf(sirenLine);
    EXPECT_TRUE(dialog->pageItem(sirenLine)
                    ->text(DifferenceDialog::ColumnPage)
                    .startsWith(QStringLiteral("KITI / ")));
    EXPECT_EQ(sirenItem->text(DifferenceDialog::ColumnField), QStringLiteral("SIRENOS TRUKME (Sek.)"));
    EXPECT_EQ(sirenItem->text(DifferenceDialog::ColumnFile), QString::number(sirenInPanel + 5));
    EXPECT_EQ(sirenItem->text(DifferenceDialog::ColumnPanel), QString::number(sirenInPanel));

    // Keyboard: the name's line, Alt+I takes it from the panel; ticking "send" for it by Space on its
    // cell moves the choice over; Alt+I again takes it back.
    selectOnly(dialog, nameItem);
    altKey(dialog, Qt::Key_I);
    EXPECT_EQ(dialog->choice(name), DifferenceDialog::Choice::Take);
    dialog->tree()->setCurrentItem(nameItem, DifferenceDialog::ColumnSend);
    QTest::keyClick(dialog->tree(), Qt::Key_Space);
    EXPECT_EQ(dialog->choice(name), DifferenceDialog::Choice::Send);
    EXPECT_EQ(nameItem->checkState(DifferenceDialog::ColumnTake), Qt::Unchecked);
    altKey(dialog, Qt::Key_I);
    EXPECT_EQ(dialog->choice(name), DifferenceDialog::Choice::Take);
    EXPECT_EQ(dialog->pageItem(name)->checkState(DifferenceDialog::ColumnTake), Qt::Checked);
    EXPECT_EQ(dialog->choice(sirenLine), DifferenceDialog::Choice::Leave);
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("LabelSummary"))
                    ->text()
                    .contains(QStringLiteral("Imti is centrales: 1")));

    const PanelImage imageBefore = storedImage();
    QSignalSpy done(actions, &PanelCompareActions::choicesDone);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonApply")), Qt::LeftButton);
    ASSERT_TRUE(done.count() == 1 || done.wait(kWaitMs));
    // The taken value is in the installation; the one left stays as edited; nothing went to the panel.
    EXPECT_EQ(users().text(1, u"_Nome"), nameInPanel);
    EXPECT_EQ(siren(), sirenInPanel + 5);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(storedImage().blocks, imageBefore.blocks);
    EXPECT_EQ(actions->differenceDialog(), nullptr);
}

TEST_F(PanelCompareGuiTest, SendFromTheDialogWritesOnlyWhatWasChosen)
{
    writeAll();
    const QString nameInPanel = users().text(1, u"_Nome");
    const int sirenInPanel = siren();
    editUserName(QStringLiteral("ALFA"));
    editSiren(sirenInPanel + 5);
    ASSERT_TRUE(compareFromToolbar());
    DifferenceDialog* dialog = actions->differenceDialog();
    ASSERT_TRUE(dialog);
    const int sirenLine =
        lineOf(actions->differences(), QStringLiteral("CDSet_ParVari"), QStringLiteral("_TempoSirena"));
    ASSERT_GE(sirenLine, 0);

    // The whole page of the siren ("KITI / ..."), chosen on its page line: send to the panel.
    selectOnly(dialog, dialog->pageItem(sirenLine));
    altKey(dialog, Qt::Key_S);
    EXPECT_EQ(dialog->choice(sirenLine), DifferenceDialog::Choice::Send);
    EXPECT_EQ(dialog->pageItem(sirenLine)->checkState(DifferenceDialog::ColumnSend), Qt::Checked);
    EXPECT_EQ(dialog->chosen(DifferenceDialog::Choice::Send), QList<int>{sirenLine});

    panel.clearLog();
    prompts.messages.clear();
    QSignalSpy sent(actions, &PanelCompareActions::sendFinished);
    QSignalSpy done(actions, &PanelCompareActions::choicesDone);
    bool progressShown = false;
    const auto watch = QObject::connect(&panel, &SimPanel::frameReceived, sending.get(),
                                        [&] { progressShown = progressShown || sending->isVisible(); });
    QTest::keyClick(dialog->tree(), Qt::Key_Return); // "Taikyti" is the default button
    ASSERT_TRUE(done.count() == 1 || done.wait(kWaitMs));
    QObject::disconnect(watch);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_TRUE(sent.first().first().toBool()) << prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(sending->isVisible());
    // Only the general parameters' block went out, though the user name differs as well.
    EXPECT_EQ(writes(), QStringList{QStringLiteral("29/0")});
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.front().text,
              QStringLiteral("Atlikta\r\ni centrale irasyta pakeistu bloku: 1"));
    EXPECT_EQ(users().text(1, u"_Nome"), QStringLiteral("ALFA"));

    // The panel now has the file's siren and still its own user name.
    prompts.messages.clear();
    ASSERT_TRUE(compareFromToolbar());
    dialog = actions->differenceDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->differenceCount(), 1);
    EXPECT_EQ(actions->differences().first().fieldName, QStringLiteral("_Nome"));
    EXPECT_EQ(dialog->itemOf(0)->text(DifferenceDialog::ColumnPanel), nameInPanel);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonClose")), Qt::LeftButton);
    EXPECT_EQ(actions->differenceDialog(), nullptr);
}

TEST_F(PanelCompareGuiTest, SendChangesWritesOnlyTheChangedBlockAndThePanelThenEqualsTheFile)
{
    writeAll();
    editSiren(siren() + 7);
    const PanelImage before = storedImage();

    QSignalSpy sent(actions, &PanelCompareActions::sendFinished);
    actions->sendChangesAction()->trigger(); // as the menu item runs it
    ASSERT_TRUE(sent.count() == 1 || sent.wait(kWaitMs));
    EXPECT_TRUE(sent.first().first().toBool());
    EXPECT_EQ(writes(), QStringList{QStringLiteral("29/0")});
    EXPECT_EQ(panel.requestCount(), 1 + 7 + 1 + 1); // login, status, the write and its read-back
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Atlikta\r\ni centrale irasyta pakeistu bloku: 1")});
    // The image holds the block as written; the others are as they were.
    const PanelImage after = storedImage();
    EXPECT_NE(after.blocks.value({29, 0}), before.blocks.value({29, 0}));
    EXPECT_EQ(after.blocks.size(), before.blocks.size());

    // Nothing is left to send, and a compare finds the panel equal to the file.
    prompts.messages.clear();
    panel.clearLog();
    sent.clear();
    actions->sendChangesAction()->trigger();
    ASSERT_TRUE(sent.count() == 1 || sent.wait(kWaitMs));
    EXPECT_EQ(prompts.texts(), QStringList{ChangeWriter::noChangesText()});
    EXPECT_EQ(panel.requestCount(), 0);
    prompts.messages.clear();
    ASSERT_TRUE(compareFromToolbar());
    EXPECT_EQ(prompts.texts(), QStringList{PanelCompareActions::equalText()});
}

TEST_F(PanelCompareGuiTest, SendChangesRefusesWithAClearMessageAndWritesNothing)
{
    struct Case {
        const char* what;
        bool withImage;
        bool otherPanel;
        QString message;
        int requests;
    };
    const Case cases[] = {
        {"never read or written", false, false, ChangeWriter::noImageText(), 0},
        {"another panel answers", true, true, ChangeWriter::otherPanelText(), 1 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withImage)
            writeAll();
        if (c.otherPanel)
            panel.setModelId(panel.modelId() + 1);
        editSiren(siren() + 1);
        const PanelImage before = storedImage();
        prompts.messages.clear();
        panel.clearLog();
        QSignalSpy sent(actions, &PanelCompareActions::sendFinished);
        actions->sendChangesAction()->trigger();
        if (c.requests > 0) {
            ASSERT_TRUE(sent.count() == 1 || sent.wait(kWaitMs));
        }
        EXPECT_EQ(prompts.texts().join(u'|'), c.message);
        EXPECT_EQ(panel.requestCount(), c.requests);
        EXPECT_TRUE(writes().isEmpty());
        EXPECT_EQ(storedImage().blocks, before.blocks);
        EXPECT_FALSE(sending->isVisible());
        EXPECT_TRUE(actions->sendChangesAction()->isEnabled());
    }
}

// The stored image decides what is sent: one that cannot be read is shown with the reason and nothing goes
// out, and a compare does not replace it with a part of itself.
TEST_F(PanelCompareGuiTest, AStoredImageThatCannotBeReadIsShownAndNothingIsSent)
{
    writeAll();
    const PanelImage before = storedImage();
    const QString path = dir.filePath(QStringLiteral("compare.cds"));
    ASSERT_TRUE(qor::testing::sqlExec(path, QStringLiteral("ALTER TABLE __panel_image RENAME COLUMN bytes TO bytes_old")));
    editSiren(siren() + 1);

    actions->sendChangesAction()->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u) << prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(prompts.messages.front().kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompts.messages.front().text.startsWith(QStringLiteral("Centrales duomenu kopijos perskaityti nepavyko")))
        << prompts.messages.front().text.toStdString();
    EXPECT_TRUE(prompts.messages.front().text.contains(QStringLiteral("bytes")));
    EXPECT_EQ(panel.requestCount(), 0);

    prompts.messages.clear();
    ASSERT_TRUE(compareFromToolbar());
    EXPECT_TRUE(prompts.texts().join(u'|').contains(QStringLiteral("Centrales duomenu kopijos perskaityti nepavyko")))
        << prompts.texts().join(u'|').toStdString();
    if (DifferenceDialog* dialog = actions->differenceDialog())
        dialog->reject();
    ASSERT_TRUE(qor::testing::sqlExec(path, QStringLiteral("ALTER TABLE __panel_image RENAME COLUMN bytes_old TO bytes")));
    EXPECT_EQ(storedImage().blocks, before.blocks);
}

TEST_F(PanelCompareGuiTest, AStoppedOrFailedRunLeavesInstallationAndImageAsTheyWere)
{
    writeAll();
    editUserName(QStringLiteral("ALFA"));
    editSiren(siren() + 3);
    const int editedSiren = siren();
    const PanelImage before = storedImage();

    // Presses the progress dialog's stop button once the panel has received a frame of `step`.
    auto stopAt = [&](int step) {
        return QObject::connect(
            &panel, &SimPanel::frameReceived, sending.get(), [this, step](const QByteArray& f) {
                if (quint8(f[4]) != step)
                    return;
                QTimer::singleShot(0, sending.get(), [this] {
                    if (auto* stop = sending->findChild<QPushButton*>(QStringLiteral("ButtonStop"));
                        stop && sending->isVisible())
                        QTest::mouseClick(stop, Qt::LeftButton);
                });
            });
    };
    struct Case {
        const char* what;
        bool send; // else a compare
        std::function<QMetaObject::Connection()> spoil;
        QString firstLine;
    };
    const Case cases[] = {
        {"compare stopped", false, [&] { return stopAt(26); }, QStringLiteral("Nutraukta")},
        {"compare without answer", false,
         [&] {
             SimFailureMode silent;
             silent.kind = SimFailureMode::Kind::Silent;
             panel.setFailureMode(silent);
             return QMetaObject::Connection();
         },
         QStringLiteral("Centrale neatsako !!!")},
        {"send stopped at the status", true, [&] { return stopAt(1); }, ChangeWriter::cancelledText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.messages.clear();
        panel.clearLog();
        const QMetaObject::Connection conn = c.spoil();
        if (c.send) {
            QSignalSpy sent(actions, &PanelCompareActions::sendFinished);
            actions->sendChangesAction()->trigger();
            ASSERT_TRUE(sent.count() == 1 || sent.wait(kWaitMs));
            EXPECT_FALSE(sent.first().first().toBool());
        } else {
            EXPECT_FALSE(compareFromToolbar());
            EXPECT_EQ(actions->differenceDialog(), nullptr);
        }
        QObject::disconnect(conn);
        panel.setFailureMode(SimFailureMode());
        ASSERT_EQ(prompts.messages.size(), 1u) << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(prompts.messages.front().kind, Prompter::Kind::Warning);
        EXPECT_EQ(prompts.messages.front().text.section(QStringLiteral("\r\n"), 0, 0), c.firstLine);
        if (!c.send) {
            EXPECT_TRUE(prompts.messages.front().text.endsWith(PanelCompareActions::unchangedText()));
        }
        EXPECT_TRUE(prompts.questions.isEmpty()) << "no partial read to keep";
        EXPECT_TRUE(writes().isEmpty());
        EXPECT_EQ(users().text(1, u"_Nome"), QStringLiteral("ALFA"));
        EXPECT_EQ(siren(), editedSiren);
        EXPECT_EQ(storedImage().blocks, before.blocks);
        EXPECT_FALSE(sending->isVisible());
        EXPECT_TRUE(form->isEnabled());
        EXPECT_TRUE(actions->compareAction()->isEnabled());
    }
}

} // namespace
