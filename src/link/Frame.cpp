/*
 * Builds and checks the panel's frames, wraps them in the fixed-size envelope used over the cloud
 * relay, and writes the byte-by-byte monitor dump. A frame is STX, address, data length, two
 * command bytes, DATA, a 7-bit checksum and ENDTX. BuildFrame writes it, FrameChecksum and
 * isValidFrame check it, CloudEnvelope places it at a fixed offset in a summed envelope and
 * replyFrameFromEnvelope cuts a reply frame back out by its length byte. DumpFrame labels each
 * byte and masks the DATA of steps that carry codes.
 */
#include "link/Frame.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace qor {

namespace {

// Steps whose DATA carries codes or passwords the monitor must not show. The login request carries
// the remote-management code; its reply is only a status byte. The others carry secrets both ways:
// step 28 the user, installer and reset codes, step 51 the network module's cloud user name and
// password, step 53 the GPRS user name and password. Steps 51 and 53 are masked whole: a reply's
// record index is not checked on the serial path, so it cannot tell which record is safe to show.
constexpr quint8 LoginStep = 0;
constexpr quint8 SecretSteps[] = {28, 51, 53};

bool maskedData(const QByteArray& bytes, int count, DumpKind kind)
{
    // A block shorter than the header has no step byte and is never masked.
    if (count < frame::HeaderSize)
        return false;
    // The step is the second command byte, at index 4.
    const auto step = quint8(bytes[4]);
    if (std::find(std::begin(SecretSteps), std::end(SecretSteps), step) != std::end(SecretSteps))
        return true;
    return step == LoginStep && kind == DumpKind::Sent;
}

QString byteLine(const char* label, const char* separator, int index, quint8 value, bool masked)
{
    QString line = QString::fromLatin1(label) + QString::number(index) + QStringLiteral("]   Hex:  ");
    if (masked) {
        // A masked byte shows asterisks in place of hex, decimal and character alike.
        line += QStringLiteral("**       Dec:  **") + QString::fromLatin1(separator) + QLatin1Char('*');
        return line;
    }
    // Two upper-case hex digits: 10 gives 0A.
    line += QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    line += QStringLiteral("       Dec:  ") + QString::number(value) + QString::fromLatin1(separator);
    line += QChar::fromLatin1(char(value));
    return line;
}

} // namespace

QByteArray BuildFrame(quint16 command, quint8 recordIndex, quint8 direction, const QByteArray& data)
{
    // DATA past frame::MaxRequestData is cut, and empty DATA becomes one zero byte, so the length
    // byte is at least 1.
    QByteArray payload = data.left(frame::MaxRequestData);
    if (payload.isEmpty())
        payload = QByteArray(1, '\0');
    QByteArray f;
    f.reserve(payload.size() + frame::Overhead);
    f.append(char(frame::Stx));
    f.append(char(frame::Address));
    f.append(char(payload.size()));
    // The first command byte joins the direction bit 0x80, the record index and the command's high
    // byte: direction 1, index 0 and command 0x0012 give 0x80, then 0x12.
    f.append(char(((direction ? 0x80 : 0x00) | recordIndex | (command >> 8)) & 0xFF));
    f.append(char(command & 0xFF));
    f.append(payload);
    f.append(char(0));
    f.append(char(frame::EndTx));
    // A zero held the checksum's place while the frame was built; the checksum covers the bytes
    // before that place.
    f[f.size() - 2] = char(FrameChecksum(f, int(f.size())));
    return f;
}

quint8 FrameChecksum(const QByteArray& frame, int length)
{
    // Only the first length − 2 bytes count, leaving out the checksum and ENDTX places, and never
    // more than the array holds.
    const int n = std::min(length - 2, int(frame.size()));
    quint8 a = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned s = unsigned(a) + quint8(frame[i]);
        // The sum's low 7 bits move up one place and its carry from bit 8 enters at bit 0: bytes
        // 0x02, 0x01 give s=2, a=4, then s=5, a=10.
        a = quint8(((s & 0x7F) << 1) | ((s >> 8) & 1));
    }
    return a & 0x7F;
}

bool isValidFrame(const QByteArray& bytes, int count)
{
    // count must cover at least the fixed overhead and no more than the bytes held.
    if (count < frame::Overhead || count > bytes.size())
        return false;
    return quint8(bytes[0]) == frame::Stx && quint8(bytes[count - 1]) == frame::EndTx
           && FrameChecksum(bytes, count) == quint8(bytes[count - 2]);
}

