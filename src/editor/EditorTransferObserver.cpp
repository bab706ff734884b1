#include "editor/EditorTransferObserver.h"

#include "editor/EditHistory.h"

#include "editor/Messages.h"
#include "editor/TForm6.h"
#include "editor/TSendingDlg.h"
#include "editor/icons/Icons.h"
#include "transfer/TransferEngine.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

namespace qor {

EditorTransferObserver::EditorTransferObserver(TForm6& form) : EditorTransferObserver(form, form.engine()) {}

EditorTransferObserver::EditorTransferObserver(TForm6& form, TransferEngine& engine) : form_(form), engine_(engine) {}

EditorTransferObserver::~EditorTransferObserver()
{
    QObject::disconnect(stopWiring_);
}

TSendingDlg* EditorTransferObserver::dialog()
{
    TSendingDlg* dlg = form_.sendingDlg_;
    // Wired for the run only: the one dialog serves every engine of the window, and its stop belongs
    // to the transfer it shows.
    if (dlg && !stopWiring_) {
        stopWiring_ = QObject::connect(dlg, &TSendingDlg::stopRequested, &form_, [this, dlg] {
            if (engine_.running())
                engine_.stopTransfer();
            else
                dlg->hideProgress();
        });
    }
    return dlg;
}

void EditorTransferObserver::progressShown()
{
    if (TSendingDlg* dlg = dialog())
        dlg->showProgress();
}

void EditorTransferObserver::transferProgress(const TransferProgress& progress)
{
    TSendingDlg* dlg = dialog();
    if (!dlg)
        return;
    // Shown from the login on, so the transfer can be followed and stopped before the first block.
    dlg->showProgress();
    dlg->setProgress(progress);
}

void EditorTransferObserver::progressHidden()
{
    QObject::disconnect(stopWiring_);
    stopWiring_ = {};
    if (form_.sendingDlg_)
        form_.sendingDlg_->hideProgress();
}

void EditorTransferObserver::progressLine(const QString& line)
{
    if (form_.sendingDlg_)
        form_.sendingDlg_->addLine(line);
}

void EditorTransferObserver::progressBars(int upperMax, int upperPos, int lowerMax, int lowerPos)
{
    if (form_.sendingDlg_)
        form_.sendingDlg_->setBars(upperMax, upperPos, lowerMax, lowerPos);
}

namespace {

// The window's action for each command the engine allows or forbids.
struct CommandAction {
    bool TransferCommands::*allowed;
    const char* action;
};

constexpr CommandAction kCommandActions[] = {
    {&TransferCommands::openRegister, "Action1"}, {&TransferCommands::readEventLog, "Action13"},
    {&TransferCommands::viewEventLog, "Action19"}, {&TransferCommands::readAll, "Action5"},
    {&TransferCommands::writeAll, "Action6"},      {&TransferCommands::writePage, "Action8"},
    {&TransferCommands::readPage, "Action18"},     {&TransferCommands::exitProgram, "Action7"},
};

// Status bar panes and pictures.
constexpr int kLinkPane = 0;
constexpr int kVersionPane = 2;
constexpr int kModelNamePane = 3;
constexpr int kModelIdPane = 4;
constexpr int kConnectedImage = 7;
constexpr int kDisconnectedImage = 8;
constexpr int kSameModelPicture = 15;
constexpr int kOtherModelPicture = 16;

} // namespace

void EditorTransferObserver::transferStateChanged(const TransferState& state, const TransferState& before)
{
    // What a transfer reads into the installation is one step of the edit history (live status reads
    // nothing into it).
    if (EditHistory* history = form_.editHistory(); history && state.running != before.running) {
        if (state.running && !state.liveStatus)
            history->transferStarted();
        else
            history->transferEnded(QStringLiteral("nuskaitymas is centrales"));
    }
    for (const CommandAction& c : kCommandActions) {
        if (state.allowed.*c.allowed == before.allowed.*c.allowed)
            continue;
        if (QAction* a = form_.action(QString::fromLatin1(c.action)))
            a->setEnabled(state.allowed.*c.allowed);
    }
    QAction* connect = form_.action(QStringLiteral("Action4"));
    // setChecked does not emit triggered, so the connect action's handler does not run again.
    if (connect && state.liveStatus != before.liveStatus)
        connect->setChecked(state.liveStatus);
    if (connect && state.connection != before.connection)
        connect->setIcon(connectActionImage(state.connection == ConnectionPicture::Connected ? kConnectedImage
                                                                                              : kDisconnectedImage));
    if (state.loggedIn != before.loggedIn) {
        form_.setStatusText(kLinkPane, state.linkText());
        form_.RepaintEditor();
    }
    // What the panel said of itself; a transfer that has not read it yet leaves the panes as they are.
    const PanelIdentity& panel = state.panel;
    if (panel.known) {
        const bool all = !before.panel.known;
        if (all || panel.version != before.panel.version)
            form_.setStatusText(kVersionPane, panel.version);
        if (all || panel.modelName != before.panel.modelName)
            form_.setStatusText(kModelNamePane, panel.modelName);
        if (all || panel.modelId != before.panel.modelId)
            form_.setStatusText(kModelIdPane, panel.modelId);
    }
    if (panel.match != before.panel.match && panel.match != PanelModelMatch::NotChecked)
        form_.setModelPicture(panel.match == PanelModelMatch::Same ? kSameModelPicture : kOtherModelPicture);
}

void EditorTransferObserver::statusDecoded(const StatusImage& image)
{
    emit form_.statusImageRead(image);
}

void EditorTransferObserver::modelQuestion(const QString& text)
{
    // Asked from the event loop, not from inside the engine's call: the engine waits either way.
    QPointer<TForm6> form(&form_);
    QPointer<TransferEngine> engine(&engine_);
    QTimer::singleShot(0, &form_, [form, engine, text] {
        if (!form || !engine)
            return;
        const bool yes = askYesNo(form, text);
        engine->answerModelQuestion(yes);
    });
}

void EditorTransferObserver::connectionDialogNeeded()
{
    form_.showConnectionDialog();
}

void EditorTransferObserver::transferEnded(int endCode)
{
    if (endCode != 63)
        form_.setEnabled(true);
    form_.applyPageRules();
    form_.RepaintEditor();
}

void EditorTransferObserver::closingMessage(const QString& text, MessageKind kind)
{
    if (kind == MessageKind::Information)
        showInformation(&form_, text);
    else
        showWarning(&form_, text);
}

bool EditorTransferObserver::keepPartialRead(const QString& question)
{
    return askYesNo(&form_, question);
}

} // namespace qor
