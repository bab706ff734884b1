/*
 * Builds the live status panel's widgets and writes decoded status readings into them. The
 * constructor assembles the top area (input and output lamp grids, battery, state and GSM boxes)
 * and the two radio tabs. Each builder stores its lamps and gauges in the member arrays, so the
 * setters can reach them by number; the builders must run before any setter, since those arrays
 * start out null. Hovering over an input or output lamp fills one shared label from the matching
 * table record, and a single-shot timer hides it again. showStatus pushes a whole decoded image
 * through the single setters and then refreshes the 868 MHz grids once.
 */
#include "status/TPannello112.h"

#include "data/Table.h"
#include "status/StatusGauge.h"
#include "status/TkvALed.h"
#include "transfer/StatusImage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qor {

namespace {

// Input and state lamps light red and output lamps yellow; state lamps show green when off, while
// input and output lamps take their off colour from the palette's Highlight when they are built.
const QColor kInputOn(255, 0, 0);
const QColor kOutputOn(255, 255, 0);
const QColor kStateOn(255, 0, 0);
const QColor kStateOff(0, 255, 0);
// The editor's colour for the active page of a tab control.
const QColor kTabHighlight(0x1f, 0x4e, 0xa8);
// Shown for the operator and the credit until the first reading writes them.
const QString kDashes = QStringLiteral("---------");

// Blinking is switched off first, because a new lamp blinks by default, so a lamp set on later
// stays steadily lit.
TkvALed* makeLamp(QWidget* parent, const QString& name, TkvALed::TLEDStyle style, const QColor& on, const QColor& off)
{
    auto* led = new TkvALed(parent);
    led->setObjectName(name);
    led->setBlink(false);
    led->setLedStyle(style);
    led->setTrueColor(on);
    led->setFalseColor(off);
    return led;
}

QGroupBox* makeBox(const QString& name, const QString& title)
{
    auto* box = new QGroupBox(title);
    box->setObjectName(name);
    return box;
}

// Installs the grid on the owner itself, with the same margins for every box; only the spacing
// differs from box to box.
QGridLayout* compactGrid(QWidget* owner, int hSpacing, int vSpacing)
{
    auto* g = new QGridLayout(owner);
    g->setContentsMargins(6, 4, 6, 4);
    g->setHorizontalSpacing(hSpacing);
    g->setVerticalSpacing(vSpacing);
    return g;
}

} // namespace

// The vectors are sized here (64, 8 and 40 rows), before the body runs, so that resetNames can
// give every row its placeholder before the 868 MHz grids are built over them.
TPannello112::TPannello112(QWidget* parent)
    : QWidget(parent)
    , devices868_(Devices868)
    , sirens868_(Sirens868)
    , remotes868_(Remotes868)
{
    setObjectName(QStringLiteral("TPannello112"));
    resetNames();

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(buildInputsBox());
    top->addWidget(buildOutputsBox());
    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(buildBatteryBox());
    side->addWidget(buildStateBox());
    side->addWidget(buildGsmBox());
    side->addStretch(1);
    top->addLayout(side, 1);

    radioTabs_ = new QTabWidget;
    radioTabs_->setObjectName(QStringLiteral("PageControlRadioStatus"));
    radioTabs_->addTab(build433Page(), QStringLiteral("433Mhz"));
    radioTabs_->addTab(build868Page(), QStringLiteral("868Mhz"));
    connect(radioTabs_, &QTabWidget::currentChanged, this, &TPannello112::highlightRadioTab);
    // The signal was connected after both tabs were added, so this call colours the first page's
    // tab by hand.
    highlightRadioTab();

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(4);
    l->addLayout(top);
    l->addWidget(radioTabs_, 1);

    // The hint is a child of the panel and is kept out of every layout, so it can be moved
    // anywhere over the boxes; raise() in showLampTooltip keeps it above them.
    tooltip_ = new QLabel(this);
    tooltip_->setObjectName(QStringLiteral("LabelLampHint"));
    tooltip_->setAutoFillBackground(true);
    QPalette tp = tooltip_->palette();
    tp.setColor(QPalette::Window, QColor(255, 255, 225));
    tp.setColor(QPalette::WindowText, Qt::black);
    tooltip_->setPalette(tp);
    tooltip_->setFrameShape(QFrame::Box);
    tooltip_->setMargin(2);
    tooltip_->hide();
    // Each hover restarts the timer, so the hint stays up for TooltipHideMs (2000 ms) after the
    // last hover.
    tooltipTimer_ = new QTimer(this);
    tooltipTimer_->setSingleShot(true);
    tooltipTimer_->setInterval(TooltipHideMs);
    connect(tooltipTimer_, &QTimer::timeout, tooltip_, &QLabel::hide);
}

TPannello112::~TPannello112() = default;

// ---------------------------------------------------------------------------------------------
// Layout of the top area

