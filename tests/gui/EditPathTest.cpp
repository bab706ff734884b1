// One change gives the same rows whoever makes it: every rule that changes more than the field typed
// runs once through the editor's grids and once through the data layer's edit as qorctl set makes it
// (the row found by its number, then the edit), and the whole installations are compared.

#include "GridTestSupport.h"

#include "common/RowDump.h"

#include "data/Edits.h"
#include "editor/TextCatalogue.h"

#include <QAction>
#include <QTabWidget>
#include <QUndoStack>

#include <functional>

using namespace qor;
using namespace qor::gridtest;
using qor::rowdump::difference;
using qor::rowdump::rowsOf;

namespace
{

// As qorctl set: TABLE[ID].FIELD=VALUE finds the row by its number and makes it current, then edits.
bool qorctlSet(Database& d, const char16_t* table, int id, const char16_t* field, const QVariant& value,
                const QVector<int>& others = {})
{
    // Looks the row up by its number, then makes it the table's current row, the way qorctl set
    // does, so any rule that follows the cursor sees the same row the editor would.
    Table& t = d.table(table);
    const int pos = t.findById(id);
    // A number that no row carries (negative position) or a row that cannot be made current ends
    // the call with false before anything is written.
    if (pos < 0 || !t.setCurrent(pos))
        return false;
    // The edit goes to the row now current, and others carries the further positions the change is
    // spread to; the cases fill it with the same positions they select in the grid. Only the ok
    // flag of the result is kept.
    return editValue(t, t.current(), field, value, others).ok;
}
// The same, for a row addressed by its position (rows without a number of their own).
bool qorctlSetAt(Database& d, const char16_t* table, int pos, const char16_t* field, const QVariant& value,
                  const QVector<int>& others = {})
{
    // No lookup and no cursor move: the position goes straight to editValue, so the table's
    // current row stays where it was.
    return editValue(d.table(table), pos, field, value, others).ok;
}

// Declared ahead because RuleCase holds a callback that takes an EditPathTest before the class is
// defined.
class EditPathTest;
using Setup = std::function<void(Database&)>;

// One rule under test: its description names the failing case and the generated test, and the two
// callbacks must make the same change by the two routes.
struct RuleCase {
    const char* rule;
    // Model number handed to open and AddDataSet for both installations; the cases use 1, 2 and 3.
    int model;
    Setup setup;                                 // on both installations, as the program's changes
    std::function<void(EditPathTest&)> inEditor; // what a person does in the editor's grids
    std::function<void(Database&)> inQorctl;     // the same change as qorctl set makes it
};

// A failing case names its rule.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.rule;
}

// The using declarations lift GridFixture's protected helpers to public, so the lambdas built in
// the free function ruleCases can call them through the fixture reference.
class EditPathTest : public GridFixture, public ::testing::WithParamInterface<RuleCase>
{
  public:
    using GridFixture::choose;
    using GridFixture::click;
    using GridFixture::db;
    using GridFixture::select;
    using GridFixture::table;

    // The same new installation in a database no window shows.
    void openBoth(int model)
    {
        // open builds the installation the window shows in db. The plain one is built by hand
        // instead: a master row with number 1 and the model's text, then AddDataSet fills in the
        // rest for that model.
        open(model);
        Table& m = plain.master();
        const int pos = m.append();
        m.setValue(pos, u"_ID", 1);
        m.setValue(pos, u"_TipoCentrale", modelText(model));
        ASSERT_TRUE(AddDataSet(plain, model));
    }

    void show868Tab()
    {
        // Brings tab 2 of the 868 MHz page control forward; every case that works in DBGrid48
        // calls it before choosing a value there.
        form->findChild<QTabWidget*>(QStringLiteral("PageControl868"))->setCurrentIndex(2);
    }

  protected:
    // Declared in this order on purpose: plainRules takes plain and plainFlags in its constructor,
    // and members are built in declaration order, so both already exist when it is made.
    Database plain;
    TransferFlags plainFlags;
    FieldRules plainRules{plain, plainFlags};
};

QString arming()
{
    // Entry 8 of value list 1, read the same way on both sides; namedUsers gives it to inputs 0
    // and 1, and the area flag case chooses it.
    return valueList(1).textAt(8);
}

