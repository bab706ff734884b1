// How grid cells look: gauges, crossed channels, check glyphs that are on or off, message words,
// built names and titles, status icons, zone bands, and the check glyph's pixels.

#include "GridTestSupport.h"

#include "editor/CellPainter.h"
#include "editor/GridEditing.h"
#include "editor/WiringDiagrams.h"

#include <QImage>
#include <QPainter>
#include <QTabWidget>

using namespace qor;
using namespace qor::gridtest;

namespace
{

// Each case runs one gauge function on a raw level and checks the percent and label it gives. The
// rows cover both ends of each valid range and the first value past it, where the gauge drops to 0
// with "Nera". Battery level 0 gives 10 and levels 9 and 10 both give 100, while 11 and -1 fall
// out. The 868 MHz signal gives ten times the level from 2 up to 10 (2 gives 20, 9 gives 90),
// while 0 and 14 give 0.
TEST(GaugeValues, LevelsGiveTheirPercentageAndLabel)
{
    // The gauge is held as a plain function pointer, so all three gauges, each taking an int and
    // returning a GaugeValue, run through one loop.
    struct Case {
        GaugeValue (*gauge)(int);
        int value;
        int percent;
        const char* label;
    };
    // Only the percent and label are checked. The word before "%" changes with the band: for the
    // 868 gauge, 2 reads "Silpnas", 3 to 5 read "Pakankamas", and 6 sits in the "Geras" band.
    const Case cases[] = {
        {batteryGauge, 0, 10, " % 10.0"},
        {batteryGauge, 9, 100, " % 100.0"},
        {batteryGauge, 10, 100, " % 100.0"},
        {batteryGauge, 11, 0, "Nera % 0.0"},
        {batteryGauge, -1, 0, "Nera % 0.0"},
        {signalGauge433, 0, 25, "Silpnas % 25.0"},
        {signalGauge433, 3, 100, "Puikus % 100.0"},
        {signalGauge433, 4, 0, "Nera % 0.0"},
        {signalGauge868, 0, 0, "Nera % 0.0"},
        {signalGauge868, 2, 20, "Silpnas % 20.0"},
        {signalGauge868, 3, 30, "Pakankamas % 30.0"},
        {signalGauge868, 5, 50, "Pakankamas % 50.0"},
        {signalGauge868, 6, 60, "Geras % 60.0"},
        {signalGauge868, 9, 90, "Puikus % 90.0"},
        {signalGauge868, 10, 100, "Puikus % 100.0"},
        {signalGauge868, 14, 0, "Nera % 0.0"},
    };
    for (const Case& c : cases) {
        // The trace shows only the raw level, so two failing cases with the same level (several
        // start at 0) are told apart by the expected values in the failure message.
        SCOPED_TRACE(c.value);
        const GaugeValue g = c.gauge(c.value);
        EXPECT_EQ(g.percent, c.percent);
        // The label is compared as a whole string: the word, a space, "%", a space and the percent
        // with one decimal. A gauge with no word keeps the leading space, as in " % 10.0".
        EXPECT_EQ(g.label(), QString::fromLatin1(c.label));
    }
    // Both 0 and 254 give the same " Nera" text; any other value, such as 12, is shown as minutes
    // with two spaces before "Min.".
    EXPECT_EQ(supervisionText(0), QStringLiteral(" Nera"));
    EXPECT_EQ(supervisionText(254), QStringLiteral(" Nera"));
    EXPECT_EQ(supervisionText(12), QStringLiteral(" 12  Min."));
}

// The image is filled with blue first, so reading white at the corner proves the call paints the
// whole cell background itself rather than leaving the image as it was.
TEST(CheckGlyph, FramesAndTickSitWhereTheyShould)
{
    // RGB32 has no alpha, so pixelColor returns opaque colours that compare exactly with the
    // QColor values below.
    QImage img(21, 21, QImage::Format_RGB32);
    img.fill(Qt::blue);
    {
        // Each painter lives in its own block, so it is destroyed and the paint ends before any
        // pixel is read.
        QPainter p(&img);
        // Going by the three calls in this test, the third argument false draws the disabled look
        // and the fourth argument false leaves out the tick.
        DrawCheckBoxCell(&p, img.rect(), true, true);
    }
    // Box left and top = (21 - 11) / 2 = 5.
    EXPECT_EQ(img.pixelColor(6, 10), QColor(255, 255, 0)); // yellow, inside
    // The 11-pixel box spans 5 to 15 on both axes, so (5, 15) is its bottom-left corner.
    EXPECT_EQ(img.pixelColor(5, 15), QColor(255, 0, 255)); // magenta
    // Column 3 is two pixels left of the box, in its middle row.
    EXPECT_EQ(img.pixelColor(3, 10), QColor(Qt::black));   // black, outside
    EXPECT_EQ(img.pixelColor(7, 9), QColor(Qt::black));    // the tick
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));    // the window colour
    {
        QPainter p(&img);
        DrawCheckBoxCell(&p, img.rect(), true, false);
    }
    // The same image is painted over without the tick. (7, 9) now reads white, so the call
    // repaints the box interior and no earlier tick survives.
    EXPECT_EQ(img.pixelColor(7, 9), QColor(Qt::white)); // no tick
    {
        QPainter p(&img);
        DrawCheckBoxCell(&p, img.rect(), false, true);
    }
    // (1, 18) lies outside the 5..15 box, so the disabled look reaches past the box toward the
    // cell's corner.
    EXPECT_EQ(img.pixelColor(1, 18), QColor(192, 192, 192)); // disabled: grey with a cross
    EXPECT_NE(img.pixelColor(6, 10), QColor(255, 255, 0));
}

