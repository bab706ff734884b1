// The step driver against an in-process simulated panel: retries, refusals, the model question,
// the special steps and the live-status loop. The codecs of steps 2..62 are replaced by ones that
// accept everything, so these tests see only the driver's behaviour.

#include "common/TransferRun.h"
#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/TransferFlags.h"
#include "link/LinkController.h"
#include "link/PanelTransport.h"
#include "link/Transactor.h"
#include "panel-sim/SimDirectTransport.h"
#include "panel-sim/SimPanel.h"
#include "transfer/StatusImage.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferObserver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace qor;
using qor::testing::acceptAllCodecs;
using qor::testing::runTransfer;

namespace {

constexpr int kWaitMs = 20000;

struct RecordingObserver : TransferObserver {
    enum class Answer { Yes, No, Later };
    Answer answer = Answer::Yes;
    TransferEngine* engine = nullptr;

    QStringList lines;
    QStringList messages;
    QList<MessageKind> kinds;
    int questions = 0;
    int connectionDialogs = 0;
    int statusImages = 0;
    QList<TransferState> states;

    void progressLine(const QString& line) override { lines << line; }
    void transferStateChanged(const TransferState& state, const TransferState&) override { states << state; }
    // The panel's model ids and names as published, each time one of them changed.
    QStringList modelIds() const
    {
        QStringList ids;
        for (const TransferState& s : states)
            if (s.panel.known && (ids.isEmpty() || ids.last() != s.panel.modelId))
                ids << s.panel.modelId;
        return ids;
    }
    QString lastModelName() const
    {
        for (auto it = states.crbegin(); it != states.crend(); ++it)
            if (it->panel.known)
                return it->panel.modelName;
        return {};
    }
    PanelModelMatch lastMatch() const
    {
        for (auto it = states.crbegin(); it != states.crend(); ++it)
            if (it->panel.match != PanelModelMatch::NotChecked)
                return it->panel.match;
        return PanelModelMatch::NotChecked;
    }
    void statusDecoded(const StatusImage&) override { ++statusImages; }
    void connectionDialogNeeded() override { ++connectionDialogs; }
    void modelQuestion(const QString& text) override
    {
        EXPECT_EQ(text, TransferEngine::modelQuestionText());
        ++questions;
        if (answer == Answer::Yes)
            engine->answerModelQuestion(true);
        else if (answer == Answer::No)
            engine->answerModelQuestion(false);
        else
            QTimer::singleShot(10, engine, [e = engine] { e->answerModelQuestion(true); });
    }
    void closingMessage(const QString& text, MessageKind kind) override
    {
        messages << text;
        kinds << kind;
    }
};

class EngineTest : public ::testing::Test {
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

        engine = std::make_unique<TransferEngine>(db, link, flags);
        engine->setCodecs(&codecs);
        engine->setObserver(&observer);
        observer.engine = engine.get();
        useSerial();
    }

    void useSerial()
    {
        link.setChoice(QStringLiteral("/dev/sim-panel"));
        link.setSerialTimeoutMs(30);
        link.setDirectSerial(std::make_unique<SimDirectTransport>(&panel, PanelTransport::Kind::Serial));
    }

    void useCloud()
    {
        link.setChoice(LinkController::remoteEntry());
        link.setCloudIntervalSeconds(1);
        link.setCloudTransport(std::make_unique<SimDirectTransport>(&panel, PanelTransport::Kind::Cloud));
    }

    int run(TransferList type, quint8 direction) { return runTransfer(*engine, type, direction, kWaitMs); }

    // Steps of the requests the panel received, each step once, in order of first appearance.
    QList<int> stepsSeen() const
    {
        QList<int> steps;
        for (const QByteArray& f : panel.receivedFrames()) {
            const int s = quint8(f[4]);
            if (steps.isEmpty() || steps.last() != s)
                steps << s;
        }
        return steps;
    }

    int framesOfStep(int step) const
    {
        int n = 0;
        for (const QByteArray& f : panel.receivedFrames())
            n += quint8(f[4]) == step;
        return n;
    }

    Database db;
    TransferFlags flags;
    LinkController link;
    SimPanel panel;
    StepCodecTable codecs = acceptAllCodecs();
    RecordingObserver observer;
    std::unique_ptr<TransferEngine> engine;
};

// ---------------------------------------------------------------------------------------------

