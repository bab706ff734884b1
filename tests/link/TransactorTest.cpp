// The exchange's own logic against a hand-driven link: when a serial reply is complete, what
// happens to bytes around it, the cloud matching rules, and the one-result-per-call contract.

#include "LinkTestSupport.h"

#include "link/Frame.h"
#include "link/FrameMonitor.h"
#include "link/Transactor.h"
#include "panel-sim/SimPanel.h"

#include <QLoggingCategory>
#include <QSignalSpy>

using namespace qor;
using namespace qor::test;

namespace {

// Fixture with a hand-driven link and a 60 s time-out. Any result that arrives within the 5 s
// bound of result() therefore came from the bytes delivered, not from the time-out.
class SerialExchange : public ::testing::Test {
protected:
    SerialExchange()
    {
        tr.setTransport(&link);
        // Long enough that a result within the wait's bound cannot have come from the time-out.
        tr.setSerialTimeoutMs(60000);
    }

    // Starts an exchange and returns once the request went out.
    void start(quint16 command = 5, quint8 record = 0)
    {
        // A fresh spy for each start, so result() sees only this exchange's signal even when the
        // fixture runs several cases.
        done = std::make_unique<QSignalSpy>(&tr, &Transactor::transactDone);
        tr.Transact(command, record, readData(), 0);
        // The result must never be emitted inside Transact itself.
        ASSERT_EQ(done->count(), 0);
    }
    int result()
    {
        // Returns -1 when no result comes within 5 s.
        if (done->isEmpty() && !done->wait(5000))
            return -1;
        EXPECT_EQ(done->count(), 1);
        return done->first().first().toInt();
    }

    FakeTransport link;
    Transactor tr;
    std::unique_ptr<QSignalSpy> done;
};

// Swaps to makeFrame's (record, step) argument order, so tests write the step first.
QByteArray reply(quint8 step, quint8 record, const QByteArray& data)
{
    return SimPanel::makeFrame(record, step, data);
}

} // namespace

TEST_F(SerialExchange, CompleteAsSoonAsDataLengthPlusSevenBytesArrive)
{
    start();
    // 64 DATA bytes make a 71-byte frame. The three pieces below are 1, 30 and 40 bytes, and the
    // exchange ends as the 71st arrives.
    const QByteArray r = reply(5, 0, QByteArray(64, 'a'));
    // In pieces, as a line delivers them.
    link.arrive(r.left(1));
    link.arrive(r.mid(1, 30));
    link.arrive(r.mid(31));
    EXPECT_EQ(result(), result::Good);
    // ReplyData is the 64 DATA bytes followed by 64 zero bytes.
    EXPECT_EQ(tr.ReplyData(), QByteArray(64, 'a') + QByteArray(64, '\0'));
    // The input is purged once, before the request goes out.
    EXPECT_EQ(link.purges, 1);
    ASSERT_EQ(link.sent.size(), 1);
    EXPECT_EQ(link.sent.first(), BuildFrame(5, 0, 0, readData()));
}

TEST_F(SerialExchange, ReplyMustFitTheRequest)
{
    struct Case {
        const char* what;
        QByteArray reply;
        int expected;
    };
    // The top bit of the record byte is ignored, a reply may carry fewer DATA bytes, and a status
    // reply fits any request. A frame for another step or record is BadReply.
    const Case cases[] = {
        {"own step and record", reply(5, 2, QByteArray(64, 'a')), result::Good},
        {"direction bit ignored", reply(5, 0x80 | 2, QByteArray(64, 'a')), result::Good},
        {"shorter DATA", reply(5, 2, QByteArray(36, 'a')), result::Good},
        {"status reply names no record", SimPanel::makeShortReply(0x00, 0x17), result::Good},
        {"other record", reply(5, 3, QByteArray(64, 'a')), result::BadReply},
        {"other step", reply(9, 2, QByteArray(64, 'a')), result::BadReply},
    };
    for (const Case& c : cases) {
        start(5, 2);
        link.arrive(c.reply);
        EXPECT_EQ(result(), c.expected) << c.what;
    }
}

