// Timer blocks (steps 42..47) against byte images: switching times, action codes per partition, user
// and output, the records that carry nothing, holiday dates and the suspension bits.
#include "data/FieldRules.h"
#include "transfer/BlockEncodings.h"
#include "common/CodecInstallation.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace
{

// Seven days of `timersPerDay` timers, each with its partitions, users and outputs.
struct Timers : Installation {
    // Builds seven day rows, each with timersPerDay timer rows set to 00:00. Under every timer it
    // adds the given numbers of partition, user and output rows, all set to ISJUNGTAS, which the
    // action blocks carry as '0'.
    explicit Timers(int timersPerDay = 4, int partitions = 8, int users = 64, int outputs = 16)
    {
        Table& days = t(u"CDSet_Time_Day");
        Table& timers = t(u"CDSet_Time_Timers");
        for (int d = 1; d <= 7; ++d) {
            days.appendWithId(d);
            for (int j = 1; j <= timersPerDay; ++j) {
                timers.setValue(timers.appendWithId(j), u"_Ora", time(0, 0));
                for (int h = 1; h <= partitions; ++h)
                    t(u"CDSet_Time_Parziali")
                        .setValue(t(u"CDSet_Time_Parziali").appendWithId(h), u"_OnOff",
                                  QStringLiteral("ISJUNGTAS"));
                for (int u = 1; u <= users; ++u)
                    t(u"CDSet_Time_Utenti")
                        .setValue(t(u"CDSet_Time_Utenti").appendWithId(u), u"_OnOff",
                                  QStringLiteral("ISJUNGTAS"));
                for (int o = 1; o <= outputs; ++o)
                    t(u"CDSet_Time_Uscite")
                        .setValue(t(u"CDSet_Time_Uscite").appendWithId(o), u"_OnOff",
                                  QStringLiteral("ISJUNGTAS"));
            }
        }
        // Leaves the day cursor on the first day once every row is built.
        days.setCurrent(0);
        Table& ranges = t(u"CDSet_Time_Esclusione_Data");
        // Eight holiday ranges with both dates at 00/00. Step 46 gives each range four bytes (day
        // and month of _Data1, then of _Data2), so the eight ranges fill bytes 0..31.
        for (int j = 1; j <= 8; ++j) {
            const int pos = ranges.appendWithId(j);
            ranges.setValue(pos, u"_Data1", date(0, 0));
            ranges.setValue(pos, u"_Data2", date(0, 0));
        }
    }

    // Two-digit hour, the locale's time separator, then a two-digit minute: time(7, 5) gives "07",
    // separator, "05".
    static QString time(int h, int m)
    {
        return QStringLiteral("%1%2%3")
            .arg(h, 2, 10, QChar(u'0'))
            .arg(localeTimeSeparator())
            .arg(m, 2, 10, QChar(u'0'));
    }
    // Day first, then month, each padded to two digits around the locale's date separator: date(3,
    // 7) gives "03", separator, "07".
    static QString date(int d, int m)
    {
        return QStringLiteral("%1%2%3")
            .arg(d, 2, 10, QChar(u'0'))
            .arg(localeDateSeparator())
            .arg(m, 2, 10, QChar(u'0'));
    }

    Table& days() { return t(u"CDSet_Time_Day"); }
    Table& timers() { return t(u"CDSet_Time_Timers"); }
    // Selects day d, timer j (from 1) and returns the child table.
    Table& of(int d, int j, QStringView child)
    {
        // Cursors count from 0 while d and j count from 1, so day 3, timer 2 selects rows 2 and 1.
        days().setCurrent(d - 1);
        timers().setCurrent(j - 1);
        return t(child);
    }
    // Returns the timers table itself. Callers still address the timer as row j - 1 in setValue
    // and text, and the cursors it leaves are what the first test expects the writes to restore.
    Table& timer(int d, int j)
    {
        days().setCurrent(d - 1);
        timers().setCurrent(j - 1);
        return timers();
    }
};

} // namespace

