// Field rules that are not about inputs: the insert guard, delete cascades, time and date
// normalisation, output function, user code warnings, user names and vocabulary words.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/NewInstallation.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Collects every warning text in order so a case can compare the exact list. It answers the
// link-user query with whatever `selected` holds, which is -1 unless a test sets it.
class RecordingNotifier : public UserNotifier {
public:
    void warning(const QString& text) override { warnings << text; }
    int selectedLinkUserId() const override { return selected; }
    QStringList warnings;
    int selected = -1;
};

// Members are built in declaration order, so db, flags and notifier all exist before rules is
// constructed over them. Every test then runs with the field rules active on its own database.
class Rules : public ::testing::Test {
protected:
    Rules() : rules(db, flags, &notifier) {}

    // Appends a master row and gives it an _ID equal to the new row count, so the first
    // installation gets 1, before the model's data set is added. Warnings raised while the new
    // installation is filled are cleared so they never reach a case's expectations.
    void create(int model)
    {
        Table& m = db.master();
        const int pos = m.append();
        m.setValue(pos, u"_ID", m.count());
        ASSERT_TRUE(AddDataSet(db, model));
        notifier.warnings.clear();
    }
    Table& t(const char16_t* name) { return db.table(name); }

    Database db;
    TransferFlags flags;
    RecordingNotifier notifier;
    FieldRules rules;
};

TEST_F(Rules, InsertGuardLimitsTheUserNotTheProgram)
{
    create(1);
    Table& users = t(u"CDSet_Utenti");
    // A new model 1 installation already holds 32 users, which is the limit for a user's insert:
    // append returns -1 and the count does not move.
    ASSERT_EQ(users.count(), 32);
    EXPECT_EQ(users.append(ChangeOrigin::User), -1);
    EXPECT_EQ(users.count(), 32);
    // A codec storing a 33rd user read from a panel is not limited.
    const int pos = users.append(ChangeOrigin::Program);
    EXPECT_GE(pos, 0);
    EXPECT_EQ(users.count(), 33);

    // Below the limit the user may insert again.
    users.remove(users.count() - 1);
    // Two removals take the count from 33 to 31, so the user's insert below lands exactly on 32,
    // the limit itself, and is still allowed.
    users.remove(users.count() - 1);
    EXPECT_GE(users.append(ChangeOrigin::User), 0);
    EXPECT_EQ(users.count(), 32);
}

// Each case uses a fresh Database, so rows removed in one case never change the next. removeFirst
// frees slots at the end before the single user insert is tried.
TEST_F(Rules, InsertGuardLimitsPerTableAndModel)
{
    struct Case {
        int model;
        const char16_t* table;
        int removeFirst;  // rows deleted before the user inserts
        bool allowed;
    };
    const Case cases[] = {
        {3, u"CDSet_Ingressi", 0, false},     // 64 rows, 8 board inputs
        {7, u"CDSet_ExpGSM", 0, false},       // no GSM module on this model
        {3, u"CDSet_ExpGSM", 1, true},
        {3, u"CDSet_Messaggi", 0, false},     // 187 words
        {3, u"CDSet_Messaggi", 1, true},
        {1, u"CDSet_Uscite", 5, true},        // 1 module x 3 + 1 board output
        {1, u"CDSet_Uscite", 4, false},
        {3, u"CDSet_Time_Timers", 1, true},   // under the current day
        {3, u"CDSet_Time_Utenti", 0, false},  // under the current timer
        {3, u"CDSet_Vardex", 0, true},        // installations are not limited
        {3, u"CDSet_Log", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.table).toStdString() + " model " + std::to_string(c.model) +
                     " minus " + std::to_string(c.removeFirst));
        Database fresh;
        TransferFlags f;
        // r has no notifier and stays in scope for the whole case, over the same fresh database
        // that the appends below go to.
        FieldRules r(fresh, f);
        fresh.master().append();
        ASSERT_TRUE(AddDataSet(fresh, c.model));
        Table& table = fresh.table(c.table);
        for (int i = 0; i < c.removeFirst; ++i)
            table.remove(table.count() - 1);
        const int before = table.count();
        // A refused insert returns -1 and must add no row. The count check below proves both
        // outcomes: one more row when allowed, none when refused.
        EXPECT_EQ(table.append(ChangeOrigin::User) >= 0, c.allowed);
        EXPECT_EQ(table.count(), before + (c.allowed ? 1 : 0));
    }
}