TEST_F(EngineTest, ReadAllRunsEveryStepButTheEventLogThenSaysDone)
{
    ASSERT_EQ(run(TransferList::ReadAll, 0), 63);
    QList<int> expected;
    for (int s = 0; s <= 62; ++s)
        if (s != 50)
            expected << s;
    EXPECT_EQ(stepsSeen(), expected);
    EXPECT_EQ(observer.messages, QStringList{QStringLiteral("Atlikta")});
    EXPECT_EQ(observer.kinds, QList<MessageKind>{MessageKind::Information});

    // One progress line per record of steps 2..62; the last of each step is marked done.
    int records = 0;
    for (int s = 2; s <= 62; ++s)
        if (s != 50)
            records += stepInfo(s).records;
    EXPECT_EQ(observer.lines.size(), records);
    EXPECT_TRUE(observer.lines.contains(QStringLiteral("Nustatymai: Moduliai:  1")));
    EXPECT_TRUE(observer.lines.contains(QStringLiteral("Nustatymai: Moduliai:  2  ........Ok")));
    EXPECT_EQ(observer.lines.last(), QStringLiteral("Nustatymai: Beelaidzio Irenginio 800 Nustatymai:  60  ........Ok"));

    // Every frame of a read carries the direction bit 0 and the record index in COMMAND1.
    for (const QByteArray& f : panel.receivedFrames())
        EXPECT_EQ(quint8(f[3]) & 0x80, 0);
    EXPECT_FALSE(engine->LinkBusy());
    EXPECT_FALSE(engine->LinkActive());
    EXPECT_EQ(engine->StepPos(), 0);
    EXPECT_EQ(engine->PanelModelId(), 3);
    EXPECT_EQ(observer.lastMatch(), PanelModelMatch::Same);
}

TEST_F(EngineTest, WriteSkipsTheEventLogAndSendsNothingForTheTypeSteps)
{
    ASSERT_EQ(run(TransferList::EventLog, 1), 63);
    EXPECT_EQ(stepsSeen(), (QList<int>{0, 1}));

    panel.clearLog();
    ASSERT_EQ(run(TransferList::Devices868Write, 1), 63);
    EXPECT_EQ(stepsSeen(), (QList<int>{0, 57, 59, 60, 61, 62}));
    for (const QByteArray& f : panel.receivedFrames()) {
        const int step = quint8(f[4]);
        if (step >= 57) {
            EXPECT_EQ(quint8(f[3]) & 0x80, 0x80) << "write bit of step " << step;
            EXPECT_EQ(quint8(f[2]), 64);
        }
        if (step == 59) { // the level block is written as zeros, whatever the tables hold
            EXPECT_EQ(f.mid(5, 64), QByteArray(64, '\0'));
        }
    }
    EXPECT_EQ(framesOfStep(59), 2);
}

TEST_F(EngineTest, EventLogReadSendsThePageInTheDataByte)
{
    codecs[50].decode = [](CodecContext& ctx, int record, const QByteArray&) {
        if (record == 2)
            ctx.endStepAfterThisRecord = true; // the last useful page
        return true;
    };
    ASSERT_EQ(run(TransferList::EventLog, 0), 63);
    QList<QByteArray> pages;
    for (const QByteArray& f : panel.receivedFrames())
        if (quint8(f[4]) == 50)
            pages << f;
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(quint8(pages[p][3]), 0);
        EXPECT_EQ(quint8(pages[p][5]), p);
    }
    EXPECT_EQ(observer.lines.last(), QStringLiteral("Ivykiai:  3 / 3  ........Ok"));
}

TEST_F(EngineTest, FourSilentAttemptsThenAnAnswerContinue)
{
    panel.setFailureMode(SimFailureMode::silentFirst(4));
    ASSERT_EQ(run(TransferList::Modules, 0), 63);
    EXPECT_EQ(framesOfStep(0), 5);
    EXPECT_EQ(observer.messages, QStringList{QStringLiteral("Atlikta")});
    EXPECT_EQ(engine->RetriesLeft(), 5);
}

TEST_F(EngineTest, FiveSilentAttemptsEndWithTheSerialNoAnswerMessage)
{
    panel.setFailureMode(SimFailureMode::silent());
    ASSERT_EQ(run(TransferList::Modules, 0), TransferEngine::EndNoAnswer);
    EXPECT_EQ(framesOfStep(0), 5);
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_EQ(observer.messages.first(),
              TransferEngine::endMessage(253, false) + QStringLiteral("\r\ncentrale neatsake prisijungiant"));
    EXPECT_TRUE(observer.messages.first().startsWith(QStringLiteral("Centrale neatsako !!!\r\n1) ")));
    EXPECT_EQ(observer.kinds.first(), MessageKind::Warning);
}

TEST_F(EngineTest, SilenceInTheMiddleOfAStepRetriesTheSameRecord)
{
    // The login and the 7 status records answer; the first record of step 2 is then lost 4 times.
    int requests = 0;
    QObject::connect(&panel, &SimPanel::frameReceived, &panel, [&](const QByteArray&) {
        if (++requests == 9)
            panel.setFailureMode(SimFailureMode::silentFirst(4)); // this request and 3 more
    });
    ASSERT_EQ(run(TransferList::Modules, 0), 63);
    EXPECT_EQ(framesOfStep(2), 2 + 4);
    EXPECT_EQ(observer.lines, (QStringList{QStringLiteral("Nustatymai: Moduliai:  1"),
                                           QStringLiteral("Nustatymai: Moduliai:  2  ........Ok")}));
}

