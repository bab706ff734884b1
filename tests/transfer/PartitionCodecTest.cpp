// Partition and group blocks (steps 19..23) against byte images: zones rebuilt from the input bitmap,
// exit times read by position and written by _ID, message words, group partitions per model.
#include "common/CodecInstallation.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace {

// Fixture on top of Installation: the given panel model with `inputRows` input rows named "IN n",
// 8 partition rows named "SRITIS n", 4 group rows named "GRUPE n", plus the message words from
// addWords(). The tests later expect these "SRITIS n" names and the "Wn" word texts.
struct Partitions : Installation {
    // The defaults are model 3 and 64 input rows, which is one row for every bit of a partition's
    // 8-byte bitmap. The zone test passes 32 so that some bits have no input row behind them.
    explicit Partitions(int panelModel = 3, int inputRows = 64) : Installation(panelModel)
    {
        addRows(u"CDSet_Ingressi", inputRows, QStringLiteral("IN "));
        addRows(u"CDSet_Parziali", 8, QStringLiteral("SRITIS "));
        addRows(u"CDSet_Group", 4, QStringLiteral("GRUPE "));
        addWords();
    }
    Table& parts() { return t(u"CDSet_Parziali"); }
    // Zones and members are read after setting the current row of parts() or groups(). The counts
    // then change with that row, so they belong to the current partition or group.
    Table& zones() { return t(u"CDSet_Zone"); }
    Table& groups() { return t(u"CDSet_Group"); }
    Table& members() { return t(u"CDSet_Partial"); }
};

} // namespace

TEST(PartitionZones, RebuildFromTheBitmapWithTheInputsNameAndWords)
{
    // Only 32 input rows exist, so the bits for inputs 33..64 have no row to become a zone.
    Partitions inst(3, 32);
    Table& in = inst.t(u"CDSet_Ingressi");
    in.setValue(2, u"_Nome", QStringLiteral("PORTA"));
    in.setValue(2, u"_Msg1", QStringLiteral("A"));
    in.setValue(2, u"_Msg2", QStringLiteral("B"));
    in.setValue(2, u"_Msg3", QString());
    // An old zone goes under partition 2, and the cursor is then moved to partition 5. This shows
    // both that the read replaces earlier zones and that it puts the cursor back where it was.
    inst.parts().setCurrent(1);
    inst.zones().appendWithId(9); // an old zone, gone after the read
    inst.parts().setCurrent(4);

    // Each partition owns 8 bytes, which is 64 bits. Bit k of its byte j stands for input 8*j + k
    // + 1. So 0x05 in byte 0 sets bits 0 and 2, which are inputs 1 and 3. Byte 15 is byte 7 of
    // partition 2, and its bit 7 is input 64. Byte 59 is byte 3 of partition 8, and its bit 0 is
    // input 25.
    QByteArray reply(64, '\0');
    reply[0] = char(0x05);      // partition 1: inputs 1 and 3
    reply[8 + 7] = char(0x80);  // partition 2: input 64, past the 32 input rows
    reply[56 + 3] = char(0x01); // partition 8: input 25
    ASSERT_TRUE(inst.read(19, 0, reply));

    Table& p = inst.parts();
    Table& z = inst.zones();
    EXPECT_EQ(p.current(), 4) << "the partition cursor is put back";
    p.setCurrent(0);
    // Partition 1 gets the zones for inputs 1 and 3. Zone 2 has _ID 3 and takes its name from
    // input row 3 (position 2), whose name and words were set above.
    ASSERT_EQ(z.count(), 2);
    EXPECT_EQ(z.intValue(1, u"_ID"), 3);
    EXPECT_EQ(z.text(1, u"_Nome"), "PORTA A B  ") << "empty words keep their separators";
    p.setCurrent(1);
    // Partition 2 ends up empty. Input 64 had no row, and the zone with _ID 9 that was added
    // earlier is gone.
    EXPECT_EQ(z.count(), 0);
    p.setCurrent(7);
    ASSERT_EQ(z.count(), 1);
    EXPECT_EQ(z.intValue(0, u"_ID"), 25);

    // The write rebuilds the bitmap from the zones alone. Every bit comes back except input 64,
    // which never became a zone.
    QByteArray expected = reply;
    expected[8 + 7] = 0;
    EXPECT_EQ(inst.write(19, 0, 64), expected);
}

