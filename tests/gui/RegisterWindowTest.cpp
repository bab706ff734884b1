// The installation register window: enable states, creating through the model chooser, deleting, opening
// in the editor, closing, the customer box, and the "File" menu's operations on the database file.
#include "RegisterTestSupport.h"

#include "data/ModelProfile.h"
#include "register/RegisterList.h"
#include "register/WaitWindow.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

using namespace qor;
using namespace qor::testing;

namespace {

// Fixture that builds an empty register window over a database the data module creates inside the
// temporary home, with the chooser and the fake editor wired in before the window is shown. A
// fatal failure in SetUp skips the test body, so no test runs against a half-built register.
class RegisterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<Settings>(home.settingsFile());
        ASSERT_TRUE(settings->ensureFirstRun(1280, 800));
        // The path names a file that does not exist yet, which is why the next step expects
        // CreatedTemporary and not Opened.
        settings->setDatabase(home.path(QStringLiteral("register.cds")));
        dm = std::make_unique<TDM>(*settings);
        ASSERT_EQ(dm->openDatabase(), Register::StartupResult::CreatedTemporary);
        // The register gets its chooser and editor before show(), so that showing can copy the
        // editor's title and disable the editor, as the first test checks.
        reg = std::make_unique<TForm_Anagrafica>(*dm);
        chooser = std::make_unique<TTypeCentral>();
        reg->setChooser(chooser.get());
        reg->setEditor(&editor);
        chooser->setTitleSource(&editor);
        // Set after the chooser is pointed at the editor; both the register and the chooser are
        // expected to show this exact text.
        editor.setWindowTitle(QStringLiteral("main title"));
        reg->show();
    }
    // The register goes first and the chooser second, which is not the order default member
    // destruction would use (chooser before register). This way the register never outlives the
    // chooser or data module it was given.
    void TearDown() override
    {
        reg.reset();
        chooser.reset();
        dm.reset();
    }

    // What the user sees of the buttons and the customer box: "NAUJAS", "PASALINTI", "GERAI", box.
    std::vector<bool> states() const
    {
        // Order matches every States literal below: new, delete, open, then the customer box.
        return {reg->newButton()->isEnabled(), reg->deleteButton()->isEnabled(), reg->openButton()->isEnabled(),
                reg->customerBox()->isEnabled()};
    }
    // Counts rows in the master table itself rather than in the list model, so tests can compare
    // what is stored with what the view shows.
    int rows() const { return dm->database().master().count(); }
    // "NAUJAS", the model chosen in the chooser, "OK".
    void createThroughChooser(int model)
    {
        // A fatal ASSERT here only leaves this helper, so callers check rows() themselves before
        // relying on the new installation.
        QTest::mouseClick(reg->newButton(), Qt::LeftButton);
        ASSERT_TRUE(chooser->isVisible());
        chooser->modelList()->setCurrentIndex(model);
        QTest::mouseClick(chooser->okButton(), Qt::LeftButton);
    }
    // Writes a small SQLite file whose tables are not ours.
    QString foreignFile()
    {
        // A valid SQLite file whose only table is unrelated to the register's. Import must
        // therefore refuse it by content, not by file type. EXPECT is used instead of ASSERT
        // because gtest's fatal asserts cannot appear in a function that returns a value.
        const QString path = home.path(QStringLiteral("foreign.cds"));
        sqlite3* h = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, "CREATE TABLE Customers(id INTEGER, name TEXT); INSERT INTO Customers VALUES(1,'x');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
        return path;
    }

    // Declaration order matters. home is built first, so XDG_DATA_HOME already points into the
    // temporary folder when everything else is built, and it is destroyed last. scoped needs
    // prompts to exist before it.
    TempHome home;
    RegisterPrompter prompts;
    ScopedPrompter scoped{&prompts};
    // A plain member rather than something the register owns, so it is still alive when TearDown
    // destroys the register.
    FakeEditor editor;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TForm_Anagrafica> reg;
    std::unique_ptr<TTypeCentral> chooser;
};

