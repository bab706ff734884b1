// Field rules on inputs: name and message propagation, the wireless type, the input function, the
// linked user and the input expansion module.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/NewInstallation.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

class SelectingNotifier : public UserNotifier {
public:
    void warning(const QString&) override {}
    int selectedLinkUserId() const override { return selected; }
    int selected = -1;
};

class InputRules : public ::testing::Test {
protected:
    InputRules() : rules(db, flags, &notifier) {}

    void create(int model)
    {
        db.master().append();
        ASSERT_TRUE(AddDataSet(db, model));
    }
    Table& t(const char16_t* name) { return db.table(name); }
    Table& inputs() { return t(u"CDSet_Ingressi"); }
    Table& zones() { return t(u"CDSet_ZoneRadio"); }
    Table& devices() { return t(u"CDSet_DeviceRadio"); }
    Table& devices800() { return t(u"CDSet_DeviceRadio800"); }
    Table& reports() { return t(u"CDSet_ContactID_Eventi"); }

    // Links channel k of the device row to input id, as the editor does.
    static void link(Table& d, int pos, int k, int id, const QString& name)
    {
        d.setValue(pos, QStringLiteral("_In%1").arg(k), id);
        d.setValue(pos, QStringLiteral("_Input%1").arg(k), name);
    }
    static int channel(Table& d, int pos, int k) { return d.intValue(pos, QStringLiteral("_In%1").arg(k), -1); }
    static QString channelName(Table& d, int pos, int k) { return d.text(pos, QStringLiteral("_Input%1").arg(k)); }

    Database db;
    TransferFlags flags;
    SelectingNotifier notifier;
    FieldRules rules;
};

TEST_F(InputRules, NameFollowsIntoWirelessZoneRadioChannelsAndContactIdRow)
{
    create(3);
    inputs().setValue(2, u"_TipoIngresso", "Belaide");
    link(devices(), 4, 2, 3, "ZONA 3");
    link(devices(), 9, 5, 3, "ZONA 3");
    link(devices(), 6, 1, 4, "ZONA 4");
    link(devices800(), 0, 1, 3, "ZONA 3");

    inputs().setValue(2, u"_Nome", "VIRTUVE", ChangeOrigin::User);

    const int z = zones().findById(3);
    ASSERT_GE(z, 0);
    EXPECT_EQ(zones().text(z, u"_Nome"), "VIRTUVE");
    EXPECT_EQ(channelName(devices(), 4, 2), "VIRTUVE");
    EXPECT_EQ(channelName(devices(), 9, 5), "VIRTUVE");
    EXPECT_EQ(channel(devices(), 9, 5), 3);
    EXPECT_EQ(channelName(devices(), 6, 1), "ZONA 4");
    // The second radio family is not renamed by this rule.
    EXPECT_EQ(channelName(devices800(), 0, 1), "ZONA 3");
    // Row _ID + 28, in the rule's own form.
    EXPECT_EQ(reports().text(30, u"_Nome"), "VIRTUVE - - - -");
    EXPECT_EQ(reports().text(29, u"_Nome"), "ZONA 2 (-,-,-,-)");

    // A message word changes the report row too.
    inputs().setValue(2, u"_Msg3", "DURYS");
    EXPECT_EQ(reports().text(30, u"_Nome"), "VIRTUVE - - DURYS -");
}

TEST_F(InputRules, ContactIdRowIsWrittenOnlyWhenItExists)
{
    create(3);
    Table& cid = reports();
    while (cid.count() > 40)
        cid.remove(cid.count() - 1);
    const QString row40 = cid.text(39, u"_Nome");

    inputs().setValue(11, u"_Nome", "GARAZAS"); // row 40: exists
    EXPECT_EQ(cid.text(39, u"_Nome"), "GARAZAS - - - -");
    inputs().setValue(12, u"_Nome", "SODAS");   // row 41: gone
    EXPECT_EQ(cid.count(), 40);
    EXPECT_NE(row40, cid.text(39, u"_Nome"));

    // An input without a number (a row the user just inserted) names no report row: the panel's own
    // event rows stay as they are.
    const QString row28 = cid.text(27, u"_Nome");
    const int fresh = inputs().append(ChangeOrigin::Program);
    inputs().setValue(fresh, u"_Nome", "NAUJA");
    EXPECT_EQ(cid.text(27, u"_Nome"), row28);
}