TEST(PartitionExitTimes, ReadByPositionWriteById)
{
    Partitions inst;
    Table& p = inst.parts();
    // Partition rows with _IDs 2..9: position and _ID differ by one.
    p.clearView();
    // The last argument makes the partition rows start at _ID 2 instead of 1. That is what
    // separates position from _ID in this test.
    inst.addRows(u"CDSet_Parziali", 8, QStringLiteral("P"), 2);
    // On read, byte i goes to the row at position i, whatever that row's _ID is.
    ASSERT_TRUE(inst.read(20, 0, bytes({10, 20, 30, 40, 50, 60, 70, 80})));
    EXPECT_EQ(p.intValue(0, u"_TempoUscita"), 10);
    EXPECT_EQ(p.intValue(7, u"_TempoUscita"), 80);
    // Written by _ID: row _ID 2 goes to byte 1, _ID 9 has no byte.
    EXPECT_EQ(inst.write(20, 0, 8), bytes({0, 10, 20, 30, 40, 50, 60, 70}));
}

// Steps 21 (partitions) and 23 (groups) give each row an 8-byte entry. Its first two bytes are a
// big-endian word number, and bytes 2..7 are not read.
TEST(PartitionAndGroupMessages, CarryTheFirstWordOfEachRow)
{
    struct Case {
        int step;
        int rows;
        int size;
    };
    // The sizes are rows × 8: 8 partitions give 64 bytes, and 4 groups give 32.
    for (const Case& c : {Case{21, 8, 64}, Case{23, 4, 32}}) {
        SCOPED_TRACE(c.step);
        Partitions inst;
        Table& t = c.step == 21 ? inst.parts() : inst.groups();
        QByteArray reply(c.size, '\0');
        reply[1] = 7;
        reply[8 * (c.rows - 1)] = 0x01;
        reply[8 * (c.rows - 1) + 1] = 0x2C; // 300, past the vocabulary
        reply[2] = 0x55;                    // bytes 2..7 of an entry carry nothing
        ASSERT_TRUE(inst.read(c.step, 0, reply));
        // Word 7 is found and its text "W7" is taken. Number 300 (0x01, 0x2C) has no word, so its
        // text is empty. Number 0 gives "-".
        EXPECT_EQ(t.intValue(0, u"_IMsg1"), 7);
        EXPECT_EQ(t.text(0, u"_Msg1"), "W7");
        EXPECT_EQ(t.intValue(c.rows - 1, u"_IMsg1"), 300);
        EXPECT_EQ(t.text(c.rows - 1, u"_Msg1"), "");
        EXPECT_EQ(t.intValue(1, u"_IMsg1"), 0);
        EXPECT_EQ(t.text(1, u"_Msg1"), "-");

        // The write sends zeros in bytes 2..7, so the ignored 0x55 is cleared before the image is
        // compared.
        reply[2] = 0;
        EXPECT_EQ(inst.write(c.step, 0, c.size), reply);
    }
}