quint16 EnvelopeSum(const QByteArray& envelope)
{
    // Bytes from EnvelopeSumOffset on are left out, and the sum wraps at 16 bits.
    const int n = std::min(int(envelope.size()), frame::EnvelopeSumOffset);
    quint16 sum = 0;
    for (int i = 0; i < n; ++i)
        sum = quint16(sum + quint8(envelope[i]));
    return sum;
}

QByteArray CloudEnvelope(const QByteArray& frameBytes)
{
    // The leading bytes and the trailing 0x03 are the same in every envelope; the rest stays zero
    // apart from the frame and the sum.
    QByteArray env(frame::EnvelopeSize, '\0');
    env[0] = char(0x02);
    env[1] = char(0x00);
    env[2] = char(0xFF);
    env[3] = char(0x00);
    env[4] = char(0x63);
    // A frame longer than the space between the frame offset and the sum is cut to fit.
    const int n = std::min(int(frameBytes.size()), frame::EnvelopeSumOffset - frame::EnvelopeFrameOffset);
    std::copy_n(frameBytes.constBegin(), n, env.begin() + frame::EnvelopeFrameOffset);
    const quint16 sum = EnvelopeSum(env);
    // The sum is stored high byte first.
    env[frame::EnvelopeSumOffset] = char(sum >> 8);
    env[frame::EnvelopeSumOffset + 1] = char(sum & 0xFF);
    env[frame::EnvelopeSize - 1] = char(0x03);
    return env;
}

QByteArray replyFrameFromEnvelope(const QByteArray& envelope)
{
    constexpr int lengthOffset = frame::EnvelopeFrameOffset + 2;
    // An envelope too short to hold the frame's length byte gives an empty frame.
    if (envelope.size() <= lengthOffset)
        return {};
    // The frame's size is its length byte plus the overhead; mid stops at the envelope's end if
    // that comes first.
    const int wanted = quint8(envelope[lengthOffset]) + frame::Overhead;
    return envelope.mid(frame::EnvelopeFrameOffset, wanted);
}

QStringList DumpFrame(const QByteArray& bytes, int count, DumpKind kind)
{
    // count is clamped to the bytes held; nothing to show gives a single line.
    count = std::min(count, int(bytes.size()));
    if (count <= 0)
        return {QStringLiteral("---------- No byte receive ------------")};

    static const char* const labels[] = {
        "STX:                Array[", "ADDRESS:       Array[", "DATALENGTH: Array[",
        "COMMAND1:   Array[",         "COMMAND2:   Array[",
    };
    static const char* const dataLabel = "DATA:              Array[";
    static const char* const stxSeparator = "         ascii: ";
    static const char* const separator = "         asci: ";

    // Masking is decided once per block and applies only to DATA, never to the header, checksum or
    // ENDTX.
    const bool mask = maskedData(bytes, count, kind);
    QStringList lines;
    lines.reserve(count + 3);
    lines << (kind == DumpKind::Sent
                  ? QStringLiteral("------------------------------- TX ----------------------------------")
                  : QStringLiteral("------------------------------- RX ----------------------------------"));
    // Every place but the last two is labelled as header or DATA; the last two are always shown as
    // CHKSUM and ENDTX, whatever they hold.
    for (int i = 0; i <= count - 3; ++i) {
        const bool isHeader = i < frame::HeaderSize;
        lines << byteLine(isHeader ? labels[i] : dataLabel, i == 0 ? stxSeparator : separator, i,
                          quint8(bytes[i]), mask && !isHeader);
    }
    // A block of one byte has no CHKSUM position.
    if (count >= 2)
        lines << byteLine("CHKSUM:         Array[", separator, count - 2,
                          quint8(bytes[count - 2]), false);
    lines << byteLine("ENDTX:            Array[", separator, count - 1,
                      quint8(bytes[count - 1]), false);
    lines << QStringLiteral("------  byte: ") + QString::number(count) + QStringLiteral("--------");
    return lines;
}

QString computedChecksumLine(const QByteArray& bytes, int count)
{
    // The checksum the block should carry, in two upper-case hex digits, to set beside the
    // received CHKSUM line.
    return QStringLiteral("CHKSUM Calcolato: ")
           + QStringLiteral("%1").arg(FrameChecksum(bytes, count), 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace qor
