// A person's edit: what it does beyond the field typed (the same whoever calls it), the complete list of
// changes it returns, and that list applied backwards and forwards without running a rule again.

#include "common/RowDump.h"
#include "data/ChangeSet.h"
#include "data/Database.h"
#include "data/Edits.h"
#include "data/FieldRules.h"
#include "data/NewInstallation.h"
#include "data/ValueLists.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qor;
using qor::rowdump::difference;
using qor::rowdump::rowsOf;

namespace {

QString v2(int position)
{
    return valueList(2).textAt(position);
}

class Edits : public ::testing::Test {
public:
    // Public: the cases of a table reach the fixture through a reference.
    void create(int model)
    {
        Table& m = db.master();
        m.setValue(m.append(), u"_TipoCentrale", modelText(model));
        ASSERT_TRUE(AddDataSet(db, model));
    }
    Table& t(const char16_t* name) { return db.table(name); }
    Table& inputs() { return t(u"CDSet_Ingressi"); }
    QString type(int record) { return inputs().text(record - 1, u"_TipoIngresso"); }
    // The rows of every view under the current rows, so a row put back in the wrong place shows.
    QMap<QString, QString> views()
    {
        QMap<QString, QString> out;
        for (int i = 0; i < db.tableCount(); ++i) {
            Table& table = db.tableAt(i);
            QStringList ids;
            for (int p = 0; p < table.count(); ++p)
                ids << QString::number(table.rowId(p));
            out.insert(table.name(), ids.join(u','));
        }
        return out;
    }

    // The current row of every table, and back to them (an undo leaves the cursors where they are).
    QMap<int, RowId> cursors()
    {
        QMap<int, RowId> out;
        for (int i = 0; i < db.tableCount(); ++i)
            out.insert(i, db.tableAt(i).rowId(db.tableAt(i).current()));
        return out;
    }
    void moveCursors(const QMap<int, RowId>& to)
    {
        // Twice: a table listed before its parent table follows the parent's move on the second pass.
        for (int pass = 0; pass < 2; ++pass)
            for (auto it = to.cbegin(); it != to.cend(); ++it) {
                Table& table = db.tableAt(it.key());
                const int pos = table.positionOf(it.value());
                if (pos >= 0)
                    table.setCurrent(pos);
            }
    }

    Database db;
    TransferFlags flags;
    FieldRules rules{db, flags};
};

TEST_F(Edits, ZonePairingIsAPersonsEditNotAPanelsValue)
{
    create(1);
    t(u"CDSet_ExpIngressi").setValue(0, u"_Enable", false);
    inputs().setValue(9, u"_TipoIngresso", v2(5));
    // A transfer stores what the panel sent, paired or not.
    inputs().setValue(1, u"_TipoIngresso", v2(17));
    EXPECT_EQ(type(6), v2(0));
    EXPECT_EQ(type(10), v2(5));

    // A person's edit pairs input 6 and frees input 10, and says so.
    const EditResult r = editValue(inputs(), 1, u"_TipoIngresso", v2(18));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(type(2), v2(18));
    EXPECT_EQ(type(6), v2(18));
    EXPECT_EQ(type(10), v2(0));
    const int typeField = inputs().requireField(u"_TipoIngresso");
    const RecordedChange* freed = r.changes.lastValueChange(inputs().index(), inputs().rowId(9), typeField);
    ASSERT_TRUE(freed);
    EXPECT_EQ(freed->before.toString(), v2(5));
    EXPECT_EQ(freed->after.toString(), v2(0));
    ASSERT_TRUE(r.changes.lastValueChange(inputs().index(), inputs().rowId(5), typeField));
}

TEST_F(Edits, ARefusedValueChangesNothing)
{
    create(3);
    const auto before = rowsOf(db);
    // Out of the field's range.
    const EditResult r = editValue(t(u"CDSet_Phone"), 0, u"_ID", 99);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.changes.isEmpty());
    EXPECT_FALSE(editValue(inputs(), 0, u"_NoSuchField", 1).ok);
    EXPECT_EQ(difference(before, rowsOf(db)), QString());
}

