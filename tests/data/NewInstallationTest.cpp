// A new installation: row counts per model, the values its rows start with, and that the field
// rules running during creation leave those values as they are.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/ValueLists.h"

#include <gtest/gtest.h>

#include <map>

using namespace qor;

namespace {

// Fixture with one database that has field rules attached, so each installation created here runs
// the same rules a live editor would. Each test builds its installations on top of an empty master
// table.
class NewInstallation : public ::testing::Test {
protected:
    // Members are initialised in declaration order (db, flags, rules), so both db and flags exist
    // before FieldRules is built from them.
    NewInstallation() : rules(db, flags) {}

    // Adds an installation the way the register does. It appends a master row and sets its _ID to
    // the master count, which is 1 for the first row and 2 for the second. It then fills the data
    // set for the model and returns AddDataSet's result, which is false for a refused model.
    bool create(int model)
    {
        Table& m = db.master();
        const int pos = m.append();
        // The count already includes the appended row, so the _ID is the row's 1-based position.
        m.setValue(pos, u"_ID", m.count());
        return AddDataSet(db, model);
    }
    Table& t(const char16_t* name) { return db.table(name); }
    // Rows of the table in every parent row (one installation is loaded).
    int total(const char16_t* name) { return int(db.table(name).allRows().size()); }