TEST_F(EngineTest, FiveSilentAttemptsThroughTheCloudUseTheCloudWording)
{
    useCloud();
    panel.setFailureMode(SimFailureMode::silent());
    ASSERT_EQ(run(TransferList::Modules, 0), TransferEngine::EndNoAnswer);
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_TRUE(observer.messages.first().startsWith(QStringLiteral("Sistema neatsako !!!\r\n")));
    // The transactor's own line for every silent cloud attempt reaches the progress list.
    EXPECT_EQ(observer.lines.count(QStringLiteral("retry to send...")), 5);
}

struct RefusalCase {
    int code;
    int serialEnd;
    int cloudEnd;
};

class EngineRefusalTest : public EngineTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EngineRefusalTest, LoginRefusalEndsWithItsMessage)
{
    const RefusalCase c = GetParam();
    for (const bool cloud : {false, true}) {
        SCOPED_TRACE(cloud ? "cloud" : "serial");
        observer.messages.clear();
        if (cloud)
            useCloud();
        panel.setFailureMode(SimFailureMode::shortReply(c.code));
        const int expected = cloud ? c.cloudEnd : c.serialEnd;
        ASSERT_EQ(run(TransferList::Modules, 0), expected);
        EXPECT_EQ(observer.messages, QStringList{TransferEngine::endMessage(quint8(expected), cloud)});
        EXPECT_EQ(framesOfStep(1), 0);
        panel.clearLog();
    }
}

// Through the serial line an 8-byte login reply is a status reply first; through the cloud a
// matching reply reaches the login answer table directly.
INSTANTIATE_TEST_SUITE_P(Codes, EngineRefusalTest,
                         ::testing::Values(RefusalCase{0x80, 253, 254}, RefusalCase{0x81, 250, 250},
                                           RefusalCase{0x82, 252, 252}, RefusalCase{0x83, 253, 251},
                                           RefusalCase{0x01, 253, 253}));

TEST_F(EngineTest, WrongLoginCodeIsRefused)
{
    panel.setLoginCode(QStringLiteral("999999"));
    useCloud();
    ASSERT_EQ(run(TransferList::Modules, 0), TransferEngine::EndRefused);
    EXPECT_EQ(observer.messages.first(), QStringLiteral("Centrale neatsako!!!\r\nNepavyko prisijungti."));
}

TEST_F(EngineTest, ModelMismatchYesContinuesNoEnds)
{
    panel.setModelId(5);
    observer.answer = RecordingObserver::Answer::No;
    ASSERT_EQ(run(TransferList::Modules, 0), TransferEngine::EndRefused);
    EXPECT_EQ(observer.questions, 1);
    EXPECT_EQ(observer.messages.last(), QStringLiteral("Centrale neatsako!!!\r\nNepavyko prisijungti."));
    EXPECT_EQ(framesOfStep(2), 0);
    EXPECT_EQ(observer.lastMatch(), PanelModelMatch::Different);

    observer.answer = RecordingObserver::Answer::Later; // the answer comes after the question returned
    ASSERT_EQ(run(TransferList::Modules, 0), 63);
    EXPECT_EQ(observer.questions, 2);
    EXPECT_EQ(framesOfStep(2), 2);
    EXPECT_FALSE(engine->ModelMismatchAccepted()); // cleared at the end of the transfer
    EXPECT_EQ(observer.modelIds().last(), QStringLiteral("ID:5"));
}

TEST_F(EngineTest, UnconfirmedPanelModelAsksAndNamesItNepatvirtinta)
{
    panel.setModelId(0);
    observer.answer = RecordingObserver::Answer::Yes;
    ASSERT_EQ(run(TransferList::Modules, 0), 63);
    EXPECT_EQ(observer.questions, 1);
    EXPECT_EQ(observer.lastModelName(), QStringLiteral("Nepatvirtinta"));
    EXPECT_EQ(observer.modelIds().last(), QStringLiteral("ID:0"));
}

TEST_F(EngineTest, MessageListIsDroppedFromStarredListsOnceSent)
{
    ASSERT_EQ(run(TransferList::Inputs, 0), 63);
    EXPECT_EQ(framesOfStep(52), 47);
    EXPECT_TRUE(engine->MessageListSent());

    panel.clearLog();
    ASSERT_EQ(run(TransferList::Inputs, 0), 63); // inputs: starred
    EXPECT_EQ(framesOfStep(52), 0);
    panel.clearLog();
    ASSERT_EQ(run(TransferList::Groups, 0), 63); // groups: not starred
    EXPECT_EQ(framesOfStep(52), 47);

    flags.MessageListSent = false; // a word changed
    panel.clearLog();
    ASSERT_EQ(run(TransferList::Areas, 1), 63);
    EXPECT_EQ(framesOfStep(52), 47);
}

