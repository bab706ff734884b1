#pragma once
// The history entry (data/History.h) a transfer that ended "Atlikta" makes for its installation; empty
// for the live status and the disconnect, which change nothing anyone goes back to.

#include "data/History.h"
#include "transfer/StepTable.h"

namespace qor {

inline QString historyKindOf(TransferList list, bool write)
{
    switch (list) {
    case TransferList::LiveStatus:
    case TransferList::Disconnect:
        return {};
    case TransferList::ReadAll:
        return write ? historykind::kTransfer : historykind::kReadAll;
    case TransferList::WriteAll:
        return write ? historykind::kWriteAll : historykind::kTransfer;
    default:
        return historykind::kTransfer;
    }
}

} // namespace qor
