// Wireless device blocks of both bands (steps 37..41 and 57..62) against byte images: names, type
// bytes and the input texts they clear, levels, contact inputs named after the wireless inputs, radio
// identifiers and the column layout of the remote-control settings.
#include "common/CodecInstallation.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace
{

// Fixture on model 3 with 64 devices in the 433 MHz table and 112 in the 868 MHz table.
// CDSet_ZoneRadio starts with the row of _ID 0, and addZone() appends further wireless inputs by
// _ID.
struct Radio : Installation {
    Radio() : Installation(3)
    {
        addRows(u"CDSet_DeviceRadio", 64);
        addRows(u"CDSet_DeviceRadio800", 112);
        zones().appendWithId(0);
    }
    Table& d433() { return t(u"CDSet_DeviceRadio"); }
    Table& d868() { return t(u"CDSet_DeviceRadio800"); }
    Table& zones() { return t(u"CDSet_ZoneRadio"); }
    void addZone(int id) { zones().appendWithId(id); }
    // Gives _Input1.._Input5 of one device the texts text+"1"..text+"5". A test can then see which
    // of them a read cleared or rewrote.
    void setInputTexts(Table& t, int pos, const QString& text)
    {
        for (int k = 1; k <= 5; ++k)
            t.setValue(pos, QStringLiteral("_Input%1").arg(k), text + QString::number(k));
    }
};

// Zero image of `size` bytes with one byte set, used to probe a single device's byte.
QByteArray withByte(int size, int index, int value)
{
    QByteArray b(size, '\0');
    b[index] = char(value);
    return b;
}

} // namespace

// Step 37 (433 MHz) and step 57 (868 MHz) hold one 16-byte name per device, four per 64-byte
// record. That gives 64 / 4 = 16 records and 112 / 4 = 28 records.
TEST(RadioNames, SixteenByteEntriesBothBands)
{
    struct Band {
        int step;
        int records;
        const char16_t* table;
    };
    for (const Band band : {Band{37, 16, u"CDSet_DeviceRadio"}, Band{57, 28, u"CDSet_DeviceRadio800"}}) {
        SCOPED_TRACE(band.step);
        Radio a;
        Table& t = a.t(band.table);
        t.setValue(0, u"_Nome", QStringLiteral("SIXTEENCHARSNAME"));
        t.setValue(1, u"_Nome", QStringLiteral("DURYS"));
        t.setValue(t.count() - 1, u"_Nome", QStringLiteral("PASKUTINIS"));
        const QByteArray image = a.writeBlock(band.step, band.records, 64);
        // A 16-character name fills its entry, so the next name starts right after it with no zero
        // in between.
        EXPECT_EQ(image.left(32), QByteArray("SIXTEENCHARSNAMEDURYS").leftJustified(32, '\0'))
            << "a full name has no terminator";
        EXPECT_EQ(image.mid(16 * (t.count() - 1), 16), QByteArray("PASKUTINIS").leftJustified(16, '\0'));

        Radio b;
        Table& u = b.t(band.table);
        u.setValue(5, u"_Nome", QStringLiteral("KEPT"));
        // All records but the last are read first. A name set before this must still stand
        // afterwards.
        ASSERT_TRUE(b.readBlock(band.step, image.left(64 * (band.records - 1)), band.records - 1));
        EXPECT_EQ(u.text(5, u"_Nome"), "KEPT") << "names are set after the last record";
        QByteArray last = image.mid(64 * (band.records - 1), 64);
        // The last entry of the last record becomes 'A', zero, 'B', which reads back as "AB".
        last.replace(48, 16, QByteArray("A\0B", 3).leftJustified(16, '\0')); // zero bytes are skipped
        ASSERT_TRUE(b.read(band.step, band.records - 1, last));
        EXPECT_EQ(u.text(0, u"_Nome"), "SIXTEENCHARSNAME");
        EXPECT_EQ(u.text(1, u"_Nome"), "DURYS");
        // Row 6's entry was all zeros in the image, so its old name "KEPT" is replaced by an empty
        // one.
        EXPECT_EQ(u.text(5, u"_Nome"), "");
        EXPECT_EQ(u.text(u.count() - 1, u"_Nome"), "AB");
    }
}

