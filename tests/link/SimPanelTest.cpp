// The simulated panel itself: its memory, login, status and event pages, malformed requests, the
// failure-mode names, and cutting frames out of a byte stream.

#include "link/Frame.h"
#include "panel-sim/SimFrameStream.h"
#include "panel-sim/SimPanel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "common/ProgramPath.h"
#include "link/SerialTransport.h"

using namespace qor;

namespace {

// Byte 2 is DATALENGTH and DATA starts at offset 5; a 71-byte reply with reply[2] == 64 gives
// bytes 5 to 68. The quint8 cast keeps lengths above 127 from turning negative.
QByteArray dataOf(const QByteArray& reply)
{
    return reply.mid(5, quint8(reply[2]));
}

// Builds a read request (direction 0, one zero DATA byte) and hands it straight to the panel, with
// no transport in between.
QByteArray read(SimPanel& panel, quint8 step, quint8 record)
{
    return panel.handleRequest(BuildFrame(step, record, 0, QByteArray(1, '\0')));
}

} // namespace

TEST(SimPanel, ReadsReturnWhatWritesStoredElseTheSeed)
{
    SimPanel panel;
    // With no seed function set, an unwritten record reads as 64 zero bytes.
    EXPECT_EQ(dataOf(read(panel, 24, 3)), QByteArray(64, '\0'));
    // Step 28 answers with 36 DATA bytes instead of 64.
    EXPECT_EQ(dataOf(read(panel, 28, 0)).size(), 36);

    // This seed fills a record with step + record: 24 + 3 = 27 here, and 24 + 4 = 28 for the
    // unwritten record checked below.
    panel.setSeedFunction([](int step, int record) { return QByteArray(64, char(step + record)); });
    EXPECT_EQ(dataOf(read(panel, 24, 3)), QByteArray(64, char(27)));

    // A write is answered with an 8-byte status reply whose bytes 4 and 5 are both zero.
    const QByteArray ack = panel.handleRequest(BuildFrame(24, 3, 1, QByteArray(64, 'u')));
    EXPECT_EQ(ack.size(), 8);
    EXPECT_EQ(quint8(ack[4]), 0x00);
    EXPECT_EQ(quint8(ack[5]), 0x00);
    EXPECT_TRUE(isValidFrame(ack));
    const QByteArray reply = read(panel, 24, 3);
    EXPECT_TRUE(isValidFrame(reply));
    // In a reply, byte 3 holds the record and byte 4 the step; makeFrame takes them in that order
    // too.
    EXPECT_EQ(quint8(reply[3]), 3);
    EXPECT_EQ(quint8(reply[4]), 24);
    EXPECT_EQ(dataOf(reply), QByteArray(64, 'u'));
    EXPECT_EQ(dataOf(read(panel, 24, 4)), QByteArray(64, char(28)));
    EXPECT_TRUE(panel.hasStoredRecord(24, 3));
    EXPECT_EQ(panel.memory().value(24).size(), 4);
}

TEST(SimPanel, LoginChecksTheCode)
{
    struct Case {
        std::optional<QString> configured;
        QByteArray presented;
        quint8 answer;
    } cases[] = {
        {std::nullopt, QByteArray("999999"), 0x00},
        {QStringLiteral("123456"), QByteArray("123456"), 0x00},
        {QStringLiteral("1234"), QByteArray("1234\0\0", 6), 0x00},
        {QStringLiteral("1234"), QByteArray("123400"), 0x80},
        {QString(), QByteArray(6, '\0'), 0x00},
        {QString(), QByteArray("1"), 0x80},
    };
    for (const Case& c : cases) {
        SimPanel panel;
        if (c.configured)
            panel.setLoginCode(*c.configured);
        const QByteArray reply = panel.handleRequest(BuildFrame(0, 0, 0, c.presented));
        // The answer is always an 8-byte status reply: byte 4 is zero and byte 5 holds the answer.
        ASSERT_EQ(reply.size(), 8);
        EXPECT_EQ(quint8(reply[4]), 0x00);
        EXPECT_EQ(quint8(reply[5]), c.answer) << c.presented.constData();
    }
}

