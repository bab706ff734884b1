#pragma once
// The commands that name fields: `fields` (what every table and field holds), `get` (values of the
// open installation), `list`, and the assignments of `set`, including nested rows: TABLE[ROW].FIELD
// where ROW is the row's _ID, chained for deeper tables (CDSet_Parziali[2].CDSet_Zone[5]._Nome).

#include "cli/CliArgs.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qor {
class Database;
}

namespace qor::cli {

// `fields [--table TABLE] [--json]`: needs no database.
int runFields(const CliArgs& a);
// `list [--json]`: the installations of the open file.
// damageOf: what is damaged in the installation at a position, empty when nothing is known to be.
int runList(Database& db, const CliArgs& a, const std::function<QString(int pos)>& damageOf = {});
// `get`: the words name what to print; with none, every field of the installation's own row.
int runGet(Database& db, const CliArgs& a);
// `set`: checks every FIELD=VALUE of the words with the same input rules as the editor, then makes
// them as the user's changes. Nothing is changed in memory unless every one is valid; returns kExitOk
// or kExitBadInput after one message.
int applyAssignments(Database& db, const QStringList& words);

} // namespace qor::cli
