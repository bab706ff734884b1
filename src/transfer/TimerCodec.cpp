// Timer blocks, steps 42..47: switching times of the weekly timers, what each timer does to the
// partitions, users and outputs, the holiday ranges with the warning time, and which ranges suspend
// each timer. Day d is row d of CDSet_Time_Day, timer t row t of that day's CDSet_Time_Timers.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/ValueLists.h"
#include "transfer/BlockEncodings.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

#include <QLoggingCategory>
#include <optional>

Q_LOGGING_CATEGORY(lcTimerCodec, "qor.transfer.timer", QtInfoMsg)

namespace qor
{

namespace
{

using namespace codec;

constexpr int kDays = 7;
constexpr int kTimersWithTimes = 4; // steps 42, 44 and 45 carry timers 1..4 only
constexpr int kTimersPerDay = 8;    // steps 43 and 47 carry all of them
constexpr int kRecordsPerDay = 8;   // steps 44 and 45: one record per timer slot
constexpr int kPartitions = 8;
constexpr int kUsers = 64;
constexpr int kOutputs = 16;
constexpr int kOutputRecordBytes = 17;
constexpr int kRanges = 8;
constexpr int kWarningTimeByte = 32;

// Walks days and timers; puts every cursor of the timer tables back when done, parents first.
class TimerTables
{
  public:
    explicit TimerTables(Database& db)
        : days(db.table(u"CDSet_Time_Day")), timers(db.table(u"CDSet_Time_Timers")),
          partitions(db.table(u"CDSet_Time_Parziali")), users(db.table(u"CDSet_Time_Utenti")),
          outputs(db.table(u"CDSet_Time_Uscite")), keepOutputs_(outputs), keepUsers_(users),
          keepPartitions_(partitions), keepTimers_(timers), keepDays_(days)
    {
    }

    // Makes day d, timer t (both from 1) current; false when either has no row.
    bool select(int d, int t)
    {
        if (d < 1 || d > days.count() || !days.setCurrent(d - 1))
            return false;
        return t >= 1 && t <= timers.count() && timers.setCurrent(t - 1);
    }

    Table& days;
    Table& timers;
    Table& partitions;
    Table& users;
    Table& outputs;