TEST(SimPanel, StatusImageCarriesTheModel)
{
    SimPanel panel;
    panel.setModelId(6);
    QByteArray image;
    for (quint8 r = 0; r < SimPanel::StatusRecords; ++r)
        image += dataOf(read(panel, 1, r));
    ASSERT_EQ(image.size(), 448);
    // The model sits in the low nibble of byte 60 of the status image, the same byte that the
    // program test reads after step 1, record 0.
    EXPECT_EQ(image[60] & 0x0F, 6);
    EXPECT_EQ(image.mid(50, 8), QByteArray("1.001.00"));
}

// Step 50 takes the page number as its single DATA byte. A page is 63 bytes: seven events of 9
// bytes each. With 10 events, page 0 is full and page 1 holds 3, which leaves 4 empty.
TEST(SimPanel, EventLogPages)
{
    SimPanel panel;
    panel.setEventCount(10);
    auto page = [&](int p) {
        const QByteArray reply = panel.handleRequest(BuildFrame(50, 0, 0, QByteArray(1, char(p))));
        EXPECT_EQ(quint8(reply[3]), 0x00);
        EXPECT_EQ(quint8(reply[4]), 50);
        return dataOf(reply);
    };
    auto emptyEvents = [](const QByteArray& events) {
        int n = 0;
        for (int e = 0; e < 7; ++e)
            n += events[e * 9] == 0;
        return n;
    };
    const QByteArray p0 = page(0);
    const QByteArray p1 = page(1);
    ASSERT_EQ(p0.size(), 63);
    EXPECT_EQ(emptyEvents(p0), 0);
    EXPECT_EQ(emptyEvents(p1), 4);
    EXPECT_EQ(p0, panel.eventLog().left(63));
    // Every synthetic event has a valid date.
    for (int k = 0; k < 10; ++k) {
        const char* e = panel.eventLog().constData() + k * 9;
        // Bytes 4 to 6 of each event are read as day, month and year after 2000, and bytes 2, 3
        // and 7 as a time.
        EXPECT_TRUE(QDate(2000 + e[6], e[5], e[4]).isValid()) << k;
        EXPECT_TRUE(QTime(e[2], e[3], e[7]).isValid()) << k;
    }
    // Pages beyond the log come back as 63 zero bytes.
    EXPECT_EQ(page(142), QByteArray(63, '\0'));
    EXPECT_EQ(page(200), QByteArray(63, '\0'));
}

TEST(SimPanel, MalformedRequestsAreLoggedNotAnswered)
{
    QByteArray badSum = BuildFrame(5, 0, 0, QByteArray(1, '\0'));
    badSum[6] = char(quint8(badSum[6]) ^ 1);
    QByteArray badLength = BuildFrame(5, 0, 0, QByteArray(1, '\0'));
    // DATALENGTH claims 2 while the frame carries 1 DATA byte.
    badLength[2] = 2;
    const QByteArray cases[] = {badSum, badLength, QByteArray("garbage"), QByteArray(),
                                BuildFrame(5, 0, 0, QByteArray(1, '\0')).left(7)};
    SimPanel panel;
    QSignalSpy malformed(&panel, &SimPanel::malformedRequest);
    for (const QByteArray& c : cases)
        EXPECT_TRUE(panel.handleRequest(c).isEmpty()) << c.toHex().constData();
    EXPECT_EQ(malformed.count(), int(std::size(cases)));
    EXPECT_EQ(panel.malformedCount(), int(std::size(cases)));
    // Malformed frames are recorded as received, but none counts as a request.
    EXPECT_EQ(panel.requestCount(), 0);
    EXPECT_EQ(panel.receivedFrames().size(), int(std::size(cases)));
}