TEST_F(Rules, DeleteCascadesRemoveOnlyTheDeletedRowsNestedRows)
{
    create(3);
    // Give two outputs links of their own.
    Table& out = t(u"CDSet_Uscite");
    // appendWithId attaches a row under the output that is current. Outputs 1 and 2 therefore each
    // get one InLink and two UserLinks, and deleting output 1 must remove exactly those three
    // rows.
    for (int o : {1, 2}) {
        out.setCurrent(o);
        t(u"CDSet_InLink").appendWithId(1);
        t(u"CDSet_UserLink").appendWithId(1);
        t(u"CDSet_UserLink").appendWithId(2);
    }
    struct Case {
        const char16_t* parent;
        int pos;
        std::vector<std::pair<const char16_t*, int>> gone;  // nested table, rows removed with it
    };
    // The counts multiply down the nesting. Deleting one day removes its 8 timers, and with each
    // timer go 64 users, 8 partitions and 17 outputs, hence 8*64, 8*8 and 8*17. Deleting one timer
    // removes just 64, 8 and 17.
    const Case cases[] = {
        {u"CDSet_Uscite", 1, {{u"CDSet_InLink", 1}, {u"CDSet_UserLink", 2}}},
        {u"CDSet_Parziali", 0, {{u"CDSet_Zone", 8}}},
        {u"CDSet_Group", 2, {{u"CDSet_Partial", 8}}},
        {u"CDSet_Prese", 4, {{u"CDSet_Leds", 8}}},
        {u"CDSet_Time_Day", 3,
         {{u"CDSet_Time_Timers", 8}, {u"CDSet_Time_Utenti", 8 * 64}, {u"CDSet_Time_Parziali", 8 * 8},
          {u"CDSet_Time_Uscite", 8 * 17}}},
        {u"CDSet_Time_Timers", 0, {{u"CDSet_Time_Utenti", 64}, {u"CDSet_Time_Parziali", 8}, {u"CDSet_Time_Uscite", 17}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.parent).toStdString());
        // Sizes come from allRows(), which spans rows under every parent, not count(), which would
        // see only those under the current parent.
        std::vector<size_t> before;
        for (const auto& g : c.gone)
            before.push_back(t(g.first).allRows().size());
        Table& parent = t(c.parent);
        const int rows = parent.count();
        ASSERT_TRUE(parent.remove(c.pos));
        EXPECT_EQ(parent.count(), rows - 1);
        for (size_t i = 0; i < c.gone.size(); ++i)
            EXPECT_EQ(t(c.gone[i].first).allRows().size(), before[i] - size_t(c.gone[i].second))
                << QString::fromUtf16(c.gone[i].first).toStdString();
    }
    // The other output keeps its links.
    out.setCurrent(out.findById(3));
    // count() sees only the links under the output now current. After output 1 was deleted, this
    // one must still hold its two user links.
    EXPECT_EQ(t(u"CDSet_UserLink").count(), 2);
}