using States = std::vector<bool>;

// With no installations only "NAUJAS" is enabled, and showing the register disables the editor.
// Closing asks "Iseiti?". A false answer keeps the window open and emits nothing. A true answer
// emits exitRequested once and closes the editor as well.
TEST_F(RegisterWindowTest, EmptyDatabaseOffersOnlyNaujasAndClosingAsksIseiti)
{
    EXPECT_EQ(states(), (States{true, false, false, false}));
    EXPECT_EQ(reg->windowTitle(), QStringLiteral("main title"));
    EXPECT_FALSE(editor.isEnabled());

    QSignalSpy exit(reg.get(), &TForm_Anagrafica::exitRequested);
    prompts.answers = {false};
    reg->close();
    EXPECT_EQ(prompts.questions, QStringList{QStringLiteral("Iseiti?")});
    EXPECT_TRUE(reg->isVisible());
    EXPECT_EQ(exit.count(), 0);
    EXPECT_EQ(editor.closes, 0);

    prompts.answers = {true};
    reg->close();
    EXPECT_EQ(exit.count(), 1);
    EXPECT_EQ(editor.closes, 1);
}

// Clicking "NAUJAS" disables the register and shows the modal chooser under the editor's title.
// The chooser lists eight entries with an empty one first.
TEST_F(RegisterWindowTest, CreatingThroughTheChooser)
{
    QTest::mouseClick(reg->newButton(), Qt::LeftButton);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_FALSE(reg->isEnabled());
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("main title"));
    EXPECT_EQ(chooser->modelList()->count(), 8);
    EXPECT_EQ(chooser->modelList()->itemText(0), QString());
    EXPECT_EQ(chooser->modelList()->itemText(7), QStringLiteral("MODEL CELTA-GPRS"));

    // "OK" without a model, then with the empty entry: the dialog stays.
    for (int position : {-1, 0}) {
        chooser->modelList()->setCurrentIndex(position);
        QTest::mouseClick(chooser->okButton(), Qt::LeftButton);
        EXPECT_EQ(prompts.messages.back().text, QStringLiteral("Pasirinkite sistemos tipa"));
        EXPECT_TRUE(chooser->isVisible());
        EXPECT_EQ(rows(), 0);
    }
    // Neither the close box nor Escape ends the choice.
    chooser->close();
    EXPECT_TRUE(chooser->isVisible());

    // Index 3 is stored as the text "MODEL BRISKPLUS" in _TipoCentrale. The new row becomes
    // current and the choice resets to -1. The register, editor and all four controls come back
    // enabled, and no wait window is left open.
    chooser->modelList()->setCurrentIndex(3);
    QTest::mouseClick(chooser->okButton(), Qt::LeftButton);
    ASSERT_EQ(rows(), 1);
    Table& master = dm->database().master();
    EXPECT_EQ(master.text(0, u"_TipoCentrale"), QStringLiteral("MODEL BRISKPLUS"));
    EXPECT_EQ(master.current(), 0);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(chooser->choice(), -1);
    EXPECT_TRUE(reg->isEnabled());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(states(), (States{true, true, true, true}));
    EXPECT_EQ(WaitWindow::current(), nullptr);

    // The list shows the new installation in its five columns.
    MasterListModel* model = reg->listModel();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->columnCount(), 5);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Nuotolinis Valdymas"));
    EXPECT_EQ(model->index(0, MasterListModel::TypeColumn).data().toString(), QStringLiteral("MODEL BRISKPLUS"));
    EXPECT_EQ(model->index(0, MasterListModel::TypeColumn).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // Only column 0, the customer name, accepts in-place edits. The loop's streamed column number
    // identifies which column failed.
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    for (int c = 1; c < 5; ++c)
        EXPECT_FALSE(model->flags(model->index(0, c)) & Qt::ItemIsEditable) << c;
}

