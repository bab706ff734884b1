#include "core/DataModule.h"

namespace qor {

TDM::TDM(Settings& settings, QObject* parent)
    : QObject(parent)
    , workspace_(settings, Workspace::OnExit::SaveChanges)
    , engine_(workspace_.database(), link_, workspace_.flags())
{
    link_.transactor().setFrameMonitor(&monitor_);
}

// The step timer stops first, so that no step runs while the link goes; the workspace, built first and
// gone last, then writes what is unsaved.
TDM::~TDM()
{
    engine_.stopTimer();
}

} // namespace qor
