#pragma once
// The live status panel of the status page: 64 input and 17 output lamps, the tamper and mains
// lamps, the GSM operator, credit and signal, the battery gauge, the 433 MHz device rows and the
// three 868 MHz grids. It only displays: the live status readings write into it, and it reads the
// inputs, outputs and 868 MHz device tables for names and the lamps' tooltips.

#include "status/RadioStatusGrid.h"

#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QTabWidget;
class QTimer;

namespace qor {

class LevelBar;
class StatusGauge;
class Table;
class TkvALed;
struct LevelValue;
struct Radio433Status;
struct Radio868Status;
struct StatusDecoded;

class TPannello112 : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool UpDateFlag READ UpDateFlag WRITE setUpDateFlag)
public:
    static constexpr int Inputs = 64;
    static constexpr int Outputs = 17;
    static constexpr int Radio433Devices = 64;
    static constexpr int Devices868 = 64;
    static constexpr int Sirens868 = 8;
    static constexpr int Remotes868 = 40;
    static constexpr int TooltipHideMs = 2000;

    enum StateLamp { PanelTamper, LineTamper, ModuleTamper, Mains };
    // The seven lamps of a 433 MHz device row.
    enum Radio433Lamp { LampT, LampS, LampC1, LampC2, LampC3, LampC4, LampC5 };

    explicit TPannello112(QWidget* parent = nullptr);
    ~TPannello112() override;

    // The tables the panel reads (none is owned; null: nothing is read).
    void setDataSource_Ingressi(Table* inputs) { inputs_ = inputs; }
    void setDataSource_Uscite(Table* outputs) { outputs_ = outputs; }
    void setDataSource_RadioDevice800(Table* devices) { devices800_ = devices; }
    Table* DataSource_Ingressi() const { return inputs_; }
    Table* DataSource_Uscite() const { return outputs_; }
    Table* DataSource_RadioDevice800() const { return devices800_; }

    // Writing true reloads the 868 MHz names from the device table; the flag always reads false.
    bool UpDateFlag() const { return false; }
    void setUpDateFlag(bool reload);

    // What a live status reading sets.
    void setInputLamp(int n, bool on);   // n = 1..64
    void setOutputLamp(int n, bool on);  // n = 1..17
    void setStateLamp(StateLamp lamp, bool on);
    void setGsmGauge(double percent);     // drawn with the text "%"
    void setBatteryGauge(double percent); // drawn with no text
    void setOperatorName(const QString& text);
    void setCredit(const QString& text);
    void setRadio433(int n, const Radio433Status& device); // n = 1..64
    void setDevice868(int n, const Radio868Status& row);   // n = 1..64: flags and values
    void setSiren868(int n, const Radio868Status& row);    // n = 1..8: flags and values
    void setRemote868(int n, int battery, int signal);     // n = 1..40
    void repaintRadioGrids();
    // A whole decoded image, in the order the panel is filled after the seventh record.
    void showStatus(const StatusDecoded& status);

    // The parts, for the window and the tests.
    TkvALed* inputLamp(int n) const;
    TkvALed* outputLamp(int n) const;
    TkvALed* stateLamp(StateLamp lamp) const { return stateLamps_[size_t(lamp)]; }
    TkvALed* radio433Lamp(int n, Radio433Lamp lamp) const;
    LevelBar* radio433Battery(int n) const;
    LevelBar* radio433Signal(int n) const;
    StatusGauge* gsmGauge() const { return gsmGauge_; }
    StatusGauge* batteryGauge() const { return batteryGauge_; }
    QString operatorName() const;
    QString credit() const;
    const std::vector<Radio868Row>& devices868() const { return devices868_; }
    const std::vector<Radio868Row>& sirens868() const { return sirens868_; }
    const std::vector<Radio868Row>& remotes868() const { return remotes868_; }
    RadioStatusGrid* devicesGrid() const { return devicesGrid_; }
    RadioStatusGrid* sirensGrid() const { return sirensGrid_; }
    RadioStatusGrid* remotesGrid() const { return remotesGrid_; }
    QTabWidget* radioTabs() const { return radioTabs_; }
    QLabel* tooltipLabel() const { return tooltip_; }
    QTimer* tooltipTimer() const { return tooltipTimer_; }

private:
    QWidget* buildInputsBox();
    QWidget* buildOutputsBox();
    QWidget* buildBatteryBox();
    QWidget* buildStateBox();
    QWidget* buildGsmBox();
    QWidget* build433Page();
    QWidget* build868Page();
    void highlightRadioTab();
    void resetNames();
    void showLampTooltip(TkvALed* lamp, QWidget* grid, Table* table, int record);

    Table* inputs_ = nullptr;
    Table* outputs_ = nullptr;
    Table* devices800_ = nullptr;

    std::array<TkvALed*, Inputs> inputLamps_{};
    std::array<TkvALed*, Outputs> outputLamps_{};
    std::array<TkvALed*, 4> stateLamps_{};
    std::array<std::array<TkvALed*, 7>, Radio433Devices> radio433Lamps_{};
    std::array<LevelBar*, Radio433Devices> radio433Battery_{};
    std::array<LevelBar*, Radio433Devices> radio433Signal_{};
    StatusGauge* gsmGauge_ = nullptr;
    StatusGauge* batteryGauge_ = nullptr;
    QLabel* operator_ = nullptr;
    QLabel* credit_ = nullptr;
    QTabWidget* radioTabs_ = nullptr;

    std::vector<Radio868Row> devices868_;
    std::vector<Radio868Row> sirens868_;
    std::vector<Radio868Row> remotes868_;
    RadioStatusGrid* devicesGrid_ = nullptr;
    RadioStatusGrid* sirensGrid_ = nullptr;
    RadioStatusGrid* remotesGrid_ = nullptr;

    QLabel* tooltip_ = nullptr;
    QTimer* tooltipTimer_ = nullptr;
};

} // namespace qor
