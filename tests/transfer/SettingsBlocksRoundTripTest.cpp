// Steps 29, 37, 40, 42..48, 51..57 and 60..62 between two new installations of the same model, with
// the field rules attached as in the program: every field these blocks carry is changed in the first,
// written with the step table's record counts and sizes, read into the second, and compared. Steps 38,
// 39, 41, 58 and 59 carry what only the panel reports; writing them sends nothing or zeros.
#include "data/FieldRules.h"
#include "data/NewInstallation.h"
#include "data/TransferFlags.h"
#include "data/ValueLists.h"
#include "panel-sim/FactoryImage.h"
#include "transfer/BlockEncodings.h"
#include "common/CodecInstallation.h"
#include "transfer/GeneralCodec.h"
#include "transfer/StepTable.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace
{

// A database for one panel model, with the field rules attached the way the program attaches them.
// A master row with _ID 1 goes in before AddDataSet builds the new installation, and `ok` keeps
// that call's result. The rules member is built from db and flags, so those two must stay declared
// before it.
struct Fresh {
    explicit Fresh(int panelModel) : model(panelModel), rules(db, flags)
    {
        db.setRules(&rules);
        db.master().appendWithId(1);
        ok = AddDataSet(db, model);
    }
    // Members are destroyed in reverse order, so `rules` goes before `db`. Detaching it here keeps
    // the database from holding a pointer to a destroyed object.
    ~Fresh() { db.setRules(nullptr); }
    Table& t(QStringView name) { return db.table(name); }

    // Every record of a step as the engine writes it, then read back record by record.
    bool writeStep(int step, QByteArray& image)
    {
        const StepInfo& info = stepInfo(step);
        image.clear();
        for (int r = 0; r < info.records; ++r) {
            // Each record gets the step's write size for this model and is then padded with zeros
            // to 128 bytes. That is why readStep can cut record r out at 128 * r.
            QByteArray data(stepWriteSize(step, model), '\0');
            // The third context value is 1 when writing and 0 when reading. The same `block`
            // buffer is handed to every record in both directions.
            CodecContext ctx{db, model, 1, block};
            if (!stepCodecs()[size_t(step)].encode(ctx, r, data))
                return false;
            data.resize(128, '\0');
            image += data;
        }
        return true;
    }
    bool readStep(int step, const QByteArray& image)
    {
        for (int r = 0; r < stepInfo(step).records; ++r) {
            CodecContext ctx{db, model, 0, block};
            // A record that fails to decode stops the whole step at once, and the test sees false.
            if (!stepCodecs()[size_t(step)].decode(ctx, r, image.mid(128 * r, 128)))
                return false;
        }
        return true;
    }

    int model;
    Database db;
    TransferFlags flags;
    FieldRules rules;
    QByteArray block = QByteArray(3840, '\0');
    bool ok = false;
};

// Two numbers padded to two digits around a separator. For example, pair(7, ":", 5) gives "07:05".
// It is used for timer times and holiday dates.
QString pair(int a, const QString& sep, int b)
{
    return QStringLiteral("%1%2%3").arg(a, 2, 10, QChar(u'0')).arg(sep).arg(b, 2, 10, QChar(u'0'));
}

// Sets integer, boolean and list fields of one row to values other than the defaults.
void vary(Table& t, int pos, const std::vector<const char*>& fields, int seed)
{
    // A text field with a value list takes the list entry after `seed`. A boolean is flipped.
    // Anything else gets (seed*7 + 3) % 200 + 1, which is in 1..200; seed 1 gives 11. The seed
    // grows by one per field, so neighbouring fields differ.
    for (const char* name : fields) {
        const QString f = QString::fromLatin1(name);
        const FieldDef* def = t.def().field(f);
        // An unknown field name fails here and ends vary() for this row only. The rest of the test
        // goes on.
        ASSERT_NE(def, nullptr) << name;
        if (const ValueList* list = fieldValueList(t.name(), f, 0); list && def->type == FieldType::Text)
            t.setValue(pos, f, list->textAt((seed + 1) % list->size()));
        else if (def->type == FieldType::Boolean)
            t.setValue(pos, f, !t.boolValue(pos, f));
        else
            t.setValue(pos, f, (seed * 7 + 3) % 200 + 1);
        ++seed;
    }
}

// Fields of CDSet_ParVari row 0 that travel in the blocks under test.
const std::vector<const char*> kGeneralFields = {"_PausaSirena",
                                                 "_TempoSirena",
                                                 "_CicliSirena",
                                                 "_TampeCentrale",
                                                 "_TamperLinea",
                                                 "_TipoTamperLinea",
                                                 "_TestInVita",
                                                 "_TimeNo220",
                                                 "_SquilliRisposta",
                                                 "_DelayEventi",
                                                 "_AccettaChiamate",
                                                 "_SquilloPassante",
                                                 "_CicliAutoesc",
                                                 "_VivaVoce",
                                                 "_InserimentoRapido",
                                                 "_TamperPeriferiche",
                                                 "_EN50131",
                                                 "_SaturazioneRadio",
                                                 "_TipoApprendimento",
                                                 "_VisualizzaStatoImp",
                                                 "_BLKNO220",
                                                 "_BLKbatteria",
                                                 "_BLKTamper",
                                                 "_BLKTamperLinea",
                                                 "_BLKTamperPeriferica",
                                                 "_BLKGSM",
                                                 "_Manutenzione",
                                                 "_DisturboRadio",
                                                 "_BLKPSTN",
                                                 "_VisualizzaZone",
                                                 "_BLKGuastoInterconnessione",
                                                 "_SirenaInTastiera",
                                                 "_RicaricaBatteria",
                                                 "_Sqk_Time",
                                                 "_Sqk_Local_Pz1",
                                                 "_Sqk_Local_Pz5",
                                                 "_Sqk_Remote_Pz2",
                                                 "_Sqk_Remote_Pz8",
                                                 "_LifeTestHourStart",
                                                 "_LifeTestMinStart",
                                                 "_LifeTestDay",
                                                 "_LifeTestHour",
                                                 "_LifeTesMin",
                                                 "_Ora_legale",
                                                 "_BLKNORadioActiv",
                                                 "_InsVisivo",
                                                 "_InsSonoro",
                                                 "_MemVisiva",
                                                 "_MemSonora"};
// Non-text fields of the master row that the blocks carry.
const std::vector<const char*> kMasterFields = {"_PSTN_Notify",
                                                "_PSTN_VoicePriority",
                                                "_PSTN_ContactIdPriority",
                                                "_PSTN_DialtoneControl",
                                                "_PSTN_CtrlRingB",
                                                "_PSTN_PauseRingB",
                                                "_PSTN_LineControl",
                                                "_PSTN_SkypSegretery",
                                                "_PSTN_AmpDTMF",
                                                "_PSTN_CallDelay",
                                                "_Net_DHCP",
                                                "_Net_Notify_Utenti",
                                                "_NET_Notify_Ins",
                                                "_Net_Notify_Allarmi",
                                                "_Net_Cloud_Enable",
                                                "_Net_GPRS_Enable",
                                                "_Net_GPRS_Monitor_Timeout",
                                                "_Net_GPRS_Session_Timeout",
                                                "_Net_ADEMCO_Codifica",
                                                "_Net_GPRS_IP1Proto",
                                                "_Net_GPRS_IP2Proto",
                                                "_Net_Priority1",
                                                "_Net_Priority2",
                                                "_Net_Priority3",
                                                "_Net_Priority4",
                                                "_Timer_TempoPreavviso"};
// Text fields of the master row. changeEverything fills each one to its declared size, capped at
// 63 characters.
const std::vector<const char*> kMasterTexts = {"_Net_PSW",
                                               "_Net_UserName",
                                               "_Net_CloudName",
                                               "_Net_URL1",
                                               "_NomeSistema",
                                               "_Net_GPRS_UserName",
                                               "_Net_GPRS_PSW",
                                               "_Net_GPRS_APN",
                                               "_Net_GPRS_MonitorAddress",
                                               "_Net_GPRS_MonitorPort",
                                               "_Net_GPRS_Monitor_ID",
                                               "_Net_GPRS_RemoteAddress1",
                                               "_Net_GPRS_RemoteAddress2",
                                               "_Net_GPRS_RemotePort1",
                                               "_Net_GPRS_RemotePort2",
                                               "_Net_GPRS_SMS"};
// Address fields of the master row. Each is set to a dotted four-part value.
const std::vector<const char*> kAddresses = {"_Net_LocalIPAddress", "_Net_LocalSubAddress",
                                             "_Net_LocalGwAddress", "_Net_DNS1", "_Net_DNS2"};

// The names are built once into a function-local static vector. The returned pointers point into
// those QByteArrays, so they stay valid after the call. There are 10 single fields plus, for each
// of the four keys, 8 P fields, 4 Led fields and 3 numbered fields.
std::vector<const char*> remoteControlFields()
{
    static std::vector<QByteArray> names;
    if (names.empty()) {
        for (const char* f :
             {"_RemCrt_Switch", "_RemCrt_Led", "_RemCrt_Sensibility", "_RemCrt_TestMode", "_RemCrt_PanicOn",
              "_RemCrt_PanicOff", "_RemCrt_User", "_RemCrt_WakeUp", "_RemCrt_DoubleImp", "_RemCrt_Buzzer"})
            names.emplace_back(f);
        for (int key = 1; key <= 4; ++key) {
            for (int p = 1; p <= 8; ++p)
                names.push_back(QStringLiteral("_RemCrt_T%1P%2").arg(key).arg(p).toLatin1());
            for (int l = 1; l <= 4; ++l)
                names.push_back(QStringLiteral("_RemCrt_T%1_Led%2").arg(key).arg(l).toLatin1());
            for (const char* f : {"_RemCrt_ONOFF_PRG", "_RemCrt_OutT", "_RemCrt_ONOFF_OUT"})
                names.push_back(QByteArray(f) + QByteArray::number(key));
        }
    }
    std::vector<const char*> out;
    for (const QByteArray& n : names)
        out.push_back(n.constData());
    return out;
}

void changeEverything(Fresh& f)
{
    vary(f.t(u"CDSet_ParVari"), 0, kGeneralFields, 1);
    Table& m = f.db.master();
    vary(m, 0, kMasterFields, 2);
    int n = 0;
    for (const char* name : kMasterTexts) {
        const int size = m.def().field(QString::fromLatin1(name))->size;
        m.setValue(0, QString::fromLatin1(name),
                   QStringLiteral("%1%2").arg(++n).repeated(64).left(qMin(size, 63)));
    }
    for (size_t k = 0; k < kAddresses.size(); ++k)
        m.setValue(0, QString::fromLatin1(kAddresses[k]), QStringLiteral("10.%1.200.%2").arg(k).arg(250 - k));

    Table& words = f.t(u"CDSet_Messaggi");
    // Only every fifth word is renamed, so unchanged words also travel and must still match.
    for (int pos = 0; pos < words.count(); pos += 5)
        words.setValue(pos, u"_Messaggio", QStringLiteral("ZODIS %1").arg(pos));

    for (QStringView name : {u"CDSet_DeviceRadio", u"CDSet_DeviceRadio800"}) {
        Table& d = f.t(name);
        for (int pos = 0; pos < d.count(); ++pos) {
            // Names are cut to pos % 17 characters, which covers every length from empty up to the
            // full 16 bytes. The contact numbers (pos*5 + k) % 65 cover every value from 0 to 64.
            d.setValue(pos, u"_Nome", QStringLiteral("DEV%1").arg(pos + 1).repeated(4).left(pos % 17));
            for (int k = 1; k <= 5; ++k)
                d.setValue(pos, QStringLiteral("_In%1").arg(k), (pos * 5 + k) % 65);
        }
    }
    Table& d800 = f.t(u"CDSet_DeviceRadio800");
    const std::vector<const char*> remote = remoteControlFields();
    for (int pos = 0; pos < d800.count(); ++pos) {
        // Identifiers are cut to pos % 11 characters, covering 0..10, which is the 10-byte entry
        // at its largest.
        d800.setValue(pos, u"_ID_Radio",
                      QStringLiteral("R%1").arg(pos * 7919, 9, 10, QChar(u'0')).left(pos % 11));
        vary(d800, pos, remote, pos);
    }

    Table& days = f.t(u"CDSet_Time_Day");
    Table& timers = f.t(u"CDSet_Time_Timers");
    const QString sep = localeTimeSeparator();
    // Days and then timers are made current, so that the timer fields and the three child tables
    // are set for each day-and-timer pair. Values are derived from d, j and p so that neighbouring
    // rows differ.
    for (int d = 0; d < days.count(); ++d) {
        days.setCurrent(d);
        for (int j = 0; j < timers.count(); ++j) {
            timers.setCurrent(j);
            timers.setValue(j, u"_Ora", pair((d * 3 + j) % 24, sep, (d * 11 + j * 7) % 60));
            for (int k = 1; k <= 8; ++k)
                timers.setValue(j, QStringLiteral("_DataEscusione%1").arg(k), (d + j + k) % 3 == 0);
            const QString actions[] = {QStringLiteral("IJUNGTAS"), QStringLiteral("NEPRISKIRTAS"),
                                       QStringLiteral("ISJUNGTAS")};
            for (QStringView child : {u"CDSet_Time_Parziali", u"CDSet_Time_Uscite"}) {
                Table& c = f.t(child);
                for (int p = 0; p < c.count(); ++p)
                    c.setValue(p, u"_OnOff", actions[(d + j + p) % 3]);
            }
            Table& users = f.t(u"CDSet_Time_Utenti");
            const ValueList& userActions = timerUserActionList();
            for (int p = 0; p < users.count(); ++p)
                users.setValue(p, u"_OnOff", userActions.textAt((d + j + p) % 3));
        }
    }
    Table& ranges = f.t(u"CDSet_Time_Esclusione_Data");
    const QString dsep = localeDateSeparator();
    // Range j runs from (j+1, j+3) to (28-j, 12-j) in the locale's date separator.
    for (int j = 0; j < ranges.count(); ++j) {
        ranges.setValue(j, u"_Data1", pair(j + 1, dsep, j + 3));
        ranges.setValue(j, u"_Data2", pair(28 - j, dsep, 12 - j));
    }
}

// Values are compared as strings, which covers integers, booleans and texts alike. A failure names
// the table, the 1-based row and the field.
void expectSame(Table& a, Table& b, int pos, const std::vector<const char*>& fields)
{
    for (const char* f : fields)
        EXPECT_EQ(b.value(pos, QString::fromLatin1(f)).toString(),
                  a.value(pos, QString::fromLatin1(f)).toString())
            << a.name().toStdString() << " row " << pos + 1 << " " << f;
}

// The timer fields travel for timers 1..4 only (switching times, users, outputs); partition actions
// and holiday flags for all of them.
void expectSameTimers(Fresh& a, Fresh& b)
{
    Table& da = a.t(u"CDSet_Time_Day");
    Table& db = b.t(u"CDSet_Time_Day");
    Table& ta = a.t(u"CDSet_Time_Timers");
    Table& tb = b.t(u"CDSet_Time_Timers");
    for (int d = 0; d < da.count(); ++d) {
        da.setCurrent(d);
        db.setCurrent(d);
        ASSERT_EQ(tb.count(), ta.count());
        for (int j = 0; j < ta.count(); ++j) {
            ta.setCurrent(j);
            tb.setCurrent(j);
            // Only timers 1..4 carry _Ora, users and outputs. For the rest, _Ora must still differ
            // from what was set in `a`.
            const bool allFields = j < 4;
            expectSame(ta, tb, j, {"_DataEscusione1", "_DataEscusione4", "_DataEscusione8"});
            std::vector<const char16_t*> children{u"CDSet_Time_Parziali"};
            if (allFields) {
                expectSame(ta, tb, j, {"_Ora"});
                children.push_back(u"CDSet_Time_Utenti");
                children.push_back(u"CDSet_Time_Uscite");
            } else {
                EXPECT_NE(tb.text(j, u"_Ora"), ta.text(j, u"_Ora")) << "timer " << j + 1 << " keeps its time";
            }
            // The blocks have room for 8 partitions, 64 users and 16 outputs.
            for (const char16_t* child : children) {
                Table& ca = a.t(child);
                Table& cb = b.t(child);
                ASSERT_EQ(cb.count(), ca.count());
                // The first child (partitions) has room for 8 rows, users for 64 and outputs for
                // 16. Rows beyond the room are not carried and must read "ISJUNGTAS".
                const int room = child == children[0] ? 8 : ca.name() == u"CDSet_Time_Utenti" ? 64 : 16;
                for (int p = 0; p < ca.count(); ++p) {
                    if (ca.intValue(p, u"_ID") <= room)
                        expectSame(ca, cb, p, {"_OnOff"});
                    else
                        EXPECT_EQ(cb.text(p, u"_OnOff"), "ISJUNGTAS")
                            << ca.name().toStdString() << " row " << p + 1;
                }
            }
        }
    }
}

} // namespace

