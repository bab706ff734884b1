#pragma once
// The database file, its exports, the recovery journal and the settings hold the installer, remote and
// reset codes: they are created readable and writable by their owner only.

#include <QString>

class QFileDevice;

namespace qor
{

// Creates an empty file at path with mode 0600; false when it exists already or cannot be made.
bool createOwnerOnlyFile(const QString& path);
// Sets mode 0600 on an open file (a QSaveFile's temporary file before commit, so the final name never
// appears with wider rights).
bool restrictToOwner(QFileDevice& file);
// Sets mode 0600 on a file by name; false when it does not exist or cannot be changed.
bool restrictToOwner(const QString& path);

} // namespace qor
