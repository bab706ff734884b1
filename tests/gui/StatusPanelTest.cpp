// The live status panel: crafted status images decoded into its lamps, gauges, bars and 868 MHz
// arrays; the names it takes from the device table; the lamps' tooltip and its hide timer.

#include "data/Database.h"
#include "panel-sim/SimPanel.h"
#include "status/StatusGauge.h"
#include "status/TPannello112.h"
#include "status/TkvALed.h"
#include "transfer/StatusImage.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QStyleOptionViewItem>
#include <QHash>
#include <QMap>

#include <map>

namespace qor {
namespace {

// Upper bound for polls; the tooltip hides after 2000 ms, well inside it.
constexpr int kWaitMs = 5000;

using Bytes = std::map<int, quint8>;

// A 448-byte image with the given bytes set, served by the simulator as the seven status records
// and stored record by record as the live status step stores them.
StatusDecoded decodeThroughRecords(const Bytes& bytes)
{
    // Bytes not listed stay zero; each offset must lie inside the image.
    QByteArray img(StatusImage::kSize, '\0');
    for (const auto& [offset, value] : bytes)
        img[offset] = char(value);
    // The image is cut into kRecords slices of kRecordSize, slice r covering offsets r*kRecordSize
    // onward; the first argument 1 is used both when setting and when reading back.
    SimPanel sim;
    for (int r = 0; r < StatusImage::kRecords; ++r)
        sim.setRecord(1, r, img.mid(r * StatusImage::kRecordSize, StatusImage::kRecordSize));
    StatusImage image;
    // Every record is stored before decoded is read, as the decoding covers the whole image.
    for (int r = 0; r < StatusImage::kRecords; ++r)
        image.storeRecord(r, sim.record(1, r));
    return image.decoded;
}

// Relies on each lamp having its own object name; the set holds the names of lamps whose value is
// on.
QSet<QString> litLamps(const TPannello112& panel)
{
    QSet<QString> lit;
    for (const TkvALed* led : panel.findChildren<TkvALed*>())
        if (led->value())
            lit << led->objectName();
    return lit;
}

// ---------------------------------------------------------------------------------------------
// Lamps

struct LampCase {
    const char* what;
    Bytes bytes;
    QSet<QString> lit;
};

// Lets gtest print a case by its label instead of its raw bytes.
void PrintTo(const LampCase& c, std::ostream* os)
{
    *os << c.what;
}

class StatusLampTest : public ::testing::TestWithParam<LampCase> {};

// The set must match exactly, so a lamp lit by a neighbouring bit fails the case as much as a
// missing one.
TEST_P(StatusLampTest, ImageLightsExactlyItsLamps)
{
    const LampCase& c = GetParam();
    TPannello112 panel;
    panel.showStatus(decodeThroughRecords(c.bytes));
    EXPECT_EQ(litLamps(panel), c.lit);
    // Lamps of the status panel never blink.
    for (const TkvALed* led : panel.findChildren<TkvALed*>())
        ASSERT_FALSE(led->isBlinking()) << led->objectName().toStdString();
}

QSet<QString> names(std::initializer_list<const char*> l)
{
    QSet<QString> s;
    for (const char* n : l)
        s << QString::fromLatin1(n);
    return s;
}

// As the cases read: input n is bit (n-1)%8 of byte (n-1)/8 (input 10: byte 1, mask 0x02); outputs
// start at byte 8; tampers are bits 0 to 2 of byte 59 and mains is bit 3 of byte 58; 433 device
// d's state is byte 63+d, with T as bit 7, S as bit 6, C3 as bit 2 (0x44 on device 17), bit 5
// unused, and 0xFF turning the device off.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusLampTest,
    ::testing::Values(
        LampCase{"nothing", {}, {}},
        LampCase{"inputs 1 and 64", {{0, 0x01}, {7, 0x80}}, names({"LedInput1", "LedInput64"})},
        LampCase{"input 10", {{1, 0x02}}, names({"LedInput10"})},
        LampCase{"outputs 1, 16, 17", {{8, 0x01}, {9, 0x80}, {10, 0x01}}, names({"LedOutput1", "LedOutput16", "LedOutput17"})},
        LampCase{"output 17 is bit 0 only", {{10, 0xFE}}, {}},
        LampCase{"all tampers", {{59, 0x07}}, names({"LedPanelTamper", "LedLineTamper", "LedModuleTamper"})},
        LampCase{"line tamper", {{59, 0x02}}, names({"LedLineTamper"})},
        LampCase{"mains failure", {{58, 0x08}}, names({"LedMains"})},
        LampCase{"GSM and battery levels light nothing", {{58, 0x77}}, {}},
        LampCase{"433 device 1 tamper", {{64, 0x80}}, names({"Led433T_1"})},
        LampCase{"433 device 17 supervision and C3", {{80, 0x44}}, names({"Led433S_17", "Led433C3_17"})},
        LampCase{"433 device 64 all but T", {{127, 0x5F}}, names({"Led433S_64", "Led433C1_64", "Led433C2_64", "Led433C3_64", "Led433C4_64", "Led433C5_64"})},
        LampCase{"433 bit 5 is not used", {{70, 0x20}}, {}},
        LampCase{"433 state 0xFF switches the device off", {{65, 0xFF}}, {}}),
    [](const auto& instance) {
        // Each character that is not a letter or digit becomes '_' so gtest accepts the name, e.g.
        // "inputs 1 and 64" becomes "inputs_1_and_64"; labels must stay unique after this.
        QString n = QString::fromLatin1(instance.param.what);
        n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return n.toStdString();
    });

TEST(StatusPanelTest, LampColoursAndStyles)
{
    TPannello112 panel;
    // Input, output and 433 lamps use the palette's highlight colour when off, so it is read from
    // the same panel.
    const QColor highlight = panel.palette().color(QPalette::Highlight);
    struct {
        TkvALed* led;
        QColor on;
        QColor off;
        TkvALed::TLEDStyle style;
    } expected[] = {
        {panel.inputLamp(1), {255, 0, 0}, highlight, TkvALed::LEDSmall},
        {panel.outputLamp(17), {255, 255, 0}, highlight, TkvALed::LEDHorizontal},
        {panel.stateLamp(TPannello112::Mains), {255, 0, 0}, {0, 255, 0}, TkvALed::LEDSmall},
        {panel.radio433Lamp(5, TPannello112::LampT), {253, 223, 15}, highlight, TkvALed::LEDHorizontal},
        {panel.radio433Lamp(5, TPannello112::LampC5), {253, 223, 15}, highlight, TkvALed::LEDSmall},
    };
    for (const auto& e : expected) {
        ASSERT_NE(e.led, nullptr);
        SCOPED_TRACE(e.led->objectName().toStdString());
        EXPECT_EQ(e.led->trueColor(), e.on);
        EXPECT_EQ(e.led->falseColor(), e.off);
        EXPECT_EQ(e.led->ledStyle(), e.style);
        // None of these lamps is set to blink.
        EXPECT_FALSE(e.led->blink());
    }
}

// ---------------------------------------------------------------------------------------------
// Gauges, texts and bars

struct GaugeCase {
    quint8 power;
    double gsm;
    const char* gsmLabel;
    double battery;
    const char* batteryLabel;
};

void PrintTo(const GaugeCase& c, std::ostream* os)
{
    *os << "power byte " << int(c.power);
}

class StatusGaugeTest : public ::testing::TestWithParam<GaugeCase> {};

// Byte 58 carries both gauges and also the mains bit, which is why 0x5B and 0x7F light mains as
// well.
TEST_P(StatusGaugeTest, PowerByteDrawsBothGauges)
{
    const GaugeCase& c = GetParam();
    TPannello112 panel;
    panel.showStatus(decodeThroughRecords({{58, c.power}}));
    EXPECT_EQ(panel.gsmGauge()->percent(), c.gsm);
    EXPECT_EQ(panel.gsmGauge()->label(), QString::fromLatin1(c.gsmLabel));
    EXPECT_EQ(panel.batteryGauge()->percent(), c.battery);
    EXPECT_EQ(panel.batteryGauge()->label(), QString::fromLatin1(c.batteryLabel));
}

// As the cases read, the low three bits give the GSM level in steps of 25 (0x5B: 3, 75 %) and bits
// 4 to 6 give the battery in steps of 20 (0x5B: 5, 100; 0x7F: 7, 140). The GSM label has "%"
// before the value and the battery label a bare space.
INSTANTIATE_TEST_SUITE_P(Cases, StatusGaugeTest,
                         ::testing::Values(GaugeCase{0x00, 0, "% 0.0", 0, " 0.0"},
                                           GaugeCase{0x04, 100, "% 100.0", 0, " 0.0"},
                                           // Levels above 4 are shown as sent.
                                           GaugeCase{0x07, 175, "% 175.0", 0, " 0.0"},
                                           GaugeCase{0x5B, 75, "% 75.0", 100, " 100.0"},
                                           GaugeCase{0x7F, 175, "% 175.0", 140, " 140.0"}));

struct LevelCase {
    quint8 level;
    int battery;
    const char* batteryText;
    int signal;
    const char* signalText;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << "level byte " << int(c.level);
}

class StatusLevelBarTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(StatusLevelBarTest, LevelByteSetsBothBarsOf433Device)
{
    const LevelCase& c = GetParam();
    TPannello112 panel;
    // 433 device d's level byte sits at 127+d, here offset 160 for device 33.
    panel.showStatus(decodeThroughRecords({{127 + 33, c.level}}));
    EXPECT_EQ(panel.radio433Battery(33)->value(), c.battery);
    EXPECT_EQ(panel.radio433Battery(33)->labelText(), QString::fromLatin1(c.batteryText));
    EXPECT_EQ(panel.radio433Signal(33)->value(), c.signal);
    EXPECT_EQ(panel.radio433Signal(33)->labelText(), QString::fromLatin1(c.signalText));
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusLevelBarTest,
                         ::testing::Values(LevelCase{0x00, 10, "10%", 0, "??"},
                                           LevelCase{0xAA, 100, "100%", 100, "100%"},
                                           LevelCase{0xB0, 10, "10%", 0, "??"},
                                           LevelCase{0x39, 100, "100%", 30, "30%"},
                                           LevelCase{0x58, 90, "90%", 50, "50%"},
                                           LevelCase{0x1B, 0, "??", 10, "10%"}));

TEST(StatusPanelTest, StartsEmpty)
{
    TPannello112 panel;
    EXPECT_TRUE(litLamps(panel).isEmpty());
    // Before any image, operator and credit show a placeholder starting with "---", and the 433
    // bar labels show "...".
    EXPECT_TRUE(panel.operatorName().startsWith(QStringLiteral("---")));
    EXPECT_TRUE(panel.credit().startsWith(QStringLiteral("---")));
    EXPECT_EQ(panel.radio433Battery(1)->labelText(), QStringLiteral("..."));
    EXPECT_EQ(panel.radio433Signal(64)->labelText(), QStringLiteral("..."));
    EXPECT_EQ(panel.devices868().size(), 64u);
    EXPECT_EQ(panel.sirens868().size(), 8u);
    EXPECT_EQ(panel.remotes868().size(), 40u);
    // Until names are loaded, 868 rows are named "--" followed by their 1-based number.
    EXPECT_EQ(panel.devices868()[0].name, QStringLiteral("--1"));
    EXPECT_EQ(panel.remotes868()[39].name, QStringLiteral("--40"));
    for (const Radio868Row& r : panel.devices868()) {
        // All seven flags are true at rest; a set state bit turns a flag false, as the 868 cases
        // show.
        EXPECT_EQ(r.flags, (std::array<bool, 7>{true, true, true, true, true, true, true}));
        EXPECT_EQ(r.battery, 0);
        EXPECT_EQ(r.signal, 0);
    }
}

TEST(StatusPanelTest, OperatorAndCreditTexts)
{
    Bytes b;
    const QByteArray op("TELE2 LT");
    // The operator text starts at byte 11, right after the outputs' bytes.
    for (int i = 0; i < op.size(); ++i)
        b[11 + i] = quint8(op[i]);
    const QByteArray credit("12.50");
    for (int i = 0; i < credit.size(); ++i)
        b[44 + i] = quint8(credit[i]);
    TPannello112 panel;
    panel.showStatus(decodeThroughRecords(b));
    EXPECT_EQ(panel.operatorName(), QStringLiteral("TELE2 LT"));
    // The credit is shown with a space and the euro sign appended.
    EXPECT_EQ(panel.credit(), QStringLiteral("12.50 ") + QChar(0x20AC));
}

// ---------------------------------------------------------------------------------------------
// 868 MHz arrays

struct Row868Case {
    const char* what;
    Bytes bytes;
    RadioGridKind grid;
    int row; // 1-based
    std::array<bool, 5> flags; // T, S, C1, C2, C3
    int battery;
    int signal;
};

void PrintTo(const Row868Case& c, std::ostream* os)
{
    *os << c.what;
}

class Status868Test : public ::testing::TestWithParam<Row868Case> {};

TEST_P(Status868Test, StateAndLevelBytesFillTheRow)
{
    const Row868Case& c = GetParam();
    TPannello112 panel;
    panel.showStatus(decodeThroughRecords(c.bytes));
    const auto& rows = c.grid == RadioGridKind::Devices ? panel.devices868()
                       : c.grid == RadioGridKind::Sirens ? panel.sirens868()
                                                         : panel.remotes868();
    // Rows are 1-based in the case and 0-based in the arrays.
    const Radio868Row& r = rows[size_t(c.row - 1)];
    // The remotes' grid has no state columns, so only the levels of remotes are compared.
    if (c.grid != RadioGridKind::Remotes) {
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(r.flags[size_t(k)], c.flags[size_t(k)]) << "flag " << k;
    }
    EXPECT_EQ(r.battery, c.battery);
    EXPECT_EQ(r.signal, c.signal);
}

constexpr std::array<bool, 5> kAllTrue{true, true, true, true, true};

// Offsets follow the device table's record order: state byte = 191 + record and level byte = 319 +
// record. Device 1 is record 25 (state 216, level 344), siren 5 is record 77 (268, 396), remote 21
// is record 57 (level 376). A set T bit (0x80) clears the T flag, while 0xFF leaves every flag
// true.
INSTANTIATE_TEST_SUITE_P(
    Cases, Status868Test,
    ::testing::Values(
        // Empty level bytes read as battery 10, signal unknown (0).
        Row868Case{"device 1 zero", {}, RadioGridKind::Devices, 1, kAllTrue, 10, 0},
        Row868Case{"device 1 T only", {{216, 0x80}}, RadioGridKind::Devices, 1, {false, true, true, true, true}, 10, 0},
        Row868Case{"device 1 0xFF", {{216, 0xFF}}, RadioGridKind::Devices, 1, kAllTrue, 10, 0},
        Row868Case{"device 33 contacts", {{272, 0x07}, {400, 0x35}}, RadioGridKind::Devices, 33, {true, true, false, false, false}, 60, 30},
        Row868Case{"device 64 levels", {{431, 0xA9}}, RadioGridKind::Devices, 64, kAllTrue, 100, 100},
        Row868Case{"siren 1 S", {{212, 0x40}, {340, 0x12}}, RadioGridKind::Sirens, 1, {true, false, true, true, true}, 30, 10},
        Row868Case{"siren 5 T", {{268, 0x80}, {396, 0xB0}}, RadioGridKind::Sirens, 5, {false, true, true, true, true}, 10, 0},
        Row868Case{"remote 20", {{339, 0x44}}, RadioGridKind::Remotes, 20, kAllTrue, 50, 40},
        Row868Case{"remote 21", {{376, 0x2C}}, RadioGridKind::Remotes, 21, kAllTrue, 0, 20}),
    [](const auto& instance) {
        QString n = QString::fromLatin1(instance.param.what);
        n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return n.toStdString();
    });

// ---------------------------------------------------------------------------------------------
// Names and tooltips from the tables

class StatusTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Table& m = db.master();
        // A master record with _ID 1 is added before the panel is pointed at the three detail
        // tables.
        m.setValue(m.append(), u"_ID", 1);
        panel.setDataSource_Ingressi(&db.table(u"CDSet_Ingressi"));
        panel.setDataSource_Uscite(&db.table(u"CDSet_Uscite"));
        panel.setDataSource_RadioDevice800(&db.table(u"CDSet_DeviceRadio800"));
    }

    void addDevices(int count)
    {
        // Records get ids 1 to count, each named "R" with its id, so a shown name tells which
        // record it came from.
        Table& t = db.table(u"CDSet_DeviceRadio800");
        for (int i = 1; i <= count; ++i)
            t.setValue(t.appendWithId(i), u"_Nome", QStringLiteral("R%1").arg(i));
    }

    void addRows(const char16_t* table, int count)
    {
        // Each record gets four messages "m<id>.<k>", which the tooltip shows joined by spaces.
        Table& t = db.table(table);
        for (int i = 1; i <= count; ++i) {
            const int pos = t.appendWithId(i);
            for (int k = 1; k <= 4; ++k)
                t.setValue(pos, QStringLiteral("_Msg%1").arg(k), QStringLiteral("m%1.%2").arg(i).arg(k));
        }
    }

    // The mouse entering a lamp at (x, y) of the lamp.
    static void enter(TkvALed* led, QPoint at)
    {
        // The window position is given as the local one; the global position is mapped from the
        // lamp, and the event is delivered synchronously.
        QEnterEvent e(at, at, led->mapToGlobal(at));
        QCoreApplication::sendEvent(led, &e);
    }

    Database db;
    TPannello112 panel;
};

