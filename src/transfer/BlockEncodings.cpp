/*
 * Converts panel values between their byte form in a block and the text the tables hold:
 * zero-ended and padded Latin-1 text, dotted four-octet addresses, hh:mm:ss durations and
 * two-digit hex bytes. It also gives fixed input names by type and number from two constant
 * tables, and finds an input or output by name in the database. The readers check their offsets
 * against the array, so an out-of-range position gives empty text or zero bytes and never reads
 * past the end.
 */
#include "transfer/BlockEncodings.h"

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/Table.h"

namespace qor {

QString TextFromBytes(const char* bytes, int n)
{
    if (!bytes || n <= 0)
        return {};
    int len = 0;
    // Stops at the first zero byte, so a short text padded with zeros ends there. When the n bytes
    // hold no zero, all n are taken.
    while (len < n && bytes[len] != 0)
        ++len;
    return QString::fromLatin1(bytes, len);
}

QString TextFromBytes(const QByteArray& bytes, int offset, int n)
{
    if (offset < 0 || offset >= bytes.size())
        return {};
    // n is cut to the bytes left after offset: offset 60 and n 16 in a 64-byte array read at most
    // 4 bytes. A negative n gives empty text through the n <= 0 check.
    return TextFromBytes(bytes.constData() + offset, qMin(n, int(bytes.size()) - offset));
}

void TextToBytes(QByteArray& destination, int offset, const QString& text)
{
    if (text.isEmpty() || offset < 0 || offset >= destination.size())
        return;
    // Never write past the block, whatever the text's length: a long text is cut and loses its terminator.
    const QByteArray raw = text.toLatin1();
    const int room = int(destination.size()) - offset;
    const int len = qMin(int(raw.size()), room);
    for (int i = 0; i < len; ++i)
        destination[offset + i] = raw[i];
    // The terminator goes in only when room is left after the text. With offset 60 in 64 bytes, 3
    // characters put the zero at byte 63, and 4 characters leave no room for it.
    if (len < room)
        destination[offset + len] = 0;
}

std::optional<std::array<quint8, 4>> DottedToAddress(const QString& text)
{
    // Parts are runs of characters above the space; '.' or a blank ends a part. Blanks around a part and
    // after a '.' are skipped, so the blank-padded text of the address mask is accepted.
    QStringList parts;
    const int n = int(text.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i].unicode() <= 0x20)
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString part;
        // A blank ends a part just as '.' does, so "1 2.3.4" also gives four parts: 1, 2, 3 and 4.
        while (i < n && text[i].unicode() > 0x20 && text[i] != u'.')
            part += text[i++];
        parts << part;
        skipBlanks();
        if (i < n && text[i] == u'.') {
            ++i;
            skipBlanks();
            if (i >= n)
                parts << QString(); // a '.' at the very end gives a final empty part
        }
    }
    // Parts after the fourth are ignored, so "1.2.3.4.5" reads as 1.2.3.4.
    if (parts.size() < 4)
        return std::nullopt;
    std::array<quint8, 4> out{};
    for (int k = 0; k < 4; ++k) {
        const QString& p = parts[k];
        // An empty part, as in "1..3.4", leaves that octet at 0.
        if (p.isEmpty())
            continue;
        // Only ASCII digits pass. A sign or a non-Latin digit fails the whole address.
        for (QChar c : p)
            if (!c.isDigit() || c.unicode() > 0x7F)
                return std::nullopt;
        bool ok = false;
        const qulonglong v = p.toULongLong(&ok);
        out[size_t(k)] = (ok && v <= 255) ? quint8(v) : 0;
    }
    return out;
}

