// Exchanges over the real serial transport and a real pseudo-terminal, against the simulated panel.

#include "LinkTestSupport.h"

#include "common/PrivatePortName.h"

#include "link/Frame.h"
#include "link/FrameMonitor.h"
#include "link/SerialTransport.h"
#include "link/Transactor.h"
#include "panel-sim/PtySimServer.h"
#include "panel-sim/SimDirectTransport.h"
#include "panel-sim/SimPanel.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <map>

using namespace qor;
using namespace qor::test;

namespace {

// The serial time-out for every PtyLink test. It is shorter than the 250 ms of late(250), so those
// replies always miss their own exchange.
constexpr int TimeOutMs = 100;

// Fixture with a real SerialTransport opened on the simulator's private name and a Transactor
// driving it. The panel answers unwritten records with patternSeed, so each step and record gives
// recognisable data.
class PtyLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel.setSeedFunction(&SimPanel::patternSeed);
        server = std::make_unique<PtySimServer>(&panel);
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
        portName = std::make_unique<qor::testing::PrivatePortName>(server->slavePath());
        ASSERT_FALSE(portName->path().isEmpty());
        serial.setPortName(portName->path());
        ASSERT_TRUE(serial.open()) << serial.errorText().toStdString();
        // tr keeps a pointer to serial and is declared after it, so it is destroyed first.
        tr.setTransport(&serial);
        tr.setSerialTimeoutMs(TimeOutMs);
    }

    SimPanel panel;
    std::unique_ptr<PtySimServer> server;
    std::unique_ptr<qor::testing::PrivatePortName> portName; // what the transport opens
    SerialTransport serial;
    Transactor tr;
};

// What a read of step 5, and of the status step 1, gives under each failure mode.
struct Expected {
    int read;
    int statusRead;
};

// EveryFailureMode looks up each mode by its name() and fails on a missing key, so every mode that
// simFailureModes yields needs a row here. The table is built once, on first call.
const std::map<QString, Expected>& serialExpectations()
{
    // Only the status step turns code 0x81 into KeypadInUse. On the wire, frames that are damaged,
    // cut short, for another record or shorter than announced are all BadReply. Under
    // silentFirst(2), the read and the status read are the two requests that go unanswered.
    static const std::map<QString, Expected> table = {
        {QStringLiteral("none"), {result::Good, result::Good}},
        {QStringLiteral("silent"), {result::NoReply, result::NoReply}},
        {QStringLiteral("silentFirst(2)"),
         {result::NoReply, result::NoReply}}, // then answers: see SilentFirstThenAnswers
        {QStringLiteral("shortReply(0x00)"), {result::Good, result::Good}},
        {QStringLiteral("shortReply(0x01)"), {result::Refused, result::Refused}},
        {QStringLiteral("shortReply(0x80)"), {result::Refused, result::Refused}},
        {QStringLiteral("shortReply(0x81)"), {result::Good, result::KeypadInUse}},
        {QStringLiteral("shortReply(0x82)"), {result::RemoteDisabled, result::RemoteDisabled}},
        {QStringLiteral("shortReply(0x83)"), {result::BadReply, result::BadReply}},
        {QStringLiteral("shortReply(0x47)"), {result::BadReply, result::BadReply}},
        {QStringLiteral("badChecksum"), {result::BadReply, result::BadReply}},
        {QStringLiteral("truncated(1)"), {result::BadReply, result::BadReply}},
        {QStringLiteral("truncated(2)"), {result::BadReply, result::BadReply}},
        {QStringLiteral("truncated(3)"), {result::BadReply, result::BadReply}},
        {QStringLiteral("truncated(4)"), {result::BadReply, result::BadReply}},
        {QStringLiteral("truncated(5)"), {result::BadReply, result::BadReply}},
        {QStringLiteral("truncated(6)"), {result::BadReply, result::BadReply}},
        {QStringLiteral("wrongRecord"),
         {result::BadReply, result::BadReply}},                   // a reply for another record does not fit
        {QStringLiteral("halves"), {result::Good, result::Good}}, // only the relay splits
        {QStringLiteral("surplus"), {result::Good, result::Good}},
        {QStringLiteral("overlong"), {result::BadReply, result::BadReply}}, // shorter than its DATALENGTH
        {QStringLiteral("late(250)"), {result::NoReply, result::NoReply}},
        // The first reply comes with the second request's: dropped as late, the second is taken.
        {QStringLiteral("lateJoined"), {result::NoReply, result::Good}},
    };
    return table;
}

