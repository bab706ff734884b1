#pragma once
// The fixed texts a new installation starts with (NewInstallationTables.cpp).

#include <QStringList>
#include <vector>

namespace qor::defaults {

struct ContactIdEvent {
    const char* name;
    int code;
};

// Rows 1..28 of the Contact ID reports: the panel's own events.
const std::vector<ContactIdEvent>& contactIdEvents();
// Names of the system event notifications, rows 1..23.
const QStringList& systemEventNames();
// Names of the 4+2 format events, rows 1..15.
const QStringList& fourPlusTwoNames();
// The seven days, Sunday first.
const QStringList& dayNames();

} // namespace qor::defaults
