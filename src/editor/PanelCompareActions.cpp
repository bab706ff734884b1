/*
 * Adds two commands to the editor window: compare the open file's configuration with the panel,
 * and send only the changed blocks to it. A compare builds a PanelComparer with a CompareObserver
 * over its engine, and on success merges the panel image into the one kept in the file before
 * opening a DifferenceDialog. The rows the user picks there are either taken into the editor's
 * database or written into the comparer's copy of the panel and sent through a ChangeWriter. A
 * plain send loads the stored image and writes the editor database against it. busy() lets only
 * one compare, send or open dialog run at a time, and every complete transfer of the form's engine
 * also refreshes the stored image through the recorder.
 */
#include "editor/PanelCompareActions.h"

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/Edits.h"
#include "data/PanelImage.h"
#include "data/Table.h"
#include "editor/BoundControls.h"
#include "editor/DifferenceDialog.h"
#include "editor/EditorTransferObserver.h"
#include "editor/Messages.h"
#include "editor/TForm6.h"
#include "editor/TSendingDlg.h"
#include "editor/icons/Icons.h"
#include "link/LinkController.h"
#include "transfer/ChangeWriter.h"
#include "transfer/PanelComparer.h"
#include "transfer/PanelImageRecorder.h"
#include "transfer/TransferEngine.h"

#include <QAction>
#include <QLoggingCategory>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

Q_LOGGING_CATEGORY(lcCompareActions, "qor.editor.compare")

namespace qor {

namespace {

// The shared start of the message for a stored image that cannot be loaded, followed by the file's
// error text.
const QString kImageUnreadableText = QStringLiteral("Centrales duomenu kopijos perskaityti nepavyko:\r\n");

// The compare's read through the window: its progress, stop and model question as a read's, but
// the copy it fills is thrown away whatever the end, and its success is answered by the differences.
class CompareObserver : public EditorTransferObserver {
public:
    using EditorTransferObserver::EditorTransferObserver;