// The same through the relay path (in-process link in cloud mode).
const std::map<QString, Expected>& cloudExpectations()
{
    // Unlike serial, relayed frames with a bad checksum, truncated frames, frames for the wrong
    // record and overlong frames come back NotSent. lateJoined gives NoReply twice because its
    // envelope carries only the first, late reply.
    static const std::map<QString, Expected> table = {
        {QStringLiteral("none"), {result::Good, result::Good}},
        {QStringLiteral("silent"), {result::NoReply, result::NoReply}},
        {QStringLiteral("silentFirst(2)"), {result::NoReply, result::NoReply}},
        {QStringLiteral("shortReply(0x00)"), {result::Good, result::Good}},
        {QStringLiteral("shortReply(0x01)"), {result::Refused, result::Refused}},
        {QStringLiteral("shortReply(0x80)"), {result::Refused, result::Refused}},
        {QStringLiteral("shortReply(0x81)"), {result::Good, result::KeypadInUse}},
        {QStringLiteral("shortReply(0x82)"), {result::RemoteDisabled, result::RemoteDisabled}},
        {QStringLiteral("shortReply(0x83)"), {result::BadReply, result::BadReply}},
        {QStringLiteral("shortReply(0x47)"), {result::BadReply, result::BadReply}},
        {QStringLiteral("badChecksum"), {result::NotSent, result::NotSent}},
        {QStringLiteral("truncated(1)"), {result::NotSent, result::NotSent}},
        {QStringLiteral("truncated(2)"), {result::NotSent, result::NotSent}},
        {QStringLiteral("truncated(3)"), {result::NotSent, result::NotSent}},
        {QStringLiteral("truncated(4)"), {result::NotSent, result::NotSent}},
        {QStringLiteral("truncated(5)"), {result::NotSent, result::NotSent}},
        {QStringLiteral("truncated(6)"), {result::NotSent, result::NotSent}},
        {QStringLiteral("wrongRecord"),
         {result::NotSent, result::NotSent}}, // the relay path checks the record
        {QStringLiteral("halves"), {result::Good, result::Good}},
        {QStringLiteral("surplus"), {result::Good, result::Good}},
        {QStringLiteral("overlong"), {result::NotSent, result::NotSent}},
        {QStringLiteral("late(250)"), {result::NoReply, result::NoReply}},
        // One envelope carries only the first of the two replies: the late one, dropped.
        {QStringLiteral("lateJoined"), {result::NoReply, result::NoReply}},
    };
    return table;
}

} // namespace

TEST_F(PtyLink, GoodReadFillsReplyData)
{
    FrameMonitor monitor;
    monitor.setVisible(true);
    tr.setFrameMonitor(&monitor);
    EXPECT_EQ(transact(tr, 5, 1, readData(), 0), result::Good);
    // ReplyData holds the seed's data followed by 64 zero bytes.
    EXPECT_EQ(tr.ReplyData(), SimPanel::patternSeed(5, 1) + QByteArray(64, '\0'));
    ASSERT_EQ(panel.receivedFrames().size(), 1);
    // The panel received exactly one frame, byte for byte the request that BuildFrame makes.
    EXPECT_EQ(panel.receivedFrames().first(), BuildFrame(5, 1, 0, readData()));
    const QByteArray expectedReply = SimPanel::makeFrame(1, 5, SimPanel::patternSeed(5, 1));
    // Skipping the first ten lines leaves the reply's dump and the computed checksum line. The 71
    // is 64 DATA bytes plus the 7 bytes of frame around them.
    EXPECT_EQ(monitor.lines().mid(10), DumpFrame(expectedReply, 71, DumpKind::Received)
                                           + QStringList{computedChecksumLine(expectedReply, 71)});
}

TEST_F(PtyLink, WriteIsAcknowledgedAndReadBack)
{
    QSignalSpy reset(&tr, &Transactor::retriesReset);
    const QByteArray block(64, char(0x5A));
    // Direction 1 writes 64 bytes of 0x5A to step 7, record 3. The good acknowledgement resets the
    // retries exactly once.
    EXPECT_EQ(transact(tr, 7, 3, block, 1), result::Good);
    EXPECT_EQ(reset.count(), 1);
    // The acknowledgement's code lands in ReplyData[0]; 0x00 means accepted.
    EXPECT_EQ(quint8(tr.ReplyData()[0]), 0x00);
    EXPECT_EQ(panel.record(7, 3), block);
    EXPECT_EQ(transact(tr, 7, 3, readData(), 0), result::Good);
    EXPECT_EQ(tr.ReplyData().left(64), block);
}