TEST_F(StatusTablesTest, UpDateFlagLoadsTheNamesByRecord)
{
    addDevices(112);
    // Writing true reloads the names and the flag reads back false afterwards, so it works as a
    // trigger, not a stored state.
    panel.setUpDateFlag(true);
    EXPECT_FALSE(panel.UpDateFlag());
    EXPECT_FALSE(panel.property("UpDateFlag").toBool());
    const struct {
        RadioGridKind grid;
        int row;
        const char* name;
    } expected[] = {
        {RadioGridKind::Remotes, 1, "R1"},   {RadioGridKind::Remotes, 20, "R20"}, {RadioGridKind::Remotes, 21, "R57"},
        {RadioGridKind::Remotes, 40, "R76"}, {RadioGridKind::Sirens, 1, "R21"},   {RadioGridKind::Sirens, 4, "R24"},
        {RadioGridKind::Sirens, 5, "R77"},   {RadioGridKind::Sirens, 8, "R80"},   {RadioGridKind::Devices, 1, "R25"},
        {RadioGridKind::Devices, 32, "R56"}, {RadioGridKind::Devices, 33, "R81"}, {RadioGridKind::Devices, 64, "R112"},
    };
    for (const auto& e : expected) {
        const auto& rows = e.grid == RadioGridKind::Devices ? panel.devices868()
                           : e.grid == RadioGridKind::Sirens ? panel.sirens868()
                                                             : panel.remotes868();
        EXPECT_EQ(rows[size_t(e.row - 1)].name, QString::fromLatin1(e.name)) << int(e.grid) << " row " << e.row;
    }
}

