// The connection dialog, the progress dialog and the frame monitor.

#include "EditorTestSupport.h"

#include "editor/TForm1.h"
#include "link/CloudClient.h"
#include "link/FrameMonitor.h"
#include "link/LinkErrorTexts.h"
#include "panel-sim/RelayCertificate.h"
#include "panel-sim/RelayServer.h"
#include "register/WaitWindow.h"
#include "transfer/TransferObserver.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTcpServer>
#include <QTest>

using namespace qor;
using namespace qor::editortest;

namespace {

// A fresh temporary settings file and a one-row master table per test. The dialog is built only
// after a test has adjusted them.
class ComSetTest : public ::testing::Test {
protected:
    // The master row with _ID 1 gives the dialog an installation whose codes the remote tests fill
    // in.
    void SetUp() override
    {
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini")));
        Table& m = db.master();
        m.setValue(m.append(), u"_ID", 1);
    }
    // The constructor reads the settings, so tests that preset a value call this only after
    // setting it.
    std::unique_ptr<TComSet> makeDialog() { return std::make_unique<TComSet>(link, db, settings.get()); }

    // Declared first so it is destroyed last, after the Settings object that writes into it.
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    Database db;
    LinkController link;
    // The ScopedPrompter is declared after the fake so it is built after it and torn down before
    // it.
    FakePrompter prompts;
    ScopedPrompter scoped{&prompts};
};

TEST_F(ComSetTest, GroupsFollowTheChoice)
{
    auto dlg = makeDialog();
    // isVisibleTo(dlg) is used because the dialog is never shown here, and isVisible() would then
    // be false for every group.
    auto visible = [&](const char* name) {
        return dlg->findChild<QGroupBox*>(QString::fromLatin1(name))->isVisibleTo(dlg.get());
    };
    // Which of the three groups each choice must show. OK stays enabled in every case, including
    // the empty choice.
    struct Case {
        QString choice;
        bool timeout, interval, remote;
    };
    // A device path shows only the time-out group, the remote entry shows interval and relay, and
    // the empty choice shows none.
    const Case cases[] = {
        {QStringLiteral("/dev/ttyS7"), true, false, false},
        {LinkController::remoteEntry(), false, true, true},
        {QStringLiteral("/dev/ttyS7"), true, false, false}, // and back
        {QString(), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        dlg->selectChoice(c.choice);
        EXPECT_EQ(visible("GroupBoxTimeOut"), c.timeout);
        EXPECT_EQ(visible("GroupBoxInterval"), c.interval);
        EXPECT_EQ(visible("GroupBoxRemote"), c.remote);
        EXPECT_TRUE(dlg->findChild<QPushButton*>(QStringLiteral("OK"))->isEnabled());
    }
    // The list always begins with an empty entry and ends with the remote entry.
    QComboBox* list = dlg->connectionList();
    EXPECT_EQ(list->itemText(0), QString());
    EXPECT_EQ(list->itemText(list->count() - 1), LinkController::remoteEntry());
}

TEST_F(ComSetTest, StoredTimeoutRestoresTheSlider)
{
    // The time-out is stored under the key "BaudRate", as read back at the end.
    settings->setBaudRate(300);
    auto dlg = makeDialog();
    EXPECT_EQ(dlg->timeoutSlider()->value(), 300);
    EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("LabelTimeOut"))->text(), QStringLiteral("TIME OUT:  300 ms"));
    // The constructor also hands the stored time-out to the link controller. The interval, never
    // stored here, shows as 5 sec.
    EXPECT_EQ(link.serialTimeoutMs(), 300);
    EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("LabelInterval"))->text(), QStringLiteral("INTERVAL TIME:  5 sec."));

    // Moving either slider updates its label at once. The interval reaches the link at once; the
    // time-out is only stored when the dialog goes.
    dlg->timeoutSlider()->setValue(420);
    dlg->intervalSlider()->setValue(7);
    EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("LabelTimeOut"))->text(), QStringLiteral("TIME OUT:  420 ms"));
    EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("LabelInterval"))->text(), QStringLiteral("INTERVAL TIME:  7 sec."));
    EXPECT_EQ(link.cloudIntervalSeconds(), 7);
    dlg.reset(); // destroying the dialog stores the time-out
    EXPECT_EQ(settings->value(QStringLiteral("BaudRate")).toInt(), 420);
}

