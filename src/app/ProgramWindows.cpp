#include "app/ProgramWindows.h"

#include "core/DataModule.h"
#include "editor/TComSet.h"
#include "editor/ChangedOnly.h"
#include "editor/CheckActions.h"
#include "editor/FieldFinder.h"
#include "editor/FieldHelp.h"
#include "editor/HistoryDialog.h"
#include "editor/PanelCompareActions.h"
#include "editor/TemplateActions.h"
#include "editor/TForm1.h"
#include "editor/TForm6.h"
#include "editor/TSendingDlg.h"
#include "register/Prompter.h"
#include "register/TForm_Anagrafica.h"
#include "status/TPannello112.h"
#include "transfer/StatusImage.h"
#include "transfer/TransferEngine.h"

#include <QComboBox>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProgram, "qor.app")

namespace qor {

void DialogUserNotifier::warning(const QString& text)
{
    prompter().message(nullptr, text, Prompter::Kind::Warning);
}

ProgramWindows::ProgramWindows() = default;

ProgramWindows::~ProgramWindows()
{
    destroyWindows();
}

void ProgramWindows::createConnectionDialog(TDM& dm)
{
    dm_ = &dm;
    dm.rules().setNotifier(&notifier_);
    comSet_ = std::make_unique<TComSet>(dm.link(), dm.database(), &dm.settings());
    // scripts/run --demo: the simulator's line is chosen and opened, so transfers start at once.
    const QString demoPort = qEnvironmentVariable("QOR_DEMO_PORT");
    if (!demoPort.isEmpty()) {
        qCInfo(lcProgram) << "demo line" << demoPort;
        comSet_->selectChoice(demoPort);
        comSet_->ConnectClick();
    }
}

void ProgramWindows::createFrameMonitor(TDM& dm)
{
    frameMonitor_ = std::make_unique<TForm1>(dm.frameMonitor());
}

void ProgramWindows::createProgressDialog(TDM& dm)
{
    sending_ = std::make_unique<TSendingDlg>(dm.database(), dm.flags());
}

EditorHost* ProgramWindows::createMainWindow(TDM& dm, TForm_Anagrafica& reg, TTypeCentral&)
{
    main_ = std::make_unique<TForm6>(dm.database(), dm.settings(), dm.engine());
    main_->setRegister(&dm.registry());
    main_->setComSet(comSet_.get());
    main_->setSendingDlg(sending_.get());
    main_->setFrameMonitor(frameMonitor_.get());
    main_->setRegisterWindow(&reg);
    TForm6* main = main_.get();
    // Compare and send changes, and the panel image every transfer of the window keeps for them.
    new PanelCompareActions(*main, dm.link(), dm.registry().file());
    // The programming check, and the question it puts before every whole send.
    new CheckActions(*main, dm.database());
    // Who changed what and when, and going back to an entry; the window's transfers are noted for it.
    new HistoryActions(*main, dm.database(), dm.registry().file());
    // Templates: saved from and applied to the open installation here, new installations from them in
    // the register.
    new TemplateActions(*main, dm.registry());
    new RegisterTemplateActions(reg, dm.registry());
    // Only the rows changed from a new installation, in every grid.
    new ChangedOnlyToggle(*main);
    // F1: what the focused field is, from the field catalogue.
    new FieldHelp(*main);
    // Ctrl+F: fields by caption, meaning or value, across the pages.
    new FieldFinder(*main, dm.database());
    // The live status panel on the status page, fed by every complete status image; its 868 MHz
    // names are reloaded whenever the page is shown.
    auto* status = new TPannello112(main);
    status->setDataSource_Ingressi(&dm.database().table(u"CDSet_Ingressi"));
    status->setDataSource_Uscite(&dm.database().table(u"CDSet_Uscite"));
    status->setDataSource_RadioDevice800(&dm.database().table(u"CDSet_DeviceRadio800"));
    main->setStatusPanel(status);
    QObject::connect(main, &TForm6::statusImageRead, status,
                     [status](const StatusImage& image) { status->showStatus(image.decoded); });
    QObject::connect(main, &TForm6::statusPageShown, status, [status] { status->setUpDateFlag(true); });
    QObject::connect(main, &TForm6::registerRequested, &reg, [&reg] {
        reg.show();
        reg.raise();
        reg.activateWindow();
    });
    QObject::connect(&reg, &TForm_Anagrafica::installationOpened, main, [this, &dm] { onInstallationOpened(dm); });
    // The program icon on the register and the dialogs as on the main window.
    const QIcon icon = main->windowIcon();
    for (QWidget* w : {static_cast<QWidget*>(&reg), static_cast<QWidget*>(comSet_.get()),
                       static_cast<QWidget*>(sending_.get())})
        w->setWindowIcon(icon);
    return main;
}

void ProgramWindows::onInstallationOpened(TDM& dm)
{
    // Another installation means another panel: a remote link to the previous one is dropped and the
    // connection dialog goes back to its first entry.
    if (!dm.link().hasCloudClient() || !comSet_)
        return;
    dm.link().endCloud();
    comSet_->connectionList()->setCurrentIndex(0);
    comSet_->ComboBox1Change();
    comSet_->ConnectClick();
}

void ProgramWindows::destroyWindows()
{
    // The main window refers to the dialogs; it goes first.
    main_.reset();
    sending_.reset();
    frameMonitor_.reset();
    comSet_.reset();
    if (dm_) {
        dm_->rules().setNotifier(nullptr);
        dm_ = nullptr;
    }
}

} // namespace qor