// Parameterized by panel model, so the same round trip runs on each model in the instantiation
// below.
class SettingsBlocks : public ::testing::TestWithParam<int>
{
};

TEST_P(SettingsBlocks, EveryCarriedFieldSurvivesWriteThenRead)
{
    const int model = GetParam();
    Fresh a(model);
    Fresh b(model);
    ASSERT_TRUE(a.ok && b.ok);
    changeEverything(a);
    // Steps 38, 39, 41, 58 and 59 are left out, as they carry only what the panel reports.
    for (int step : {29, 37, 40, 42, 43, 44, 45, 46, 47, 48, 51, 52, 53, 54, 55, 56, 57, 60, 61, 62}) {
        SCOPED_TRACE(step);
        QByteArray image;
        // Each step is fully written by `a` and then fully read by `b` before the next step
        // starts, so b's values come only from the images.
        ASSERT_TRUE(a.writeStep(step, image));
        ASSERT_TRUE(b.readStep(step, image));
    }

    expectSame(a.t(u"CDSet_ParVari"), b.t(u"CDSet_ParVari"), 0, kGeneralFields);
    expectSame(a.db.master(), b.db.master(), 0, kMasterFields);
    expectSame(a.db.master(), b.db.master(), 0, kMasterTexts);
    expectSame(a.db.master(), b.db.master(), 0, kAddresses);
    Table& wa = a.t(u"CDSet_Messaggi");
    Table& wb = b.t(u"CDSet_Messaggi");
    ASSERT_EQ(wb.count(), wa.count());
    for (int pos = 0; pos < wa.count(); ++pos)
        expectSame(wa, wb, pos, {"_ID", "_Messaggio"});
    for (QStringView name : {u"CDSet_DeviceRadio", u"CDSet_DeviceRadio800"}) {
        Table& da = a.t(name);
        Table& db = b.t(name);
        ASSERT_EQ(db.count(), da.count());
        for (int pos = 0; pos < da.count(); ++pos)
            expectSame(da, db, pos, {"_Nome", "_In1", "_In2", "_In3", "_In4", "_In5"});
    }
    Table& ra = a.t(u"CDSet_DeviceRadio800");
    for (int pos = 0; pos < ra.count(); ++pos)
        expectSame(ra, b.t(u"CDSet_DeviceRadio800"), pos, remoteControlFields());
    for (int pos = 0; pos < ra.count(); ++pos)
        expectSame(ra, b.t(u"CDSet_DeviceRadio800"), pos, {"_ID_Radio"});
    Table& ea = a.t(u"CDSet_Time_Esclusione_Data");
    for (int pos = 0; pos < ea.count(); ++pos)
        expectSame(ea, b.t(u"CDSet_Time_Esclusione_Data"), pos, {"_Data1", "_Data2"});
    expectSameTimers(a, b);
}

// One model from each side of the four-bit/eight-bit split seen in the group partition test, plus
// model 7.
INSTANTIATE_TEST_SUITE_P(Models, SettingsBlocks, ::testing::Values(1, 3, 7));

// The simulated panel's factory image is a new installation written through every codec.
TEST(FactoryImage, ANewInstallationOfEveryModelIsWrittenThroughEveryCodec)
{
    // Every model from 1 to 7 must build its factory image without an error text. Each listed step
    // must have as many records as the step table gives it. This list includes the reported-only
    // steps 39, 41 and 59 but not 38 or 58.
    for (int model = 1; model <= 7; ++model) {
        SCOPED_TRACE(model);
        QString error;
        const auto records = factoryRecords(model, &error);
        EXPECT_EQ(error, QString());
        for (int step :
             {29, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 51, 52, 53, 54, 55, 56, 57, 59, 60, 61, 62}) {
            ASSERT_TRUE(records.contains(step)) << step;
            EXPECT_EQ(records.value(step).size(), stepInfo(step).records) << step;
        }
    }
}