TEST(RadioTypes, TypeBytesNamesAndClearedInputs)
{
    struct Case {
        int step;
        int byte;
        int type;
        const char* name;
        int inputsCleared; // of _Input1.._Input5
    };
    // The type byte decides _Tipo and _NomeDevice. Values of 10 and up give type 0 but leave the
    // inputs. Byte 0 clears input texts: all five in the 433 MHz block (step 38), but only
    // _Input1.._Input3 in the 868 MHz block (step 58).
    const Case cases[] = {
        {38, 4, 4, "MORA", 0},  {38, 9, 9, "Nezinomas irenginys", 0},
        {38, 12, 0, "----", 0}, // 10 or more: type 0, but the inputs keep their texts
        {38, 0, 0, "----", 5},  {58, 1, 1, "ALVO", 0},
        {58, 10, 0, "", 0},     {58, 0, 0, "", 3}, // the 868 MHz block clears three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " byte " << c.byte);
        Radio a;
        Table& t = c.step == 38 ? a.d433() : a.d868();
        // Byte index equals position here, and position is _ID - 1. For the 868 MHz block, byte
        // 100 lies in the second record at byte 36.
        const int pos = c.step == 38 ? 2 : 100; // _ID 3 and 101
        a.setInputTexts(t, pos, QStringLiteral("IN"));
        t.setValue(pos, u"_Tipo", 7);
        // Every other byte is 0x01, so the neighbouring device must come out as type 1 after the
        // read.
        QByteArray block(128, '\x01');
        block[pos] = char(c.byte);
        if (c.step == 38) {
            ASSERT_TRUE(a.read(38, 0, block.left(64)));
        } else {
            ASSERT_TRUE(a.read(58, 0, block.left(64)));
            EXPECT_EQ(t.intValue(pos, u"_Tipo"), 7) << "set after the second record";
            ASSERT_TRUE(a.read(58, 1, block.mid(64)));
        }
        EXPECT_EQ(t.intValue(pos, u"_Tipo"), c.type);
        EXPECT_EQ(t.text(pos, u"_NomeDevice"), QLatin1String(c.name));
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(t.text(pos, QStringLiteral("_Input%1").arg(k)).isEmpty(), k <= c.inputsCleared) << k;
        EXPECT_EQ(t.intValue(pos + 1, u"_Tipo"), 1) << "the next device has its own byte";
    }
}

TEST(RadioTypes, DevicesAreAddressedByTheirId)
{
    Radio a;
    // After removing the first row, row 0 has _ID 2. Its type comes from byte 1 (6), not from byte
    // 0 (5).
    a.d433().remove(0); // _ID 1 is gone: _ID 2 still takes byte 1
    QByteArray block(64, '\0');
    block[0] = 5;
    block[1] = 6;
    ASSERT_TRUE(a.read(38, 0, block));
    EXPECT_EQ(a.d433().intValue(0, u"_Tipo"), 6);
}

TEST(RadioLevelsAndSupervision, OneBytePerDeviceReadOnly)
{
    Radio a;
    // Step 39 splits a device's byte into nibbles. 0x5A gives signal 5 from the high nibble and
    // battery 10 from the low one.
    ASSERT_TRUE(a.read(39, 0, withByte(64, 10, 0x5A)));
    EXPECT_EQ(a.d433().intValue(10, u"_Segnale"), 5);
    EXPECT_EQ(a.d433().intValue(10, u"_Batt"), 10);
    // Step 41 stores the whole byte as _Supervisione.
    ASSERT_TRUE(a.read(41, 0, withByte(64, 63, 0xC3)));
    EXPECT_EQ(a.d433().intValue(63, u"_Supervisione"), 0xC3);

    ASSERT_TRUE(a.read(59, 0, QByteArray(64, '\0')));
    // The 868 MHz levels need two records. Device 112 (position 111) is byte 47 of the second
    // record, and 0xE1 gives signal 14 and battery 1.
    ASSERT_TRUE(a.read(59, 1, withByte(64, 111 - 64, 0xE1)));
    EXPECT_EQ(a.d868().intValue(111, u"_Segnale"), 14);
    EXPECT_EQ(a.d868().intValue(111, u"_Batt"), 1);

    // What the panel reports is never sent back.
    a.d433().setValue(0, u"_Segnale", 9);
    for (int step : {39, 41, 59})
        EXPECT_EQ(a.write(step, 0, 64), QByteArray(64, '\0')) << step;
}

