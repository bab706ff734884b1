// The wireless part of the status panel: the 433 MHz device rows and the 868 MHz grids with their
// names from the device table.

#include "data/Table.h"
#include "status/StatusGauge.h"
#include "status/TPannello112.h"
#include "status/TkvALed.h"
#include "transfer/StatusImage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace qor {

namespace {

// Colour of a lit 433 MHz lamp; the unlit colour comes from the palette's Highlight when the page
// is built.
const QColor kRadioOn(253, 223, 15);

// Where the 868 MHz names come from: a range of device-table records feeds a range of grid rows.
struct NameRange {
    RadioGridKind grid;
    int firstRecord;
    int lastRecord;
    int firstRow;
};
// Records and rows are both 1-based: remotes take records 1–20 and 57–76 (40 rows), sirens 21–24
// and 77–80 (8 rows), devices 25–56 and 81–112 (64 rows), which matches the vector sizes. For
// example, record 57 goes to remotes row 21, and record 81 goes to devices row 33.
constexpr NameRange kNameRanges[] = {
    {RadioGridKind::Remotes, 1, 20, 1},  {RadioGridKind::Remotes, 57, 76, 21},
    {RadioGridKind::Sirens, 21, 24, 1},  {RadioGridKind::Sirens, 77, 80, 5},
    {RadioGridKind::Devices, 25, 56, 1}, {RadioGridKind::Devices, 81, 112, 33},
};

} // namespace

// Lays out four groups of 16 devices side by side, each group ten columns wide: name, seven lamps,
// battery bar and signal bar. Row 0 holds the headings.
QWidget* TPannello112::build433Page()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet433"));
    auto* g = new QGridLayout(page);
    g->setContentsMargins(6, 4, 6, 4);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(1);
    const QColor off = palette().color(QPalette::Highlight);
    static const char* const headings[] = {" T", " S", "C1", "C2", "C3", "C4", "C5", "BAT", "SIG"};
    for (int group = 0; group < 4; ++group) {
        for (int k = 0; k < 9; ++k) {
            auto* h = new QLabel(QString::fromLatin1(headings[k]));
            if (k >= 7)
                h->setAlignment(Qt::AlignCenter);
            // Headings start one column to the right of each group's name column, 10 * group.
            g->addWidget(h, 0, 10 * group + 1 + k);
        }
        // A little air between the groups.
        if (group > 0)
            g->setColumnMinimumWidth(10 * group, 44);
    }
    for (int n = 1; n <= Radio433Devices; ++n) {
        // Device 20 lands in group 1 (c = 10), row (19 % 16) + 1 = 4; the + 1 skips the heading
        // row.
        const int c = 10 * ((n - 1) / 16);
        const int row = (n - 1) % 16 + 1;
        auto* name = new QLabel(QStringLiteral("D.") + QString::number(n));
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(name, row, c);
        auto& lamps = radio433Lamps_[size_t(n - 1)];
        for (int k = 0; k < 7; ++k) {
            // The first two lamps are T and S, drawn horizontal and named Led433T_n and Led433S_n;
            // k = 2..6 become C1..C5.
            const bool ts = k < 2;
            const QString objectName = ts ? QStringLiteral("Led433%1_%2").arg(QChar(k == 0 ? u'T' : u'S')).arg(n)
                                          : QStringLiteral("Led433C%1_%2").arg(k - 1).arg(n);
            // Lamps are parented to the page and kept steady (no blink), as in the top area.
            lamps[size_t(k)] = new TkvALed(page);
            TkvALed* led = lamps[size_t(k)];
            led->setObjectName(objectName);
            led->setBlink(false);
            led->setLedStyle(ts ? TkvALed::LEDHorizontal : TkvALed::LEDSmall);
            led->setTrueColor(kRadioOn);
            led->setFalseColor(off);
            g->addWidget(led, row, c + 1 + k);
        }
        auto* bat = new LevelBar;
        bat->setObjectName(QStringLiteral("ProgressBarBat%1").arg(n));
        auto* sig = new LevelBar;
        sig->setObjectName(QStringLiteral("ProgressBarSig%1").arg(n));
        g->addWidget(bat, row, c + 8);
        g->addWidget(sig, row, c + 9);
        radio433Battery_[size_t(n - 1)] = bat;
        radio433Signal_[size_t(n - 1)] = sig;
    }
    // Row 17 and column 40, just past the last device row and column, take the spare space, so the
    // grid stays at the top left.
    g->setRowStretch(17, 1);
    g->setColumnStretch(40, 1);
    return page;
}

QWidget* TPannello112::build868Page()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet868"));
    auto* l = new QHBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    // Each grid is built over its matching row vector; the setters change only the vectors, and
    // repaintRadioGrids redraws the grids.
    devicesGrid_ = new RadioStatusGrid(RadioGridKind::Devices, devices868_);
    devicesGrid_->setObjectName(QStringLiteral("GridDevices868"));
    sirensGrid_ = new RadioStatusGrid(RadioGridKind::Sirens, sirens868_);
    sirensGrid_->setObjectName(QStringLiteral("GridSirens868"));
    remotesGrid_ = new RadioStatusGrid(RadioGridKind::Remotes, remotes868_);
    remotesGrid_->setObjectName(QStringLiteral("GridRemotes868"));
    l->addWidget(devicesGrid_);
    l->addWidget(sirensGrid_);
    l->addWidget(remotesGrid_);
    l->addStretch(1);
    return page;
}

