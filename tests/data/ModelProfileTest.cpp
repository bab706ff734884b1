#include "data/ModelProfile.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

TEST(ModelList, IndexFromText)
{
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
        if (index > 0) {
            EXPECT_EQ(modelText(index), QString::fromLatin1(c.text));
        }
    }
    EXPECT_EQ(modelList().size(), 8);
    EXPECT_TRUE(modelList().front().isEmpty());
    EXPECT_TRUE(modelText(0).isEmpty());
    EXPECT_TRUE(modelText(8).isEmpty());
    EXPECT_EQ(modelFamily(8), ModelFamily::None);
}

// Every value of each model's column.
TEST(ModelProfileValues, ColumnPerModel)
{
    using P = ModelProfile;
    const struct {
        int P::*value;
        const char* name;
        int byModel[7];
    } rows[] = {
        {&P::UserCount, "UserCount", {32, 32, 64, 32, 32, 64, 64}},
        {&P::BoardInputs, "BoardInputs", {4, 8, 8, 4, 8, 8, 8}},
        {&P::BoardOutputs, "BoardOutputs", {1, 2, 2, 5, 5, 5, 2}},
        {&P::InputRows, "InputRows", {64, 64, 64, 64, 64, 64, 64}},
        {&P::MaxInputs, "MaxInputs", {16, 32, 64, 16, 32, 64, 64}},
        {&P::AdaptationRows, "AdaptationRows", {4, 8, 8, 4, 8, 8, 8}},
        {&P::OutputRows, "OutputRows", {8, 8, 17, 8, 8, 17, 14}},
        {&P::PhoneRows, "PhoneRows", {8, 8, 8, 8, 8, 8, 8}},
        {&P::InputModules, "InputModules", {1, 2, 7, 1, 2, 7, 7}},
        {&P::OutputModules, "OutputModules", {1, 2, 4, 1, 1, 4, 4}},
        {&P::RadioModules, "RadioModules", {2, 2, 2, 2, 2, 2, 1}},
        {&P::GsmModules, "GsmModules", {1, 1, 1, 1, 1, 1, 0}},
        {&P::IpModules, "IpModules", {1, 1, 1, 1, 1, 1, 0}},
        {&P::Keypads, "Keypads", {4, 4, 8, 4, 4, 8, 8}},
        {&P::Readers, "Readers", {4, 4, 8, 4, 4, 8, 8}},
        {&P::ReaderLedRows, "ReaderLedRows", {4, 4, 8, 4, 4, 8, 8}},
        {&P::Partitions, "Partitions", {4, 4, 8, 4, 4, 8, 8}},
        {&P::Areas, "Areas", {4, 4, 8, 4, 4, 8, 8}},
        {&P::Groups, "Groups", {4, 4, 4, 4, 4, 4, 4}},
        {&P::RadioDevices, "RadioDevices", {64, 64, 64, 64, 64, 64, 64}},
        {&P::RadioDevices2, "RadioDevices2", {112, 112, 112, 112, 112, 112, 112}},
        {&P::ReceiverRows, "ReceiverRows", {8, 8, 8, 8, 8, 8, 8}},
        {&P::ContactIdEvents, "ContactIdEvents", {28, 28, 28, 28, 28, 28, 28}},
        {&P::SystemEvents, "SystemEvents", {23, 23, 23, 23, 23, 23, 23}},
        {&P::Days, "Days", {7, 7, 7, 7, 7, 7, 7}},
        {&P::TimersPerDay, "TimersPerDay", {4, 4, 8, 4, 4, 8, 8}},
        {&P::ExclusionPeriods, "ExclusionPeriods", {8, 8, 8, 8, 8, 8, 8}},
        {&P::FourPlusTwoEvents, "FourPlusTwoEvents", {15, 15, 15, 15, 15, 15, 15}},
        {&P::Words, "Words", {187, 187, 187, 187, 187, 187, 187}},
    };
    for (int model = 1; model <= kModelCount; ++model) {
        const ModelProfile p = ModelProfile::forModel(model);
        for (const auto& row : rows)
            EXPECT_EQ(p.*row.value, row.byModel[model - 1]) << row.name << " model " << model;
    }
}

TEST(ModelProfileValues, StartupIsModelSixWithFewerEventRows)
{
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
    for (int index : {0, -1, 8, 100}) {
        p.setModel(index);
        EXPECT_EQ(p, before) << index;
    }
    EXPECT_EQ(ModelProfile::forModel(0), ModelProfile::startup());
}

TEST(ModelProfileValues, ModelOneKeepsSecondFamilyDeviceCount)
{
    ModelProfile p = ModelProfile::forModel(3);
    p.RadioDevices2 = 99; // whatever was there before
    p.setModel(1);
    EXPECT_EQ(p.RadioDevices2, 99);
    EXPECT_EQ(p.UserCount, 32);
    p.setModel(2);
    EXPECT_EQ(p.RadioDevices2, 112);
}

TEST(ModelProfileLimits, InsertLimitsPerModel)
{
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
            EXPECT_EQ(p.rowLimit(QStringView(row.table)), row.byModel[model - 1])
                << QString::fromUtf16(row.table).toStdString() << " model " << model;
        }
    }
}

TEST(ModelProfileLimits, StartupLimitsFollowTheStartupProfile)
{
    const ModelProfile p = ModelProfile::startup();
    EXPECT_EQ(p.rowLimit(u"CDSet_ContactID_Eventi"), 23);
    EXPECT_EQ(p.rowLimit(u"CDSet_Uscite"), 17);
}

} // namespace