TEST_F(StatusTablesTest, AShortDeviceTableLeavesThePlaceholders)
{
    addDevices(112);
    panel.setUpDateFlag(true);
    // Another installation with only 30 records: nothing of the previous names is left behind.
    db.table(u"CDSet_DeviceRadio800").clearView();
    addDevices(30);
    panel.setUpDateFlag(true);
    EXPECT_EQ(panel.remotes868()[19].name, QStringLiteral("R20"));
    EXPECT_EQ(panel.sirens868()[3].name, QStringLiteral("R24"));
    // Devices 1 to 6 come from records 25 to 30; from device 7 on no record exists, so the
    // placeholder comes back.
    EXPECT_EQ(panel.devices868()[5].name, QStringLiteral("R30"));
    EXPECT_EQ(panel.devices868()[6].name, QStringLiteral("--7"));
    EXPECT_EQ(panel.devices868()[63].name, QStringLiteral("--64"));
    EXPECT_EQ(panel.remotes868()[20].name, QStringLiteral("--21"));
    EXPECT_EQ(panel.sirens868()[4].name, QStringLiteral("--5"));

    // Writing false, or having no table, reloads nothing.
    db.table(u"CDSet_DeviceRadio800").setValue(0, u"_Nome", QStringLiteral("changed"));
    // Record 1 was renamed, yet remote 1 keeps "R1": false triggers no reload.
    panel.setUpDateFlag(false);
    EXPECT_EQ(panel.remotes868()[0].name, QStringLiteral("R1"));
    // With no table set, true reloads nothing and the old names remain.
    panel.setDataSource_RadioDevice800(nullptr);
    panel.setUpDateFlag(true);
    EXPECT_EQ(panel.remotes868()[0].name, QStringLiteral("R1"));
}

