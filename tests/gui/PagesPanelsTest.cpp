// The page rules around the grids: ON/OFF check boxes, the switches that enable other controls,
// the 868 MHz settings panels and ranges, the wiring diagram of the current input, the event log's
// jump to the record an event names, and the timers page captions.

#include "GridTestSupport.h"

#include "editor/BoundControls.h"
#include "editor/EditorFollowers.h"
#include "editor/EventLogView.h"
#include "editor/WiringDiagrams.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

using namespace qor;
using namespace qor::gridtest;

namespace
{

// The lookup finds a widget in the editor window by object name. A missing widget fails the test
// and returns null, so callers check it before use.
class PagesTest : public GridFixture
{
  protected:
    template <typename T> T* child(const char* name) const
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
};

// The box caption shows the field's state as ON or OFF, in bold when on, and the separate label
// carries the field's meaning.
TEST_F(PagesTest, OnOffBoxesShowTheirStateAndKeepTheirCaptionBeside)
{
    open(3);
    auto* box = child<QCheckBox>("DBCheckBoxBlkGsm");
    auto* label = child<QLabel>("LabelBlkGsm");
    ASSERT_TRUE(box && label);
    EXPECT_EQ(label->text(), QStringLiteral("NERA GSM SIGNALO"));
    Table& pv = table(u"CDSet_ParVari");
    // The value is set through the table and not the box, so the check shows that the box follows
    // the data. The click then shows the reverse path, from the box to the data.
    pv.setValue(0, u"_BLKGSM", false);
    EXPECT_EQ(box->text(), QStringLiteral("OFF"));
    EXPECT_FALSE(box->font().bold());
    box->click();
    EXPECT_TRUE(pv.boolValue(0, u"_BLKGSM"));
    EXPECT_EQ(box->text(), QStringLiteral("ON"));
    EXPECT_TRUE(box->font().bold());
    // The squawk area boxes keep their captions.
    EXPECT_EQ(child<QCheckBox>("DBCheckBoxSqkLocal1")->text(), QStringLiteral("1 SRITIS"));
}

// Each switch is tried both ticked and unticked. The DHCP case is inverted: ticking it disables
// the fixed address fields, while the GPRS and cloud switches enable their fields.
TEST_F(PagesTest, SwitchesEnableTheControlsTheyGovern)
{
    open(3);
    Table& m = db.master();
    struct Case {
        const char* box;
        const char16_t* field;
        std::vector<const char*> controls;
        bool enabledWhenTicked;
    };
    const Case cases[] = {
        {"DBCheckBoxDhcp",
         u"_Net_DHCP",
         {"DBEditLocalIP", "DBEditLocalSub", "DBEditLocalGw", "DBEditDns1", "DBEditDns2"},
         false},
        {"DBCheckBoxGprsEnable",
         u"_Net_GPRS_Enable",
         {"DBEditApn", "DBEditGprsUser", "DBEditGprsPassword"},
         true},
        {"DBCheckBoxCloudEnable",
         u"_Net_Cloud_Enable",
         {"DBEditNetUser", "DBEditNetPassword", "DBEditSystemName", "DBEditCloudName", "DBEditUrl1",
          "DBCheckBoxNotifyIns", "DBCheckBoxNotifyAlarms"},
         true},
    };
    for (const Case& c : cases) {
        for (bool ticked : {true, false}) {
            // The field is written straight into the master row, so the enabling has to come from
            // the data and not from a click on the box.
            m.setValue(0, c.field, ticked);
            // The row shown again (another installation, a transfer) leaves the rule's state alone.
            refreshBindings(form.get());
            for (const char* name : c.controls)
                EXPECT_EQ(child<QWidget>(name)->isEnabled(), ticked == c.enabledWhenTicked)
                    << c.box << " " << name;
        }
    }
}

TEST_F(PagesTest, The868SettingsPanelFollowsTheDeviceRow)
{
    open(3);
    auto* stack = child<QStackedWidget>("Device800Panels");
    auto* box = child<QGroupBox>("GroupBoxDevice800");
    auto* sub = child<QTabWidget>("PageControl868");
    ASSERT_TRUE(stack && box && sub);
    Table& d = table(u"CDSet_DeviceRadio800");
    sub->setCurrentIndex(2);
    // Device id 33 is looked up by id, because the grid and the panel are addressed by table
    // position.
    const int pos = d.findById(33);
    select("DBGrid48", pos);
    EXPECT_EQ(stack->currentIndex(), 0); // an empty device: the blank panel
    // Choosing a name commits through the grid's model and switches the panel. The group box title
    // then reads the name, the tag D.33 and the id.
    ASSERT_TRUE(choose("DBGrid48", pos, QStringLiteral("_NomeDevice"), QStringLiteral("CADO")));
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("PanelDevice800Type3"));
    EXPECT_EQ(box->title(), QStringLiteral("CADO D.33  33"));
    // The sensitivity of a PIR is chosen on the panel, for the current row.
    auto* high = form->findChild<QRadioButton*>(QStringLiteral("RadioGroupSensitivity1Item2"));
    ASSERT_TRUE(high);
    high->click();
    // The radio item chosen is stored as its value in the current row.
    EXPECT_EQ(d.intValue(pos, u"_RemCrt_Sensibility"), 2);

