// Frames, checksum, envelopes and the monitor's dump lines.

#include "common/Bytes.h"
#include "link/Frame.h"

#include <gtest/gtest.h>

using namespace qor;
using qor::testing::bytes;

namespace {

QString ch(int value)
{
    return QString(QChar(value));
}

} // namespace

TEST(FrameChecksum, KnownFrames)
{
    struct Case {
        QByteArray prefix;
        quint8 expected;
    } cases[] = {
        {bytes({0x02, 0x00, 0x01, 0x00, 0x01, 0x00}), 0x14},
        // The running sum passes 255: the carry is folded into bit 0.
        {bytes({0x02, 0x00, 0x01, 0x80, 0x09, 0x00}), 0x34},
    };
    for (const Case& c : cases) {
        QByteArray frame = c.prefix + bytes({0x00, 0x03});
        EXPECT_EQ(FrameChecksum(frame, int(frame.size())), c.expected) << frame.toHex().constData();
        EXPECT_LT(FrameChecksum(frame, int(frame.size())), 0x80);
    }
}

TEST(FrameChecksum, SeventhBitNeverSet)
{
    QByteArray frame(71, char(0xFF));
    EXPECT_LT(FrameChecksum(frame, int(frame.size())), 0x80);
    // A length beyond the bytes present counts only what is there.
    EXPECT_EQ(FrameChecksum(bytes({0x02}), 72), FrameChecksum(bytes({0x02, 0, 0}), 3));
}

TEST(BuildFrame, LayoutAndLengths)
{
    EXPECT_EQ(BuildFrame(1, 0, 0, bytes({0x00})), bytes({0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x14, 0x03}));
    EXPECT_EQ(BuildFrame(9, 0, 1, bytes({0x00})), bytes({0x02, 0x00, 0x01, 0x80, 0x09, 0x00, 0x34, 0x03}));

    const QByteArray write = BuildFrame(24, 15, 1, QByteArray(64, 'x'));
    ASSERT_EQ(write.size(), 71);
    EXPECT_EQ(quint8(write[2]), 64);
    EXPECT_EQ(quint8(write[3]), 0x80 | 15);
    EXPECT_EQ(quint8(write[4]), 24);
    EXPECT_TRUE(isValidFrame(write));

    EXPECT_EQ(BuildFrame(0, 0, 0, QByteArray(6, '1')).size(), 13);
    // Never more than 64 DATA bytes, never none.
    EXPECT_EQ(BuildFrame(2, 0, 1, QByteArray(100, 'x')).size(), 71);
    EXPECT_EQ(BuildFrame(2, 0, 0, QByteArray()).size(), 8);
}

TEST(IsValidFrame, Cases)
{
    const QByteArray good = BuildFrame(5, 1, 0, bytes({0x00}));
    QByteArray badStx = good;
    badStx[0] = 0x12;
    badStx[6] = char(FrameChecksum(badStx, 8));
    QByteArray badEnd = good;
    badEnd[7] = 0x04;
    QByteArray badSum = good;
    badSum[6] = char(quint8(badSum[6]) ^ 0x01);
    EXPECT_TRUE(isValidFrame(good));
    EXPECT_FALSE(isValidFrame(badStx));
    EXPECT_FALSE(isValidFrame(badEnd));
    EXPECT_FALSE(isValidFrame(badSum));
    for (int n = 0; n < 7; ++n)
        EXPECT_FALSE(isValidFrame(good.left(n), n)) << n;
    EXPECT_FALSE(isValidFrame(good, 9)); // count beyond the bytes
}

TEST(CloudEnvelope, LayoutAndSum)
{
    const QByteArray frame = bytes({0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x14, 0x03});
    const QByteArray env = CloudEnvelope(frame);
    ASSERT_EQ(env.size(), 263);
    EXPECT_EQ(env.left(5), bytes({0x02, 0x00, 0xFF, 0x00, 0x63}));
    EXPECT_EQ(env.mid(5, 8), frame);
    EXPECT_EQ(env.mid(13, 247), QByteArray(247, '\0'));
    // 0x02+0xFF+0x63 of the header, 0x02+0x01+0x01+0x14+0x03 of the frame.
    EXPECT_EQ(EnvelopeSum(env), 0x017F);
    EXPECT_EQ(quint8(env[260]), 0x01);
    EXPECT_EQ(quint8(env[261]), 0x7F);
    EXPECT_EQ(quint8(env[262]), 0x03);

    // The sum wraps at 65536.
    QByteArray ones(263, char(0xFF));
    EXPECT_EQ(EnvelopeSum(ones), quint16((260 * 255) & 0xFFFF));
}

TEST(CloudEnvelope, ReplyFrameExtraction)
{
    const QByteArray reply = BuildFrame(5, 3, 0, QByteArray(64, 'r'));
    EXPECT_EQ(replyFrameFromEnvelope(CloudEnvelope(reply)), reply);

    // A DATALENGTH larger than the envelope holds is bounded by the envelope.
    QByteArray env = CloudEnvelope(reply);
    env[7] = char(0xFF);
    EXPECT_EQ(replyFrameFromEnvelope(env).size(), 263 - 5);
    EXPECT_TRUE(replyFrameFromEnvelope(QByteArray(7, '\0')).isEmpty());
    EXPECT_EQ(replyFrameFromEnvelope(env.left(20)).size(), 15);
}

