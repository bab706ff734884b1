#pragma once
// qorctl's report command: the configuration report of one installation as a PDF or HTML file.

#include <QStringList>

namespace qor {
class Database;
}

namespace qor::cli {

struct CliArgs;

// Whether the command line (without the program name) runs the report, whose layout needs a GUI
// application object for its fonts.
bool needsGuiApplication(const QStringList& args);

// Checks the report's options; false (and *error) on bad usage.
bool checkReportOptions(const CliArgs& a, QString* error);

// Writes the report of the open installation to --out; 0, or 2 after a message on stderr.
int runReport(Database& db, const CliArgs& a);

} // namespace qor::cli