QWidget* TPannello112::buildInputsBox()
{
    QGroupBox* box = makeBox(QStringLiteral("GroupBoxInputs"), QString());
    QGridLayout* g = compactGrid(box, 3, 1);
    const QColor off = palette().color(QPalette::Highlight);
    for (int n = 1; n <= Inputs; ++n) {
        // Inputs fill four blocks of 16, with a label column and a lamp column per block: n = 17
        // goes to column 2, row 0; n = 64 goes to column 6, row 15.
        const int column = 2 * ((n - 1) / 16);
        const int row = (n - 1) % 16;
        auto* label = new QLabel(QStringLiteral("IVESTIS ") + QString::number(n));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(label, row, column);
        TkvALed* led = makeLamp(box, QStringLiteral("LedInput%1").arg(n), TkvALed::LEDSmall, kInputOn, off);
        g->addWidget(led, row, column + 1);
        inputLamps_[size_t(n - 1)] = led;
        // inputs_ is read through this when the hover happens, not when the lambda is made, so a
        // table set after construction is still used; box is the frame the hint is placed against.
        connect(led, &TkvALed::OnMouseEnter, this, [this, led, box, n] { showLampTooltip(led, box, inputs_, n); });
        g->setColumnMinimumWidth(column, 78);
    }
    return box;
}

QWidget* TPannello112::buildOutputsBox()
{
    QGroupBox* box = makeBox(QStringLiteral("GroupBoxOutputs"), QString());
    QGridLayout* g = compactGrid(box, 3, 0);
    const QColor off = palette().color(QPalette::Highlight);
    for (int n = 1; n <= Outputs; ++n) {
        // Outputs form one column of 17 rows: label in column 0, lamp in column 1.
        g->addWidget(new QLabel(QStringLiteral("ISVESTIS ") + QString::number(n)), n - 1, 0);
        TkvALed* led = makeLamp(box, QStringLiteral("LedOutput%1").arg(n), TkvALed::LEDHorizontal, kOutputOn, off);
        g->addWidget(led, n - 1, 1);
        outputLamps_[size_t(n - 1)] = led;
        connect(led, &TkvALed::OnMouseEnter, this, [this, led, box, n] { showLampTooltip(led, box, outputs_, n); });
    }
    return box;
}

QWidget* TPannello112::buildBatteryBox()
{
    QGroupBox* box = makeBox(QStringLiteral("GroupBoxBattery"), QStringLiteral("  SKUMULIATORIUS  "));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(8, 4, 8, 6);
    batteryGauge_ = new StatusGauge;
    batteryGauge_->setObjectName(QStringLiteral("GaugeBattery"));
    // Starts empty with no text; setBatteryGauge also never adds text.
    batteryGauge_->setGauge(0, QString());
    l->addWidget(batteryGauge_);
    return box;
}

QWidget* TPannello112::buildStateBox()
{
    QGroupBox* box = makeBox(QStringLiteral("GroupBoxState"), QString());
    QGridLayout* g = compactGrid(box, 4, 3);
    // Each entry's lamp value is the index into stateLamps_, so every StateLamp value must appear
    // once here or setStateLamp would use a null lamp.
    const struct {
        StateLamp lamp;
        const char* caption;
        const char* name;
    } lamps[] = {
        {PanelTamper, "SISTEMOS SABOTAZAS", "LedPanelTamper"},
        {LineTamper, "LINIJOS SABOTAZAS", "LedLineTamper"},
        {ModuleTamper, "MODULIU SABOTAZAS", "LedModuleTamper"},
        {Mains, "ITAMPA", "LedMains"},
    };
    int row = 0;
    for (const auto& s : lamps) {
        // The lamp starts where its label ends, on the same line.
        g->addWidget(new QLabel(QString::fromLatin1(s.caption)), row, 0);
        TkvALed* led = makeLamp(box, QString::fromLatin1(s.name), TkvALed::LEDSmall, kStateOn, kStateOff);
        // The lamp keeps its fixed size at the left of its cell; column 2, stretched below, takes
        // the spare width.
        g->addWidget(led, row, 1, Qt::AlignLeft);
        stateLamps_[size_t(s.lamp)] = led;
        ++row;
    }
    g->setColumnStretch(2, 1);
    return box;
}

QWidget* TPannello112::buildGsmBox()
{
    QGroupBox* box = makeBox(QStringLiteral("GroupBoxGsm"), QString());
    QGridLayout* g = compactGrid(box, 8, 3);
    operator_ = new QLabel(kDashes);
    operator_->setObjectName(QStringLiteral("LabelOperator"));
    credit_ = new QLabel(kDashes);
    credit_->setObjectName(QStringLiteral("LabelCredit"));
    gsmGauge_ = new StatusGauge;
    gsmGauge_->setObjectName(QStringLiteral("GaugeGsm"));
    // Starts at 0 with the same "%" text that setGsmGauge always uses.
    gsmGauge_->setGauge(0, QStringLiteral("%"));
    g->addWidget(new QLabel(QStringLiteral("PROVAIDERIS:")), 0, 0);
    g->addWidget(operator_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("KREDITAI:")), 1, 0);
    g->addWidget(credit_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("GSM Signalas:")), 2, 0);
    g->addWidget(gsmGauge_, 2, 1);
    g->setColumnStretch(1, 1);
    return box;
}