    // Information at the end is dropped because onCompareFinished reports success itself. Any
    // other message gains the note that the file is unchanged.
    void closingMessage(const QString& text, MessageKind kind) override
    {
        if (kind == MessageKind::Information)
            return;
        EditorTransferObserver::closingMessage(
            text + QStringLiteral("\r\n") + PanelCompareActions::unchangedText(), kind);
    }
    // A partly filled copy is never kept.
    bool keepPartialRead(const QString&) override { return false; }
};

// The cursors of every table, put back after values were taken: taking a value moves the cursors onto
// its row, and the editor should stay where the user left it.
class CursorKeeper {
public:
    // Records each table's row id under the cursor (0 when there is none) and its depth below
    // parent tables. Sorting by (depth, index) restores parents before their children: master at
    // depth 0, a child at depth 1, then a grandchild.
    explicit CursorKeeper(Database& db) : db_(db)
    {
        for (int t = 0; t < db.tableCount(); ++t) {
            Table& table = db.tableAt(t);
            const int pos = table.current();
            ids_.push_back(pos >= 0 ? table.rowId(pos) : 0);
            int depth = 0;
            for (const Table* p = table.parentTable(); p; p = p->parentTable())
                ++depth;
            order_.push_back({depth, t});
        }
        std::sort(order_.begin(), order_.end());
    }
    ~CursorKeeper()
    {
        for (const auto& [depth, t] : order_) {
            Table& table = db_.tableAt(t);
            // An id of 0 or a row that no longer exists leaves the cursor where taking values put
            // it. A cursor already on the row is not set again.
            const int pos = ids_[size_t(t)] ? table.positionOf(ids_[size_t(t)]) : -1;
            if (pos >= 0 && pos != table.current())
                table.setCurrent(pos);
        }
    }

private:
    Database& db_;
    std::vector<RowId> ids_;
    std::vector<std::pair<int, int>> order_;
};

} // namespace

QString PanelCompareActions::equalText()
{
    return QStringLiteral("Nustatymai byloje ir centraleje sutampa");
}

QString PanelCompareActions::unchangedText()
{
    return QStringLiteral("Nustatymai byloje nepakeisti");
}

// The actions are owned by the form and the recorder by this object. The shortcuts come out as
// Ctrl+Alt+P and Ctrl+Alt+K.
PanelCompareActions::PanelCompareActions(TForm6& form, LinkController& link, DatabaseFile& file)
    : QObject(&form), form_(form), link_(link), file_(file), compare_(new QAction(&form)),
      send_(new QAction(&form)), recorder_(new PanelImageRecorder(this))
{
    setObjectName(QStringLiteral("PanelCompareActions"));
    const struct {
        QAction* action;
        const char* name;
        const char* text;
        const char* hint;
        EditorIcon icon;
        int key;
    } actions[] = {
        {compare_, "ActionCompare", "Pa&lyginti su centrale", "PALYGINTI SU CENTRALE", EditorIcon::Compare,
         Qt::Key_P},
        {send_, "ActionSendChanges", "Issiusti pa&keitimus", "ISSIUSTI PAKEITIMUS", EditorIcon::SendChanges,
         Qt::Key_K},
    };
    for (const auto& a : actions) {
        a.action->setObjectName(QString::fromLatin1(a.name));
        a.action->setText(QString::fromLatin1(a.text));
        a.action->setToolTip(QString::fromLatin1(a.hint));
        a.action->setIcon(editorIcon(a.icon));
        a.action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | a.key));
    }
    connect(compare_, &QAction::triggered, this, [this] { compare(); });
    connect(send_, &QAction::triggered, this, [this] { sendChanges(); });

    if (QMenu* menu = form_.transferMenu()) {
        menu->addSeparator();
        menu->addAction(compare_);
        menu->addAction(send_);
    }
    if (QToolBar* bar = form_.toolBar()) {
        // Beside the whole-configuration transfers, before the connect action.
        QAction* before = form_.action(QStringLiteral("Action4"));
        for (QAction* a : {compare_, send_}) {
            bar->insertAction(before, a);
            if (QWidget* w = bar->widgetForAction(a)) {
                w->installEventFilter(&form_); // hints only while the window takes input
                // The accessible name is the action text with its '&' shortcut marker removed.
                w->setAccessibleName(QString(a->text()).remove(u'&'));
            }
        }
    }
    // The two are whole-configuration transfers: enabled where reading everything is.
    if (QAction* readAll = form_.action(QStringLiteral("Action5"))) {
        // Runs once now and again on each enabledChanged. Without Action5 both actions stay
        // enabled, as QAction starts.
        auto follow = [this, readAll] {
            compare_->setEnabled(readAll->isEnabled());
            send_->setEnabled(readAll->isEnabled());
        };
        connect(readAll, &QAction::enabledChanged, this, follow);
        follow();
    }
    keepPanelImage();
}

PanelCompareActions::~PanelCompareActions() = default;

DifferenceDialog* PanelCompareActions::differenceDialog() const
{
    return dialog_;
}

QList<Difference> PanelCompareActions::differences() const
{
    return comparer_ ? comparer_->differences() : QList<Difference>();
}

bool PanelCompareActions::busy() const
{
    // An open difference dialog counts as busy, so no new compare or send can start until the user
    // has answered it.
    return (comparer_ && comparer_->engine().running()) || (writer_ && writer_->running()) || dialog_;
}

// Returns 0 when the master table has no current row. That 0 blocks compare and send and makes
// storeImage do nothing.
qint64 PanelCompareActions::installationRow() const
{
    Table& master = form_.database().master();
    const int pos = master.current();
    return pos < 0 ? 0 : master.rowId(pos);
}

void PanelCompareActions::keepPanelImage()
{
    recorder_->attach(form_.engine());
    // After each transfer of the form's engine, only a complete recording is merged into the
    // stored image. The recorder is reset either way, so the next transfer starts empty.
    connect(&form_.engine(), &TransferEngine::transferFinished, this, [this] {
        if (recorder_->complete())
            storeImage(recorder_->image(), true);
        recorder_->reset();
    });
}

// With merge, the stored image is loaded and the new blocks are merged over it. Without merge, the
// given image replaces it, as after a send where the writer holds the whole image.
void PanelCompareActions::storeImage(const PanelImage& image, bool merge)
{
    const RowId installation = installationRow();
    if (installation == 0 || !file_.isOpen())
        return;
    PanelImage stored = image;
    if (merge) {
        // Merged into an image that could not be read, the blocks kept so far would be lost.
        if (!file_.loadPanelImage(installation, stored)) {
            showError(&form_, kImageUnreadableText + file_.errorText());
            return;
        }
        stored.merge(image);
    }
    if (!file_.savePanelImage(installation, stored))
        showError(&form_, QStringLiteral("Centrales duomenu kopijos issaugoti nepavyko:\r\n") + file_.errorText());
}

