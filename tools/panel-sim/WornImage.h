#pragma once
// A panel that has been in the field for years: its memory holds what keypads, other tools and older
// firmware left there, not what this program writes. Users are renamed, codes are in 4-digit mode,
// names fill their whole field, and every byte and flag bit no codec reads is set. Reading such a
// panel and sending one change back must behave as on a panel fresh from the factory.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

namespace qor {

class SimPanel;

// The records of every written step of a worn panel of `model` (1..7), keyed by step and padded to
// the size a read returns. Empty when the model is not 1..7 or a codec fails (*error then says why).
QHash<int, QVector<QByteArray>> wornRecords(int model, QString* error = nullptr);

// The bits of a record of `step` that the step's encoder never writes, found by encoding the same
// record into a buffer of zeros and one of ones: 1 where the record's bytes are the panel's own. The
// mask covers `readSize` bytes; bytes past the write size are all unwritten.
QByteArray unwrittenBits(const QByteArray& zeroFilled, const QByteArray& oneFilled, int readSize);

// Seeds the panel like seedFactoryPanel, with the worn records instead of the factory ones.
bool seedWornPanel(SimPanel& panel, int model, int events, QString* error = nullptr);

} // namespace qor