// Step 42 record 0 is 56 bytes, an hour and a minute per time, grouped by timer: timer j of day d
// sits at 14(j-1) + 2(d-1). Day 7, timer 4 is at 14*3 + 2*6 = 54, and day 2, timer 1 is at 2.
TEST(TimerTimes, FourTimersOfEveryDayInRecordZero)
{
    Timers a;
    a.timer(1, 1).setValue(0, u"_Ora", Timers::time(7, 30));
    a.timer(7, 4).setValue(3, u"_Ora", Timers::time(23, 59));
    // A time with no separator goes out as 00:00, the same as the empty time below.
    a.timer(3, 2).setValue(1, u"_Ora", QStringLiteral("12")); // short: midnight
    a.timer(4, 2).setValue(1, u"_Ora", QString());
    // Only moves the cursors to day 3, timer 3, so the checks after the writes can see them
    // restored.
    a.timer(3, 3);
    const QByteArray r0 = a.write(42, 0, 56);
    EXPECT_EQ(at(r0, 0), 7);
    EXPECT_EQ(at(r0, 1), 30);
    EXPECT_EQ(at(r0, 14 * 3 + 2 * 6), 23);
    EXPECT_EQ(at(r0, 14 * 3 + 2 * 6 + 1), 59);
    // Bytes 18..21 are timer 2 on days 3 and 4, the short and the empty time, both sent as zeros.
    EXPECT_EQ(r0.mid(14 + 4, 4), QByteArray(4, '\0'));
    EXPECT_EQ(a.write(42, 1, 56), QByteArray(56, '\0'));
    EXPECT_EQ(a.days().current(), 2) << "the day and timer cursors are put back";
    EXPECT_EQ(a.timers().current(), 2);

    Timers b;
    b.timer(2, 1).setValue(0, u"_Ora", Timers::time(5, 5));
    QByteArray r = r0;
    // The read still succeeds, but it keeps the 05:05 already there.
    r[2] = 25; // day 2, timer 1: an hour of 25 leaves the time
    ASSERT_TRUE(b.read(42, 0, r));
    ASSERT_TRUE(b.read(42, 1, QByteArray(56, '\x7F'))) << "record 1 is not looked at";
    EXPECT_EQ(b.timer(1, 1).text(0, u"_Ora"), Timers::time(7, 30));
    EXPECT_EQ(b.timer(7, 4).text(3, u"_Ora"), Timers::time(23, 59));
    EXPECT_EQ(b.timer(2, 1).text(0, u"_Ora"), Timers::time(5, 5));
    // Puts back a valid hour, so that only the minute of 60 is out of range.
    r[2] = 1;
    r[3] = 60;
    ASSERT_TRUE(b.read(42, 0, r));
    EXPECT_EQ(b.timer(2, 1).text(0, u"_Ora"), Timers::time(5, 5)) << "a minute of 60 leaves it too";
}

TEST(TimerTimes, AHalfTypedTimeFailsTheWrite)
{
    Timers a;
    const QString sep = localeTimeSeparator();
    a.timer(5, 3).setValue(2, u"_Ora", QStringLiteral("1_") + sep + QStringLiteral("30"));
    // ok starts true, so only the write can clear it.
    bool ok = true;
    a.write(42, 0, 56, &ok);
    EXPECT_FALSE(ok);
}