// A pair above its maximum is clamped, so "25:61:07" with {17,59,59} becomes "17:59:07". Text of
// the wrong length becomes all zeros, and a pair holding a blank becomes 00. A rewritten text also
// takes the given separator, while an in-range text is returned unchanged.
TEST(TimeTexts, Normalisation)
{
    struct Case {
        const char* typed;
        int size;
        int max[3];
        const char* expected;  // nullptr: not a number, stays as typed
    };
    const Case cases[] = {
        {"25:61:07", 8, {17, 59, 59}, "17:59:07"},
        {"12:30:45", 8, {17, 59, 59}, "12:30:45"},
        {"17:59:59", 8, {17, 59, 59}, "17:59:59"},
        {"", 8, {17, 59, 59}, "00:00:00"},
        {"12:30", 8, {17, 59, 59}, "00:00:00"},   // too short
        {" 5:07:1 ", 8, {17, 59, 59}, "00:07:00"}, // blank pairs
        {"12.30.45", 8, {17, 59, 59}, "12.30.45"}, // in range: left alone
        {"18.30.45", 8, {17, 59, 59}, "17:30:45"}, // rewritten: separators too
        {"ab:00:00", 8, {17, 59, 59}, nullptr},
        {"24:60", 5, {23, 59, 0}, "23:59"},
        {"07:05", 5, {23, 59, 0}, "07:05"},
        {"", 5, {23, 59, 0}, "00:00"},
        {"32/13", 5, {31, 12, 0}, "31/12"},
        {"15/ 1", 5, {31, 12, 0}, "15/00"},
        {"", 5, {31, 12, 0}, "00/00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A second maximum of 12 marks the day/month form, which these cases write with "/". Every
        // other form uses ":".
        const QString sep = c.max[1] == 12 ? QStringLiteral("/") : QStringLiteral(":");
        const auto got = normaliseTimeText(QString::fromLatin1(c.typed), c.size, c.max, sep);
        // No value means the text is not a number. The rule then keeps what was typed, as the
        // letters case at the end of the next test shows.
        if (!c.expected) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->toStdString(), c.expected);
    }
}

// Typed and expected texts are built from the locale's own separators, so the test holds whatever
// locale it runs under.
TEST_F(Rules, TimesAndDatesAreNormalisedWithTheLocaleSeparators)
{
    create(3);
    const QString T = localeTimeSeparator();
    const QString D = localeDateSeparator();
    Table& out = t(u"CDSet_Uscite");
    Table& timers = t(u"CDSet_Time_Timers");
    Table& periods = t(u"CDSet_Time_Esclusione_Data");

    EXPECT_TRUE(out.setValue(2, u"_PulseDuration", "25" + T + "61" + T + "07", ChangeOrigin::User));
    EXPECT_EQ(out.text(2, u"_PulseDuration"), "17" + T + "59" + T + "07");
    // A null value is treated like empty text and becomes all zeros in the field's own form.
    out.setValue(2, u"_PulseDelay", QVariant());
    EXPECT_EQ(out.text(2, u"_PulseDelay"), "00" + T + "00" + T + "00");
    timers.setValue(1, u"_Ora", "24" + T + "60");
    EXPECT_EQ(timers.text(1, u"_Ora"), "23" + T + "59");
    periods.setValue(4, u"_Data1", "32" + D + "13");
    EXPECT_EQ(periods.text(4, u"_Data1"), "31" + D + "12");
    periods.setValue(4, u"_Data2", "");
    EXPECT_EQ(periods.text(4, u"_Data2"), "00" + D + "00");
    // Letters stay as typed.
    timers.setValue(1, u"_Ora", "ab" + T + "10");
    EXPECT_EQ(timers.text(1, u"_Ora"), "ab" + T + "10");
}

TEST_F(Rules, OutputFunctionEnablesTelephoneAssociation)
{
    create(3);
    Table& out = t(u"CDSet_Uscite");
    const std::pair<const char*, bool> cases[] = {
        {"Skambutis", true}, {"Daugiafunkcinis", true}, {"Aliarmas", false}, {"Isjungta", false}, {"", false}};
    // Every case writes the same row, so each false case also proves that the flag is cleared
    // after an earlier true one.
    for (const auto& [text, enabled] : cases) {
        out.setValue(4, u"_FunzioneUscita", QString::fromLatin1(text));
        EXPECT_EQ(out.boolValue(4, u"_EnableAssociaTelx"), enabled) << text;
    }
}