std::vector<RuleCase> ruleCases()
{
    // Any [=] lambda below that names v9 holds a copy of the list, because capturing a reference
    // by value copies the object it refers to.
    const ValueList& v9 = valueList(9, 3);
    // Always row 7 of the messages, which is why the qorctl side of the message cases writes 7
    // into the matching _IMsg field.
    auto word = [](Database& d) { return d.table(u"CDSet_Messaggi").text(7, u"_Messaggio"); };
    // Row 2 of the users; after namedUsers that is "VARTOTOJAS 3" (i = 2, so the %1 argument is i
    // + 1 = 3).
    auto userName = [](Database& d) { return d.table(u"CDSet_Utenti").text(2, u"_Nome"); };
    // Every input module row is disabled and input position 9 gets type v2(5), giving the zone
    // cases a known state in the paired inputs.
    const Setup pairsWithoutModules = [](Database& d) {
        Table& exp = d.table(u"CDSet_ExpIngressi");
        for (int i = 0; i < exp.count(); ++i)
            exp.setValue(i, u"_Enable", false);
        d.table(u"CDSet_Ingressi").setValue(9, u"_TipoIngresso", v2(5));
    };
    // The users' cursor is left on row 0 while the chosen name is row 2's, so a lookup through the
    // cursor would link the wrong user. Inputs 0 and 1 get arming() and input 2 another function,
    // so a selection of positions 1 and 2 holds one of each.
    const Setup namedUsers = [](Database& d) {
        Table& users = d.table(u"CDSet_Utenti");
        for (int i = 0; i < 4; ++i)
            users.setValue(i, u"_Nome", QStringLiteral("VARTOTOJAS %1").arg(i + 1));
        users.setCurrent(0);
        Table& inputs = d.table(u"CDSet_Ingressi");
        inputs.setValue(0, u"_FuncIngresso", arming());
        inputs.setValue(1, u"_FuncIngresso", arming());
        inputs.setValue(2, u"_FuncIngresso", valueList(1).textAt(1));
    };
    // Gives device number 40 a radio ID, so the type chosen in the 868 MHz cases lands on a device
    // that is already there.
    const Setup device40 = [](Database& d) {
        Table& dev = d.table(u"CDSet_DeviceRadio800");
        dev.setValue(dev.findById(40), u"_ID_Radio", QStringLiteral("12345678AB"));
    };
    // Builds on device40 and fills name, type, inputs and switch, so the case that empties the
    // device has values to clear.
    const Setup learnt40 = [device40](Database& d) {
        device40(d);
        Table& dev = d.table(u"CDSet_DeviceRadio800");
        const int pos = dev.findById(40);
        dev.setValue(pos, u"_NomeDevice", QStringLiteral("HALD"));
        dev.setValue(pos, u"_Tipo", 8);
        dev.setValue(pos, u"_Input2", QStringLiteral("ZONA 3"));
        dev.setValue(pos, u"_In2", 3);
        dev.setValue(pos, u"_RemCrt_Switch", 20);
    };

    // Grid positions on the editor side pair with numbers one higher on the qorctl side (DBGrid15
    // position 1 with input 2, position 4 with input 5), so these tables are taken to number their
    // rows from 1 in order.
    return {
        {"a double zone takes the paired input and frees the third", 1, pairsWithoutModules,
         [=](EditPathTest& t) { t.choose("DBGrid15", 1, QStringLiteral("_TipoIngresso"), v2(17)); },
         [](Database& d) { qorctlSet(d, u"CDSet_Ingressi", 2, u"_TipoIngresso", v2(17)); }},
        {"a triple zone takes both paired inputs", 1, pairsWithoutModules,
         [=](EditPathTest& t) { t.choose("DBGrid15", 1, QStringLiteral("_TipoIngresso"), v2(22)); },
         [](Database& d) { qorctlSet(d, u"CDSet_Ingressi", 2, u"_TipoIngresso", v2(22)); }},
        {"a single zone frees the paired inputs", 1,
         [](Database& d) {
             // Only module 0 is disabled, and positions 1, 5 and 9 all start as v2(22), so
             // choosing v2(5) on position 1 has paired rows to free.
             Table& inputs = d.table(u"CDSet_Ingressi");
             d.table(u"CDSet_ExpIngressi").setValue(0, u"_Enable", false);
             for (int pos : {1, 5, 9})
                 inputs.setValue(pos, u"_TipoIngresso", v2(22));
         },
         [=](EditPathTest& t) { t.choose("DBGrid15", 1, QStringLiteral("_TipoIngresso"), v2(5)); },
         [](Database& d) { qorctlSet(d, u"CDSet_Ingressi", 2, u"_TipoIngresso", v2(5)); }},
        {"a model with banks of eight pairs input 3 with input 11", 2, pairsWithoutModules,
         [=](EditPathTest& t) { t.choose("DBGrid15", 2, QStringLiteral("_TipoIngresso"), v2(18)); },
         [](Database& d) { qorctlSet(d, u"CDSet_Ingressi", 3, u"_TipoIngresso", v2(18)); }},
        {"a wireless input gets its wireless zone", 3, [](Database&) {},
         [=](EditPathTest& t) { t.choose("DBGrid15", 4, QStringLiteral("_TipoIngresso"), v2(3)); },
         [](Database& d) { qorctlSet(d, u"CDSet_Ingressi", 5, u"_TipoIngresso", v2(3)); }},
        {"an 868 MHz device type sets the type, code and name", 3, device40,
         [=](EditPathTest& t) {
             t.show868Tab();
             // The grid position is looked up by device number in the editor's own database, the
             // same row qorctlSet finds by number 40.
             t.choose("DBGrid48", t.table(u"CDSet_DeviceRadio800").findById(40), QStringLiteral("_NomeDevice"),
                    QStringLiteral("HALD"));
         },
         [](Database& d) { qorctlSet(d, u"CDSet_DeviceRadio800", 40, u"_NomeDevice", QStringLiteral("HALD")); }},
        {"no 868 MHz device type empties the device", 3, learnt40,
         [=](EditPathTest& t) {
             t.show868Tab();
             t.choose("DBGrid48", t.table(u"CDSet_DeviceRadio800").findById(40), QStringLiteral("_NomeDevice"),
                    QString());
         },
         [](Database& d) { qorctlSet(d, u"CDSet_DeviceRadio800", 40, u"_NomeDevice", QString()); }},
        {"an 868 MHz channel stores the zone's number", 3,
         [](Database& d) {
             // Input position 4 becomes type v2(3), the type the wireless case chooses, and device
             // 26 gets type 5 before its first input is set to a wireless zone.
             d.table(u"CDSet_Ingressi").setValue(4, u"_TipoIngresso", v2(3));
             Table& dev = d.table(u"CDSet_DeviceRadio800");
             dev.setValue(dev.findById(26), u"_Tipo", 5);
         },
         [=](EditPathTest& t) {
             t.show868Tab();
             t.choose("DBGrid48", t.table(u"CDSet_DeviceRadio800").findById(26), QStringLiteral("_Input1"),
                    t.table(u"CDSet_ZoneRadio").text(1, u"_Nome"));
         },
         [](Database& d) {
             // The zone name is read from the plain database here and from the editor's database
             // on the other side; the two are shown equal before any edit.
             qorctlSet(d, u"CDSet_DeviceRadio800", 26, u"_Input1", d.table(u"CDSet_ZoneRadio").text(1, u"_Nome"));
         }},
        {"a linked user is found by name, not by the users' cursor", 3, namedUsers,
         [=](EditPathTest& t) { t.choose("DBGrid26", 0, QStringLiteral("_LinkUser"), userName(t.db)); },
         [=](Database& d) { qorctlSet(d, u"CDSet_Ingressi", 1, u"_LinkUser", userName(d)); }},
        {"a linked user goes to the selected inputs that can take it", 3, namedUsers,
         [=](EditPathTest& t) {
             // Positions 1 and 2 are selected, with position 0 current, so the rule decides per
             // selected input whether it takes the user.
             t.select("DBGrid26", 0, {1, 2});
             t.choose("DBGrid26", 0, QStringLiteral("_LinkUser"), userName(t.db));
         },
         [=](Database& d) { qorctlSet(d, u"CDSet_Ingressi", 1, u"_LinkUser", userName(d), {1, 2}); }},
        {"an input function carries its area flag to the selected inputs", 3, [](Database&) {},
         [=](EditPathTest& t) {
             t.select("DBGrid15", 0, {1, 3});
             t.choose("DBGrid15", 0, QStringLiteral("_FuncIngresso"), arming());
         },
         [](Database& d) { qorctlSet(d, u"CDSet_Ingressi", 1, u"_FuncIngresso", arming(), {1, 3}); }},
        {"an area tick goes to the selected inputs that can take it", 3, namedUsers,
         [=](EditPathTest& t) {
             t.select("DBGrid26", 0, {1, 2});
             t.click("DBGrid26", 0, QStringLiteral("_Pz2"));
         },
         [](Database& d) {
             // A click toggles, so the qorctl side reads the current tick of the row the editor
             // clicks and writes its opposite.
             const bool on = d.table(u"CDSet_Ingressi").boolValue(0, u"_Pz2");
             qorctlSet(d, u"CDSet_Ingressi", 1, u"_Pz2", !on, {1, 2});
         }},
        {"an output function to the selected outputs, with its phone flag", 3, [](Database&) {},
         [=](EditPathTest& t) {
             t.select("DBGrid27", 0, {2, 3});
             t.choose("DBGrid27", 0, QStringLiteral("_FunzioneUscita"), v9.textOfCode('P'));
         },
         [=](Database& d) { qorctlSet(d, u"CDSet_Uscite", 1, u"_FunzioneUscita", v9.textOfCode('P'), {2, 3}); }},
        {"a phone tick goes to the selected outputs that call", 3,
         [=](Database& d) {
             Table& outputs = d.table(u"CDSet_Uscite");
             for (int pos : {0, 2})
                 outputs.setValue(pos, u"_FunzioneUscita", v9.textOfCode('P'));
             outputs.setValue(3, u"_FunzioneUscita", v9.textOfCode('I'));
         },
         [=](EditPathTest& t) {
             t.select("DBGrid29", 0, {2, 3});
             t.click("DBGrid29", 0, QStringLiteral("_AssociaTel4"));
         },
         [](Database& d) {
             const bool on = d.table(u"CDSet_Uscite").boolValue(0, u"_AssociaTel4");
             qorctlSet(d, u"CDSet_Uscite", 1, u"_AssociaTel4", !on, {2, 3});
         }},
        {"an input message word goes to the selected inputs and their report names", 3, [](Database&) {},
         [=](EditPathTest& t) {
             t.select("DBGrid10", 2, {4, 5});
             t.choose("DBGrid10", 2, QStringLiteral("_Msg3"), word(t.db));
         },
         [=](Database& d) {
             qorctlSet(d, u"CDSet_Ingressi", 3, u"_Msg3", word(d), {4, 5});
             // The editor stores word and index in one choose; qorctl needs two sets, the second
             // writing the index 7 that word reads from.
             qorctlSet(d, u"CDSet_Ingressi", 3, u"_IMsg3", 7, {4, 5});
         }},
        {"an area message word stores its index", 3, [](Database&) {},
         [=](EditPathTest& t) { t.choose("DBGrid4", 1, QStringLiteral("_Msg1"), word(t.db)); },
         [=](Database& d) {
             // Area rows are set by position, as are keypads, readers, input modules and the phone
             // book below.
             qorctlSetAt(d, u"CDSet_Parziali", 1, u"_Msg1", word(d));
             qorctlSetAt(d, u"CDSet_Parziali", 1, u"_IMsg1", 7);
         }},
        {"a user tick goes to the selected users", 3, [](Database&) {},
         [=](EditPathTest& t) {
             t.select("DBGrid6", 0, {1, 2});
             t.click("DBGrid6", 0, QStringLiteral("_Pz1"));
         },
         [](Database& d) {
             const bool on = d.table(u"CDSet_Utenti").boolValue(0, u"_Pz1");
             qorctlSet(d, u"CDSet_Utenti", 1, u"_Pz1", !on, {1, 2});
         }},
        {"a disabled keypad is silenced", 3,
         [](Database& d) {
             // Keypad row 1 starts enabled with all four _Sound fields on, so turning it off has
             // sounds to silence.
             Table& keypads = d.table(u"CDSet_Tastiere");
             keypads.setValue(1, u"_Enable", true);
             for (int k = 1; k <= 4; ++k)
                 keypads.setValue(1, QStringLiteral("_Sound%1").arg(k), true);
         },
         [=](EditPathTest& t) { t.click("DBGrid18", 1, QStringLiteral("_Enable")); },
         [](Database& d) { qorctlSetAt(d, u"CDSet_Tastiere", 1, u"_Enable", false); }},
        {"a keypad sound enables the keypad", 3,
         [](Database& d) { d.table(u"CDSet_Tastiere").setValue(1, u"_Enable", false); },
         [=](EditPathTest& t) { t.click("DBGrid18", 1, QStringLiteral("_Sound2")); },
         [](Database& d) {
             // Toggles _Sound2 of row 1 while setup has left that keypad disabled.
             qorctlSetAt(d, u"CDSet_Tastiere", 1, u"_Sound2", !d.table(u"CDSet_Tastiere").boolValue(1, u"_Sound2"));
         }},
        {"the first keypad stays enabled", 3,
         [](Database& d) { d.table(u"CDSet_Tastiere").setValue(0, u"_Enable", true); },
         [=](EditPathTest& t) { t.click("DBGrid18", 0, QStringLiteral("_Enable")); },
         [](Database& d) { qorctlSetAt(d, u"CDSet_Tastiere", 0, u"_Enable", false); }},
        {"a disabled reader is silenced", 3,
         [](Database& d) {
             // Reader row 2 starts enabled with _Sound3 on before it is switched off.
             Table& readers = d.table(u"CDSet_Prese");
             readers.setValue(2, u"_Enable", true);
             readers.setValue(2, u"_Sound3", true);
         },
         [=](EditPathTest& t) { t.click("DBGridPrese", 2, QStringLiteral("_Enable")); },
         [](Database& d) { qorctlSetAt(d, u"CDSet_Prese", 2, u"_Enable", false); }},
        {"an enabled input module re-checks the input types", 1,
         [](Database& d) {
             // Module 0 starts disabled with inputs 0 and 4 as v2(17) and 12 as v2(5), so enabling
             // it gives the rule types to re-check.
             d.table(u"CDSet_ExpIngressi").setValue(0, u"_Enable", false);
             Table& inputs = d.table(u"CDSet_Ingressi");
             inputs.setValue(0, u"_TipoIngresso", v2(17));
             inputs.setValue(4, u"_TipoIngresso", v2(17));
             inputs.setValue(12, u"_TipoIngresso", v2(5));
         },
         [=](EditPathTest& t) { t.click("DBGridExpIngressi", 0, QStringLiteral("_Enable")); },
         [](Database& d) { qorctlSetAt(d, u"CDSet_ExpIngressi", 0, u"_Enable", true); }},
        {"a phone book tick", 3,
         [](Database&) {},
         [=](EditPathTest& t) { t.click("DBGrid3", 2, QStringLiteral("_AccessoDiretto")); },
         [](Database& d) {
             // Toggles the direct access tick on phone book row 2, reading the current value from
             // the same table it writes.
             qorctlSetAt(d, u"CDSet_Phone", 2, u"_AccessoDiretto", !d.table(u"CDSet_Phone").boolValue(2, u"_AccessoDiretto"));
         }},
    };
}

