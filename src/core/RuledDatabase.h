#pragma once
// The configuration tables with their field rules attached: every change, whether a user or a codec
// makes it, passes through the rules. The rules attach themselves when built and detach when they go,
// before the tables.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/TransferFlags.h"

namespace qor {

struct RuledDatabase {
    explicit RuledDatabase(UserNotifier* notifier = nullptr) : rules(db, flags, notifier) {}

    Database db;
    TransferFlags flags;
    FieldRules rules;
};

} // namespace qor