TEST(TimerActions, CodesOfPartitionsUsersAndOutputs)
{
    // Four timers per day, with 6 partitions, 3 users and 2 outputs per timer.
    Timers a(4, 6, 3, 2); // fewer partitions, users and outputs than the blocks have room for
    Table& parts = a.of(2, 3, u"CDSet_Time_Parziali");
    // IJUNGTAS goes out as '1' and NEPRISKIRTAS as '-'. These are partitions 1 and 6 of day 2,
    // timer 3.
    parts.setValue(0, u"_OnOff", QStringLiteral("IJUNGTAS"));
    parts.setValue(5, u"_OnOff", QStringLiteral("NEPRISKIRTAS"));
    Table& users = a.of(1, 2, u"CDSet_Time_Utenti");
    users.setValue(1, u"_OnOff", QStringLiteral("IJUGTAS"));  // the users' list spells it so
    users.setValue(2, u"_OnOff", QStringLiteral("IJUNGTAS")); // not in the users' list: "-"
    Table& outs = a.of(7, 4, u"CDSet_Time_Uscite");
    outs.setValue(1, u"_OnOff", QStringLiteral("IJUNGTAS"));

    // Step 43: record r is day r+1; timer t's partitions from byte 8(t-1). Missing partitions are 0.
    const QByteArray p = a.write(43, 1, 64);
    // Day 2, timer 3 starts at byte 8*2 = 16: '1', four '0', '-', then zeros for partitions 7 and
    // 8, which have no rows.
    EXPECT_EQ(p.mid(16, 8), QByteArray("10000-\0\0", 8));
    EXPECT_EQ(p.mid(0, 8), QByteArray("000000\0\0", 8));
    EXPECT_EQ(p.mid(32), QByteArray(32, '\0')) << "day 2 has four timers";
    // Step 44: record 8(d-1)+(t-1); missing users are 0.
    const QByteArray u = a.write(44, 1, 64);
    // Day 1, timer 2 is record 8*0 + 1 = 1. Users 1..3 give '0', '1' and '-', and the 61 slots
    // without rows are zero.
    EXPECT_EQ(u, QByteArray("01-").leftJustified(64, '\0'));
    // Step 45: 17 bytes from "-"; outputs without a row stay "-".
    const QByteArray o = a.write(45, 6 * 8 + 3, 17);
    EXPECT_EQ(o, QByteArray("01---------------"));

    Timers b(4, 6, 3, 2);
    ASSERT_TRUE(b.read(43, 1, p));
    ASSERT_TRUE(b.read(44, 1, u));
    ASSERT_TRUE(b.read(45, 6 * 8 + 3, o));
    Table& bp = b.of(2, 3, u"CDSet_Time_Parziali");
    EXPECT_EQ(bp.text(0, u"_OnOff"), "IJUNGTAS");
    // Partition 2 was sent as '0' and reads back as ISJUNGTAS.
    EXPECT_EQ(bp.text(1, u"_OnOff"), "ISJUNGTAS");
    EXPECT_EQ(bp.text(5, u"_OnOff"), "NEPRISKIRTAS");
    Table& bu = b.of(1, 2, u"CDSet_Time_Utenti");
    EXPECT_EQ(bu.text(1, u"_OnOff"), "IJUGTAS");
    // The '-' that IJUNGTAS produced in the users' list reads back as NEPRISKIRTAS.
    EXPECT_EQ(bu.text(2, u"_OnOff"), "NEPRISKIRTAS");
    EXPECT_EQ(b.of(7, 4, u"CDSet_Time_Uscite").text(1, u"_OnOff"), "IJUNGTAS");

    // Any other byte reads as not assigned.
    ASSERT_TRUE(b.read(43, 1, QByteArray(64, 'x')));
    EXPECT_EQ(b.of(2, 1, u"CDSet_Time_Parziali").text(3, u"_OnOff"), "NEPRISKIRTAS");
}

TEST(TimerActions, TimersFiveToEightCarryOnlyPartitionsAndHolidayFlags)
{
    // Eight timers per day. Only day 1 is set: on timer row j - 1, the time j:j, holiday flag 2,
    // and user, output and partition 1.
    Timers a(8);
    for (int j = 1; j <= 8; ++j) {
        a.of(1, j, u"CDSet_Time_Utenti").setValue(0, u"_OnOff", QStringLiteral("IJUGTAS"));
        a.of(1, j, u"CDSet_Time_Uscite").setValue(0, u"_OnOff", QStringLiteral("IJUNGTAS"));
        a.of(1, j, u"CDSet_Time_Parziali").setValue(0, u"_OnOff", QStringLiteral("IJUNGTAS"));
        a.timer(1, j).setValue(j - 1, u"_Ora", Timers::time(j, j));
        a.timer(1, j).setValue(j - 1, u"_DataEscusione2", true);
    }
    // Step 44 record 4 is day 1, timer 5, and step 45 record 7 is day 1, timer 8. Both go out as
    // zeros even though their rows are set.
    EXPECT_EQ(a.write(44, 4, 64), QByteArray(64, '\0')) << "day 1, timer 5";
    EXPECT_EQ(a.write(45, 7, 17), QByteArray(17, '\0')) << "day 1, timer 8";

    QByteArray times, parts, users, outs, flags;
    // Whole images: two time records, 7 partition records, and 56 user and 56 output records (7
    // days of 8 timers), plus the flag record.
    times = a.writeBlock(42, 2, 56);
    parts = a.writeBlock(43, 7, 64);
    users = a.writeBlock(44, 56, 64);
    outs = a.writeBlock(45, 56, 17);
    flags = a.write(47, 0, 56);

    // A panel that holds the same as `a` and also answers for timers 5..8 with data.
    for (int r = 4; r < 8; ++r) {
        // Records 4..7 are day 1, timers 5..8. Filling them with '1' checks that the read ignores
        // what arrives there.
        users.replace(64 * r, 64, QByteArray(64, '1'));
        outs.replace(17 * r, 17, QByteArray(17, '1'));
    }
    Timers b(8);
    ASSERT_TRUE(b.readBlock(42, times, 2, 56));
    ASSERT_TRUE(b.readBlock(43, parts, 7));
    ASSERT_TRUE(b.readBlock(44, users, 56));
    ASSERT_TRUE(b.readBlock(45, outs, 56, 17));
    ASSERT_TRUE(b.read(47, 0, flags));
    for (int j = 1; j <= 8; ++j) {
        SCOPED_TRACE(j);
        // Users, outputs and times come back only for timers 1..4. Partitions and flag 2 come back
        // for all eight.
        const bool carried = j <= 4;
        EXPECT_EQ(b.of(1, j, u"CDSet_Time_Utenti").text(0, u"_OnOff"), carried ? "IJUGTAS" : "ISJUNGTAS");
        EXPECT_EQ(b.of(1, j, u"CDSet_Time_Uscite").text(0, u"_OnOff"), carried ? "IJUNGTAS" : "ISJUNGTAS");
        // Record 0 holds 4 timers × 7 days × 2 bytes = 56 bytes, and record 1 is not read, so
        // timers 5..8 keep 00:00.
        EXPECT_EQ(b.timer(1, j).text(j - 1, u"_Ora"), carried ? Timers::time(j, j) : Timers::time(0, 0));
        EXPECT_EQ(b.of(1, j, u"CDSet_Time_Parziali").text(0, u"_OnOff"), "IJUNGTAS");
        EXPECT_TRUE(b.timer(1, j).boolValue(j - 1, u"_DataEscusione2"));
        EXPECT_FALSE(b.timer(1, j).boolValue(j - 1, u"_DataEscusione1"));
    }
}