TEST_P(EditPathTest, GivesTheSameRowsInTheEditorAndInQorctl)
{
    // Both installations get the same model and setup. The first assertion proves they match, so
    // any later difference comes only from the two edit routes.
    const RuleCase& c = GetParam();
    openBoth(c.model);
    c.setup(db);
    c.setup(plain);
    const QMap<QString, QString> before = rowsOf(db);
    ASSERT_EQ(difference(before, rowsOf(plain), QStringLiteral("editor"), QStringLiteral("qorctl")), QString())
        << "the two installations differ before the edit";
    // The editor action works on the window's db and the qorctl action on plain; EXPECT_NE then
    // checks the editor changed something, so the final match cannot come from both sides doing
    // nothing.
    c.inEditor(*this);
    c.inQorctl(plain);
    const QMap<QString, QString> editor = rowsOf(db);
    EXPECT_NE(editor, before) << "the editor changed nothing";
    EXPECT_EQ(difference(editor, rowsOf(plain), QStringLiteral("editor"), QStringLiteral("qorctl")), QString());
}

// "a double zone takes ..." -> "ADoubleZoneTakes...".
std::string caseName(const ::testing::TestParamInfo<RuleCase>& param)
{
    // Drops every character that is not a letter or digit and capitalises the one after it: "the
    // zone's number" gives "TheZoneSNumber", and "868 MHz" gives "868MHz".
    QString out;
    bool upper = true;
    for (QChar ch : QString::fromLatin1(param.param.rule)) {
        if (!ch.isLetterOrNumber()) {
            upper = true;
            continue;
        }
        out += upper ? ch.toUpper() : ch;
        upper = false;
    }
    return out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DerivedRules, EditPathTest, ::testing::ValuesIn(ruleCases()), caseName);

} // namespace