TEST_F(EngineTest, LiveStatusLoopsUntilReleased)
{
    QSignalSpy status(engine.get(), &TransferEngine::statusRead);
    QSignalSpy done(engine.get(), &TransferEngine::transferFinished);
    engine->setConnectChecked(true);
    ASSERT_TRUE(engine->StartTransfer(TransferList::LiveStatus, 0));
    for (int i = 0; i < 50 && status.size() < 3; ++i)
        status.wait(kWaitMs / 10);
    ASSERT_GE(status.size(), 3);
    EXPECT_TRUE(done.isEmpty());
    EXPECT_TRUE(engine->running());

    engine->releaseConnect();
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(done.first().first().toInt(), 63);
    EXPECT_EQ(observer.messages, QStringList{QStringLiteral("Atlikta")});
    EXPECT_TRUE(observer.lines.isEmpty()); // status records never write progress lines
    EXPECT_EQ(observer.modelIds(), QStringList{QStringLiteral("ID:3")}); // told once, not at every poll
    EXPECT_EQ(observer.statusImages, status.size());
    EXPECT_EQ(framesOfStep(0), 0);
}

// An unchanging panel is not asked again and again without rest: a status image starts at most once
// per status period, its seven records in order, and a release in the pause still ends at once.
TEST_F(EngineTest, LiveStatusRestsBetweenImages)
{
    constexpr int kPeriodMs = 300;
    engine->setStatusPeriodMs(kPeriodMs);
    std::vector<qint64> imagesAt;
    QElapsedTimer clock;
    clock.start();
    QSignalSpy status(engine.get(), &TransferEngine::statusRead);
    QSignalSpy done(engine.get(), &TransferEngine::transferFinished);
    QObject::connect(engine.get(), &TransferEngine::statusRead, engine.get(), [&] { imagesAt.push_back(clock.elapsed()); });
    engine->setConnectChecked(true);
    ASSERT_TRUE(engine->StartTransfer(TransferList::LiveStatus, 0));
    for (int i = 0; i < 50 && status.size() < 3; ++i)
        status.wait(kWaitMs / 10);
    ASSERT_GE(imagesAt.size(), 3u);
    // A timer may fire a little early: a tenth of the period is allowed.
    for (size_t i = 1; i < imagesAt.size(); ++i)
        EXPECT_GE(imagesAt[i] - imagesAt[i - 1], kPeriodMs * 9 / 10) << "between images " << i << " and " << i + 1;
    EXPECT_EQ(framesOfStep(1), 7 * int(imagesAt.size()));

    engine->releaseConnect(); // in the pause after an image
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(done.first().first().toInt(), 63);
    EXPECT_EQ(framesOfStep(1), 7 * int(imagesAt.size()));
}

// What the windows do with a record (a repaint is posted at low priority) waits until the next request
// is out: it never sits between a reply and the next request.
TEST_F(EngineTest, NextRequestGoesOutBeforeLowPriorityWork)
{
    QList<TransferEngine::State> seen;
    class Noted : public QEvent {
    public:
        Noted() : QEvent(QEvent::User) {}
    };
    struct Filter : QObject {
        std::function<void()> onNoted;
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            onNoted();
            return true;
        }
    } filter;
    filter.onNoted = [&] { seen << engine->state(); };
    QObject::connect(&link.transactor(), &Transactor::transactDone, &filter, [&] {
        if (engine->state() == TransferEngine::State::TickPending)
            QCoreApplication::postEvent(&filter, new Noted, Qt::LowEventPriority);
    });
    ASSERT_EQ(run(TransferList::Areas, 0), 63);
    ASSERT_GE(seen.size(), 3);
    EXPECT_EQ(seen.count(TransferEngine::State::TickPending), 0) << "of " << seen.size();
}

struct FailureCase {
    int step;
    TransferList type;
    int end;
};

class EngineStepFailureTest : public EngineTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EngineStepFailureTest, TableFailureEndsWithoutRetry)
{
    const FailureCase c = GetParam();
    int calls = 0;
    codecs[size_t(c.step)].decode = [&calls](CodecContext&, int, const QByteArray&) {
        ++calls;
        return false;
    };
    ASSERT_EQ(run(c.type, 0), c.end);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(framesOfStep(c.step), 1);
}