// Pixels of one 868 MHz grid cell, painted by the grid's delegate, that differ from the base colour.
int paintedPixels(RadioStatusGrid* grid, int row, int column)
{
    // The image is exactly the cell's size and filled with the base colour, so any pixel that
    // differs was drawn by the delegate; 0 means the cell was left blank.
    const QSize size(grid->columnWidth(column), grid->rowHeight(row));
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.palette = grid->palette();
    option.font = grid->font();
    const QColor base = option.palette.color(QPalette::Base);
    QImage img(size, QImage::Format_ARGB32);
    img.fill(base);
    {
        QPainter p(&img);
        grid->itemDelegate()->paint(&p, option, grid->statusModel()->index(row, column));
    }
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) != base;
    return n;
}

// The panel reports every slot; a slot whose device type is 0 holds nothing enrolled and shows no
// state and no levels (as a 433 MHz device the panel does not report), only its name.
TEST_F(StatusTablesTest, DevicesOfTypeZeroShowEmptyCells)
{
    addDevices(112);
    Table& devices = db.table(u"CDSet_DeviceRadio800");
    // setValue takes a 0-based position, so position 24 is record 25; every other record keeps
    // device type 0.
    devices.setValue(24, u"_Tipo", 3); // record 25: device 1
    devices.setValue(20, u"_Tipo", 4); // record 21: siren 1
    devices.setValue(0, u"_Tipo", 1);  // record 1: remote control 1
    panel.setUpDateFlag(true);
    Bytes bytes;
    // Both level bytes of each pair are set, so the type-0 second slot has levels too and only its
    // type keeps it blank.
    for (int k = 0; k < 2; ++k) {
        bytes[340 + k] = 0x58; // sirens 1, 2
        bytes[344 + k] = 0x58; // devices 1, 2
        bytes[320 + k] = 0x58; // remote controls 1, 2
    }
    panel.showStatus(decodeThroughRecords(bytes));

    const struct {
        RadioStatusGrid* grid;
        int columns;
        const char* enrolledName;
        const char* emptyName;
    } grids[] = {
        {panel.devicesGrid(), 8, "R25", "R26"},
        {panel.sirensGrid(), 5, "R21", "R22"},
        {panel.remotesGrid(), 3, "R1", "R2"},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.enrolledName);
        RadioStatusModel* m = g.grid->statusModel();
        // Model row 0 is the heading, so row 1 is the first slot and row 2 the second.
        EXPECT_EQ(m->index(1, 0).data().toString(), QString::fromLatin1(g.enrolledName));
        EXPECT_EQ(m->index(2, 0).data().toString(), QString::fromLatin1(g.emptyName));
        EXPECT_GT(paintedPixels(g.grid, 2, 0), 0) << "the name stays";
        for (int c = 1; c < g.columns; ++c) {
            SCOPED_TRACE(c);
            EXPECT_TRUE(m->index(1, c).data().isValid());
            EXPECT_GT(paintedPixels(g.grid, 1, c), 0);
            EXPECT_FALSE(m->index(2, c).data().isValid());
            EXPECT_EQ(paintedPixels(g.grid, 2, c), 0);
        }
    }
}

