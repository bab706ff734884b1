// The connection dialog, the progress dialog and the frame monitor.

#include "EditorTestSupport.h"

#include "editor/TForm1.h"
#include "link/FrameMonitor.h"
#include "register/WaitWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace qor;
using namespace qor::editortest;

namespace {

class ComSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini")));
        Table& m = db.master();
        m.setValue(m.append(), u"_ID", 1);
    }
    std::unique_ptr<TComSet> makeDialog() { return std::make_unique<TComSet>(link, db, settings.get()); }

    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    Database db;
    LinkController link;
    RecordingPrompter prompts;
    ScopedPrompter scoped{&prompts};
};

TEST_F(ComSetTest, GroupsFollowTheChoice)
{
    auto dlg = makeDialog();
    auto visible = [&](const char* name) {
        return dlg->findChild<QGroupBox*>(QString::fromLatin1(name))->isVisibleTo(dlg.get());
    };
    struct Case {
        QString choice;
        bool timeout, interval, remote;
    };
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
    QComboBox* list = dlg->connectionList();
    EXPECT_EQ(list->itemText(0), QString());
    EXPECT_EQ(list->itemText(list->count() - 1), LinkController::remoteEntry());
}

TEST_F(ComSetTest, StoredTimeoutRestoresTheSlider)
{
    settings->setBaudRate(300);
    auto dlg = makeDialog();
    EXPECT_EQ(dlg->timeoutSlider()->value(), 300);
    EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("LabelTimeOut"))->text(), QStringLiteral("TIME OUT:  300 ms"));
    EXPECT_EQ(link.serialTimeoutMs(), 300);
    EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("LabelInterval"))->text(), QStringLiteral("INTERVAL TIME:  5 sec."));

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
    ASSERT_FALSE(settings->contains(QStringLiteral("BaudRate")));
    auto dlg = makeDialog();
    EXPECT_EQ(dlg->timeoutSlider()->value(), TComSet::DefaultTimeoutMs);
    EXPECT_EQ(settings->value(QStringLiteral("BaudRate")).toInt(), TComSet::DefaultTimeoutMs);
}

TEST_F(ComSetTest, IncompleteRemoteDataIsRefusedBeforeAnyNetwork)
{
    Table& m = db.master();
    m.setValue(0, u"_PswInstallatore", QStringLiteral("111111"));
    m.setValue(0, u"_PswTeleGestione", QStringLiteral("222222"));
    m.setValue(0, u"_Net_IDCode", QString(31, QLatin1Char('A')));
    auto dlg = makeDialog();
    dlg->setEndpointProvider([] { return CloudEndpoint{QStringLiteral("127.0.0.1"), 9, {}, {}}; });
    dlg->show();
    dlg->selectChoice(LinkController::remoteEntry());
    QSignalSpy finished(&dlg->cloudConnector(), &CloudConnector::finished);
    dlg->ConnectClick();
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Iveskite centrales duomenis")});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->findChild<QPushButton*>(QStringLiteral("OK"))->isEnabled());
    EXPECT_EQ(WaitWindow::current(), nullptr); // the "Jungiasi..." window is gone
}

TEST_F(ComSetTest, OkOpensTheChosenPortOrHidesOnAnEmptyChoice)
{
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
    dlg->selectChoice(QString());
    dlg->ConnectClick();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(prompts.messages.empty());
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
    EXPECT_TRUE(dlg.windowTitle().endsWith(QStringLiteral("   (Jonas)  ") + modelText(2)));
    EXPECT_TRUE(dlg.windowTitle().startsWith(QStringLiteral("Qor for (NORA-SERIES)- V")));

    dlg.showProgress();
    dlg.addLine(QStringLiteral("a"));
    dlg.addLine(QStringLiteral("b"));
    EXPECT_EQ(dlg.lines()->currentRow(), 1);
    dlg.setBars(62, 24, 16, 3);
    EXPECT_EQ(dlg.upperBar()->maximum(), 62);
    EXPECT_EQ(dlg.upperBar()->value(), 24);
    EXPECT_EQ(dlg.lowerBar()->value(), 3);
    dlg.showProgress(); // already shown: the lines stay
    EXPECT_EQ(dlg.lines()->count(), 2);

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

TEST(FrameMonitorWindowTest, ShowsLinesWhileVisibleAndDoubleClickClears)
{
    FrameMonitor monitor;
    TForm1 window(monitor);
    EXPECT_FALSE(monitor.isVisible());
    window.show();
    EXPECT_TRUE(monitor.isVisible());
    monitor.append({QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_EQ(window.list()->count(), 2);
    QTest::mouseDClick(window.list()->viewport(), Qt::LeftButton);
    EXPECT_EQ(window.list()->count(), 0);
    EXPECT_TRUE(monitor.lines().isEmpty());
    window.hide();
    EXPECT_FALSE(monitor.isVisible());
}

} // namespace