// Steps 52 to 56 end with "Neteisingi duomenys ....", every other step with the refusal text.
INSTANTIATE_TEST_SUITE_P(
    Steps, EngineStepFailureTest,
    ::testing::Values(FailureCase{2, TransferList::Modules, TransferEngine::EndRefused},
                      FailureCase{29, TransferList::Misc, TransferEngine::EndRefused},
                      FailureCase{52, TransferList::Words, TransferEngine::EndBadData},
                      FailureCase{53, TransferList::Network, TransferEngine::EndBadData},
                      FailureCase{56, TransferList::Priority, TransferEngine::EndBadData},
                      FailureCase{57, TransferList::Devices868Read, TransferEngine::EndRefused}));

TEST_F(EngineTest, RefusedWriteEndsAtOnce)
{
    QObject::connect(&panel, &SimPanel::frameReceived, &panel, [&](const QByteArray& f) {
        if (quint8(f[4]) == 2)
            panel.setFailureMode(SimFailureMode::shortReply(0x80));
    });
    ASSERT_EQ(run(TransferList::Modules, 1), TransferEngine::EndRefused);
    EXPECT_EQ(framesOfStep(2), 1);
}

TEST_F(EngineTest, StartWithoutChoiceOrListStartsNothing)
{
    // Values that name no list (the status and event pages' numbers).
    EXPECT_FALSE(engine->StartTransfer(static_cast<TransferList>(13), 0));
    EXPECT_FALSE(engine->running());
    EXPECT_FALSE(engine->StartTransfer(static_cast<TransferList>(15), 1));
    EXPECT_FALSE(engine->running());

    link.setChoice(QString());
    EXPECT_FALSE(engine->StartTransfer(TransferList::ReadAll, 0));
    EXPECT_EQ(observer.connectionDialogs, 1);
    EXPECT_FALSE(engine->running());
    EXPECT_EQ(panel.requestCount(), 0);
}

TEST_F(EngineTest, StepsOfTheModelOnlyAreSkippedForAnUnknownModel)
{
    db.master().setValue(0, u"_TipoCentrale", QStringLiteral("SOMETHING ELSE"));
    ASSERT_EQ(run(TransferList::ContactId, 0), 63);
    EXPECT_EQ(stepsSeen(), (QList<int>{0, 1, 33, 34, 35, 36, 54, 55}));
    EXPECT_EQ(observer.questions, 1); // the panel's model differs from the unknown one

    // The system events step completes for an unknown model too, rather than never ending.
    panel.clearLog();
    ASSERT_EQ(run(TransferList::SystemEvents, 0), 63);
    EXPECT_EQ(framesOfStep(32), 3);
}

TEST_F(EngineTest, LinkObjectLostDuringATransferEndsItWithTheNoAnswerMessage)
{
    QObject::connect(&panel, &SimPanel::frameReceived, &panel, [&](const QByteArray& f) {
        if (quint8(f[4]) == 2)
            QTimer::singleShot(0, &link, [&] { link.setDirectSerial(nullptr); });
    });
    ASSERT_EQ(run(TransferList::Modules, 0), TransferEngine::EndNoAnswer);
    EXPECT_EQ(observer.messages, QStringList{TransferEngine::endMessage(253, false)
                                             + QStringLiteral("\r\nrysys nutruko: Nustatymai: Moduliai 1")});
    EXPECT_FALSE(engine->LinkBusy());
}

// ---------------------------------------------------------------------------------------------
// Late replies, the user's stop, what the closing message says, partial reads and progress

TEST_F(EngineTest, LateRepliesEndDoneWithEveryRecordsOwnData)
{
    panel.setSeedFunction(&SimPanel::patternSeed);
    panel.setModelId(3);
    std::map<std::pair<int, int>, QByteArray> decoded;
    for (int s : {2, 30, 31})
        codecs[size_t(s)].decode = [&decoded, s](CodecContext&, int record, const QByteArray& reply) {
            decoded[{s, record}] = reply.left(64);
            return true;
        };
    // late: each reply comes after the time-out, the retry's reply then arrives during the next
    // record; lateJoined: both replies of a record arrive in one read.
    for (const SimFailureMode& mode : {SimFailureMode::late(150), SimFailureMode::late(250),
                                       SimFailureMode::lateJoined()}) {
        SCOPED_TRACE(mode.name().toStdString());
        decoded.clear();
        observer.messages.clear();
        link.setSerialTimeoutMs(100);
        panel.setFailureMode(mode);
        ASSERT_EQ(run(TransferList::Phones, 0), 63); // login, status, 3 + 1 records of telephone numbers
        EXPECT_EQ(observer.messages, QStringList{QStringLiteral("Atlikta")});
        ASSERT_EQ(decoded.size(), 4u);
        for (const auto& [key, bytes] : decoded)
            EXPECT_EQ(bytes, panel.record(key.first, key.second)) << key.first << "/" << key.second;
        panel.setFailureMode(SimFailureMode::none());
        auto* direct = static_cast<SimDirectTransport*>(link.transactor().transport());
        EXPECT_TRUE(QTest::qWaitFor([&] { return direct->pendingReplies() == 0; }, 3000));
    }
}

