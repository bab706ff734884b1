#pragma once
// qorctl history and restore: an installation's entries, what one changed or what differs between two,
// and going back to one of them.

#include "cli/CliArgs.h"

namespace qor {
class Database;
class DatabaseFile;
} // namespace qor

namespace qor::cli {

// The current installation's history (newest first), or with --show ENTRY [--against ENTRY] what changed.
int runHistory(Database& db, DatabaseFile& file, const CliArgs& a);
// Makes the current installation as it was at --to ENTRY, as an edit the caller saves.
int runRestore(Database& db, DatabaseFile& file, const CliArgs& a);

} // namespace qor::cli
