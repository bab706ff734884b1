#pragma once
// The windows above the register in the library order (connection dialog, frame monitor, progress
// dialog, main window), created in the start-up's order and wired to each other and to the data module.

#include "data/UserNotifier.h"
#include "register/Startup.h"

#include <memory>

namespace qor {

class TComSet;
class TForm1;
class TForm6;
class TSendingDlg;

// The field rules' warnings as message boxes.
class DialogUserNotifier : public UserNotifier {
public:
    void warning(const QString& text) override;
};

class ProgramWindows : public WindowFactory {
public:
    ProgramWindows();
    ~ProgramWindows() override;

    void createConnectionDialog(TDM& dm) override;
    void createFrameMonitor(TDM& dm) override;
    void createProgressDialog(TDM& dm) override;
    EditorHost* createMainWindow(TDM& dm, TForm_Anagrafica& reg, TTypeCentral& chooser) override;
    void destroyWindows() override;

private:
    void onInstallationOpened(TDM& dm);

    DialogUserNotifier notifier_;
    std::unique_ptr<TComSet> comSet_;
    std::unique_ptr<TForm1> frameMonitor_;
    std::unique_ptr<TSendingDlg> sending_;
    std::unique_ptr<TForm6> main_;
    TDM* dm_ = nullptr;
};

} // namespace qor
