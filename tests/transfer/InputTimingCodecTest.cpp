// Steps 10..12: entry times and bypass cycles, option bits with the line adaptation, pulse counts.
#include "common/CodecInstallation.h"

#include <gtest/gtest.h>

using namespace qor;
using qor::codectest::Installation;

namespace {

// 64 inputs and 16 adaptation rows fill every slot the step-11 record has.
struct TimingFixture : ::testing::Test {
    Installation inst;
    Table& in = inst.t(u"CDSet_Ingressi");
    Table& adapt = inst.t(u"CDSet_Adattamento");
    void SetUp() override
    {
        inst.addRows(u"CDSet_Ingressi", 64, QStringLiteral("IN"));
        inst.addRows(u"CDSet_Adattamento", 16);
    }
};

} // namespace

TEST_F(TimingFixture, EntryTimesAndCyclesEachRecordItsOwnField)
{
    in.setValue(0, u"_TimeInIngresso", 30);
    // 300 & 0xFF = 44.
    in.setValue(63, u"_TimeInIngresso", 300); // wider than a byte: low 8 bits
    in.setValue(1, u"_CicliEsclusione", 3);
    const QByteArray rec0 = inst.write(10, 0), rec1 = inst.write(10, 1);
    EXPECT_EQ(rec0[0], 30);
    EXPECT_EQ(quint8(rec0[63]), 300 & 0xFF);
    EXPECT_EQ(rec1[1], 3);
    EXPECT_EQ(rec1[0], 0);

    // Record 1 is read first to show that it leaves the entry times untouched.
    QByteArray times(64, char(7)), cycles(64, char(2));
    ASSERT_TRUE(inst.read(10, 1, cycles));
    EXPECT_EQ(in.intValue(5, u"_CicliEsclusione"), 2);
    EXPECT_EQ(in.intValue(0, u"_TimeInIngresso"), 30) << "record 1 changes only the cycles";
    ASSERT_TRUE(inst.read(10, 0, times));
    EXPECT_EQ(in.intValue(0, u"_TimeInIngresso"), 7);
    EXPECT_EQ(in.intValue(5, u"_CicliEsclusione"), 2);
}

TEST_F(TimingFixture, OptionBitsAndAdaptationWrite)
{
    // Step 11 holds six 8-byte bit series at offsets 0, 8, 16, 24, 32 and 40, in the order
    // _BloccoEx, _Test, _BuzzTast, _AutoEx, _TipoNc and _Reinclusion. Input n sits at byte
    // (n-1)/8, bit (n-1)%8 of each series.
    in.setValue(0, u"_BloccoEx", true);
    in.setValue(8, u"_Test", true);       // input 9: byte 9 bit 0
    in.setValue(63, u"_BuzzTast", true);  // input 64: byte 23 bit 7
    in.setValue(2, u"_AutoEx", true);
    in.setValue(3, u"_TipoNc", QStringLiteral("N.O."));
    in.setValue(4, u"_TipoNc", QStringLiteral("N.C."));
    in.setValue(15, u"_Reinclusion", true);
    adapt.setValue(0, u"_Adattamento", 47);
    adapt.setValue(1, u"_Adattamento", 2000);
    adapt.setValue(2, u"_Adattamento", -35);

    QByteArray expected(64, '\0');
    expected[0] = 0x01;
    expected[9] = 0x01;
    expected[23] = char(0x80);
    expected[24] = 0x04;
    // "N.O." sets the bit for input 4 (0x08), and "N.C." leaves input 5's bit clear.
    expected[32] = 0x08;
    expected[41] = char(0x80);
    // Bytes 48..63 hold the adaptations divided by 10: 47 gives 4, 2000 gives 200, and -35 gives
    // -3 (truncated toward zero).
    expected[48] = 4;
    expected[49] = char(200);
    expected[50] = char(-3);
    EXPECT_EQ(inst.write(11, 0), expected);

    // Unknown model: a 32-byte block with the first four series only.
    inst.model = 0;
    EXPECT_EQ(inst.write(11, 0, 32), expected.left(32));
}