TEST(TimerHolidays, RangesWarningTimeAndSuspensionBits)
{
    Timers a;
    Table& ranges = a.t(u"CDSet_Time_Esclusione_Data");
    ranges.setValue(0, u"_Data1", Timers::date(3, 7));
    ranges.setValue(0, u"_Data2", Timers::date(25, 12));
    // Range 8 gets only its second date. Its four bytes at 28 are therefore 0, 0, 31, 1.
    ranges.setValue(7, u"_Data2", Timers::date(31, 1));
    // The warning time lands in byte 32, right after the 32 range bytes.
    a.db.master().setValue(0, u"_Timer_TempoPreavviso", 5);
    a.timer(3, 2).setValue(1, u"_DataEscusione1", true);
    a.timer(3, 2).setValue(1, u"_DataEscusione8", true);
    bool ok = false;
    const QByteArray d = a.write(46, 0, 64, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.left(4), bytes({3, 7, 25, 12}));
    EXPECT_EQ(d.mid(28, 4), bytes({0, 0, 31, 1}));
    EXPECT_EQ(at(d, 32), 5);
    const QByteArray s = a.write(47, 0, 56);
    // Step 47 has one byte per timer at 7(j-1) + (d-1): day 3, timer 2 is byte 9. Flags 1 and 8
    // together make 0x81.
    EXPECT_EQ(at(s, 7 * 1 + 2), 0x81) << "timer 2 of day 3";
    EXPECT_EQ(s.count('\0'), 55);

    Timers b;
    ASSERT_TRUE(b.read(46, 0, d));
    ASSERT_TRUE(b.read(47, 0, s));
    Table& br = b.t(u"CDSet_Time_Esclusione_Data");
    EXPECT_EQ(br.text(0, u"_Data1"), Timers::date(3, 7)) << "two digits each, the local separator";
    EXPECT_EQ(br.text(0, u"_Data2"), Timers::date(25, 12));
    EXPECT_EQ(br.text(7, u"_Data2"), Timers::date(31, 1));
    EXPECT_EQ(b.db.master().intValue(0, u"_Timer_TempoPreavviso"), 5);
    EXPECT_TRUE(b.timer(3, 2).boolValue(1, u"_DataEscusione8"));
    EXPECT_FALSE(b.timer(3, 1).boolValue(0, u"_DataEscusione8"));

    // Underscores in range 3's first date make the next step 46 write report failure.
    ranges.setValue(2, u"_Data1", QStringLiteral("0_") + localeDateSeparator() + QStringLiteral("__"));
    a.write(46, 0, 64, &ok);
    EXPECT_FALSE(ok) << "a half-typed date";
}
