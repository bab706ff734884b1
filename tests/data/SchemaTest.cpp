#include "data/Schema.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

using namespace qor;

namespace {

TEST(SchemaShape, MasterFirstAndEveryOwnerBeforeItsTables)
{
    const auto& tables = schemaTables();
    ASSERT_EQ(tables.size(), 39u);
    EXPECT_EQ(tables.front().name, u"CDSet_Vardex");
    EXPECT_TRUE(tables.front().parent.isEmpty());

    for (size_t i = 1; i < tables.size(); ++i) {
        const TableDef& t = tables[i];
        SCOPED_TRACE(t.name.toStdString());
        const int owner = tableIndex(t.parent);
        ASSERT_GE(owner, 0);
        EXPECT_LT(owner, int(i));
        const FieldDef* holder = tables[size_t(owner)].field(t.parentField);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->type, FieldType::Nested);
        EXPECT_EQ(holder->nestedTable, t.name);
    }
}

TEST(SchemaShape, EveryNestedFieldHoldsATableOwnedByItsTable)
{
    QSet<QString> held;
    for (const TableDef& t : schemaTables()) {
        for (const FieldDef& f : t.fields) {
            if (f.type != FieldType::Nested)
                continue;
            SCOPED_TRACE((t.name + f.name).toStdString());
            const TableDef* child = findTableDef(f.nestedTable);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child->parent, t.name);
            EXPECT_EQ(child->parentField, f.name);
            EXPECT_FALSE(held.contains(f.nestedTable)) << "held twice";
            held.insert(f.nestedTable);
        }
    }
    EXPECT_EQ(held.size(), 38);
}

TEST(SchemaShape, FieldNamesUniqueAndKeysPresent)
{
    for (const TableDef& t : schemaTables()) {
        SCOPED_TRACE(t.name.toStdString());
        QSet<QString> names;
        for (const FieldDef& f : t.fields) {
            EXPECT_TRUE(f.name.startsWith(u'_')) << f.name.toStdString();
            EXPECT_FALSE(names.contains(f.name)) << f.name.toStdString();
            names.insert(f.name);
            EXPECT_EQ(f.size > 0, f.type == FieldType::Text) << f.name.toStdString();
        }
        ASSERT_FALSE(t.fields.empty());
        EXPECT_EQ(t.fields.front().name, u"_ID");
        EXPECT_EQ(t.fields.front().type, FieldType::Integer);
        EXPECT_GE(t.fieldIndex(t.orderField), 0);
    }
}

TEST(SchemaShape, OrderFields)
{
    EXPECT_EQ(findTableDef(u"CDSet_Log")->orderField, u"_DataOra1");
    EXPECT_EQ(findTableDef(u"CDSet_Log")->field(u"_DataOra1")->type, FieldType::DateTime);
    EXPECT_EQ(findTableDef(u"CDSet_Messaggi")->orderField, u"_ID");
}

TEST(SchemaShape, Lookups)
{
    EXPECT_EQ(tableIndex(u"CDSet_Vardex"), 0);
    EXPECT_EQ(tableIndex(u"CDSet_Nothing"), -1);
    EXPECT_EQ(findTableDef(u"cdset_vardex"), nullptr); // names are case-sensitive
    const TableDef* users = findTableDef(u"CDSet_Utenti");
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->field(u"_Missing"), nullptr);
    EXPECT_EQ(users->fieldIndex(u"_Nome"), 1);
}

