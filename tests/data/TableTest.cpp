// The in-memory tables: nested views follow the parent's current row, order by _ID, cascades on delete,
// change tracking for the file.
#include "data/Database.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Builds two master rows, each with outputs _ID 1 to 3, and under output o the in-links 1..o, so
// each master row owns 3 outputs and 1+2+3 = 6 in-links, 12 in all.
struct TablesFixture : ::testing::Test {
    Database db;
    // These references are bound after db is built, because db is declared first.
    Table& master = db.master();
    Table& outputs = db.table(u"CDSet_Uscite");
    Table& inLinks = db.table(u"CDSet_InLink");

    void SetUp() override
    {
        for (int inst = 1; inst <= 2; ++inst) {
            // Each append goes under the parent's current row, and current() is used right after
            // it, so the loop relies on a new row becoming current.
            master.appendWithId(inst);
            for (int o = 1; o <= 3; ++o) {
                outputs.appendWithId(o);
                outputs.setValue(outputs.current(), u"_Nome", QStringLiteral("OUT %1.%2").arg(inst).arg(o));
                for (int l = 1; l <= o; ++l)
                    inLinks.appendWithId(l);
            }
        }
        // Setup writes are dropped from change tracking so each test starts with no pending
        // changes.
        db.clearChanges();
    }
};

} // namespace

TEST_F(TablesFixture, NestedViewsFollowTheParentsCurrentRow)
{
    ASSERT_TRUE(master.setCurrent(0));
    EXPECT_EQ(outputs.count(), 3);
    EXPECT_EQ(outputs.text(0, u"_Nome"), "OUT 1.1");
    outputs.setCurrent(2);
    // Output position 2 is o = 3, which owns three in-links.
    EXPECT_EQ(inLinks.count(), 3);

    // Under master row 1 the output at position 0 is o = 1, with a single in-link.
    master.setCurrent(1);
    EXPECT_EQ(outputs.text(0, u"_Nome"), "OUT 2.1");
    EXPECT_EQ(outputs.current(), 0) << "a new parent row starts its children at the first row";
    EXPECT_EQ(inLinks.count(), 1);
}

TEST_F(TablesFixture, ViewIsOrderedByIdAndTheCursorFollowsItsRow)
{
    master.setCurrent(0);
    outputs.setCurrent(0);
    const RowId first = outputs.rowId(0);
    // Raising the first row's _ID from 1 to 10 moves it behind _ID 2 and 3 to position 2; its
    // RowId and the cursor go with it.
    outputs.setValue(0, u"_ID", 10);
    EXPECT_EQ(outputs.intValue(2, u"_ID"), 10);
    EXPECT_EQ(outputs.rowId(2), first);
    EXPECT_EQ(outputs.current(), 2);
    EXPECT_EQ(outputs.findById(10), 2);
    EXPECT_EQ(outputs.findById(99), -1);
}

TEST_F(TablesFixture, DeletingARowDeletesItsNestedRowsEverywhere)
{
    master.setCurrent(1);
    // Removing the second master row takes its 3 outputs and 6 in-links with it, leaving 3 of 6
    // outputs and 6 of 12 in-links in the whole tables, and each removal is recorded as a
    // deletion.
    ASSERT_TRUE(master.remove(1));
    EXPECT_EQ(master.count(), 1);
    EXPECT_EQ(outputs.allRows().size(), 3u);
    EXPECT_EQ(inLinks.allRows().size(), 6u);
    EXPECT_EQ(db.changes(outputs.index()).deleted.size(), 3);
    EXPECT_EQ(db.changes(inLinks.index()).deleted.size(), 6);
    // The cursor was on the removed row and moves to the remaining one.
    EXPECT_EQ(master.current(), 0);
}

TEST_F(TablesFixture, ChangeTrackingSeesOnlyRealChanges)
{
    master.setCurrent(0);
    EXPECT_FALSE(db.hasChanges());
    outputs.setValue(0, u"_Nome", QStringLiteral("OUT 1.1"));
    EXPECT_FALSE(db.hasChanges()) << "storing the same value is not a change";
    outputs.setValue(0, u"_Nome", QStringLiteral("Sirena"));
    // A real change lists the row's RowId among the rows to be written.
    EXPECT_TRUE(db.changes(outputs.index()).upserted.contains(outputs.rowId(0)));
}

TEST_F(TablesFixture, ValuesAreStoredInTheFieldsType)
{
    master.setCurrent(0);
    const int size = master.def().field(u"_PswInstallatore")->size;
    master.setValue(0, u"_PswInstallatore", QStringLiteral("1234567890"));
    EXPECT_EQ(master.text(0, u"_PswInstallatore").size(), size) << "texts are cut to the field size";
    // The text "1" written to a Boolean field is converted and held as a bool.
    master.setValue(0, u"_ConnectSW", QStringLiteral("1"));
    EXPECT_EQ(master.value(0, u"_ConnectSW").typeId(), QMetaType::Bool);
    master.setValue(0, u"_ConnectSW", QVariant());
    EXPECT_TRUE(master.value(0, u"_ConnectSW").isNull());
    EXPECT_FALSE(master.setValue(0, master.fieldCount(), 1)) << "an index past the fields";
    // Row 7 does not exist, because the master has two rows.
    EXPECT_FALSE(master.setValue(7, u"_ID", 1));
}

