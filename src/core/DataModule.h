#pragma once
// The data module: the long-lived objects of the desktop program that hold no window. It owns the
// configuration database for the whole run with its field rules and the register operations on the file,
// and the link state with the step driver the connection dialog and the editor use. Created after a
// correct password; the windows are created after it and keep references into it.

#include "core/Workspace.h"
#include "link/FrameMonitor.h"
#include "link/LinkController.h"
#include "link/PanelTransport.h" // Transactor keeps a guarded pointer to it
#include "transfer/TransferEngine.h"

#include <QObject>

namespace qor {

class TDM : public QObject {
    Q_OBJECT
public:
    // Unsaved changes are written to the database file when the data module goes, as leaving the
    // program always did.
    explicit TDM(Settings& settings, QObject* parent = nullptr);
    ~TDM() override;

    // Opens the "DATABASE" file, or a new temporary one when it is missing; errorText() on failure.
    Register::StartupResult openDatabase() { return workspace_.openDatabase(); }
    QString errorText() const { return workspace_.errorText(); }
    bool isOpen() { return workspace_.isOpen(); }
    int installationCount() { return workspace_.installationCount(); }

    // The save action of the editor; also run when the data module goes.
    bool save() { return workspace_.save(); }

    Settings& settings() { return workspace_.settings(); }
    Database& database() { return workspace_.database(); }
    FieldRules& rules() { return workspace_.rules(); }
    TransferFlags& flags() { return workspace_.flags(); }
    Register& registry() { return workspace_.registry(); }
    LinkController& link() { return link_; }
    TransferEngine& engine() { return engine_; }
    // Frame dumps of the link, shown by the frame monitor window.
    FrameMonitor& frameMonitor() { return monitor_; }

private:
    Workspace workspace_;
    FrameMonitor monitor_;
    LinkController link_;
    TransferEngine engine_;
};

} // namespace qor
