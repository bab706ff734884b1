#pragma once
// qorctl diff and write-changes, and the panel image that every transfer of qorctl keeps.

#include "data/Database.h"

#include <QString>

namespace qor {
class DatabaseFile;
class Settings;
struct PanelImage;
}

namespace qor::cli {

struct CliArgs;

inline constexpr int kExitDiffers = 3;

// Checks the options of diff and write-changes before anything is opened; false (and *error) on bad usage.
bool checkCompareOptions(const CliArgs& a, QString* error);

// Both run on the installation under the master's cursor.
int runDiff(Database& db, DatabaseFile& file, Settings& settings, const CliArgs& a);
int runWriteChanges(Database& db, DatabaseFile& file, Settings& settings, const CliArgs& a);

// Merges the image of a transfer that ended "Atlikta" into the installation's stored image (or replaces
// it). False after a message on stderr when the stored image cannot be read or the new one stored: the
// transfer itself stays done, but the command ends as for any other database error.
bool storePanelImage(Database& db, DatabaseFile& file, const PanelImage& image, bool merge = true);

} // namespace qor::cli