TEST_F(EngineTest, StopEndsTheExchangeAndTheTransferWithItsOwnMessage)
{
    struct Case {
        const char* what;
        SimFailureMode mode;
        int stopAtRequest; // stop when the panel receives this request (1 = the login)
        bool whileExchanging;
        QString detail;
    };
    const Case cases[] = {
        {"waiting for a silent login", SimFailureMode::silent(), 1, true, QStringLiteral("nutraukta: Prisijungimas 1")},
        {"waiting for a block", SimFailureMode::late(400), 10, true, QStringLiteral("nutraukta: Nustatymai: Moduliai 2")},
        {"between two records", SimFailureMode::none(), 9, false, QStringLiteral("nutraukta: Nustatymai: Moduliai 2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        observer.messages.clear();
        panel.clearLog();
        panel.setFailureMode(SimFailureMode::none());
        link.setSerialTimeoutMs(c.whileExchanging ? 2000 : 30);
        engine->setTickIntervalMs(c.whileExchanging ? 0 : 300); // the stop comes while the tick waits
        int requests = 0;
        const auto conn = QObject::connect(&panel, &SimPanel::frameReceived, &panel, [&](const QByteArray&) {
            if (++requests == c.stopAtRequest - 1)
                panel.setFailureMode(c.mode);
            if (requests != c.stopAtRequest)
                return;
            if (c.whileExchanging)
                QTimer::singleShot(0, engine.get(), [&] { engine->stopTransfer(); });
            else
                QObject::connect(link.transactor().transport(), &PanelTransport::bytesArrived, engine.get(),
                                 [&] { QTimer::singleShot(0, engine.get(), [&] { engine->stopTransfer(); }); },
                                 Qt::SingleShotConnection);
        });
        if (c.stopAtRequest == 1)
            panel.setFailureMode(c.mode);
        ASSERT_EQ(run(TransferList::Modules, 0), TransferEngine::EndStopped);
        QObject::disconnect(conn);
        engine->setTickIntervalMs(0);
        EXPECT_EQ(observer.messages, QStringList{QStringLiteral("Nutraukta\r\n") + c.detail});
        EXPECT_EQ(panel.requestCount(), c.stopAtRequest) << "no request after the stop";
        EXPECT_FALSE(link.transactor().busy());
        EXPECT_FALSE(link.transactor().transport()->isOpen()) << "the port is closed as after every transfer";
        EXPECT_FALSE(engine->LinkBusy());

        // A late answer of the stopped exchange does not reach the next transfer.
        panel.setFailureMode(SimFailureMode::none());
        auto* direct = static_cast<SimDirectTransport*>(link.transactor().transport());
        link.setSerialTimeoutMs(30);
        ASSERT_EQ(run(TransferList::Modules, 0), 63);
        EXPECT_TRUE(QTest::qWaitFor([&] { return direct->pendingReplies() == 0; }, 3000));
    }
}

// A start or a stop of the step timer that comes while an exchange is out waits for that exchange:
// its reply is handled first (the record is decoded, never cut off half-way), then the command
// applies. Of a start and a stop given together, the later one wins.
struct DeferredCase {
    const char* what;
    std::vector<char> commands; // 's': StartTransfer(Phones, 0), 'x': stopTimer()
    bool restarts;              // the phone book is read after the record in flight
};

void PrintTo(const DeferredCase& c, std::ostream* os) { *os << c.what; }

class EngineDeferredCommandTest : public EngineTest, public ::testing::WithParamInterface<DeferredCase> {};

TEST_P(EngineDeferredCommandTest, CommandsWaitForTheExchangeInFlight)
{
    const DeferredCase c = GetParam();
    int moduleRecordsDecoded = 0;
    codecs[2].decode = [&](CodecContext&, int, const QByteArray&) {
        ++moduleRecordsDecoded;
        return true;
    };
    // Answered well within the time-out, but late enough for the commands to come first.
    link.setSerialTimeoutMs(2000);
    panel.setFailureMode(SimFailureMode::late(150));
    std::optional<TransferEngine::State> stateAtCommands;
    bool accepted = true;
    bool triggered = false;
    int requestsAtCommands = -1;
    QObject::connect(&panel, &SimPanel::frameReceived, engine.get(), [&](const QByteArray& f) {
        if (quint8(f[4]) != 2 || triggered)
            return; // the first request of the modules block
        triggered = true;
        QTimer::singleShot(0, engine.get(), [&] {
            stateAtCommands = engine->state();
            requestsAtCommands = panel.requestCount();
            for (char command : c.commands) {
                if (command == 's')
                    accepted = engine->StartTransfer(TransferList::Phones, 0) && accepted;
                else
                    engine->stopTimer();
            }
        });
    });
    QSignalSpy done(engine.get(), &TransferEngine::transferFinished);
    ASSERT_TRUE(engine->StartTransfer(TransferList::Modules, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return requestsAtCommands >= 0; }, kWaitMs));
    ASSERT_EQ(stateAtCommands, TransferEngine::State::Exchanging);
    EXPECT_TRUE(accepted) << "a start is taken, to follow the exchange";
    EXPECT_TRUE(engine->running());

    if (c.restarts) {
        ASSERT_TRUE(done.wait(kWaitMs));
        EXPECT_EQ(done.first().first().toInt(), 63);
        EXPECT_EQ(observer.messages, QStringList{QStringLiteral("Atlikta")});
        // The record in flight completes, then the phone book is read from its login on.
        EXPECT_EQ(stepsSeen(), (QList<int>{0, 1, 2, 0, 1, 30, 31}));
    } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !engine->running(); }, kWaitMs));
        QTest::qWait(200); // long enough for another tick to send a request, were one to run
        EXPECT_TRUE(done.isEmpty()) << "the step timer stops without ending the transfer";
        EXPECT_EQ(panel.requestCount(), requestsAtCommands) << "no request after the one in flight";
    }
    EXPECT_EQ(moduleRecordsDecoded, 1) << "the reply in flight is handled before the command";
    EXPECT_EQ(framesOfStep(2), 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, EngineDeferredCommandTest,
                         ::testing::Values(DeferredCase{"start", {'s'}, true}, DeferredCase{"stop", {'x'}, false},
                                           DeferredCase{"start_then_stop", {'s', 'x'}, false},
                                           DeferredCase{"stop_then_start", {'x', 's'}, true}),
                         [](const auto& instance) { return std::string(instance.param.what); });

