#pragma once
// The program's start: the fading splash, the password dialog, then (behind the wait window) the data
// module with the database and the windows in their fixed order: register, connection dialog, frame
// monitor, progress dialog, model chooser, main window. The register is shown, and the main window
// too when installations exist. A recovery journal left by an earlier run is offered once.

#include "register/PasswordDialog.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace qor {

class EditorHost;
class Settings;
class Splash;
class TDM;
class TForm_Anagrafica;
class TTypeCentral;

inline const QString kRecoveryQuestionText =
    QStringLiteral("Rasti neissaugoti pakeitimai is ankstesnio darbo. Atkurti juos?");
inline const QString kRecoveryFailedText = QStringLiteral("Neissaugotu pakeitimu atkurti nepavyko");
inline const QString kPleaseWaitText = QStringLiteral("PALUAKITE...");

// The windows that live above the register in the library order; the program creates them (the tests
// may create stand-ins). Called in this order, each once.
class WindowFactory {
public:
    virtual ~WindowFactory() = default;
    virtual void createConnectionDialog(TDM& dm) = 0;
    virtual void createFrameMonitor(TDM& dm) = 0;
    virtual void createProgressDialog(TDM& dm) = 0;
    // The main window; the register and the chooser exist already.
    virtual EditorHost* createMainWindow(TDM& dm, TForm_Anagrafica& reg, TTypeCentral& chooser) = 0;
    // Destroys what it created; runs before the data module goes.
    virtual void destroyWindows() = 0;
};

class Startup : public QObject {
    Q_OBJECT
public:
    Startup(Settings& settings, WindowFactory& windows, QObject* parent = nullptr);
    ~Startup() override;

    // Shows the splash; the rest follows from its timers and the user's answers.
    void start();
    // Skips the splash (tests, and a restart of the log-in).
    void showPasswordDialog();

    Splash* splash() const { return splash_.get(); }
    PasswordDialog* passwordDialog() const { return password_; }
    TDM* dataModule() const { return dm_.get(); }
    TForm_Anagrafica* registerWindow() const { return register_.get(); }
    TTypeCentral* chooser() const { return chooser_.get(); }
    EditorHost* editor() const { return editor_; }

signals:
    // The windows exist and the register is shown.
    void started();
    // The program must end now with this exit code (cancelled log-in, unreadable database, "Iseiti?").
    void exitRequested(int code);

private:
    void onPasswordAccepted();
    bool createDataModule();
    void offerRecovery();

    Settings& settings_;
    WindowFactory& windows_;
    std::unique_ptr<Splash> splash_;
    QPointer<PasswordDialog> password_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<TForm_Anagrafica> register_;
    std::unique_ptr<TTypeCentral> chooser_;
    EditorHost* editor_ = nullptr;
    bool windowsCreated_ = false;
};

} // namespace qor