TEST_F(SerialExchange, BytesAfterTheReplyAreDropped)
{
    start();
    // A status reply rides in the same delivery as the full reply.
    link.arrive(reply(5, 0, QByteArray(64, 'a')) + SimPanel::makeShortReply(0x00));
    EXPECT_EQ(result(), result::Good);

    // The acknowledgement that came along is not the next exchange's reply: that one waits for
    // its own.
    QSignalSpy reset(&tr, &Transactor::retriesReset);
    start(5, 1);
    // Lets any queued handling run. An empty spy shows that the leftover status reply was not
    // taken as this exchange's answer.
    QCoreApplication::processEvents();
    EXPECT_TRUE(done->isEmpty());
    link.arrive(reply(5, 1, QByteArray(64, 'b')));
    EXPECT_EQ(result(), result::Good);
    // A status reply with code 0x00 would reset the retries (see ShortReplyCodes), so a zero count
    // shows it was dropped.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(tr.ReplyData().left(64), QByteArray(64, 'b'));
}

TEST_F(SerialExchange, BytesBetweenExchangesAreStale)
{
    start();
    link.arrive(reply(5, 0, QByteArray(64, 'a')));
    EXPECT_EQ(result(), result::Good);
    // Arrives while no exchange is running, so the next exchange must not take it.
    link.arrive(reply(5, 7, QByteArray(64, 'x'))); // a late answer nobody waits for

    start(5, 1);
    link.arrive(reply(5, 1, QByteArray(64, 'b')));
    EXPECT_EQ(result(), result::Good);
    EXPECT_EQ(tr.ReplyData().left(64), QByteArray(64, 'b'));
}

TEST_F(SerialExchange, WhatStartsNoReplyIsPassedOverWhenAReplyFollows)
{
    // 65 DATA bytes make a 72-byte frame. DATALENGTH 0xFF would make it 255 + 7 = 262, and the
    // checksum at size - 2 is recomputed so that only the length is wrong.
    QByteArray impossible = reply(5, 0, QByteArray(65, 'q'));
    impossible[2] = char(0xFF); // would be 262 bytes: no reply is that long
    impossible[70] = char(FrameChecksum(impossible, 72));
    const QByteArray own = reply(5, 0, QByteArray(64, 'r'));
    struct Case {
        const char* what;
        QByteArray bytes;
        int expected;
    };
    // Each result comes well before the 60 s time-out, so the transactor judges the bytes as they
    // arrive. Leading noise or a leftover tail is skipped when the own reply follows.
    const Case cases[] = {
        {"72 bytes that make no reply", impossible, result::BadReply},
        {"noise, then the reply", QByteArray("\x55\x03\x00", 3) + own, result::Good},
        {"tail of an earlier reply, then the reply", own.right(20) + own, result::Good},
        {"an impossible frame, then the reply", impossible + own, result::Good},
    };
    for (const Case& c : cases) {
        start();
        link.arrive(c.bytes);
        EXPECT_EQ(result(), c.expected) << c.what;
        if (c.expected == result::Good) {
            EXPECT_EQ(tr.ReplyData().left(64), QByteArray(64, 'r')) << c.what;
        }
    }
}

namespace {

// One exchange of a run and the bytes that arrive while it waits.
struct Exchange {
    // The command and record that Transact receives after the decoding in the loop below.
    quint16 command;
    quint8 record; // the page for step 50; 0x80 | record for a write
    // Delivered in order, right after Transact returns.
    QVector<QByteArray> arrivals;
    // The result this exchange must report.
    int expected;
    char data = 0; // the first DATA byte a good reply leaves in ReplyData
};

// Every event-log page comes back as step 50, record 0, so pages differ only in content: page 5 is
// 63 bytes of 'F'.
QByteArray page(quint8 n)
{
    return SimPanel::makeFrame(0, 50, QByteArray(63, char('A' + n)));
}

// Step 5, record n, filled with 'a' + n: record(1) is 64 bytes of 'b'.
QByteArray record(quint8 n)
{
    return SimPanel::makeFrame(n, 5, QByteArray(64, char('a' + n)));
}

} // namespace

