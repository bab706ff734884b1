// The programming check against small installations: a clean one gives nothing, and each case (a new
// installation of model 3 with a few values changed) gives exactly the findings of its rule.

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/ProgrammingCheck.h"
#include "data/Table.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qor;

namespace {

// A model-3 installation as installers leave it after the first visit: own codes, user 1 the owner.
struct Installation {
    // Master row with _ID 1 and model 3's text, then the data set. The three codes are then
    // replaced by non-factory ones, so the clean case finds nothing.
    Installation()
    {
        Table& m = db.master();
        m.setValue(m.append(), u"_ID", 1);
        m.setValue(0, u"_TipoCentrale", modelText(3));
        AddDataSet(db, 3);
        // These overwrite the factory defaults the new installation wrote (591846, 583916 and
        // 264071).
        m.setValue(0, u"_PswInstallatore", QStringLiteral("591803"));
        m.setValue(0, u"_PswTeleGestione", QStringLiteral("830264"));
        m.setValue(0, u"_PswReset", QStringLiteral("740152"));
    }
    Table& table(const char16_t* name) { return db.table(name); }
    // Position of the row with the given _ID in the table's current rows.
    int pos(const char16_t* name, int id) { return table(name).findById(id); }
    // For CDSet_Vardex, row 0 is always used and the id is ignored; other tables use the row found
    // by _ID. The ASSERT prints the field name when setValue refuses, for example when no row has
    // that ID.
    void set(const char16_t* name, int id, const char16_t* field, const QVariant& v)
    {
        Table& t = table(name);
        // Comparing as u16string_view matches the table name by content, not by pointer.
        ASSERT_TRUE(t.setValue(name == std::u16string_view(u"CDSet_Vardex") ? 0 : t.findById(id), field, v))
            << QString::fromUtf16(field).toStdString();
    }
    // A second user who may operate partition 1.
    void secondUser(const QString& code)
    {
        set(u"CDSet_Utenti", 2, u"_TipolUtenti", QStringLiteral("Savinikas"));
        set(u"CDSet_Utenti", 2, u"_Pz1", true);
        set(u"CDSet_Utenti", 2, u"_Codice", code);
    }
    Database db;
};

// "rule row" per finding, in the check's order.
QStringList found(Database& db)
{
    // Each finding becomes "rule row", for example "duplicate-code 2", which makes whole runs easy
    // to compare as lists.
    QStringList out;
    for (const Finding& f : checkProgramming(db))
        out << QStringLiteral("%1 %2").arg(f.rule).arg(f.row);
    return out;
}

TEST(ProgrammingCheck, EachRuleFindsItsOwnCaseAndACleanInstallationNothing)
{
    using Change = std::function<void(Installation&)>;
    // Each case starts from a fresh Installation, applies its change and expects exactly the
    // listed findings in the check's order; an empty list means none.
    const struct {
        const char* what;
        Change change;
        QStringList expected;
    } cases[] = {
        {"clean", [](Installation&) {}, {}},
        {"factory installer code",
         [](Installation& i) { i.set(u"CDSet_Vardex", 0, u"_PswInstallatore", QStringLiteral("591846")); },
         {"factory-code 0"}},
        {"factory remote and reset codes",
         [](Installation& i) {
             // Two factory codes give two findings, both on master row 0.
             i.set(u"CDSet_Vardex", 0, u"_PswTeleGestione", QStringLiteral("583916"));
             i.set(u"CDSet_Vardex", 0, u"_PswReset", QStringLiteral("264071"));
         },
         {"factory-code 0", "factory-code 0"}},
        {"two users, one code", [](Installation& i) { i.secondUser(QStringLiteral("317629")); },
         {"duplicate-code 2"}},
        {"codes equal in their first four digits in four-digit mode",
         [](Installation& i) {
             // 317688 shares its first four digits with user 1's 317629. In four-digit mode
             // (_Lunghezza_codici 1) the two collide, which gives a duplicate-code finding and a
             // code-length finding for each user.
             i.secondUser(QStringLiteral("317688"));
             i.set(u"CDSet_ParVari", 1, u"_Lunghezza_codici", 1);
         },
         {"duplicate-code 2", "code-length 1", "code-length 2"}},
        {"a user's own four digits in four-digit mode",
         [](Installation& i) {
             // User 1's own code ending in dashes is accepted in four-digit mode and gives no
             // finding.
             i.set(u"CDSet_Utenti", 1, u"_Codice", QStringLiteral("3176--"));
             i.set(u"CDSet_ParVari", 1, u"_Lunghezza_codici", 1);
         },
         {}},
        {"a run of digits", [](Installation& i) { i.secondUser(QStringLiteral("654321")); }, {"weak-code 2"}},
        {"one digit repeated",
         [](Installation& i) { i.set(u"CDSet_Vardex", 0, u"_PswInstallatore", QStringLiteral("777777")); },
         {"weak-code 0"}},
        {"a user code equal to the installer code", [](Installation& i) { i.secondUser(QStringLiteral("591803")); },
         {"weak-code 2"}},
        {"a user with rights and no code", [](Installation& i) { i.secondUser(QStringLiteral("------")); },
         {"user-without-code 2"}},
        {"a user with no partition",
         [](Installation& i) {
             // The second user gets a valid code and then loses its only partition.
             i.secondUser(QStringLiteral("482915"));
             i.set(u"CDSet_Utenti", 2, u"_Pz1", false);
         },
         {"user-without-partition 2"}},
        {"a user without rights is never checked",
         [](Installation& i) { i.set(u"CDSet_Utenti", 3, u"_Codice", QStringLiteral("317629")); }, {}},
        {"two users with one name",
         [](Installation& i) {
             // User 2 takes user 1's name.
             i.secondUser(QStringLiteral("482915"));
             i.set(u"CDSet_Utenti", 2, u"_Nome", QStringLiteral("VARTOTOJO NR1"));
         },
         {"duplicate-user-name 2"}},
        {"an input in no partition",
         [](Installation& i) { i.set(u"CDSet_Ingressi", 3, u"_TipoIngresso", QStringLiteral("1B-1K")); },
         {"input-without-partition 3"}},
        {"an input in a partition",
         [](Installation& i) {
             // The same input as the case above, now in partition 2, gives no finding.
             i.set(u"CDSet_Ingressi", 3, u"_TipoIngresso", QStringLiteral("1B-1K"));
             i.set(u"CDSet_Ingressi", 3, u"_Pz2", true);
         },
         {}},
        {"an enrolled wireless device no input uses",
         [](Installation& i) { i.set(u"CDSet_DeviceRadio", 4, u"_Tipo", 1); }, {"wireless-unused 4"}},
        {"a system event sends an SMS to a phone without a number",
         [](Installation& i) { i.set(u"CDSet_Eventi_Sistema", 2, u"_Tel3", QStringLiteral("SMS")); },
         {"report-without-number 3"}},
        {"an input calls a phone that has a number",
         [](Installation& i) {
             // Calling a phone that has a number gives nothing, unlike the SMS case with the empty
             // phone 3.
             i.set(u"CDSet_Ingressi", 1, u"_TipoChiamataTel2", QStringLiteral("Call"));
             i.set(u"CDSet_Phone", 2, u"_Tel", QStringLiteral("+37060000000"));
         },
         {}},
        {"cloud on without its domain",
         [](Installation& i) {
             // With the name cleared and an identifier set, only the address finding appears. The
             // next case enables the cloud without an identifier and gets only the uid finding, so
             // the default name counts as an address.
             i.set(u"CDSet_Vardex", 0, u"_Net_Cloud_Enable", true);
             i.set(u"CDSet_Vardex", 0, u"_Net_CloudName", QString());
             i.set(u"CDSet_Vardex", 0, u"_Net_IDCode", QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
         },
         {"cloud-without-address 0"}},
        {"cloud on without the panel's identifier",
         [](Installation& i) { i.set(u"CDSet_Vardex", 0, u"_Net_Cloud_Enable", true); }, {"cloud-without-uid 0"}},
        {"GPRS on without an access point",
         [](Installation& i) {
             // GPRS is enabled with its access point cleared.
             i.set(u"CDSet_Vardex", 0, u"_Net_GPRS_Enable", true);
             i.set(u"CDSet_Vardex", 0, u"_Net_GPRS_APN", QString());
         },
         {"gprs-without-apn 0"}},
        {"sirens of no length", [](Installation& i) { i.set(u"CDSet_ParVari", 1, u"_TempoSirena", 0); },
         {"siren-time-zero 1"}},
    };
    // Each case gets a fresh installation, so no change carries over to the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Installation i;
        c.change(i);
        EXPECT_EQ(found(i.db), c.expected);
    }
}

// A finding leads to its field as the editor shows it, and says why; no code is ever in a message.
TEST(ProgrammingCheck, FindingsNamePageRowAndCaptionAndHoldNoCode)
{
    Installation i;
    // Duplicates user 1's code and restores the factory remote code, which gives exactly two
    // findings with the remote code first.
    i.secondUser(QStringLiteral("317629"));
    i.set(u"CDSet_Vardex", 0, u"_PswTeleGestione", QStringLiteral("583916"));
    const QList<Finding> all = checkProgramming(i.db);
    ASSERT_EQ(all.size(), 2);
    const Finding& remote = all[0];
    EXPECT_EQ(remote.rule, QStringLiteral("factory-code"));
    EXPECT_EQ(remote.severity, Severity::Error);
    EXPECT_EQ(remote.caption, QStringLiteral("ADMINISTRATORIAUS KODAS"));
    const Finding& twice = all[1];
    EXPECT_EQ(twice.table, QStringLiteral("CDSet_Utenti"));
    EXPECT_EQ(twice.row, 2);
    EXPECT_EQ(twice.field, QStringLiteral("_Codice"));
    EXPECT_EQ(twice.caption, QStringLiteral("KODAS"));
    EXPECT_EQ(twice.page, QStringLiteral("VARTOTOJAI"));
    // The message opens with the page, the row, the user's name and the field caption.
    EXPECT_TRUE(twice.message.startsWith(QStringLiteral("VARTOTOJAI, eilute 2 (VARTOTOJO NR2), KODAS: ")))
        << twice.message.toStdString();
    EXPECT_FALSE(twice.reason.isEmpty());
    // No finding's message contains either code.
    for (const Finding& f : all)
        for (const char* code : {"317629", "583916"})
            EXPECT_FALSE(f.message.contains(QLatin1String(code))) << f.message.toStdString();
    // Every rule has a distinct id and a reason.
    QStringList ids;
    // Rule ids must be distinct, and every rule must have a reason.
    for (const CheckRule& r : checkRules()) {
        EXPECT_FALSE(ids.contains(QLatin1String(r.id))) << r.id;
        ids << QLatin1String(r.id);
        // The reason must be non-null and non-empty.
        EXPECT_TRUE(r.reason && *r.reason) << r.id;
    }
}

} // namespace