TEST_F(StatusTablesTest, HoveringALampShowsItsMessagesThenHidesThem)
{
    addRows(u"CDSet_Ingressi", 10);
    addRows(u"CDSet_Uscite", 3);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QLabel* hint = panel.tooltipLabel();
    EXPECT_FALSE(hint->isVisible());
    // The tooltip hides 2000 ms after it is shown.
    EXPECT_EQ(panel.tooltipTimer()->interval(), 2000);

    TkvALed* lamp = panel.inputLamp(7);
    enter(lamp, QPoint(3, 4));
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("m7.1 m7.2 m7.3 m7.4"));
    auto* box = panel.findChild<QWidget*>(QStringLiteral("GroupBoxInputs"));
    ASSERT_NE(box, nullptr);
    // The tooltip appears 10 pixels right of and below the pointer, in panel coordinates, mapped
    // through the inputs group box.
    EXPECT_EQ(hint->pos(), box->mapTo(&panel, lamp->mapTo(box, QPoint(3, 4)) + QPoint(10, 10)));
    EXPECT_TRUE(panel.tooltipTimer()->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hint->isVisible(); }, kWaitMs));

    // Outputs read the outputs table.
    enter(panel.outputLamp(2), QPoint(1, 1));
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("m2.1 m2.2 m2.3 m2.4"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hint->isVisible(); }, kWaitMs));

    // Beyond the last record nothing is shown.
    enter(panel.inputLamp(11), QPoint(1, 1));
    enter(panel.outputLamp(4), QPoint(1, 1));
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(panel.tooltipTimer()->isActive());
}