TEST_F(ComSetTest, MissingTimeoutIsWrittenFromTheSlider)
{
    // Starts with no "BaudRate" key, so the constructor must write the slider's default.
    ASSERT_FALSE(settings->contains(QStringLiteral("BaudRate")));
    auto dlg = makeDialog();
    EXPECT_EQ(dlg->timeoutSlider()->value(), TComSet::DefaultTimeoutMs);
    EXPECT_EQ(settings->value(QStringLiteral("BaudRate")).toInt(), TComSet::DefaultTimeoutMs);
}

// Only two codes are set, and the ID code is 31 characters against the 32 used by the tests that
// do reach the network.
TEST_F(ComSetTest, IncompleteRemoteDataIsRefusedBeforeAnyNetwork)
{
    Table& m = db.master();
    m.setValue(0, u"_PswInstallatore", QStringLiteral("111111"));
    m.setValue(0, u"_PswTeleGestione", QStringLiteral("222222"));
    m.setValue(0, u"_Net_IDCode", QString(31, QLatin1Char('A')));
    auto dlg = makeDialog();
    // The endpoint is never contacted; the data check refuses first.
    dlg->setEndpoint(CloudEndpoint{QStringLiteral("127.0.0.1"), 9, {}, {}});
    dlg->show();
    dlg->selectChoice(LinkController::remoteEntry());
    QSignalSpy finished(&dlg->cloudConnector(), &CloudConnector::finished);
    dlg->ConnectClick();
    // finished(false) still comes, with the prompt asking for the panel data, and the dialog stays
    // open for correction.
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Iveskite centrales duomenis")});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->findChild<QPushButton*>(QStringLiteral("OK"))->isEnabled());
    EXPECT_EQ(WaitWindow::current(), nullptr); // the "Jungiasi..." window is gone
}

TEST_F(ComSetTest, OkOpensTheChosenPortOrHidesOnAnEmptyChoice)
{
    // The simulated panel stands behind the serial transport, so choosing kSimPort opens without
    // any real device.
    SimPanel panel;
    link.setDirectSerial(std::make_unique<SimDirectTransport>(&panel, PanelTransport::Kind::Serial));
    auto dlg = makeDialog();
    dlg->show();
    dlg->selectChoice(kSimPort);
    dlg->ConnectClick();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(link.choice(), kSimPort);
    EXPECT_TRUE(link.hasPortObject());

    dlg->show();
    // An empty choice just hides the dialog without opening anything or showing a message.
    dlg->selectChoice(QString());
    dlg->ConnectClick();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ComSetTest, PortListTakesATypedPathAndRemembersTheLastChoice)
{
    // A path inside the temporary directory that does not exist, so opening it must fail.
    const QString typed = dir.filePath(QStringLiteral("no-such-adapter"));
    {
        auto dlg = makeDialog();
        dlg->show();
        QComboBox* list = dlg->connectionList();
        ASSERT_TRUE(list->isEditable());
        ASSERT_TRUE(list->lineEdit());
        // Selecting everything first makes the typed path replace the current text instead of
        // being appended.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), typed);
        // A typed path counts as a serial port, so the time-out group shows.
        EXPECT_TRUE(dlg->findChild<QGroupBox*>(QStringLiteral("GroupBoxTimeOut"))->isVisibleTo(dlg.get()));
        dlg->ConnectClick();
        EXPECT_EQ(link.choice(), typed); // tried, and refused by the system
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(dlg->isVisible());
        // Shown again (the port list is read again): the typed path stays.
        dlg->hide();
        dlg->show();
        EXPECT_EQ(dlg->choice(), typed);
    }
    // A new dialog over the same settings starts from the last choice, with the empty and remote
    // entries still first and last.
    auto next = makeDialog();
    EXPECT_EQ(next->choice(), typed);
    EXPECT_EQ(next->connectionList()->itemText(0), QString());
    EXPECT_EQ(next->connectionList()->itemText(next->connectionList()->count() - 1), LinkController::remoteEntry());
}