// wiringLabels gives four label slots, each with a shown flag and a text. For type 22 the third
// and fourth slots step by the board size: record 3 with board 4 reads Z7 (3+4) and Z11 (3+8), and
// with board 8 it reads Z11 and Z19. With expansion set, every slot repeats the record number.
// Type -1 shows all four slots as Z1 even though the record is 5.
TEST(WiringLabels, TypeAndInputDecideWhichShowAndWhatTheyRead)
{
    struct Case {
        int type, record, board;
        bool expansion;
        std::array<bool, 4> shown;
        std::array<const char*, 4> text;
    };
    const Case cases[] = {
        {0, 1, 4, false, {false, false, false, false}, {"Z1", "Z1", "Z1", "Z1"}},
        {3, 1, 4, false, {false, false, false, false}, {"Z1", "Z1", "Z1", "Z1"}},
        {1, 2, 4, false, {true, false, false, false}, {"Z2", "Z2", "Z2", "Z2"}},
        {7, 6, 4, false, {true, false, false, true}, {"Z2", "Z2", "Z2", "Z2"}},
        {13, 3, 8, false, {true, false, true, false}, {"Z3", "Z3", "Z3", "Z3"}},
        {17, 2, 4, false, {true, true, true, false}, {"Z2", "Z2", "Z6", "Z2"}},
        {22, 3, 4, false, {true, true, true, true}, {"Z3", "Z3", "Z7", "Z11"}},
        {22, 3, 8, false, {true, true, true, true}, {"Z3", "Z3", "Z11", "Z19"}},
        {22, 3, 4, true, {true, true, true, true}, {"Z3", "Z3", "Z3", "Z3"}},
        {-1, 5, 4, false, {true, true, true, true}, {"Z1", "Z1", "Z1", "Z1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ZoneLabels z = wiringLabels(c.type, c.record, c.board, c.expansion);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(z.shown[i], c.shown[i]) << i;
            // Text is checked only for shown slots, so the text of a hidden slot is free to be
            // anything.
            if (z.shown[i]) {
                EXPECT_EQ(z.text[i], QString::fromLatin1(c.text[i])) << i;
            }
        }
    }
    // Every type from 0 to 22 must map to a picture named "B" plus the type and load as a non-null
    // pixmap.
    for (int t = 0; t <= 22; ++t) {
        EXPECT_EQ(wiringPictureName(t), QStringLiteral("B%1").arg(t));
        EXPECT_FALSE(wiringPicture(t).pixmap.isNull());
    }
}

// The fixture adds nothing. Each test calls open with the same number it later passes to
// ModelProfile::forModel.
class GridLookTest : public GridFixture
{
};

TEST_F(GridLookTest, WirelessCellsFollowTheDeviceType)
{
    open(3);
    Table& d433 = table(u"CDSet_DeviceRadio");
    Table& d868 = table(u"CDSet_DeviceRadio800");
    // 433 MHz: a device of type 0 has no levels; channels by type.
    d433.setValue(0, u"_Tipo", 0);
    d433.setValue(0, u"_Batt", 5);
    EXPECT_EQ(look("DBGrid46", 0, QStringLiteral("_Batt")).text, QStringLiteral(" Nera"));
    EXPECT_EQ(look("DBGrid46", 0, QStringLiteral("_Segnale")).text, QStringLiteral(" Nera"));
    // Each entry gives a 433 MHz type and how many of the five input channels it has; type 9 has
    // none.
    const struct {
        int type;
        int channels;
    } types433[] = {{1, 3}, {2, 2}, {3, 1}, {4, 5}, {5, 1}, {6, 2}, {7, 5}, {8, 1}, {9, 0}};
    for (const auto& c : types433) {
        d433.setValue(1, u"_Tipo", c.type);
        for (int k = 1; k <= 5; ++k) {
            // Each channel column must be crossed exactly when it lies past the type's count and
            // must offer a list exactly when it lies within it. For example, type 2 gives lists on
            // inputs 1 and 2 and crosses on 3 to 5.
            const bool crossed =
                look("DBGrid46", 1, QStringLiteral("_Input%1").arg(k)).kind == CellKind::Crossed;
            EXPECT_EQ(crossed, k > c.channels) << "type " << c.type << " channel " << k;
            EXPECT_EQ(kind("DBGrid46", 1, QStringLiteral("_Input%1").arg(k)) == EditKind::List,
                      k <= c.channels);
        }
    }
    // After the loop, row 1 still has type 9, which has no channels, yet battery 9 is still drawn
    // as a 100% gauge, matching batteryGauge(9).
    d433.setValue(1, u"_Batt", 9);
    EXPECT_EQ(look("DBGrid46", 1, QStringLiteral("_Batt")).kind, CellKind::Gauge);
    EXPECT_EQ(look("DBGrid46", 1, QStringLiteral("_Batt")).percent, 100);
    // Receivers by record: the second half is the second receiver.
    const int half = ModelProfile::forModel(3).RadioDevices / 2;
    EXPECT_NE(look("DBGrid46", half - 1, QStringLiteral("_ExpNum")).background,
              look("DBGrid46", half, QStringLiteral("_ExpNum")).background);

    // 868 MHz: an empty device is crossed out in its levels, code and channels.
    form->findChild<QTabWidget*>(QStringLiteral("PageControl868"))->setCurrentIndex(2); // the devices' range
    // look takes table positions, so record 30 is found through findById and not taken as 29.
    const int pos = d868.findById(30);
    // Record 30 is left untouched, and all six of its level, code and channel cells are crossed.
    for (const char* f : {"_Batt", "_Segnale", "_ID_Radio", "_Input1", "_Input2", "_Input3"})
        EXPECT_EQ(look("DBGrid48", pos, QString::fromLatin1(f)).kind, CellKind::Crossed) << f;
    // For types 1 to 9 the crosses are the exact opposite of device868HasChannel in
    // DeviceTypesTest.NamesAndChannels. Type 12 is past that table and is crossed on every
    // channel.
    const struct {
        int type;
        std::array<bool, 3> crossed;
    } types868[] = {{1, {false, false, false}}, {2, {false, false, true}}, {3, {false, true, true}},
                    {4, {true, true, true}},    {7, {false, false, true}}, {9, {false, true, true}},
                    {12, {true, true, true}}};
    for (const auto& c : types868) {
        d868.setValue(pos, u"_Tipo", c.type);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(look("DBGrid48", pos, QStringLiteral("_Input%1").arg(k)).kind == CellKind::Crossed,
                      c.crossed[size_t(k - 1)])
                << "type " << c.type << " channel " << k;
        // The code column is crossed only for types above 9.
        EXPECT_EQ(look("DBGrid48", pos, QStringLiteral("_ID_Radio")).kind == CellKind::Crossed, c.type > 9);
    }
    // A learnt device that lost its signal, and one that has it.
    d868.setValue(pos, u"_Tipo", 2);
    d868.setValue(pos, u"_Segnale", 14);
    CellLook l = look("DBGrid48", pos, QStringLiteral("_ExpNum"));
    EXPECT_EQ(l.kind, CellKind::IconText);
    EXPECT_EQ(l.icon, 14);
    EXPECT_EQ(l.text, QStringLiteral("Nera"));
    // With signal 4 the icon changes and _ExpNum shows its stored text again. The signal column
    // reads 40%, between the 3 and 5 cases of the gauge table.
    d868.setValue(pos, u"_Segnale", 4);
    l = look("DBGrid48", pos, QStringLiteral("_ExpNum"));
    EXPECT_EQ(l.icon, 9);
    EXPECT_EQ(l.text, d868.text(pos, u"_ExpNum"));
    EXPECT_EQ(look("DBGrid48", pos, QStringLiteral("_Segnale")).text, QStringLiteral("Pakankamas % 40.0"));
}

// _Lunghezza_codici in ParVari row 0 decides how a user code is shown. With 0 it is shown as
// stored. With 1 only the first four characters show ("123456" becomes "1234"), and a code shorter
// than four shows as "----".
TEST_F(GridLookTest, UserCodesShowAsLongAsTheCodeLength)
{
    open(3);
    Table& users = table(u"CDSet_Utenti");
    Table& pv = table(u"CDSet_ParVari");
    const struct {
        int length;
        const char* code;
        const char* shown;
    } cases[] = {
        {0, "123456", "123456"}, {0, "12", "12"},     {1, "12", "----"},
        {1, "123456", "1234"},   {1, "4321", "4321"},
    };
    for (const auto& c : cases) {
        // The setting is changed between reads without reopening, so the grid must read it again
        // each time it shows the cell.
        pv.setValue(0, u"_Lunghezza_codici", c.length);
        users.setValue(1, u"_Codice", QString::fromLatin1(c.code));
        EXPECT_EQ(cell("DBGrid6", 1, QStringLiteral("_Codice")).data().toString(),
                  QString::fromLatin1(c.shown))
            << c.length << " " << c.code;
    }
    // After the loop the length setting is still 1. The Qt mask "9999;_" asks for four digits with
    // "_" as the blank, and setting the length to 0 widens it to six.
    EXPECT_EQ(cell("DBGrid6", 1, QStringLiteral("_Codice")).data(TableModel::InputMaskRole).toString(),
              QStringLiteral("9999;_"));
    pv.setValue(0, u"_Lunghezza_codici", 0);
    EXPECT_EQ(cell("DBGrid6", 1, QStringLiteral("_Codice")).data(TableModel::InputMaskRole).toString(),
              QStringLiteral("999999;_"));
}

// The index column decides which word shows. Index 5 shows row 5 of CDSet_Messaggi, not the stored
// "SENAS", and the cell draws as a pick list.
TEST_F(GridLookTest, MessagesShowTheWordTheirIndexNames)
{
    open(3);
    Table& inputs = table(u"CDSet_Ingressi");
    Table& words = table(u"CDSet_Messaggi");
    inputs.setValue(0, u"_Msg2", QStringLiteral("SENAS"));
    inputs.setValue(0, u"_IMsg2", 5);
    EXPECT_EQ(look("DBGrid10", 0, QStringLiteral("_Msg2")).text, words.text(5, u"_Messaggio"));
    EXPECT_EQ(look("DBGrid10", 0, QStringLiteral("_Msg2")).kind, CellKind::PickList);
    inputs.setValue(0, u"_IMsg2", words.count() + 3); // past the vocabulary: the stored text
    EXPECT_EQ(look("DBGrid10", 0, QStringLiteral("_Msg2")).text, QStringLiteral("SENAS"));

    // The output list and the input link lists show names built from the messages.
    Table& outputs = table(u"CDSet_Uscite");
    // The output name is built from the name and all four messages joined by single spaces. The
    // expected value adds each space whether or not a message is empty.
    EXPECT_EQ(look("DBGrid45", 1, QStringLiteral("_Nome")).text,
              outputs.text(1, u"_Nome") + QStringLiteral(" ") + outputs.text(1, u"_Msg1") +
                  QStringLiteral(" ") + outputs.text(1, u"_Msg2") + QStringLiteral(" ") +
                  outputs.text(1, u"_Msg3") + QStringLiteral(" ") + outputs.text(1, u"_Msg4"));
    Table& inLink = table(u"CDSet_InLink");
    // With output 0 current, the link view is emptied and one row with id 3 is added. The test
    // expects that row's name to begin with the name at input position 2 and a space.
    outputs.setCurrent(0);
    inLink.clearView();
    inLink.appendWithId(3);
    EXPECT_TRUE(look("DBGrid20", 0, QStringLiteral("_Nome"))
                    .text.startsWith(inputs.text(2, u"_Nome") + QLatin1Char(' ')));
}

// Phone column titles come from the phone book: column 2 of each of the three grids is titled with
// row 1's name. Once the book is cut to two rows, the column 5 title is empty.
TEST_F(GridLookTest, TitlesFollowThePhoneBookAndTheCurrentGroup)
{
    open(3);
    Table& phones = table(u"CDSet_Phone");
    phones.setValue(1, u"_Nome", QStringLiteral("JONAS"));
    // The column is looked up on tableModel and the header is read from model, so the test relies
    // on both using the same column numbers.
    auto title = [&](const char* g, const char* f) {
        DataGrid* d = grid(g);
        return d->model()
            ->headerData(d->tableModel()->columnOf(QString::fromLatin1(f)), Qt::Horizontal)
            .toString();
    };
    EXPECT_EQ(title("DBGrid11", "_TipoChiamataTel2"), QStringLiteral("JONAS"));
    EXPECT_EQ(title("DBGrid29", "_AssociaTel2"), QStringLiteral("JONAS"));
    EXPECT_EQ(title("DBGrid32", "_Tel2"), QStringLiteral("JONAS"));
    // Rows are removed from the end until two are left.
    while (phones.count() > 2)
        phones.remove(phones.count() - 1);
    EXPECT_EQ(title("DBGrid11", "_TipoChiamataTel5"), QString()); // the book is shorter

    Table& groups = table(u"CDSet_Group");
    // These grid titles follow the current row of another table: the name, then its first message
    // in brackets. An empty message still leaves "()".
    groups.setCurrent(1);
    groups.setValue(1, u"_Msg1", QString());
    EXPECT_EQ(title("DBGrid21", "_Nome"), groups.text(1, u"_Nome") + QStringLiteral(" ()"));
    Table& areas = table(u"CDSet_Parziali");
    areas.setCurrent(0);
    areas.setValue(0, u"_Msg1", QStringLiteral("BUTAS"));
    EXPECT_EQ(title("DBGrid7", "_Nome"), areas.text(0, u"_Nome") + QStringLiteral(" (BUTAS)"));
}

// Model 1 is used. Row 0 gets value-list item 7 as its function and row 1 gets item 1. Both are
// written as ChangeOrigin::User, the same origin the edits in GridEditTest use.
TEST_F(GridLookTest, CheckGlyphsAreOnlyOnWhereTheRowAllowsThem)
{
    open(1);
    Table& inputs = table(u"CDSet_Ingressi");
    const QString arming = valueList(1).textAt(7);
    inputs.setValue(0, u"_FuncIngresso", arming, ChangeOrigin::User);
    inputs.setValue(1, u"_FuncIngresso", valueList(1).textAt(1), ChangeOrigin::User);
    EXPECT_TRUE(look("DBGrid26", 0, QStringLiteral("_Pz2")).enabled);
    EXPECT_FALSE(look("DBGrid26", 1, QStringLiteral("_Pz2")).enabled);
    EXPECT_EQ(kind("DBGrid26", 1, QStringLiteral("_Pz2")), EditKind::None);
    EXPECT_NE(look("DBGrid26", 0, QStringLiteral("_Pz6")).kind, CellKind::Check); // model 1 has 4 areas
    // On row 1 the _LinkUser cell cannot be edited and is drawn filled instead.
    EXPECT_EQ(kind("DBGrid26", 1, QStringLiteral("_LinkUser")), EditKind::None);
    EXPECT_EQ(look("DBGrid26", 1, QStringLiteral("_LinkUser")).kind, CellKind::Filled);
    // Users: areas 5..8 are drawn off on four-area models.
    EXPECT_TRUE(look("DBGrid6", 0, QStringLiteral("_Pz4")).enabled);
    EXPECT_FALSE(look("DBGrid6", 0, QStringLiteral("_Pz5")).enabled);
    // Outputs: phones are ticked only for the call and multi-function outputs.
    Table& outputs = table(u"CDSet_Uscite");
    // textOfCode picks a list entry by its one-character code, so the cases below do not depend on
    // the list's words.
    const ValueList& v9 = valueList(9, 1);
    const struct {
        int code;
        bool on;
    } functions[] = {{'P', true}, {'W', true}, {'I', false}, {'-', false}};
    for (const auto& f : functions) {
        outputs.setValue(2, u"_FunzioneUscita", v9.textOfCode(f.code), ChangeOrigin::User);
        EXPECT_EQ(look("DBGrid29", 2, QStringLiteral("_AssociaTel1")).enabled, f.on) << char(f.code);
        EXPECT_EQ(kind("DBGrid29", 2, QStringLiteral("_AssociaTel1")) == EditKind::Toggle, f.on)
            << char(f.code);
    }
    // Contact ID events that report nothing choosable.
    for (int record : {1, 5, 22, 23, 24}) {
        const bool blank = record != 24; // 24 only on model 7
        // Records 1, 5, 22 and 23 are drawn blank in _Tel1, lock their _CodiceIDC cell and name
        // themselves "Nera". On this model record 24 is none of these.
        EXPECT_EQ(look("DBGrid31", record - 1, QStringLiteral("_Tel1")).kind == CellKind::Blank, blank)
            << record;
        EXPECT_EQ(kind("DBGrid31", record - 1, QStringLiteral("_CodiceIDC")) == EditKind::None, blank)
            << record;
        if (blank) {
            EXPECT_EQ(look("DBGrid31", record - 1, QStringLiteral("_Nome")).text, QStringLiteral("Nera"));
        }
    }
}

// On model 1 the name column's icon follows each input's type, keypad use and module state. Input
// 2 gets a new type, keypad 0's first key names input 3, and module 0 starts disabled.
TEST_F(GridLookTest, StatusIconsAndZoneBandsOfModelOne)
{
    open(1);
    Table& inputs = table(u"CDSet_Ingressi");
    Table& modules = table(u"CDSet_ExpIngressi");
    Table& keypads = table(u"CDSet_Tastiere");
    // The record numbers below are worked out from this profile, so the test first checks that it
    // has four board inputs and at least one module.
    const ModelProfile p = ModelProfile::forModel(1);
    ASSERT_EQ(p.BoardInputs, 4);
    ASSERT_GE(p.InputModules, 1);
    inputs.setValue(1, u"_TipoIngresso", v2(3), ChangeOrigin::User);
    keypads.setValue(0, u"_M1", inputs.text(2, u"_Nome"));
    modules.setValue(0, u"_Enable", false);
    const struct {
        int record;
        int icon;
    } before[] = {{1, 3}, {2, 9}, {3, 29}, {5, 14}, {4 + p.InputModules * 8 + 1, 14}};
    // Record 5 is the first module input. 4 + InputModules*8 + 1 is the first record after the
    // board and eight inputs per module. Both show icon 14 while the module is off.
    for (const auto& c : before)
        EXPECT_EQ(look("DBGrid15", c.record - 1, QStringLiteral("_Nome")).icon, c.icon) << c.record;
    // Enabling the module changes record 5's icon from 14 to 30.
    modules.setValue(0, u"_Enable", true);
    EXPECT_EQ(look("DBGrid15", 4, QStringLiteral("_Nome")).icon, 30);
    const QStringList messages{inputs.text(0, u"_Msg1"), inputs.text(0, u"_Msg2"), inputs.text(0, u"_Msg3"),
                               inputs.text(0, u"_Msg4")};
    // In this grid the name column of input 1 shows only its four messages joined by spaces,
    // without the _Nome text.
    EXPECT_EQ(look("DBGrid15", 0, QStringLiteral("_Nome")).text, messages.join(QLatin1Char(' ')));
    EXPECT_EQ(look("DBGrid27", 0, QStringLiteral("_Nome")).icon, 7);

    // Bands mark the zones a double or triple type holds, while no module is enabled.
    modules.setValue(0, u"_Enable", false);
    // Inputs 3 and 7 get the same triple-zone type and input 1 a single-zone type. The
    // light-yellow band marks only the zone cells, and the single zone stays a plain pick list.
    inputs.setValue(2, u"_TipoIngresso", v2(22));
    inputs.setValue(6, u"_TipoIngresso", v2(22));
    inputs.setValue(0, u"_TipoIngresso", v2(5));
    EXPECT_EQ(look("DBGrid15", 2, QStringLiteral("_TipoIngresso")).background, QColor(255, 255, 128));
    EXPECT_EQ(look("DBGrid15", 6, QStringLiteral("_TipoIngresso")).background, QColor(255, 255, 128));
    EXPECT_EQ(look("DBGrid15", 0, QStringLiteral("_TipoIngresso")).kind, CellKind::PickList); // single zone
    // Enabling the module removes the band from input 3, which becomes a pick list again.
    modules.setValue(0, u"_Enable", true);
    EXPECT_EQ(look("DBGrid15", 2, QStringLiteral("_TipoIngresso")).kind, CellKind::PickList);
}

// On model 7, each case writes one value into _Tel3 of a system event. Records 19 and 23 strike
// the values shown with "Call" but not "SMS" alone. Records 15 and 16 strike every value shown,
// and records 14 and 18 strike none.
TEST_F(GridLookTest, SystemEventCallsThePanelDoesNotMakeAreStruckThrough)
{
    open(7);
    Table& events = table(u"CDSet_Eventi_Sistema");
    const struct {
        int record;
        const char* value;
        bool struck;
    } cases[] = {
        {19, "Call", true}, {23, "Call + SMS", true}, {19, "SMS", false},  {18, "Call", false},
        {15, "Nera", true}, {16, "SMS", true},        {14, "Call", false},
    };
    // Strike and the red foreground always go together, so one flag covers both checks.
    for (const auto& c : cases) {
        events.setValue(c.record - 1, u"_Tel3", QString::fromLatin1(c.value));
        const CellLook l = look("DBGrid32", c.record - 1, QStringLiteral("_Tel3"));
        EXPECT_EQ(l.strike, c.struck) << c.record << " " << c.value;
        EXPECT_EQ(l.foreground == QColor(255, 0, 0), c.struck) << c.record;
    }
    // The name cell is struck too on record 15 (position 14) but not on record 14.
    EXPECT_TRUE(look("DBGrid32", 14, QStringLiteral("_Nome")).strike);
    EXPECT_FALSE(look("DBGrid32", 13, QStringLiteral("_Nome")).strike);
}

} // namespace