TEST(LateReply, BelongsToTheRequestItAnswers)
{
    struct Case {
        const char* what;
        QVector<Exchange> run;
    };
    // First case: record 0 goes unanswered, and its retry takes record(0). Record 1 then gets
    // record(0) again followed by record(1); the copy is dropped and 'b' is kept. In the page case
    // where the copy never comes, page 6 needs one retry, and pages 7 and 8 go through at once.
    const Case cases[] = {
        {"late reply, then the retry's copy in the next exchange",
         {{5, 0, {}, result::NoReply},
          {5, 0, {record(0)}, result::Good, 'a'},
          {5, 1, {record(0), record(1)}, result::Good, 'b'},
          {5, 2, {record(2)}, result::Good, 'c'}}},
        {"both copies in one read",
         {{5, 0, {}, result::NoReply},
          {5, 0, {record(0) + record(0)}, result::Good, 'a'},
          {5, 1, {record(1)}, result::Good, 'b'}}},
        {"a copy that never comes",
         {{5, 0, {}, result::NoReply},
          {5, 0, {record(0)}, result::Good, 'a'},
          {5, 1, {record(1)}, result::Good, 'b'}}},
        {"event-log pages share their names: the earlier page's copy comes first",
         {{50, 5, {}, result::NoReply},
          {50, 5, {page(5)}, result::Good, 'F'},
          {50, 6, {page(5), page(6)}, result::Good, 'G'},
          {50, 7, {page(7)}, result::Good, 'H'}}},
        {"an event-log page whose late copy never came costs one retry, not one per page",
         {{50, 5, {}, result::NoReply},
          {50, 5, {page(5)}, result::Good, 'F'},
          {50, 6, {page(6)}, result::NoReply},
          {50, 6, {page(6)}, result::Good, 'G'},
          {50, 7, {page(7)}, result::Good, 'H'},
          {50, 8, {page(8)}, result::Good, 'I'}}},
        {"a frame for no request sent is a bad reply",
         {{5, 0, {record(0)}, result::Good, 'a'}, {5, 1, {record(3)}, result::BadReply}}},
        {"the login's second status reply comes while the status is read",
         {{0, 0, {}, result::NoReply},
          {0, 0, {SimPanel::makeShortReply(0x00)}, result::Good, 0},
          {1,
           0,
           {SimPanel::makeShortReply(0x00), SimPanel::makeFrame(0, 1, QByteArray(64, 's'))},
           result::Good,
           's'}}},
        {"a write's late acknowledgement is not the next write's",
         {{5, 0x80, {}, result::NoReply},
          {5, 0x80, {SimPanel::makeShortReply(0x00)}, result::Good, 0},
          {5, 0x81, {SimPanel::makeShortReply(0x00)}, result::NoReply},
          {5, 0x81, {SimPanel::makeShortReply(0x00)}, result::Good, 0}}},
    };
    for (const Case& c : cases) {
        FakeTransport link;
        Transactor tr;
        tr.setTransport(&link);
        // A short time-out, so unanswered exchanges end quickly; done.wait's 5 s bound is far
        // above it.
        tr.setSerialTimeoutMs(40);
        int n = 0;
        for (const Exchange& e : c.run) {
            QSignalSpy done(&tr, &Transactor::transactDone);
            // Step 50 sends its page number as the DATA byte with record 0. Other steps send
            // record & 0x7F with a zero DATA byte.
            const bool log = e.command == 50;
            // 0x80 | record shifts down to direction 1; plain records give 0.
            const quint8 direction = e.record >> 7; // 0x80 | record: a write
            tr.Transact(e.command, log ? 0 : e.record & 0x7F, QByteArray(1, char(log ? e.record : 0)), direction);
            for (const QByteArray& bytes : e.arrivals)
                link.arrive(bytes);
            ASSERT_TRUE(done.wait(5000)) << c.what;
            EXPECT_EQ(done.first().first().toInt(), e.expected) << c.what << ", exchange " << n;
            if (e.expected == result::Good) {
                EXPECT_EQ(tr.ReplyData()[0], e.data) << c.what << ", exchange " << n;
            }
            ++n;
        }
    }
}

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry the capture
// object.
QStringList* capturedLog = nullptr;