TEST_F(PtyLink, EveryFailureMode)
{
    for (const SimFailureMode& mode : simFailureModes()) {
        const auto it = serialExpectations().find(mode.name());
        ASSERT_NE(it, serialExpectations().end()) << "no expectation for " << mode.name().toStdString();
        // The mode stays set for both exchanges, so each row's two results come from one mode.
        panel.setFailureMode(mode);
        EXPECT_EQ(transact(tr, 5, 2, readData(), 0), it->second.read) << mode.name().toStdString();
        EXPECT_EQ(transact(tr, 1, 2, readData(), 0), it->second.statusRead) << mode.name().toStdString();
        // Late replies leave first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server->pendingReplies() == 0; }, 3000))
            << mode.name().toStdString();
    }
}

TEST_F(PtyLink, SilentFirstThenAnswers)
{
    // The first two requests go unanswered, and the third gets its reply inside the 100 ms
    // time-out.
    panel.setFailureMode(SimFailureMode::silentFirst(2));
    EXPECT_EQ(transact(tr, 5, 0, readData(), 0), result::NoReply);
    EXPECT_EQ(transact(tr, 5, 0, readData(), 0), result::NoReply);
    EXPECT_EQ(transact(tr, 5, 0, readData(), 0), result::Good);
}

TEST_F(PtyLink, LateRepliesAtWireTiming)
{
    // Every reply 250 ms late against a 100 ms time-out: each record needs a second request, the
    // late reply answers it, and the second request's reply then arrives while the next record
    // waits. Every record must still get its own data.
    server->setWireTimeEmulation(true);
    panel.setFailureMode(SimFailureMode::late(250));
    for (quint8 record = 0; record < 4; ++record) {
        std::optional<int> result;
        int attempts = 0;
        do {
            result = transact(tr, 5, record, readData(), 0);
            ++attempts;
        } while (result == 10 && attempts < 5);
        EXPECT_EQ(result, result::Good) << int(record);
        // Checking the data, not only the result, shows the record did not take an earlier
        // record's late reply.
        EXPECT_EQ(tr.ReplyData().left(64), SimPanel::patternSeed(5, record)) << int(record);
    }
}

TEST_F(PtyLink, LoginCodeChecked)
{
    // The configured code is four digits; the request carries it padded with two zero bytes to
    // six.
    panel.setLoginCode(QStringLiteral("1234"));
    EXPECT_EQ(transact(tr, 0, 0, QByteArray("1234\0\0", 6), 0), result::Good);
    EXPECT_EQ(quint8(tr.ReplyData()[0]), 0x00);
    // The refusal arrives as an 8-byte status reply.
    EXPECT_EQ(transact(tr, 0, 0, QByteArray("9999\0\0", 6), 0), result::Refused);
}

TEST_F(PtyLink, PortGoneWhileClosedBetweenTransfers)
{
    EXPECT_EQ(transact(tr, 5, 0, readData(), 0), result::Good);
    // Closes the port the way the end of a transfer does, so the next exchange must reopen it.
    serial.close(); // end of a transfer
    const QString path = portName->path();
    portName->remove();
    server.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
    // The kernel hands the freed pseudo-terminal to whoever asks next, here another simulator.
    SimPanel otherPanel;
    PtySimServer other(&otherPanel);
    ASSERT_TRUE(other.start()) << other.errorText().toStdString();
    // Reopening by the removed name fails. The result is NotSent, the port stays closed with an
    // error text, and the new simulator sees nothing.
    EXPECT_EQ(transact(tr, 5, 0, readData(), 0), result::NotSent);
    EXPECT_FALSE(serial.isOpen());
    EXPECT_FALSE(serial.errorText().isEmpty());
    EXPECT_TRUE(otherPanel.receivedFrames().isEmpty());
}

