#pragma once
// qorctl's templates: `template save|list|apply` and the template `new --from ID | --template NAME` makes
// a new installation from. The templates live in the database (see data/Templates.h).

#include "cli/CliArgs.h"
#include "data/Templates.h"

#include <optional>

namespace qor {
class Database;
class DatabaseFile;
class Register;
}

namespace qor::cli {

// The template a `new` with --from or --template starts from: the reusable values of installation ID
// (opened for reading), or the saved template NAME. Nothing after a message.
std::optional<InstallationTemplate> templateForNew(Register& reg, const CliArgs& a);

// `template list [--json]`.
int runTemplateList(DatabaseFile& file, const CliArgs& a);
// `template save --installation ID --name NAME`: the installation is current with its rows.
int runTemplateSave(Database& db, DatabaseFile& file, const CliArgs& a);
// `template apply --installation ID --name NAME`: changes the current installation in memory; the caller
// saves it.
int runTemplateApply(Database& db, DatabaseFile& file, const CliArgs& a);

} // namespace qor::cli