// ---------------------------------------------------------------------------------------------
// Tabs, grids and gauge painting

TEST(StatusPanelTest, ActiveWirelessTabIsHighlighted)
{
    TPannello112 panel;
    QTabWidget* tabs = panel.radioTabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("433Mhz"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("868Mhz"));
    // The current tab's text colour differs from the other's, and it moves with the current tab.
    const QColor first = tabs->tabBar()->tabTextColor(0);
    EXPECT_NE(first, tabs->tabBar()->tabTextColor(1));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->tabBar()->tabTextColor(1), first);
    EXPECT_NE(tabs->tabBar()->tabTextColor(0), first);
}

TEST(StatusPanelTest, GridModelsHaveHeadingRowAndPassTheModelTester)
{
    TPannello112 panel;
    const struct {
        RadioStatusGrid* grid;
        int rows;
        QStringList headings;
    } grids[] = {
        {panel.devicesGrid(), 65, {"IRENGINYS", "T", "S", "C1", "C2", "C3", "", ""}},
        {panel.sirensGrid(), 9, {"SIRENA", "T", "S", "", ""}},
        {panel.remotesGrid(), 41, {"PULTELIS", "", ""}},
    };
    for (const auto& g : grids) {
        RadioStatusModel* m = g.grid->statusModel();
        // Fatal mode aborts at the first inconsistency the tester finds in the model.
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // One heading row plus 64 devices, 8 sirens or 40 remotes.
        EXPECT_EQ(m->rowCount(), g.rows);
        ASSERT_EQ(m->columnCount(), g.headings.size());
        for (int c = 0; c < m->columnCount(); ++c)
            EXPECT_EQ(m->heading(c), g.headings[c]);
    }
    Radio868Status s;
    s.flags.fill(true);
    s.flags[0] = false;
    s.battery = 70;
    s.signal = 20;
    // Device 2 lands in model row 2 because row 0 holds the headings; column 1 is T, 2 is S, 6 the
    // battery and 7 the signal.
    panel.setDevice868(2, s);
    RadioStatusModel* m = panel.devicesGrid()->statusModel();
    EXPECT_EQ(m->index(2, 1).data().toBool(), false);
    EXPECT_EQ(m->index(2, 2).data().toBool(), true);
    EXPECT_EQ(m->index(2, 6).data().toInt(), 70);
    EXPECT_EQ(m->index(2, 7).data().toInt(), 20);
}