TEST(Tables, ChildWithoutParentRowCannotAppend)
{
    Database db;
    // With no master row there is no parent row to append under, so append returns -1 and adds
    // nothing.
    EXPECT_EQ(db.table(u"CDSet_Ingressi").append(), -1);
    EXPECT_EQ(db.table(u"CDSet_Ingressi").count(), 0);
}

// Names written in the code must exist: an unknown one stops the program with the name, in every
// build, instead of reading an empty value or dropping the write. Names from outside the code are
// looked up without stopping.
TEST(TableNamesDeathTest, UnknownNamesStopTheProgramAndSayWhich)
{
    // The threadsafe style runs each death statement in a fresh run of the test binary, so the
    // setup before it is made again there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Database db;
    Table& outputs = db.table(u"CDSet_Uscite");
    // A master row is appended first so the output has a parent row to go under.
    db.master().appendWithId(1);
    const int pos = outputs.appendWithId(1);

    EXPECT_DEATH(db.table(u"CDSet_Usicte"), "unknown table CDSet_Usicte");
    EXPECT_DEATH(outputs.value(pos, u"_Nmoe"), "unknown field _Nmoe of table CDSet_Uscite");
    EXPECT_DEATH(outputs.text(pos, u"_Nmoe"), "unknown field _Nmoe of table CDSet_Uscite");
    EXPECT_DEATH(outputs.intValue(pos, u"_Nmoe"), "unknown field _Nmoe");
    EXPECT_DEATH(outputs.boolValue(pos, u"_Nmoe"), "unknown field _Nmoe");
    EXPECT_DEATH(outputs.setValue(pos, u"_Nmoe", 1), "unknown field _Nmoe of table CDSet_Uscite");
    EXPECT_DEATH(outputs.requireField(u"_Ingressi"), "unknown field _Ingressi of table CDSet_Uscite");

    // The lookup forms report an unknown name as null, -1, an invalid value or false, and carry
    // on.
    EXPECT_EQ(db.findTable(u"CDSet_Usicte"), nullptr);
    EXPECT_EQ(outputs.fieldIndex(u"_Nmoe"), -1);
    EXPECT_FALSE(outputs.value(pos, -1).isValid());
    EXPECT_FALSE(outputs.setValue(pos, outputs.fieldCount(), 1));
    EXPECT_TRUE(outputs.setValue(pos, u"_Nome", QStringLiteral("OUT 1")));
    EXPECT_EQ(outputs.text(pos, u"_Nome"), "OUT 1");
}

// Rows held as summaries (a register of thousands of installations): the fields held read through every
// accessor, the others are empty, and no change lands on a row the completer could not make whole.
TEST(Tables, SummaryRowsReadTheirFieldsAndTakeNoEditUntilMadeWhole)
{
    Database db;
    Table& master = db.master();
    // Summary field indices are given in the order the summary values are held: values[0] is _ID
    // and values[1] is _NomeCliente.
    const int id = master.requireField(u"_ID");
    const int name = master.requireField(u"_NomeCliente");
    const int system = master.requireField(u"_NomeSistema");
    master.setSummaryFields({id, name});
    // Rows are adopted as _ID 2 then 1; invalidateView rebuilds the view, which puts _ID 2 at
    // position 1.
    for (int n : {2, 1}) {
        auto row = std::make_unique<Row>();
        row->id = n;
        row->summary = true;
        row->values = {n, QStringLiteral("Klientas %1").arg(n)};
        master.adoptRow(std::move(row));
    }
    master.invalidateView();
    ASSERT_EQ(master.count(), 2);
    EXPECT_EQ(master.findById(2), 1) << "ordered by _ID from the summary";
    EXPECT_EQ(master.text(1, u"_NomeCliente"), "Klientas 2");
    // _NomeSistema is not among the summary fields, so it reads as an invalid value.
    EXPECT_FALSE(master.value(1, system).isValid());

    bool whole = false; // the completer's store: out of reach, then back
    // Before an edit, the completer is asked to make the row whole. It copies the held fields into
    // a full-size vector at their schema positions, adds _NomeSistema and clears the summary flag;
    // while whole is false it leaves the row as it is.
    db.setRowCompleter([&](Table& t, Row& row) {
        if (!whole || !row.summary)
            return;
        QVector<QVariant> values(t.fieldCount());
        for (int f : t.summaryFields())
            values[f] = t.fieldValue(row, f);
        values[system] = QStringLiteral("SISTEMA");
        row.values = values;
        row.summary = false;
    });
    // The row stays a summary, so the edit is refused and nothing is recorded.
    EXPECT_FALSE(master.setValue(1, name, QStringLiteral("EDIT")));
    EXPECT_EQ(master.text(1, u"_NomeCliente"), "Klientas 2");
    EXPECT_FALSE(db.hasChanges());

    whole = true;
    EXPECT_TRUE(master.setValue(1, name, QStringLiteral("EDIT")));
    EXPECT_EQ(master.text(1, u"_NomeCliente"), "EDIT");
    EXPECT_EQ(master.text(1, u"_NomeSistema"), "SISTEMA");
    EXPECT_EQ(master.findById(2), 1);
}
