// Step 2: modules, keypads, readers and LEDs (record 0) and keypad macro keys (record 1).
#include "common/CodecInstallation.h"

#include <gtest/gtest.h>

using namespace qor;
using qor::codectest::Installation;

namespace {

// These are the seven expansion tables whose _Enable flags go one bit per row into record 0. The
// tests place ExpGSM at byte 0, ExpIngressi at byte 3, ExpUscite at byte 7, Tastiere at byte 11
// and ExpRadio at byte 27, with bit n standing for row n.
const char16_t* const kModuleTables[] = {u"CDSet_ExpGSM", u"CDSet_ExpIngressi", u"CDSet_ExpIP", u"CDSet_ExpUscite",
                                         u"CDSet_Tastiere", u"CDSet_Prese", u"CDSet_ExpRadio"};

// Every module table with 8 rows, 8 readers with 8 LED rows each, 6 inputs and 4 outputs.
void buildModules(Installation& inst)
{
    // The macro-key tests rely on these row names: inputs and outputs are found by _Nome texts
    // such as IN3 and OUT4.
    for (const char16_t* name : kModuleTables)
        inst.addRows(name, 8, QStringLiteral("M"));
    Table& readers = inst.t(u"CDSet_Prese");
    // LED rows are children of the current reader, so the cursor must point at reader p before its
    // eight rows are added.
    for (int p = 0; p < 8; ++p) {
        readers.setCurrent(p);
        inst.addRows(u"CDSet_Leds", 8, QStringLiteral("LED"));
    }
    inst.addRows(u"CDSet_Ingressi", 6, QStringLiteral("IN"));
    inst.addRows(u"CDSet_Uscite", 4, QStringLiteral("OUT"));
}

// Moves the reader cursor and leaves it there, so callers that depend on the cursor must set it
// again.
bool ledValue(Installation& inst, int reader, int row, int led)
{
    inst.t(u"CDSet_Prese").setCurrent(reader);
    return inst.t(u"CDSet_Leds").boolValue(row, QStringLiteral("_Led%1").arg(led));
}

struct ModulesFixture : ::testing::Test {
    Installation inst;
    void SetUp() override { buildModules(inst); }
};

} // namespace

// LED bits sit at byte 28 + 4 × reader index + (LED number − 1), with the bit number equal to the
// LED row. Reader 2, _Led4, row 3 gives byte 35 bit 2 (0x04). Reader 8, _Led1, row 8 gives byte 56
// bit 7.
TEST_F(ModulesFixture, EnableSoundAndLedBitsLandWhereThePanelExpectsThem)
{
    inst.t(u"CDSet_ExpRadio").setValue(2, u"_Enable", true);       // third radio expansion
    inst.t(u"CDSet_ExpGSM").setValue(0, u"_Enable", true);
    inst.t(u"CDSet_ExpUscite").setValue(7, u"_Enable", true);
    inst.t(u"CDSet_Tastiere").setValue(0, u"_Sound1", true);       // keypad 1: high half of byte 12
    inst.t(u"CDSet_Tastiere").setValue(1, u"_Sound4", true);       // keypad 2: low half
    inst.t(u"CDSet_Tastiere").setValue(6, u"_Sound2", true);       // keypad 7: byte 15 bit 5
    inst.t(u"CDSet_Prese").setValue(2, u"_Sound2", true);          // reader 3: byte 21 bit 5
    inst.t(u"CDSet_Prese").setValue(7, u"_Sound3", true);          // reader 8: byte 23 bit 2
    inst.t(u"CDSet_Prese").setCurrent(1);
    inst.t(u"CDSet_Leds").setValue(2, u"_Led4", true);             // reader 2, LED row 3
    inst.t(u"CDSet_Prese").setCurrent(7);
    inst.t(u"CDSet_Leds").setValue(7, u"_Led1", true);             // reader 8, LED row 8

    QByteArray expected(64, '\0');
    expected[0] = 0x01;
    expected[7] = char(0x80);
    // Keypads share bytes two to a byte from byte 12, with the odd keypad in the high half. Keypad
    // 1 _Sound1 is 0x10 and keypad 2 _Sound4 is 0x08, together 0x18. Keypad 7 falls in byte 15.
    expected[12] = char(0x10 | 0x08);
    expected[15] = char(0x20);
    expected[21] = char(0x20);
    expected[23] = char(0x04);
    expected[27] = 0x04;
    expected[28 + 4 + 3] = 0x04;
    expected[28 + 28 + 0] = char(0x80);
    // The encode walks every reader to reach its LED rows, so the cursor is set to 3 beforehand to
    // check that it is restored.
    inst.t(u"CDSet_Prese").setCurrent(3);
    EXPECT_EQ(inst.write(2, 0), expected);
    EXPECT_EQ(inst.t(u"CDSet_Prese").current(), 3) << "the reader cursor is put back";

    // Model 0 is unknown, so the GSM expansion byte stays zero even though row 0 is enabled.
    inst.model = 0;
    expected[0] = 0;
    EXPECT_EQ(inst.write(2, 0), expected) << "an unknown model leaves byte 0 at zero";
}

