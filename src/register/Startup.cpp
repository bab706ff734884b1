#include "register/Startup.h"

#include "core/DataModule.h"
#include "register/EditorHost.h"
#include "register/PasswordDialog.h"
#include "register/Prompter.h"
#include "register/Splash.h"
#include "register/TForm_Anagrafica.h"
#include "register/TTypeCentral.h"
#include "register/WaitWindow.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStartup, "qor.register.startup")

namespace qor {

Startup::Startup(Settings& settings, WindowFactory& windows, QObject* parent)
    : QObject(parent), settings_(settings), windows_(windows)
{
}

Startup::~Startup()
{
    delete password_;
    // The windows keep references into the data module: they go first.
    if (register_)
        register_->setEditor(nullptr);
    if (windowsCreated_)
        windows_.destroyWindows();
    chooser_.reset();
    register_.reset();
    dm_.reset();
}

void Startup::start()
{
    splash_ = std::make_unique<Splash>();
    connect(splash_.get(), &Splash::faded, this, &Startup::showPasswordDialog);
    splash_->show();
}

void Startup::showPasswordDialog()
{
    if (password_ || dm_)
        return;
    password_ = new PasswordDialog(settings_);
    connect(password_, &PasswordDialog::passwordAccepted, this, &Startup::onPasswordAccepted);
    connect(password_, &PasswordDialog::cancelled, this, [this] {
        password_->deleteLater();
        emit exitRequested(0);
    });
    password_->show();
    password_->raise();
    password_->activateWindow();
}

void Startup::onPasswordAccepted()
{
    password_->hide();
    WaitWindow::show(nullptr, kPleaseWaitText);
    const bool ok = createDataModule();
    WaitWindow::close();
    password_->deleteLater();
    if (!ok)
        return;
    offerRecovery();

    // The main window only when there is something to edit; the register in front of it.
    QWidget* main = editor_ ? editor_->editorWindow() : nullptr;
    if (main)
        main->setVisible(dm_->installationCount() > 0);
    register_->show();
    register_->raise();
    register_->activateWindow();
    if (editor_)
        editor_->showDatabasePath(dm_->registry().databasePath());
    emit started();
}

bool Startup::createDataModule()
{
    dm_ = std::make_unique<TDM>(settings_);
    Register::StartupResult opened = dm_->openDatabase();
    // Another program holds the file: the user decides whether to wait for it; the file is never blamed.
    while (opened == Register::StartupResult::Busy) {
        WaitWindow::close();
        if (!prompter().ask(nullptr, kFileBusyRetryText, Prompter::Buttons::YesNo))
            break;
        WaitWindow::show(nullptr, kFileBusyWaitText);
        opened = dm_->openDatabase();
    }
    if (opened == Register::StartupResult::Unreadable || opened == Register::StartupResult::Failed ||
        opened == Register::StartupResult::Busy) {
        WaitWindow::close();
        prompter().message(nullptr, dm_->errorText(), Prompter::Kind::Error);
        // The file stays as it was: nothing is written on the way out.
        dm_.reset();
        emit exitRequested(0);
        return false;
    }
    if (const QStringList notes = dm_->registry().notes(); !notes.isEmpty()) {
        WaitWindow::close();
        prompter().message(nullptr, notes.join(QLatin1Char('\n')), Prompter::Kind::Warning);
    }
    // In a file, rows without an owner are looked for while the register is already in use: shown once,
    // when found.
    connect(
        &dm_->registry().file(), &DatabaseFile::consistencyChecked, this,
        [](const QStringList& found) {
            if (!found.isEmpty())
                prompter().message(nullptr, found.join(QLatin1Char('\n')), Prompter::Kind::Warning);
        },
        Qt::SingleShotConnection);

    register_ = std::make_unique<TForm_Anagrafica>(*dm_);
    windowsCreated_ = true;
    windows_.createConnectionDialog(*dm_);
    windows_.createFrameMonitor(*dm_);
    windows_.createProgressDialog(*dm_);
    chooser_ = std::make_unique<TTypeCentral>();
    register_->setChooser(chooser_.get());
    editor_ = windows_.createMainWindow(*dm_, *register_, *chooser_);
    register_->setEditor(editor_);
    if (editor_ && editor_->editorWindow())
        chooser_->setTitleSource(editor_->editorWindow());
    connect(register_.get(), &TForm_Anagrafica::exitRequested, this, [this] { emit exitRequested(0); });
    return true;
}

void Startup::offerRecovery()
{
    Register& reg = dm_->registry();
    if (!reg.hasJournal())
        return;
    if (!prompter().ask(nullptr, kRecoveryQuestionText, Prompter::Buttons::YesNo)) {
        reg.discardJournal();
        return;
    }
    if (!reg.applyJournal()) {
        // A journal made for another state of the file cannot be laid over it.
        qCWarning(lcStartup) << "recovery journal not applied";
        prompter().message(nullptr, kRecoveryFailedText, Prompter::Kind::Warning);
        reg.discardJournal();
    }
}

} // namespace qor