bool PanelCompareActions::linkReady()
{
    // As a transfer: no link chosen (or none that can be opened) asks for the connection dialog.
    if (!link_.choice().isEmpty() && (link_.hasPortObject() || link_.hasCloudClient()))
        return true;
    // With no compare observer yet, a temporary observer on the form asks for the connection
    // dialog.
    if (observer_)
        observer_->connectionDialogNeeded();
    else
        EditorTransferObserver(form_).connectionDialogNeeded();
    return false;
}

bool PanelCompareActions::compare()
{
    if (busy() || form_.engine().running() || installationRow() == 0)
        return false;
    // Pending edits are committed before anything is compared, so they are part of the database
    // being compared.
    form_.commitEditing();
    if (!linkReady())
        return false;
    // The old observer is destroyed before the assignment below destroys the comparer whose engine
    // it watches.
    writer_.reset();
    observer_.reset();
    comparer_ = std::make_unique<PanelComparer>(form_.database(), link_);
    observer_ = std::make_unique<CompareObserver>(form_, comparer_->engine());
    comparer_->setObserver(observer_.get());
    connect(comparer_.get(), &PanelComparer::finished, this, &PanelCompareActions::onCompareFinished);
    if (TSendingDlg* dlg = form_.sendingDlg())
        dlg->updateCaption();
    qCInfo(lcCompareActions) << "compare started";
    // On failure the comparer and observer stay until the next compare replaces them.
    if (!comparer_->start()) {
        qCWarning(lcCompareActions) << "the compare did not start";
        return false;
    }
    return true;
}

