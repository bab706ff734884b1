/*
 * Lists the history entries saved for the current installation (the master table's current row),
 * newest at the top, and lets the user view what one entry changed, how two entries differ, or
 * restore the settings of one entry. refresh fills entries_ and the tree, and selection changes
 * drive updateButtons. showDifference and restoreChosen work from chosenEntries, which holds the
 * selected entry ids in ascending order. HistoryActions adds the history action to the form's file
 * menu and toolbar, and creates one dialog that it refreshes on later uses. It also notes a
 * history kind on the file whenever a transfer of the form finishes with kDoneEndCode.
 */
#include "editor/HistoryDialog.h"

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "editor/DifferenceDialog.h"
#include "editor/Messages.h"
#include "editor/TForm6.h"
#include "transfer/PanelCompare.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferHistoryKind.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

Q_LOGGING_CATEGORY(lcHistoryDialog, "qor.editor.history")

namespace qor {

namespace {

// The tree's column order. The id column also carries the numeric entry id under kEntryRole, which
// chosenEntries reads back.
enum Column { ColumnId, ColumnWhen, ColumnWho, ColumnKind, ColumnChanges };
constexpr int kEntryRole = Qt::UserRole;
// The transferFinished end code handled by HistoryActions; every other end code records nothing.
constexpr int kDoneEndCode = 63;

// Adds the button to the box and gives it an object name and an accessible name without the
// mnemonic marker, so "&Atkurti" becomes "Atkurti". autoDefault is turned off so focus alone never
// makes it the default button.
QPushButton* button(QDialogButtonBox* box, const QString& name, const QString& text, QDialogButtonBox::ButtonRole role)
{
    QPushButton* b = box->addButton(text, role);
    b->setObjectName(name);
    b->setAccessibleName(QString(text).remove(u'&'));
    b->setAutoDefault(false);
    return b;
}

RowId currentInstallation(Database& db)
{
    const int pos = db.master().current();
    // Returns 0 when no master row is current, and the dialog treats 0 as no installation chosen.
    return pos < 0 ? 0 : db.master().rowId(pos);
}

// The compare view's lines for a history difference: "before" where the compare shows the file,
// "after" where it shows the panel; a row only one side holds reads "(nera)" on the other.
QList<Difference> differencesOf(const std::vector<HistoryChange>& changes)
{
    QList<Difference> out;
    auto add = [&out](const HistoryChange& c, const QString& field, const QVariant& before, const QVariant& after,
                      bool rowBefore, bool rowAfter) {
        Difference d;
        d.table = tableIndex(c.table);
        const TableDef* def = findTableDef(c.table);
        // An unknown table gives field index -1.
        d.field = def ? def->fieldIndex(field) : -1;
        d.tableName = c.table;
        d.fieldName = field;
        d.rowLabel = QString::number(c.rowId);
        // A side that holds the row gets a row number of at least 1; 0 marks the side without the
        // row.
        d.row = rowBefore ? std::max<RowId>(1, c.row) : 0;
        d.panelRow = rowAfter ? std::max<RowId>(1, c.row) : 0;
        // An empty value of a row that is there reads empty, not as a missing row.
        d.file = rowBefore ? (before.isValid() ? before : QVariant(QString())) : QVariant();
        d.panel = rowAfter ? (after.isValid() ? after : QVariant(QString())) : QVariant();
        out.append(d);
    };
    // A value change gives one line with both sides. An insert gives one line per field with only
    // the after side, and a delete one line per field with only the before side. Fields whose
    // value text is empty are skipped for inserts and deletes.
    for (const HistoryChange& c : changes) {
        switch (c.op) {
        case HistoryChange::Op::Value:
            add(c, c.field, c.before, c.after, true, true);
            break;
        case HistoryChange::Op::Insert:
            for (const auto& [field, value] : c.values)
                if (!differenceValueText(value).isEmpty())
                    add(c, field, {}, value, false, true);
            break;
        case HistoryChange::Op::Delete:
            for (const auto& [field, value] : c.values)
                if (!differenceValueText(value).isEmpty())
                    add(c, field, value, {}, true, false);
            break;
        }
    }
    return out;
}

} // namespace

QString HistoryDialog::kindText(const QString& kind)
{
    static const QHash<QString, QString> texts{
        {historykind::kCreate, QStringLiteral("Sukurta")},
        {historykind::kSave, QStringLiteral("Issaugota")},
        {historykind::kReadAll, QStringLiteral("Nuskaityta viskas")},
        {historykind::kWriteAll, QStringLiteral("Irasyta viskas")},
        {historykind::kSendChanges, QStringLiteral("Issiusti pakeitimai")},
        {historykind::kTransfer, QStringLiteral("Perdavimas")},
        {historykind::kRestore, QStringLiteral("Atkurta")},
        {historykind::kCopy, QStringLiteral("Nukopijuota")},
    };
    QStringList out;
    // A kind may join several kinds with '+'. Each part is mapped to its text, an unknown part is
    // kept as it stands, and the parts are joined with ", ", so "x+y" reads "x, y". Empty parts
    // are skipped, so an empty kind gives an empty text.
    for (const QString& k : kind.split(u'+', Qt::SkipEmptyParts))
        out << texts.value(k, k);
    return out.join(QStringLiteral(", "));
}

HistoryDialog::HistoryDialog(QWidget* parent, Database& db, DatabaseFile& file)
    : QDialog(parent), db_(db), file_(file)
{
    setObjectName(QStringLiteral("HistoryDialog"));
    setWindowTitle(QStringLiteral("Istorija"));
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(true);
    resize(780, 460);
    setMinimumSize(560, 300);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LabelHistorySummary"));
    summary_->setTextFormat(Qt::PlainText);
    layout->addWidget(summary_);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("TreeHistory"));
    list_->setAccessibleName(QStringLiteral("Istorijos irasai"));
    list_->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Laikas"), QStringLiteral("Kas"),
                            QStringLiteral("Veiksmas"), QStringLiteral("Pakeista reiksmiu")});
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->setStretchLastSection(false);
    list_->setColumnWidth(ColumnId, 50);
    list_->setColumnWidth(ColumnWhen, 140);
    list_->setColumnWidth(ColumnWho, 220);
    list_->setColumnWidth(ColumnKind, 180);
    list_->setColumnWidth(ColumnChanges, 130);
    // Only the Who column stretches; the other columns keep the widths set above.
    list_->header()->setSectionResizeMode(ColumnWho, QHeaderView::Stretch);
    layout->addWidget(list_, 1);

    auto* hint = new QLabel(QStringLiteral("Pasirinkite viena irasa (ka jis pakeite) arba du (kuo jie skiriasi)."), this);
    hint->setObjectName(QStringLiteral("LabelHistoryHint"));
    layout->addWidget(hint);
    auto* buttons = new QDialogButtonBox(this);
    show_ = button(buttons, QStringLiteral("ButtonHistoryDifference"), QStringLiteral("&Rodyti skirtumus"),
                   QDialogButtonBox::ActionRole);
    restore_ = button(buttons, QStringLiteral("ButtonHistoryRestore"), QStringLiteral("&Atkurti"),
                      QDialogButtonBox::ActionRole);
    restore_->setToolTip(QStringLiteral("Nustatymai bus tokie, kokie buvo pasirinktame irase (pakeitimas, kuri "
                                        "galima atsaukti; issaugomas kaip iprasta)"));
    QPushButton* close = button(buttons, QStringLiteral("ButtonHistoryClose"), QStringLiteral("&Uzdaryti"),
                                QDialogButtonBox::RejectRole);
    Q_UNUSED(close);
    layout->addWidget(buttons);
    // The close button has RejectRole, so the box's rejected signal closes the dialog and no
    // handler of its own is needed.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(show_, &QPushButton::clicked, this, [this] { showDifference(); });
    connect(restore_, &QPushButton::clicked, this, [this] {
        // The dialog is accepted only when a restore actually changed something; otherwise it
        // stays open.
        if (restoreChosen())
            accept();
    });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &HistoryDialog::updateButtons);
    // Activating a row, for example by double-clicking it, also opens the difference view.
    connect(list_, &QTreeWidget::itemActivated, this, [this] { showDifference(); });
    refresh();
}