// The simulator's pseudo-terminal is no port the system lists; choosing the remote entry and coming
// back must still offer it.
TEST_F(ComSetTest, UnlistedPortStaysOfferedAfterTheRemoteChoice)
{
    // An existing file the system will not list as a port, standing in for the simulator's
    // terminal.
    const QString pty = dir.filePath(QStringLiteral("pts-demo"));
    {
        QFile f(pty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    settings->setValue(QStringLiteral("Port"), pty);
    auto dlg = makeDialog();
    dlg->show();
    QComboBox* list = dlg->connectionList();
    ASSERT_EQ(dlg->choice(), pty);
    // Changing the combo box index directly, rather than calling selectChoice, must still update
    // the choice.
    list->setCurrentIndex(list->findText(LinkController::remoteEntry()));
    ASSERT_EQ(dlg->choice(), LinkController::remoteEntry());
    dlg->hide();
    dlg->show(); // the port list is read again
    // At least 1 because index 0 is always the empty entry.
    EXPECT_GE(list->findText(pty), 1) << "the pseudo-terminal is still offered";
    EXPECT_EQ(dlg->choice(), LinkController::remoteEntry());
    EXPECT_EQ(list->itemText(list->count() - 1), LinkController::remoteEntry());
}

TEST_F(ComSetTest, RelayIsSetInTheRemoteLayoutAndKept)
{
    const QString ca = dir.filePath(QStringLiteral("private-ca.pem"));
    {
        auto dlg = makeDialog();
        dlg->show();
        auto* host = dlg->findChild<QLineEdit*>(QStringLiteral("EditCloudUrl"));
        auto* port = dlg->findChild<QLineEdit*>(QStringLiteral("EditCloudPort"));
        auto* caFile = dlg->findChild<QLineEdit*>(QStringLiteral("EditCloudCaFile"));
        ASSERT_TRUE(host && port && caFile);
        for (const QString& choice : {QStringLiteral("/dev/ttyS7"), LinkController::remoteEntry()}) {
            dlg->selectChoice(choice);
            const bool remote = choice == LinkController::remoteEntry();
            for (QLineEdit* e : {host, port, caFile})
                EXPECT_EQ(e->isVisible(), remote) << e->objectName().toStdString();
        }
        // 443 is the default relay port before anything is entered.
        EXPECT_EQ(dlg->endpoint().port, 443);
        host->clear();
        QTest::keyClicks(host, QStringLiteral("relay.example.lt"));
        port->clear();
        // The port field takes digits only, so the trailing x is dropped.
        QTest::keyClicks(port, QStringLiteral("8443x"));
        EXPECT_EQ(port->text(), QStringLiteral("8443")); // digits only
        QTest::keyClicks(caFile, ca);
        // Each field is named for assistive tools by its caption.
        for (QLineEdit* e : {host, port, caFile}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
            ASSERT_TRUE(a);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << e->objectName().toStdString();
        }
        dlg->ConnectClick(); // incomplete codes: refused, but the relay is kept
        // The spy is attached after the click, so this relies on finished being emitted later from
        // the event loop.
        QSignalSpy done(&dlg->cloudConnector(), &CloudConnector::finished);
        ASSERT_TRUE(done.wait(kWaitMs));
    }
    // Read after the dialog's scope has ended: the relay fields were stored even though the
    // connection was refused.
    EXPECT_EQ(settings->value(QStringLiteral("CloudUrl")).toString(), QStringLiteral("relay.example.lt"));
    EXPECT_EQ(settings->value(QStringLiteral("CloudPort")).toInt(), 8443);
    EXPECT_EQ(settings->value(QStringLiteral("CloudCaFile")).toString(), ca);
    auto next = makeDialog();
    const CloudEndpoint ep = next->endpoint();
    EXPECT_EQ(ep.host, QStringLiteral("relay.example.lt"));
    EXPECT_EQ(ep.port, 8443);
    EXPECT_EQ(ep.caFile, ca);
    EXPECT_EQ(next->choice(), LinkController::remoteEntry());
}

TEST_F(ComSetTest, CertificateFailureIsOneMessageNamingTheRelayAndTheWaitWindowIsAboveTheDialog)
{
    // A relay whose certificate the chosen CA file does not vouch for.
    const auto served = makeRelayCertificate();
    // The CA file the dialog gets is written from this second certificate, not from the one the
    // relay serves, so verification must fail.
    const auto other = makeRelayCertificate();
    ASSERT_TRUE(served && other);
    ASSERT_TRUE(other->writeTo(dir.path()));
    RelayServer relay;
    QString error;
    ASSERT_TRUE(relay.start(served->certPem, served->keyPem, 0, &error)) << error.toStdString();

    Table& m = db.master();
    m.setValue(0, u"_PswInstallatore", QStringLiteral("111111"));
    m.setValue(0, u"_PswTeleGestione", QStringLiteral("222222"));
    // 32 characters and both codes: complete data, so a real connection is attempted this time.
    m.setValue(0, u"_Net_IDCode", QString(32, QLatin1Char('A')));
    auto dlg = makeDialog();
    dlg->setEndpoint({QStringLiteral("127.0.0.1"), relay.port(), {}, dir.filePath(QStringLiteral("ca.pem"))});
    dlg->show();
    dlg->selectChoice(LinkController::remoteEntry());
    QWidget* waitOwner = nullptr;
    QRect waitArea;
    // The wait window is looked at when the connection starts, while it still exists. By finished
    // it is gone, as the end of the test checks.
    QObject::connect(&dlg->cloudConnector(), &CloudConnector::started, dlg.get(), [&] {
        if (QWidget* w = WaitWindow::current()) {
            waitOwner = w->parentWidget();
            waitArea = w->frameGeometry();
        }
    });
    QSignalSpy finished(&dlg->cloudConnector(), &CloudConnector::finished);
    dlg->ConnectClick();
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_FALSE(finished.first().first().toBool());

    // The "Jungiasi..." window belonged to the dialog, over it.
    EXPECT_EQ(waitOwner, dlg.get());
    // The wait window is parented to the dialog and its centre lies inside the dialog's frame.
    EXPECT_TRUE(dlg->frameGeometry().contains(waitArea.center()));
    ASSERT_EQ(prompts.messages.size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    const QString said = prompts.messages.front().text;
    EXPECT_EQ(prompts.messages.front().kind, Prompter::Kind::Warning);
    // One warning: the program's refusal text, the relay's host:port, and the reason in the
    // program's words, without the English word "certificate".
    EXPECT_TRUE(said.startsWith(CloudClient::certificateRefusedText())) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("127.0.0.1:%1").arg(relay.port()))) << said.toStdString();
    // Why, in the program's words: no English line of the TLS library.
    EXPECT_TRUE(said.contains(certificateErrorText(QSslError::UnableToGetLocalIssuerCertificate))
                || said.contains(certificateErrorText(QSslError::SelfSignedCertificate)))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("certificate"), Qt::CaseInsensitive)) << said.toStdString();
    // A certificate refusal must not also be reported as a disconnection.
    EXPECT_FALSE(said.contains(CloudConnector::disconnectedText()));
    EXPECT_EQ(WaitWindow::current(), nullptr);
}

