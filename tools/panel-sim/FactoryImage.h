#pragma once
// A factory-fresh panel for the simulator: every step holds the records that a new installation of
// the model would write to it, so reading a panel nobody has programmed yet gives the defaults.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

namespace qor {

class SimPanel;
struct LogEvent;

// `count` (0..1001) events of a panel in use: arming, alarms, faults and identifications, 37 minutes
// apart from 1 March 2024, the last three not yet read.
QVector<LogEvent> sampleEvents(int count);

// The records of every written step (2..62 except the event log and the steps whose write sends
// nothing) of a new installation of `model` (1..7), keyed by step and padded to the size a read
// returns. Empty when the model is not 1..7 or a codec fails (*error then names the step).
QHash<int, QVector<QByteArray>> factoryRecords(int model, QString* error = nullptr);

// Makes reads of records nothing has been written to return `records` (step -> records), and the
// panel's plain seed for steps and records they lack.
void seedPanelRecords(SimPanel& panel, QHash<int, QVector<QByteArray>> records);

// Seeds the panel: reads of records nothing has been written to return the factory image of
// `model`, the status image carries `model` as its model id, and the event memory holds `events`
// sample events. A model outside 1..7 keeps the panel's plain seed but still sets the model id.
bool seedFactoryPanel(SimPanel& panel, int model, int events, QString* error = nullptr);

} // namespace qor