// Field counts of every table: a dropped or doubled line in the descriptions shows here.
TEST(SchemaShape, FieldCountPerTable)
{
    const std::pair<const char16_t*, size_t> counts[] = {
        {u"CDSet_Vardex", 100},       {u"CDSet_Ingressi", 58},        {u"CDSet_Uscite", 33},
        {u"CDSet_InLink", 3},         {u"CDSet_UserLink", 3},         {u"CDSet_Utenti", 25},
        {u"CDSet_Programmi", 4},      {u"CDSet_Parziali", 15},        {u"CDSet_Zone", 3},
        {u"CDSet_Group", 12},         {u"CDSet_Partial", 4},          {u"CDSet_Phone", 26},
        {u"CDSet_ContactID", 15},     {u"CDSet_ContactID_Eventi", 11}, {u"CDSet_Eventi_Sistema", 13},
        {u"CDSet_FPT", 3},            {u"CDSet_Messaggi", 4},         {u"CDSet_ParVari", 75},
        {u"CDSet_ExpIngressi", 3},    {u"CDSet_ExpUscite", 3},        {u"CDSet_ExpRadio", 3},
        {u"CDSet_ExpGSM", 3},         {u"CDSet_ExpIP", 3},            {u"CDSet_Tastiere", 11},
        {u"CDSet_Prese", 7},          {u"CDSet_Leds", 8},             {u"CDSet_DeviceRadio", 29},
        {u"CDSet_DeviceRadio800", 93}, {u"CDSet_ZoneRadio", 3},       {u"CDSet_Adattamento", 4},
        {u"CDSet_Time_Day", 4},       {u"CDSet_Time_Timers", 14},     {u"CDSet_Time_Utenti", 5},
        {u"CDSet_Time_Parziali", 5},  {u"CDSet_Time_Uscite", 5},      {u"CDSet_Time_Esclusione_Data", 5},
        {u"CDSet_Timer", 5},          {u"CDSet_TimerProg", 4},        {u"CDSet_Log", 22},
    };
    for (const auto& [name, count] : counts) {
        const TableDef* t = findTableDef(QStringView(name));
        ASSERT_NE(t, nullptr) << QString::fromUtf16(name).toStdString();
        EXPECT_EQ(t->fields.size(), count) << QString::fromUtf16(name).toStdString();
    }
}

// Runs of numbered fields keep the stored order, including the runs that are stored out of sequence.
TEST(SchemaFields, StoredOrderOfNumberedRuns)
{
    const struct {
        const char16_t* table;
        const char16_t* first;
        QStringList following;
    } cases[] = {
        {u"CDSet_Uscite", u"_Msg1", {"_Msg3", "_Msg2", "_Msg4", "_Msg5"}},
        {u"CDSet_Uscite", u"_AssociaTel6", {"_AssociaTel8", "_AssociaTel7", "_EnableAssociaTelx"}},
        {u"CDSet_Phone", u"_Ev3", {"_Ev5", "_Ev4", "_Ev6"}},
        {u"CDSet_Phone", u"_Ev16", {}},
        {u"CDSet_Vardex", u"_ContactID_IDImp8", {"_ContactID_IDImp7", "_ContactID_IDImp6",
                                                 "_ContactID_IDImp5", "_ContactID_IDImp4",
                                                 "_ContactID_IDImp3", "_ContactID_IDImp2",
                                                 "_ContactID_IDImp1", "_PSTN_LineControl"}},
        {u"CDSet_Ingressi", u"_Pz8", {"_EnablePzX", "_IMsg1"}},
        {u"CDSet_DeviceRadio800", u"_RemCrt_T1P8", {"_RemCrt_T2P1"}},
        {u"CDSet_DeviceRadio800", u"_RemCrt_T4_Led4", {}},
        {u"CDSet_ParVari", u"_Sqk_Local_Pz8", {"_Sqk_Remote_Pz1"}},
    };
    for (const auto& c : cases) {
        const TableDef* t = findTableDef(QStringView(c.table));
        ASSERT_NE(t, nullptr);
        const int at = t->fieldIndex(QStringView(c.first));
        SCOPED_TRACE((QString::fromUtf16(c.table) + QString::fromUtf16(c.first)).toStdString());
        ASSERT_GE(at, 0);
        for (int k = 0; k < c.following.size(); ++k)
            EXPECT_EQ(t->fields[size_t(at + 1 + k)].name, c.following[k]);
        if (c.following.isEmpty()) {
            EXPECT_EQ(size_t(at + 1), t->fields.size()) << "expected last";
        }
    }
}

struct FieldCase {
    const char16_t* table;
    const char16_t* field;
    FieldType type;
    int size;
    QVariant defaultValue;
    bool storedOnly;
    const char16_t* programName;
};

