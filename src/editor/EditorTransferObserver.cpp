#include "editor/EditorTransferObserver.h"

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

void EditorTransferObserver::statusText(int panel, const QString& text)
{
    form_.setStatusText(panel, text);
}

void EditorTransferObserver::statusPicture(int panel, int picture)
{
    if (panel == 5)
        form_.setModelPicture(picture);
}

void EditorTransferObserver::actionEnabled(const QString& action, bool enabled)
{
    if (QAction* a = form_.action(action))
        a->setEnabled(enabled);
}

void EditorTransferObserver::actionChecked(const QString& action, bool checked)
{
    // setChecked does not emit triggered, so the connect action's handler does not run again.
    if (QAction* a = form_.action(action))
        a->setChecked(checked);
}

void EditorTransferObserver::actionImage(const QString& action, int image)
{
    if (QAction* a = form_.action(action))
        a->setIcon(connectActionImage(image));
}

void EditorTransferObserver::repaintRequested()
{
    form_.RepaintEditor();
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
