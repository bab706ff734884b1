// What editing a grid cell stores: zone pairing and the type lists, words matched from typed text,
// choices copied to the selected rows, device types, keypad and module toggles, channel lookups;
// the editor a cell opens and what it commits; the grid models under QAbstractItemModelTester.

#include "GridTestSupport.h"

#include "editor/GridEditing.h"
#include "editor/TextCatalogue.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace qor;
using namespace qor::gridtest;

namespace
{

// An exact, case-sensitive match returns that item. Any other text falls back to the first item
// ("-" here), and an empty list gives an empty string.
TEST(MatchComboItem, TheEqualItemOrTheFirst)
{
    const QStringList items{QStringLiteral("-"), QStringLiteral("DURYS"), QStringLiteral("LANGAS")};
    EXPECT_EQ(MatchComboItem(items, QStringLiteral("LANGAS")), QStringLiteral("LANGAS"));
    EXPECT_EQ(MatchComboItem(items, QStringLiteral("xyz")), QStringLiteral("-"));
    EXPECT_EQ(MatchComboItem(items, QStringLiteral("langas")), QStringLiteral("-")); // exact only
    EXPECT_EQ(MatchComboItem(QStringList{}, QStringLiteral("xyz")), QString());
}

// DeviceTypeIndex matches names case-sensitively: "alvo" and the empty string both give 0. Type 0,
// 4 and 8 devices have no channels at all.
TEST(DeviceTypes, NamesAndChannels)
{
    EXPECT_EQ(DeviceTypeIndex(QStringLiteral("ALVO")), 1);
    EXPECT_EQ(DeviceTypeIndex(QStringLiteral("ISKO")), 9);
    EXPECT_EQ(DeviceTypeIndex(QString()), 0);
    EXPECT_EQ(DeviceTypeIndex(QStringLiteral("alvo")), 0);
    const struct {
        int type;
        std::array<bool, 3> has;
    } cases[] = {
        {1, {true, true, true}},    {2, {true, true, false}},   {3, {true, false, false}},
        {4, {false, false, false}}, {5, {true, true, false}},   {6, {true, false, false}},
        {7, {true, true, false}},   {8, {false, false, false}}, {9, {true, false, false}},
        {0, {false, false, false}},
    };
    for (const auto& c : cases)
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(device868HasChannel(c.type, k), c.has[size_t(k - 1)]) << c.type << " " << k;
    // The argument is a device number. Device 40 gets the same general list that DBGrid48 offers
    // for the device with id 40 in the reset test below.
    EXPECT_EQ(deviceTypeChoices(5), catalogue::remoteTypeItems());
    EXPECT_EQ(deviceTypeChoices(78), catalogue::sirenTypeItems());
    EXPECT_EQ(deviceTypeChoices(40), catalogue::deviceTypeItems());
}

// The helpers take 1-based input record numbers and turn them into table positions with record -
// 1.
class GridEditTest : public GridFixture
{
  protected:
    Table& inputs() { return table(u"CDSet_Ingressi"); }
    QString type(int record) { return inputs().text(record - 1, u"_TipoIngresso"); }
    // setType writes the type directly through setValue, without going through a grid editor.
    void setType(int record, int position) { inputs().setValue(record - 1, u"_TipoIngresso", v2(position)); }
};

// Model 1 has four board inputs. With the module off, a double zone on input N takes input N+4 and
// clears N+8, and a triple takes both. Row 1 here is input 2, so the partners are inputs 6 and 10.
TEST_F(GridEditTest, ZonePairingOnAFourInputModel)
{
    open(1);
    table(u"CDSet_ExpIngressi").setValue(0, u"_Enable", false);
    // A double zone on input 2 takes input 6 and frees input 10.
    setType(10, 5);
    // Only this first choose is checked for success. The later ones are judged only by the types
    // they leave behind.
    ASSERT_TRUE(choose("DBGrid15", 1, QStringLiteral("_TipoIngresso"), v2(17)));
    EXPECT_EQ(type(6), v2(17));
    EXPECT_EQ(type(10), v2(0));
    // ...but leaves a wireless input 10 alone.
    setType(10, 3);
    // Input 10 holds a wireless type here, and a double zone on input 2 leaves it as it is.
    choose("DBGrid15", 1, QStringLiteral("_TipoIngresso"), v2(18));
    EXPECT_EQ(type(10), v2(3));
    // A triple zone takes both.
    choose("DBGrid15", 1, QStringLiteral("_TipoIngresso"), v2(22));
    EXPECT_EQ(type(6), v2(22));
    EXPECT_EQ(type(10), v2(22));
    // A single zone frees them again.
    choose("DBGrid15", 1, QStringLiteral("_TipoIngresso"), v2(5));
    EXPECT_EQ(type(2), v2(5));
    EXPECT_EQ(type(6), v2(0));
    EXPECT_EQ(type(10), v2(0));
    // When input 6 is wireless, input 10 keeps its type.
    setType(6, 3);
    setType(10, 7);
    // Input 6 is wireless, so a single zone on input 2 changes neither partner: 6 keeps type 3 and
    // 10 keeps type 7.
    choose("DBGrid15", 1, QStringLiteral("_TipoIngresso"), v2(4));
    EXPECT_EQ(type(6), v2(3));
    EXPECT_EQ(type(10), v2(7));
    // With an input module enabled the zones are not paired.
    table(u"CDSet_ExpIngressi").setValue(0, u"_Enable", true);
    setType(6, 0);
    choose("DBGrid15", 1, QStringLiteral("_TipoIngresso"), v2(17));
    EXPECT_EQ(type(6), v2(0));
}

// Each input is offered one of three lists: the full list, the first 16 entries for single zones,
// or two wireless entries.
TEST_F(GridEditTest, TypeListsOfTheInputs)
{
    open(1);
    table(u"CDSet_ExpIngressi").setValue(0, u"_Enable", false);
    const QStringList full = valueList(2).texts;
    const QStringList single = full.mid(0, 16);
    const QStringList wireless{v2(0), v2(3)};
    // Before any lists are read, input 3 is set up as a double zone holding input 7, and input 1
    // as a triple zone holding inputs 5 and 9.
    setType(3, 17); // input 3 is a double zone: input 7 is its second zone
    setType(7, 17);
    setType(1, 22); // input 1 a triple zone: inputs 5 and 9
    setType(9, 22);
    setType(2, 5);
    const struct {
        int record;
        QStringList list;
    } cases[] = {
        {1, full},    {4, full},    {6, single},    {7, {v2(17)}},  {9, {v2(22)}},
        {10, single}, {13, single}, {17, wireless}, {40, wireless},
    };
    // Board inputs 1 and 4 get the full list. Inputs 6, 10 and 13 get single zones. Inputs 7 and 9
    // may only repeat their holder's type, and inputs 17 and 40 get the wireless pair.
    for (const auto& c : cases)
        EXPECT_EQ(choices("DBGrid15", c.record - 1, QStringLiteral("_TipoIngresso")), c.list) << c.record;
    table(u"CDSet_ExpIngressi").setValue(0, u"_Enable", true);
    // With the module on, inputs 7 and 16 get single zones and 17 still gets wireless. The second
    // argument is the model and the third the input record.
    EXPECT_EQ(InputTypeListFor(db, 1, 7), single);
    EXPECT_EQ(InputTypeListFor(db, 1, 16), single);
    EXPECT_EQ(InputTypeListFor(db, 1, 17), wireless);
    EXPECT_EQ(InputTypeListFor(db, 3, 1), single); // models 3, 6, 7: single zones only
    EXPECT_EQ(InputTypeListFor(db, 2, 33), wireless);
}

// On model 3 the message column offers every word and matches what is typed, storing both the word
// and its index.
TEST_F(GridEditTest, MessageWordsAreMatchedIndexedAndCopied)
{
    open(3);
    Table& words = table(u"CDSet_Messaggi");
    // Positions 2, 4 and 5 are selected, and each choice on row 2 must reach all three.
    select("DBGrid10", 2, {4, 5});
    ASSERT_EQ(kind("DBGrid10", 2, QStringLiteral("_Msg3")), EditKind::Matched);
    EXPECT_EQ(choices("DBGrid10", 2, QStringLiteral("_Msg3")).size(), words.count());
    // "xyz" is not a word, so row 0's word and index 0 are stored, the same fallback
    // MatchComboItem uses.
    ASSERT_TRUE(choose("DBGrid10", 2, QStringLiteral("_Msg3"), QStringLiteral("xyz")));
    for (int pos : {2, 4, 5}) {
        EXPECT_EQ(inputs().text(pos, u"_Msg3"), words.text(0, u"_Messaggio")) << pos;
        EXPECT_EQ(inputs().intValue(pos, u"_IMsg3"), 0) << pos;
    }
    // Word 7 must store index 7 on every selected row, while position 3, which is not selected,
    // keeps its own.
    const QString word = words.text(7, u"_Messaggio");
    choose("DBGrid10", 2, QStringLiteral("_Msg3"), word);
    for (int pos : {2, 4, 5})
        EXPECT_EQ(inputs().intValue(pos, u"_IMsg3"), 7) << pos;
    EXPECT_NE(inputs().intValue(3, u"_IMsg3"), 7); // not selected

    // Areas store the word and its index, for their own row only.
    Table& areas = table(u"CDSet_Parziali");
    // Choosing on the area grid stores the word and its index in that one area row.
    choose("DBGrid4", 1, QStringLiteral("_Msg1"), word);
    EXPECT_EQ(areas.text(1, u"_Msg1"), word);
    EXPECT_EQ(areas.intValue(1, u"_IMsg1"), 7);
}

// Choosing a 'P' function with rows 0, 2 and 3 selected writes it to all three and also sets
// _EnableAssociaTelx on each, while row 1 keeps its own function.
TEST_F(GridEditTest, ChoicesGoToTheSelectedRows)
{
    open(3);
    Table& outputs = table(u"CDSet_Uscite");
    const ValueList& v9 = valueList(9, 3);
    select("DBGrid27", 0, {2, 3});
    ASSERT_TRUE(choose("DBGrid27", 0, QStringLiteral("_FunzioneUscita"), v9.textOfCode('P')));
    for (int pos : {0, 2, 3}) {
        EXPECT_EQ(outputs.text(pos, u"_FunzioneUscita"), v9.textOfCode('P')) << pos;
        EXPECT_TRUE(outputs.boolValue(pos, u"_EnableAssociaTelx")) << pos;
    }
    EXPECT_NE(outputs.text(1, u"_FunzioneUscita"), v9.textOfCode('P'));
    // A phone ticked on one output goes to the selected outputs that can call.
    outputs.setValue(3, u"_FunzioneUscita", v9.textOfCode('I'), ChangeOrigin::User);
    select("DBGrid29", 0, {2, 3});
    // Clicking the phone on row 0 with rows 2 and 3 selected sets it on rows 0 and 2 only, because
    // row 3 cannot call.
    ASSERT_TRUE(click("DBGrid29", 0, QStringLiteral("_AssociaTel4")));
    EXPECT_TRUE(outputs.boolValue(0, u"_AssociaTel4"));
    EXPECT_TRUE(outputs.boolValue(2, u"_AssociaTel4"));
    EXPECT_FALSE(outputs.boolValue(3, u"_AssociaTel4"));

    // Input functions carry whether the areas can be ticked; area ticks go where they can.
    const QString arming = valueList(1).textAt(8);
    // Value-list item 8 is used as the arming function on this model. Choosing it for row 1 sets
    // _EnablePzX, which the area ticks below depend on.
    select("DBGrid15", 0, {1});
    choose("DBGrid15", 0, QStringLiteral("_FuncIngresso"), arming);
    EXPECT_TRUE(inputs().boolValue(1, u"_EnablePzX"));
    inputs().setValue(3, u"_FuncIngresso", valueList(1).textAt(1), ChangeOrigin::User);
    select("DBGrid26", 0, {1, 3});
    // The clicked row's new value is copied to the selection: row 1 gets the opposite of row 0's
    // old value, whatever its own value was.
    const bool before = inputs().boolValue(0, u"_Pz7");
    ASSERT_TRUE(click("DBGrid26", 0, QStringLiteral("_Pz7")));
    EXPECT_EQ(inputs().boolValue(1, u"_Pz7"), !before);
    EXPECT_EQ(inputs().boolValue(3, u"_Pz7"), false);
    // Row 3 has no arming function, so a click on it reports false and changes nothing.
    EXPECT_FALSE(click("DBGrid26", 3, QStringLiteral("_Pz7"))); // no arming function: no tick

    // Numbers from a list are stored as numbers.
    select("DBGrid15", 0, {5});
    // The list entry "7" is stored as the integer 7.
    choose("DBGrid15", 0, QStringLiteral("_ImpulsiIngresso"), QStringLiteral("7"));
    EXPECT_EQ(inputs().intValue(5, u"_ImpulsiIngresso"), 7);
}

// Choosing a type name on an 868 device stores the type number. It replaces the last two
// characters of the code with that number in two digits ("…AB" becomes "…08") and names the device
// with the type, " D." and its id.
TEST_F(GridEditTest, DeviceTypeResetsOrNamesThe868Device)
{
    open(3);
    Table& d = table(u"CDSet_DeviceRadio800");
    form->findChild<QTabWidget*>(QStringLiteral("PageControl868"))->setCurrentIndex(2);
    const int pos = d.findById(40);
    d.setValue(pos, u"_ID_Radio", QStringLiteral("12345678AB"));
    ASSERT_EQ(choices("DBGrid48", pos, QStringLiteral("_NomeDevice")), catalogue::deviceTypeItems());
    ASSERT_TRUE(choose("DBGrid48", pos, QStringLiteral("_NomeDevice"), QStringLiteral("HALD")));
    EXPECT_EQ(d.intValue(pos, u"_Tipo"), 8);
    EXPECT_EQ(d.text(pos, u"_ID_Radio"), QStringLiteral("1234567808"));
    EXPECT_EQ(d.text(pos, u"_Nome"), QStringLiteral("HALD D.40"));
    EXPECT_EQ(kind("DBGrid48", pos, QStringLiteral("_ID_Radio")), EditKind::Typed);

    d.setValue(pos, u"_Input2", QStringLiteral("ZONA 3"));
    d.setValue(pos, u"_In2", 3);
    d.setValue(pos, u"_RemCrt_Switch", 20);
    d.setValue(pos, u"_RemCrt_Buzzer", true);
    // Choosing the empty name resets the device. Type becomes 0, the code becomes ten zeros, the
    // name and channel are cleared, both levels become 14, the switch becomes 5, the buzzer turns
    // off and the LED turns on.
    ASSERT_TRUE(choose("DBGrid48", pos, QStringLiteral("_NomeDevice"), QString()));
    EXPECT_EQ(d.intValue(pos, u"_Tipo"), 0);
    EXPECT_EQ(d.text(pos, u"_ID_Radio"), QStringLiteral("0000000000"));
    EXPECT_EQ(d.text(pos, u"_Nome"), QString());
    EXPECT_EQ(d.text(pos, u"_Input2"), QString());
    EXPECT_EQ(d.intValue(pos, u"_In2"), 0);
    EXPECT_EQ(d.intValue(pos, u"_Batt"), 14);
    EXPECT_EQ(d.intValue(pos, u"_Segnale"), 14);
    EXPECT_EQ(d.intValue(pos, u"_RemCrt_Switch"), 5);
    EXPECT_FALSE(d.boolValue(pos, u"_RemCrt_Buzzer"));
    EXPECT_TRUE(d.boolValue(pos, u"_RemCrt_Led"));
    EXPECT_EQ(kind("DBGrid48", pos, QStringLiteral("_Nome")), EditKind::None); // not learnt: not typed
}

// A 433 MHz type 6 device has two channels. Channel 2's list names each wireless input after its
// role, so input 5 appears as its name plus " (Reed)".
TEST_F(GridEditTest, WirelessChannelsStoreTheZoneAndItsNumber)
{
    open(3);
    setType(5, 3); // input 5 becomes a wireless zone
    Table& zones = table(u"CDSet_ZoneRadio");
    ASSERT_GE(zones.count(), 2);
    Table& d433 = table(u"CDSet_DeviceRadio");
    d433.setValue(0, u"_Tipo", 6);
    // Dropping the list names the zones after the channel's role.
    const QStringList list = choices("DBGrid46", 0, QStringLiteral("_Input2"));
    // The list must hold that entry. Choosing it stores the text and the input's record number, 5.
    const QString expected = inputs().text(4, u"_Nome") + QStringLiteral(" (Reed)");
    ASSERT_TRUE(list.contains(expected)) << list.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(choose("DBGrid46", 0, QStringLiteral("_Input2"), expected));
    EXPECT_EQ(d433.text(0, u"_Input2"), expected);
    EXPECT_EQ(d433.intValue(0, u"_In2"), 5);
    // Channel 3 is past type 6's two channels, so choose fails.
    EXPECT_FALSE(choose("DBGrid46", 0, QStringLiteral("_Input3"), expected)); // type 6 has two channels

    Table& d868 = table(u"CDSet_DeviceRadio800");
    d868.setValue(0, u"_Tipo", 4); // a remote control has no channels
    form->findChild<QTabWidget*>(QStringLiteral("PageControl868"))->setCurrentIndex(2);
    const int dev = d868.findById(26);
    // Type 5 has channels 1 and 2 only. Channel 1 offers the names of the radio zones and stores
    // the chosen zone's _ID, and channel 3 offers no editor.
    d868.setValue(dev, u"_Tipo", 5);
    ASSERT_TRUE(choose("DBGrid48", dev, QStringLiteral("_Input1"), zones.text(1, u"_Nome")));
    EXPECT_EQ(d868.intValue(dev, u"_In1"), zones.intValue(1, u"_ID"));
    EXPECT_EQ(kind("DBGrid48", dev, QStringLiteral("_Input3")), EditKind::None);
}

// Disabling keypad 2 clears all four of its sounds, and ticking a sound turns the keypad back on.
TEST_F(GridEditTest, KeypadsReadersAndContactIdToggles)
{
    open(3);
    Table& keypads = table(u"CDSet_Tastiere");
    keypads.setValue(1, u"_Enable", true);
    for (int k = 1; k <= 4; ++k)
        keypads.setValue(1, QStringLiteral("_Sound%1").arg(k), true);
    ASSERT_TRUE(click("DBGrid18", 1, QStringLiteral("_Enable")));
    EXPECT_FALSE(keypads.boolValue(1, u"_Enable"));
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(keypads.boolValue(1, QStringLiteral("_Sound%1").arg(k))) << k;
    // A sound asks for the keypad.
    click("DBGrid18", 1, QStringLiteral("_Sound2"));
    EXPECT_TRUE(keypads.boolValue(1, u"_Enable"));
    EXPECT_TRUE(keypads.boolValue(1, u"_Sound2"));
    // The first keypad stays enabled.
    keypads.setValue(0, u"_Enable", true);
    // A click on the first keypad's enable leaves it enabled.
    click("DBGrid18", 0, QStringLiteral("_Enable"));
    EXPECT_TRUE(keypads.boolValue(0, u"_Enable"));

    Table& readers = table(u"CDSet_Prese");
    readers.setValue(2, u"_Enable", true);
    readers.setValue(2, u"_Sound3", true);
    // Disabling a reader also clears its sounds.
    click("DBGridPrese", 2, QStringLiteral("_Enable"));
    EXPECT_FALSE(readers.boolValue(2, u"_Sound3"));

    Table& cid = table(u"CDSet_ContactID_Eventi");
    const bool row5 = cid.boolValue(4, u"_Tel1");
    // Record 5's _Tel1 is locked, so the click reports false and the value stays as it was.
    EXPECT_FALSE(click("DBGrid31", 4, QStringLiteral("_Tel1")));
    EXPECT_EQ(cid.boolValue(4, u"_Tel1"), row5);
    const bool row2 = cid.boolValue(1, u"_Tel1");
    // Record 2's _Tel1 can be ticked, so the click flips its value.
    EXPECT_TRUE(click("DBGrid31", 1, QStringLiteral("_Tel1")));
    EXPECT_EQ(cid.boolValue(1, u"_Tel1"), !row2);
}

// Keypad keys offer "Nera" first, then inputs after the board and outputs from the first one past
// the board. An input already named by another keypad is left out.
TEST_F(GridEditTest, KeypadKeysOfferWhatNoKeyNamesYet)
{
    open(1);
    const ModelProfile p = ModelProfile::forModel(1);
    Table& keypads = table(u"CDSet_Tastiere");
    Table& outputs = table(u"CDSet_Uscite");
    // Position BoardInputs is the first input after the board. Keypad 2 names it, so keypad 1's
    // list must skip it.
    keypads.setValue(1, u"_M2", inputs().text(p.BoardInputs, u"_Nome"));
    const QStringList list = choices("DBGrid18", 0, QStringLiteral("_M1"));
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first(), QStringLiteral("Nera"));
    EXPECT_FALSE(list.contains(inputs().text(0, u"_Nome")));             // board inputs are not offered
    EXPECT_FALSE(list.contains(inputs().text(p.BoardInputs, u"_Nome"))); // named by keypad 2
    EXPECT_TRUE(list.contains(inputs().text(p.BoardInputs + 1, u"_Nome")));
    // Position MaxInputs is one past the model's last input.
    EXPECT_FALSE(list.contains(inputs().text(p.MaxInputs, u"_Nome"))); // beyond the model's inputs
    EXPECT_TRUE(list.contains(outputs.text(p.BoardOutputs, u"_Nome")));
    EXPECT_FALSE(list.contains(outputs.text(0, u"_Nome")));
    ASSERT_TRUE(choose("DBGrid18", 0, QStringLiteral("_M1"), list.last()));
    EXPECT_EQ(keypads.text(0, u"_M1"), list.last());
}