// Drops messages while no capture is alive.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (capturedLog)
        capturedLog->append(message);
}

// Every message of the link's category, debug included, for the life of the object.
struct LinkLogCapture {
    // Installs the handler and turns on debug and info for the link's category. The previous
    // handler is kept for the destructor.
    LinkLogCapture()
    {
        capturedLog = &lines;
        previous = qInstallMessageHandler(captureLog);
        QLoggingCategory::setFilterRules(QStringLiteral("qor.link.debug=true\nqor.link.info=true"));
    }
    // Undoes the constructor in reverse: the filter rules first, then the handler, then the target
    // list.
    ~LinkLogCapture()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        capturedLog = nullptr;
    }
    QStringList lines;
    QtMessageHandler previous = nullptr;
};

} // namespace

// A reply that is dropped late or answers another request may carry the user codes: the log says
// which step and record it was and how long, never what it held.
TEST(LinkLog, RepliesAreNamedNotPrinted)
{
    const QByteArray codes("482913604112");
    // Step 28 frame: 12 code bytes and 24 '0' bytes make 36 DATA bytes, so 43 bytes of frame, the
    // length the log line must name.
    const auto codesBlock = [&](quint8 record) { return SimPanel::makeFrame(record, 28, codes + QByteArray(24, '0')); };
    LinkLogCapture log;
    FakeTransport link;
    Transactor tr;
    tr.setTransport(&link);
    tr.setSerialTimeoutMs(40);
    // Record 0 goes unanswered and is retried. Record 1 gets record 0's late copy in front of its
    // own. Record 2 gets a frame for record 5, which answers no request.
    const struct {
        quint8 record;
        QByteArray arrival;
        int expected;
    } run[] = {
        {0, {}, result::NoReply},
        {0, codesBlock(0), result::Good},
        {1, codesBlock(0) + codesBlock(1), result::Good}, // the first attempt's late copy is dropped
        {2, codesBlock(5), result::BadReply},             // answers no request
    };
    for (const auto& e : run) {
        QSignalSpy done(&tr, &Transactor::transactDone);
        tr.Transact(28, e.record, readData(), 0);
        if (!e.arrival.isEmpty())
            link.arrive(e.arrival);
        ASSERT_TRUE(done.wait(5000)) << int(e.record);
        EXPECT_EQ(done.first().first().toInt(), e.expected) << int(e.record);
    }
    const QString all = log.lines.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("late reply dropped: step 28 record 0, 43 bytes"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("reply does not answer the request: step 28 record 5"))) << all.toStdString();
    // The first six code bytes must not appear in the log as text, as spaced hex or as plain hex,
    // in any letter case.
    for (const QByteArray& leak : {codes.left(6), codes.left(6).toHex(' '), codes.left(6).toHex()})
        EXPECT_FALSE(all.contains(QString::fromLatin1(leak), Qt::CaseInsensitive)) << leak.constData();
}

TEST(SerialTimeout, BytesWaitingUnreadAreNotASilence)
{
    FakeTransport link;
    Transactor tr;
    tr.setTransport(&link);
    // 20 ms, so the time-out fires while the bytes still sit unread.
    tr.setSerialTimeoutMs(20);
    QSignalSpy done(&tr, &Transactor::transactDone);
    tr.Transact(5, 1, readData(), 0);
    // The reply reached the port, but the busy event loop has not read it when the time-out fires.
    link.unread = record(1);
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(done.first().first().toInt(), result::Good);
    // 'b' is record(1)'s filler.
    EXPECT_EQ(tr.ReplyData()[0], 'b');
}

