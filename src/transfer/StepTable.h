#pragma once
// The 63 transfer steps as data: progress label, record count and write size of each, and the step
// lists that the transfer types run.

#include <QString>
#include <QVector>

namespace qor {

inline constexpr int kStepCount = 63;      // steps 0..62
inline constexpr quint8 kEndOfList = 63;   // list entry that ends a transfer with "Atlikta"

// How a step behaves when the transfer writes to the panel.
enum class WriteKind : quint8 {
    Data,        // the codec builds `writeSize` bytes
    ZeroBytes,   // `writeSize` zero bytes, whatever the tables hold
    NoExchange,  // nothing is sent; the record counts as done
    ReadOnly,    // never written (the driver skips the step on a write)
    AlwaysRead,  // steps 0 and 1 read whatever the direction
};

struct StepInfo {
    const char* label;   // progress line label; empty for steps without progress lines
    int records;         // records the driver runs for the step
    int writeSize;       // request DATA bytes of a write
    WriteKind write;
};

const StepInfo& stepInfo(int step);            // step 0..62
QString stepLabel(int step);
// Write DATA size of a step for the open configuration's model (step 11 is shorter for an unknown model).
int stepWriteSize(int step, int model);

// Transfer types (the editor page index for the tab lists; 100..106 for the others).
enum TransferType : int {
    ReadAllType = 103,
    WriteAllType = 104,
    LiveStatusType = 100,
    DisconnectType = 101,
    EventLogType = 102,
};

// The step list of a transfer type, entry 63 included; empty when the type has no list.
QVector<quint8> transferStepList(int type);
// Lists that leave out the message vocabulary step once it has been transferred in this run.
bool listDropsVocabularyWhenSent(int type);

} // namespace qor