// Opening the polarity cell puts a two-entry combo box in the viewport, showing the stored text.
TEST_F(GridEditTest, EditorsComeFromTheCellAndCommitAtOnce)
{
    open(3);
    form->show();
    form->PageControl()->setCurrentIndex(TForm6::PageOutputs);
    form->findChild<QTabWidget*>(QStringLiteral("PageControlOutputs"))->setCurrentIndex(1);
    DataGrid* g = grid("DBGrid27");
    const QModelIndex polarity = cell("DBGrid27", 1, QStringLiteral("_Polarita"));
    g->setCurrentIndex(polarity);
    g->edit(polarity);
    auto* combo = g->viewport()->findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), table(u"CDSet_Uscite").text(1, u"_Polarita"));
    combo->setCurrentIndex(1);
    // In Qt, setCurrentIndex does not emit activated, so the signal is emitted by hand to act as
    // the user's pick.
    emit combo->activated(1);
    EXPECT_EQ(table(u"CDSet_Uscite").text(1, u"_Polarita"), QStringLiteral("INVERSIJA"));
    // The pick is stored at once and the editor closes, with no persistent editor or index widget
    // left on the cell.
    EXPECT_FALSE(g->isPersistentEditorOpen(polarity));
    EXPECT_EQ(g->indexWidget(polarity), nullptr);

    // A typed 868 MHz code takes hexadecimal digits only.
    Table& d = table(u"CDSet_DeviceRadio800");
    form->findChild<QTabWidget*>(QStringLiteral("PageControl868"))->setCurrentIndex(0);
    // Setting the name alone is followed by ApplyDeviceType, which gives device 0 its type so that
    // its code cell becomes editable.
    d.setValue(0, u"_NomeDevice", QStringLiteral("DORL"));
    ApplyDeviceType(d, 0);
    DataGrid* remotes = grid("DBGrid9");
    const QModelIndex code = cell("DBGrid9", 0, QStringLiteral("_ID_Radio"));
    remotes->setCurrentIndex(code);
    remotes->edit(code);
    auto* edit = remotes->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    QString text = QStringLiteral("12G");
    int at = 0;
    // validate takes its text and position by reference, so they are plain variables. "12G" is
    // rejected and "0a1B" is not, which shows that hex digits in either case are accepted.
    EXPECT_EQ(edit->validator()->validate(text, at), QValidator::Invalid);
    text = QStringLiteral("0a1B");
    EXPECT_NE(edit->validator()->validate(text, at), QValidator::Invalid);
}

