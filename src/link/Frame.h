#pragma once
// Panel frames: the request/reply layout, the 7-bit checksum, the 263-byte envelope that carries a
// frame through the cloud relay, and the text lines the frame monitor shows for a frame.
//
//   STX(02) ADDRESS(00) DATALENGTH(n) COMMAND1 COMMAND2 DATA[n] CHKSUM ENDTX(03)
//   COMMAND1 = direction*0x80 | record index (| high byte of the command word), COMMAND2 = step.

#include <QByteArray>
#include <QStringList>

namespace qor {

namespace frame {
constexpr quint8 Stx = 0x02;
constexpr quint8 Address = 0x00;
constexpr quint8 EndTx = 0x03;
constexpr int HeaderSize = 5;     // STX .. COMMAND2
constexpr int Overhead = 7;       // header + CHKSUM + ENDTX
constexpr int MaxRequestData = 64;
constexpr int MaxReply = 72;      // a reply never exceeds this many bytes
constexpr int ShortReplySize = 8; // with COMMAND2 0x00 its DATA byte is a status code
constexpr int ReplyDataSize = 128;
constexpr int EnvelopeSize = 263;
constexpr int EnvelopeFrameOffset = 5;
constexpr int EnvelopeSumOffset = 260;
} // namespace frame

enum class DumpKind : quint8 { Sent = 0, Received = 255 };

// Request frame of `data` (1..64 bytes; more are cut to 64, none becomes one 0x00 byte).
QByteArray BuildFrame(quint16 command, quint8 recordIndex, quint8 direction, const QByteArray& data);

// 7-bit rotating checksum over the first length-2 bytes (everything before CHKSUM). Bytes missing
// from `frame` are not counted.
quint8 FrameChecksum(const QByteArray& frame, int length);

// STX, ENDTX and checksum of the first `count` bytes are right, and count is at least 7.
bool isValidFrame(const QByteArray& bytes, int count);
inline bool isValidFrame(const QByteArray& bytes) { return isValidFrame(bytes, int(bytes.size())); }

// Sum of envelope bytes 0..259, modulo 65536.
quint16 EnvelopeSum(const QByteArray& envelope);

// The 263-byte envelope that carries `frame` to the relay (frames longer than fit are cut).
QByteArray CloudEnvelope(const QByteArray& frame);

// The frame inside an envelope from the relay: DATALENGTH (byte 7) + 7 bytes from offset 5, bounded
// by the envelope's size. Empty when the envelope is too short to hold a frame header.
QByteArray replyFrameFromEnvelope(const QByteArray& envelope);

// The frame monitor's lines for the first `count` bytes. DATA bytes of blocks that carry codes or
// passwords are masked: the login code of a step 0 request, and both ways the user, installer and
// reset codes (step 28), the network credentials (step 51) and the GPRS credentials (step 53).
QStringList DumpFrame(const QByteArray& bytes, int count, DumpKind kind);

// "CHKSUM Calcolato: XX": the checksum computed over received bytes, shown after a serial reply.
QString computedChecksumLine(const QByteArray& bytes, int count);

} // namespace qor
