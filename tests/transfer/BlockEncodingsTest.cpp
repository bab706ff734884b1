// The value encodings and conversion routines shared by the block codecs.
#include "common/CodecInstallation.h"
#include "data/FieldRules.h"
#include "transfer/BlockEncodings.h"

#include <gtest/gtest.h>

using namespace qor;
using qor::codectest::bytes;

// TextFromBytes reads from the offset up to the first zero byte or until the limit, whichever
// comes first, and an offset past the end gives an empty text. The two-argument form reads a plain
// string up to its limit.
TEST(TextBytes, FromBytesStopsAtZeroOrLimit)
{
    // QByteArrayLiteral keeps the embedded zero, so b has six bytes with the terminator at index
    // 3.
    const QByteArray b = QByteArrayLiteral("ABC\0DE");
    EXPECT_EQ(TextFromBytes(b, 0, 6), "ABC");
    EXPECT_EQ(TextFromBytes(b, 0, 2), "AB");
    // From offset 4 only two bytes remain, so a limit of 10 (4 + 10 = 14 > 6) is cut down to "DE".
    EXPECT_EQ(TextFromBytes(b, 4, 10), "DE") << "the limit never reads past the array";
    EXPECT_EQ(TextFromBytes(b, 9, 3), "");
    EXPECT_EQ(TextFromBytes("XYZ", 3), "XYZ");
}

// TextToBytes writes the text at the offset and then one zero byte, and it touches no byte outside
// the array.
TEST(TextBytes, ToBytesWritesTerminatorAndStaysInsideTheBlock)
{
    // The 0x55 fill makes every written byte visible in the comparison, the terminator included.
    QByteArray b(8, '\x55');
    TextToBytes(b, 1, QString());
    EXPECT_EQ(b, QByteArray(8, '\x55')) << "an empty text writes nothing";

    TextToBytes(b, 1, QStringLiteral("AB"));
    // "AB" at offset 1 fills bytes 1 and 2, the terminator goes to byte 3, and bytes 0 and 4..7
    // keep the fill.
    EXPECT_EQ(b, QByteArrayLiteral("\x55" "AB\0\x55\x55\x55\x55"));

    QByteArray tail(8, '\0');
    // Only bytes 5..7 remain after offset 5, so "LONGTEXT" keeps "LON", no terminator fits, and
    // the array does not grow.
    TextToBytes(tail, 5, QStringLiteral("LONGTEXT"));
    EXPECT_EQ(tail.size(), 8);
    EXPECT_EQ(tail.mid(5), "LON") << "a text longer than the room is cut at the block's end";
}

// Unlike TextFromBytes, paddedText drops zero bytes inside the range and keeps reading, so an
// all-zero range gives an empty text.
TEST(PaddedText, ZeroBytesAreSkippedNotTerminating)
{
    EXPECT_EQ(paddedText(bytes({'A', 0, 'B'}), 0, 3), "AB");
    EXPECT_EQ(paddedText(bytes({0, 0}), 0, 2), "");
}

// Fewer than four dot-separated parts, a non-digit character or an empty text gives no value.
// Otherwise the first four parts become octets, with empty or blank parts as 0 and values above
// 255 as 0.
TEST(DottedToAddress, Cases)
{
    struct Case {
        const char* text;
        bool ok;
        std::array<quint8, 4> octets;
    };
    const Case cases[] = {
        {"192.168.1.10", true, {192, 168, 1, 10}},
        {"192.168.  1. 10", true, {192, 168, 1, 10}},   // blank-padded edit mask
        {"300.1.1.1", true, {0, 1, 1, 1}},              // above 255 counts as 0
        {"10.1.1", false, {}},
        {"10.1.1.", true, {10, 1, 1, 0}},               // a final "." gives an empty last part
        {"10..1.1", true, {10, 0, 1, 1}},               // empty part counts as 0
        {"1 2.3.4", true, {1, 2, 3, 4}},                // a blank splits a number
        {"1.2.3.4.5", true, {1, 2, 3, 4}},              // parts after the fourth are ignored
        {"1.2.x.4", false, {}},
        {"", false, {}},
        {"   .   .   .   ", true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto a = DottedToAddress(QString::fromLatin1(c.text));
        // ASSERT stops at the first case whose success differs, so *a is only dereferenced when a
        // value exists.
        ASSERT_EQ(a.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*a, c.octets) << c.text;
        }
    }
}