TEST_F(TimingFixture, OptionBitsAndAdaptationRead)
{
    QByteArray rec(64, '\0');
    // 0x40 in byte 15 is series 2 (_Test), byte 7, bit 6, which is input 63.
    rec[0] = char(0x81);      // _BloccoEx inputs 1 and 8
    rec[15] = 0x40;           // _Test input 63
    rec[33] = 0x01;           // _TipoNc input 9
    rec[47] = char(0x80);     // _Reinclusion input 64
    // Adaptation bytes are read as signed values times 10: 4 gives 40, 0xC8 gives -56 and so -560,
    // and 0x7F gives 1270.
    rec[48] = 4;
    rec[49] = char(0xC8);
    rec[63] = char(0x7F);
    in.setValue(8, u"_TipoNc", QStringLiteral("kept"));

    // With model 0 the other series and the adaptations are still read, as the checks below show.
    inst.model = 0;
    ASSERT_TRUE(inst.read(11, 0, rec));
    EXPECT_EQ(in.text(8, u"_TipoNc"), "kept") << "an unknown model leaves the contact type alone";
    EXPECT_TRUE(in.boolValue(63, u"_Reinclusion"));
    EXPECT_EQ(adapt.intValue(0, u"_Adattamento"), 40);
    EXPECT_EQ(adapt.intValue(1, u"_Adattamento"), -560);
    EXPECT_EQ(adapt.intValue(15, u"_Adattamento"), 1270);

    inst.model = 3;
    ASSERT_TRUE(inst.read(11, 0, rec));
    EXPECT_TRUE(in.boolValue(0, u"_BloccoEx"));
    EXPECT_TRUE(in.boolValue(7, u"_BloccoEx"));
    EXPECT_FALSE(in.boolValue(1, u"_BloccoEx"));
    EXPECT_TRUE(in.boolValue(62, u"_Test"));
    // Input 9's bit reads as "N.O.", and a clear bit reads as "N.C.".
    EXPECT_EQ(in.text(8, u"_TipoNc"), "N.O.");
    EXPECT_EQ(in.text(0, u"_TipoNc"), "N.C.");
}

TEST_F(TimingFixture, OptionsRoundTripFollowIdsNotPositions)
{
    // Inputs out of order on purpose: the bit belongs to the _ID.
    in.setValue(0, u"_ID", 70); // beyond the block: not carried
    for (int pos = 0; pos < in.count(); ++pos) {
        const int id = in.intValue(pos, u"_ID");
        in.setValue(pos, u"_BloccoEx", id % 2 == 0);
        in.setValue(pos, u"_Test", id % 3 == 0);
        in.setValue(pos, u"_BuzzTast", id % 5 == 0);
        in.setValue(pos, u"_AutoEx", id % 7 == 0);
        in.setValue(pos, u"_TipoNc", id % 4 == 0 ? QStringLiteral("N.O.") : QStringLiteral("N.C."));
        in.setValue(pos, u"_Reinclusion", id % 6 == 1);
    }
    for (int k = 0; k < 16; ++k)
        adapt.setValue(k, u"_Adattamento", (k - 8) * 150);
    Installation fresh;
    fresh.addRows(u"CDSet_Ingressi", 64);
    fresh.addRows(u"CDSet_Adattamento", 16);
    ASSERT_TRUE(fresh.read(11, 0, inst.write(11, 0)));
    Table& got = fresh.t(u"CDSet_Ingressi");
    for (int pos = 0; pos < got.count(); ++pos) {
        const int id = got.intValue(pos, u"_ID");
        const int src = in.findById(id);
        if (src < 0) {
            EXPECT_EQ(id, 1);
            EXPECT_FALSE(got.boolValue(pos, u"_BloccoEx"));
            continue;
        }
        for (const char* f : {"_BloccoEx", "_Test", "_BuzzTast", "_AutoEx", "_TipoNc", "_Reinclusion"})
            EXPECT_EQ(got.value(pos, QString::fromLatin1(f)), in.value(src, QString::fromLatin1(f))) << id << f;
    }
    for (int k = 0; k < 16; ++k) {
        // Values run from -1200 to 1050, giving -120..105 after the division. That fits a signed
        // byte, so no wrap happens here.
        const int v = (k - 8) * 150 / 10;
        EXPECT_EQ(fresh.t(u"CDSet_Adattamento").intValue(k, u"_Adattamento"), 10 * int(qint8(v))) << k;
    }
}

// With 16 inputs left, bytes 16..31 of the record are filled with 1 and bytes 32..63 stay zero.
TEST_F(TimingFixture, PulseCountsWithTheFillOfOne)
{
    for (int pos = in.count() - 1; pos >= 16; --pos)
        in.remove(pos);
    in.setValue(0, u"_ImpulsiIngresso", 4);
    in.setValue(15, u"_ImpulsiIngresso", 2);
    const QByteArray rec = inst.write(12, 0);
    EXPECT_EQ(rec[0], 4);
    EXPECT_EQ(rec[15], 2);
    EXPECT_EQ(rec.mid(16, 16), QByteArray(16, char(1)));
    EXPECT_EQ(rec.mid(32), QByteArray(32, '\0'));

    // Every byte is 9, but only the 16 inputs that exist can take it.
    QByteArray reply(64, char(9));
    ASSERT_TRUE(inst.read(12, 0, reply));
    EXPECT_EQ(in.intValue(0, u"_ImpulsiIngresso"), 9);
    EXPECT_EQ(in.intValue(15, u"_ImpulsiIngresso"), 9);
}
