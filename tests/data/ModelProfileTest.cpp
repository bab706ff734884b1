/*
 * Checks the model tables that new installations and row limits are built from. Model names map to
 * indexes 1 to 7 by exact text; indexes 1 to 3 are the First family and 4 to 7 the Second, while 0
 * and anything past the list mean none. For each model, AddDataSet must create in every listed
 * table as many rows as the model's profile counts, and a nested table multiplies the counts of
 * its owners. The startup profile is model 6 with fewer event rows, setModel ignores unknown
 * indexes, and rowLimit gives each table a cap per model, with -1 for no cap.
 */
#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

TEST(ModelList, IndexFromText)
{
    // Text must match an entry exactly: a different case, a trailing space or a partial name each
    // give index 0 and no family.
    const struct {
        const char* text;
        int index;
        ModelFamily family;
    } cases[] = {
        {"MODEL ARDEN", 1, ModelFamily::First},
        {"MODEL BRISK", 2, ModelFamily::First},
        {"MODEL BRISKPLUS", 3, ModelFamily::First},
        {"MODEL CELTA-A", 4, ModelFamily::Second},
        {"MODEL CELTA-B", 5, ModelFamily::Second},
        {"MODEL CELTA-C", 6, ModelFamily::Second},
        {"MODEL CELTA-GPRS", 7, ModelFamily::Second},
        {"", 0, ModelFamily::None},
        {"model arden", 0, ModelFamily::None},   // compared exactly
        {"MODEL ARDEN ", 0, ModelFamily::None},
        {"MODEL CELTA", 0, ModelFamily::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int index = ModelIndex(QString::fromLatin1(c.text));
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(modelFamily(index), c.family);
        // Only known indexes are turned back into text, which must equal the input.
        if (index > 0) {
            EXPECT_EQ(modelText(index), QString::fromLatin1(c.text));
        }
    }
    // Eight entries: the empty one at index 0, then models 1 to 7. Index 8 is past the end and
    // gives empty text and no family.
    EXPECT_EQ(modelList().size(), 8);
    EXPECT_TRUE(modelList().front().isEmpty());
    EXPECT_TRUE(modelText(0).isEmpty());
    EXPECT_TRUE(modelText(8).isEmpty());
    EXPECT_EQ(modelFamily(8), ModelFamily::None);
}

// The profile is what a new installation of each model is made of: every table's rows, nested
// tables counted over all their owners, follow from the model's profile values.
TEST(ModelProfileValues, ANewInstallationOfEachModelHoldsWhatItsProfileCounts)
{
    using P = ModelProfile;
    // Each table paired with the profile values its row count follows from. A nested table's count
    // is the product of its owners' counts; for example, CDSet_Time_Utenti holds Days times
    // TimersPerDay times UserCount rows across all timers.
    const struct {
        const char16_t* table;
        int (*rows)(const P&);
    } tables[] = {
        {u"CDSet_Ingressi", [](const P& p) { return p.InputRows; }},
        {u"CDSet_Adattamento", [](const P& p) { return p.AdaptationRows; }},
        {u"CDSet_Uscite", [](const P& p) { return p.OutputRows; }},
        {u"CDSet_Utenti", [](const P& p) { return p.UserCount; }},
        {u"CDSet_Phone", [](const P& p) { return p.PhoneRows; }},
        {u"CDSet_ExpIngressi", [](const P& p) { return p.InputModules; }},
        {u"CDSet_ExpUscite", [](const P& p) { return p.OutputModules; }},
        {u"CDSet_ExpRadio", [](const P& p) { return p.RadioModules; }},
        {u"CDSet_ExpGSM", [](const P& p) { return p.GsmModules; }},
        {u"CDSet_ExpIP", [](const P& p) { return p.IpModules; }},
        {u"CDSet_Tastiere", [](const P& p) { return p.Keypads; }},
        {u"CDSet_Prese", [](const P& p) { return p.Readers; }},
        {u"CDSet_Leds", [](const P& p) { return p.Readers * p.ReaderLedRows; }},
        {u"CDSet_Parziali", [](const P& p) { return p.Partitions; }},
        {u"CDSet_Zone", [](const P& p) { return p.Partitions * p.BoardInputs; }},
        {u"CDSet_Group", [](const P& p) { return p.Groups; }},
        {u"CDSet_Partial", [](const P& p) { return p.Groups * p.Areas; }},
        {u"CDSet_DeviceRadio", [](const P& p) { return p.RadioDevices; }},
        {u"CDSet_DeviceRadio800", [](const P& p) { return p.RadioDevices2; }},
        {u"CDSet_ContactID", [](const P& p) { return p.ReceiverRows; }},
        {u"CDSet_Time_Day", [](const P& p) { return p.Days; }},
        {u"CDSet_Time_Timers", [](const P& p) { return p.Days * p.TimersPerDay; }},
        {u"CDSet_Time_Utenti", [](const P& p) { return p.Days * p.TimersPerDay * p.UserCount; }},
        {u"CDSet_Time_Parziali", [](const P& p) { return p.Days * p.TimersPerDay * p.Partitions; }},
        {u"CDSet_Time_Uscite", [](const P& p) { return p.Days * p.TimersPerDay * p.OutputRows; }},
        {u"CDSet_Time_Esclusione_Data", [](const P& p) { return p.ExclusionPeriods; }},
        {u"CDSet_Eventi_Sistema", [](const P& p) { return p.SystemEvents; }},
        {u"CDSet_FPT", [](const P& p) { return p.FourPlusTwoEvents; }},
        {u"CDSet_Messaggi", [](const P& p) { return p.Words; }},
    };
    // The limits table below holds one column for each of these models, indexed model - 1.
    for (int model = 1; model <= kModelCount; ++model) {
        SCOPED_TRACE(model);
        Database db;
        // AddDataSet is given a database holding one master row.
        db.master().append();
        ASSERT_TRUE(AddDataSet(db, model));
        const ModelProfile p = ModelProfile::forModel(model);
        for (const auto& t : tables) {
            const QString name = QString::fromUtf16(t.table);
            // allRows counts the rows under every owner, to match the products above.
            EXPECT_EQ(int(db.table(name).allRows().size()), t.rows(p)) << name.toStdString();
        }
    }
}

TEST(ModelProfileValues, StartupIsModelSixWithFewerEventRows)
{
    // Startup must equal model 6 in every value except ContactIdEvents, which is 23, and
    // SystemEvents, which is 16.
    const ModelProfile start = ModelProfile::startup();
    ModelProfile expected = ModelProfile::forModel(6);
    expected.ContactIdEvents = 23;
    expected.SystemEvents = 16;
    EXPECT_EQ(start, expected);
}

TEST(ModelProfileValues, UnknownIndexLeavesTheProfileAsItWas)
{
    ModelProfile p = ModelProfile::forModel(1);
    const ModelProfile before = p;
    // Zero, negative and past-the-end indexes all leave every value as it was.
    for (int index : {0, -1, 8, 100}) {
        p.setModel(index);
        EXPECT_EQ(p, before) << index;
    }
    // forModel(0) does not give an unchanged profile; it gives the startup one.
    EXPECT_EQ(ModelProfile::forModel(0), ModelProfile::startup());
}

TEST(ModelProfileValues, ModelOneKeepsSecondFamilyDeviceCount)
{
    ModelProfile p = ModelProfile::forModel(3);
    p.RadioDevices2 = 99; // whatever was there before
    // Model 1 sets UserCount to 32 but leaves RadioDevices2 alone, while model 2 sets it to 112.
    p.setModel(1);
    EXPECT_EQ(p.RadioDevices2, 99);
    EXPECT_EQ(p.UserCount, 32);
    p.setModel(2);
    EXPECT_EQ(p.RadioDevices2, 112);
}

TEST(ModelProfileLimits, InsertLimitsPerModel)
{
    // One cap per model, in order from 1 to 7; -1 means rowLimit sets no cap.
    const struct {
        const char16_t* table;
        int byModel[7];
    } rows[] = {
        {u"CDSet_Ingressi", {4, 8, 8, 4, 8, 8, 8}},
        {u"CDSet_Uscite", {4, 8, 14, 8, 8, 17, 14}},
        {u"CDSet_Time_Uscite", {4, 8, 14, 8, 8, 17, 14}},
        {u"CDSet_Utenti", {32, 32, 64, 32, 32, 64, 64}},
        {u"CDSet_Time_Utenti", {32, 32, 64, 32, 32, 64, 64}},
        {u"CDSet_Parziali", {4, 4, 8, 4, 4, 8, 8}},
        {u"CDSet_Time_Parziali", {4, 4, 8, 4, 4, 8, 8}},
        {u"CDSet_Group", {4, 4, 4, 4, 4, 4, 4}},
        {u"CDSet_Time_Day", {7, 7, 7, 7, 7, 7, 7}},
        {u"CDSet_Time_Timers", {4, 4, 8, 4, 4, 8, 8}},
        {u"CDSet_Time_Esclusione_Data", {8, 8, 8, 8, 8, 8, 8}},
        {u"CDSet_Phone", {8, 8, 8, 8, 8, 8, 8}},
        {u"CDSet_ExpIngressi", {1, 2, 7, 1, 2, 7, 7}},
        {u"CDSet_ExpUscite", {1, 2, 4, 1, 1, 4, 4}},
        {u"CDSet_Prese", {4, 4, 8, 4, 4, 8, 8}},
        {u"CDSet_ExpRadio", {2, 2, 2, 2, 2, 2, 1}},
        {u"CDSet_ExpGSM", {1, 1, 1, 1, 1, 1, 0}},
        {u"CDSet_DeviceRadio", {64, 64, 64, 64, 64, 64, 64}},
        {u"CDSet_DeviceRadio800", {64, 64, 64, 64, 64, 64, 64}},
        {u"CDSet_ContactID", {8, 8, 8, 8, 8, 8, 8}},
        {u"CDSet_ContactID_Eventi", {28, 28, 28, 28, 28, 28, 28}},
        {u"CDSet_Tastiere", {4, 4, 8, 4, 4, 8, 8}},
        {u"CDSet_Messaggi", {187, 187, 187, 187, 187, 187, 187}},
        // no limit
        {u"CDSet_Vardex", {-1, -1, -1, -1, -1, -1, -1}},
        {u"CDSet_Log", {-1, -1, -1, -1, -1, -1, -1}},
        {u"CDSet_ExpIP", {-1, -1, -1, -1, -1, -1, -1}},
        {u"CDSet_Leds", {-1, -1, -1, -1, -1, -1, -1}},
        {u"cdset_utenti", {-1, -1, -1, -1, -1, -1, -1}},
    };
    for (int model = 1; model <= kModelCount; ++model) {
        const ModelProfile p = ModelProfile::forModel(model);
        for (const auto& row : rows) {
            // Names match exactly, so the lowercase cdset_utenti gets -1 even though CDSet_Utenti
            // has a cap.
            EXPECT_EQ(p.rowLimit(QStringView(row.table)), row.byModel[model - 1])
                << QString::fromUtf16(row.table).toStdString() << " model " << model;
        }
    }
}

TEST(ModelProfileLimits, StartupLimitsFollowTheStartupProfile)
{
    const ModelProfile p = ModelProfile::startup();
    EXPECT_EQ(p.rowLimit(u"CDSet_ContactID_Eventi"), 23);
    // The startup caps follow the startup profile's own values: 23 event rows, below the 28 of
    // every model, and 17 outputs, the cap of model 6.
    EXPECT_EQ(p.rowLimit(u"CDSet_Uscite"), 17);
}

} // namespace