// Opening the editor with F2 and pressing Enter stores the word that matches the typed text.
// Unknown text stores word 0 and index 0.
TEST_F(GridEditTest, TypedWordAndEnterStoresTheMatchingWord)
{
    open(3);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 5000));
    form->PageControl()->setCurrentIndex(TForm6::PageInputs);
    DataGrid* g = grid("DBGrid10");
    Table& words = table(u"CDSet_Messaggi");
    inputs().setValue(3, u"_Msg4", words.text(5, u"_Messaggio"));
    inputs().setValue(3, u"_IMsg4", 5);
    // Word 5 must differ from word 0, or storing word 0 would not show any change.
    ASSERT_NE(words.text(5, u"_Messaggio"), words.text(0, u"_Messaggio"));
    const QModelIndex msg = cell("DBGrid10", 3, QStringLiteral("_Msg4"));
    g->setCurrentIndex(msg);
    QTest::keyClick(g, Qt::Key_F2); // the keyboard opens the editor
    auto* combo = g->viewport()->findChild<QComboBox*>();
    ASSERT_TRUE(combo && combo->isEditable());
    combo->setEditText(QStringLiteral("xyz"));
    // The spy is created before Enter, so a commit made during keyClick is already recorded when
    // the assertion looks.
    QSignalSpy stored(g->model(), &QAbstractItemModel::dataChanged);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(!stored.isEmpty() || stored.wait(5000)); // Enter commits once the editor has seen the key
    EXPECT_EQ(inputs().text(3, u"_Msg4"), words.text(0, u"_Messaggio"));
    EXPECT_EQ(inputs().intValue(3, u"_IMsg4"), 0);
}