// durationText writes hours, minutes and seconds as two digits each, joined by the locale's time
// separator. durationSeconds parses such a text back to a 16-bit count.
TEST(Durations, TextAndSeconds)
{
    const QString sep = localeTimeSeparator();
    // The expected texts join one-character separators, so the length is checked before they are
    // built.
    ASSERT_EQ(sep.size(), 1);
    EXPECT_EQ(durationText(0), "00" + sep + "00" + sep + "00");
    EXPECT_EQ(durationText(3723), "01" + sep + "02" + sep + "03");
    // 65535 = 18·3600 + 12·60 + 15, the largest 16-bit count.
    EXPECT_EQ(durationText(65535), "18" + sep + "12" + sep + "15");

    EXPECT_EQ(durationSeconds("01:02:03"), 3723);
    // 18:12:16 is 65536 seconds, which wraps to 0 in 16 bits, and 18:12:17 wraps to 1.
    EXPECT_EQ(durationSeconds("18:12:16"), 0) << "65536 seconds keeps its low 16 bits";
    EXPECT_EQ(durationSeconds("18:12:17"), 1);
    EXPECT_EQ(durationSeconds("0a:00:00"), std::nullopt);
    EXPECT_EQ(durationSeconds("00:00"), std::nullopt);
    // 45296 seconds is 12:34:56. The round trip feeds durationSeconds a text with the locale
    // separator, so that separator must parse too.
    EXPECT_EQ(durationText(*durationSeconds(durationText(45296))), durationText(45296));
}

// hexText writes two upper-case digits, hexByte also takes lower case, and octetsText joins the
// bytes from the offset as dotted decimals.
TEST(HexAndOctets, Encodings)
{
    EXPECT_EQ(hexText(0x0A), "0A");
    EXPECT_EQ(hexText(0xFF), "FF");
    EXPECT_EQ(hexByte("1f"), 0x1F);
    EXPECT_EQ(hexByte("zz"), std::nullopt);
    EXPECT_EQ(octetsText(bytes({0, 10, 0, 1, 255}), 1), "10.0.1.255");
}

// Pairs of type and input that have no name, type 0 included, give an empty text.
TEST(WirelessInputNames, ByTypeAndInput)
{
    EXPECT_EQ(InputNameOfType433(1, 2), "Ijungimas/Isjungimas");
    EXPECT_EQ(InputNameOfType433(6, 1), "Reed");
    EXPECT_EQ(InputNameOfType433(7, 4), "Pilnas Ijungimas");
    EXPECT_EQ(InputNameOfType433(3, 1), "");
    EXPECT_EQ(InputNameOfType433(9, 0), "");
    EXPECT_EQ(InputNameOfType433(0, 0), "");
    EXPECT_EQ(InputNameOfType800(5, 1), "Kontaktas");
    EXPECT_EQ(InputNameOfType800(8, 0), "");
    EXPECT_EQ(InputNameOfType800(9, 0), "Duminis jutikis");
    EXPECT_EQ(InputNameOfType800(10, 0), "");
    EXPECT_EQ(InputNameOfType800(1, 5), "");
}

// A match returns the row's _ID for an input and _ID | 0x80 for an output. No match returns 0.
TEST(FindInputOrOutput, OutputWinsAndCursorsStay)
{
    codectest::Installation inst;
    inst.addRows(u"CDSet_Ingressi", 4, QStringLiteral("IN"));
    inst.addRows(u"CDSet_Uscite", 3, QStringLiteral("OUT"));
    Table& in = inst.t(u"CDSet_Ingressi");
    Table& out = inst.t(u"CDSet_Uscite");
    in.setValue(2, u"_Nome", QStringLiteral("DOOR"));
    out.setValue(1, u"_Nome", QStringLiteral("DOOR"));
    // The row at position 3 has _ID 4 and is the only row without a name.
    in.setValue(3, u"_Nome", QString());
    // Setting the cursors before the lookups lets the last two checks show that both are restored.
    in.setCurrent(1);
    out.setCurrent(0);

    // "DOOR" names input _ID 3 and output _ID 2, and the result 0x82 is the output, so outputs are
    // checked first or win.
    EXPECT_EQ(FindInputOrOutput(inst.db, "DOOR"), 0x82);
    EXPECT_EQ(FindInputOrOutput(inst.db, "IN2"), 2);
    EXPECT_EQ(FindInputOrOutput(inst.db, "OUT3"), 0x83);
    EXPECT_EQ(FindInputOrOutput(inst.db, "in2"), 0) << "the comparison is exact";
    EXPECT_EQ(FindInputOrOutput(inst.db, "NOWHERE"), 0);
    EXPECT_EQ(FindInputOrOutput(inst.db, ""), 4) << "an empty name matches the first unnamed row";
    EXPECT_EQ(in.current(), 1);
    EXPECT_EQ(out.current(), 0);
}