TEST_F(PtyLink, PortGoneWhileOpen)
{
    EXPECT_EQ(transact(tr, 5, 0, readData(), 0), result::Good);
    // The spy is created before the port goes away, so the signal cannot be missed.
    QSignalSpy lost(&serial, &PanelTransport::connectionLost);
    portName->remove();
    server.reset();
    // The signal may already have fired during server.reset(), so the count is checked before
    // waiting.
    ASSERT_TRUE(lost.count() > 0 || lost.wait(5000));
    EXPECT_FALSE(serial.isOpen());
    SimPanel otherPanel;
    PtySimServer other(&otherPanel);
    ASSERT_TRUE(other.start()) << other.errorText().toStdString();
    EXPECT_EQ(transact(tr, 5, 0, readData(), 0), result::NotSent);
    EXPECT_TRUE(otherPanel.receivedFrames().isEmpty());
}

TEST_F(PtyLink, MalformedRequestIsNotAnswered)
{
    QSignalSpy malformed(&panel, &SimPanel::malformedRequest);
    QByteArray bad = BuildFrame(5, 0, 0, readData());
    // Flips the low bit of byte 6, the checksum of this 8-byte request, so only the checksum is
    // wrong.
    bad[6] = char(quint8(bad[6]) ^ 1);
    // Sent straight through the transport, past the transactor, so no exchange waits for an
    // answer.
    ASSERT_EQ(serial.send(bad), bad.size());
    ASSERT_TRUE(malformed.wait(5000));
    // Nothing came back: the next exchange gets its own reply only.
    EXPECT_EQ(transact(tr, 5, 1, readData(), 0), result::Good);
    EXPECT_EQ(tr.ReplyData().left(64), SimPanel::patternSeed(5, 1));
    EXPECT_EQ(panel.malformedCount(), 1);
    // The malformed frame also counts among received frames, hence two.
    EXPECT_EQ(panel.receivedFrames().size(), 2);
}

TEST_F(PtyLink, WireTimeEmulationStillDeliversEverything)
{
    // Replies are paced as on a real line and must still fit inside the 100 ms time-out for
    // records 0 to 2.
    server->setWireTimeEmulation(true);
    for (quint8 record = 0; record < 3; ++record) {
        EXPECT_EQ(transact(tr, 5, record, readData(), 0), result::Good);
        EXPECT_EQ(tr.ReplyData().left(64), SimPanel::patternSeed(5, record));
    }
}

TEST(CloudPath, EveryFailureMode)
{
    SimPanel panel;
    panel.setSeedFunction(&SimPanel::patternSeed);
    // An in-process link in cloud mode: no pseudo-terminal, and the cloud time-out of 50 ms
    // applies instead of the serial one.
    SimDirectTransport link(&panel, PanelTransport::Kind::Cloud);
    Transactor tr;
    tr.setTransport(&link);
    tr.setCloudTimeoutMs(50);
    for (const SimFailureMode& mode : simFailureModes()) {
        const auto it = cloudExpectations().find(mode.name());
        ASSERT_NE(it, cloudExpectations().end()) << "no expectation for " << mode.name().toStdString();
        panel.setFailureMode(mode);
        EXPECT_EQ(transact(tr, 5, 2, readData(), 0), it->second.read) << mode.name().toStdString();
        EXPECT_EQ(transact(tr, 1, 2, readData(), 0), it->second.statusRead) << mode.name().toStdString();
        // Waits until no reply of the mode is still pending, so none of them leaks into the next
        // mode's exchanges.
        EXPECT_TRUE(QTest::qWaitFor([&] { return link.pendingReplies() == 0; }, 3000))
            << mode.name().toStdString();
    }
}

TEST(CloudPath, ReadAndWriteThroughEnvelopes)
{
    SimPanel panel;
    SimDirectTransport link(&panel, PanelTransport::Kind::Cloud);
    Transactor tr;
    tr.setTransport(&link);
    QSignalSpy reset(&tr, &Transactor::retriesReset);
    // Writes 64 bytes of 'n' to step 24, record 4, then reads them back, using the default cloud
    // time-out.
    EXPECT_EQ(transact(tr, 24, 4, QByteArray(64, 'n'), 1), result::Good);
    EXPECT_EQ(transact(tr, 24, 4, readData(), 0), result::Good);
    EXPECT_EQ(tr.ReplyData().left(64), QByteArray(64, 'n'));
    // Both the write's acknowledgement and the good read reset the retries.
    EXPECT_EQ(reset.count(), 2);
}