TEST(RadioInputs, NumbersAndTheirTexts)
{
    struct Case {
        int step;
        int type;
        int contact; // 1..5
        int input;
        bool zoneExists;
        const char* text; // nullptr: the old text stays
    };
    // Each case places one input number in one contact byte and gives the _Input text expected. A
    // text is only written when the number matches a zone row. That text is "ZONA n (name)", where
    // the name depends on the device type and the contact. Numbers with no zone row leave the old
    // text. For 0 and 65 the two bands differ: the 433 MHz block keeps the old text, and the 868
    // MHz block clears it.
    const Case cases[] = {
        {40, 4, 3, 17, true, "ZONA 17 (Isjungimas)"},
        {40, 3, 2, 9, true, "ZONA 9 ()"}, // PIR has one input: an empty name
        {40, 1, 1, 9, false, nullptr},    // no such wireless input
        {40, 1, 2, 0, false, nullptr},    // 0 leaves the 433 MHz text
        {40, 1, 1, 65, true, nullptr},
        {60, 7, 1, 64, true, "ZONA 64 (Stikloduzis/Vibro)"},
        {60, 5, 2, 0, false, ""}, // 0 clears the 868 MHz text
        {60, 5, 2, 65, true, ""},
        {60, 5, 2, 12, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " input " << c.input);
        Radio a;
        Table& t = c.step == 40 ? a.d433() : a.d868();
        // Each device takes 8 bytes (contacts 1..5 in bytes 0..4), which puts eight devices in a
        // record. So 64 devices need 8 records and 112 devices need 14.
        const int records = c.step == 40 ? 8 : 14;
        const int pos = c.step == 40 ? 20 : 99;
        if (c.zoneExists)
            a.addZone(c.input);
        a.setInputTexts(t, pos, QStringLiteral("OLD"));
        t.setValue(pos, u"_Tipo", c.type);
        QByteArray block(64 * records, '\0');
        // Position 20 is byte 160 (record 2, entry 4). Position 99 is byte 792 (record 12, entry
        // 3).
        block[8 * pos + c.contact - 1] = char(c.input);
        ASSERT_TRUE(a.readBlock(c.step, block, records));
        EXPECT_EQ(t.intValue(pos, QStringLiteral("_In%1").arg(c.contact)), c.input);
        const QString text = t.text(pos, QStringLiteral("_Input%1").arg(c.contact));
        EXPECT_EQ(text, c.text ? QString::fromLatin1(c.text) : QStringLiteral("OLD%1").arg(c.contact));
    }
}

TEST(RadioInputs, WritingEightDevicesPerRecord)
{
    Radio a;
    for (int k = 1; k <= 5; ++k) {
        a.d433().setValue(8, QStringLiteral("_In%1").arg(k), 10 + k);    // _ID 9: record 1, entry 0
        a.d868().setValue(111, QStringLiteral("_In%1").arg(k), 300 + k); // _ID 112: record 13, entry 7
    }
    const QByteArray r1 = a.write(40, 1, 64);
    EXPECT_EQ(r1.left(8), bytes({11, 12, 13, 14, 15, 0, 0, 0}));
    EXPECT_EQ(r1.mid(8), QByteArray(56, '\0'));
    const QByteArray r13 = a.write(60, 13, 64);
    // Values above 255 go out as their low byte, and bytes 5..7 of an entry stay zero.
    EXPECT_EQ(r13.mid(56), bytes({301 & 0xFF, 302 & 0xFF, 303 & 0xFF, 304 & 0xFF, 305 & 0xFF, 0, 0, 0}));

    Radio b;
    // The whole 8-record image read into a fresh installation gives back the value set for _ID 9's
    // fifth contact.
    ASSERT_TRUE(b.readBlock(40, a.writeBlock(40, 8, 64), 8));
    EXPECT_EQ(b.d433().intValue(8, u"_In5"), 15);
}

// Step 61 holds the 868 MHz identifiers in 10-byte entries, four per record, so record r covers
// positions 4r..4r+3.
TEST(RadioIdentifiers, FourTenByteEntriesPerRecord)
{
    Radio a;
    a.d868().setValue(12, u"_ID_Radio", QStringLiteral("ABCDEFGHIJ")); // _ID 13: record 3, entry 0
    a.d868().setValue(13, u"_ID_Radio", QStringLiteral("K1"));
    a.d868().setValue(15, u"_ID_Radio", QStringLiteral("0123456789"));
    const QByteArray d = a.write(61, 3, 64);
    // "ABCDEFGHIJ" fills its entry exactly. "K1" is padded with zeros to 10 bytes, position 14 has
    // no identifier, and "0123456789" fills the fourth entry. Together they make 40 bytes.
    EXPECT_EQ(d.left(40), QByteArray("ABCDEFGHIJK1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
                                     "0123456789",
                                     40));
    EXPECT_EQ(d.mid(40), QByteArray(24, '\0'));

    Radio b;
    for (int pos = 0; pos < 20; ++pos)
        b.d868().setValue(pos, u"_ID_Radio", QStringLiteral("OLD"));
    // Reading record 3 alone must touch only positions 12..15. Every other row keeps "OLD".
    ASSERT_TRUE(b.read(61, 3, d));
    for (int pos = 0; pos < 20; ++pos) {
        const bool inRecord = pos >= 12 && pos <= 15;
        EXPECT_EQ(b.d868().text(pos, u"_ID_Radio"), inRecord ? a.d868().text(pos, u"_ID_Radio") : "OLD")
            << pos;
    }
}