TEST(SerialTimeout, PartialReplyIsJudgedAfterTimeOut)
{
    struct Case {
        QByteArray bytes;
        int expected;
        QByteArray replyData; // first bytes of ReplyData when good
    };
    const QByteArray good = SimPanel::makeFrame(0, 5, QByteArray("abcdefghij"));
    QByteArray overstated = good;
    // Announces 64 DATA bytes while 10 arrive. The checksum at size - 2 is recomputed, so only the
    // length is wrong.
    overstated[2] = char(64); // announces 64 DATA bytes, 10 arrive
    overstated[overstated.size() - 2] = char(FrameChecksum(overstated, int(overstated.size())));
    // With the 30 ms time-out: no byte at all is NoReply, while a few bytes or a frame shorter
    // than its DATALENGTH are BadReply.
    const Case cases[] = {
        {QByteArray(), result::NoReply, {}},
        {good.left(1), result::BadReply, {}},
        {good.left(6), result::BadReply, {}},
        {overstated, result::BadReply, {}}, // shorter than its DATALENGTH says
    };
    for (const Case& c : cases) {
        FakeTransport link;
        Transactor tr;
        tr.setTransport(&link);
        tr.setSerialTimeoutMs(30);
        QSignalSpy done(&tr, &Transactor::transactDone);
        tr.Transact(5, 0, readData(), 0);
        if (!c.bytes.isEmpty())
            link.arrive(c.bytes);
        ASSERT_TRUE(done.wait(5000));
        EXPECT_EQ(done.first().first().toInt(), c.expected) << c.bytes.toHex().constData();
        if (c.expected == result::Good) {
            EXPECT_EQ(tr.ReplyData(), c.replyData);
        }
    }
}

TEST_F(SerialExchange, ShortReplyCodes)
{
    // Only 0x00 resets the retries. 0x81 is KeypadInUse for step 1 but Good for steps 5 and 0.
    // 0x83, 0x02 and 0xFF are BadReply. Whatever the result, the code lands in ReplyData[0].
    struct Case {
        quint8 code;
        quint16 command;
        int expected;
        bool resets;
    } cases[] = {
        {0x00, 5, result::Good, true},
        {0x01, 5, result::Refused, false},
        {0x80, 5, result::Refused, false},
        {0x81, 1, result::KeypadInUse, false},
        {0x81, 5, result::Good, false},
        {0x81, 0, result::Good, false},
        {0x82, 5, result::RemoteDisabled, false},
        {0x83, 5, result::BadReply, false},
        {0x02, 5, result::BadReply, false},
        {0xFF, 1, result::BadReply, false},
    };
    for (const Case& c : cases) {
        // A new spy per case, so each count covers one exchange.
        QSignalSpy reset(&tr, &Transactor::retriesReset);
        start(c.command, 0);
        link.arrive(SimPanel::makeShortReply(c.code));
        EXPECT_EQ(result(), c.expected) << int(c.code) << " to step " << c.command;
        EXPECT_EQ(reset.count(), c.resets ? 1 : 0);
        EXPECT_EQ(quint8(tr.ReplyData()[0]), c.code);
    }
}

TEST(Transact, NoLinkAsksForOneAndReportsNothingSent)
{
    Transactor tr;
    // Without a transport, the call asks for a connection once and reports NotSent.
    QSignalSpy need(&tr, &Transactor::needConnection);
    EXPECT_EQ(transact(tr, 5, 0, readData(), 0), result::NotSent);
    EXPECT_EQ(need.count(), 1);
}

TEST(Transact, NothingSentOrPortNotReopened)
{
    // Once with a closed link that cannot reopen, and once with a link whose send takes no bytes.
    // Both give NotSent with nothing recorded as sent.
    for (bool reopenFails : {true, false}) {
        FakeTransport link;
        Transactor tr;
        tr.setTransport(&link);
        if (reopenFails) {
            link.close();
            link.openSucceeds = false;
        } else {
            link.acceptSends = false;
        }
        EXPECT_EQ(transact(tr, 5, 0, readData(), 0), result::NotSent);
        EXPECT_TRUE(link.sent.isEmpty());
    }
}