void HistoryDialog::refresh()
{
    list_->clear();
    entries_.clear();
    installation_ = currentInstallation(db_);
    const int pos = db_.master().current();
    const QString name = pos < 0 ? QString() : db_.master().text(pos, u"_NomeCliente");
    // Reads the whole id range. Without an installation, or when the read fails, the summary shows
    // the reason, the tree stays empty and both buttons are disabled through updateButtons.
    if (installation_ == 0 || !file_.readHistory(installation_, 0, std::numeric_limits<qint64>::max(), false, entries_)) {
        summary_->setText(installation_ == 0 ? QStringLiteral("Nepasirinkti nustatymai")
                                             : QStringLiteral("Istorijos perskaityti nepavyko: ") + file_.errorText());
        updateButtons();
        return;
    }
    summary_->setText(QStringLiteral("%1: irasu %2").arg(name.isEmpty() ? QStringLiteral("Nustatymai") : name)
                          .arg(entries_.size()));
    // Rows are added from the last entry read to the first, and the top row is then made current.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        auto* item = new QTreeWidgetItem(list_);
        item->setData(ColumnId, kEntryRole, it->id);
        item->setText(ColumnId, QString::number(it->id));
        item->setText(ColumnWhen, it->when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        item->setText(ColumnWho, it->who);
        item->setText(ColumnKind, kindText(it->kind));
        item->setText(ColumnChanges, QString::number(it->changeCount));
        item->setTextAlignment(ColumnChanges, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(ColumnId, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    updateButtons();
}

QList<qint64> HistoryDialog::chosenEntries() const
{
    QList<qint64> out;
    for (QTreeWidgetItem* item : list_->selectedItems())
        out << item->data(ColumnId, kEntryRole).toLongLong();
    // Sorted ascending, so back() is the largest selected id and front() the smallest, whatever
    // the order of selection.
    std::sort(out.begin(), out.end());
    return out;
}

void HistoryDialog::updateButtons()
{
    const qsizetype chosen = chosenEntries().size();
    show_->setEnabled(chosen == 1 || chosen == 2);
    // Differences need one or two entries; a restore needs exactly one.
    restore_->setEnabled(chosen == 1);
}

DifferenceDialog* HistoryDialog::showDifference()
{
    const QList<qint64> chosen = chosenEntries();
    if (chosen.isEmpty() || chosen.size() > 2)
        return nullptr;
    std::vector<HistoryChange> changes;
    const qint64 entry = chosen.back();
    // With two entries the larger id is compared against the smaller; with one, against 0. For
    // example, selecting 9 and 5 gives entry 9 against 5, while selecting only 7 gives entry 7
    // against 0 and a before column headed "Pries 7".
    const qint64 against = chosen.size() == 2 ? chosen.front() : 0;
    if (!file_.historyDifference(installation_, entry, against, changes)) {
        showError(this, QStringLiteral("Istorijos perskaityti nepavyko: ") + file_.errorText());
        return nullptr;
    }
    auto* view = new DifferenceDialog(differencesOf(changes), this);
    // The view is parented to this dialog and deletes itself on close. The pointer returned is
    // valid only until then.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setObjectName(QStringLiteral("HistoryDifferenceDialog"));
    const QString before = against ? QStringLiteral("Irase %1").arg(against) : QStringLiteral("Pries %1").arg(entry);
    const QString after = QStringLiteral("Irase %1").arg(entry);
    view->setWindowTitle(against ? QStringLiteral("Istorija: skirtumai tarp irasu %1 ir %2").arg(against).arg(entry)
                                 : QStringLiteral("Istorija: ka pakeite irasas %1").arg(entry));
    // The compare's view, read-only: the two sides are the two entries, nothing to take or send.
    QTreeWidget* tree = view->tree();
    tree->headerItem()->setText(DifferenceDialog::ColumnFile, before);
    tree->headerItem()->setText(DifferenceDialog::ColumnPanel, after);
    tree->setAccessibleName(QStringLiteral("Skirtumai tarp istorijos irasu"));
    tree->setColumnHidden(DifferenceDialog::ColumnTake, true);
    tree->setColumnHidden(DifferenceDialog::ColumnSend, true);
    // The take, send and apply controls are looked up by object name and hidden; any control not
    // found is skipped.
    for (const char* name : {"ButtonTake", "ButtonSend", "ButtonLeave", "ButtonApply", "LabelSelection"})
        if (QWidget* w = view->findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
    if (auto* heading = view->findChild<QLabel*>(QStringLiteral("LabelDifferences")))
        heading->setText(changes.empty() ? QStringLiteral("Pakeitimu nera.") : QStringLiteral("S&kirtumai:"));
    if (auto* summary = view->findChild<QLabel*>(QStringLiteral("LabelSummary")))
        summary->setText(QStringLiteral("Pakeista reiksmiu: %1").arg(countLines(changes)));
    view->show();
    return view;
}

bool HistoryDialog::restoreChosen()
{
    const QList<qint64> chosen = chosenEntries();
    if (chosen.size() != 1 || installation_ == 0)
        return false;
    // An installation held elsewhere cannot be restored. The file's reason is shown and nothing is
    // changed.
    if (file_.isHeldElsewhere(installation_)) {
        showWarning(this, file_.readOnlyReason(installation_));
        return false;
    }
    if (!askYesNo(this, QStringLiteral("Atkurti nustatymus, kokie buvo irase %1?").arg(chosen.front())))
        return false;
    ChangeSet made;
    if (!file_.restoreInstallation(db_, installation_, chosen.front(), &made)) {
        showError(this, QStringLiteral("Atkurti nepavyko: ") + file_.errorText());
        return false;
    }
    qCInfo(lcHistoryDialog) << "restored installation" << installation_ << "to entry" << chosen.front() << "with"
                            << made.changes().size() << "changes";
    if (made.isEmpty())
        showInformation(this, QStringLiteral("Nustatymai jau tokie, kokie buvo irase %1.").arg(chosen.front()));
    // Returns true only when the restore produced changes. With none, an information message is
    // shown and the dialog stays open.
    return !made.isEmpty();
}

HistoryActions::HistoryActions(TForm6& form, Database& db, DatabaseFile& file)
    : QObject(&form), form_(form), db_(db), file_(file), history_(new QAction(&form))
{
    setObjectName(QStringLiteral("HistoryActions"));
    history_->setObjectName(QStringLiteral("ActionHistory"));
    history_->setText(QStringLiteral("&Istorija..."));
    history_->setToolTip(QStringLiteral("ISTORIJA: KAS, KADA IR KA PAKEITE"));
    history_->setIcon(form.style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    history_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(history_, &QAction::triggered, this, &HistoryActions::showHistory);
    if (QMenu* menu = form_.fileMenu()) {
        QAction* exit = form_.action(QStringLiteral("Action7"));
        // The action is placed before the Action7 entry when the file menu holds it, with a
        // separator before that entry; otherwise it is appended at the end of the menu.
        menu->insertAction(exit && menu->actions().contains(exit) ? exit : nullptr, history_);
        if (exit && menu->actions().contains(exit))
            menu->insertSeparator(exit);
    }
    if (QToolBar* bar = form_.toolBar()) {
        // The action goes before Action4 on the toolbar. Its button gets the form's event filter
        // and an accessible name.
        bar->insertAction(form_.action(QStringLiteral("Action4")), history_);
        if (QWidget* w = bar->widgetForAction(history_)) {
            w->installEventFilter(&form_);
            w->setAccessibleName(QStringLiteral("Istorija"));
        }
    }
    // A transfer of this window that ended "Atlikta" is an entry of the next save.
    TransferEngine& engine = form_.engine();
    connect(&engine, &TransferEngine::transferFinished, this, [this, &engine](int endCode) {
        if (endCode != kDoneEndCode)
            return;
        // The kind is derived from the engine's transfer list and from whether the direction was
        // anything but a read. An empty kind notes nothing, and the entry is noted against
        // whichever installation is current when the transfer finishes.
        const QString kind = historyKindOf(engine.transferList(), engine.direction() != Direction::Read);
        if (!kind.isEmpty())
            file_.noteHistory(currentInstallation(db_), kind);
    });
}

void HistoryActions::showHistory()
{
    // One dialog is created on first use and reused. Later calls refresh it, so a changed
    // installation or newer entries appear before it is shown and raised.
    if (!dialog_)
        dialog_ = new HistoryDialog(&form_, db_, file_);
    else
        dialog_->refresh();
    dialog_->show();
    dialog_->raise();
}

} // namespace qor
