// Start-up: the splash's fade, the program password (first run, wrong password, changing it), the
// database opened behind it, the windows in their order, and the recovery question.
#include "RegisterTestSupport.h"

#include "data/Register.h"
#include "register/PasswordDialog.h"
#include "register/Splash.h"
#include "register/WaitWindow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace qor;
using namespace qor::testing;

namespace {

class StartupTest : public ::testing::Test {
protected:
    // A new Settings is built for every test, after the TempHome member exists, so it reads and
    // writes only that test's own settings file.
    void SetUp() override { settings = std::make_unique<Settings>(home.settingsFile()); }

    // A start-up run up to the password dialog (the splash is skipped; it has its own test).
    std::unique_ptr<Startup> begin()
    {
        // Startup holds the fixture's settings and fake windows, so the returned object must be
        // dropped before the fixture ends, which every test does by keeping it in a local.
        auto s = std::make_unique<Startup>(*settings, windows);
        // Calling showPasswordDialog directly skips start() and the splash fade, so the dialog
        // exists as soon as begin returns.
        s->showPasswordDialog();
        return s;
    }
    // Types the password and presses "Gerai".
    static void logIn(Startup& s, const QString& password, bool change = false)
    {
        // ASSERT_NE in a void helper only returns from logIn, so a missing dialog fails the test
        // while the caller carries on.
        PasswordDialog* d = s.passwordDialog();
        ASSERT_NE(d, nullptr);
        d->passwordEdit()->setText(password);
        // The box is set on every call, so a "change" from an earlier login never carries over to
        // the next one.
        d->changeBox()->setChecked(change);
        // The click is handled synchronously, so callers check the outcome right after logIn
        // returns.
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    }

    TempHome home;
    std::unique_ptr<Settings> settings;
    // The prompter's queued inputs and answers feed the dialogs, and its messages and questions
    // record what was shown; scoped is declared after it so it is built from its address and
    // destroyed first.
    RegisterPrompter prompts;
    ScopedPrompter scoped{&prompts};
    FakeWindows windows;
};

TEST_F(StartupTest, SplashFadesInFiftyOneStepsThenAsksForThePassword)
{
    // Unlike begin(), this goes through start(), the whole path with the splash.
    Startup s(*settings, windows);
    s.start();
    ASSERT_NE(s.splash(), nullptr);
    EXPECT_EQ(s.splash()->size(), QSize(461, 242));
    EXPECT_TRUE(s.splash()->isVisible());
    EXPECT_EQ(s.passwordDialog(), nullptr);
    // Polls the event loop for up to 10 s while the fade runs; the dialog must not appear before
    // the fade is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.passwordDialog() != nullptr; }, 10000));
    EXPECT_EQ(s.splash()->fadeTicks(), 51);
    EXPECT_EQ(s.splash()->fadeLevel(), -1);
    EXPECT_FALSE(s.splash()->isVisible());
    EXPECT_TRUE(s.passwordDialog()->isVisible());
    EXPECT_EQ(s.passwordDialog()->windowTitle(), QStringLiteral("Qor for (NORA-SERIES)-"));
}

TEST_F(StartupTest, FirstRunOpensWithPlomaAndCreatesTheWindowsInOrder)
{
    auto s = begin();
    // The spy is connected before the click so that an emission during logIn is counted.
    QSignalSpy started(s.get(), &Startup::started);
    EXPECT_EQ(s->passwordDialog()->passwordEdit()->maxLength(), 64);
    EXPECT_EQ(s->passwordDialog()->passwordEdit()->echoMode(), QLineEdit::Password);
    logIn(*s, QStringLiteral("ploma"));

    ASSERT_EQ(started.count(), 1);
    // On failure the unexpected message texts are printed, joined by '|'.
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    // The fake windows record each window in the order it is created; the main window comes
    // second, after the communication settings window.
    EXPECT_EQ(windows.order, (QStringList{"TComSet", "TForm1", "TSendingDlg", "TForm6"}));
    EXPECT_TRUE(windows.chooserExistedForMain);
    // The wait window is gone by the time the windows are up.
    EXPECT_EQ(WaitWindow::current(), nullptr);
    // The dialog disappears only after control returns to the event loop, so this polls rather
    // than checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s->passwordDialog() == nullptr; }, 2000));

    // No installation yet: the register alone, with only "NAUJAS".
    ASSERT_NE(s->registerWindow(), nullptr);
    EXPECT_TRUE(s->registerWindow()->isVisible());
    EXPECT_FALSE(windows.editor->isVisible());
    EXPECT_FALSE(windows.editor->isEnabled());
    EXPECT_TRUE(s->registerWindow()->newButton()->isEnabled());
    EXPECT_FALSE(s->registerWindow()->deleteButton()->isEnabled());
    EXPECT_FALSE(s->registerWindow()->openButton()->isEnabled());

    // The missing default file was replaced by a temporary one, recorded as "DATABASE" and shown.
    const QString db = settings->database();
    // With no installation file at the default place, the startup creates a temporary one and
    // stores its path as the database setting.
    EXPECT_TRUE(QFileInfo(db).fileName().startsWith(QStringLiteral("KVardexTemp"))) << db.toStdString();
    EXPECT_TRUE(QFileInfo::exists(db));
    EXPECT_EQ(windows.editor->databasePath, db);
    // A first run also writes the default window height and width into the settings.
    EXPECT_EQ(settings->value(QStringLiteral("Height")).toInt(), 800);
    EXPECT_EQ(settings->value(QStringLiteral("Width")).toInt(), 1190);
}

TEST_F(StartupTest, WrongPasswordIsToldAndAnotherTryIsGiven)
{
    auto s = begin();
    QSignalSpy started(s.get(), &Startup::started);
    // Case, an empty text and a trailing space are each rejected, so the password is compared
    // exactly.
    for (const QString& wrong : {QStringLiteral("Ploma"), QString(), QStringLiteral("ploma ")}) {
        logIn(*s, wrong);
        EXPECT_EQ(started.count(), 0);
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages.back().text, QStringLiteral("Neteisingas slaptazodis"));
        EXPECT_TRUE(s->passwordDialog()->isVisible());
        // No data module is opened while the password is wrong.
        EXPECT_EQ(s->dataModule(), nullptr);
    }
    // One message per rejected try, three in all.
    EXPECT_EQ(prompts.messages.size(), 3u);
    logIn(*s, QStringLiteral("ploma"));
    EXPECT_EQ(started.count(), 1);
}