TEST(Transact, ClosedPortIsReopenedBeforeTheRequest)
{
    FakeTransport link;
    Transactor tr;
    tr.setTransport(&link);
    link.close();
    QSignalSpy done(&tr, &Transactor::transactDone);
    tr.Transact(5, 0, readData(), 0);
    // The open happens inside Transact, before the request is sent.
    EXPECT_EQ(link.openCalls, 1);
    ASSERT_EQ(link.sent.size(), 1);
    link.arrive(SimPanel::makeShortReply(0));
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(done.first().first().toInt(), result::Good);
}

TEST(Transact, SecondCallWhileBusyDoesNotDisturbTheFirst)
{
    FakeTransport link;
    Transactor tr;
    tr.setTransport(&link);
    tr.setSerialTimeoutMs(60000);
    QSignalSpy done(&tr, &Transactor::transactDone);
    tr.Transact(5, 0, readData(), 0);
    // Refused while the first exchange waits. Its NotSent comes first, and the first exchange
    // stays busy until its reply arrives.
    tr.Transact(6, 0, readData(), 0);
    EXPECT_EQ(link.sent.size(), 1);
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(done.first().first().toInt(), result::NotSent);
    EXPECT_TRUE(tr.busy());
    link.arrive(SimPanel::makeShortReply(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 2; }, 5000));
    EXPECT_EQ(done.at(1).first().toInt(), result::Good);
    EXPECT_FALSE(tr.busy());
}

TEST(Transact, LinkRemovedDuringTheExchange)
{
    FakeTransport link;
    Transactor tr;
    tr.setTransport(&link);
    tr.setSerialTimeoutMs(60000);
    QSignalSpy done(&tr, &Transactor::transactDone);
    tr.Transact(5, 0, readData(), 0);
    // Taking the link away mid-exchange ends it with NoReply long before the 60 s time-out.
    tr.setTransport(nullptr);
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(done.first().first().toInt(), result::NoReply);
}

TEST(Transact, MonitorSeesRequestReplyAndComputedChecksumOnlyWhileVisible)
{
    FakeTransport link;
    FrameMonitor monitor;
    Transactor tr;
    tr.setTransport(&link);
    tr.setFrameMonitor(&monitor);
    tr.setSerialTimeoutMs(60000);

    QSignalSpy done(&tr, &Transactor::transactDone);
    tr.Transact(5, 0, readData(), 0);
    link.arrive(SimPanel::makeShortReply(0));
    ASSERT_TRUE(done.wait(5000));
    // While the monitor is hidden, nothing is written to it.
    EXPECT_TRUE(monitor.lines().isEmpty());

    monitor.setVisible(true);
    tr.Transact(5, 0, readData(), 0);
    const QByteArray r = SimPanel::makeShortReply(0);
    link.arrive(r);
    ASSERT_TRUE(done.wait(5000));
    // The request's dump, the reply's dump and the computed checksum line; both frames are 8
    // bytes.
    const QStringList expected = DumpFrame(BuildFrame(5, 0, 0, readData()), 8, DumpKind::Sent)
                                 + DumpFrame(r, 8, DumpKind::Received)
                                 + QStringList{computedChecksumLine(r, 8)};
    EXPECT_EQ(monitor.lines(), expected);

    // Silence: the "No byte receive" line and no computed checksum.
    monitor.clear();
    // A short time-out, so the silent exchange below ends quickly.
    tr.setSerialTimeoutMs(20);
    tr.Transact(5, 0, readData(), 0);
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(monitor.lines().last(), QStringLiteral("---------- No byte receive ------------"));
}