// Every kind of change an edit records (values, rows a rule inserts or deletes, rows a person inserts
// or deletes with their nested rows) comes back exactly by undo and goes again exactly by redo.
TEST_F(Edits, UndoAndRedoPutBackEveryRowWithoutTheRules)
{
    struct Case {
        const char* what;
        int model;
        std::function<void(Edits&)> setup;
        std::function<EditResult(Edits&)> edit;
    };
    const Case cases[] = {
        {"zone pairing over three inputs", 1,
         [](Edits& e) {
             e.t(u"CDSet_ExpIngressi").setValue(0, u"_Enable", false);
             e.inputs().setValue(9, u"_TipoIngresso", v2(5));
         },
         [](Edits& e) { return editValue(e.inputs(), 1, u"_TipoIngresso", v2(22)); }},
        {"a wireless input adds its wireless zone", 3, [](Edits&) {},
         [](Edits& e) { return editValue(e.inputs(), 4, u"_TipoIngresso", v2(3)); }},
        {"an input no longer wireless loses its zone and its radio channels", 3,
         [](Edits& e) {
             e.inputs().setValue(4, u"_TipoIngresso", v2(3));
             Table& d = e.t(u"CDSet_DeviceRadio");
             d.setValue(2, u"_In1", 5);
             d.setValue(2, u"_Input1", QStringLiteral("ZONA 5"));
         },
         [](Edits& e) { return editValue(e.inputs(), 4, u"_TipoIngresso", v2(1)); }},
        {"an 868 MHz device emptied", 3,
         [](Edits& e) {
             Table& d = e.t(u"CDSet_DeviceRadio800");
             d.setValue(3, u"_NomeDevice", QStringLiteral("ALVO"));
             d.setValue(3, u"_Tipo", 1);
             d.setValue(3, u"_RemCrt_Switch", 20);
         },
         [](Edits& e) { return editValue(e.t(u"CDSet_DeviceRadio800"), 3, u"_NomeDevice", QString()); }},
        {"a function copied to other inputs with their area flags", 3, [](Edits&) {},
         [](Edits& e) { return editValue(e.inputs(), 0, u"_FuncIngresso", valueList(1).textAt(8), {2, 5}); }},
        {"a linked user renamed in every output that links it", 3,
         [](Edits& e) {
             Table& outputs = e.t(u"CDSet_Uscite");
             Table& links = e.t(u"CDSet_UserLink");
             for (int o : {0, 2}) {
                 outputs.setCurrent(o);
                 const int l = links.append();
                 links.setValue(l, u"_ID", 2);
                 links.setValue(links.findById(2), u"_Nome", e.t(u"CDSet_Utenti").text(1, u"_Nome"));
             }
             outputs.setCurrent(1);
         },
         [](Edits& e) { return editValue(e.t(u"CDSet_Utenti"), 1, u"_Nome", QStringLiteral("ROKAS")); }},
        {"a row inserted with its values", 3, [](Edits& e) { e.t(u"CDSet_Uscite").setCurrent(1); },
         [](Edits& e) {
             Table& links = e.t(u"CDSet_UserLink");
             return insertRow(links, {{links.requireField(u"_ID"), 3}, {links.requireField(u"_Nome"), QStringLiteral("X")}});
         }},
        {"a row deleted with its nested rows", 3,
         [](Edits& e) {
             Table& outputs = e.t(u"CDSet_Uscite");
             Table& links = e.t(u"CDSet_UserLink");
             outputs.setCurrent(2);
             for (int id : {4, 1}) {
                 const int l = links.append();
                 links.setValue(l, u"_ID", id);
             }
         },
         [](Edits& e) { return deleteRow(e.t(u"CDSet_Uscite"), 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.master().clearView();
        db.clearChanges();
        create(c.model);
        c.setup(*this);
        const auto before = rowsOf(db);
        const auto beforeViews = views();
        const auto beforeCursors = cursors();
        const EditResult r = c.edit(*this);
        ASSERT_TRUE(r.ok);
        const auto after = rowsOf(db);
        const auto afterViews = views();
        const auto afterCursors = cursors();
        ASSERT_NE(difference(before, after), QString());
        ASSERT_FALSE(r.changes.isEmpty());

        r.changes.undo(db);
        EXPECT_EQ(difference(before, rowsOf(db), QStringLiteral("before"), QStringLiteral("undone")), QString());
        moveCursors(beforeCursors);
        EXPECT_EQ(views(), beforeViews);
        r.changes.redo(db);
        EXPECT_EQ(difference(after, rowsOf(db), QStringLiteral("after"), QStringLiteral("redone")), QString());
        moveCursors(afterCursors);
        EXPECT_EQ(views(), afterViews);
    }
}

TEST_F(Edits, AnUndoneDeletionIsWrittenAgainNotDeleted)
{
    create(3);
    Table& outputs = t(u"CDSet_Uscite");
    db.clearChanges();
    const RowId id = outputs.rowId(1);
    const EditResult r = deleteRow(outputs, 1);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(db.changes(outputs.index()).deleted.contains(id));
    r.changes.undo(db);
    EXPECT_FALSE(db.changes(outputs.index()).deleted.contains(id));
    EXPECT_TRUE(db.changes(outputs.index()).upserted.contains(id));
    EXPECT_EQ(outputs.positionOf(id), 1);
}

} // namespace