TEST_F(Rules, UserCodeWarnings)
{
    create(3);
    const QString duplicate = "Ispejimas! Keletas vartotoju turi tapati slaptazodi";
    const QString panelCode = "Ispejimas! daugiau nei vienas vartotojas naudojasi siuo slaptazodziu\n";
    Table& users = t(u"CDSet_Utenti");
    Table& m = db.master();
    // The reset code is set to six dashes, so the "------" case below meets a code the panel uses.
    // It gets the panel-code warning, although the duplicate check treats dashes as no code.
    m.setValue(0, u"_PswReset", "------");

    struct Case {
        int user;
        const char* code;
        QStringList expected;
    };
    const Case cases[] = {
        {0, "317629", {}},                         // the user's own row does not count
        {5, "317629", {duplicate}},                // user 1's code
        {5, "111111", {}},
        {5, "591846", {panelCode}},                // the installer code
        {5, "------", {panelCode}},                // every other user has it, but it is "no code"
        {5, "----", {}},
        {5, "", {}},
    };
    // Cases run in order on the same table. Each case's own warnings are cleared first, and the
    // expected text must match exactly, including the panel warning's trailing newline.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        notifier.warnings.clear();
        EXPECT_TRUE(users.setValue(c.user, u"_Codice", QString::fromLatin1(c.code), ChangeOrigin::User));
        EXPECT_EQ(notifier.warnings, c.expected);
        EXPECT_EQ(users.text(c.user, u"_Codice"), c.code); // never refused
    }

    // Panel data during a transfer never warns.
    flags.LinkBusy = true;
    notifier.warnings.clear();
    users.setValue(7, u"_Codice", "317629");
    users.setValue(8, u"_Codice", "591846");
    EXPECT_TRUE(notifier.warnings.isEmpty());
}

// Outputs 1 and 4 each get user links for ids 3 and 4. Renaming the user at position 2 must reach
// id 3's link under every output, not only the current one, and leave the output cursor where it
// was.
TEST_F(Rules, UserNameFollowsIntoEveryOutputsUserLinks)
{
    create(3);
    Table& out = t(u"CDSet_Uscite");
    Table& links = t(u"CDSet_UserLink");
    for (int o : {1, 4}) {
        out.setCurrent(o);
        for (int id : {3, 4}) {
            const int p = links.appendWithId(id);
            links.setValue(p, u"_Nome", QString("VARTOTOJO NR%1").arg(id));
        }
    }
    out.setCurrent(2);
    t(u"CDSet_Utenti").setValue(2, u"_Nome", "JONAS", ChangeOrigin::User);

    EXPECT_EQ(out.current(), 2);
    for (int o : {1, 4}) {
        out.setCurrent(o);
        EXPECT_EQ(links.text(links.findById(3), u"_Nome"), "JONAS");
        EXPECT_EQ(links.text(links.findById(4), u"_Nome"), "VARTOTOJO NR4");
    }
}

TEST_F(Rules, VocabularyWordChangeRewritesTheMessagesUsingIt)
{
    create(3);
    Table& words = t(u"CDSet_Messaggi");
    Table& in = t(u"CDSet_Ingressi");
    Table& out = t(u"CDSet_Uscite");
    Table& parts = t(u"CDSet_Parziali");
    Table& groups = t(u"CDSet_Group");
    // Input 2 says "word 5, -, -, -".
    in.setValue(1, u"_IMsg1", 5);
    in.setValue(1, u"_Msg1", words.text(5, u"_Messaggio"));
    flags.MessageListSent = true;

    // A changed word also clears MessageListSent, which was set just above so the check below can
    // see it drop.
    words.setValue(5, u"_Messaggio", "UPE", ChangeOrigin::User);
    EXPECT_EQ(in.text(1, u"_Msg1"), "UPE");
    EXPECT_EQ(in.text(2, u"_Msg1"), "-");
    EXPECT_FALSE(flags.MessageListSent);
    // The input's Contact ID row follows its message.
    EXPECT_EQ(t(u"CDSet_ContactID_Eventi").text(29, u"_Nome"), "ZONA 2 UPE - - -");

    // Word 0 is every word not set.
    words.setValue(0, u"_Messaggio", "*", ChangeOrigin::User);
    // Input 2's first message points at word 5, not 0, so it keeps "UPE" while every field whose
    // index is 0 takes "*".
    EXPECT_EQ(in.text(1, u"_Msg1"), "UPE");
    EXPECT_EQ(in.text(1, u"_Msg4"), "*");
    EXPECT_EQ(in.text(63, u"_Msg2"), "*");
    EXPECT_EQ(out.text(16, u"_Msg4"), "*");
    EXPECT_EQ(parts.text(7, u"_Msg1"), "*");
    EXPECT_EQ(groups.text(3, u"_Msg1"), "*");
    // Partitions and groups get only their first word from a new installation; the others
    // have no index, which counts as word 0.
    EXPECT_EQ(parts.text(7, u"_Msg3"), "*");
}

} // namespace
