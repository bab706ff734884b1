// The state the step driver publishes, against an in-process simulated panel: the sequence of
// states of a short transfer, and nothing new while live status polls find nothing changed.

#include "common/TransferRun.h"
#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/TransferFlags.h"
#include "link/LinkController.h"
#include "link/PanelTransport.h"
#include "panel-sim/SimDirectTransport.h"
#include "panel-sim/SimPanel.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferObserver.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace qor;
using qor::testing::acceptAllCodecs;
using qor::testing::runTransfer;

namespace {

constexpr int kWaitMs = 20000;

// One line per state: what runs, the login, the commands allowed, the connection picture and what
// the panel said of itself.
QString describe(const TransferState& s)
{
    QStringList parts;
    parts << (s.running ? QStringLiteral("run %1/%2").arg(s.stepNumber).arg(s.stepCount) : QStringLiteral("idle"));
    if (s.running && s.direction == Direction::Write)
        parts << QStringLiteral("write");
    parts << (s.loggedIn ? QStringLiteral("in") : QStringLiteral("out"));
    if (s.liveStatus)
        parts << QStringLiteral("live");
    const TransferCommands& c = s.allowed;
    const std::pair<bool, const char*> commands[] = {
        {c.openRegister, "register"}, {c.readPage, "readPage"}, {c.writePage, "writePage"},
        {c.readAll, "readAll"},       {c.writeAll, "writeAll"}, {c.readEventLog, "readLog"},
        {c.viewEventLog, "viewLog"},  {c.exitProgram, "exit"},
    };
    QStringList allowed;
    for (const auto& [on, name] : commands)
        if (on)
            allowed << QString::fromLatin1(name);
    parts << QStringLiteral("[") + (allowed.size() == 8 ? QStringLiteral("all") : allowed.join(u',')) + u']';
    parts << (s.connection == ConnectionPicture::Connected ? QStringLiteral("connected")
                                                           : QStringLiteral("disconnected"));
    if (s.panel.known) {
        const char* match[] = {"", " same", " different"};
        parts << s.panel.modelId + QString::fromLatin1(match[int(s.panel.match)]);
    }
    return parts.join(u' ');
}

struct StateRecorder : TransferObserver {
    TransferEngine* engine = nullptr;
    bool answer = true;
    QStringList states;
    int questions = 0;
    TransferState before;
    bool beforeMatches = true; // every call's `before` is the state published before it

    void transferStateChanged(const TransferState& state, const TransferState& previous) override
    {
        beforeMatches = beforeMatches && previous == before;
        EXPECT_FALSE(state == previous);
        before = state;
        states << describe(state);
    }
    void modelQuestion(const QString&) override
    {
        ++questions;
        states << QStringLiteral("question");
        engine->answerModelQuestion(answer);
    }
    void closingMessage(const QString&, MessageKind) override {}
};

class TransferStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Table& m = db.master();
        const int pos = m.append();
        m.setValue(pos, u"_ID", 1);
        m.setValue(pos, u"_TipoCentrale", modelText(3));
        m.setValue(pos, u"_PswTeleGestione", QStringLiteral("123456"));
        panel.setModelId(3);
        panel.setLoginCode(QStringLiteral("123456"));
        link.setChoice(QStringLiteral("/dev/sim-panel"));
        link.setSerialTimeoutMs(30);
        link.setDirectSerial(std::make_unique<SimDirectTransport>(&panel, PanelTransport::Kind::Serial));
        engine = std::make_unique<TransferEngine>(db, link, flags);
        engine->setCodecs(&codecs);
        engine->setObserver(&observer);
        observer.engine = engine.get();
    }

    // The login's refusal reaches the login step as an answer only through the cloud.
    void useCloud()
    {
        link.setChoice(LinkController::remoteEntry());
        link.setCloudIntervalSeconds(1);
        link.setCloudTransport(std::make_unique<SimDirectTransport>(&panel, PanelTransport::Kind::Cloud));
    }

    Database db;
    TransferFlags flags;
    LinkController link;
    SimPanel panel;
    StepCodecTable codecs = acceptAllCodecs();
    StateRecorder observer;
    std::unique_ptr<TransferEngine> engine;
};