    // The ranges of each sub-tab.
    const struct {
        int page;
        std::vector<int> shown;
        std::vector<int> hidden;
    } ranges[] = {{0, {1, 20, 57, 76}, {21, 56, 77}},
                  {1, {21, 24, 77, 80}, {20, 25, 81}},
                  {2, {25, 56, 81, d.count()}, {24, 57, 80}}};
    for (const auto& r : ranges) {
        sub->setCurrentIndex(r.page);
        for (int id : r.shown)
            EXPECT_GE(grid("DBGrid9")->gridRow(d.findById(id)), 0) << r.page << " " << id;
        for (int id : r.hidden)
            EXPECT_LT(grid("DBGrid48")->gridRow(d.findById(id)), 0) << r.page << " " << id;
    }
    // A remote control key that drives no output cannot choose one.
    sub->setCurrentIndex(0);
    // Position 3 serves both as the table position and as the grid lookup, on sub-tab 0.
    select("DBGrid9", 3);
    ASSERT_TRUE(choose("DBGrid9", 3, QStringLiteral("_NomeDevice"), QStringLiteral("DORL")));
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("PanelDevice800Type4"));
    auto* lookup = child<QComboBox>("DBLookupComboBoxRemoteOut2");
    // An output mode of 3 disables the output lookup, and the radio item that sets mode 1 enables
    // it again.
    d.setValue(3, u"_RemCrt_ONOFF_OUT2", 3);
    EXPECT_FALSE(lookup->isEnabled());
    form->findChild<QRadioButton*>(QStringLiteral("RadioGroupButtonOut2Item1"))->click();
    EXPECT_EQ(d.intValue(3, u"_RemCrt_ONOFF_OUT2"), 1);
    EXPECT_TRUE(lookup->isEnabled());
    lookup->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to commit
    // the choice. The stored value is the output row's _ID, not the combo index.
    emit lookup->activated(2);
    EXPECT_EQ(d.intValue(3, u"_RemCrt_OutT2"), table(u"CDSet_Uscite").intValue(2, u"_ID"));
}

TEST_F(PagesTest, WiringDiagramOfTheCurrentInput)
{
    open(1);
    auto* view = child<WiringView>("ImageWiring");
    auto* box = child<QGroupBox>("GroupBoxWiring");
    ASSERT_TRUE(view && box);
    // The expansion inputs are switched off before the input type is set, and the zone labels are
    // then checked for input position 2.
    table(u"CDSet_ExpIngressi").setValue(0, u"_Enable", false);
    Table& inputs = table(u"CDSet_Ingressi");
    inputs.setCurrent(2);
    inputs.setValue(2, u"_TipoIngresso", v2(22));
    // The picture name is B followed by the type's position in value list 2. With type 22 all four
    // zone labels show, and with type 3 none do.
    EXPECT_EQ(view->pictureName(), QStringLiteral("B22"));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(view->zoneLabel(i)->isVisibleTo(view)) << i;
    EXPECT_EQ(view->zoneLabel(2)->text(), QStringLiteral("Z7"));
    EXPECT_EQ(view->zoneLabel(3)->text(), QStringLiteral("Z11"));
    inputs.setValue(2, u"_Msg1", QStringLiteral("A"));
    // The wiring title joins the input's name and its four messages with two spaces between each.
    EXPECT_EQ(box->title(), inputs.text(2, u"_Nome") + QStringLiteral("  A  ") + inputs.text(2, u"_Msg2") +
                                QStringLiteral("  ") + inputs.text(2, u"_Msg3") + QStringLiteral("  ") +
                                inputs.text(2, u"_Msg4"));
    inputs.setCurrent(1);
    inputs.setValue(1, u"_TipoIngresso", v2(3));
    EXPECT_EQ(view->pictureName(), QStringLiteral("B3"));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(view->zoneLabel(i)->isVisibleTo(view)) << i;
}

