/*
 * Runs the programming check over the database and shows its findings in two places: a dialog that
 * lists them in a tree grouped by page, and a yes/no question before a send. CheckActions puts the
 * check action into the window's transfer menu and toolbar, and registers confirmSend as the
 * window's send guard. The dialog is made on first use and refreshed on later uses. Each finding
 * item stores its table, row and field in data roles, so activating it by double click or Enter
 * can hand them to showField and bring the editor window forward.
 */
#include "editor/CheckActions.h"

#include "data/Database.h"
#include "data/ProgrammingCheck.h"
#include "editor/FieldLocator.h"
#include "editor/TForm6.h"
#include "editor/icons/Icons.h"
#include "register/Prompter.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qor {

namespace {

enum Column { ColumnSeverity, ColumnRow, ColumnField, ColumnMessage };
// Data roles on column 0 of finding items; group items never set them, and showFinding skips items
// that have no parent.
constexpr int kTableRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;
constexpr int kFieldRole = Qt::UserRole + 2;
// At most this many findings are listed in the send question, and the rest are counted in one
// line: 15 findings give 12 lines and then "... ir dar 3".
constexpr int kShownInQuestion = 12;

} // namespace

CheckDialog::CheckDialog(TForm6& form, Database& db) : QDialog(&form), form_(form), db_(db)
{
    setObjectName(QStringLiteral("CheckDialog"));
    setWindowTitle(QStringLiteral("Patikrinimas"));
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LabelCheckSummary"));
    layout->addWidget(summary_);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("TreeFindings"));
    list_->setHeaderLabels({QStringLiteral("Lygis"), QStringLiteral("Eilute"), QStringLiteral("Laukas"),
                            QStringLiteral("Pranesimas")});
    list_->setAccessibleName(QStringLiteral("Radiniai"));
    list_->setRootIsDecorated(true);
    list_->setAlternatingRowColors(true);
    list_->header()->setStretchLastSection(true);
    // The dialog filters the tree's key presses so that Enter can show a finding's field (see
    // eventFilter).
    list_->installEventFilter(this);
    layout->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* again = buttons->addButton(QStringLiteral("Tikrinti is naujo"), QDialogButtonBox::ActionRole);
    again->setObjectName(QStringLiteral("ButtonCheckAgain"));
    QPushButton* close = buttons->addButton(QStringLiteral("Uzdaryti"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("ButtonCheckClose"));
    layout->addWidget(buttons);
    connect(again, &QPushButton::clicked, this, &CheckDialog::refresh);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { showFinding(item); });
    resize(820, 420);
    // The list is filled at once, so a new dialog already shows current findings.
    refresh();
}

void CheckDialog::refresh()
{
    const QList<Finding> findings = checkProgramming(db_);
    count_ = int(findings.size());
    list_->clear();
    QHash<QString, QTreeWidgetItem*> pages;
    int errors = 0;
    for (const Finding& f : findings) {
        errors += f.severity == Severity::Error;
        // Findings are grouped by the part of their page before the first " / ", so "A / B" goes
        // under "A". Findings with no page share the empty key, and that group is titled with the
        // table of the first such finding.
        const QString page = f.page.section(QStringLiteral(" / "), 0, 0);
        // A reference into the hash lets the first finding of a page create its group in place;
        // later findings of that page reuse it.
        QTreeWidgetItem*& group = pages[page];
        if (!group) {
            group = new QTreeWidgetItem(list_, {page.isEmpty() ? f.table : page});
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setFirstColumnSpanned(true);
            group->setExpanded(true);
        }
        // A row of 0 is shown as an empty cell rather than as "0".
        auto* item = new QTreeWidgetItem(group, {severityText(f.severity), f.row ? QString::number(f.row) : QString(),
                                                 f.caption, f.detail});
        item->setData(0, kTableRole, f.table);
        item->setData(0, kRowRole, f.row);
        item->setData(0, kFieldRole, f.field);
        item->setToolTip(ColumnMessage, f.reason);
        item->setToolTip(ColumnSeverity, f.rule);
        if (f.severity == Severity::Error)
            item->setForeground(ColumnSeverity, QColor(0xb0, 0x10, 0x10));
    }
    // Every column but the message is sized to its contents; the message column stretches as the
    // header's last section.
    for (int c = ColumnSeverity; c < ColumnMessage; ++c)
        list_->resizeColumnToContents(c);
    summary_->setText(count_ == 0 ? QStringLiteral("Klaidu ir ispejimu nerasta.")
                                  : QStringLiteral("Klaidu: %1, ispejimu: %2. Dukart spustelekite arba Enter - "
                                                   "pereiti prie lauko.")
                                        .arg(errors)
                                        .arg(count_ - errors));
    // Selects the first finding of the first group so Enter works at once; with no findings there
    // is no group and nothing is selected.
    if (QTreeWidgetItem* first = list_->topLevelItemCount() ? list_->topLevelItem(0)->child(0) : nullptr)
        list_->setCurrentItem(first);
}

