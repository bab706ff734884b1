#pragma once
// qorctl check: the programming check of one installation, for scripts and the office.

#include "cli/CliArgs.h"

namespace qor {
class Database;
}

namespace qor::cli {

// Prints the findings of the current installation (tab-separated, or --json); exit 0 when there are
// none, 3 when there are.
int runCheck(Database& db, const CliArgs& a);

} // namespace qor::cli