TEST(GroupPartitions, ReadTakesFourBitsOnTheSmallModels)
{
    struct Case {
        int model;
        int linked;
    };
    // Models 1, 2, 4 and 5 read only the low four bits of a group's byte, so four partitions are
    // linked. Models 3, 6 and 7 read all eight bits.
    for (const Case& c : {Case{1, 4}, Case{2, 4}, Case{4, 4}, Case{5, 4}, Case{3, 8}, Case{6, 8}, Case{7, 8}}) {
        SCOPED_TRACE(c.model);
        Partitions inst(c.model);
        // Group 3 gets a member before the read. The read must drop it, because group 3's byte is
        // zero.
        inst.groups().setCurrent(2);
        inst.members().appendWithId(1);
        // One byte per group, with bit k standing for partition k+1. 0xFF in group 1's byte gives
        // partitions 1..4 or 1..8. 0x02 in group 4's byte gives partition 2 only.
        ASSERT_TRUE(inst.read(22, 0, bytes({0xFF, 0x00, 0x00, 0x02})));
        inst.groups().setCurrent(0);
        ASSERT_EQ(inst.members().count(), c.linked);
        EXPECT_EQ(inst.members().text(c.linked - 1, u"_Nome"), QStringLiteral("SRITIS %1").arg(c.linked));
        inst.groups().setCurrent(2);
        EXPECT_EQ(inst.members().count(), 0);
        inst.groups().setCurrent(3);
        ASSERT_EQ(inst.members().count(), 1);
        EXPECT_EQ(inst.members().intValue(0, u"_ID"), 2);
        // The write builds the byte back from the members. On the four-bit models only the low
        // nibble can be set, so the result is 0x0F.
        EXPECT_EQ(inst.write(22, 0, 4), bytes({c.linked == 4 ? 0x0F : 0xFF, 0, 0, 0x02}));
    }
}

TEST(PartitionBlocks, RoundTripIntoAFreshInstallation)
{
    Partitions a;
    for (int pos = 0; pos < 8; ++pos) {
        a.parts().setValue(pos, u"_TempoUscita", 10 + pos * 30);
        a.parts().setValue(pos, u"_IMsg1", pos * 20);
        a.parts().setCurrent(pos);
        // Partition pos gets inputs pos+1, pos+1+(pos+2) and so on up to 64. For example,
        // partition 1 gets 1, 3, 5, ... and partition 8 gets 8, 17, 26, ... Each partition has a
        // different pattern.
        for (int input = pos + 1; input <= 64; input += pos + 2)
            a.zones().appendWithId(input);
    }
    for (int pos = 0; pos < 4; ++pos) {
        // The group words are 186..183. They read back as the texts "W186".."W183", since every
        // test word n is named "Wn".
        a.groups().setValue(pos, u"_IMsg1", 186 - pos);
        a.groups().setCurrent(pos);
        // Group pos gets every (pos+1)th partition starting at 1. So group 1 gets all eight and
        // group 4 gets 1 and 5. On model 3 all eight bits count.
        for (int part = 1; part <= 8; part += pos + 1)
            a.members().appendWithId(part);
    }
    Partitions b;
    // Indexed by step - 19: zones 64 bytes, exit times 8, partition words 64, group partitions 4,
    // group words 32.
    const int sizes[] = {64, 8, 64, 4, 32};
    for (int step = 19; step <= 23; ++step) {
        bool ok = false;
        const QByteArray d = a.write(step, 0, sizes[step - 19], &ok);
        ASSERT_TRUE(ok) << step;
        ASSERT_TRUE(b.read(step, 0, d)) << step;
    }
    for (int pos = 0; pos < 8; ++pos) {
        EXPECT_EQ(b.parts().intValue(pos, u"_TempoUscita"), a.parts().intValue(pos, u"_TempoUscita"));
        // Compared with pos * 20 directly, because that is the value set above and the words have
        // no text to compare.
        EXPECT_EQ(b.parts().intValue(pos, u"_IMsg1"), pos * 20);
        a.parts().setCurrent(pos);
        b.parts().setCurrent(pos);
        ASSERT_EQ(b.zones().count(), a.zones().count());
        for (int z = 0; z < a.zones().count(); ++z)
            EXPECT_EQ(b.zones().intValue(z, u"_ID"), a.zones().intValue(z, u"_ID"));
    }
    for (int pos = 0; pos < 4; ++pos) {
        EXPECT_EQ(b.groups().text(pos, u"_Msg1"), QStringLiteral("W%1").arg(186 - pos));
        a.groups().setCurrent(pos);
        b.groups().setCurrent(pos);
        ASSERT_EQ(b.members().count(), a.members().count());
        for (int m = 0; m < a.members().count(); ++m)
            EXPECT_EQ(b.members().intValue(m, u"_ID"), a.members().intValue(m, u"_ID"));
    }
}
