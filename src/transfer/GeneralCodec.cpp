// General parameter and PSTN blocks, steps 29 and 48: one 64-byte record each, a byte per field.
// Writing the general parameters also sets the panel's clock from the computer's.

#include "transfer/GeneralCodec.h"

#include "data/Database.h"
#include "data/ValueLists.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

namespace qor
{

namespace codec
{

namespace
{

// Encodes and decodes the general parameters (step 29) from row 0 of CDSet_ParVari, and the PSTN
// settings (step 48) from the current master row, each as one record described by a field table
// that the shared record-field helpers walk. Step 29 also codes the _Sqk_Local_Pz and
// _Sqk_Remote_Pz flags by hand. On writing only, step 29 adds the panel clock taken from localNow,
// which reads a replaceable clock so the time sent can be fixed. Decoding never reads the clock
// bytes. Both pairs are registered in the step table.
LocalClock& clockFunction()
{
    // A single clock for the whole program, created empty on first use. An empty clock means the
    // computer's current time.
    static LocalClock clock;
    return clock;
}

QDateTime localNow()
{
    const LocalClock& c = clockFunction();
    return c ? c() : QDateTime::currentDateTime();
}

} // namespace

void setLocalClock(LocalClock clock)
{
    // Passing an empty clock brings back the computer's time.
    clockFunction() = std::move(clock);
}

void putPanelClock(QByteArray& d, const QDateTime& date, const QDateTime& time)
{
    const QDate day = date.date();
    putByte(d, 29, day.dayOfWeek() % 7); // Qt counts Monday 1 .. Sunday 7; the panel Sunday 0
    putByte(d, 30, day.day());
    putByte(d, 31, day.month());
    putByte(d, 32, day.year() > 2000 ? day.year() - 2000 : day.year() - 1000);
    const QTime t = time.time();
    putByte(d, 33, t.hour());
    putByte(d, 34, t.minute());
    putByte(d, 35, t.second());
}

} // namespace codec

namespace
{

using namespace codec;

const ValueList* tamperTypes()
{
    return &valueList(16);
}
const ValueList* squawkTimes()
{
    return &timeChoiceList(TimeChoice::SquawkTime);
}
const ValueList* callPriorities()
{
    return &valueList(14);
}
const ValueList* ringBackPauses()
{
    return &timeChoiceList(TimeChoice::RingBackPause);
}
const ValueList* callDelays()
{
    return &timeChoiceList(TimeChoice::CallDelay);
}

// ---- step 29: general parameters (bytes 29..35 are the clock, sent only)

// One record: every field stands in record 0.
const RecordField kGeneral[] = {
    {0, 1, FieldCoding::U8, u"_PausaSirena"},
    {0, 2, FieldCoding::U8, u"_TempoSirena"},
    {0, 3, FieldCoding::U8, u"_CicliSirena"},
    {0, 4, FieldCoding::Flag, u"_TampeCentrale"},
    {0, 5, FieldCoding::Flag, u"_TamperLinea"},
    {.record = 0, .byte = 6, .coding = FieldCoding::Index, .field = u"_TipoTamperLinea", .list = tamperTypes},
    {0, 7, FieldCoding::U8, u"_TestInVita"},
    {0, 8, FieldCoding::U8, u"_TimeNo220"},
    {0, 9, FieldCoding::U8, u"_SquilliRisposta"},
    {0, 10, FieldCoding::U8, u"_DelayEventi"},
    {0, 11, FieldCoding::Flag, u"_AccettaChiamate"},
    {0, 12, FieldCoding::Flag, u"_SquilloPassante"},
    {0, 13, FieldCoding::U8, u"_CicliAutoesc"},
    {0, 14, FieldCoding::Flag, u"_VivaVoce"},
    {0, 15, FieldCoding::Flag, u"_InserimentoRapido"},
    {0, 16, FieldCoding::Flag, u"_TamperPeriferiche"},
    {0, 17, FieldCoding::Flag, u"_EN50131"},
    {0, 18, FieldCoding::Flag, u"_SaturazioneRadio"},
    {0, 19, FieldCoding::U8, u"_TipoApprendimento"},
    {0, 20, FieldCoding::Flag, u"_VisualizzaStatoImp"},
    {0, 21, FieldCoding::Flag, u"_BLKNO220"},
    {0, 22, FieldCoding::Flag, u"_BLKbatteria"},
    {0, 23, FieldCoding::Flag, u"_BLKTamper"},
    {0, 24, FieldCoding::Flag, u"_BLKTamperLinea"},
    {0, 25, FieldCoding::Flag, u"_BLKTamperPeriferica"},
    {0, 26, FieldCoding::Flag, u"_BLKGSM"},
    {0, 27, FieldCoding::Flag, u"_Manutenzione"},
    {0, 28, FieldCoding::Flag, u"_DisturboRadio"},
    {0, 36, FieldCoding::Flag, u"_BLKPSTN"},
    {0, 37, FieldCoding::Flag, u"_VisualizzaZone"},
    {0, 38, FieldCoding::Flag, u"_BLKGuastoInterconnessione"},
    {0, 39, FieldCoding::Flag, u"_SirenaInTastiera"},
    {0, 40, FieldCoding::U8, u"_RicaricaBatteria"},
    {.record = 0, .byte = 41, .coding = FieldCoding::Index, .field = u"_Sqk_Time", .list = squawkTimes},
    {0, 44, FieldCoding::U8, u"_LifeTestHourStart"},
    {0, 45, FieldCoding::U8, u"_LifeTestMinStart"},
    {0, 46, FieldCoding::U8, u"_LifeTestDay"},
    {0, 47, FieldCoding::U8, u"_LifeTestHour"},
    {0, 48, FieldCoding::U8, u"_LifeTesMin"},
    {0, 49, FieldCoding::Flag, u"_Ora_legale"},
    {0, 50, FieldCoding::Flag, u"_BLKNORadioActiv"},
    {0, 51, FieldCoding::Flag, u"_InsVisivo"},
    {0, 52, FieldCoding::Flag, u"_InsSonoro"},
    {0, 53, FieldCoding::Flag, u"_MemVisiva"},
    {0, 54, FieldCoding::Flag, u"_MemSonora"},
};
// Bytes 42 and 43 hold the _Sqk_Local_Pz and _Sqk_Remote_Pz flags, eight per byte, coded outside
// the field table. Byte 41 is _Sqk_Time.
constexpr int kSquawkLocalByte = 42;
constexpr int kSquawkRemoteByte = 43;

bool modelKnown(const CodecContext& ctx)
{
    // Only models 1..7 are handled; any other model fails both directions of step 29.
    return ctx.model >= 1 && ctx.model <= 7;
}

bool encodeGeneral(CodecContext& ctx, int, QByteArray& d)
{
    if (!modelKnown(ctx))
        return false;
    Table& t = ctx.db.table(u"CDSet_ParVari");
    // The parameters live in row 0. An empty table fails the step instead of sending defaults.
    if (t.count() == 0)
        return false;
    // No field writes byte 0; bytes 29..35 and 42..43 are filled below.
    encodeRecordFields(t, 0, kGeneral, 0, d);
    putByte(d, kSquawkLocalByte, flagBits(t, 0, u"_Sqk_Local_Pz", 8));
    putByte(d, kSquawkRemoteByte, flagBits(t, 0, u"_Sqk_Remote_Pz", 8));
    // The date and the time are taken apart, as the panel has always been set.
    const QDateTime date = localNow();
    const QDateTime time = localNow();
    // The clock fills bytes 29..35: the weekday with Sunday as 0, then day, month, year byte,
    // hour, minute and second.
    putPanelClock(d, date, time);
    return true;
}

bool decodeGeneral(CodecContext& ctx, int, const QByteArray& r)
{
    if (!modelKnown(ctx))
        return false;
    Table& t = ctx.db.table(u"CDSet_ParVari");
    if (t.count() == 0)
        return false;
    KeepCurrent keep(t);
    // Stops at the first field that fails. The reply's clock bytes 29..35 are not read.
    return decodeRecordFields(t, 0, kGeneral, 0, r) &&
           setFlagBits(t, 0, u"_Sqk_Local_Pz", 8, byteAt(r, kSquawkLocalByte)) &&
           setFlagBits(t, 0, u"_Sqk_Remote_Pz", 8, byteAt(r, kSquawkRemoteByte));
}

// ---- step 48: PSTN line settings of the installation

// One record, as the general parameters.
const RecordField kPstn[] = {
    {0, 0, FieldCoding::Flag, u"_PSTN_Notify"},
    {.record = 0,
     .byte = 1,
     .coding = FieldCoding::Index,
     .field = u"_PSTN_VoicePriority",
     .list = callPriorities},
    {.record = 0,
     .byte = 2,
     .coding = FieldCoding::Index,
     .field = u"_PSTN_ContactIdPriority",
     .list = callPriorities},
    {0, 3, FieldCoding::Flag, u"_PSTN_DialtoneControl"},
    {0, 4, FieldCoding::Flag, u"_PSTN_CtrlRingB"},
    {.record = 0,
     .byte = 5,
     .coding = FieldCoding::Index,
     .field = u"_PSTN_PauseRingB",
     .list = ringBackPauses},
    {0, 6, FieldCoding::Flag, u"_PSTN_LineControl"},
    {0, 7, FieldCoding::U8, u"_PSTN_SkypSegretery"},
    {0, 8, FieldCoding::U8, u"_PSTN_AmpDTMF"},
    {.record = 0, .byte = 9, .coding = FieldCoding::Index, .field = u"_PSTN_CallDelay", .list = callDelays},
};

bool encodePstn(CodecContext& ctx, int, QByteArray& d)
{
    Table& m = ctx.db.master();
    const int pos = m.current();
    // Needs a current master row; without one the step fails.
    return pos >= 0 && encodeRecordFields(m, pos, kPstn, 0, d);
}

bool decodePstn(CodecContext& ctx, int, const QByteArray& r)
{
    Table& m = ctx.db.master();
    const int pos = m.current();
    return pos >= 0 && decodeRecordFields(m, pos, kPstn, 0, r);
}

} // namespace

void addGeneralCodecs(StepCodecTable& t)
{
    // Steps 29 and 48 each get their pair; an entry already at those steps is replaced.
    t[29] = {encodeGeneral, decodeGeneral};
    t[48] = {encodePstn, decodePstn};
}

} // namespace qor