TEST(SimFailureMode, EveryNameRoundTrips)
{
    QStringList names;
    for (const SimFailureMode& mode : simFailureModes()) {
        const QString name = mode.name();
        // Names must be unique, or fromName could not give back the mode each one came from.
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names << name;
        const auto parsed = SimFailureMode::fromName(name);
        ASSERT_TRUE(parsed.has_value()) << name.toStdString();
        EXPECT_EQ(*parsed, mode) << name.toStdString();
    }
    // The argument is read as a decimal number: 129 is 0x81.
    EXPECT_EQ(SimFailureMode::fromName(QStringLiteral("shortReply(129)")), SimFailureMode::shortReply(0x81));
    // Rejected: empty or unknown names, an argument on a mode that takes none, a missing or
    // non-numeric argument, and a negative count.
    for (const char* bad : {"", "nonsense", "silent(3)", "truncated", "truncated(x)", "silentFirst(-1)"})
        EXPECT_FALSE(SimFailureMode::fromName(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(SimFrameStream, CutsFramesOutOfAStream)
{
    const QByteArray a = BuildFrame(5, 0, 0, QByteArray(1, '\0'));
    const QByteArray b = BuildFrame(24, 1, 1, QByteArray(64, 'x'));
    SimFrameStream stream(50'000'000);

    // Split across deliveries, two frames in one delivery, garbage in front.
    auto pieces = stream.feed(a.left(3), 0);
    EXPECT_TRUE(pieces.isEmpty());
    pieces = stream.feed(a.mid(3) + b.left(10), 1'000'000);
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_TRUE(pieces[0].complete);
    EXPECT_EQ(pieces[0].bytes, a);
    // The piece is stamped with the time of the delivery that held its first byte (0), not the one
    // that completed it.
    EXPECT_EQ(pieces[0].firstByteNs, 0);
    // Rest of b, then the garbage "zz", then a whole: three pieces, and the garbage is marked
    // incomplete.
    pieces = stream.feed(b.mid(10) + QByteArray("zz") + a, 2'000'000);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0].bytes, b);
    EXPECT_FALSE(pieces[1].complete);
    EXPECT_EQ(pieces[1].bytes, QByteArray("zz"));
    EXPECT_EQ(pieces[2].bytes, a);

    // A partial frame followed by a pause is dropped, so it cannot swallow the next request.
    pieces = stream.feed(a.left(4), 10'000'000);
    EXPECT_TRUE(pieces.isEmpty());
    pieces = stream.feed(a, 100'000'000);
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_FALSE(pieces[0].complete);
    EXPECT_EQ(pieces[1].bytes, a);

    // An impossible DATALENGTH is not waited for.
    QByteArray impossible = a;
    // DATALENGTH 0x90 announces 144 DATA bytes. The stream cuts the bytes off at once as
    // incomplete and keeps nothing pending.
    impossible[2] = char(0x90);
    pieces = stream.feed(impossible, 200'000'000);
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_FALSE(pieces[0].complete);
    EXPECT_FALSE(stream.pending());
}

TEST(PanelSimProgram, PrintsItsPtyAndServesIt)
{
    const QString binary = qor::testing::programPath(QStringLiteral("panel-sim"));
    // Skipped rather than failed when the program is not next to the tests.
    if (!QFileInfo(binary).isExecutable())
        GTEST_SKIP() << "panel-sim not built";
    QProcess sim;
    sim.start(binary, {QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--login"),
                       QStringLiteral("4321")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.canReadLine() || sim.waitForReadyRead(5000));
    const QString line = QString::fromLocal8Bit(sim.readLine()).trimmed();
    // The program's first output line is "PTY " followed by the path; mid(4) keeps only the path.
    ASSERT_TRUE(line.startsWith(QStringLiteral("PTY /"))) << line.toStdString();

    SerialTransport serial;
    serial.setPortName(line.mid(4));
    ASSERT_TRUE(serial.open()) << serial.errorText().toStdString();
    Transactor tr;
    tr.setTransport(&serial);
    tr.setSerialTimeoutMs(200);
    // The same code the program was started with after --login.
    EXPECT_EQ(test::transact(tr, 0, 0, QByteArray("4321\0\0", 6), 0), result::Good);
    EXPECT_EQ(quint8(tr.ReplyData()[0]), 0x00);
    EXPECT_EQ(test::transact(tr, 1, 0, test::readData(), 0), result::Good);
    // Byte 60 of status record 0 holds the model given with --model.
    EXPECT_EQ(tr.ReplyData()[60], 3);
    serial.close();

    sim.terminate(); // SIGTERM: a clean exit
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
}