int countPixels(const QImage& img, const QRect& area, QRgb c)
{
    int n = 0;
    // QRect's right() and bottom() are inclusive, so the loops include the last column and row.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

TEST(StatusGaugePaintTest, BarFollowsThePercentageAndStaysInsideTheCell)
{
    const QRgb bar = qRgb(132, 193, 255);
    const QRgb outside = qRgb(1, 2, 3);
    const QRect cell(10, 5, 100, 18);
    QPalette pal;
    for (const double percent : {0.0, 50.0, 100.0, 175.0}) {
        SCOPED_TRACE(percent);
        QImage img(130, 30, QImage::Format_RGB32);
        img.fill(outside);
        {
            QPainter p(&img);
            paintStatusGauge(p, cell, percent, gridGaugeLabel(percent), pal);
        }
        // Nothing is painted outside the cell, however large the value.
        const int outsidePixels = img.width() * img.height() - cell.width() * cell.height();
        EXPECT_EQ(countPixels(img, img.rect(), outside), outsidePixels);
        // Bar pixels on the middle line, left of the label: the bar's length.
        const int middle = cell.top() + 2;
        int barLength = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            barLength += img.pixel(x, middle) == bar;
        // Percentages are clamped to 100 and scaled to the cell width less 2: 50 gives 49 pixels,
        // 175 gives 98, within 3 pixels of tolerance.
        const int expected = int(std::min(percent, 100.0) / 100.0 * (cell.width() - 2));
        EXPECT_NEAR(barLength, expected, 3);
    }
    // The grid's label puts "%" after the value, while gaugeLabel puts the unit before it.
    EXPECT_EQ(gridGaugeLabel(0), QStringLiteral("0.0 %"));
    EXPECT_EQ(gaugeLabel(QStringLiteral("%"), 75), QStringLiteral("% 75.0"));
}

// A device the panel has not enrolled (state byte 0xFF) shows empty bars, as the command line
// leaves it out; an enrolled one beside it shows its levels.
TEST(StatusPanelTest, DevicesNotEnrolledShowEmptyBars)
{
    TPannello112 panel;
    Bytes bytes;
    // 0xFF in every 433 state byte, offsets 64 to 127, marks all devices as not enrolled; device 7
    // is then reset to enrolled.
    for (int d = 1; d <= 64; ++d)
        bytes[63 + d] = 0xFF;
    bytes[63 + 7] = 0x00;  // device 7 is enrolled, at rest
    bytes[127 + 7] = 0x58; // battery 90%, signal 50%
    panel.showStatus(decodeThroughRecords(bytes));
    for (int d : {1, 33, 64}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(panel.radio433Battery(d)->value(), 0);
        EXPECT_EQ(panel.radio433Battery(d)->labelText(), QString());
        EXPECT_EQ(panel.radio433Signal(d)->value(), 0);
        EXPECT_EQ(panel.radio433Signal(d)->labelText(), QString());
        EXPECT_FALSE(panel.radio433Lamp(d, TPannello112::LampT)->value());
    }
    EXPECT_EQ(panel.radio433Battery(7)->labelText(), QStringLiteral("90%"));
    EXPECT_EQ(panel.radio433Signal(7)->labelText(), QStringLiteral("50%"));
}

// Counts the paint events of the lamps, the gauges and the 868 MHz grids, by object name.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(TPannello112& panel)
    {
        for (QWidget* w : panel.findChildren<TkvALed*>())
            watch(w, w->objectName());
        for (QWidget* w : panel.findChildren<StatusGauge*>())
            watch(w, w->objectName());
        // A grid paints on its viewport, so the filter goes there, named after the grid.
        for (RadioStatusGrid* g : {panel.devicesGrid(), panel.sirensGrid(), panel.remotesGrid()})
            watch(g->viewport(), g->objectName());
    }
    QMap<QString, int> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted[names_.value(watched)];
        return false;
    }

