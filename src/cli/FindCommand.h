#pragma once
// qorctl find: the installations whose field holds a value, across the whole database file or server.

#include "cli/CliArgs.h"

namespace qor {
class Database;
class DatabaseFile;
}

namespace qor::cli {

// `find FIELD=VALUE [--json]`: one line per installation found (_ID, client name, where it matched),
// or a JSON list; exit 0 when any was found, 3 when none, 2 for a field or value that cannot be searched.
int runFind(Database& db, DatabaseFile& file, const CliArgs& a);

} // namespace qor::cli