TEST_F(InputRules, WirelessTypeAddsOnceRemovesAndAlwaysUnlinksChannels)
{
    create(3);
    Table& z = zones();
    z.setCurrent(0);
    inputs().setValue(4, u"_Nome", "TERASA");

    link(devices(), 2, 3, 5, "TERASA");
    link(devices800(), 7, 1, 5, "TERASA");
    inputs().setValue(4, u"_TipoIngresso", "Belaide");
    inputs().setValue(4, u"_TipoIngresso", "Belaide");
    EXPECT_EQ(z.count(), 2);
    const int row = z.findById(5);
    ASSERT_GE(row, 0);
    EXPECT_EQ(z.text(row, u"_Nome"), "TERASA");
    EXPECT_EQ(z.current(), 0); // the wireless list's cursor is back where it was
    EXPECT_EQ(channel(devices(), 2, 3), 0);
    EXPECT_TRUE(channelName(devices(), 2, 3).isEmpty());
    EXPECT_EQ(channel(devices800(), 7, 1), 0);
    EXPECT_TRUE(channelName(devices800(), 7, 1).isEmpty());

    link(devices(), 2, 3, 5, "TERASA");
    inputs().setValue(4, u"_TipoIngresso", "1B-1K");
    EXPECT_EQ(z.count(), 1);
    EXPECT_LT(z.findById(5), 0);
    EXPECT_EQ(z.intValue(0, u"_ID", -1), 0); // the list's own first row stays
    EXPECT_EQ(channel(devices(), 2, 3), 0);

    // Without the list's first row the wireless list is not set up: nothing is added.
    z.remove(0);
    inputs().setValue(4, u"_TipoIngresso", "Belaide");
    EXPECT_EQ(z.count(), 0);
}

TEST_F(InputRules, InputFunctionEnablesPartitionFlags)
{
    create(3);
    const std::pair<const char*, bool> cases[] = {
        {"Ijungimas/Isjungimas", true}, {"Tik ijungimas", true}, {"Tik isjungimas", true},
        {"Priverstinis ijungimas", false}, {"Sisteminis gedimas", false}, {"Tylus aliarmas 24h", false},
        {"kita", false},
    };
    for (const auto& [text, enabled] : cases) {
        inputs().setValue(7, u"_FuncIngresso", QString::fromLatin1(text));
        EXPECT_EQ(inputs().boolValue(7, u"_EnablePzX"), enabled) << text;
    }
}

TEST_F(InputRules, LinkedUserTakesTheSelectedUsersNumber)
{
    create(3);
    Table& users = t(u"CDSet_Utenti");
    // A codec moves to the user, then sets the name.
    users.setCurrent(4);
    inputs().setValue(0, u"_LinkUser", users.text(4, u"_Nome"));
    EXPECT_EQ(inputs().intValue(0, u"_LinkUserID"), 5);

    // The editor's drop-down names the user the installer picked.
    notifier.selected = 9;
    inputs().setValue(1, u"_LinkUser", "VARTOTOJO NR9", ChangeOrigin::User);
    EXPECT_EQ(inputs().intValue(1, u"_LinkUserID"), 9);
    // A codec's change ignores the drop-down.
    inputs().setValue(2, u"_LinkUser", "VARTOTOJO NR5");
    EXPECT_EQ(inputs().intValue(2, u"_LinkUserID"), 5);

    // No user to take the number from: the number stays.
    notifier.selected = -1;
    while (!users.isEmpty())
        users.remove(0);
    inputs().setValue(3, u"_LinkUser", "X", ChangeOrigin::User);
    EXPECT_EQ(inputs().intValue(3, u"_LinkUserID"), 1);
}

TEST_F(InputRules, InputModuleRechecksInputTypesOnPairedModels)
{
    struct Case {
        int model;
        int input;  // position from 1
        const char* type;
        const char* after;
    };
    const Case cases[] = {
        {1, 1, "2Z-4k7-8k2", "Nera"},  // beyond the single-zone list
        {1, 4, "1B-1K", "1B-1K"},
        {1, 4, "", "Nera"},
        {1, 5, "1B-1K", "Nera"},       // paired inputs: wireless or nothing
        {1, 12, "Belaide", "Belaide"},
        {1, 13, "1B-1K", "1B-1K"},     // beyond the second bound: unchanged
        {2, 8, "3Z-4k7-2k2-1k", "Nera"},
        {2, 24, "1B-2k2", "Nera"},
        {2, 25, "1B-2k2", "1B-2k2"},
        {4, 9, "1B-2k2", "Nera"},
        {5, 9, "1B-2k2", "Nera"},
        {3, 5, "1B-2k2", "1B-2k2"},    // other models: nothing
        {7, 1, "2Z-4k7-8k2", "2Z-4k7-8k2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " input " + std::to_string(c.input) + " " + c.type);
        Database fresh;
        TransferFlags f;
        FieldRules r(fresh, f);
        fresh.master().append();
        ASSERT_TRUE(AddDataSet(fresh, c.model));
        Table& in = fresh.table(u"CDSet_Ingressi");
        in.setCurrent(20);
        in.setValue(c.input - 1, u"_TipoIngresso", QString::fromLatin1(c.type));
        fresh.table(u"CDSet_ExpIngressi").setValue(0, u"_Enable", true, ChangeOrigin::User);
        EXPECT_EQ(in.text(c.input - 1, u"_TipoIngresso"), c.after);
        EXPECT_EQ(in.current(), 20);
    }
}

TEST_F(InputRules, InputModuleResettingATypeUnlinksTheInputsChannels)
{
    create(1);
    inputs().setValue(5, u"_TipoIngresso", "1B-1K"); // not allowed for input 6 once paired
    link(devices(), 1, 1, 6, "ZONA 6");
    t(u"CDSet_ExpIngressi").setValue(0, u"_Enable", false);
    EXPECT_EQ(inputs().text(5, u"_TipoIngresso"), "Nera");
    EXPECT_EQ(channel(devices(), 1, 1), 0);
}

} // namespace