private:
    void watch(QWidget* w, const QString& name)
    {
        names_.insert(w, name);
        w->installEventFilter(this);
    }
    QHash<QObject*, QString> names_;
};

void flushPaints()
{
    // Repeated so that events posted while handling others are handled too before paints are
    // counted.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Live status shows an image after every complete reading, mostly the same as the one before: an image
// like the last repaints nothing, and a change repaints only what changed.
TEST(StatusPanelTest, AnImageLikeTheLastRepaintsNothing)
{
    TPannello112 panel;
    // Large enough that the lamps and the 868 MHz grids are all on screen and really get painted.
    panel.resize(1100, 800);
    panel.radioTabs()->setCurrentIndex(1); // the 868 MHz grids in view, beside the lamps above
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    Bytes bytes{{0, 0x01}, {58, 0x4A}, {216, 0x40}, {344, 0x58}};
    panel.showStatus(decodeThroughRecords(bytes));
    // The first image and its paints form the baseline; the counter is installed only afterwards.
    flushPaints();

    PaintCounter counter(panel);
    panel.showStatus(decodeThroughRecords(bytes));
    flushPaints();
    // On failure the names of the widgets that repainted are printed.
    EXPECT_TRUE(counter.painted.isEmpty()) << QStringList(counter.painted.keys()).join(u' ').toStdString();

    // Bit 1 of byte 0 is input 2; offset 217 is the state byte of record 26, that is device 2.
    bytes[0] = 0x03;   // input 2 on
    bytes[217] = 0x40; // 868 MHz device 2 supervision
    panel.showStatus(decodeThroughRecords(bytes));
    flushPaints();
    // Only the input 2 lamp and the devices grid repaint; the unchanged gauge byte 58 repaints
    // nothing.
    EXPECT_EQ(QSet<QString>(counter.painted.keyBegin(), counter.painted.keyEnd()),
              (QSet<QString>{QStringLiteral("LedInput2"), QStringLiteral("GridDevices868")}));
}

} // namespace
} // namespace qor