TEST_F(TransferStateTest, ShortTransfersPublishEachChangeOnce)
{
    struct Case {
        const char* name;
        bool cloud;
        int panelModel;
        const char* loginCode;
        TransferList list;
        quint8 direction;
        int end;
        QStringList states;
    };
    const Case cases[] = {
        {"read one block", false, 3, "123456", TransferList::Modules, 0, 63,
         {"run 1/3 out [all] disconnected",
          "run 1/3 out [exit] connected",
          // A login with full rights allows read and write all until the next record goes out.
          "run 1/3 in [readAll,writeAll] connected",
          "run 2/3 in [] connected",
          "run 3/3 in [] connected ID:3 same",
          "idle out [all] disconnected ID:3 same"}},
        {"write one block", false, 3, "123456", TransferList::Modules, 1, 63,
         {"run 1/3 write out [all] disconnected",
          "run 1/3 write out [exit] connected",
          "run 1/3 write in [readAll,writeAll] connected",
          "run 2/3 write in [] connected",
          "run 3/3 write in [] connected ID:3 same",
          "idle out [all] disconnected ID:3 same"}},
        {"another model, accepted", false, 5, "123456", TransferList::Modules, 0, 63,
         {"run 1/3 out [all] disconnected",
          "run 1/3 out [exit] connected",
          "run 1/3 in [readAll,writeAll] connected",
          "run 2/3 in [] connected",
          // The picture shows the other model before the question is asked.
          "run 3/3 in [] connected ID:5 different",
          "question",
          "idle out [all] disconnected ID:5 different"}},
        // Last: the link is the cloud from here on.
        {"refused login", true, 3, "999999", TransferList::Modules, 0, TransferEngine::EndRefused,
         {"run 1/3 out [all] disconnected",
          "run 1/3 out [exit] connected",
          "run 1/3 out [register,readLog,viewLog,exit] connected",
          "run 1/3 out [exit] connected",
          "idle out [all] disconnected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cloud)
            useCloud();
        panel.setModelId(c.panelModel);
        panel.setLoginCode(QString::fromLatin1(c.loginCode));
        observer.states.clear();
        ASSERT_EQ(runTransfer(*engine, c.list, c.direction, kWaitMs), c.end);
        EXPECT_EQ(observer.states.join(u'\n'), c.states.join(u'\n'));
        EXPECT_TRUE(observer.beforeMatches);
        EXPECT_EQ(observer.before, engine->publishedState());
    }
}

TEST_F(TransferStateTest, StatusPollsThatChangeNothingPublishNothing)
{
    QSignalSpy status(engine.get(), &TransferEngine::statusRead);
    QSignalSpy done(engine.get(), &TransferEngine::transferFinished);
    engine->setConnectChecked(true);
    ASSERT_TRUE(engine->StartTransfer(TransferList::LiveStatus, 0));
    ASSERT_TRUE(status.wait(kWaitMs));
    const QStringList afterFirst = observer.states;
    EXPECT_EQ(afterFirst.last(), QStringLiteral("run 1/1 in live [] connected ID:3 same"));
    for (int i = 0; i < 50 && status.size() < 4; ++i)
        status.wait(kWaitMs / 10);
    ASSERT_GE(status.size(), 4);
    EXPECT_EQ(observer.states, afterFirst); // three more status images, nothing new to say

    // A poll that does change something says so: the panel now reports another model.
    panel.setModelId(1);
    const int polls = int(status.size());
    for (int i = 0; i < 50 && status.size() < polls + 2; ++i)
        status.wait(kWaitMs / 10);
    ASSERT_EQ(observer.questions, 1);
    EXPECT_EQ(observer.states.mid(afterFirst.size()),
              (QStringList{QStringLiteral("run 1/1 in live [] connected ID:1 different"),
                           QStringLiteral("question")}));

    engine->releaseConnect();
    ASSERT_TRUE(done.wait(kWaitMs));
    // The list that ends live status reads no status: nothing is said of the panel.
    EXPECT_EQ(observer.states.last(), QStringLiteral("idle out [all] disconnected"));
}

} // namespace