TkvALed* TPannello112::radio433Lamp(int n, Radio433Lamp lamp) const
{
    // The lamp value is checked too, because it indexes the seven-lamp array directly.
    if (n < 1 || n > Radio433Devices || lamp < LampT || lamp > LampC5)
        return nullptr;
    return radio433Lamps_[size_t(n - 1)][size_t(lamp)];
}

LevelBar* TPannello112::radio433Battery(int n) const
{
    return n >= 1 && n <= Radio433Devices ? radio433Battery_[size_t(n - 1)] : nullptr;
}

LevelBar* TPannello112::radio433Signal(int n) const
{
    return n >= 1 && n <= Radio433Devices ? radio433Signal_[size_t(n - 1)] : nullptr;
}

void TPannello112::setRadio433(int n, const Radio433Status& d)
{
    if (n < 1 || n > Radio433Devices)
        return;
    auto& lamps = radio433Lamps_[size_t(n - 1)];
    // Contacts 0..4 of the reading fill lamps LampC1..LampC5 in order.
    lamps[LampT]->setValue(d.tamper);
    lamps[LampS]->setValue(d.supervision);
    for (int k = 0; k < 5; ++k)
        lamps[size_t(LampC1 + k)]->setValue(d.contacts[size_t(k)]);
    // A device the panel has not enrolled has no levels: its bars stay empty, as the command line
    // leaves its line out, rather than reading its unused level byte as "10%" and "??".
    if (!d.enrolled) {
        radio433Battery_[size_t(n - 1)]->setLevel(0, QString());
        radio433Signal_[size_t(n - 1)]->setLevel(0, QString());
        return;
    }
    radio433Battery_[size_t(n - 1)]->setLevel(d.battery.value, d.battery.text);
    radio433Signal_[size_t(n - 1)]->setLevel(d.signal.value, d.signal.text);
}

void TPannello112::setDevice868(int n, const Radio868Status& s)
{
    if (n < 1 || n > Devices868)
        return;
    // Only flags, battery and signal come from the reading; name and enrolled stay as the device
    // table set them.
    Radio868Row& r = devices868_[size_t(n - 1)];
    r.flags = s.flags;
    r.battery = s.battery;
    r.signal = s.signal;
}

void TPannello112::setSiren868(int n, const Radio868Status& s)
{
    if (n < 1 || n > Sirens868)
        return;
    Radio868Row& r = sirens868_[size_t(n - 1)];
    r.flags = s.flags;
    r.battery = s.battery;
    r.signal = s.signal;
}

void TPannello112::setRemote868(int n, int battery, int signal)
{
    if (n < 1 || n > Remotes868)
        return;
    // Remotes carry only levels; their flags keep whatever they held before.
    remotes868_[size_t(n - 1)].battery = battery;
    remotes868_[size_t(n - 1)].signal = signal;
}

void TPannello112::repaintRadioGrids()
{
    devicesGrid_->refresh();
    sirensGrid_->refresh();
    remotesGrid_->refresh();
}

// Every row becomes "--" plus its 1-based index (the third siren row reads "--3") and counts as
// enrolled.
void TPannello112::resetNames()
{
    for (auto* rows : {&devices868_, &sirens868_, &remotes868_})
        for (size_t i = 0; i < rows->size(); ++i) {
            (*rows)[i].name = QStringLiteral("--") + QString::number(i + 1);
            (*rows)[i].enrolled = true; // nothing known of it: shown as the panel reports it
        }
}

void TPannello112::setUpDateFlag(bool reload)
{
    // Writing false, or having no device table, leaves names and grids untouched.
    if (!reload || !devices800_)
        return;
    // Another installation may have fewer records: what it lacks goes back to the placeholder
    // rather than keeping the previous installation's names.
    resetNames();
    // The ranges are cut at the table's size: with 30 records, remotes rows 1–20 and sirens rows
    // 1–4 get names, devices get records 25–30 in rows 1–6, and everything else keeps its
    // placeholder.
    const int available = devices800_->count();
    for (const NameRange& range : kNameRanges) {
        std::vector<Radio868Row>& rows = range.grid == RadioGridKind::Devices  ? devices868_
                                         : range.grid == RadioGridKind::Sirens ? sirens868_
                                                                               : remotes868_;
        for (int record = range.firstRecord; record <= range.lastRecord && record <= available; ++record) {
            // For record 77 in the second siren range: 5 + 77 - 77 - 1 = 4, the fifth row.
            Radio868Row& row = rows[size_t(range.firstRow + record - range.firstRecord - 1)];
            // Table rows are 0-based, hence record - 1.
            row.name = devices800_->text(record - 1, u"_Nome");
            // The panel reports every slot, enrolled or not; the device's type tells them apart.
            row.enrolled = devices800_->intValue(record - 1, u"_Tipo") != 0;
        }
    }
    repaintRadioGrids();
}

} // namespace qor
