#pragma once
// The data module: the long-lived objects of the program that hold no window. It owns the configuration
// database for the whole run with its field rules and the register operations on the file, and the link
// state with the step driver the connection dialog and the editor use. Created after a correct
// password; the windows are created after it and keep references into it.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/Register.h"
#include "data/Settings.h"
#include "data/TransferFlags.h"
#include "link/FrameMonitor.h"
#include "link/LinkController.h"
#include "link/PanelTransport.h" // Transactor keeps a guarded pointer to it
#include "transfer/TransferEngine.h"

#include <QObject>

namespace qor {

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(Settings& settings, QObject* parent = nullptr);
    // Writes what is still unsaved to the database file, as leaving the program always did.
    ~TDM() override;

    // Opens the "DATABASE" file, or a new temporary one when it is missing; errorText() on failure.
    Register::StartupResult openDatabase();
    QString errorText() const { return register_.errorText(); }
    bool isOpen() { return register_.file().isOpen(); }
    int installationCount() { return db_.master().count(); }

    // The save action of the editor; also run when the data module goes.
    bool save();

    Settings& settings() { return settings_; }
    Database& database() { return db_; }
    FieldRules& rules() { return rules_; }
    TransferFlags& flags() { return flags_; }
    Register& registry() { return register_; }
    LinkController& link() { return link_; }
    TransferEngine& engine() { return engine_; }
    // Frame dumps of the link, shown by the frame monitor window.
    FrameMonitor& frameMonitor() { return monitor_; }

private:
    Settings& settings_;
    Database db_;
    TransferFlags flags_;
    FieldRules rules_;
    Register register_;
    FrameMonitor monitor_;
    LinkController link_;
    TransferEngine engine_;
};

} // namespace qor