TEST(SchemaFields, SpotChecks)
{
    const FieldCase cases[] = {
        // master
        {u"CDSet_Vardex", u"_IndirizzoCliente", FieldType::Memo, 0, {}, false, u""},
        {u"CDSet_Vardex", u"_TipoCentrale", FieldType::Text, 30, {}, false, u""},
        {u"CDSet_Vardex", u"_Net_GPRS_APN", FieldType::Text, 41, {}, false, u""},
        {u"CDSet_Vardex", u"_Net_URL3", FieldType::Text, 128, {}, false, u""},
        {u"CDSet_Vardex", u"_Versione", FieldType::Integer, 0, {}, true, u""},
        {u"CDSet_Vardex", u"_ConnectSW", FieldType::Boolean, 0, {}, true, u""},
        {u"CDSet_Vardex", u"_RadioDevice", FieldType::Nested, 0, {}, false, u"CDSet_Vardex_DeviceRadio"},
        // inputs, outputs, users
        {u"CDSet_Ingressi", u"_Msg5", FieldType::Text, 30, {}, true, u""},
        {u"CDSet_Ingressi", u"_TipoChiamataTel8", FieldType::Text, 64, {}, false, u""},
        {u"CDSet_Ingressi", u"_FPT_CodEscZona", FieldType::Text, 2, {}, false, u""},
        {u"CDSet_Uscite", u"_Msg3", FieldType::Text, 16, {}, false, u""},
        {u"CDSet_Uscite", u"_Enable", FieldType::Integer, 0, {}, false, u""},
        {u"CDSet_Uscite", u"_PulseDelay", FieldType::Text, 8, {}, false, u""},
        {u"CDSet_Utenti", u"_ParzialeTot", FieldType::Integer, 0, {}, true, u"CDSet_UtentiParzialeTot"},
        {u"CDSet_Utenti", u"_Grp5", FieldType::Boolean, 0, {}, true, u""},
        {u"CDSet_Utenti", u"_Grp4", FieldType::Boolean, 0, {}, false, u""},
        {u"CDSet_Utenti", u"_Codice", FieldType::Text, 6, {}, false, u""},
        // partitions, groups, telephones, receivers
        {u"CDSet_Parziali", u"_TempoUscita", FieldType::Integer, 0, 30, false, u""},
        {u"CDSet_Group", u"_Parzial", FieldType::Nested, 0, {}, false, u"CDSet_Group_Partial"},
        {u"CDSet_Phone", u"_ConfermaRisposta", FieldType::Boolean, 0, {}, false, u"CDSet_Phone_ConfermaChiamata"},
        {u"CDSet_Phone", u"_Ev9", FieldType::Text, 30, {}, true, u""},
        {u"CDSet_ContactID", u"_IDImp5", FieldType::Text, 4, {}, true, u""},
        {u"CDSet_ContactID_Eventi", u"_Nome", FieldType::Text, 72, {}, false, u""},
        {u"CDSet_ContactID_Eventi", u"_CodiceIDC", FieldType::Text, 3, {}, false, u""},
        // general parameters
        {u"CDSet_ParVari", u"_PausaSirena", FieldType::Integer, 0, 45, false, u""},
        {u"CDSet_ParVari", u"_TempoIngresso", FieldType::Integer, 0, 30, true, u""},
        {u"CDSet_ParVari", u"_TestInVita", FieldType::Integer, 0, 12, false, u""},
        {u"CDSet_ParVari", u"_SquilliRisposta", FieldType::Integer, 0, 3, false, u""},
        {u"CDSet_ParVari", u"_TimeNo220", FieldType::Integer, 0, 10, false, u""},
        {u"CDSet_ParVari", u"_CicliAutoesc", FieldType::Integer, 0, 5, false, u""},
        {u"CDSet_ParVari", u"_Data", FieldType::Date, 0, {}, true, u""},
        {u"CDSet_ParVari", u"_Ora", FieldType::Time, 0, {}, false, u""},
        // modules, devices, timers, log
        {u"CDSet_ExpGSM", u"_Nome", FieldType::Text, 64, {}, false, u""},
        {u"CDSet_Tastiere", u"_IdxM2", FieldType::Integer, 0, {}, true, u""},
        {u"CDSet_DeviceRadio", u"_Spare4", FieldType::Integer, 0, {}, true, u""},
        {u"CDSet_DeviceRadio800", u"_ID_Radio", FieldType::Text, 10, {}, false, u""},
        {u"CDSet_Time_Timers", u"_Ora", FieldType::Text, 5, {}, false, u""},
        {u"CDSet_Time_Uscite", u"_Nome", FieldType::Text, 128, {}, false, u""},
        {u"CDSet_TimerProg", u"_Ora", FieldType::Date, 0, {}, false, u""},
        {u"CDSet_Log", u"_Ora1", FieldType::Time, 0, {}, true, u""},
        {u"CDSet_Log", u"_Log_ColorRowDate", FieldType::Boolean, 0, {}, false, u"CDSet_Log_ColorRowDate"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.table) + u' ' + QString::fromUtf16(c.field)).toStdString());
        const TableDef* t = findTableDef(QStringView(c.table));
        ASSERT_NE(t, nullptr);
        const FieldDef* f = t->field(QStringView(c.field));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->size, c.size);
        EXPECT_EQ(f->defaultValue, c.defaultValue);
        EXPECT_EQ(f->storedOnly, c.storedOnly);
        EXPECT_EQ(f->programName, QString::fromUtf16(c.programName));
    }
}

