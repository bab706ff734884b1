/*
 * Builds a workspace on the given settings and, when it goes, writes unsaved changes if its exit
 * mode asks for it.
 */
#include "core/Workspace.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWorkspace, "qor.core.workspace")

namespace qor {

Workspace::Workspace(Settings& settings, OnExit onExit, UserNotifier* notifier)
    : settings_(settings)
    , onExit_(onExit)
    , data_(notifier)
    , register_(data_.db, settings_)
{
    register_.setTransferFlags(&data_.flags);
}

Workspace::~Workspace()
{
    // History notes alone also count as unsaved work; a failed save at exit is only logged.
    if (onExit_ == OnExit::SaveChanges && isOpen() &&
        (data_.db.hasChanges() || register_.file().hasHistoryNotes()) && !save())
        qCWarning(lcWorkspace) << "database not saved at exit:" << errorText();
}

} // namespace qor
