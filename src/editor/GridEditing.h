#pragma once
// The editing algorithms the grids share: matching typed text to a list, the input type lists, the
// 868 MHz channels, the keypad macro choices, and the values the gauges, icons and colour bands show.
// Functions of the tables, so they are tested without windows. What a change does to the rows (zone
// pairing, the device type, copies to other rows) is the data layer's (data/Edits.h).

#include "data/PanelEdits.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

class QComboBox;

namespace qor
{

class Database;
class Table;

// The item equal to text, or the first item when none is (empty when there are none).
QString MatchComboItem(const QStringList& items, const QString& text);
QString MatchComboItem(const QComboBox* combo, const QString& text);

// The type list offered for input record r (1-based) of the model; empty when the input may not
// choose (a zone paired with a lower input).
QStringList InputTypeListFor(Database& db, int model, int record);
// Which of the 868 MHz channels 1..3 a device type has (for the channel editors), and which the
// grid crosses out.
bool device868HasChannel(int type, int channel);
bool device868ChannelCrossed(int type, int channel);
// The 433 MHz channels 1..5 a device type has, for the editors and for crossing out.
bool device433HasChannel(int type, int channel);
// The channel label shown after an input's name in the 433 MHz channel lists ("" when none).
QString channel433Label(int type, int channel);
// Choices of the 868 MHz type editor for a device record (by its _ID: remote controls, sirens,
// other devices).
QStringList deviceTypeChoices(int id);

// "Nera", then the inputs beyond the board and the outputs beyond the board that no keypad key
// names yet.
QStringList KeypadMacroChoices(Database& db, int model);

// Gauge values: the percentage and the label text of a battery or signal level.
struct GaugeValue {
    int percent = 0;
    QString text;
    QString label() const; // "%s %.1f" of the text and the percentage
};
GaugeValue batteryGauge(int value);
GaugeValue signalGauge433(int value);
GaugeValue signalGauge868(int value);
// The supervision column of 433 MHz devices: " Nera" or " n  Min.".
QString supervisionText(int value);

// The status icon of input or output record r (1-based): 3/7 board, 9 wireless, 14 absent or
// disabled module, 29 keypad macro, 30 enabled module.
int inputIcon(Database& db, int model, int record);
int outputIcon(Database& db, int model, int record);

// The colour band of a paired-zone input record, or an invalid colour when none applies.
QColor zoneBand(Database& db, int model, int record);

} // namespace qor