TEST(SchemaFields, AllowedRanges)
{
    const struct {
        const char16_t* table;
        const char16_t* field;
        int low, high;
    } ranged[] = {
        {u"CDSet_Phone", u"_ID", 1, 8},
        {u"CDSet_Phone", u"_TipoChiamata", 1, 3},
        {u"CDSet_Ingressi", u"_AssTel", 1, 8},
        {u"CDSet_ParVari", u"_PausaSirena", 0, 255},
    };
    int withRange = 0;
    for (const TableDef& t : schemaTables())
        for (const FieldDef& f : t.fields)
            withRange += f.hasRange ? 1 : 0;
    EXPECT_EQ(withRange, int(std::size(ranged)));
    for (const auto& r : ranged) {
        const FieldDef* f = findTableDef(QStringView(r.table))->field(QStringView(r.field));
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->hasRange);
        EXPECT_EQ(f->minValue, r.low);
        EXPECT_EQ(f->maxValue, r.high);
    }
}

// The codes and passwords are the secret fields, and nothing else is: everything that masks values
// asks this flag, so a code missing here would be printed in clear.
TEST(SchemaFields, CodesAndPasswordsAreTheSecretFields)
{
    const QSet<QString> expected{
        QStringLiteral("CDSet_Vardex._PswReset"),   QStringLiteral("CDSet_Vardex._PswInstallatore"),
        QStringLiteral("CDSet_Vardex._PswTeleGestione"), QStringLiteral("CDSet_Vardex._Net_PSW"),
        QStringLiteral("CDSet_Vardex._Net_GPRS_PSW"), QStringLiteral("CDSet_Utenti._Codice"),
    };
    QSet<QString> secret;
    for (const TableDef& t : schemaTables())
        for (const FieldDef& f : t.fields)
            if (f.secret)
                secret.insert(t.name + u'.' + f.name);
    EXPECT_EQ(secret, expected);
    // Any field named like a password is among them.
    static const QRegularExpression password(QStringLiteral("psw|password"), QRegularExpression::CaseInsensitiveOption);
    for (const TableDef& t : schemaTables()) {
        for (const FieldDef& f : t.fields) {
            if (password.match(f.name).hasMatch()) {
                EXPECT_TRUE(f.secret) << qPrintable(t.name + u'.' + f.name);
            }
        }
    }
    EXPECT_EQ(secretMask(), QStringLiteral("******"));
}

TEST(SchemaInput, EveryPatternCompiles)
{
    for (const TableDef& t : schemaTables()) {
        for (const FieldDef& f : t.fields) {
            if (f.inputPattern.isEmpty())
                continue;
            QRegularExpression re(QRegularExpression::anchoredPattern(f.inputPattern));
            EXPECT_TRUE(re.isValid()) << (t.name + f.name).toStdString() << ": "
                                      << re.errorString().toStdString();
        }
    }
}

struct TypedCase {
    const char16_t* table;
    const char16_t* field;
    const char* text;
    bool accepted;
};