// Cancel writes nothing. With no rows the editor stays hidden and only "NAUJAS" is enabled. With a
// row already present (created by the second half), cancelling leaves the editor visible and
// everything enabled.
TEST_F(RegisterWindowTest, CancellingTheChooserRestoresTheRegister)
{
    QTest::mouseClick(reg->newButton(), Qt::LeftButton);
    chooser->modelList()->setCurrentIndex(2);
    QTest::mouseClick(chooser->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(chooser->choice(), -1);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(reg->isEnabled());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(states(), (States{true, false, false, false}));

    createThroughChooser(1);
    ASSERT_EQ(rows(), 1);
    QTest::mouseClick(reg->newButton(), Qt::LeftButton);
    QTest::mouseClick(chooser->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(states(), (States{true, true, true, true}));
}

// Models 5 then 2 are created, so the current row is the one for model 2. Deleting it leaves the
// first row, stored as "MODEL CELTA-B". A false answer to the question deletes nothing.
TEST_F(RegisterWindowTest, DeletingTheLastInstallationLeavesOnlyNaujas)
{
    createThroughChooser(5);
    createThroughChooser(2);
    ASSERT_EQ(rows(), 2);

    // Cancel keeps it.
    prompts.answers = {false};
    QTest::mouseClick(reg->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.questions.back(), QStringLiteral("Pasalinti pasirinktus nustatymus?"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(states(), (States{true, true, true, true}));

    prompts.answers = {true};
    QTest::mouseClick(reg->deleteButton(), Qt::LeftButton);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(dm->database().master().text(0, u"_TipoCentrale"), QStringLiteral("MODEL CELTA-B"));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(states(), (States{true, true, true, true}));

    // Removing the last row hides the editor, empties the list and falls back to the
    // empty-register states.
    prompts.answers = {true};
    QTest::mouseClick(reg->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(states(), (States{true, false, false, false}));
    EXPECT_EQ(reg->listModel()->rowCount(), 0);
    EXPECT_EQ(WaitWindow::current(), nullptr);
    // Gone from the file too, once saved.
    ASSERT_TRUE(dm->save());
    TDM reopened(*settings);
    ASSERT_EQ(reopened.openDatabase(), Register::StartupResult::Opened);
    EXPECT_EQ(reopened.installationCount(), 0);
}

// Opening applies the adaptation for the stored model (7 here) once, relays the editor out once,
// hides the register and enables the editor. It clears MessageListSent, which was set beforehand
// only to show this. It also emits installationOpened with the model number.
TEST_F(RegisterWindowTest, GeraiOpensTheInstallationInTheAdaptedEditor)
{
    createThroughChooser(7);
    dm->flags().MessageListSent = true;
    dm->database().master().setValue(0, u"_NomeCliente", QStringLiteral("Jonas"));
    QSignalSpy opened(reg.get(), &TForm_Anagrafica::installationOpened);

    QTest::mouseClick(reg->openButton(), Qt::LeftButton);
    ASSERT_EQ(editor.applied.size(), 1u);
    EXPECT_EQ(editor.applied[0].model, 7);
    EXPECT_EQ(editor.applied[0].visibility(EditorItem::Radio433Page), Adapt::Off);
    EXPECT_EQ(editor.relayouts, 1);
    EXPECT_FALSE(reg->isVisible());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.isEnabled());
    // Title is the version title followed by three spaces, the customer name in parentheses, two
    // spaces and the model text.
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Qor for (NORA-SERIES)- ") + versionText() +
                                        QStringLiteral("   (Jonas)  MODEL CELTA-GPRS"));
    EXPECT_FALSE(dm->flags().MessageListSent);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toInt(), 7);

    // Shown again from the editor: it takes the editor's title and disables it.
    reg->show();
    EXPECT_EQ(reg->windowTitle(), editor.windowTitle());
    EXPECT_FALSE(editor.isEnabled());
    // Closing with installations opens the current one instead of asking.
    reg->close();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_FALSE(reg->isVisible());
    EXPECT_EQ(editor.applied.size(), 2u);
}

// One installation's stored data is damaged on disk. Reading it marks its list entry and refuses
// to open it, while the other installation still opens.
TEST_F(RegisterWindowTest, ADamagedInstallationIsMarkedAndRefusedWhileTheOthersOpen)
{
    createThroughChooser(3);
    createThroughChooser(1);
    ASSERT_TRUE(dm->registry().save());
    const QString path = dm->registry().databasePath();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
    // Writes a non-numeric value into _Grp5 of the first child row belonging to the installation
    // whose _ID is 1.
    ASSERT_EQ(sqlite3_exec(h, "UPDATE CDSet_Utenti SET _Grp5 = 'abc' WHERE __row = (SELECT MIN(__row) FROM CDSet_Utenti "
                              "WHERE __parent = (SELECT __row FROM CDSet_Vardex WHERE _ID = 1))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    // Reloads the changed file into the running register; the streamed error text shows why if
    // that fails.
    ASSERT_TRUE(dm->registry().openFile(path)) << dm->registry().errorText().toStdString();
    ASSERT_EQ(rows(), 2);

    // Walking onto it reads it: the list marks it and says why.
    Table& master = dm->database().master();
    // Moving to id 2 and back makes a real change of the current row onto id 1, which is when the
    // installation is read.
    master.setCurrent(master.findById(2));
    master.setCurrent(master.findById(1));
    const QAbstractItemModel* model = reg->findChild<QTableView*>(QStringLiteral("DBGrid1"))->model();
    const int row = master.findById(1);
    EXPECT_TRUE(model->index(row, 0).data().toString().startsWith(QStringLiteral("[PAZEISTI]")))
        << model->index(row, 0).data().toString().toStdString();
    EXPECT_TRUE(model->index(row, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("_Grp5")));
    // The undamaged row's name carries no bracketed prefix.
    EXPECT_FALSE(model->index(master.findById(2), 0).data().toString().startsWith(QStringLiteral("[")));

    // "GERAI" on it says what is wrong, never to delete the file, and opens nothing.
    QTest::mouseClick(reg->openButton(), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(kDamagedInstallationText)) << prompts.messages[0].text.toStdString();
    EXPECT_FALSE(prompts.messages[0].text.contains(QStringLiteral("pasalinkite byla")));
    EXPECT_TRUE(editor.applied.empty());

    // The other one opens.
    master.setCurrent(master.findById(2));
    QTest::mouseClick(reg->openButton(), Qt::LeftButton);
    ASSERT_EQ(editor.applied.size(), 1u);
    EXPECT_EQ(editor.applied[0].model, 1);
}

// A name typed into the list's cell editor, with no Enter pressed, is committed to the row before
// "GERAI" opens the installation.
TEST_F(RegisterWindowTest, ANameBeingTypedInTheListIsKeptWhenTheInstallationOpens)
{
    createThroughChooser(3);
    auto* list = reg->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(list);
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    list->edit(list->currentIndex());
    // The name column's cell editor is expected to be a QLineEdit; the test stops if it is not.
    auto* cell = qobject_cast<QLineEdit*>(list->indexWidget(list->currentIndex()));
    ASSERT_TRUE(cell);
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("JONAS"));
    // No Enter: the button takes what is typed first.
    QTest::mouseClick(reg->openButton(), Qt::LeftButton);
    EXPECT_EQ(dm->database().master().text(0, u"_NomeCliente"), QStringLiteral("JONAS"));
    EXPECT_EQ(editor.applied.size(), 1u);
}

// Model text the chooser does not list opens with model 0, whose adaptation turns the DTMF
// amplitude group on.
TEST_F(RegisterWindowTest, AModelTextOutsideTheListOpensWithIndexZero)
{
    createThroughChooser(4);
    dm->database().master().setValue(0, u"_TipoCentrale", QStringLiteral("MODEL X"));
    QTest::mouseClick(reg->openButton(), Qt::LeftButton);
    ASSERT_EQ(editor.applied.size(), 1u);
    EXPECT_EQ(editor.applied[0].model, 0);
    EXPECT_EQ(editor.applied[0].visibility(EditorItem::DtmfAmplitudeGroup), Adapt::On);
}

// The customer box writes into the current row on every edit and reloads when the list selection
// moves. The second creation leaves row 1 current.
TEST_F(RegisterWindowTest, CustomerFieldsFollowTheCurrentRowAndWriteIntoIt)
{
    createThroughChooser(3);
    createThroughChooser(6);
    Table& master = dm->database().master();
    ASSERT_EQ(master.current(), 1);

    // Typed over the defaults of a new installation.
    reg->nameEdit()->selectAll();
    QTest::keyClicks(reg->nameEdit(), QStringLiteral("Petras"));
    reg->passwordEdit()->selectAll();
    QTest::keyClicks(reg->passwordEdit(), QStringLiteral("12ab345678"));
    reg->addressMemo()->setPlainText(QStringLiteral("Vilnius\nGedimino 1"));
    EXPECT_EQ(master.text(1, u"_NomeCliente"), QStringLiteral("Petras"));
    // Digits only, six at most.
    EXPECT_EQ(master.text(1, u"_PswTeleGestione"), QStringLiteral("123456"));
    EXPECT_EQ(master.text(1, u"_IndirizzoCliente"), QStringLiteral("Vilnius\nGedimino 1"));
    EXPECT_EQ(reg->listModel()->index(1, 0).data().toString(), QStringLiteral("Petras"));

    // Another row selected in the list: the box shows that one.
    reg->list()->selectRow(0);
    EXPECT_EQ(master.current(), 0);
    EXPECT_EQ(reg->nameEdit()->text(), master.text(0, u"_NomeCliente"));
    EXPECT_EQ(reg->addressMemo()->toPlainText(), master.text(0, u"_IndirizzoCliente"));
    // The list's name column is edited in place.
    EXPECT_TRUE(reg->listModel()->setData(reg->listModel()->index(0, 0), QStringLiteral("Ona"), Qt::EditRole));
    EXPECT_EQ(reg->nameEdit()->text(), QStringLiteral("Ona"));
    // Unchanged rows keep their values.
    EXPECT_EQ(master.text(1, u"_NomeCliente"), QStringLiteral("Petras"));
}

TEST_F(RegisterWindowTest, ImportOfAForeignFileIsRefusedAndTheDatabaseStaysUsable)
{
    createThroughChooser(3);
    const QString before = dm->registry().databasePath();
    // The prepared file name is what the file dialog returns. After the refusal message, the
    // register's path, the settings and the editor's shown path all stay unchanged, and the old
    // database still accepts new rows and saves.
    prompts.fileNames = {foreignFile()};
    reg->importDatabase();
    EXPECT_EQ(prompts.fileDialogTitles, QStringList{QStringLiteral("Import")});
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Katalogas neatitinka pagal duomenu lentele")});
    EXPECT_EQ(dm->registry().databasePath(), before);
    EXPECT_EQ(settings->database(), before);
    EXPECT_EQ(editor.databasePath, before);
    EXPECT_EQ(rows(), 1);
    createThroughChooser(1);
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(dm->save());
}

TEST_F(RegisterWindowTest, ImportSwitchesToTheChosenFile)
{
    // A second database with two installations, made by another register.
    const QString other = home.path(QStringLiteral("other.cds"));
    {
        // Separate settings file, so building the second database leaves the fixture's settings
        // untouched.
        Settings otherSettings(home.path(QStringLiteral("other.ini")));
        Database db;
        Register r(db, otherSettings);
        ASSERT_TRUE(r.newConfiguration(other));
        ASSERT_GE(r.createInstallation(2), 0);
        ASSERT_GE(r.createInstallation(5), 0);
        ASSERT_TRUE(r.save());
    }
    prompts.fileNames = {other};
    reg->importDatabase();
    EXPECT_TRUE(prompts.messages.empty());
    // Paths are compared as QFileInfo objects, so two differently written forms of the same file
    // still match. The import replaces the path in all three places and loads both rows into the
    // list.
    EXPECT_EQ(QFileInfo(dm->registry().databasePath()), QFileInfo(other));
    EXPECT_EQ(QFileInfo(settings->database()), QFileInfo(other));
    EXPECT_EQ(QFileInfo(editor.databasePath), QFileInfo(other));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(reg->listModel()->rowCount(), 2);
    EXPECT_TRUE(reg->newButton()->isEnabled());
    EXPECT_TRUE(reg->deleteButton()->isEnabled());
    EXPECT_TRUE(reg->openButton()->isEnabled());

    // Cancelled dialog: nothing changes, the path is shown again.
    editor.databasePath.clear();
    reg->importDatabase();
    EXPECT_EQ(QFileInfo(editor.databasePath), QFileInfo(other));
}

// Export copies the saved file. The suffix test is case-sensitive, so "copy.CDS" is saved as
// "copy.CDS.cds" and nothing is written under the name as typed.
TEST_F(RegisterWindowTest, ExportCopiesTheSavedFileAndAddsTheSuffixByCase)
{
    createThroughChooser(3);
    ASSERT_TRUE(dm->save());
    const QString upper = home.path(QStringLiteral("copy.CDS"));
    prompts.fileNames = {upper};
    reg->exportDatabase();
    EXPECT_EQ(prompts.fileDialogTitles, QStringList{QStringLiteral("Save as")});
    EXPECT_TRUE(QFileInfo::exists(upper + QStringLiteral(".cds")));
    EXPECT_FALSE(QFileInfo::exists(upper));
    // The copy is a database of its own with the installation.
    Settings copySettings(home.path(QStringLiteral("copy.ini")));
    Database copy;
    Register r(copy, copySettings);
    ASSERT_TRUE(r.openFile(upper + QStringLiteral(".cds")));
    EXPECT_EQ(copy.master().count(), 1);
}

// With the database file removed, neither export nor "save as" shows a file dialog.
TEST_F(RegisterWindowTest, ExportWithoutAFileOnDiskOffersNothing)
{
    QFile::remove(dm->registry().databasePath());
    reg->exportDatabase();
    reg->saveAs();
    EXPECT_TRUE(prompts.fileDialogTitles.isEmpty());
}

// The name "fresh" has no suffix, so ".cds" is added. The register switches to an empty file,
// hides the editor and goes back to empty-register states.
TEST_F(RegisterWindowTest, NewConfigSwitchesToAnEmptyFile)
{
    createThroughChooser(3);
    const QString old = dm->registry().databasePath();
    const QString fresh = home.path(QStringLiteral("fresh"));
    prompts.fileNames = {fresh};
    reg->newConfiguration();
    const QString expected = fresh + QStringLiteral(".cds");
    EXPECT_EQ(QFileInfo(dm->registry().databasePath()), QFileInfo(expected));
    EXPECT_EQ(QFileInfo(settings->database()), QFileInfo(expected));
    EXPECT_EQ(QFileInfo(editor.databasePath), QFileInfo(expected));
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(states(), (States{true, false, false, false}));
    // The old file was saved before the switch.
    Settings oldSettings(home.path(QStringLiteral("old.ini")));
    Database db;
    Register r(db, oldSettings);
    ASSERT_TRUE(r.openFile(old));
    EXPECT_EQ(db.master().count(), 1);
}

// An edit made after the last save is carried into the file written under the new name, and the
// register then works on that file.
TEST_F(RegisterWindowTest, SaveAsGoesOnInACopyUnderTheChosenName)
{
    createThroughChooser(6);
    ASSERT_TRUE(dm->save());
    dm->database().master().setValue(0, u"_NomeCliente", QStringLiteral("Edited"));
    const QString target = home.path(QStringLiteral("saved-as.cds"));
    prompts.fileNames = {target};
    reg->saveAs();
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QFileInfo(dm->registry().databasePath()), QFileInfo(target));
    EXPECT_EQ(dm->database().master().text(0, u"_NomeCliente"), QStringLiteral("Edited"));
    Settings s2(home.path(QStringLiteral("s2.ini")));
    Database db;
    Register r(db, s2);
    ASSERT_TRUE(r.openFile(target));
    EXPECT_EQ(db.master().text(0, u"_NomeCliente"), QStringLiteral("Edited"));
}

TEST_F(RegisterWindowTest, ColumnsAreFittedToTheListsWidth)
{
    createThroughChooser(3);
    reg->resize(900, 500);
    // Processing pending events lets the first layout settle before column 0's width is read.
    QTest::qWait(0);
    QHeaderView* header = reg->list()->horizontalHeader();
    const int first = header->sectionSize(0);
    reg->resize(1200, 500);
    reg->FixDBGridColumnsWidth();
    int sum = 0;
    for (int c = 0; c < 5; ++c)
        sum += header->sectionSize(c);
    // The first column keeps its width; the others take up the room (one pixel per column line, and at
    // most the remainder of the integer share left over).
    EXPECT_EQ(header->sectionSize(0), first);
    const int client = reg->list()->viewport()->width();
    // With five columns, each grid line takes one pixel, which leaves client - 5. The four fitted
    // columns split the free width by integer division, so up to 3 pixels stay unused. Example: 95
    // free pixels give 23 each, with 3 left over.
    EXPECT_LE(sum, client - 5);
    EXPECT_GT(sum, client - 5 - 4);
}

TEST_F(RegisterWindowTest, TheListModelStaysConsistentThroughCreateEditAndDelete)
{
    // Fatal mode stops the test at the first inconsistency the model checker finds between the
    // model's signals, row counts and data, through creation, editing and two deletions.
    QAbstractItemModelTester tester(reg->listModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    createThroughChooser(1);
    createThroughChooser(7);
    dm->database().master().setValue(1, u"_NomeCliente", QStringLiteral("Antras"));
    EXPECT_EQ(reg->listModel()->index(1, 0).data().toString(), QStringLiteral("Antras"));
    prompts.answers = {true, true};
    QTest::mouseClick(reg->deleteButton(), Qt::LeftButton);
    QTest::mouseClick(reg->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(reg->listModel()->rowCount(), 0);
}

// One column-fitting case: starting widths, minimums per column (0 means the column is never
// resized), the list's client width, whether grid lines take a pixel per column, whether a row
// indicator is shown, and the widths expected.
struct FitCase {
    std::vector<int> widths;
    std::vector<int> minimums;
    int client;
    bool lines;
    bool indicator;
    std::vector<int> expected;
};

TEST(RegisterColumnFitting, SharesTheFreeWidthAmongColumnsWithAMinimum)
{
    // Column 0 has minimum 0 and keeps its width in every case. In the indicator case, 95 - 20 =
    // 75 free pixels over four columns gives 18 each. In the narrow cases, 300 - 400 = -100 gives
    // -25 each, while 100 - 400 = -300 gives -75, which would push the columns below their
    // minimums, so they are clamped at 60 and 16.
    const FitCase cases[] = {
        // 500 - 400 - 5 lines = 95, shared by four columns: 23 each (integer division).
        {{100, 100, 100, 50, 50}, {0, 60, 60, 16, 16}, 500, true, false, {100, 123, 123, 73, 73}},
        // The row indicator takes 20 more.
        {{100, 100, 100, 50, 50}, {0, 60, 60, 16, 16}, 500, true, true, {100, 118, 118, 68, 68}},
        // Too narrow: each column shrinks by the share but never below its minimum.
        {{100, 100, 100, 50, 50}, {0, 60, 60, 16, 16}, 300, false, false, {100, 75, 75, 25, 25}},
        {{100, 100, 100, 50, 50}, {0, 60, 60, 16, 16}, 100, false, false, {100, 60, 60, 16, 16}},
        // No column with a minimum: nothing moves.
        {{100, 100}, {0, 0}, 900, true, true, {100, 100}},
    };
    for (const FitCase& c : cases) {
        std::vector<int> w = c.widths;
        fitColumnWidths(w, c.minimums, c.client, c.lines, c.indicator);
        EXPECT_EQ(w, c.expected) << "client " << c.client;
    }
}

// Each string is read by position against models below: the first seven characters are models 1 to
// 7 and the last is model 0.
TEST(RegisterEditorAdaptation, TableColumnsPerModel)
{
    struct Case {
        EditorItem item;
        const char* byModel; // models 1..7 then index 0: + shown, - hidden, . kept
    };
    const Case cases[] = {
        {EditorItem::Radio433Page, "++++++-+"},
        {EditorItem::PstnTab, "++++++--"},
        {EditorItem::PhoneTelProgColumn, "---++++."},
        {EditorItem::PhoneTelColumn, ".......+"},
        {EditorItem::HandsFreeGroup, "---+++-+"},
        {EditorItem::Partitions5to8, "--+--+++"},
        {EditorItem::AccountCodes5to8, "--+--++."},
        {EditorItem::InputSirenColumn, "-+++++-+"},
        {EditorItem::PriorityGroups, "--------"},
        {EditorItem::ContactIdTelColumns, "--------"},
    };
    const int models[8] = {1, 2, 3, 4, 5, 6, 7, 0};
    for (const Case& c : cases)
        for (int i = 0; i < 8; ++i) {
            const Adapt want = c.byModel[i] == '+' ? Adapt::On : c.byModel[i] == '-' ? Adapt::Off : Adapt::Keep;
            EXPECT_EQ(adaptationFor(models[i]).visibility(c.item), want) << int(c.item) << " model " << models[i];
        }

    const EditorAdaptation zero = adaptationFor(0);
    // A model beyond 7 gets model 0's visibility set, and -1 is stored as model 0.
    EXPECT_EQ(adaptationFor(9).visible, zero.visible);
    EXPECT_EQ(adaptationFor(-1).model, 0);
    EXPECT_EQ(zero.enable(EditorControl::AcceptCalls), Adapt::On);
    EXPECT_EQ(zero.enable(EditorControl::RestoreDelay), Adapt::Off);
    EXPECT_EQ(zero.enable(EditorControl::HandsFree), Adapt::On);
    EXPECT_TRUE(zero.vocabularyTitle.isEmpty());
    const EditorAdaptation four = adaptationFor(4);
    EXPECT_EQ(four.enable(EditorControl::PassingRing), Adapt::Off);
    EXPECT_EQ(four.enable(EditorControl::HandsFree), Adapt::Keep);
    EXPECT_EQ(four.enable(EditorControl::ShowZones), Adapt::On);
    EXPECT_EQ(four.vocabularyTitle, QStringLiteral("PAVADINIMAS"));
    // The partition columns have a minimum width of 16 only for models 3, 6 and 7.
    for (int m = 1; m <= 7; ++m)
        EXPECT_EQ(adaptationFor(m).partitionColumnsMinWidth16, m == 3 || m == 6 || m == 7) << m;
}

// Only one wait window exists at a time. close() reports false when none is open. A second show()
// is refused and leaves the first text in place. The carriage return in the text is shown as a
// line break in a bold label 300 pixels wide, on a disabled, frameless, always-on-top window.
TEST(RegisterWaitWindow, AtMostOneAtATime)
{
    EXPECT_FALSE(WaitWindow::close());
    EXPECT_TRUE(WaitWindow::show(nullptr, QStringLiteral("PALUAKITE\rKONFIGURUOJAMA...")));
    QWidget* w = WaitWindow::current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width(), 300);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    auto* label = w->findChild<QLabel*>(QStringLiteral("WaitText"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("PALUAKITE\nKONFIGURUOJAMA..."));
    EXPECT_TRUE(label->font().bold());
    EXPECT_FALSE(WaitWindow::show(nullptr, QStringLiteral("other")));
    EXPECT_EQ(label->text(), QStringLiteral("PALUAKITE\nKONFIGURUOJAMA..."));
    EXPECT_TRUE(WaitWindow::close());
    EXPECT_EQ(WaitWindow::current(), nullptr);
    EXPECT_FALSE(WaitWindow::close());
}

} // namespace