// Each bit of the record is read back into its flag, and a clear bit reads as false: ExpIngressi
// row 0 comes back false from 0x02.
TEST_F(ModulesFixture, ReadSetsEveryFlagAndSkipsGsmForAnUnknownModel)
{
    QByteArray rec(64, '\0');
    rec[0] = char(0xFF);
    rec[3] = 0x02;
    rec[11] = char(0x81);
    rec[13] = char(0x40 | 0x01);  // keypad 3 _Sound3, keypad 4 _Sound1
    rec[22] = char(0x04 | 0x10);  // reader 5 _Sound1, reader 6 _Sound3
    rec[28 + 4 * 5 + 1] = char(0x81); // reader 6 _Led2 rows 1 and 8

    // For model 0, byte 0 is skipped entirely, so even 0xFF leaves ExpGSM row 3 at the false set
    // here.
    inst.model = 0;
    inst.t(u"CDSet_ExpGSM").setValue(3, u"_Enable", false);
    ASSERT_TRUE(inst.read(2, 0, rec));
    EXPECT_FALSE(inst.t(u"CDSet_ExpGSM").boolValue(3, u"_Enable")) << "byte 0 ignored for an unknown model";
    EXPECT_TRUE(inst.t(u"CDSet_ExpIngressi").boolValue(1, u"_Enable"));
    EXPECT_FALSE(inst.t(u"CDSet_ExpIngressi").boolValue(0, u"_Enable"));
    EXPECT_TRUE(inst.t(u"CDSet_Tastiere").boolValue(0, u"_Enable"));
    EXPECT_TRUE(inst.t(u"CDSet_Tastiere").boolValue(7, u"_Enable"));
    EXPECT_TRUE(inst.t(u"CDSet_Tastiere").boolValue(2, u"_Sound3"));
    EXPECT_TRUE(inst.t(u"CDSet_Tastiere").boolValue(3, u"_Sound1"));
    EXPECT_FALSE(inst.t(u"CDSet_Tastiere").boolValue(2, u"_Sound4"));
    EXPECT_TRUE(inst.t(u"CDSet_Prese").boolValue(4, u"_Sound1"));
    EXPECT_TRUE(inst.t(u"CDSet_Prese").boolValue(5, u"_Sound3"));
    // Byte 49 = 28 + 4 × 5 + 1 is reader 6's _Led2. Bits 0 and 7 set rows 1 and 8, and row 2 stays
    // false.
    EXPECT_TRUE(ledValue(inst, 5, 0, 2));
    EXPECT_TRUE(ledValue(inst, 5, 7, 2));
    EXPECT_FALSE(ledValue(inst, 5, 1, 2));

    // Model 7 is a known model, so the same record now enables ExpGSM row 3 from byte 0.
    inst.model = 7;
    ASSERT_TRUE(inst.read(2, 0, rec));
    EXPECT_TRUE(inst.t(u"CDSet_ExpGSM").boolValue(3, u"_Enable"));
}

// Record 1 holds one byte per macro key, two per keypad (M1 then M2). An input is sent as its
// number, an output as its number with 0x80 set, and no match as 0. "GATE" names both input 5 and
// output 2 and is sent as output 0x82. "nothing" matches neither and gives 0. Keypad 8's _M2 lands
// at byte 15.
TEST_F(ModulesFixture, MacroKeysAreCodedByNameOutputWinning)
{
    Table& keypads = inst.t(u"CDSet_Tastiere");
    inst.t(u"CDSet_Ingressi").setValue(4, u"_Nome", QStringLiteral("GATE"));
    inst.t(u"CDSet_Uscite").setValue(1, u"_Nome", QStringLiteral("GATE"));
    keypads.setValue(0, u"_M1", QStringLiteral("IN3"));
    keypads.setValue(0, u"_M2", QStringLiteral("OUT4"));
    keypads.setValue(1, u"_M1", QStringLiteral("GATE"));
    keypads.setValue(1, u"_M2", QStringLiteral("nothing"));
    keypads.setValue(7, u"_M2", QStringLiteral("IN6"));

    QByteArray expected(64, '\0');
    expected[0] = 3;
    expected[1] = char(0x84);
    expected[2] = char(0x82);
    expected[15] = 6;
    EXPECT_EQ(inst.write(2, 1), expected);
}