    Database db;
    TransferFlags flags;
    // The tests check that creating rows with these rules present leaves the default values
    // unchanged.
    FieldRules rules;
};

TEST_F(NewInstallation, RowCountsOfModelsOneThreeAndSeven)
{
    // Rows of every table of the installation, nested tables counted over all their parents.
    const std::map<QString, std::array<int, 3>> expected{
        {"CDSet_Vardex", {1, 1, 1}},
        {"CDSet_Ingressi", {64, 64, 64}},
        {"CDSet_Adattamento", {4, 8, 8}},
        {"CDSet_Uscite", {8, 17, 14}},
        {"CDSet_InLink", {0, 0, 0}},
        {"CDSet_UserLink", {0, 0, 0}},
        {"CDSet_Utenti", {32, 64, 64}},
        {"CDSet_Phone", {8, 8, 8}},
        {"CDSet_ExpIngressi", {1, 7, 7}},
        {"CDSet_ExpUscite", {1, 4, 4}},
        {"CDSet_ExpRadio", {2, 2, 1}},
        {"CDSet_ExpGSM", {1, 1, 0}},
        {"CDSet_ExpIP", {1, 1, 0}},
        {"CDSet_Tastiere", {4, 8, 8}},
        {"CDSet_Prese", {4, 8, 8}},
        {"CDSet_Leds", {16, 64, 64}},
        {"CDSet_Parziali", {4, 8, 8}},
        {"CDSet_Zone", {16, 64, 64}},
        {"CDSet_Programmi", {4, 8, 8}},
        {"CDSet_Group", {4, 4, 4}},
        {"CDSet_Partial", {16, 32, 32}},
        {"CDSet_ParVari", {1, 1, 1}},
        {"CDSet_Timer", {1, 1, 1}},
        {"CDSet_TimerProg", {1, 1, 1}},
        {"CDSet_DeviceRadio800", {112, 112, 112}},
        {"CDSet_DeviceRadio", {64, 64, 64}},
        {"CDSet_ZoneRadio", {1, 1, 1}},
        {"CDSet_ContactID", {8, 8, 8}},
        {"CDSet_ContactID_Eventi", {92, 92, 92}},
        {"CDSet_Time_Day", {7, 7, 7}},
        {"CDSet_Time_Timers", {28, 56, 56}},
        {"CDSet_Time_Utenti", {28 * 32, 56 * 64, 56 * 64}},
        {"CDSet_Time_Parziali", {28 * 4, 56 * 8, 56 * 8}},
        {"CDSet_Time_Uscite", {28 * 8, 56 * 17, 56 * 14}},
        {"CDSet_Time_Esclusione_Data", {8, 8, 8}},
        {"CDSet_Eventi_Sistema", {23, 23, 23}},
        {"CDSet_FPT", {15, 15, 15}},
        {"CDSet_Messaggi", {187, 187, 187}},
        {"CDSet_Log", {0, 0, 0}},
    };
    // The three models give the three columns of expected, in order, so expected[name][k] is the
    // count for models[k]. For example, CDSet_Time_Utenti for model 3 is 56 timers times 64 users,
    // which is 3584 rows.
    const int models[3] = {1, 3, 7};
    for (int k = 0; k < 3; ++k) {
        // Adds the model number to any failure message from this pass.
        SCOPED_TRACE(models[k]);
        // A fresh database per model, so rows of another model cannot add to the counts.
        Database fresh;
        TransferFlags f;
        FieldRules r(fresh, f);
        // AddDataSet refuses to run without a master row; this row is given no _ID.
        fresh.master().append();
        ASSERT_TRUE(AddDataSet(fresh, models[k]));
        // The table count must equal the map's size, so a table added to or dropped from the data
        // set fails here.
        ASSERT_EQ(int(expected.size()), fresh.tableCount());
        for (int i = 0; i < fresh.tableCount(); ++i) {
            const Table& table = fresh.tableAt(i);
            const auto it = expected.find(table.name());
            // A table missing from the map stops this model's pass and prints the table's name.
            ASSERT_NE(it, expected.end()) << table.name().toStdString();
            // allRows counts rows under every parent. Nested tables therefore give products, such
            // as 28 times 8 = 224 output-timer rows for model 1.
            EXPECT_EQ(int(table.allRows().size()), it->second[size_t(k)]) << table.name().toStdString();
        }
    }
}

TEST_F(NewInstallation, RowsAreNumberedFromOneInOrderAndWordsFromZero)
{
    ASSERT_TRUE(create(3));
    // These tables number _ID from 1 in row order. The word table below is the exception and
    // starts at 0.
    for (const char16_t* name : {u"CDSet_Ingressi", u"CDSet_Uscite", u"CDSet_Utenti", u"CDSet_DeviceRadio800",
                                 u"CDSet_ContactID_Eventi", u"CDSet_Time_Day", u"CDSet_Time_Timers",
                                 u"CDSet_Time_Utenti"}) {
        Table& table = t(name);
        // count() covers only the rows under the current parent row, so for nested tables only
        // that parent's rows are checked.
        for (int p = 0; p < table.count(); ++p)
            ASSERT_EQ(table.intValue(p, u"_ID"), p + 1) << QString::fromUtf16(name).toStdString();
    }
    Table& words = t(u"CDSet_Messaggi");
    // In the word table the _ID equals the position, so the first word has _ID 0.
    for (int p = 0; p < words.count(); ++p)
        ASSERT_EQ(words.intValue(p, u"_ID"), p);
}

TEST_F(NewInstallation, MasterRowValues)
{
    ASSERT_TRUE(create(3));
    Table& m = db.master();
    // After creation the master cursor stands on the new row, which is position 0 in the empty
    // fixture.
    const int p = m.current();
    ASSERT_EQ(p, 0);
    EXPECT_EQ(m.intValue(p, u"_ID"), 1);
    EXPECT_EQ(m.text(p, u"_NomeCliente"), "Unamed");
    EXPECT_EQ(m.text(p, u"_TipoCentrale"), "MODEL BRISKPLUS");
    EXPECT_EQ(m.intValue(p, u"_IDCentrale"), 3);
    // This code and the two around it are the same values the programming check's factory-code
    // cases report.
    EXPECT_EQ(m.text(p, u"_PswTeleGestione"), "583916");
    EXPECT_EQ(m.text(p, u"_PswInstallatore"), "591846");
    EXPECT_EQ(m.text(p, u"_PswReset"), "264071");
    // This text must be an entry of the ring-back pause choice list; the list-field test places it
    // at index 45.
    EXPECT_EQ(m.text(p, u"_PSTN_PauseRingB"), "4,5 Sec.");
    // The expected name is built from defaultRelayHost(), so the test follows whatever host that
    // function returns.
    EXPECT_EQ(m.text(p, u"_Net_CloudName"), defaultRelayHost() + ":443");
    EXPECT_EQ(m.text(p, u"_Net_URL1"), "ws/central?centralID=");
    EXPECT_EQ(m.text(p, u"_ContactID_IDImp8"), "2453");
    EXPECT_EQ(m.intValue(p, u"_PSTN_AmpDTMF"), 50);
    EXPECT_EQ(m.intValue(p, u"_Net_Priority1"), 1);
    // The -1 fallback shows that 0 is a stored value and not the default for a missing one.
    EXPECT_EQ(m.intValue(p, u"_Net_Priority4", -1), 0);
    EXPECT_TRUE(m.boolValue(p, u"_Net_DHCP"));
    // Cloud enable is stored as a non-null false, whereas _Net_URL3 stays null.
    EXPECT_FALSE(m.value(p, u"_Net_Cloud_Enable").isNull());
    EXPECT_FALSE(m.boolValue(p, u"_Net_Cloud_Enable"));
    EXPECT_TRUE(m.value(p, u"_Net_URL3").isNull());
}

TEST_F(NewInstallation, EveryListFieldHoldsAnEntryOfItsList)
{
    // The codecs translate list texts by position: a text outside its list would reach the panel
    // as the wrong code.
    for (int model : {2, 7}) {
        SCOPED_TRACE(model);
        Database fresh;
        TransferFlags f;
        FieldRules r(fresh, f);
        fresh.master().append();
        ASSERT_TRUE(AddDataSet(fresh, model));
        // Counts the non-null list values that were checked. The final EXPECT_GT keeps the test
        // from passing while meeting no list fields at all.
        int checked = 0;
        for (int i = 0; i < fresh.tableCount(); ++i) {
            const Table& table = fresh.tableAt(i);
            for (int fi = 0; fi < table.fieldCount(); ++fi) {
                // The field index fi is also the position of that field's value in each row's
                // values vector.
                const QString& field = table.def().fields[size_t(fi)].name;
                // A null result means the field has no list for this model, and the field is
                // skipped.
                const ValueList* list = fieldValueList(table.name(), field, model);
                if (!list)
                    continue;
                for (const auto& row : table.allRows()) {
                    const QVariant& v = row->values[fi];
                    // A null value is not a list entry, so it is not checked.
                    if (v.isNull())
                        continue;
                    ++checked;
                    // indexOf gives a negative number for a text that is not in the list.
                    ASSERT_GE(list->indexOf(v.toString()), 0)
                        << table.name().toStdString() << " " << field.toStdString() << " "
                        << v.toString().toStdString();
                }
            }
        }
        EXPECT_GT(checked, 1000);
    }
    // The ring-back pause default in the master row sits at position 45 of its choice list.
    EXPECT_EQ(timeChoiceList(TimeChoice::RingBackPause).indexOf(u"4,5 Sec."), 45);
}

TEST_F(NewInstallation, FirstInputsContactIdRowAndSystemRows)
{
    ASSERT_TRUE(create(1));
    Table& cid = t(u"CDSet_ContactID_Eventi");
    // The first 28 rows are fixed events (0 to 27). Row 28 onward is one row per zone, so row 28 +
    // 63 = 91 is zone 64, and the 92 rows are all used.
    EXPECT_EQ(cid.text(0, u"_Nome"), "SIRENA");
    EXPECT_EQ(cid.text(0, u"_CodiceIDC"), "320");
    EXPECT_EQ(cid.text(27, u"_Nome"), "NEPAVYKO IJUNGTI");
    EXPECT_EQ(cid.text(27, u"_CodiceIDC"), "453");
    // The rules run while the rows are filled in; they must not rewrite this form.
    EXPECT_EQ(cid.text(28, u"_Nome"), "ZONA 1 (-,-,-,-)");
    EXPECT_EQ(cid.text(28, u"_CodiceIDC"), "130");
    EXPECT_EQ(cid.text(91, u"_Nome"), "ZONA 64 (-,-,-,-)");
    // The phone field of a zone event starts null, not as an empty text.
    EXPECT_TRUE(cid.value(28, u"_Tel1").isNull());
}

TEST_F(NewInstallation, InputsOutputsAndUsers)
{
    ASSERT_TRUE(create(3));
    Table& in = t(u"CDSet_Ingressi");
    EXPECT_EQ(in.text(0, u"_Nome"), "ZONA 1");
    EXPECT_EQ(in.text(63, u"_Nome"), "ZONA 64");
    EXPECT_EQ(in.text(5, u"_Msg4"), "-");
    EXPECT_EQ(in.text(5, u"_FuncIngresso"), "Tylus aliarmas 24h");
    EXPECT_EQ(in.text(5, u"_TipoChiamataTel8"), "Nera");
    EXPECT_EQ(in.text(5, u"_LinkUser"), "VARTOTOJO NR1");
    // The link ID 1 belongs to user row 0, whose name matches _LinkUser.
    EXPECT_EQ(in.intValue(5, u"_LinkUserID"), 1);
    EXPECT_FALSE(in.boolValue(5, u"_EnablePzX"));
    EXPECT_EQ(in.text(5, u"_FPT_CodEscZona"), "00");

    Table& out = t(u"CDSet_Uscite");
    // The separator comes from the locale, so expected times are built with it rather than with a
    // fixed character.
    const QString T = localeTimeSeparator();
    // Output row 16 exists only because model 3 has 17 outputs.
    EXPECT_EQ(out.text(16, u"_Nome"), "ISVESTIS 17");
    EXPECT_EQ(out.text(0, u"_PulseDuration"), "00" + T + "00" + T + "00");
    EXPECT_EQ(out.text(0, u"_Polarita"), "NORMALI BUSENA");
    EXPECT_FALSE(out.boolValue(0, u"_EnableAssociaTelx"));

    Table& users = t(u"CDSet_Utenti");
    // User 1 is the only user with a code and the owner type; user 2 has the dash placeholder code
    // and null partition flags.
    EXPECT_EQ(users.text(0, u"_Nome"), "VARTOTOJO NR1");
    EXPECT_EQ(users.text(0, u"_Codice"), "317629");
    EXPECT_EQ(users.text(0, u"_TipolUtenti"), "Savinikas");
    EXPECT_TRUE(users.boolValue(0, u"_Pz4"));
    EXPECT_FALSE(users.boolValue(0, u"_Pz5"));
    EXPECT_TRUE(users.boolValue(0, u"_Grp4"));
    EXPECT_EQ(users.text(1, u"_Codice"), "------");
    EXPECT_EQ(users.text(1, u"_TipolUtenti"), "Nera");
    EXPECT_TRUE(users.value(1, u"_Pz1").isNull());
    // Row 63 is the last of model 3's 64 users.
    EXPECT_EQ(users.text(63, u"_FPT_Dis"), "00");
}

TEST_F(NewInstallation, PartitionsHoldBoardInputsAndGroupsHoldPartitions)
{
    ASSERT_TRUE(create(1));
    Table& parts = t(u"CDSet_Parziali");
    Table& zones = t(u"CDSet_Zone");
    // Model 1 has 4 partitions.
    ASSERT_EQ(parts.count(), 4);
    for (int p = 0; p < parts.count(); ++p) {
        // Zones are nested under partitions, so moving the partition cursor changes which zone
        // rows count() and text() see. Model 1's 16 zones give 4 per partition, named ZONA 1 to
        // ZONA 4 under each.
        parts.setCurrent(p);
        EXPECT_EQ(parts.intValue(p, u"_TempoUscita"), 30);
        ASSERT_EQ(zones.count(), 4);
        for (int z = 0; z < zones.count(); ++z)
            EXPECT_EQ(zones.text(z, u"_Nome"), QString("ZONA %1").arg(z + 1));
    }
    Table& groups = t(u"CDSet_Group");
    Table& partial = t(u"CDSet_Partial");
    // CDSet_Partial is nested under groups. For model 1 its 16 rows give 4 per group, so group 4
    // shows 4 rows.
    groups.setCurrent(3);
    ASSERT_EQ(partial.count(), 4);
    EXPECT_EQ(partial.text(3, u"_Nome"), "SRITIS 4");
    EXPECT_EQ(t(u"CDSet_Programmi").text(3, u"_Nome"), "Sritis 4");
}

TEST_F(NewInstallation, TimersCopyUsersPartitionsAndOutputs)
{
    ASSERT_TRUE(create(7));
    Table& days = t(u"CDSet_Time_Day");
    Table& timers = t(u"CDSet_Time_Timers");
    EXPECT_EQ(days.text(0, u"_Nome"), "Sekmadienis");
    EXPECT_EQ(days.text(6, u"_Nome"), "Sestadienis");
    // Timers are nested under days, so 56 timer rows over 7 days gives 8 under Saturday.
    days.setCurrent(6);
    ASSERT_EQ(timers.count(), 8);
    // The timer-user, timer-output and timer-partition tables below are nested under the current
    // timer, here timer 8 of Saturday.
    timers.setCurrent(7);
    EXPECT_EQ(timers.text(7, u"_Nome"), "LAIKMACIO Nr8");
    EXPECT_EQ(timers.text(7, u"_Ora"), "00" + localeTimeSeparator() + "00");
    Table& tu = t(u"CDSet_Time_Utenti");
    // Model 7 has 64 users, so each timer carries 64 user rows (56 times 64 in total).
    ASSERT_EQ(tu.count(), 64);
    EXPECT_EQ(tu.intValue(63, u"_ID"), 64);
    EXPECT_EQ(tu.text(63, u"_Nome"), "VARTOTOJO NR64");
    EXPECT_EQ(tu.text(63, u"_OnOff"), "ISJUNGTAS");
    Table& to = t(u"CDSet_Time_Uscite");
    // Model 7 has 14 outputs.
    ASSERT_EQ(to.count(), 14);
    EXPECT_EQ(to.text(13, u"_Nome"), "ISVESTIS 14");
    EXPECT_EQ(t(u"CDSet_Time_Parziali").text(7, u"_Nome"), "SRITIS 8");
    Table& periods = t(u"CDSet_Time_Esclusione_Data");
    EXPECT_EQ(periods.text(7, u"_Nome"), "PERIODAS8");
    // _Data2 is built from the locale's date separator, so the expectation is too.
    EXPECT_EQ(periods.text(7, u"_Data2"), "00" + localeDateSeparator() + "00");
}

TEST_F(NewInstallation, RadioDevicesAndTheirModules)
{
    struct Case {
        int model;
        // This is the device's _ID, so its row position is device - 1.
        int device;  // _ID
        const char* module;
    };
    // The module depends on the model. In model 3, device 56 is in module 1 and devices 57 to 112
    // are in module 2. In model 7, device 56 is local and devices 57 onward are in module 1. Only
    // the boundary devices and the last one are checked.
    const Case cases[] = {
        {3, 56, "Mod. Nr 1"}, {3, 57, "Mod. Nr 2"}, {3, 112, "Mod. Nr 2"},
        {7, 56, "VIETINIS"},  {7, 57, "Mod. Nr 1"}, {7, 112, "Mod. Nr 1"},
    };
    for (const Case& c : cases) {
        // The trace packs model and device into one number, for example 3056 for model 3, device
        // 56.
        SCOPED_TRACE(c.model * 1000 + c.device);
        Database fresh;
        TransferFlags f;
        FieldRules r(fresh, f);
        fresh.master().append();
        ASSERT_TRUE(AddDataSet(fresh, c.model));
        Table& d = fresh.table(u"CDSet_DeviceRadio800");
        EXPECT_EQ(d.text(c.device - 1, u"_ExpNum"), c.module);
    }

    // The remaining checks use the fixture database, which has rules attached.
    ASSERT_TRUE(create(3));
    Table& d = t(u"CDSet_DeviceRadio800");
    EXPECT_EQ(d.current(), 0);
    // Default values of a radio device's row, including its remote-control settings.
    EXPECT_EQ(d.text(5, u"_ID_Radio"), "0000000000");
    EXPECT_EQ(d.intValue(5, u"_Segnale"), 14);
    EXPECT_EQ(d.intValue(5, u"_RemCrt_ONOFF_OUT4"), 3);
    EXPECT_EQ(d.intValue(5, u"_RemCrt_ONOFF_PRG3"), 1);
    EXPECT_TRUE(d.boolValue(5, u"_RemCrt_T3_Led4"));
    EXPECT_FALSE(d.boolValue(5, u"_RemCrt_T3_Led3"));
    EXPECT_TRUE(d.boolValue(5, u"_RemCrt_T3P2"));
    EXPECT_FALSE(d.boolValue(5, u"_RemCrt_T3P3"));
    EXPECT_TRUE(d.value(5, u"_In1").isNull());

    Table& d433 = t(u"CDSet_DeviceRadio");
    // In the other radio-device table the module changes between positions 31 and 32; a device at
    // position 32 has a dash name and type 0.
    EXPECT_EQ(d433.text(31, u"_ExpNum"), "Mod. Nr 1");
    EXPECT_EQ(d433.text(32, u"_ExpNum"), "Mod. Nr 2");
    EXPECT_EQ(d433.text(32, u"_Nome"), "----");
    // The -1 fallback shows that 0 is stored, not missing.
    EXPECT_EQ(d433.intValue(32, u"_Tipo", -1), 0);

    Table& zones = t(u"CDSet_ZoneRadio");
    // The single zone-radio row has _ID 0 and an empty name.
    EXPECT_EQ(zones.intValue(0, u"_ID", -1), 0);
    EXPECT_TRUE(zones.text(0, u"_Nome").isEmpty());
}

TEST_F(NewInstallation, ApplyingDeviceDefaultsResetsAChangedRow)
{
    ASSERT_TRUE(create(4));
    Table& d = t(u"CDSet_DeviceRadio800");
    // Changes three fields of the row at position 3 before the defaults are applied again.
    d.setValue(3, u"_In2", 7);
    d.setValue(3, u"_Input2", "ZONA 7");
    d.setValue(3, u"_RemCrt_Switch", 2);
    // Only row 3 is reset: _In2 returns to null, _Input2 to empty and _RemCrt_Switch to 5. Its _ID
    // of 4 is kept.
    applyDevice800Defaults(d, 3);
    EXPECT_TRUE(d.value(3, u"_In2").isNull());
    EXPECT_TRUE(d.text(3, u"_Input2").isEmpty());
    EXPECT_EQ(d.intValue(3, u"_RemCrt_Switch"), 5);
    EXPECT_EQ(d.intValue(3, u"_ID"), 4);
}

TEST_F(NewInstallation, ReceiversEventsAndVocabularies)
{
    ASSERT_TRUE(create(2));
    Table& rx = t(u"CDSet_ContactID");
    const char* names[] = {"TELEFONAS1", "ATSARGINIS TEL1", "TELEFONAS2", "ATSARGINIS TEL2",
                           "TELEFONAS3", "ATSARGINIS TEL3", "TELEFONAS4", "ATSARGINIS TEL4"};
    // The eight receiver rows alternate a main and a backup phone for numbers 1 to 4.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rx.text(i, u"_Nome"), names[i]);
    // Row 22 is the last of the 23 system-event rows.
    EXPECT_EQ(t(u"CDSet_Eventi_Sistema").text(22, u"_Nome"), "SMS ECHO");
    EXPECT_EQ(t(u"CDSet_Eventi_Sistema").text(22, u"_Tel8"), "Nera");
    // Row 14 is the last of the 15 FPT rows.
    EXPECT_EQ(t(u"CDSet_FPT").text(14, u"_Nome"), "PANIKOS ALIRMO ATSISTATYMAS");
    EXPECT_EQ(t(u"CDSet_FPT").text(14, u"_Code"), "00");

    Table& words = t(u"CDSet_Messaggi");
    EXPECT_EQ(words.text(0, u"_Messaggio"), "-");
    EXPECT_EQ(words.text(1, u"_Messaggio"), "MASKAVIMAS");
    EXPECT_EQ(words.text(186, u"_Messaggio"), "NULINIS");

    // The second vocabulary has the same 187 entries as the first but in a different order. It has
    // an empty entry at 30, so "MASKAVIMAS" sits at 31 rather than 1, and it lacks at least one
    // word.
    const QStringList& second = secondVocabulary();
    ASSERT_EQ(second.size(), 187);
    EXPECT_EQ(second.at(0), "-");
    EXPECT_TRUE(second.at(30).isEmpty());
    EXPECT_EQ(second.at(31), "MASKAVIMAS");
    EXPECT_EQ(second.at(32), "DEGIMAS");
    EXPECT_EQ(second.at(186), "NULINIS");
    EXPECT_FALSE(second.contains("ADMINISTRACIJA"));
    ASSERT_EQ(firstVocabulary().size(), 187);

    // A model 6 database: its word table matches the second vocabulary entry by entry, including
    // the empty entry.
    Database celta;
    TransferFlags f;
    FieldRules r(celta, f);
    celta.master().append();
    ASSERT_TRUE(AddDataSet(celta, 6));
    Table& w6 = celta.table(u"CDSet_Messaggi");
    for (int n = 0; n < 187; ++n)
        ASSERT_EQ(w6.text(n, u"_Messaggio"), second.at(n)) << n;
}

TEST_F(NewInstallation, CursorsStandOnFirstRowsAndTheNewMasterRowStaysCurrent)
{
    ASSERT_TRUE(create(3));
    // A second installation, of model 5. The master cursor moves to the new row 1, whose _ID is 2.
    ASSERT_TRUE(create(5));
    EXPECT_EQ(db.master().current(), 1);
    EXPECT_EQ(db.master().intValue(1, u"_ID"), 2);
    // After creation, every listed table's cursor stands on its first row.
    for (const char16_t* name : {u"CDSet_Ingressi", u"CDSet_Uscite", u"CDSet_Utenti", u"CDSet_Parziali",
                                 u"CDSet_Zone", u"CDSet_Group", u"CDSet_ContactID_Eventi", u"CDSet_Time_Day"})
        EXPECT_EQ(t(name).current(), 0) << QString::fromUtf16(name).toStdString();
    // The second installation's rows are its own.
    EXPECT_EQ(t(u"CDSet_Uscite").count(), 8);
    // Moving the master cursor back shows the first installation's 17 outputs (model 3). Model 5's
    // 8 outputs are what is seen while row 1 is current.
    db.master().setCurrent(0);
    EXPECT_EQ(t(u"CDSet_Uscite").count(), 17);
}

TEST_F(NewInstallation, RefusedWithoutModelOrMasterRow)
{
    // The fixture's master table is still empty, so the call is refused.
    EXPECT_FALSE(AddDataSet(db, 3)); // no master row
    db.master().append();
    // Model 0 and, on the next line, model 8 are refused; the tests use models 1 to 7.
    EXPECT_FALSE(AddDataSet(db, 0));
    EXPECT_FALSE(AddDataSet(db, 8));
    // A refused call adds no rows and leaves the model text null.
    EXPECT_EQ(t(u"CDSet_Ingressi").count(), 0);
    EXPECT_TRUE(db.master().value(0, u"_TipoCentrale").isNull());
}

TEST_F(NewInstallation, WorksWithoutRulesAttached)
{
    // No FieldRules are built on this database. Creation still names the zone events in the same
    // form and gives full row counts, such as 56 times 17 output-timer rows for model 3.
    Database bare;
    bare.master().append();
    ASSERT_TRUE(AddDataSet(bare, 3));
    EXPECT_EQ(bare.table(u"CDSet_ContactID_Eventi").text(28, u"_Nome"), "ZONA 1 (-,-,-,-)");
    EXPECT_EQ(bare.table(u"CDSet_Time_Uscite").allRows().size(), size_t(56 * 17));
}

} // namespace
