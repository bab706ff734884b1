// General parameter and PSTN blocks, steps 29 and 48: one 64-byte record each, a byte per field.
// Writing the general parameters also sets the panel's clock from the computer's.

#include "transfer/GeneralCodec.h"

#include "data/Database.h"
#include "data/ValueLists.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGeneralCodec, "qor.transfer.general", QtInfoMsg)

namespace qor
{

namespace codec
{

namespace
{

LocalClock& clockFunction()
{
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

// How one byte of a block maps to a field.
enum class Kind : quint8 {
    U8,    // the number's low 8 bits
    Flag,  // nonzero is true; written 0 or 1
    Index, // position of the text in its list; 0xFF for a text not in it
};

struct ByteField {
    int byte;
    Kind kind;
    const char16_t* field;
    const ValueList* (*list)() = nullptr;
};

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

bool encodeFields(const Table& t, int pos, const ByteField* fields, size_t n, QByteArray& d)
{
    for (size_t i = 0; i < n; ++i) {
        const ByteField& f = fields[i];
        switch (f.kind) {
        case Kind::U8:
            putByte(d, f.byte, t.intValue(pos, f.field));
            break;
        case Kind::Flag:
            putByte(d, f.byte, t.boolValue(pos, f.field) ? 1 : 0);
            break;
        case Kind::Index: {
            const int at = f.list()->indexOf(t.text(pos, f.field));
            putByte(d, f.byte, at < 0 ? 0xFF : at);
            break;
        }
        }
    }
    return true;
}

// Sets the fields in byte order; an index past its list fails the record, keeping what was set.
bool decodeFields(Table& t, int pos, const ByteField* fields, size_t n, const QByteArray& r)
{
    for (size_t i = 0; i < n; ++i) {
        const ByteField& f = fields[i];
        const quint8 b = byteAt(r, f.byte);
        QVariant v;
        switch (f.kind) {
        case Kind::U8:
            v = int(b);
            break;
        case Kind::Flag:
            v = b != 0;
            break;
        case Kind::Index:
            if (b >= f.list()->size()) {
                qCWarning(lcGeneralCodec)
                    << "byte" << f.byte << "value" << b << "is not in the list of" << QStringView(f.field);
                return false;
            }
            v = f.list()->textAt(b);
            break;
        }
        if (!setField(t, pos, f.field, v))
            return false;
    }
    return true;
}

// ---- step 29: general parameters (bytes 29..35 are the clock, sent only)

const ByteField kGeneral[] = {
    {1, Kind::U8, u"_PausaSirena"},
    {2, Kind::U8, u"_TempoSirena"},
    {3, Kind::U8, u"_CicliSirena"},
    {4, Kind::Flag, u"_TampeCentrale"},
    {5, Kind::Flag, u"_TamperLinea"},
    {6, Kind::Index, u"_TipoTamperLinea", tamperTypes},
    {7, Kind::U8, u"_TestInVita"},
    {8, Kind::U8, u"_TimeNo220"},
    {9, Kind::U8, u"_SquilliRisposta"},
    {10, Kind::U8, u"_DelayEventi"},
    {11, Kind::Flag, u"_AccettaChiamate"},
    {12, Kind::Flag, u"_SquilloPassante"},
    {13, Kind::U8, u"_CicliAutoesc"},
    {14, Kind::Flag, u"_VivaVoce"},
    {15, Kind::Flag, u"_InserimentoRapido"},
    {16, Kind::Flag, u"_TamperPeriferiche"},
    {17, Kind::Flag, u"_EN50131"},
    {18, Kind::Flag, u"_SaturazioneRadio"},
    {19, Kind::U8, u"_TipoApprendimento"},
    {20, Kind::Flag, u"_VisualizzaStatoImp"},
    {21, Kind::Flag, u"_BLKNO220"},
    {22, Kind::Flag, u"_BLKbatteria"},
    {23, Kind::Flag, u"_BLKTamper"},
    {24, Kind::Flag, u"_BLKTamperLinea"},
    {25, Kind::Flag, u"_BLKTamperPeriferica"},
    {26, Kind::Flag, u"_BLKGSM"},
    {27, Kind::Flag, u"_Manutenzione"},
    {28, Kind::Flag, u"_DisturboRadio"},
    {36, Kind::Flag, u"_BLKPSTN"},
    {37, Kind::Flag, u"_VisualizzaZone"},
    {38, Kind::Flag, u"_BLKGuastoInterconnessione"},
    {39, Kind::Flag, u"_SirenaInTastiera"},
    {40, Kind::U8, u"_RicaricaBatteria"},
    {41, Kind::Index, u"_Sqk_Time", squawkTimes},
    {44, Kind::U8, u"_LifeTestHourStart"},
    {45, Kind::U8, u"_LifeTestMinStart"},
    {46, Kind::U8, u"_LifeTestDay"},
    {47, Kind::U8, u"_LifeTestHour"},
    {48, Kind::U8, u"_LifeTesMin"},
    {49, Kind::Flag, u"_Ora_legale"},
    {50, Kind::Flag, u"_BLKNORadioActiv"},
    {51, Kind::Flag, u"_InsVisivo"},
    {52, Kind::Flag, u"_InsSonoro"},
    {53, Kind::Flag, u"_MemVisiva"},
    {54, Kind::Flag, u"_MemSonora"},
};
constexpr int kSquawkLocalByte = 42;
constexpr int kSquawkRemoteByte = 43;

bool modelKnown(const CodecContext& ctx)
{
    return ctx.model >= 1 && ctx.model <= 7;
}

bool encodeGeneral(CodecContext& ctx, int, QByteArray& d)
{
    if (!modelKnown(ctx))
        return false;
    Table& t = ctx.db.table(u"CDSet_ParVari");
    if (t.count() == 0)
        return false;
    encodeFields(t, 0, kGeneral, std::size(kGeneral), d);
    putByte(d, kSquawkLocalByte, flagBits(t, 0, u"_Sqk_Local_Pz", 8));
    putByte(d, kSquawkRemoteByte, flagBits(t, 0, u"_Sqk_Remote_Pz", 8));
    // The date and the time are taken apart, as the panel has always been set.
    const QDateTime date = localNow();
    const QDateTime time = localNow();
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
    return decodeFields(t, 0, kGeneral, std::size(kGeneral), r) &&
           setFlagBits(t, 0, u"_Sqk_Local_Pz", 8, byteAt(r, kSquawkLocalByte)) &&
           setFlagBits(t, 0, u"_Sqk_Remote_Pz", 8, byteAt(r, kSquawkRemoteByte));
}

// ---- step 48: PSTN line settings of the installation

const ByteField kPstn[] = {
    {0, Kind::Flag, u"_PSTN_Notify"},
    {1, Kind::Index, u"_PSTN_VoicePriority", callPriorities},
    {2, Kind::Index, u"_PSTN_ContactIdPriority", callPriorities},
    {3, Kind::Flag, u"_PSTN_DialtoneControl"},
    {4, Kind::Flag, u"_PSTN_CtrlRingB"},
    {5, Kind::Index, u"_PSTN_PauseRingB", ringBackPauses},
    {6, Kind::Flag, u"_PSTN_LineControl"},
    {7, Kind::U8, u"_PSTN_SkypSegretery"},
    {8, Kind::U8, u"_PSTN_AmpDTMF"},
    {9, Kind::Index, u"_PSTN_CallDelay", callDelays},
};

bool encodePstn(CodecContext& ctx, int, QByteArray& d)
{
    Table& m = ctx.db.master();
    const int pos = m.current();
    return pos >= 0 && encodeFields(m, pos, kPstn, std::size(kPstn), d);
}

bool decodePstn(CodecContext& ctx, int, const QByteArray& r)
{
    Table& m = ctx.db.master();
    const int pos = m.current();
    return pos >= 0 && decodeFields(m, pos, kPstn, std::size(kPstn), r);
}

} // namespace

void addGeneralCodecs(StepCodecTable& t)
{
    t[29] = {encodeGeneral, decodeGeneral};
    t[48] = {encodePstn, decodePstn};
}

} // namespace qor