TEST(SchemaInput, TypedValues)
{
    const TypedCase cases[] = {
        {u"CDSet_Vardex", u"_PswReset", "123456", true},
        {u"CDSet_Vardex", u"_PswReset", "", true},
        {u"CDSet_Vardex", u"_PswReset", "1234567", false},
        {u"CDSet_Vardex", u"_PswInstallatore", "12a4", false},
        {u"CDSet_Vardex", u"_TelTelegestione", "(+37) 061234567", true},
        {u"CDSet_Vardex", u"_TelTelegestione", "(+370) 61234567", false},
        {u"CDSet_Vardex", u"_TelTelegestione", "+37 061234567", false},
        {u"CDSet_Vardex", u"_ContactID_IDImp3", "A1B2", true},
        {u"CDSet_Vardex", u"_ContactID_IDImp3", "A1B2C", false},
        {u"CDSet_Vardex", u"_Net_LocalIPAddress", "192.168.1.10", true},
        {u"CDSet_Vardex", u"_Net_DNS2", "1921.168.1.1", false},
        {u"CDSet_Vardex", u"_Net_DNS2", "10.1.1", false},
        {u"CDSet_Vardex", u"_Net_GPRS_RemotePort2", "65535", true},
        {u"CDSet_Vardex", u"_Net_GPRS_RemotePort2", "655350", false},
        {u"CDSet_Vardex", u"_Net_GPRS_SMS", "+37061234567", true},
        {u"CDSet_Phone", u"_PrefixPSTN", "0", true},
        {u"CDSet_Phone", u"_PrefixPSTN", "00", false},
        {u"CDSet_ContactID", u"_PrefixGSM", "+37", true},
        {u"CDSet_ContactID", u"_PrefixGSM", "+370", false},
        {u"CDSet_Phone", u"_Tel", "0123456789012345", true},
        {u"CDSet_Phone", u"_Tel", "01234567890123456", false},
        {u"CDSet_Utenti", u"_Nome", "JONAS PETRAITIS", true},
        {u"CDSet_Utenti", u"_Nome", "SEVENTEEN LETTERS", false},
        {u"CDSet_Messaggi", u"_Messaggio", "DURYS", true},
        {u"CDSet_DeviceRadio800", u"_ID_Radio", "00A1B2C3D4", true},
        {u"CDSet_DeviceRadio800", u"_ID_Radio", "00A1B2C3", true},
        {u"CDSet_DeviceRadio800", u"_ID_Radio", "00A1B2C3D4E", false},
        {u"CDSet_DeviceRadio800", u"_ID_Radio", "00A1-2", false},
        {u"CDSet_DeviceRadio800", u"_ID_Radio", "ZZZ", false}, // hexadecimal only, as the grid takes it typed
        {u"CDSet_DeviceRadio800", u"_Nome", "ABCDEFGHIJKLMNOP", true},
        {u"CDSet_DeviceRadio800", u"_Nome", "GARAZAS1", true},
        {u"CDSet_DeviceRadio800", u"_Nome", "ALVO D.25", true},
        {u"CDSet_DeviceRadio800", u"_Nome", "ABCDEFGHIJKLMNOPQ", false},
        {u"CDSet_DeviceRadio800", u"_Nome", "ABC/DEF", false},
        {u"CDSet_ParVari", u"_Ora", "23:59:59", true},
        {u"CDSet_ParVari", u"_Ora", "23:59", false},
        {u"CDSet_ParVari", u"_Data", "05 Jan 1999", true},
        {u"CDSet_ParVari", u"_Data", "05 jan 2001", false},
        {u"CDSet_Uscite", u"_PulseDuration", "17:59:59", true},
        {u"CDSet_Uscite", u"_PulseDuration", " 1:  :05", true},
        {u"CDSet_Uscite", u"_PulseDelay", "1:00:00", false},
        {u"CDSet_Time_Timers", u"_Ora", "07:30", true},
        {u"CDSet_Time_Timers", u"_Ora", "7:30", false},
        {u"CDSet_Time_Esclusione_Data", u"_Data1", "24/12", true},
        {u"CDSet_Time_Esclusione_Data", u"_Data2", "24-12", false},
    };
    for (const TypedCase& c : cases) {
        const FieldDef* f = findTableDef(QStringView(c.table))->field(QStringView(c.field));
        ASSERT_NE(f, nullptr);
        SCOPED_TRACE(testing::Message() << QString::fromUtf16(c.field).toStdString() << " \"" << c.text << '"');
        ASSERT_FALSE(f->inputPattern.isEmpty());
        const QRegularExpression re(QRegularExpression::anchoredPattern(f->inputPattern));
        EXPECT_EQ(re.match(QLatin1String(c.text)).hasMatch(), c.accepted);
    }
}