// Reading turns codes back into IN n and OUT n names. A zero code, or one past the rows that exist
// (output 5 of 4, input 7 of 6), leaves the old text in place.
TEST_F(ModulesFixture, MacroKeyCodesReadAsNamesAndOutOfRangeKeepsTheField)
{
    Table& keypads = inst.t(u"CDSet_Tastiere");
    keypads.setValue(0, u"_M1", QStringLiteral("old1"));
    keypads.setValue(0, u"_M2", QStringLiteral("old2"));
    keypads.setValue(1, u"_M1", QStringLiteral("old3"));
    keypads.setValue(1, u"_M2", QStringLiteral("old4"));
    keypads.setValue(2, u"_M1", QStringLiteral("old5"));
    QByteArray rec(64, '\0');
    rec[0] = 2;           // input 2
    rec[1] = char(0x83);  // output 3
    rec[2] = char(0x85);  // output 5: only 4 outputs exist
    rec[3] = 0;           // none
    rec[4] = 7;           // input 7: only 6 inputs exist
    ASSERT_TRUE(inst.read(2, 1, rec));
    EXPECT_EQ(keypads.text(0, u"_M1"), "IN2");
    EXPECT_EQ(keypads.text(0, u"_M2"), "OUT3");
    EXPECT_EQ(keypads.text(1, u"_M1"), "old3");
    EXPECT_EQ(keypads.text(1, u"_M2"), "old4");
    EXPECT_EQ(keypads.text(2, u"_M1"), "old5");
}

// Writes both records from a, reads them into b, and compares every enable, sound, macro-key and
// LED field.
TEST(ModulesRoundTrip, WriteThenReadIntoAFreshInstallationGivesTheSameFields)
{
    Installation a, b;
    buildModules(a);
    buildModules(b);
    // A pattern that touches every flag: row k of each table gets a mix of bits.
    for (const char16_t* name : kModuleTables) {
        Table& t = a.t(name);
        for (int k = 0; k < 8; ++k)
            t.setValue(k, u"_Enable", (k * 3 + int(name[7])) % 2 == 0);
    }
    Table& keypads = a.t(u"CDSet_Tastiere");
    Table& readers = a.t(u"CDSet_Prese");
    for (int k = 0; k < 8; ++k) {
        for (int s = 1; s <= 4; ++s)
            keypads.setValue(k, QStringLiteral("_Sound%1").arg(s), (k + s) % 3 == 0);
        for (int s = 1; s <= 3; ++s)
            readers.setValue(k, QStringLiteral("_Sound%1").arg(s), (k * s) % 2 == 1);
        // k % 6 + 1 and k % 4 + 1 keep each macro key within the 6 inputs and 4 outputs built, so
        // every key can be read back by name.
        keypads.setValue(k, u"_M1", QStringLiteral("IN%1").arg(k % 6 + 1));
        keypads.setValue(k, u"_M2", QStringLiteral("OUT%1").arg(k % 4 + 1));
        readers.setCurrent(k);
        for (int r = 0; r < 8; ++r)
            for (int l = 1; l <= 4; ++l)
                a.t(u"CDSet_Leds").setValue(r, QStringLiteral("_Led%1").arg(l), (r + l + k) % 3 == 1);
    }
    ASSERT_TRUE(b.read(2, 0, a.write(2, 0)));
    ASSERT_TRUE(b.read(2, 1, a.write(2, 1)));

    for (const char16_t* name : kModuleTables)
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(b.t(name).boolValue(k, u"_Enable"), a.t(name).boolValue(k, u"_Enable"));
    for (int k = 0; k < 8; ++k) {
        for (const char* f : {"_Sound1", "_Sound2", "_Sound3", "_Sound4", "_M1", "_M2"})
            EXPECT_EQ(b.t(u"CDSet_Tastiere").value(k, QString::fromLatin1(f)), keypads.value(k, QString::fromLatin1(f)))
                << "keypad " << k << f;
        for (const char* f : {"_Sound1", "_Sound2", "_Sound3"})
            EXPECT_EQ(b.t(u"CDSet_Prese").value(k, QString::fromLatin1(f)), readers.value(k, QString::fromLatin1(f)));
        for (int r = 0; r < 8; ++r)
            for (int l = 1; l <= 4; ++l)
                EXPECT_EQ(ledValue(b, k, r, l), ledValue(a, k, r, l)) << "reader " << k << " row " << r << " led " << l;
    }
}
