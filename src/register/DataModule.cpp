/*
 * Builds the data module's objects and saves unsaved changes when it is destroyed; members are
 * built in declaration order, so db_, flags_ and link_ exist before the objects given references
 * to them.
 */
#include "register/DataModule.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDataModule, "qor.register.datamodule")

namespace qor {

TDM::TDM(Settings& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , rules_(db_, flags_)
    , register_(db_, settings_)
    , engine_(db_, link_, flags_)
{
    register_.setTransferFlags(&flags_);
    link_.transactor().setFrameMonitor(&monitor_);
}

TDM::~TDM()
{
    engine_.stopTimer();
    // The save runs only for an open file with changes; a failure can only be logged here.
    if (isOpen() && db_.hasChanges() && !save())
        qCWarning(lcDataModule) << "database not saved at exit:" << errorText();
}

Register::StartupResult TDM::openDatabase()
{
    return register_.openAtStartup();
}

bool TDM::save()
{
    return isOpen() && register_.save();
}

} // namespace qor