TEST(RemoteControlSettings, ColumnsOfOneBytePerDevice)
{
    Radio a;
    Table& t = a.d868();
    t.setValue(69, u"_RemCrt_Switch", 21); // row 70
    t.setValue(69, u"_RemCrt_Buzzer", true);
    t.setValue(0, u"_RemCrt_Led", true);
    t.setValue(0, u"_RemCrt_T2P1", true);
    t.setValue(0, u"_RemCrt_T2P8", true);
    t.setValue(63, u"_RemCrt_ONOFF_OUT4", 3);
    t.setValue(64, u"_RemCrt_T4_Led3", true);
    t.setValue(111, u"_RemCrt_User", 300);
    // Step 62 has 60 records of 64 bytes. Each setting is a column of 128 bytes (two records), one
    // byte per device row. Row r of column c is byte 128*c + r - 1. As there are only 112 rows,
    // bytes 48..63 of every odd record stay zero.
    const QByteArray image = a.writeBlock(62, 60, 64);
    auto column = [&](int c, int row) { return at(image, 128 * c + row - 1); };
    EXPECT_EQ(at(image, 64 + 5), 21) << "row 70's switch byte: record 1, byte 5";
    EXPECT_EQ(at(image, 59 * 64 + 5), 1) << "row 70's buzzer: record 59, byte 5";
    // Column 0 is _RemCrt_Switch, column 1 _RemCrt_Led and column 6 _RemCrt_User. Column 29 is
    // _RemCrt_Buzzer, which is why row 70 lands at 128*29 + 69 = 59*64 + 5.
    EXPECT_EQ(column(1, 1), 1);
    // Column 8 packs _RemCrt_T2P1.._RemCrt_T2P8 into one byte, with P1 in bit 0 and P8 in bit 7.
    EXPECT_EQ(column(8, 1), 0x81);
    EXPECT_EQ(column(22, 64), 3);
    // Column 26 packs _RemCrt_T4_Led1..Led4. Led3 is bit 2, giving 0x04.
    EXPECT_EQ(column(26, 65), 0x04);
    EXPECT_EQ(column(6, 112), 300 & 0xFF);
    for (int r = 1; r < 60; r += 2)
        EXPECT_EQ(image.mid(64 * r + 48, 16), QByteArray(16, '\0'))
            << "record " << r << " ends with 16 zeros";

    Radio b;
    // As with the names, nothing is stored until the last record has been read.
    ASSERT_TRUE(b.readBlock(62, image.left(59 * 64), 59));
    EXPECT_EQ(b.d868().intValue(69, u"_RemCrt_Switch"), 0) << "set after the last record";
    ASSERT_TRUE(b.read(62, 59, image.mid(59 * 64)));
    Table& u = b.d868();
    EXPECT_EQ(u.intValue(69, u"_RemCrt_Switch"), 21);
    EXPECT_TRUE(u.boolValue(69, u"_RemCrt_Buzzer"));
    EXPECT_TRUE(u.boolValue(0, u"_RemCrt_Led"));
    EXPECT_TRUE(u.boolValue(0, u"_RemCrt_T2P8"));
    EXPECT_FALSE(u.boolValue(0, u"_RemCrt_T2P2"));
    EXPECT_EQ(u.intValue(63, u"_RemCrt_ONOFF_OUT4"), 3);
    EXPECT_TRUE(u.boolValue(64, u"_RemCrt_T4_Led3"));
    EXPECT_EQ(u.intValue(111, u"_RemCrt_User"), 300 & 0xFF);

    // Flag columns look at bit 0 only.
    QByteArray odd(3840, '\0');
    // Row 3's buzzer byte 0xFE has bit 0 clear, so it reads as false. Its wake-up byte (column 27)
    // is 0x03, which reads as true.
    odd[128 * 29 + 2] = char(0xFE);
    odd[128 * 27 + 2] = char(0x03);
    Radio c;
    ASSERT_TRUE(c.readBlock(62, odd, 60));
    EXPECT_FALSE(c.d868().boolValue(2, u"_RemCrt_Buzzer"));
    EXPECT_TRUE(c.d868().boolValue(2, u"_RemCrt_WakeUp"));
}