// A relay that refuses the connection, or accepts it and never answers: the box speaks the program's
// language, not the socket library's English.
TEST_F(ComSetTest, AFailedConnectionIsToldInTheProgramsWords)
{
    // Complete codes, so both cases get as far as the network.
    Table& m = db.master();
    m.setValue(0, u"_PswInstallatore", QStringLiteral("111111"));
    m.setValue(0, u"_PswTeleGestione", QStringLiteral("222222"));
    m.setValue(0, u"_Net_IDCode", QString(32, QLatin1Char('A')));
    // A port nobody listens on any more.
    quint16 closedPort = 0;
    {
        // The probe's port is released when it goes out of scope, so connecting to it afterwards
        // is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    QTcpServer silent; // accepts and never says a word
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));

    // For each case: the program's text that must appear, and an English word from the socket
    // library that must not.
    const struct {
        const char* what;
        quint16 port;
        QString expected;
        const char* english;
    } cases[] = {
        {"refused", closedPort, socketErrorText(QAbstractSocket::ConnectionRefusedError), "refused"},
        {"timed out", silent.serverPort(), connectTimedOutText(), "timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.messages.clear();
        auto dlg = makeDialog();
        dlg->setEndpoint({QStringLiteral("127.0.0.1"), c.port, {}, {}});
        // 300 ms keeps the silent-server case well inside the wait.
        dlg->cloudConnector().setConnectTimeoutMs(300);
        dlg->show();
        dlg->selectChoice(LinkController::remoteEntry());
        QSignalSpy finished(&dlg->cloudConnector(), &CloudConnector::finished);
        dlg->ConnectClick();
        ASSERT_TRUE(finished.wait(kWaitMs));
        ASSERT_EQ(prompts.messages.size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        const QString said = prompts.messages.front().text;
        EXPECT_TRUE(said.contains(c.expected)) << said.toStdString();
        EXPECT_FALSE(said.contains(QLatin1String(c.english), Qt::CaseInsensitive)) << said.toStdString();
        EXPECT_FALSE(said.contains(QLatin1String("Connection"), Qt::CaseInsensitive)) << said.toStdString();
    }
}

TEST_F(ComSetTest, APortThatCannotBeOpenedIsToldInTheProgramsWords)
{
    auto dlg = makeDialog();
    link.setChoice(dir.filePath(QStringLiteral("ttyNOPORT")));
    QString error;
    // Opening fails, with one warning in the program's words, and the same text is returned
    // through the error argument.
    EXPECT_FALSE(link.openSerialChoice(&error));
    ASSERT_EQ(prompts.messages.size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(prompts.messages.front().text, serialPortErrorText(QSerialPort::DeviceNotFoundError));
    EXPECT_EQ(error, prompts.messages.front().text);
}

TEST_F(ComSetTest, DialogStaysCentredOnTheMainWindowAndShowsItsWholeCaption)
{
    QWidget main;
    main.setGeometry(120, 90, 640, 480);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto dlg = makeDialog();
    // The dialog keeps its centre on this window as its layout changes with each choice.
    dlg->setAnchorWindow(&main);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    const int caption = dlg->fontMetrics().horizontalAdvance(dlg->windowTitle());
    for (const QString& choice : {LinkController::remoteEntry(), QStringLiteral("/dev/ttyS7"), QString(),
                                  LinkController::remoteEntry()}) {
        SCOPED_TRACE(choice.toStdString());
        dlg->selectChoice(choice);
        // Lets the resize and move from the new choice take effect before measuring.
        QApplication::processEvents();
        const QPoint off = dlg->frameGeometry().center() - main.frameGeometry().center();
        // Within 2 px (Manhattan distance) of the main window's centre, and wide enough to show
        // the whole caption plus 100 px.
        EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
        EXPECT_GE(dlg->width(), caption + 100);
    }
}

TEST(SendingDlgTest, CaptionAndClosingWhileRecordsAreExchanged)
{
    Database db;
    Table& m = db.master();
    const int pos = m.append();
    m.setValue(pos, u"_NomeCliente", QStringLiteral("Jonas"));
    m.setValue(pos, u"_TipoCentrale", modelText(2));
    TransferFlags flags;
    TSendingDlg dlg(db, flags);
    // The caption ends with the client name in brackets followed by the model text.
    EXPECT_TRUE(dlg.windowTitle().endsWith(QStringLiteral("   (Jonas)  ") + modelText(2)));
    EXPECT_TRUE(dlg.windowTitle().startsWith(QStringLiteral("Qor for (NORA-SERIES)- V")));

    dlg.showProgress();
    dlg.addLine(QStringLiteral("a"));
    dlg.addLine(QStringLiteral("b"));
    // Each added line becomes the current row, so after two lines row 1 is selected.
    EXPECT_EQ(dlg.lines()->currentRow(), 1);
    // The upper bar takes the first two values as maximum and value, and the lower bar's value is
    // the fourth.
    dlg.setBars(62, 24, 16, 3);
    EXPECT_EQ(dlg.upperBar()->maximum(), 62);
    EXPECT_EQ(dlg.upperBar()->value(), 24);
    EXPECT_EQ(dlg.lowerBar()->value(), 3);
    dlg.showProgress(); // already shown: the lines stay
    EXPECT_EQ(dlg.lines()->count(), 2);

    // While LinkBusy is set, neither close() nor reject() hides the dialog. Once it is cleared,
    // close() hides it and the next showProgress starts an empty list.
    flags.LinkBusy = true;
    dlg.close();
    dlg.reject();
    EXPECT_TRUE(dlg.isVisible());
    flags.LinkBusy = false;
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    dlg.showProgress(); // shown again: a fresh list
    EXPECT_EQ(dlg.lines()->count(), 0);
}

// Between a reply and the next request the dialog only records the progress; it is painted from the
// event loop afterwards. A progress bar left to itself paints at once, and the line list with it.
TEST(SendingDlgTest, ProgressIsPaintedFromTheEventLoopNotInsideTheExchange)
{
    // Counts paint events without consuming them, so the widgets still paint normally.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    Database db;
    TransferFlags flags;
    TSendingDlg dlg(db, flags);
    dlg.showProgress();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Flushes the first paints of the newly shown dialog before the filters go in, so only later
    // paints are counted.
    QApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(dlg.upperBar()), static_cast<QWidget*>(dlg.lowerBar()),
                       static_cast<QWidget*>(dlg.overallBar()), dlg.lines()->viewport()})
        w->installEventFilter(&counter);

    dlg.addLine(QStringLiteral("Nustatymai: Vartotojo Kodas:  1  ........Ok"));
    dlg.setBars(62, 24, 16, 3);
    TransferProgress p;
    p.percent = 40;
    p.stepNumber = 2;
    p.stepCount = 5;
    p.caption = QStringLiteral("Vartotojai");
    dlg.setProgress(p);
    // No paint happened during these calls, although the bar values are already set.
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(dlg.upperBar()->value(), 24);
    EXPECT_EQ(dlg.overallBar()->value(), 40);

    // Once the event loop runs, the four watched widgets paint at least four times between them.
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints >= 4, 5000);
}

TEST(FrameMonitorWindowTest, ShowsLinesWhileVisibleAndDoubleClickClears)
{
    FrameMonitor monitor;
    TForm1 window(monitor);
    // The monitor's visible flag follows the window: off before show, on after show, off again
    // after hide.
    EXPECT_FALSE(monitor.isVisible());
    window.show();
    EXPECT_TRUE(monitor.isVisible());
    monitor.append({QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_EQ(window.list()->count(), 2);
    // A double-click clears both the window's list and the monitor's stored lines.
    QTest::mouseDClick(window.list()->viewport(), Qt::LeftButton);
    EXPECT_EQ(window.list()->count(), 0);
    EXPECT_TRUE(monitor.lines().isEmpty());
    window.hide();
    EXPECT_FALSE(monitor.isVisible());
}

} // namespace