// On success the panel image is merged into the file first, then the result is reported.
// compareFinished(true) is emitted while the dialog is still open; the user's choices arrive later
// through choicesDone.
void PanelCompareActions::onCompareFinished()
{
    if (!comparer_->succeeded()) {
        // The engine's message has said why; the copy and its image are dropped with the next compare.
        emit compareFinished(false);
        return;
    }
    storeImage(comparer_->image(), true);
    const QList<Difference>& found = comparer_->differences();
    qCInfo(lcCompareActions) << found.size() << "differences";
    if (found.isEmpty()) {
        showInformation(&form_, equalText());
        emit compareFinished(true);
        return;
    }
    auto* dialog = new DifferenceDialog(found, &form_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog_ = dialog;
    connect(dialog, &QDialog::finished, this, &PanelCompareActions::onDialogFinished);
    dialog->open();
    emit compareFinished(true);
}

// Each path emits choicesDone exactly once: right away, from the send's callback, or when the send
// fails to start. Values chosen for taking are applied only if there is no send or the send
// succeeds.
void PanelCompareActions::onDialogFinished(int result)
{
    DifferenceDialog* dialog = dialog_;
    dialog_ = nullptr; // it closes (and goes); a send runs without it
    if (!dialog || result != QDialog::Accepted) {
        emit choicesDone();
        return;
    }
    const QList<int> taken = dialog->chosen(DifferenceDialog::Choice::Take);
    const QList<int> sent = dialog->chosen(DifferenceDialog::Choice::Send);
    if (sent.isEmpty()) {
        takeChosen(taken);
        emit choicesDone();
        return;
    }
    // The copy holds what the panel has; with the sent values in it, its encoding differs from the
    // image of the compare in exactly the blocks that carry them.
    Database& panelCopy = *comparer_->panelCopy();
    const QList<Difference>& found = comparer_->differences();
    for (int i : sent)
        putIntoPanelCopy(panelCopy, found[i]);
    const PanelImage image = comparer_->image();
    const bool started = startSend(panelCopy, image, [this, taken](bool ok) {
        if (ok)
            takeChosen(taken);
        emit choicesDone();
    });
    if (!started)
        emit choicesDone();
}

// The inner scope ends the EditGroup before CursorKeeper, so the edit is closed before the cursors
// move back and before the repaint. A refused value is listed as "page: caption (row)", with the
// table name used when there is no page.
void PanelCompareActions::takeChosen(const QList<int>& taken)
{
    if (taken.isEmpty() || !comparer_)
        return;
    const QList<Difference>& found = comparer_->differences();
    QStringList refused;
    {
        CursorKeeper keep(form_.database());
        // Everything taken at once is one edit.
        EditGroup edit(form_.database(), found[taken.first()].table, found[taken.first()].field);
        for (int i : taken) {
            if (!takeFromPanel(form_.database(), found[i])) {
                const Difference& d = found[i];
                refused << QStringLiteral("%1: %2 (%3)").arg(d.page().isEmpty() ? d.tableName : d.page(), d.caption(),
                                                           d.rowLabel);
            }
        }
    }
    form_.RepaintEditor();
    // For example, 5 taken with 2 refused logs 3.
    qCInfo(lcCompareActions) << taken.size() - refused.size() << "values taken from the panel";
    if (!refused.isEmpty())
        showWarning(&form_, QStringLiteral("Siu reiksmiu is centrales paimti nepavyko:\r\n") +
                                refused.join(QStringLiteral("\r\n")));
}

// Passes the same checks as compare, plus sendAllowed, then writes the editor's own database with
// nothing to do afterwards.
bool PanelCompareActions::sendChanges()
{
    if (busy() || form_.engine().running() || installationRow() == 0)
        return false;
    form_.commitEditing();
    if (!form_.sendAllowed())
        return false;
    if (!linkReady())
        return false;
    // Without the stored image every block would look changed and be written again.
    PanelImage image;
    if (!file_.loadPanelImage(installationRow(), image)) {
        showError(&form_, kImageUnreadableText + file_.errorText());
        return false;
    }
    return startSend(form_.database(), image, [](bool) {});
}

// Replacing writer_ destroys any earlier writer. The stop button is wired to cancel, and progress
// lines, steps and bars go to the sending dialog when the form has one.
bool PanelCompareActions::startSend(Database& source, const PanelImage& image, std::function<void(bool)> then)
{
    writer_ = std::make_unique<ChangeWriter>(source, link_);
    ChangeWriter* writer = writer_.get();
    TSendingDlg* dlg = form_.sendingDlg();
    if (dlg) {
        dlg->updateCaption();
        connect(writer, &ChangeWriter::progressLine, dlg, &TSendingDlg::addLine);
        connect(writer, &ChangeWriter::progress, dlg, [dlg](const TransferProgress& p) {
            dlg->showProgress();
            dlg->setProgress(p);
            dlg->setBars(p.stepCount, p.stepNumber, p.records, p.record);
        });
        connect(dlg, &TSendingDlg::stopRequested, writer, &ChangeWriter::cancel);
    }
    // A changed image replaces the stored one. The text adds the count of written blocks on
    // success when any were planned, or "written of planned", such as 3 of 10, when a failed send
    // had already written some. then runs before sendFinished.
    connect(writer, &ChangeWriter::finished, this, [this, writer, dlg, then](bool ok) {
        if (dlg) {
            disconnect(dlg, nullptr, writer, nullptr);
            dlg->hideProgress();
        }
        if (writer->imageChanged())
            storeImage(writer->image(), false);
        const int planned = int(writer->blocks().size());
        QString text = writer->message();
        if (ok && planned > 0)
            text += QStringLiteral("\r\ni centrale irasyta pakeistu bloku: %1").arg(writer->blocksWritten());
        else if (!ok && writer->imageChanged()) // a write went out before the end
            text += QStringLiteral("\r\ni centrale irasyta: %1 is %2 bloku")
                        .arg(writer->blocksWritten())
                        .arg(planned);
        qCInfo(lcCompareActions) << "send ended" << ok << writer->blocksWritten() << "of" << planned;
        // The history's entry for it is written with the next save.
        if (ok)
            file_.noteHistory(installationRow(), historykind::kSendChanges);
        if (ok)
            showInformation(&form_, text);
        else
            showWarning(&form_, text);
        then(ok);
        emit sendFinished(ok);
    });
    // A refused start unhooks the dialog, shows the writer's reason and keeps writer_ until the
    // next send.
    if (!writer->start(image)) {
        qCInfo(lcCompareActions) << "send refused:" << writer->message();
        if (dlg)
            disconnect(dlg, nullptr, writer, nullptr);
        showWarning(&form_, writer->message());
        return false;
    }
    if (dlg && writer->running())
        dlg->showProgress(); // from the login on, so the send can be stopped at once
    return true;
}

} // namespace qor