TEST(SchemaInput, UpperCaseFieldsAndFreeFields)
{
    const TableDef* master = findTableDef(u"CDSet_Vardex");
    EXPECT_TRUE(master->field(u"_ContactID_IDImp1")->upperCase);
    EXPECT_FALSE(master->field(u"_PswReset")->upperCase);
    EXPECT_TRUE(findTableDef(u"CDSet_Utenti")->field(u"_Nome")->upperCase);
    EXPECT_TRUE(findTableDef(u"CDSet_DeviceRadio800")->field(u"_ID_Radio")->upperCase);
    // Account codes of a receiver row: 5 has no typing rule, its neighbours have one.
    const TableDef* receivers = findTableDef(u"CDSet_ContactID");
    EXPECT_TRUE(receivers->field(u"_IDImp5")->inputPattern.isEmpty());
    EXPECT_FALSE(receivers->field(u"_IDImp4")->inputPattern.isEmpty());
    EXPECT_FALSE(receivers->field(u"_IDImp6")->inputPattern.isEmpty());
    EXPECT_TRUE(findTableDef(u"CDSet_Ingressi")->field(u"_Nome")->inputPattern.isEmpty());
}

} // namespace

// Table and field names are written into the code as text. A misspelt one stops the program only
// when its line runs, so every such name in the program's sources is checked here against the
// schema: a table name must be a table (or a nested field's program name); a field name must be a
// field of some table, where a name that ends in "%1", or is followed in the code by a number, stands
// for any of a numbered run.
TEST(SchemaNames, EveryNameWrittenInTheCodeExists)
{
    QSet<QString> tables, fields;
    for (const TableDef& t : schemaTables()) {
        tables << t.name;
        for (const FieldDef& f : t.fields) {
            fields << f.name;
            if (!f.programName.isEmpty())
                tables << f.programName;
        }
    }
    const auto isField = [&fields](const QString& literal) {
        if (fields.contains(literal))
            return true;
        // A prefix or a pattern of a numbered run: "_Msg" or "_Msg%1" for _Msg1.._Msg5.
        QString stem = literal;
        stem.replace(QRegularExpression(QStringLiteral("%\\d$")), QString());
        const QRegularExpression run(QStringLiteral("^") + QRegularExpression::escape(stem) + QStringLiteral("\\d+$"));
        return std::any_of(fields.cbegin(), fields.cend(), [&run](const QString& f) { return run.match(f).hasMatch(); });
    };

    const QRegularExpression tableLiteral(QStringLiteral("\"(CDSet_\\w+)\""));
    const QRegularExpression fieldLiteral(QStringLiteral("\"(_[A-Za-z][A-Za-z0-9_]*(?:%\\d)?)\""));
    int files = 0;
    for (const char* dir : {"src", "tools"}) {
        QDirIterator it(QStringLiteral(QOR_TEST_SOURCE_DIR "/") + QLatin1String(dir),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype n = 0; n < lines.size(); ++n) {
                const QString where = QStringLiteral("%1:%2").arg(path).arg(n + 1);
                for (const auto& m : tableLiteral.globalMatch(lines[n]))
                    EXPECT_TRUE(tables.contains(m.captured(1))) << where.toStdString() << ": " << m.captured(1).toStdString();
                for (const auto& m : fieldLiteral.globalMatch(lines[n]))
                    EXPECT_TRUE(isField(m.captured(1))) << where.toStdString() << ": " << m.captured(1).toStdString();
            }
        }
    }
    EXPECT_GT(files, 100) << "the sources were not found under " QOR_TEST_SOURCE_DIR;
}
