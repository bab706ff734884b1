#pragma once
// Copies installations from one database to another (file to server, server to file, file to file) with
// every nested row, the event log included, the panel image and the history. An installation keeps its
// _ID where the target has no installation with it, and takes the next free one otherwise; row keys are
// the target's.
// One installation is in memory at a time on each side, and each is saved on its own.

#include "data/DatabaseFile.h"

#include <functional>
#include <optional>

namespace qor
{

struct CopyResult {
    bool ok = false;
    QString errorText;
    // Per installation copied: its _ID in the source and in the target.
    std::vector<std::pair<int, int>> ids;
    // Source _IDs the target already held as they are (a copy run again, or resumed after it was
    // stopped): not copied a second time; their pair in ids names the installation that holds them.
    std::vector<int> alreadyThere;
    // Damaged installations copied as far as they could be read: source _ID and what was left out.
    std::vector<std::pair<int, QString>> salvaged;
};

// Copies every installation of the source, or the one with _ID onlyId. The target is saved after each, so
// a copy that stops keeps what it had done, and running it again copies only the rest: an installation
// the target already holds with the same content (whatever its _ID there) is not copied again.
CopyResult copyInstallations(DatabaseFile& from, Database& fromDb, DatabaseFile& to, Database& toDb,
                             std::optional<int> onlyId = std::nullopt,
                             const std::function<void(int done, int total)>& progress = {});

// Copies the templates of the source the target has no template of that name of; a template of that name
// in the target stays as it is there, and is named in keptInTarget when it differs. False with *why when
// the templates of either cannot be read or written.
bool copyTemplates(DatabaseFile& from, DatabaseFile& to, QStringList* keptInTarget, QString* why);

} // namespace qor
