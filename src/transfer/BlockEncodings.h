#pragma once
// Value encodings and conversion routines shared by the block codecs.

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace qor {

class Database;
class Table;

// Up to n bytes from the first, stopping before the first zero byte.
QString TextFromBytes(const char* bytes, int n);
QString TextFromBytes(const QByteArray& bytes, int offset, int n);
// Writes the text and one zero byte at offset; an empty text writes nothing. Bounded by the array size.
void TextToBytes(QByteArray& destination, int offset, const QString& text);
// Four octets of a dotted address, first octet first; nothing when the text has fewer than four parts
// or a part that is not a number.
std::optional<std::array<quint8, 4>> DottedToAddress(const QString& text);
QString InputNameOfType433(int type, int n);
QString InputNameOfType800(int type, int n);
// Position (from 1) of the input named so, or of the output with bit 7 set; 0 when neither has it.
int FindInputOrOutput(Database& db, const QString& name);

// Encodings of single values.
QString durationText(quint16 seconds);                 // hh:mm:ss with localeTimeSeparator()
std::optional<quint16> durationSeconds(const QString& text); // low 16 bits of h*3600+m*60+s
QString paddedText(const QByteArray& bytes, int offset, int n); // nonzero bytes, zeros skipped
QString hexText(quint8 b);                                // two upper-case hex digits
std::optional<quint8> hexByte(const QString& text);
QString octetsText(const QByteArray& bytes, int offset);  // a.b.c.d

} // namespace qor