// The argument does not map to the position in one fixed way. Code 1 with argument 2 gives area 2,
// while code 3 with argument 5 gives input 4. Some codes give only a page, with a null table and
// position -1, and code 60 gives no page at all.
TEST(EventTargets, EventCodesLeadToTheirPageAndRecord)
{
    const struct {
        int code, arg, page;
        const char16_t* table;
        int pos;
    } cases[] = {
        {1, 2, TForm6::PageAreas, u"CDSet_Parziali", 2},
        {36, 0, TForm6::PageAreas, u"CDSet_Parziali", 0},
        {3, 5, TForm6::PageInputs, u"CDSet_Ingressi", 4},
        {35, 1, TForm6::PageInputs, u"CDSet_Ingressi", 0},
        {9, 3, TForm6::PageUsers, u"CDSet_Utenti", 2},
        {23, 9, TForm6::PageMisc, nullptr, -1},
        {47, 2, TForm6::PageModules, nullptr, -1},
        {50, 4, TForm6::PageWireless, u"CDSet_DeviceRadio", 3},
        {48, 0, TForm6::PageWireless, nullptr, -1},
        {60, 1, -1, nullptr, -1},
    };
    for (const auto& c : cases) {
        const EventTarget t = eventTarget(c.code, c.arg);
        EXPECT_EQ(t.page, c.page) << c.code;
        EXPECT_EQ(t.position, c.pos) << c.code;
        EXPECT_EQ(t.table ? QString::fromUtf16(t.table) : QString(),
                  c.table ? QString::fromUtf16(c.table) : QString())
            << c.code;
    }
}

// A log row for event 3 with argument 6 should lead to input position 5, but only while Action16
// is checked. Before that, a click leaves the events page shown.
TEST_F(PagesTest, AnEventClickOpensItsRecordWhileSelectingIsOn)
{
    open(3);
    Table& log = table(u"CDSet_Log");
    const int r = log.append();
    log.setValue(r, u"_ID", 1);
    log.setValue(r, u"_IDEvento", 3);
    log.setValue(r, u"_Arg", 6);
    log.setValue(r, u"_DataOra1", QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    form->PageControl()->setCurrentIndex(TForm6::PageEvents);
    DataGrid* g = grid("DBGrid1");
    // The click targets column 2 of the first grid row, which is the one log row added above.
    const QModelIndex at = g->model()->index(0, 2);
    emit g->clicked(at);
    EXPECT_EQ(form->PageControl()->currentIndex(), TForm6::PageEvents); // selecting is off
    form->action(QStringLiteral("Action16"))->setChecked(true);
    emit g->clicked(at);
    EXPECT_EQ(form->PageControl()->currentIndex(), TForm6::PageInputs);
    EXPECT_EQ(table(u"CDSet_Ingressi").current(), 5);
}

// Each box title follows its own table's current row, and changing the day keeps the chosen timer.
TEST_F(PagesTest, TimersPageCaptionsFollowTheChosenTimerAndDay)
{
    open(3);
    Table& days = table(u"CDSet_Time_Day");
    Table& timers = table(u"CDSet_Time_Timers");
    auto* actions = child<QGroupBox>("GroupBoxTimerActions");
    auto* timersBox = child<QGroupBox>("GroupBoxTimers");
    ASSERT_TRUE(actions && timersBox);
    days.setCurrent(0);
    ASSERT_GE(timers.count(), 3);
    timers.setCurrent(2);
    EXPECT_EQ(actions->title(), timers.text(2, u"_Nome"));
    days.setCurrent(3);
    EXPECT_EQ(timers.current(), 2); // another day keeps the chosen timer
    EXPECT_EQ(timersBox->title(), days.text(3, u"_Nome"));
    // Clicking row 3, column 1 of DBGrid33 makes the timers box title the day's name followed by a
    // dash.
    emit grid("DBGrid33")->clicked(grid("DBGrid33")->model()->index(3, 1));
    EXPECT_EQ(timersBox->title(), days.text(3, u"_Nome") + QLatin1Char('-'));
}

} // namespace