// Resets every tab to the default colour and gives only the current one kTabHighlight, so the
// previous page loses its highlight.
void TPannello112::highlightRadioTab()
{
    QTabBar* bar = radioTabs_->tabBar();
    for (int i = 0; i < radioTabs_->count(); ++i)
        bar->setTabTextColor(i, i == radioTabs_->currentIndex() ? kTabHighlight : QColor()); // the palette's, when painted
}

// ---------------------------------------------------------------------------------------------
// Tooltips

void TPannello112::showLampTooltip(TkvALed* lamp, QWidget* grid, Table* table, int record)
{
    // record is 1-based and the lamp number is used as the record: with a table of 10 records,
    // hovering input 11 shows nothing.
    if (!table || record > table->count())
        return;
    const int pos = record - 1;
    // The hint is the record's four message fields joined by single spaces.
    tooltip_->setText(table->text(pos, u"_Msg1") + u' ' + table->text(pos, u"_Msg2") + u' ' +
                      table->text(pos, u"_Msg3") + u' ' + table->text(pos, u"_Msg4"));
    tooltip_->adjustSize();
    // The mouse-entry point is mapped from the lamp into its box, offset by 10 pixels each way,
    // then into the panel, since the hint is the panel's child.
    const QPoint inGrid = lamp->mapTo(grid, lamp->mouseEnterPosition());
    tooltip_->move(grid->mapTo(this, inGrid + QPoint(10, 10)));
    tooltip_->raise();
    tooltip_->show();
    tooltipTimer_->start();
}

// ---------------------------------------------------------------------------------------------
// What the live status sets

void TPannello112::setInputLamp(int n, bool on)
{
    // Numbers outside 1..64 give a null lamp from inputLamp and are ignored.
    if (TkvALed* led = inputLamp(n))
        led->setValue(on);
}

void TPannello112::setOutputLamp(int n, bool on)
{
    if (TkvALed* led = outputLamp(n))
        led->setValue(on);
}

void TPannello112::setStateLamp(StateLamp lamp, bool on)
{
    // There is no range check: the enum value is used directly as the array index.
    stateLamps_[size_t(lamp)]->setValue(on);
}

void TPannello112::setGsmGauge(double percent)
{
    gsmGauge_->setGauge(percent, QStringLiteral("%"));
}

void TPannello112::setBatteryGauge(double percent)
{
    batteryGauge_->setGauge(percent, QString());
}

void TPannello112::setOperatorName(const QString& text)
{
    operator_->setText(text);
}

void TPannello112::setCredit(const QString& text)
{
    credit_->setText(text);
}

QString TPannello112::operatorName() const
{
    return operator_->text();
}

QString TPannello112::credit() const
{
    return credit_->text();
}

TkvALed* TPannello112::inputLamp(int n) const
{
    // Lamp n lives at index n - 1; out-of-range numbers give null rather than touching the array.
    return n >= 1 && n <= Inputs ? inputLamps_[size_t(n - 1)] : nullptr;
}

TkvALed* TPannello112::outputLamp(int n) const
{
    return n >= 1 && n <= Outputs ? outputLamps_[size_t(n - 1)] : nullptr;
}

// The 868 MHz setters only store values in the row vectors, so the grids are redrawn once at the
// end rather than after each row.
void TPannello112::showStatus(const StatusDecoded& d)
{
    for (int n = 1; n <= Inputs; ++n)
        setInputLamp(n, d.inputs[size_t(n - 1)]);
    for (int n = 1; n <= Outputs; ++n)
        setOutputLamp(n, d.outputs[size_t(n - 1)]);
    setGsmGauge(d.gsmGauge);
    setBatteryGauge(d.batteryGauge);
    setOperatorName(d.gsmOperator);
    setCredit(d.gsmCredit);
    setStateLamp(PanelTamper, d.panelTamper);
    setStateLamp(LineTamper, d.lineTamper);
    setStateLamp(ModuleTamper, d.moduleTamper);
    setStateLamp(Mains, d.mainsLamp);
    for (int n = 1; n <= Radio433Devices; ++n)
        setRadio433(n, d.radio433[size_t(n - 1)]);
    for (int n = 1; n <= Sirens868; ++n)
        setSiren868(n, d.sirens868[size_t(n - 1)]);
    for (int n = 1; n <= Devices868; ++n)
        setDevice868(n, d.devices868[size_t(n - 1)]);
    for (int n = 1; n <= Remotes868; ++n)
        setRemote868(n, d.remotes868[size_t(n - 1)].battery, d.remotes868[size_t(n - 1)].signal);
    repaintRadioGrids();
}

} // namespace qor
