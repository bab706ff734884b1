#pragma once
// The configuration database of a run of the program: the tables with their field rules and transfer
// flags, and the register operations on the database file. Holds no window and no link; the desktop
// program builds its data module on it, qorctl one command's session.

#include "core/RuledDatabase.h"
#include "data/Register.h"
#include "data/Settings.h"

namespace qor {

class Workspace {
public:
    // What happens to changes still unsaved when the workspace goes: the desktop program writes them,
    // as leaving it always did; qorctl saves only where a command says so.
    enum class OnExit { SaveChanges, LeaveUnsaved };

    explicit Workspace(Settings& settings, OnExit onExit = OnExit::SaveChanges, UserNotifier* notifier = nullptr);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Opens the "DATABASE" file, or a new temporary one when it is missing; errorText() on failure.
    Register::StartupResult openDatabase() { return register_.openAtStartup(); }
    QString errorText() const { return register_.errorText(); }
    bool isOpen() { return register_.file().isOpen(); }
    int installationCount() { return data_.db.master().count(); }

    // Writes the changes to the open file; false when none is open or the save failed (errorText()).
    bool save() { return isOpen() && register_.save(); }

    Settings& settings() { return settings_; }
    Database& database() { return data_.db; }
    FieldRules& rules() { return data_.rules; }
    TransferFlags& flags() { return data_.flags; }
    Register& registry() { return register_; }

private:
    Settings& settings_;
    OnExit onExit_;
    RuledDatabase data_;
    Register register_;
};

} // namespace qor