namespace {

const char* const kNames433[8][5] = {
    {"Reed", "Kontaktas", "Ijungimas/Isjungimas", "", ""},
    {"Reed", "Kontaktas", "", "", ""},
    {"PIR", "", "", "", ""},
    {"Mygtukas 2", "Mygtukas 3", "Isjungimas", "Mygtukas 1", "Pilnas Ijungimas"},
    {"Duminis jutikis", "", "", "", ""},
    {"Stikloduzis/Vibro", "Reed", "", "", ""},
    {"Mygtukas 2", "Mygtukas 3", "Isjungimas", "Mygtukas 1", "Pilnas Ijungimas"},
    {"PIR", "", "", "", ""},
};

const char* const kNames800[9][5] = {
    {"Reed", "Kontaktas", "Ijungimas/Isjungimas", "", ""},
    {"Reed", "Kontaktas", "", "", ""},
    {"PIR", "", "", "", ""},
    {"Mygtukas 2", "Mygtukas 3", "Isjungimas", "Mygtukas 1", "Pilnas Ijungimas"},
    {"PIR", "Kontaktas", "", "", ""},
    {"PIR", "Kontaktas", "", "", ""},
    {"Stikloduzis/Vibro", "Kontaktas", "", "", ""},
    {"", "", "", "", ""},
    {"Duminis jutikis", "", "", "", ""},
};

template <size_t Rows>
QString nameFrom(const char* const (&names)[Rows][5], int type, int n)
{
    // type counts from 1 and picks a row. n counts from 0 and picks one of the five columns.
    // Anything outside these ranges gives an empty name, and so do the table's empty entries.
    if (type < 1 || type > int(Rows) || n < 0 || n >= 5)
        return {};
    return QString::fromLatin1(names[type - 1][n]);
}

} // namespace

QString InputNameOfType433(int type, int n) { return nameFrom(kNames433, type, n); }
QString InputNameOfType800(int type, int n) { return nameFrom(kNames800, type, n); }

// Outputs are searched after inputs and win when both tables hold the name. An output at position
// 2 gives 2 | 0x80 = 130.
int FindInputOrOutput(Database& db, const QString& name)
{
    int found = 0;
    // Reads by position only, so the tables' own current rows stay where they are.
    const Table& in = db.table(u"CDSet_Ingressi");
    for (int pos = 0, n = in.count(); pos < n; ++pos)
        if (in.text(pos, u"_Nome") == name) {
            found = pos + 1;
            break;
        }
    const Table& out = db.table(u"CDSet_Uscite");
    for (int pos = 0, n = out.count(); pos < n; ++pos)
        if (out.text(pos, u"_Nome") == name) {
            found = (pos + 1) | 0x80;
            break;
        }
    return found;
}

QString durationText(quint16 seconds)
{
    const QString sep = localeTimeSeparator();
    // Each part gets at least two digits: 3725 seconds give 01, 02 and 05 around the separators.
    // Since the input fits 16 bits, hours reach 18 at most.
    const int h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
    return QStringLiteral("%1%2%3%4%5")
        .arg(h, 2, 10, QChar(u'0'))
        .arg(sep)
        .arg(m, 2, 10, QChar(u'0'))
        .arg(sep)
        .arg(s, 2, 10, QChar(u'0'));
}

std::optional<quint16> durationSeconds(const QString& text)
{
    // Characters 1-2, 4-5 and 7-8: the separators between them may be anything.
    if (text.size() < 8)
        return std::nullopt;
    int parts[3];
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        // The parts come from positions 0-1, 3-4 and 6-7. Characters after the eighth are ignored.
        const QString digits = text.mid(k * 3, 2);
        for (QChar c : digits)
            if (!c.isDigit() || c.unicode() > 0x7F)
                return std::nullopt;
        parts[k] = digits.toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Two-digit parts allow up to 99*3600+99*60+99 = 362439. The mask keeps the low 16 bits of
    // that and does not refuse it.
    return quint16((parts[0] * 3600 + parts[1] * 60 + parts[2]) & 0xFFFF);
}

QString paddedText(const QByteArray& bytes, int offset, int n)
{
    QString out;
    // Zero bytes are skipped rather than taken as an end, so text after an embedded zero is kept.
    // Each byte maps to one Latin-1 character.
    for (int i = offset; i < offset + n && i < bytes.size(); ++i)
        if (i >= 0 && bytes[i] != 0)
            out += QChar(uchar(bytes[i]));
    return out;
}

QString hexText(quint8 b)
{
    return QStringLiteral("%1").arg(b, 2, 16, QChar(u'0')).toUpper();
}

std::optional<quint8> hexByte(const QString& text)
{
    bool ok = false;
    // Blanks around the text are trimmed. A value above FF keeps only its low byte, so "1A3" gives
    // 0xA3.
    const uint v = text.trimmed().toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return quint8(v & 0xFF);
}

QString octetsText(const QByteArray& bytes, int offset)
{
    QStringList parts;
    for (int k = 0; k < 4; ++k) {
        const int i = offset + k;
        // Bytes outside the array read as 0, so a short array still gives four parts.
        parts << QString::number((i >= 0 && i < bytes.size()) ? uchar(bytes[i]) : 0);
    }
    return parts.join(u'.');
}

} // namespace qor