void CheckDialog::showFinding(QTreeWidgetItem* item)
{
    // A null item and group items, which have no parent, are ignored.
    if (!item || !item->parent())
        return;
    showField(form_, item->data(0, kTableRole).toString(), item->data(0, kRowRole).toInt(),
              item->data(0, kFieldRole).toString());
    form_.activateWindow();
}

bool CheckDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter shows the finding's field, as a double click does (the view's own activation key varies).
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            showFinding(list_->currentItem());
            // Returning true consumes the key, so the view does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

CheckActions::CheckActions(TForm6& form, Database& db)
    : QObject(&form), form_(form), db_(db), check_(new QAction(&form))
{
    setObjectName(QStringLiteral("CheckActions"));
    check_->setObjectName(QStringLiteral("ActionCheck"));
    check_->setText(QStringLiteral("Pa&tikrinti"));
    check_->setToolTip(QStringLiteral("PATIKRINTI PROGRAMAVIMA"));
    check_->setIcon(editorIcon(EditorIcon::Check));
    check_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    connect(check_, &QAction::triggered, this, &CheckActions::showFindings);
    if (QMenu* menu = form_.transferMenu()) {
        menu->addSeparator();
        menu->addAction(check_);
    }
    if (QToolBar* bar = form_.toolBar()) {
        // The check button goes before the toolbar's Action4 entry, and the form is installed as
        // the button's event filter.
        bar->insertAction(form_.action(QStringLiteral("Action4")), check_);
        if (QWidget* w = bar->widgetForAction(check_)) {
            w->installEventFilter(&form_);
            w->setAccessibleName(QStringLiteral("Patikrinti"));
        }
    }
    // Each send the form guards now runs the check first, and the guard's result decides whether
    // the send goes on.
    form_.setSendGuard([this] { return confirmSend(); });
}

void CheckActions::showFindings()
{
    // The QPointer becomes null if the dialog is destroyed, and a new one is made then. An
    // existing dialog is re-checked here, because only the constructor refreshes a new one.
    if (!dialog_)
        dialog_ = new CheckDialog(form_, db_);
    else
        dialog_->refresh();
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

QString CheckActions::sendQuestion(const QList<Finding>& findings)
{
    QStringList lines;
    for (qsizetype i = 0; i < findings.size() && i < kShownInQuestion; ++i)
        lines << QStringLiteral("- %1: %2").arg(severityText(findings[i].severity), findings[i].message);
    if (findings.size() > kShownInQuestion)
        lines << QStringLiteral("... ir dar %1 (Siusti/Gauti - Patikrinti)").arg(findings.size() - kShownInQuestion);
    return QStringLiteral("Patikrinimas rado %1:\r\n%2\r\n\r\nVis tiek siusti i centrale?")
        .arg(findings.size())
        .arg(lines.join(QStringLiteral("\r\n")));
}

bool CheckActions::confirmSend()
{
    // The check runs afresh rather than reusing the dialog's list, so edits made since the dialog
    // was shown are counted.
    const QList<Finding> findings = checkProgramming(db_);
    // With no findings the send goes on without asking.
    if (findings.isEmpty())
        return true;
    return prompter().ask(&form_, sendQuestion(findings), Prompter::Buttons::YesNo);
}

} // namespace qor
