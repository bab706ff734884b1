#pragma once
// What the register needs from the editor's main window (TForm6). The editor sits above the register
// in the library order, so the main window implements this and the program's wiring hands it to the
// register with TForm_Anagrafica::setEditor().

#include "register/EditorAdaptation.h"

#include <QString>

class QWidget;

namespace qor {

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // The main window itself: the register copies its title, centres on it, and hides, shows, enables
    // and disables it.
    virtual QWidget* editorWindow() = 0;

    // Opening an installation, in this order: apply the model's adaptation to pages, columns and groups;
    // clear the highlight of every page of the main tab control and of the Contact ID tab control, then
    // highlight and select the first page of each; load picture 16 into the model picture of the status
    // bar. The register then hides itself, shows the editor and calls relayoutEditor().
    virtual void applyInstallation(const EditorAdaptation& adaptation) = 0;
    virtual void relayoutEditor() = 0;

    // The database file's path in the status bar's eighth pane (index 7).
    virtual void showDatabasePath(const QString& path) = 0;
};

} // namespace qor