namespace
{

// Reaches the form's undo and redo actions and its undo stack by their object names.
class EditHistoryTest : public GridFixture
{
  protected:
    QAction* undo() const { return form->findChild<QAction*>(QStringLiteral("ActionUndo")); }
    QAction* redo() const { return form->findChild<QAction*>(QStringLiteral("ActionRedo")); }
    QUndoStack* stack() const { return form->findChild<QUndoStack*>(QStringLiteral("EditHistory")); }
    QString caption(const char* gridName, const QString& field) const
    {
        // Looks up the grid column shown for the field; its caption is the text the undo and redo
        // actions carry. A field with no column gives an empty string.
        for (const GridColumn& c : grid(gridName)->tableModel()->columns())
            if (c.field == field)
                return c.caption;
        return {};
    }
};

TEST_F(EditHistoryTest, AnEditAndWhatItsRulesDidAreUndoneAndRedoneAsOneStep)
{
    open(1);
    // These direct table writes come before any edit, and undo is disabled right after, so writes
    // that bypass the grids stay out of the history.
    table(u"CDSet_ExpIngressi").setValue(0, u"_Enable", false);
    table(u"CDSet_Ingressi").setValue(9, u"_TipoIngresso", v2(5));
    ASSERT_TRUE(undo() && redo() && stack());
    EXPECT_EQ(undo()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(redo()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_FALSE(undo()->isEnabled());

    const auto before = rowsOf(db);
    // One choose makes one history entry, even though the rule also changes other inputs.
    ASSERT_TRUE(choose("DBGrid15", 1, QStringLiteral("_TipoIngresso"), v2(17)));
    const auto after = rowsOf(db);
    EXPECT_EQ(stack()->count(), 1);
    // The undo text is a fixed prefix followed by the caption of the edited column.
    EXPECT_EQ(undo()->text(), QStringLiteral("Anuliuoti: ") + caption("DBGrid15", QStringLiteral("_TipoIngresso")));

    undo()->trigger();
    EXPECT_EQ(difference(before, rowsOf(db), QStringLiteral("before"), QStringLiteral("undone")), QString());
    // Undo also restores the input the rule freed: position 9 is type v2(5) again.
    EXPECT_EQ(table(u"CDSet_Ingressi").text(9, u"_TipoIngresso"), v2(5)); // the freed input is back
    EXPECT_EQ(redo()->text(), QStringLiteral("Pakartoti: ") + caption("DBGrid15", QStringLiteral("_TipoIngresso")));
    redo()->trigger();
    EXPECT_EQ(difference(after, rowsOf(db), QStringLiteral("after"), QStringLiteral("redone")), QString());

    // A word and its index, copied to the selected rows: one step.
    select("DBGrid10", 2, {4, 5});
    // The word, its index and the copies to selected positions 4 and 5 together add a single
    // entry, taking the count to 2.
    const auto beforeWord = rowsOf(db);
    ASSERT_TRUE(choose("DBGrid10", 2, QStringLiteral("_Msg3"), table(u"CDSet_Messaggi").text(7, u"_Messaggio")));
    EXPECT_EQ(stack()->count(), 2);
    undo()->trigger();
    EXPECT_EQ(difference(beforeWord, rowsOf(db), QStringLiteral("before"), QStringLiteral("undone")), QString());

    // Another installation starts a history of its own.
    Table& m = db.master();
    // Adding a second installation (master number 2) empties the stack and disables undo.
    const int other = m.append();
    m.setValue(other, u"_ID", 2);
    EXPECT_EQ(stack()->count(), 0);
    EXPECT_FALSE(undo()->isEnabled());
}

} // namespace