  private:
    // Destroyed in reverse order: the day comes back first, so that its timer can be found again.
    KeepCurrent keepOutputs_;
    KeepCurrent keepUsers_;
    KeepCurrent keepPartitions_;
    KeepCurrent keepTimers_;
    KeepCurrent keepDays_;
};

// Two decimal digits at index i of a text; nothing when they are not digits.
std::optional<int> twoDigits(const QString& text, int i)
{
    if (text.size() < i + 2)
        return std::nullopt;
    int v = 0;
    for (int k = i; k < i + 2; ++k) {
        const QChar c = text[k];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

QString twoNumbers(int a, const QString& separator, int b)
{
    return QStringLiteral("%1%2%3").arg(a, 2, 10, QChar(u'0')).arg(separator).arg(b, 2, 10, QChar(u'0'));
}

// ---- step 42: switching times of timers 1..4; record 1 is always empty

int timeByte(int t, int d)
{
    return 14 * (t - 1) + 2 * (d - 1);
}

bool encodeTimes(CodecContext& ctx, int record, QByteArray& d)
{
    if (record != 0)
        return true;
    TimerTables tt(ctx.db);
    for (int t = 1; t <= kTimersWithTimes; ++t)
        for (int day = 1; day <= kDays; ++day) {
            if (!tt.select(day, t))
                continue;
            const QString time = tt.timers.text(tt.timers.current(), u"_Ora");
            int hour = 0, minute = 0;
            if (time.size() == 5) {
                const auto h = twoDigits(time, 0), m = twoDigits(time, 3);
                if (!h || !m) {
                    qCWarning(lcTimerCodec) << "timer" << t << "of day" << day << "has no time:" << time;
                    return false;
                }
                hour = *h;
                minute = *m;
            }
            putByte(d, timeByte(t, day), hour);
            putByte(d, timeByte(t, day) + 1, minute);
        }
    return true;
}

bool decodeTimes(CodecContext& ctx, int record, const QByteArray& r)
{
    if (record != 0)
        return true;
    TimerTables tt(ctx.db);
    const QString sep = localeTimeSeparator();
    for (int t = 1; t <= kTimersWithTimes; ++t)
        for (int day = 1; day <= kDays; ++day) {
            const int hour = byteAt(r, timeByte(t, day)), minute = byteAt(r, timeByte(t, day) + 1);
            if (hour >= 24 || minute >= 60 || !tt.select(day, t))
                continue;
            if (!setField(tt.timers, tt.timers.current(), u"_Ora", twoNumbers(hour, sep, minute)))
                return false;
        }
    return true;
}

// ---- steps 43..45: action codes "0" off, "1" on, "-" not assigned, at the positions of the action list

char actionCode(const ValueList& list, const QString& text)
{
    switch (list.indexOf(text)) {
    case 0:
        return '0';
    case 1:
        return '1';
    default:
        return '-';
    }
}

QString actionText(const ValueList& list, quint8 code)
{
    return list.textAt(code == '0' ? 0 : code == '1' ? 1 : 2);
}

bool decodeAction(Table& t, int pos, const ValueList& list, quint8 code)
{
    return setField(t, pos, u"_OnOff", actionText(list, code));
}

// Step 43: record r is day r+1; byte 8(t-1)+(h-1) for partition row h of timer t.
bool encodePartitionActions(CodecContext& ctx, int record, QByteArray& d)
{
    TimerTables tt(ctx.db);
    const ValueList& list = valueList(15);
    for (int t = 1; t <= kTimersPerDay; ++t) {
        if (!tt.select(record + 1, t))
            continue;
        for (int h = 1, n = qMin(tt.partitions.count(), kPartitions); h <= n; ++h)
            putByte(d, 8 * (t - 1) + h - 1, actionCode(list, tt.partitions.text(h - 1, u"_OnOff")));
    }
    return true;
}

bool decodePartitionActions(CodecContext& ctx, int record, const QByteArray& r)
{
    TimerTables tt(ctx.db);
    const ValueList& list = valueList(15);
    for (int t = 1; t <= kTimersPerDay; ++t) {
        if (!tt.select(record + 1, t))
            continue;
        for (int h = 1, n = qMin(tt.partitions.count(), kPartitions); h <= n; ++h)
            if (!decodeAction(tt.partitions, h - 1, list, byteAt(r, 8 * (t - 1) + h - 1)))
                return false;
    }
    return true;
}

// Steps 44 and 45: record r is day r div 8 + 1, timer r mod 8 + 1; timers 5..8 carry nothing.
bool slotCarriesData(int record)
{
    return record % kRecordsPerDay < kTimersWithTimes;
}
int dayOf(int record)
{
    return record / kRecordsPerDay + 1;
}
int timerOf(int record)
{
    return record % kRecordsPerDay + 1;
}

bool encodeUserActions(CodecContext& ctx, int record, QByteArray& d)
{
    TimerTables tt(ctx.db);
    if (!slotCarriesData(record) || !tt.select(dayOf(record), timerOf(record)))
        return true;
    const ValueList& list = timerUserActionList();
    for (int u = 1, n = qMin(tt.users.count(), kUsers); u <= n; ++u)
        putByte(d, u - 1, actionCode(list, tt.users.text(u - 1, u"_OnOff")));
    return true;
}

bool decodeUserActions(CodecContext& ctx, int record, const QByteArray& r)
{
    TimerTables tt(ctx.db);
    if (!slotCarriesData(record) || !tt.select(dayOf(record), timerOf(record)))
        return true;
    const ValueList& list = timerUserActionList();
    for (int u = 1, n = qMin(tt.users.count(), kUsers); u <= n; ++u)
        if (!decodeAction(tt.users, u - 1, list, byteAt(r, u - 1)))
            return false;
    return true;
}

// Step 45 addresses outputs by _ID; an output without a row goes as "-".
bool encodeOutputActions(CodecContext& ctx, int record, QByteArray& d)
{
    if (!slotCarriesData(record))
        return true;
    fill(d, 0, kOutputRecordBytes - 1, '-');
    TimerTables tt(ctx.db);
    if (!tt.select(dayOf(record), timerOf(record)))
        return true;
    const ValueList& list = valueList(15);
    for (int pos = 0, n = tt.outputs.count(); pos < n; ++pos) {
        const int id = idAt(tt.outputs, pos);
        if (id >= 1 && id <= kOutputs)
            putByte(d, id - 1, actionCode(list, tt.outputs.text(pos, u"_OnOff")));
    }
    return true;
}

bool decodeOutputActions(CodecContext& ctx, int record, const QByteArray& r)
{
    TimerTables tt(ctx.db);
    if (!slotCarriesData(record) || !tt.select(dayOf(record), timerOf(record)))
        return true;
    const ValueList& list = valueList(15);
    for (int pos = 0, n = tt.outputs.count(); pos < n; ++pos) {
        const int id = idAt(tt.outputs, pos);
        if (id >= 1 && id <= kOutputs && !decodeAction(tt.outputs, pos, list, byteAt(r, id - 1)))
            return false;
    }
    return true;
}

// ---- step 46: holiday ranges (day and month of start and end) and the warning time

Table& ranges(CodecContext& ctx)
{
    return ctx.db.table(u"CDSet_Time_Esclusione_Data");
}

bool encodeRanges(CodecContext& ctx, int, QByteArray& d)
{
    Table& t = ranges(ctx);
    for (int j = 1, n = qMin(t.count(), kRanges); j <= n; ++j) {
        const char16_t* fields[] = {u"_Data1", u"_Data2"};
        for (int k = 0; k < 2; ++k) {
            const QString date = t.text(j - 1, fields[k]);
            const auto day = twoDigits(date, 0), month = twoDigits(date, 3);
            if (!day || !month) {
                qCWarning(lcTimerCodec) << "holiday range" << j << "has no date:" << date;
                return false;
            }
            putByte(d, 4 * (j - 1) + 2 * k, *day);
            putByte(d, 4 * (j - 1) + 2 * k + 1, *month);
        }
    }
    Table& m = ctx.db.master();
    if (m.current() >= 0)
        putByte(d, kWarningTimeByte, m.intValue(m.current(), u"_Timer_TempoPreavviso"));
    return true;
}

bool decodeRanges(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = ranges(ctx);
    KeepCurrent keep(t);
    const QString sep = localeDateSeparator();
    for (int j = 1, n = qMin(t.count(), kRanges); j <= n; ++j) {
        const int at = 4 * (j - 1);
        if (!setField(t, j - 1, u"_Data1", twoNumbers(byteAt(r, at), sep, byteAt(r, at + 1))) ||
            !setField(t, j - 1, u"_Data2", twoNumbers(byteAt(r, at + 2), sep, byteAt(r, at + 3))))
            return false;
    }
    Table& m = ctx.db.master();
    return m.current() < 0 ||
           setField(m, m.current(), u"_Timer_TempoPreavviso", int(byteAt(r, kWarningTimeByte)));
}

// ---- step 47: which holiday ranges suspend each timer, a byte per timer and day

int suspensionByte(int t, int d)
{
    return 7 * (t - 1) + d - 1;
}

bool encodeSuspensions(CodecContext& ctx, int, QByteArray& d)
{
    TimerTables tt(ctx.db);
    for (int t = 1; t <= kTimersPerDay; ++t)
        for (int day = 1; day <= kDays; ++day)
            if (tt.select(day, t))
                putByte(d, suspensionByte(t, day),
                        flagBits(tt.timers, tt.timers.current(), u"_DataEscusione", kRanges));
    return true;
}

bool decodeSuspensions(CodecContext& ctx, int, const QByteArray& r)
{
    TimerTables tt(ctx.db);
    for (int t = 1; t <= kTimersPerDay; ++t)
        for (int day = 1; day <= kDays; ++day)
            if (tt.select(day, t) && !setFlagBits(tt.timers, tt.timers.current(), u"_DataEscusione", kRanges,
                                                  byteAt(r, suspensionByte(t, day))))
                return false;
    return true;
}

} // namespace

void addTimerCodecs(StepCodecTable& t)
{
    t[42] = {encodeTimes, decodeTimes};
    t[43] = {encodePartitionActions, decodePartitionActions};
    t[44] = {encodeUserActions, decodeUserActions};
    t[45] = {encodeOutputActions, decodeOutputActions};
    t[46] = {encodeRanges, decodeRanges};
    t[47] = {encodeSuspensions, decodeSuspensions};
}

} // namespace qor
