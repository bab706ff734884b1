/*
 * Applies the knock-on effects of one field change made by a person. afterPersonSet is the
 * dispatcher: it routes input-type changes to pairZones and 868 MHz device-name changes to
 * ApplyDeviceType, and it handles the radio channel, message word and record-number couplings
 * itself. beforePersonSets runs earlier and may rewrite the incoming value. Tables are read
 * through Database::table by name, and rows are addressed 0-based, while records and _ID values
 * are 1-based.
 */
#include "data/PanelEdits.h"

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/Table.h"
#include "data/ValueLists.h"

#include <algorithm>

namespace qor {

bool InputExpansionEnabled(Database& db)
{
    // Returns at the first enabled row; an empty table gives false.
    Table& exp = db.table(u"CDSet_ExpIngressi");
    for (int i = 0; i < exp.count(); ++i)
        if (exp.boolValue(i, u"_Enable"))
            return true;
    return false;
}

int inputTypePosition(const QString& type)
{
    // The position follows valueList(2)'s order, and pairZones relies on it: 0 is the free type, 3
    // the wireless one, 16..22 the types that spread to paired inputs.
    return valueList(2).indexOf(type);
}

bool firstFamilyPairs(int model)
{
    return model == 1 || model == 4;
}

bool secondFamilyPairs(int model)
{
    return model == 2 || model == 5;
}

namespace {

QString inputType(Table& inputs, int record)
{
    // Converts the 1-based record to a 0-based row; a record outside 1..count() gives an empty
    // text, which matches no type.
    return record >= 1 && record <= inputs.count() ? inputs.text(record - 1, u"_TipoIngresso") : QString();
}

int modelOf(Database& db)
{
    return ModelIndex(db.master().currentValue(u"_TipoCentrale").toString());
}

} // namespace

void pairZones(Database& db, int model, int r)
{
    // Pairing partners sit one and two banks further on: on model 1, record 2 pairs with 6 and 10;
    // on other models, record 2 pairs with 10 and 18.
    const int n = firstFamilyPairs(model) ? 4 : 8;
    // Only records of the first bank pair, and no pairing happens while any input expansion module
    // is enabled.
    if (r < 1 || r > n || InputExpansionEnabled(db))
        return;
    Table& inputs = db.table(u"CDSet_Ingressi");
    const QString type = inputType(inputs, r);
    const int t = inputTypePosition(type);
    const QString none = valueList(2).textAt(0);
    const QString wireless = valueList(2).textAt(3);
    // Quietly skips partner records beyond the table, so a short input table never fails.
    auto set = [&](int record, const QString& text) {
        if (record >= 1 && record <= inputs.count())
            inputs.setValue(record - 1, u"_TipoIngresso", text, ChangeOrigin::User);
    };
    // Frees an input that a wider zone held; false when it was free already (or wireless).
    auto release = [&](int record) {
        // Returns true only when the partner was actually changed to the free type, which lets the
        // last branch stop early.
        if (record < 1 || record > inputs.count())
            return false;
        const QString cur = inputType(inputs, record);
        if (cur == none || cur == wireless)
            return false;
        set(record, none);
        return true;
    };
    // Positions 16..21 spread the type to the first partner only and free the second one; position
    // 22 spreads it to both.
    if (t >= 16 && t <= 21) {
        set(r + n, type);
        release(r + 2 * n);
    } else if (t == 22) {
        set(r + n, type);
        set(r + 2 * n, type);
    } else if (release(r + n)) {
        release(r + 2 * n);
    }
}

const QStringList& device868TypeNames()
{
    // Index 0 is the empty name, so a type number is the same as its position in this list.
    static const QStringList l{QString(), QStringLiteral("ALVO"), QStringLiteral("BRIN"), QStringLiteral("CADO"),
                               QStringLiteral("DORL"), QStringLiteral("ESKO"), QStringLiteral("FENN"),
                               QStringLiteral("GUNA"), QStringLiteral("HALD"), QStringLiteral("ISKO")};
    return l;
}

int DeviceTypeIndex(const QString& name)
{
    const QStringList& types = device868TypeNames();
    // Starts at 1, so an empty or unknown name gives type 0 and never matches the empty entry.
    for (int i = 1; i < types.size(); ++i)
        if (types[i] == name)
            return i;
    return 0;
}

void ApplyDeviceType(Table& d, int pos)
{
    // An out-of-range row is ignored.
    if (pos < 0 || pos >= d.count())
        return;
    const QString name = d.text(pos, u"_NomeDevice");
    const int type = DeviceTypeIndex(name);
    d.setValue(pos, u"_Tipo", type, ChangeOrigin::User);
    // Type 0 returns the row to the values of an empty device: zero radio code, battery and signal
    // 14, no channels, LED on, switch 5.
    if (type == 0) {
        d.setValue(pos, u"_NomeDevice", QString(), ChangeOrigin::User);
        d.setValue(pos, u"_ID_Radio", QStringLiteral("0000000000"), ChangeOrigin::User);
        d.setValue(pos, u"_Batt", 14, ChangeOrigin::User);
        d.setValue(pos, u"_Segnale", 14, ChangeOrigin::User);
        for (int k = 1; k <= 5; ++k) {
            d.setValue(pos, QStringLiteral("_Input%1").arg(k), QString(), ChangeOrigin::User);
            d.setValue(pos, QStringLiteral("_In%1").arg(k), 0, ChangeOrigin::User);
        }
        d.setValue(pos, u"_Nome", QString(), ChangeOrigin::User);
        d.setValue(pos, u"_RemCrt_Led", true, ChangeOrigin::User);
        d.setValue(pos, u"_RemCrt_Switch", 5, ChangeOrigin::User);
        d.setValue(pos, u"_RemCrt_Sensibility", 0, ChangeOrigin::User);
        d.setValue(pos, u"_RemCrt_Buzzer", false, ChangeOrigin::User);
        d.setValue(pos, u"_RemCrt_DoubleImp", false, ChangeOrigin::User);
        return;
    }
    // The radio code ends in the type: "0" and the type digit before its ninth character.
    QString code = d.text(pos, u"_ID_Radio");
    // For example, code "0000000000" with type 3 becomes "00000000030" + "0" after the insertion,
    // and left(10) keeps "0000000003". A shorter code such as "12345" gets the digits at its end:
    // "1234503".
    code.insert(std::min<qsizetype>(8, code.size()), QStringLiteral("0%1").arg(type));
    d.setValue(pos, u"_ID_Radio", code.left(10), ChangeOrigin::User);
    // The display name is the device name, " D." and the row's _ID.
    d.setValue(pos, u"_Nome", name + QStringLiteral(" D.") + d.text(pos, u"_ID"), ChangeOrigin::User);
}

namespace {

// N when name is prefix + N with N in from..to; 0 otherwise.
int numbered(QStringView name, QStringView prefix, int from, int to)
{
    // For example, "_Pz3" with prefix "_Pz" and range 1..8 gives 3, while "_Pz9" and "_Pzx" both
    // give 0. Zero doubles as "no match", so from must be at least 1.
    if (!name.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = name.mid(prefix.size()).toInt(&ok);
    return ok && n >= from && n <= to ? n : 0;
}

const QString& fieldName(const Table& t, int field)
{
    return t.def().fields[size_t(field)].name;
}

bool isKeypads(const Table& t)
{
    return t.name() == u"CDSet_Tastiere";
}

bool isReaders(const Table& t)
{
    return t.name() == u"CDSet_Prese";
}

// Rows numbered by their record: a tick on one of them writes the record number back into _ID.
bool numberedByRecord(const Table& t)
{
    static const char16_t* const tables[] = {u"CDSet_ExpIngressi", u"CDSet_ExpUscite", u"CDSet_ExpGSM",
                                             u"CDSet_ExpRadio",    u"CDSet_ExpIP",     u"CDSet_Tastiere",
                                             u"CDSet_Prese",       u"CDSet_Phone"};
    // Compares by table name only.
    return std::any_of(std::begin(tables), std::end(tables), [&](const char16_t* n) { return t.name() == n; });
}

} // namespace

bool hasMessageWords(const Table& t)
{
    return t.name() == u"CDSet_Ingressi" || t.name() == u"CDSet_Uscite" || t.name() == u"CDSet_Parziali"
           || t.name() == u"CDSet_Group";
}

int vocabularyPosition(Database& db, const QString& word)
{
    Table& words = db.table(u"CDSet_Messaggi");
    const int field = words.requireField(u"_Messaggio");
    // The first matching word wins, in record order, and the comparison is exact.
    for (int i = 0; i < words.count(); ++i)
        if (words.value(i, field).toString() == word)
            return i;
    return -1;
}

QString copyGuard(const Table& t, int field)
{
    const QString& f = fieldName(t, field);
    // Covers the input fields _Pz1.._Pz8 and _LinkUser, and the output fields
    // _AssociaTel1.._AssociaTel8; every other field gets an empty guard.
    if (t.name() == u"CDSet_Ingressi" && (numbered(f, u"_Pz", 1, 8) || f == u"_LinkUser"))
        return QStringLiteral("_EnablePzX");
    if (t.name() == u"CDSet_Uscite" && numbered(f, u"_AssociaTel", 1, 8))
        return QStringLiteral("_EnableAssociaTelx");
    return {};
}

void beforePersonSets(Table& t, int pos, int field, QVariant& value)
{
    // Only keypad and reader rows have these couplings.
    if (!isKeypads(t) && !isReaders(t))
        return;
    const QString& f = fieldName(t, field);
    // A sound needs the device enabled; disabling it silences it.
    if (f.startsWith(u"_Sound") && !t.boolValue(pos, u"_Sound1"))
        t.setValue(pos, u"_Enable", true, ChangeOrigin::User);
    // Only a change from enabled to disabled clears the sounds: four on a keypad, three on a
    // reader.
    if (f == u"_Enable" && t.boolValue(pos, u"_Enable") && !value.toBool())
        for (int k = 1; k <= (isKeypads(t) ? 4 : 3); ++k)
            t.setValue(pos, QStringLiteral("_Sound%1").arg(k), false, ChangeOrigin::User);
    if (isKeypads(t) && f == u"_Enable" && pos == 0)
        value = true; // the first keypad cannot be disabled
}

void afterPersonSet(Table& t, int pos, int field, bool stored)
{
    Database& db = t.database();
    const QString& f = fieldName(t, field);
    // These two branches run even when the value was not stored, and they return before the stored
    // check.
    if (t.name() == u"CDSet_Ingressi" && f == u"_TipoIngresso") {
        pairZones(db, modelOf(db), pos + 1);
        return;
    }
    if (t.name() == u"CDSet_DeviceRadio800" && f == u"_NomeDevice") {
        ApplyDeviceType(t, pos);
        return;
    }
    if (!stored)
        return;
    if (t.name() == u"CDSet_DeviceRadio" || t.name() == u"CDSet_DeviceRadio800") {
        // A channel names a wireless zone; its number goes with the name.
        if (const int k = numbered(f, u"_Input", 1, 5)) {
            Table& zones = db.table(u"CDSet_ZoneRadio");
            const QString name = t.text(pos, f);
            for (int i = 0; i < zones.count(); ++i)
                if (zones.text(i, u"_Nome") == name) {
                    t.setValue(pos, QStringLiteral("_In%1").arg(k), zones.intValue(i, u"_ID"), ChangeOrigin::User);
                    break;
                }
        }
        return;
    }
    if (hasMessageWords(t)) {
        if (const int n = numbered(f, u"_Msg", 1, 4)) {
            // A text that is not in the vocabulary leaves the index unchanged.
            if (const int index = vocabularyPosition(db, t.text(pos, f)); index >= 0)
                t.setValue(pos, QStringLiteral("_IMsg%1").arg(n), index, ChangeOrigin::User);
        } else if (const int m = numbered(f, u"_IMsg", 1, 4)) {
            Table& words = db.table(u"CDSet_Messaggi");
            // A missing index reads as -1, and an index outside the vocabulary leaves the word
            // unchanged.
            const int index = t.intValue(pos, f, -1);
            if (index >= 0 && index < words.count())
                t.setValue(pos, QStringLiteral("_Msg%1").arg(m), words.text(index, u"_Messaggio"), ChangeOrigin::User);
        }
        return;
    }
    // Only Boolean fields trigger this: ticking any box of row pos sets _ID to pos + 1.
    if (numberedByRecord(t) && t.def().fields[size_t(field)].type == FieldType::Boolean)
        t.setValue(pos, u"_ID", pos + 1, ChangeOrigin::User);
}

} // namespace qor