TEST_F(StartupTest, ChangingThePasswordRepeatsTheQuestionUntilItDiffersFromThePreset)
{
    {
        auto s = begin();
        // The preset itself, then a cancelled box (which gives the preset back), then the new one.
        prompts.inputs = {QStringLiteral("********"), std::nullopt, QStringLiteral("naujas")};
        logIn(*s, QStringLiteral("ploma"), true);
        // Three input calls: the preset answer and the cancelled box both count as "same as the
        // preset", so the question is asked again until "naujas" is given.
        EXPECT_EQ(prompts.inputCalls, 3);
        ASSERT_NE(s->dataModule(), nullptr);
    }
    // Only messages from the second run are then compared.
    prompts.messages.clear();
    auto s = begin();
    QSignalSpy started(s.get(), &Startup::started);
    // After the change the preset is refused.
    logIn(*s, QStringLiteral("ploma"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Neteisingas slaptazodis")});
    logIn(*s, QStringLiteral("naujas"));
    EXPECT_EQ(started.count(), 1);
    // Never kept in plain text.
    EXPECT_FALSE(settings->value(QStringLiteral("LogIn")).toString().contains(QStringLiteral("naujas")));
}

TEST_F(StartupTest, AnEmptyNewPasswordOpensFromThenOn)
{
    {
        auto s = begin();
        // A single empty answer differs from the preset, so it is taken at once as the new
        // password.
        prompts.inputs = {QString()};
        logIn(*s, QStringLiteral("ploma"), true);
        ASSERT_NE(s->dataModule(), nullptr);
    }
    auto s = begin();
    QSignalSpy started(s.get(), &Startup::started);
    logIn(*s, QString());
    EXPECT_EQ(started.count(), 1);
}

TEST_F(StartupTest, CancellingTheLogInEndsTheProgram)
{
    auto s = begin();
    // exitRequested carries an exit code as its first argument.
    QSignalSpy exit(s.get(), &Startup::exitRequested);
    QTest::mouseClick(s->passwordDialog()->cancelButton(), Qt::LeftButton);
    ASSERT_EQ(exit.count(), 1);
    EXPECT_EQ(exit.at(0).at(0).toInt(), 0);
    EXPECT_EQ(s->dataModule(), nullptr);
    // Cancelling happens before any window is created.
    EXPECT_TRUE(windows.order.isEmpty());
}

TEST_F(StartupTest, UnreadableDatabaseIsToldAndLeftUntouched)
{
    // A file that exists but holds text, not a database.
    const QString bad = home.path(QStringLiteral("broken.cds"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is not a database");
    }
    // ensureFirstRun runs before setDatabase, so the startup sees a configured program and opens
    // the given file rather than making a temporary one.
    ASSERT_TRUE(settings->ensureFirstRun(1280, 800));
    settings->setDatabase(bad);

    auto s = begin();
    QSignalSpy exit(s.get(), &Startup::exitRequested);
    logIn(*s, QStringLiteral("ploma"));
    ASSERT_EQ(exit.count(), 1);
    EXPECT_EQ(exit.at(0).at(0).toInt(), 0);
    // Exactly one message, and it is the only prompt shown.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Netinkama duomenu baze... pasalinkite byla *.cds")});
    EXPECT_TRUE(windows.order.isEmpty());
    EXPECT_EQ(s->dataModule(), nullptr);
    EXPECT_EQ(WaitWindow::current(), nullptr);
    // The file is read back byte for byte, so failing to open it must neither rewrite nor remove
    // it.
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("this is not a database"));
}

// A file with one installation, saved, and a later edit left only in the recovery journal (as after a
// crash: the register goes without saving).
class StartupRecoveryTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The settings are set up as after a first run, so the startup opens the path set below.
        ASSERT_TRUE(settings->ensureFirstRun(1280, 800));
        path = home.path(QStringLiteral("journalled.cds"));
        settings->setDatabase(path);
        // Any leftover file is removed so that newConfiguration starts from nothing.
        QFile::remove(path);
        // A Database and Register of their own, independent of any Startup; when SetUp returns
        // they are destroyed with the journal left on disk.
        Database db;
        Register reg(db, *settings);
        ASSERT_TRUE(reg.newConfiguration(path));
        ASSERT_GE(reg.createInstallation(3), 0);
        db.master().setValue(0, u"_NomeCliente", QStringLiteral("Saved"));
        ASSERT_TRUE(reg.save());
        db.master().setValue(0, u"_NomeCliente", QStringLiteral("Unsaved"));
        // writeNow writes the journal immediately, so the "Unsaved" value exists only there, while
        // the file holds "Saved".
        ASSERT_TRUE(reg.journal().writeNow());
        ASSERT_TRUE(reg.journal().hasJournal());
    }

    // Only valid after a successful login; callers assert that dataModule is non-null first.
    QString customerName(Startup& s)
    {
        Table& master = s.dataModule()->database().master();
        return master.text(0, u"_NomeCliente");
    }

    QString path;
};

TEST_F(StartupRecoveryTest, YesRestoresTheUnsavedEdits)
{
    // The single queued answer is taken by the recovery question.
    prompts.answers = {true};
    auto s = begin();
    logIn(*s, QStringLiteral("ploma"));
    ASSERT_NE(s->dataModule(), nullptr);
    EXPECT_EQ(prompts.questions, QStringList{kRecoveryQuestionText});
    EXPECT_EQ(customerName(*s), QStringLiteral("Unsaved"));
    // An installation exists: the editor is shown behind the register.
    EXPECT_TRUE(windows.editor->isVisible());
    EXPECT_TRUE(s->registerWindow()->openButton()->isEnabled());
}

TEST_F(StartupRecoveryTest, NoDiscardsTheJournal)
{
    prompts.answers = {false};
    auto s = begin();
    logIn(*s, QStringLiteral("ploma"));
    ASSERT_NE(s->dataModule(), nullptr);
    EXPECT_EQ(prompts.questions, QStringList{kRecoveryQuestionText});
    EXPECT_EQ(customerName(*s), QStringLiteral("Saved"));
    // Answering no removes the journal file next to the database.
    EXPECT_FALSE(QFileInfo::exists(RecoveryJournal::journalPathFor(path)));
}

} // namespace