TEST_F(EngineTest, ClosingMessageSaysWhereTheTransferStopped)
{
    struct Case {
        const char* what;
        TransferList type;
        quint8 direction;
        int failAtRequest;  // from this request on the panel misbehaves
        SimFailureMode mode; // how
        bool unplug;        // the link disappears instead
        int end;
        QString detail;     // the second line; empty: none
    };
    const Case cases[] = {
        {"no answer at login", TransferList::Modules, 0, 1, SimFailureMode::silent(), false, 253,
         QStringLiteral("centrale neatsake prisijungiant")},
        {"silence in a block", TransferList::Modules, 0, 10, SimFailureMode::silent(), false, 253,
         QStringLiteral("rysys nutruko: Nustatymai: Moduliai 2")},
        {"port gone in a block", TransferList::Modules, 0, 10, SimFailureMode::none(), true, 254,
         QStringLiteral("rysys nutruko: Nustatymai: Moduliai 2")},
        {"silence in the status", TransferList::Modules, 0, 4, SimFailureMode::silent(), false, 253,
         QStringLiteral("rysys nutruko: Busena 3")},
        {"refused block: the panel answered, its message says it", TransferList::Modules, 0, 10,
         SimFailureMode::shortReply(0x80), false, 254, QString()},
        {"write: the blocks that reached the panel", TransferList::Inputs, 1, 12, SimFailureMode::silent(),
         false, 253,
         QStringLiteral(
             "rysys nutruko: Nustatymai: Ivesties Funkcijos 1; i centrale irasyta: 2 is 18 bloku")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useSerial();
        observer.messages.clear();
        panel.setFailureMode(SimFailureMode::none());
        int requests = 0;
        const auto conn = QObject::connect(&panel, &SimPanel::frameReceived, &panel, [&](const QByteArray&) {
            if (++requests != c.failAtRequest)
                return;
            if (c.unplug) {
                auto* direct = static_cast<SimDirectTransport*>(link.transactor().transport());
                QTimer::singleShot(0, direct, [direct] { direct->setAvailable(false); });
            } else {
                panel.setFailureMode(c.mode);
            }
        });
        ASSERT_EQ(run(c.type, c.direction), c.end);
        QObject::disconnect(conn);
        const QString main = TransferEngine::endMessage(quint8(c.end), false);
        EXPECT_EQ(observer.messages, QStringList{c.detail.isEmpty() ? main : main + QStringLiteral("\r\n") + c.detail});
        EXPECT_EQ(engine->endDetail(), c.detail);
    }
}

TEST_F(EngineTest, ReadThatDoesNotCompleteIsUndoneUnlessKept)
{
    // Step 2 stands for every block: it renames the installation and adds an input row.
    codecs[2].decode = [this](CodecContext&, int record, const QByteArray&) {
        Table& m = db.master();
        m.setValue(m.current(), u"_NomeCliente", QStringLiteral("IS CENTRALES %1").arg(record));
        Table& inputs = db.table(u"CDSet_Ingressi");
        inputs.setValue(inputs.appendWithId(record + 1), u"_Nome", QStringLiteral("IVESTIS"));
        return true;
    };
    struct Case {
        const char* what;
        bool fails;        // record 2 of step 2 gets no answer
        bool stop;         // the user stops after record 1 instead
        bool keep;         // the answer to the question
        int questions;
        QString name;      // _NomeCliente afterwards
        int inputs;        // input rows afterwards
    };
    const Case cases[] = {
        {"complete read: no question", false, false, false, 0, QStringLiteral("IS CENTRALES 1"), 3},
        {"link lost, undone", true, false, false, 1, QStringLiteral("Pirmas"), 1},
        {"link lost, kept", true, false, true, 1, QStringLiteral("IS CENTRALES 0"), 2},
        {"stopped, undone", false, true, false, 1, QStringLiteral("Pirmas"), 1},
    };
    struct Asking : RecordingObserver {
        bool keep = false;
        int questions = 0;
        bool keepPartialRead(const QString& question) override
        {
            EXPECT_EQ(question, TransferEngine::partialReadQuestionText());
            ++questions;
            return keep;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The installation as saved: one input row, a name, no change marks.
        Table& m = db.master();
        m.setValue(m.current(), u"_NomeCliente", QStringLiteral("Pirmas"));
        Table& inputs = db.table(u"CDSet_Ingressi");
        inputs.clearView();
        inputs.setValue(inputs.appendWithId(9), u"_Nome", QStringLiteral("SAVED"));
        db.clearChanges();
        const RowId savedRow = inputs.rowId(0);

        Asking asking;
        asking.engine = engine.get();
        asking.keep = c.keep;
        engine->setObserver(&asking);
        panel.setFailureMode(SimFailureMode::none());
        int requests = 0;
        const auto conn = QObject::connect(&panel, &SimPanel::frameReceived, &panel, [&](const QByteArray&) {
            if (++requests == 10 && c.fails)
                panel.setFailureMode(SimFailureMode::silent());
            if (requests == 10 && c.stop)
                QTimer::singleShot(0, engine.get(), [&] { engine->stopTransfer(); });
        });
        run(TransferList::Modules, 0);
        QObject::disconnect(conn);
        engine->setObserver(&observer);

        EXPECT_EQ(asking.questions, c.questions);
        EXPECT_EQ(m.text(m.current(), u"_NomeCliente"), c.name);
        EXPECT_EQ(inputs.count(), c.inputs);
        if (c.questions && !c.keep) {
            // Back as saved: the file would get nothing new, and the saved row is there again.
            EXPECT_TRUE(db.changes(inputs.index()).deleted.isEmpty());
            EXPECT_EQ(inputs.rowId(0), savedRow);
            EXPECT_EQ(inputs.text(0, u"_Nome"), QStringLiteral("SAVED"));
        }
    }
}

TEST_F(EngineTest, ProgressGivesTheOverallPositionAndStepNOfM)
{
    struct Progressing : RecordingObserver {
        QList<TransferProgress> seen;
        void transferProgress(const TransferProgress& p) override { seen << p; }
    } progressing;
    progressing.engine = engine.get();
    engine->setObserver(&progressing);
    codecs[50].decode = [](CodecContext& ctx, int record, const QByteArray&) {
        ctx.endStepAfterThisRecord = record == 2; // a log of three pages
        return true;
    };
    ASSERT_EQ(run(TransferList::EventLog, 0), 63);
    engine->setObserver(&observer);

    // Login, 7 status records, 3 pages; the pages say how many are expected until the log ends.
    ASSERT_EQ(progressing.seen.size(), 1 + 7 + 3);
    int last = -1;
    for (const TransferProgress& p : progressing.seen) {
        EXPECT_GE(p.percent, last);
        last = p.percent;
        EXPECT_EQ(p.stepCount, 3);
        EXPECT_FALSE(p.writing);
    }
    EXPECT_EQ(progressing.seen[0].stepNumber, 1);
    EXPECT_EQ(progressing.seen[0].caption, QStringLiteral("Prisijungimas"));
    EXPECT_EQ(progressing.seen[1].stepNumber, 2);
    EXPECT_EQ(progressing.seen[8].stepNumber, 3);
    EXPECT_EQ(progressing.seen[8].caption, QStringLiteral("Ivykiai"));
    EXPECT_EQ(progressing.seen[8].records, 143);
    EXPECT_EQ(progressing.seen[10].record, 3);
    EXPECT_EQ(progressing.seen[10].records, 3);
    EXPECT_EQ(progressing.seen.last().percent, 100);
    EXPECT_EQ(progressing.lines, (QStringList{QStringLiteral("Ivykiai:  1 / 143"), QStringLiteral("Ivykiai:  2 / 143"),
                                              QStringLiteral("Ivykiai:  3 / 3  ........Ok")}));
}

} // namespace