// The grid is clicked on row 0, then Ctrl-clicked on row 2, selecting both. The pick made in the
// list the last click opened goes to both rows, while row 1 keeps "NORMALI BUSENA".
TEST_F(GridEditTest, ClickedRowsTakeTheChoiceOfTheListTheLastClickOpens)
{
    open(3);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 5000));
    form->PageControl()->setCurrentIndex(TForm6::PageOutputs);
    form->findChild<QTabWidget*>(QStringLiteral("PageControlOutputs"))->setCurrentIndex(1);
    DataGrid* g = grid("DBGrid27");
    Table& outputs = table(u"CDSet_Uscite");
    auto clickCell = [&](int pos, const char* field, Qt::KeyboardModifiers mods) {
        const QRect r = g->visualRect(cell("DBGrid27", pos, QString::fromLatin1(field)));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, r.center());
    };
    clickCell(0, "_Polarita", Qt::NoModifier);
    clickCell(2, "_Polarita", Qt::ControlModifier);
    EXPECT_EQ(g->selectedPositions(), (QVector<int>{0, 2}));
    QComboBox* combo = nullptr; // the editor the first click opened is closed, not yet deleted
    // The loop keeps the last visible combo, skipping any editor that is closed but still a child.
    for (QComboBox* c : g->viewport()->findChildren<QComboBox*>())
        if (c->isVisible())
            combo = c;
    ASSERT_TRUE(combo); // the last click opened the list
    const int i = combo->findText(QStringLiteral("INVERSIJA"));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
    EXPECT_EQ(outputs.text(0, u"_Polarita"), QStringLiteral("INVERSIJA"));
    EXPECT_EQ(outputs.text(2, u"_Polarita"), QStringLiteral("INVERSIJA"));
    EXPECT_EQ(outputs.text(1, u"_Polarita"), QStringLiteral("NORMALI BUSENA"));

    // A click on a check of a selected row ticks every selected row.
    const bool before = outputs.boolValue(0, u"_AutoReset");
    // Row 2 starts equal to row 0, so both are expected to flip to the same value.
    outputs.setValue(2, u"_AutoReset", before);
    clickCell(0, "_AutoReset", Qt::NoModifier);
    EXPECT_EQ(outputs.boolValue(0, u"_AutoReset"), !before);
    EXPECT_EQ(outputs.boolValue(2, u"_AutoReset"), !before);
    // Clicking a check does not drop the selection.
    EXPECT_EQ(g->selectedPositions(), (QVector<int>{0, 2}));
}

