#pragma once
// The 63 transfer steps as data: progress label, record count and write size of each, and the step
// lists that the transfer types run.

#include "transfer/ProtocolTypes.h"

#include <QString>
#include <QVector>

#include <optional>

namespace qor {

inline constexpr int kStepCount = stepNumber(kLastStep) + 1;  // steps 0..62
inline constexpr quint8 kEndOfList = endNumber(EndCode::Done); // list entry that ends a transfer with "Atlikta"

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

// The transfer lists. Each value is the number qorctl's --type takes, so the values never change.
// 0..18 happen to match the editor pages they serve, but the editor maps its pages explicitly.
enum class TransferList : int {
    Users = 0,
    Inputs = 1,
    Outputs = 2,
    Modules = 3,
    Phones = 4,
    Misc = 5,
    Areas = 6,
    Groups = 7,
    Wireless = 8,
    SystemEvents = 9,
    ContactId = 10,
    Timers = 11,
    ArmingBlock = 12,
    Pstn = 14,
    Network = 16,
    Words = 17,
    Priority = 18,
    GprsCms = 19,           // GPRS, CMS and CMS NET settings; no page of its own
    LiveStatus = 100,
    Disconnect = 101,
    EventLog = 102,
    ReadAll = 103,
    WriteAll = 104,
    Devices868Read = 105,   // the 868 MHz wireless devices only
    Devices868Write = 106,
};

constexpr int transferListNumber(TransferList list) { return static_cast<int>(list); }
// The list a number names; nullopt for a number without a list.
std::optional<TransferList> transferListFromNumber(int number);

// The step list of a transfer list, entry 63 included; empty for a value that names no list.
QVector<quint8> transferStepList(TransferList list);
// Lists that leave out the message vocabulary step once it has been transferred in this run.
bool listDropsVocabularyWhenSent(TransferList list);

} // namespace qor