TEST(DumpFrame, EightByteFrameExactLines)
{
    const QByteArray frame = bytes({0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x14, 0x03});
    const QStringList expected = {
        QStringLiteral("------------------------------- TX ----------------------------------"),
        QStringLiteral("STX:                Array[0]   Hex:  02       Dec:  2         ascii: ") + ch(2),
        QStringLiteral("ADDRESS:       Array[1]   Hex:  00       Dec:  0         asci: ") + ch(0),
        QStringLiteral("DATALENGTH: Array[2]   Hex:  01       Dec:  1         asci: ") + ch(1),
        QStringLiteral("COMMAND1:   Array[3]   Hex:  00       Dec:  0         asci: ") + ch(0),
        QStringLiteral("COMMAND2:   Array[4]   Hex:  01       Dec:  1         asci: ") + ch(1),
        QStringLiteral("DATA:              Array[5]   Hex:  00       Dec:  0         asci: ") + ch(0),
        QStringLiteral("CHKSUM:         Array[6]   Hex:  14       Dec:  20         asci: ") + ch(0x14),
        QStringLiteral("ENDTX:            Array[7]   Hex:  03       Dec:  3         asci: ") + ch(3),
        QStringLiteral("------  byte: 8--------"),
    };
    EXPECT_EQ(DumpFrame(frame, 8, DumpKind::Sent), expected);

    const QStringList rx = DumpFrame(frame, 8, DumpKind::Received);
    EXPECT_EQ(rx.first(), QStringLiteral("------------------------------- RX ----------------------------------"));
    EXPECT_EQ(rx.mid(1), expected.mid(1));
}

TEST(DumpFrame, ShortAndEmptyBlocks)
{
    EXPECT_EQ(DumpFrame(QByteArray(), 0, DumpKind::Received),
              QStringList{QStringLiteral("---------- No byte receive ------------")});
    EXPECT_EQ(DumpFrame(bytes({1, 2}), -1, DumpKind::Received).size(), 1);

    // Labels follow the position, not DATALENGTH; one byte has no CHKSUM position.
    const QStringList one = DumpFrame(bytes({0x41}), 1, DumpKind::Received);
    ASSERT_EQ(one.size(), 3);
    EXPECT_TRUE(one[1].startsWith(QStringLiteral("ENDTX:            Array[0]   Hex:  41       Dec:  65")));
    const QStringList three = DumpFrame(bytes({0x02, 0xFF, 0x41}), 3, DumpKind::Received);
    ASSERT_EQ(three.size(), 5);
    EXPECT_TRUE(three[1].startsWith(QStringLiteral("STX:")));
    EXPECT_TRUE(three[2].startsWith(QStringLiteral("CHKSUM:         Array[1]   Hex:  FF       Dec:  255")));
    EXPECT_EQ(three[4], QStringLiteral("------  byte: 3--------"));
    // A count beyond the bytes given dumps only what exists.
    EXPECT_EQ(DumpFrame(bytes({0x02, 0x00}), 72, DumpKind::Received).last(),
              QStringLiteral("------  byte: 2--------"));
}

// True when every DATA line of the dump hides the byte (hex, decimal and character forms) and the
// header and trailer stay readable; false when every DATA line shows it.
bool dataMasked(const QByteArray& frame, DumpKind kind)
{
    const QStringList lines = DumpFrame(frame, int(frame.size()), kind);
    int dataLines = 0, masked = 0;
    for (const QString& line : lines) {
        if (!line.startsWith(QStringLiteral("DATA:")))
            continue;
        ++dataLines;
        masked += line.endsWith(QStringLiteral("Hex:  **       Dec:  **         asci: *"));
    }
    EXPECT_EQ(dataLines, frame.size() - 7);
    EXPECT_TRUE(masked == 0 || masked == dataLines) << "partly masked";
    const QString hidden = QStringLiteral("Hex:  **");
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("COMMAND2:")));
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(lines[i].contains(hidden)) << "header line " << i;
    EXPECT_FALSE(lines[lines.size() - 3].contains(hidden)) << "checksum line";
    return masked > 0;
}

TEST(DumpFrame, CodesAndPasswordsAreMaskedBothWays)
{
    // Blocks that carry secrets: the login request (remote-management code), the user, installer
    // and reset codes (28), the network user name and password (51) and the GPRS ones (53).
    struct Case {
        int step;
        bool sent;     // request DATA masked
        bool received; // reply DATA masked
    } const cases[] = {
        {0, true, false}, {28, true, true}, {51, true, true}, {53, true, true},
    };
    for (int step = 0; step <= 62; ++step) {
        bool sent = false, received = false;
        for (const Case& c : cases)
            if (c.step == step)
                sent = c.sent, received = c.received;
        const QByteArray secret("ploma123456");
        for (int record : {0, 1, 2, 5}) {
            SCOPED_TRACE(::testing::Message() << "step " << step << " record " << record);
            EXPECT_EQ(dataMasked(BuildFrame(quint16(step), quint8(record), 1, secret), DumpKind::Sent), sent);
            EXPECT_EQ(dataMasked(BuildFrame(quint16(step), quint8(record), 0, secret), DumpKind::Received),
                      received);
        }
    }
    // A login reply is a status byte: left readable for diagnosis.
    EXPECT_FALSE(dataMasked(BuildFrame(0, 0, 0, QByteArray(1, '\0')), DumpKind::Received));
}

TEST(DumpFrame, ComputedChecksumLine)
{
    const QByteArray frame = bytes({0x02, 0x00, 0x01, 0x80, 0x09, 0x00, 0x00, 0x03});
    EXPECT_EQ(computedChecksumLine(frame, 8), QStringLiteral("CHKSUM Calcolato: 34"));
    EXPECT_EQ(computedChecksumLine(frame, 1), QStringLiteral("CHKSUM Calcolato: 00"));
}
