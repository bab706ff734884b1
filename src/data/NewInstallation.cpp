/*
 * Builds the rows and default values of a new installation. AddDataSet checks the model and the
 * current master row, fills that row, takes the model's ModelProfile, then calls the add helpers
 * in a fixed order. Each helper appends a profile-given number of numbered rows to nested tables
 * and writes defaults through Preset objects. The order matters because later helpers read what
 * earlier ones wrote: zones copy input names, the Contact ID event rows copy input names and
 * messages, and the timer rows copy users, partitions and outputs. Everything runs between
 * beginBulk and endBulk, and newInstallationOf does the same on a database of its own.
 */
#include "data/NewInstallation.h"

#include "data/FieldRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallationTables.h"

#include <utility>
#include <vector>

namespace qor {

namespace {

// Values given to every row of a table in the same order, field positions looked up once.
class Preset {
public:
    // The preset keeps a reference to t, so the table must outlive it; applyTo writes by positions
    // looked up in this table, and every use here hands it that same table.
    explicit Preset(const Table& t) : t_(t) {}

    // The field name is resolved to its position once, here, instead of once per row; values keep
    // call order, so a field set twice is written twice, the later value last.
    Preset& set(QStringView field, const QVariant& v)
    {
        values_.emplace_back(t_.requireField(field), v);
        return *this;
    }
    // prefix + first ... prefix + last.
    Preset& run(QStringView prefix, int first, int last, const QVariant& v)
    {
        // Example: run(u"_Msg", 1, 4, dash) sets _Msg1, _Msg2, _Msg3 and _Msg4; a first greater
        // than last adds nothing.
        for (int n = first; n <= last; ++n)
            set(prefix.toString() + QString::number(n), v);
        return *this;
    }
    // Writes every stored value into row pos in the order set was called.
    void applyTo(Table& t, int pos) const
    {
        for (const auto& [field, value] : values_)
            t.setValue(pos, field, value);
    }

private:
    const Table& t_;
    // Pairs of field position (from requireField) and the value written to it.
    std::vector<std::pair<int, QVariant>> values_;
};

// No separator is added, so numbered("ZONA ", 3) is "ZONA 3" but numbered("TELEFONAS", 2) is
// "TELEFONAS2".
QString numbered(const char* text, int n)
{
    return QString::fromLatin1(text) + QString::number(n);
}

// Appends a row numbered id under the table's current parent row; its position.
int appendRow(Table& t, int id)
{
    return t.appendWithId(id);
}

// An empty table is left without a current row change.
void firstRow(Table& t)
{
    if (!t.isEmpty())
        t.setCurrent(0);
}

// Every default of the installation's own row: model text and index, access codes, telephone and
// network settings, and the same receiver account in all eight Contact ID slots.
void fillMaster(Table& master, int pos, int model)
{
    const QString ipcode = QStringLiteral("2453");
    Preset p(master);
    p.set(u"_NomeCliente", QStringLiteral("Unamed"))
        .set(u"_PswTeleGestione", QStringLiteral("583916"))
        .set(u"_PswInstallatore", QStringLiteral("591846"))
        .set(u"_PswReset", QStringLiteral("264071"))
        .set(u"_TipoCentrale", modelText(model))
        .set(u"_IDCentrale", model)
        .set(u"_PSTN_Notify", true)
        .set(u"_PSTN_DialtoneControl", true)
        .set(u"_PSTN_LineControl", true)
        .set(u"_PSTN_CtrlRingB", true)
        .set(u"_PSTN_VoicePriority", QStringLiteral("Tik PSTN"))
        .set(u"_PSTN_ContactIdPriority", QStringLiteral("Tik PSTN"))
        .set(u"_PSTN_PauseRingB", QStringLiteral("4,5 Sec."))
        .set(u"_PSTN_SkypSegretery", 0)
        .set(u"_PSTN_CallDelay", QStringLiteral("0"))
        .set(u"_NET_Notify_Ins", false)
        .set(u"_Net_Notify_Utenti", false)
        .set(u"_Net_Notify_Allarmi", true)
        .set(u"_Net_DHCP", true)
        .set(u"_Net_LocalIPAddress", QStringLiteral("192.168.1.10"))
        .set(u"_Net_LocalSubAddress", QStringLiteral("255.255.255.0"))
        .set(u"_Net_LocalGwAddress", QStringLiteral("192.168.1.1"))
        .set(u"_Net_DNS1", QStringLiteral("192.168.1.1"))
        .set(u"_Net_DNS2", QStringLiteral("208.67.222.222"))
        .set(u"_Net_Cloud_Enable", false)
        .set(u"_Net_CloudName", defaultRelayHost() + QStringLiteral(":443"))
        .set(u"_Net_URL1", QStringLiteral("ws/central?centralID="))
        .set(u"_Net_URL2", QStringLiteral("none"))
        .set(u"_Net_UserName", QStringLiteral("administrator"))
        .set(u"_Net_PSW", QStringLiteral("ploma"))
        .set(u"_Net_GPRS_Enable", false)
        .set(u"_Net_GPRS_APN", QStringLiteral("apn"))
        .set(u"_Net_GPRS_UserName", QStringLiteral("user name"))
        .set(u"_Net_GPRS_PSW", QStringLiteral("trelvisk"))
        .set(u"_Timer_TempoPreavviso", 0)
        .set(u"_PSTN_AmpDTMF", 50)
        .run(u"_ContactID_IDImp", 1, 8, ipcode)
        .set(u"_Net_Priority1", 1)
        .run(u"_Net_Priority", 2, 4, 0)
        .set(u"_Net_GPRS_Session_Timeout", 60)
        .set(u"_Net_GPRS_Monitor_Timeout", 0)
        .set(u"_Net_ADEMCO_Codifica", 0)
        .set(u"_Net_GPRS_IP1Proto", 0)
        .set(u"_Net_GPRS_IP2Proto", 0);
    // All values go to the row at pos, which the caller looked up from the master row's RowId.
    p.applyTo(master, pos);
}

// InputRows input rows named "ZONA 1", "ZONA 2" and so on, all sharing one preset; then
// AdaptationRows adaptation rows, a count of their own, with adaptation 0.
void addInputs(Database& db, const ModelProfile& mp)
{
    Table& t = db.table(u"CDSet_Ingressi");
    const QString dash = QStringLiteral("-");
    const QString none = QStringLiteral("Nera");
    const QString two0 = QStringLiteral("00");
    Preset p(t);
    p.run(u"_Msg", 1, 4, dash)
        .run(u"_IMsg", 1, 4, 0)
        .set(u"_TipoNc", QStringLiteral("N.C."))
        .set(u"_FuncIngresso", QStringLiteral("Tylus aliarmas 24h"))
        .set(u"_TipoIngresso", none)
        .run(u"_TipoChiamataTel", 1, 8, none)
        .set(u"_TimeInIngresso", 30)
        .set(u"_AttSirIngresso", QStringLiteral("Visos"))
        .set(u"_ImpulsiIngresso", 1)
        .set(u"_CicliEsclusione", 3)
        .set(u"_InadZona", 0)
        .set(u"_Test", false)
        .set(u"_BuzzTast", false)
        .set(u"_AutoEx", false)
        .set(u"_EnablePzX", false)
        .run(u"_Pz", 1, 8, false)
        .set(u"_LinkUser", QStringLiteral("VARTOTOJO NR1"))
        .set(u"_LinkUserID", 1)
        .set(u"_FPT_AllZona", two0)
        .set(u"_FPT_RipAllZona", two0)
        .set(u"_FPT_CodEscZona", two0);
    // The name differs per row and is written directly; the shared preset follows it.
    for (int i = 1; i <= mp.InputRows; ++i) {
        const int pos = appendRow(t, i);
        t.setValue(pos, u"_Nome", numbered("ZONA ", i));
        p.applyTo(t, pos);
    }

    Table& a = db.table(u"CDSet_Adattamento");
    for (int i = 1; i <= mp.AdaptationRows; ++i) {
        const int pos = appendRow(a, i);
        a.setValue(pos, u"_Nome", numbered("ZONA ", i));
        a.setValue(pos, u"_Adattamento", 0);
    }
}

// With ':' as time separator zeroTime is "00:00:00", used for both pulse duration and pulse delay
// of every output.
void addOutputs(Database& db, const ModelProfile& mp, const QString& T)
{
    Table& t = db.table(u"CDSet_Uscite");
    const QString zeroTime = QStringLiteral("00") + T + QStringLiteral("00") + T + QStringLiteral("00");
    Preset p(t);
    p.run(u"_Msg", 1, 4, QStringLiteral("-"))
        .run(u"_IMsg", 1, 4, 0)
        .set(u"_FunzioneUscita", QStringLiteral("Isjungta"))
        .set(u"_CondFunzionamento", QStringLiteral("Kai sistema isjungta"))
        .set(u"_AutoReset", false)
        .set(u"_Polarita", QStringLiteral("NORMALI BUSENA"))
        .set(u"_PulseDuration", zeroTime)
        .set(u"_PulseDelay", zeroTime)
        .run(u"_AssociaTel", 1, 8, false);
    for (int i = 1; i <= mp.OutputRows; ++i) {
        const int pos = appendRow(t, i);
        t.setValue(pos, u"_Nome", numbered("ISVESTIS ", i));
        p.applyTo(t, pos);
    }
}

// Only user 1 gets the owner preset (a code, partitions 1..4 on and 5..8 off, groups 1..4, its own
// user type); every other user gets the dashed code and type "Nera".
void addUsers(Database& db, const ModelProfile& mp)
{
    Table& t = db.table(u"CDSet_Utenti");
    Preset owner(t);
    owner.set(u"_Codice", QStringLiteral("317629"))
        .run(u"_Pz", 1, 4, true)
        .run(u"_Pz", 5, 8, false)
        .set(u"_TipolUtenti", QStringLiteral("Savinikas"))
        .run(u"_Grp", 1, 4, true);
    Preset others(t);
    others.set(u"_Codice", QStringLiteral("------")).set(u"_TipolUtenti", QStringLiteral("Nera"));
    for (int i = 1; i <= mp.UserCount; ++i) {
        const int pos = appendRow(t, i);
        t.setValue(pos, u"_Nome", numbered("VARTOTOJO NR", i));
        // Both 4+2 fields are "00" for every user, owner included.
        t.setValue(pos, u"_FPT_Ins", QStringLiteral("00"));
        t.setValue(pos, u"_FPT_Dis", QStringLiteral("00"));
        (i == 1 ? owner : others).applyTo(t, pos);
    }
}

// PhoneRows rows, each with _Ev1.._Ev8 set to "Nera".
void addPhones(Database& db, const ModelProfile& mp)
{
    Table& t = db.table(u"CDSet_Phone");
    Preset p(t);
    p.run(u"_Ev", 1, 8, QStringLiteral("Nera"));
    for (int i = 1; i <= mp.PhoneRows; ++i) {
        const int pos = appendRow(t, i);
        t.setValue(pos, u"_Nome", numbered("TELEFONAI ", i));
        p.applyTo(t, pos);
    }
}

// One table-driven loop over five module tables; a zero count leaves that table empty, and only
// GSM and IP module rows get _Enable false.
void addModules(Database& db, const ModelProfile& mp)
{
    struct Kind {
        const char16_t* table;
        int count;
        const char* name;
        bool setEnable;
    };
    const Kind kinds[] = {
        {u"CDSet_ExpIngressi", mp.InputModules, "Ispletimas ", false},
        {u"CDSet_ExpUscite", mp.OutputModules, "Ispletimas ", false},
        {u"CDSet_ExpRadio", mp.RadioModules, "Belaidis Ispletimas ", false},
        {u"CDSet_ExpGSM", mp.GsmModules, "GSM Modulis ", true},
        {u"CDSet_ExpIP", mp.IpModules, "Tinklo Modulis ", true},
    };
    for (const Kind& k : kinds) {
        Table& t = db.table(k.table);
        for (int i = 1; i <= k.count; ++i) {
            const int pos = appendRow(t, i);
            t.setValue(pos, u"_Nome", numbered(k.name, i));
            if (k.setEnable)
                t.setValue(pos, u"_Enable", false);
        }
    }
}

// Keypad 1 is enabled with _Sound1.._Sound4 on, every other keypad is disabled; all get "Nera" for
// _M1 and _M2.
void addKeypadsAndReaders(Database& db, const ModelProfile& mp)
{
    Table& keys = db.table(u"CDSet_Tastiere");
    Preset first(keys);
    first.set(u"_Enable", true).run(u"_Sound", 1, 4, true);
    Preset other(keys);
    other.set(u"_Enable", false);
    for (int i = 1; i <= mp.Keypads; ++i) {
        const int pos = appendRow(keys, i);
        keys.setValue(pos, u"_Nome", numbered("Klaviatura ", i));
        keys.setValue(pos, u"_M1", QStringLiteral("Nera"));
        keys.setValue(pos, u"_M2", QStringLiteral("Nera"));
        (i == 1 ? first : other).applyTo(keys, pos);
    }

    Table& readers = db.table(u"CDSet_Prese");
    for (int i = 1; i <= mp.Readers; ++i) {
        const int pos = appendRow(readers, i);
        readers.setValue(pos, u"_Nome", numbered("Skaitytuvas ", i));
    }
    Table& leds = db.table(u"CDSet_Leds");
    Preset off(leds);
    off.run(u"_Led", 1, 5, false);
    // Each reader is made current in turn so its LED rows are appended under it; with 2 readers
    // and 4 LED rows that makes 8 rows, 4 under each, all with _Led1.._Led5 off. The last reader
    // stays current until AddDataSet moves the table back.
    for (int r = 0, n = readers.count(); r < n; ++r) {
        readers.setCurrent(r);
        for (int j = 1; j <= mp.ReaderLedRows; ++j) {
            const int pos = appendRow(leds, j);
            leds.setValue(pos, u"_Nome", numbered("SRITIS ", j));
            off.applyTo(leds, pos);
        }
    }
}

// Must run after addInputs, since zone names are copied from the input rows.
void addPartitionsAreasGroups(Database& db, const ModelProfile& mp)
{
    Table& inputs = db.table(u"CDSet_Ingressi");
    Table& parts = db.table(u"CDSet_Parziali");
    Table& zones = db.table(u"CDSet_Zone");
    for (int i = 1; i <= mp.Partitions; ++i) {
        const int pos = appendRow(parts, i);
        parts.setValue(pos, u"_Nome", numbered("SRITIS ", i));
        parts.setValue(pos, u"_Msg1", QStringLiteral("-"));
        parts.setValue(pos, u"_IMsg1", 0);
        parts.setValue(pos, u"_TempoUscita", 30);
        // Each partition gets BoardInputs zone rows, zone j named after the input at position j-1,
        // so zone 1 takes "ZONA 1".
        for (int j = 1; j <= mp.BoardInputs; ++j) {
            const int z = appendRow(zones, j);
            zones.setValue(z, u"_Nome", inputs.value(j - 1, u"_Nome"));
        }
    }
    // Restores the input table to its first row.
    firstRow(inputs);

    Table& areas = db.table(u"CDSet_Programmi");
    for (int i = 1; i <= mp.Areas; ++i) {
        const int pos = appendRow(areas, i);
        areas.setValue(pos, u"_Nome", numbered("Sritis ", i));
    }

    Table& groups = db.table(u"CDSet_Group");
    Table& partial = db.table(u"CDSet_Partial");
    for (int i = 1; i <= mp.Groups; ++i) {
        const int pos = appendRow(groups, i);
        groups.setValue(pos, u"_Nome", numbered("Grupe ", i));
        groups.setValue(pos, u"_Msg1", QStringLiteral("-"));
        groups.setValue(pos, u"_IMsg1", 0);
        // Each group gets Areas rows in CDSet_Partial, row j named after the partition at position
        // j-1.
        for (int j = 1; j <= mp.Areas; ++j) {
            const int z = appendRow(partial, j);
            partial.setValue(z, u"_Nome", parts.value(j - 1, u"_Nome"));
        }
    }
    firstRow(parts);
}

// A single row numbered 1 holds every general parameter; CDSet_Timer and CDSet_TimerProg each get
// one row numbered 1 with no values set here.
void addGeneralParameters(Database& db)
{
    Table& t = db.table(u"CDSet_ParVari");
    Preset p(t);
    p.set(u"_NumTentativiChiamate", 3)
        .set(u"_TempoTentativiChiamate", 15)
        .set(u"_RipetizioneMessaggio", 2)
        .set(u"_AttesaRisposta", 50)
        .set(u"_TampeCentrale", true)
        .set(u"_TamperPeriferiche", true)
        .set(u"_TamperLinea", true)
        .set(u"_TipoTamperLinea", QStringLiteral("NC"))
        .set(u"_VivaVoce", true);
    for (const char16_t* f : {u"_EN50131", u"_InserimentoRapido", u"_IDC_RipristinoZone", u"_BLKPSTN",
                              u"_BLKNO220", u"_BLKbatteria", u"_BLKGSM", u"_BLKTamper", u"_BLKTamperLinea",
                              u"_BLKTamperPeriferica", u"_BLKGuastoInterconnessione", u"_BLKNORadioActiv"})
        p.set(f, false);
    p.set(u"_SirenaInTastiera", true)
        .set(u"_VisualizzaStatoImp", true)
        .set(u"_VisualizzaZone", true)
        .set(u"_Manutenzione", false)
        .set(u"_CicliAutoesc", 5)
        .set(u"_PausaSirena", 15)
        .set(u"_CicliSirena", 0)
        .set(u"_TempoSirena", 45)
        .set(u"_TestInVita", 0)
        .set(u"_SquilliRisposta", 3)
        .set(u"_DelayEventi", 5)
        .set(u"_SquilloPassante", false)
        .set(u"_AccettaChiamate", true)
        .set(u"_TimeNo220", 0)
        .set(u"_TipoApprendimento", 1)
        .set(u"_SaturazioneRadio", false)
        .set(u"_DisturboRadio", false)
        .set(u"_IDC_Attesa_Risposta", 15)
        .set(u"_IDC_NumTentativi", 3)
        .set(u"_IDC_AmpImpulso", 40)
        .set(u"_IDC_RitardoRipristino", false)
        .set(u"_Lunghezza_codici", 0)
        .set(u"_RicaricaBatteria", 0)
        .set(u"_Sqk_Time", QStringLiteral("0"))
        .run(u"_Sqk_Local_Pz", 1, 8, false)
        .run(u"_Sqk_Remote_Pz", 1, 8, false)
        .set(u"_Ora_legale", false);
    for (const char16_t* f : {u"_LifeTestMinStart", u"_LifeTestHourStart", u"_LifeTesMin", u"_LifeTestDay",
                              u"_LifeTestHour"})
        p.set(f, 0);
    for (const char16_t* f : {u"_InsVisivo", u"_InsSonoro", u"_MemVisiva", u"_MemSonora"})
        p.set(f, false);
    p.applyTo(t, appendRow(t, 1));

    appendRow(db.table(u"CDSet_Timer"), 1);
    appendRow(db.table(u"CDSet_TimerProg"), 1);
}

// Shared by addRadioDevices and applyDevice800Defaults; _In1.._In5 and _Input1.._Input5 get a null
// QVariant.
Preset device800Preset(const Table& t)
{
    Preset p(t);
    p.set(u"_ID_Radio", QStringLiteral("0000000000"))
        .set(u"_RemCrt_User", 1)
        .set(u"_RemCrt_Led", true)
        .set(u"_RemCrt_WakeUp", false)
        .set(u"_RemCrt_Switch", 5)
        .set(u"_RemCrt_Sensibility", 0)
        .set(u"_RemCrt_PanicOn", false)
        .set(u"_RemCrt_PanicOff", false)
        .set(u"_RemCrt_TestMode", true)
        .run(u"_RemCrt_T1_Led", 1, 4, true)
        .run(u"_RemCrt_T2_Led", 1, 4, true)
        .set(u"_RemCrt_T3_Led1", true)
        .set(u"_RemCrt_T3_Led2", false)
        .set(u"_RemCrt_T3_Led3", false)
        .set(u"_RemCrt_T3_Led4", true)
        .run(u"_RemCrt_T4_Led", 1, 4, false)
        .run(u"_RemCrt_OutT", 1, 4, 1)
        .run(u"_RemCrt_ONOFF_OUT", 1, 4, 3)
        .set(u"_RemCrt_ONOFF_PRG1", 1)
        .set(u"_RemCrt_ONOFF_PRG2", 0)
        .set(u"_RemCrt_ONOFF_PRG3", 1)
        .set(u"_RemCrt_ONOFF_PRG4", 0)
        .run(u"_RemCrt_T1P", 1, 8, true)
        .run(u"_RemCrt_T2P", 1, 8, true)
        .run(u"_RemCrt_T3P", 1, 2, true)
        .run(u"_RemCrt_T3P", 3, 8, false)
        .run(u"_RemCrt_T4P", 1, 8, false)
        .set(u"_Segnale", 14)
        .set(u"_Batt", 14)
        .run(u"_In", 1, 5, QVariant())
        .run(u"_Input", 1, 5, QVariant())
        .set(u"_RemCrt_Buzzer", false)
        .set(u"_RemCrt_DoubleImp", false);
    return p;
}

void addRadioDevices(Database& db, const ModelProfile& mp, int model)
{
    Table& d800 = db.table(u"CDSet_DeviceRadio800");
    const Preset defaults = device800Preset(d800);
    // Rows are split in two by q = i / h + 1: with 64 devices h is 33, rows 1..32 get q 1 and rows
    // 33..64 get q 2.
    const int h = mp.RadioDevices2 / 2 + 1;
    for (int i = 1; i <= mp.RadioDevices2; ++i) {
        const int pos = appendRow(d800, i);
        const int q = i / h + 1;
        QString module;
        // Model 7 names its first group "VIETINIS" and its second "Mod. Nr 1"; other models use
        // "Mod. Nr 1" and "Mod. Nr 2".
        if (model == 7)
            module = q == 1 ? QStringLiteral("VIETINIS") : QStringLiteral("Mod. Nr 1");
        else
            module = numbered("Mod. Nr ", q);
        d800.setValue(pos, u"_ExpNum", module);
        defaults.applyTo(d800, pos);
    }
    firstRow(d800);

    Table& d433 = db.table(u"CDSet_DeviceRadio");
    // The same split for the other radio table: with 32 devices half is 17, rows 1..16 are "Mod.
    // Nr 1" and 17..32 "Mod. Nr 2".
    const int half = mp.RadioDevices / 2 + 1;
    for (int i = 1; i <= mp.RadioDevices; ++i) {
        const int pos = appendRow(d433, i);
        d433.setValue(pos, u"_Tipo", 0);
        d433.setValue(pos, u"_Nome", QStringLiteral("----"));
        d433.setValue(pos, u"_ExpNum", numbered("Mod. Nr ", i / half + 1));
    }
    firstRow(d433);

    Table& zones = db.table(u"CDSet_ZoneRadio");
    // A single radio zone row numbered 0.
    appendRow(zones, 0);
}

void addReporting(Database& db, const ModelProfile& mp)
{
    Table& rx = db.table(u"CDSet_ContactID");
    for (int i = 1; i <= mp.ReceiverRows; ++i) {
        const int pos = appendRow(rx, i);
        // Odd rows are main numbers, even rows backups: row 1 "TELEFONAS1", row 2 "ATSARGINIS
        // TEL1", row 3 "TELEFONAS2", row 4 "ATSARGINIS TEL2".
        rx.setValue(pos, u"_Nome", i % 2 ? numbered("TELEFONAS", i / 2 + 1) : numbered("ATSARGINIS TEL", i / 2));
    }

    Table& inputs = db.table(u"CDSet_Ingressi");
    Table& cid = db.table(u"CDSet_ContactID_Eventi");
    const auto& events = defaults::contactIdEvents();
    // Fixed event rows come first, then one row per input row, so addInputs must have run.
    const int total = mp.InputRows + mp.ContactIdEvents;
    for (int i = 1; i <= total; ++i) {
        const int pos = appendRow(cid, i);
        if (i <= mp.ContactIdEvents) {
            // Fixed rows past the end of the event list keep only their number.
            if (i <= int(events.size())) {
                cid.setValue(pos, u"_Nome", QString::fromLatin1(events[size_t(i - 1)].name));
                cid.setValue(pos, u"_CodiceIDC", QString::number(events[size_t(i - 1)].code));
            }
            continue;
        }
        // With 28 event rows, row 29 gives j 0, the first input: "ZONA 1 (-,-,-,-)" with code
        // "130".
        const int j = i - mp.ContactIdEvents - 1;
        const QString text = inputs.text(j, u"_Nome") + QStringLiteral(" (") + inputs.text(j, u"_Msg1") +
                             u',' + inputs.text(j, u"_Msg2") + u',' + inputs.text(j, u"_Msg3") + u',' +
                             inputs.text(j, u"_Msg4") + u')';
        cid.setValue(pos, u"_Nome", text);
        cid.setValue(pos, u"_CodiceIDC", QStringLiteral("130"));
    }
}

void addTimers(Database& db, const ModelProfile& mp, const QString& T, const QString& D)
{
    Table& users = db.table(u"CDSet_Utenti");
    Table& parts = db.table(u"CDSet_Parziali");
    Table& outputs = db.table(u"CDSet_Uscite");
    Table& days = db.table(u"CDSet_Time_Day");
    Table& timers = db.table(u"CDSet_Time_Timers");
    Table& tUsers = db.table(u"CDSet_Time_Utenti");
    Table& tParts = db.table(u"CDSet_Time_Parziali");
    Table& tOutputs = db.table(u"CDSet_Time_Uscite");
    const QString off = QStringLiteral("ISJUNGTAS");
    const QString zeroTime = QStringLiteral("00") + T + QStringLiteral("00");

    // The timer rows copy the number and name of every user, partition and output.
    struct Source {
        Table& from;
        Table& to;
        std::vector<std::pair<QVariant, QVariant>> rows;
    };
    // The rows of users, partitions and outputs are read once into vectors, before any timer row
    // is appended.
    Source sources[] = {{users, tUsers, {}}, {parts, tParts, {}}, {outputs, tOutputs, {}}};
    for (Source& s : sources)
        for (int p = 0, n = s.from.count(); p < n; ++p)
            s.rows.emplace_back(s.from.value(p, u"_ID"), s.from.value(p, u"_Nome"));

    const QStringList& names = defaults::dayNames();
    // Each day gets TimersPerDay timers, and each timer gets one row per user, partition and
    // output, so 7 days of 4 timers with 10 source rows append 280 such rows.
    for (int i = 1; i <= mp.Days; ++i) {
        const int day = appendRow(days, i);
        // Days beyond the seven names get an empty name.
        days.setValue(day, u"_Nome", i <= names.size() ? names.at(i - 1) : QString());
        for (int j = 1; j <= mp.TimersPerDay; ++j) {
            const int timer = appendRow(timers, j);
            timers.setValue(timer, u"_Ora", zeroTime);
            timers.setValue(timer, u"_Nome", numbered("LAIKMACIO Nr", j));
            for (Source& s : sources) {
                for (const auto& [id, name] : s.rows) {
                    // Each copy keeps the source row's _ID, its name, and starts switched off.
                    const int pos = appendRow(s.to, id.toInt());
                    s.to.setValue(pos, u"_Nome", name);
                    s.to.setValue(pos, u"_OnOff", off);
                }
            }
        }
    }

    Table& periods = db.table(u"CDSet_Time_Esclusione_Data");
    // With '/' as date separator zeroDate is "00/00", written as both dates of every exclusion
    // period.
    const QString zeroDate = QStringLiteral("00") + D + QStringLiteral("00");
    for (int i = 1; i <= mp.ExclusionPeriods; ++i) {
        const int pos = appendRow(periods, i);
        periods.setValue(pos, u"_Nome", numbered("PERIODAS", i));
        periods.setValue(pos, u"_Data1", zeroDate);
        periods.setValue(pos, u"_Data2", zeroDate);
    }
}

void addEventsAndWords(Database& db, const ModelProfile& mp, int model)
{
    Table& sys = db.table(u"CDSet_Eventi_Sistema");
    const QStringList& sysNames = defaults::systemEventNames();
    Preset none(sys);
    none.run(u"_Tel", 1, 8, QStringLiteral("Nera"));
    for (int i = 1; i <= mp.SystemEvents; ++i) {
        const int pos = appendRow(sys, i);
        // Rows past the end of the names list keep no name; all get _Tel1.._Tel8 "Nera".
        if (i <= sysNames.size())
            sys.setValue(pos, u"_Nome", sysNames.at(i - 1));
        none.applyTo(sys, pos);
    }

    Table& fpt = db.table(u"CDSet_FPT");
    const QStringList& fptNames = defaults::fourPlusTwoNames();
    for (int i = 1; i <= mp.FourPlusTwoEvents; ++i) {
        const int pos = appendRow(fpt, i);
        if (i <= fptNames.size())
            fpt.setValue(pos, u"_Nome", fptNames.at(i - 1));
        fpt.setValue(pos, u"_Code", QStringLiteral("00"));
    }

    Table& words = db.table(u"CDSet_Messaggi");
    // Models 1..3 use the first vocabulary, every other model the second.
    const QStringList& vocabulary = model <= 3 ? firstVocabulary() : secondVocabulary();
    for (int n = 0; n < mp.Words; ++n) {
        // Word numbers start at 0, so row n holds vocabulary entry n (entry 0 is "-"); rows past
        // the vocabulary get empty text.
        const int pos = appendRow(words, n);
        words.setValue(pos, u"_Messaggio", n < vocabulary.size() ? vocabulary.at(n) : QString());
    }
}

} // namespace

// Also the host part of _Net_CloudName, which fillMaster writes with ":443" appended.
QString defaultRelayHost()
{
    return QStringLiteral("cloud.telvaro.com");
}

// A fresh preset is built on each call, so field positions are looked up on every call.
void applyDevice800Defaults(Table& devices, int pos)
{
    device800Preset(devices).applyTo(devices, pos);
}

bool AddDataSet(Database& db, int model)
{
    Table& master = db.master();
    const int m = master.current();
    // These checks come before beginBulk, so a rejected call changes nothing.
    if (model < 1 || model > kModelCount || m < 0)
        return false;

    db.beginBulk();
    // The row is addressed by its RowId and its position looked up again later, instead of reusing
    // m once the tables have been changed.
    const RowId masterRow = master.rowId(m);
    // A master row without _ID gets the row count, so a lone master row gets 1.
    if (master.value(m, u"_ID").isNull())
        master.setValue(m, u"_ID", master.count());
    fillMaster(master, master.positionOf(masterRow), model);

    const ModelProfile mp = ModelProfile::forModel(model);
    const QString T = localeTimeSeparator();
    const QString D = localeDateSeparator();

    // Order needed: inputs before partitions and reporting; users, partitions and outputs before
    // timers.
    addInputs(db, mp);
    addOutputs(db, mp, T);
    addUsers(db, mp);
    addPhones(db, mp);
    addModules(db, mp);
    addKeypadsAndReaders(db, mp);
    addPartitionsAreasGroups(db, mp);
    addGeneralParameters(db);
    addRadioDevices(db, mp, model);
    addReporting(db, mp);
    addTimers(db, mp, T, D);
    addEventsAndWords(db, mp, model);

    // Puts the main tables back on their first rows after the helpers leave them wherever they
    // last appended.
    for (const char16_t* name :
         {u"CDSet_Ingressi", u"CDSet_Uscite", u"CDSet_Utenti", u"CDSet_Phone", u"CDSet_ExpIngressi",
          u"CDSet_ExpUscite", u"CDSet_Tastiere", u"CDSet_Prese", u"CDSet_Parziali", u"CDSet_Zone",
          u"CDSet_Group", u"CDSet_ContactID", u"CDSet_ContactID_Eventi", u"CDSet_Time_Day"})
        firstRow(db.table(name));
    // The master row is made current again only if its RowId is still found.
    const int back = master.positionOf(masterRow);
    if (back >= 0)
        master.setCurrent(back);
    db.endBulk();
    return true;
}

std::unique_ptr<Database> newInstallationOf(int model, int id)
{
    auto db = std::make_unique<Database>();
    Table& m = db->master();
    const int pos = m.append();
    m.setValue(pos, u"_ID", id);
    m.setValue(pos, u"_TipoCentrale", modelText(model));
    // The result is not checked: for a model outside 1..7 only the appended row with its _ID and
    // an empty model text remains.
    AddDataSet(*db, model);
    return db;
}

} // namespace qor