namespace {

// Fixture with a hand-driven cloud link. Requests go out wrapped in CloudEnvelope and replies come
// back through envelopeArrived, with a 60 s cloud time-out.
class CloudExchange : public ::testing::Test {
protected:
    CloudExchange()
    {
        tr.setTransport(&link);
        tr.setCloudTimeoutMs(60000);
    }
    int exchange(quint16 command, quint8 record, const QByteArray& replyFrame)
    {
        QSignalSpy done(&tr, &Transactor::transactDone);
        tr.Transact(command, record, readData(), 0);
        EXPECT_EQ(link.sent.last(), CloudEnvelope(BuildFrame(command, record, 0, readData())));
        link.arriveEnvelope(CloudEnvelope(replyFrame));
        // Returns -1 when no result comes within 5 s.
        if (!done.wait(5000))
            return -1;
        return done.first().first().toInt();
    }

    FakeTransport link{PanelTransport::Kind::Cloud};
    Transactor tr;
};

} // namespace

TEST_F(CloudExchange, MatchingRules)
{
    struct Case {
        const char* what;
        QByteArray reply;
        quint16 command;
        quint8 record;
        int expected;
    };
    QByteArray badSum = reply(5, 2, QByteArray(64, 'a'));
    // Flips the low bit of the checksum byte at size - 2.
    badSum[badSum.size() - 2] = char(quint8(badSum[badSum.size() - 2]) ^ 1);
    // On the cloud path, a frame for another step or record, or one with a bad checksum, gives
    // NotSent where serial gives BadReply. 0x83 is BadReply except in answer to the login, step 0.
    const Case cases[] = {
        {"match", reply(5, 2, QByteArray(64, 'a')), 5, 2, result::Good},
        {"direction bit ignored", reply(5, 0x80 | 2, QByteArray(64, 'a')), 5, 2, result::Good},
        {"other record", reply(5, 3, QByteArray(64, 'a')), 5, 2, result::NotSent},
        {"other step", reply(6, 2, QByteArray(64, 'a')), 5, 2, result::NotSent},
        {"bad checksum", badSum, 5, 2, result::NotSent},
        {"write acknowledged", SimPanel::makeShortReply(0x00, 0x82), 5, 2, result::Good},
        {"refused", SimPanel::makeShortReply(0x80), 5, 2, result::Refused},
        {"keypad on status step", SimPanel::makeShortReply(0x81, 1), 1, 2, result::KeypadInUse},
        {"remote disabled", SimPanel::makeShortReply(0x82), 5, 2, result::RemoteDisabled},
        {"wrong data", SimPanel::makeShortReply(0x83), 5, 2, result::BadReply},
        // A login reply matches its request: the answer reaches ReplyData as data.
        {"login answer", SimPanel::makeShortReply(0x83), 0, 0, result::Good},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exchange(c.command, c.record, c.reply), c.expected) << c.what;
}

TEST_F(CloudExchange, ReplyDataIsOverwrittenNotCleared)
{
    ASSERT_EQ(exchange(5, 0, reply(5, 0, QByteArray(64, 'a'))), result::Good);
    QSignalSpy reset(&tr, &Transactor::retriesReset);
    // Only 10 DATA bytes arrive. They overwrite the first 10 of ReplyData, and the other 54 'a'
    // bytes from before stay.
    ASSERT_EQ(exchange(5, 1, reply(5, 1, QByteArray(10, 'b'))), result::Good);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(tr.ReplyData().left(64), QByteArray(10, 'b') + QByteArray(54, 'a'));
}

TEST_F(CloudExchange, SilenceGivesRetryLineAndNoReply)
{
    tr.setCloudTimeoutMs(30);
    QSignalSpy lines(&tr, &Transactor::progressLine);
    // Arrives before any exchange starts, so it is ignored, and the exchange below gets NoReply
    // after 30 ms.
    link.arriveEnvelope(CloudEnvelope(reply(5, 0, QByteArray(64, 'x')))); // nobody waits: ignored
    EXPECT_EQ(transact(tr, 5, 0, readData(), 0), result::NoReply);
    // Silence emits exactly one progress line.
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines.first().first().toString(), QStringLiteral("retry to send..."));
}