// Fatal testers abort on the first inconsistent signal or row count from these nine grid models.
// The changes below exercise zone pairing, header titles, current-row changes, an appended row,
// the code length, a device type and a bulk update.
TEST_F(GridEditTest, ModelsWithRulesStayConsistentWhileTablesChange)
{
    open(1);
    // The testers are kept in a vector so they stay alive, and keep watching, until the test ends.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (const char* name : {"DBGrid15", "DBGrid26", "DBGrid29", "DBGrid6", "DBGrid7", "DBGrid21", "DBGrid46",
                             "DBGrid48", "DBGrid31"})
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            grid(name)->model(), QAbstractItemModelTester::FailureReportingMode::Fatal));
    table(u"CDSet_ExpIngressi").setValue(0, u"_Enable", false);
    choose("DBGrid15", 0, QStringLiteral("_TipoIngresso"), v2(22));
    table(u"CDSet_Phone").setValue(0, u"_Nome", QStringLiteral("NAMAI"));
    table(u"CDSet_Parziali").setCurrent(2);
    table(u"CDSet_Zone").append();
    table(u"CDSet_Group").setCurrent(1);
    table(u"CDSet_ParVari").setValue(0, u"_Lunghezza_codici", 1);
    form->findChild<QTabWidget*>(QStringLiteral("PageControl868"))->setCurrentIndex(2);
    choose("DBGrid48", table(u"CDSet_DeviceRadio800").findById(30), QStringLiteral("_NomeDevice"),
           QStringLiteral("ALVO"));
    // The device type is changed between beginBulk and endBulk. Afterwards the 433 MHz grid must
    // report exactly as many rows as its table.
    db.beginBulk();
    table(u"CDSet_DeviceRadio").setValue(0, u"_Tipo", 4);
    db.endBulk();
    EXPECT_EQ(grid("DBGrid46")->model()->rowCount(), table(u"CDSet_DeviceRadio").count());
}

} // namespace
