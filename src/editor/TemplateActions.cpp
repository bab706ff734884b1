/*
 * Lets the user save the current installation as a named template, apply a saved template to it,
 * or create a new installation from a saved template or from another installation. TemplateChooser
 * lists entries under bold headings and stores on each row its position in the entry list.
 * templatePreview reuses DifferenceDialog to show the values a template would change.
 * TemplateActions adds save and apply actions to the editor's file menu, reloads the templates
 * from the register file on each use, and names the undo step after applying.
 * RegisterTemplateActions puts a button beside the register's new-installation button, mirrors
 * that button's enabled state through an event filter, and builds the installation with
 * createInstallation and fillFromTemplate behind a wait window.
 */
#include "editor/TemplateActions.h"

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/FieldCatalogue.h"
#include "data/ModelProfile.h"
#include "data/Register.h"
#include "data/Schema.h"
#include "data/Table.h"
#include "editor/DifferenceDialog.h"
#include "editor/EditHistory.h"
#include "editor/TForm6.h"
#include "register/Prompter.h"
#include "register/TForm_Anagrafica.h"
#include "register/WaitWindow.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcTemplateWindows, "qor.editor.templates")

namespace qor {

namespace {

constexpr int kEntryRole = Qt::UserRole + 1; // the entry's index on its line; -1 on a heading
// Longest template name accepted by saveAs, in characters.
constexpr int kMaxNameLength = 64;

const QString kNotCarriedText =
    QStringLiteral("Kodai, telefonu numeriai, adresai, identifikatoriai ir kliento vardas neperkeliami.");
const QString kNameQuestionText = QStringLiteral("Sablono pavadinimas:");
const QString kReplaceQuestionText = QStringLiteral("Sablonas \"%1\" jau yra. Pakeisti ji?");
const QString kSavedText = QStringLiteral("Sablonas \"%1\" issaugotas.");
const QString kBadNameText = QStringLiteral("Sablono pavadinimas - viena eilute iki %1 simboliu.");
const QString kNoTemplatesText = QStringLiteral("Siam centrales modeliui issaugotu sablonu nera.");
const QString kNothingToChangeText = QStringLiteral("Sablonas \"%1\" nieko nekeicia.");
const QString kTemplatesUnreadableText = QStringLiteral("Sablonu nepavyko perskaityti: %1");
const QString kTemplateUnusableText = QStringLiteral("Sablono nepavyko panaudoti: %1");
const QString kTemplateNotSavedText = QStringLiteral("Sablono nepavyko issaugoti: %1");

QString modelName(int model)
{
    // Only models 1 to 7 have a name; any other number leaves the model cell empty.
    return model >= 1 && model <= 7 ? modelText(model) : QString();
}

// "CDSet_Parziali[2].CDSet_Zone[5]._Enabled" -> "2/5", as the compare view numbers rows.
QString rowLabelOf(const QString& path)
{
    // The expression is compiled once; each bracketed number is captured in order, and a path
    // without brackets gives an empty label.
    static const QRegularExpression ids(QStringLiteral("\\[(\\d+)\\]"));
    QStringList out;
    for (auto it = ids.globalMatch(path); it.hasNext();)
        out << it.next().captured(1);
    return out.join(u'/');
}

QPushButton* dialogButton(QDialogButtonBox* box, const QString& name, const QString& text, QDialogButtonBox::ButtonRole role)
{
    QPushButton* b = box->addButton(text, role);
    b->setObjectName(name);
    // The accessible name drops the mnemonic marker, e.g. "&Gerai" becomes "Gerai".
    b->setAccessibleName(QString(text).remove(u'&'));
    return b;
}

} // namespace

// ---- the chooser ----

TemplateChooser::TemplateChooser(const QList<Entry>& entries, bool withInstallations, QWidget* parent)
    : QDialog(parent), entries_(entries)
{
    setObjectName(QStringLiteral("TemplateChooser"));
    setWindowTitle(withInstallations ? QStringLiteral("Naujas is sablono") : QStringLiteral("Taikyti sablona"));
    // Window modality blocks only the parent window, not the whole program.
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(true);
    resize(680, 440);
    setMinimumSize(480, 300);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(withInstallations ? QStringLiteral("&Pasirinkite sablona arba instaliacija:")
                                                 : QStringLiteral("&Pasirinkite sablona:"));
    heading->setObjectName(QStringLiteral("LabelTemplates"));
    layout->addWidget(heading);

    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("TreeTemplates"));
    list_->setAccessibleName(QStringLiteral("Sablonai"));
    heading->setBuddy(list_);
    list_->setHeaderLabels({QStringLiteral("Pavadinimas"), QStringLiteral("Modelis"), QStringLiteral("Issaugojo"),
                            QStringLiteral("Data")});
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(list_, 1);

    QFont bold = list_->font();
    bold.setBold(true);
    auto heading_ = [&](const QString& text) {
        auto* item = new QTreeWidgetItem(list_, {text});
        item->setFont(0, bold);
        item->setFirstColumnSpanned(true);
        // Headings are enabled but not selectable, and their role value of -1 makes chosen()
        // reject them.
        item->setFlags(Qt::ItemIsEnabled);
        item->setData(0, kEntryRole, -1);
        return item;
    };
    QTreeWidgetItem* saved = heading_(QStringLiteral("SABLONAI"));
    // The installations heading is added after the saved heading, so installation rows appended
    // later fall under it.
    QTreeWidgetItem* installations = withInstallations ? heading_(QStringLiteral("INSTALIACIJOS")) : nullptr;
    int savedCount = 0;
    for (int i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // Installation entries are dropped when the chooser offers only saved templates.
        if (!e.saved && !installations)
            continue;
        // An installation shows as id, two spaces and name, e.g. id 12 with name X gives "12  X".
        const QString name = e.saved ? e.name : QStringLiteral("%1  %2").arg(e.installationId).arg(e.name);
        auto* item = new QTreeWidgetItem({QStringLiteral("    ") + name, modelName(e.model), e.savedBy, e.savedAt});
        item->setData(0, kEntryRole, i);
        item->setToolTip(0, name);
        if (e.saved) {
            // Saved entries are inserted just after their heading in the order given, and so stay
            // above the installations heading even when the list mixes the two kinds.
            list_->insertTopLevelItem(list_->indexOfTopLevelItem(saved) + 1 + savedCount++, item);
        } else {
            list_->addTopLevelItem(item);
        }
    }
    // The placeholder carries -1, so it can never be chosen.
    if (savedCount == 0) {
        auto* none = new QTreeWidgetItem({QStringLiteral("    (issaugotu sablonu nera)")});
        none->setFlags(Qt::ItemIsEnabled);
        none->setData(0, kEntryRole, -1);
        list_->insertTopLevelItem(list_->indexOfTopLevelItem(saved) + 1, none);
    }
    // Columns 1 to 3 fit their text; column 0 stretches to take the rest.
    for (int c = 1; c < 4; ++c) {
        list_->resizeColumnToContents(c);
        list_->setColumnWidth(c, list_->columnWidth(c) + 16); // apart from the next column's text
    }

    auto* note = new QLabel(kNotCarriedText);
    note->setObjectName(QStringLiteral("LabelNotCarried"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox;
    ok_ = dialogButton(buttons, QStringLiteral("ButtonTemplateOk"), QStringLiteral("&Gerai"), QDialogButtonBox::AcceptRole);
    ok_->setDefault(true);
    dialogButton(buttons, QStringLiteral("ButtonTemplateCancel"), QStringLiteral("&Atsaukti"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::currentItemChanged, this, &TemplateChooser::updateOk);
    // Double-click or Enter accepts only on a real entry, never on a heading or the placeholder.
    connect(list_, &QTreeWidget::itemActivated, this, [this] {
        if (chosen())
            accept();
    });
    // The first entry that can be chosen is current, so Enter takes it.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->data(0, kEntryRole).toInt() >= 0) {
            list_->setCurrentItem(list_->topLevelItem(i));
            break;
        }
    // OK stays disabled when nothing choosable exists, e.g. with no templates and no
    // installations.
    updateOk();
    list_->setFocus();
}

std::optional<TemplateChooser::Entry> TemplateChooser::chosen() const
{
    const QTreeWidgetItem* item = list_->currentItem();
    const int index = item ? item->data(0, kEntryRole).toInt() : -1;
    // A heading, the placeholder or no current item all give -1 and so no entry.
    if (index < 0 || index >= entries_.size())
        return std::nullopt;
    return entries_[index];
}

bool TemplateChooser::choose(bool saved, const QString& name, int installationId)
{
    // Finds a saved entry by name or an installation by id; when nothing matches, the current item
    // is left alone and false is returned.
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const int index = item->data(0, kEntryRole).toInt();
        if (index < 0)
            continue;
        const Entry& e = entries_[index];
        if (e.saved == saved && (saved ? e.name == name : e.installationId == installationId)) {
            list_->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

void TemplateChooser::updateOk()
{
    ok_->setEnabled(chosen().has_value());
}

// ---- the preview ----

DifferenceDialog* templatePreview(const QList<TemplateChange>& changes, const QString& name, QWidget* parent)
{
    QList<Difference> differences;
    for (const TemplateChange& c : changes) {
        Difference d;
        // Names are mapped to indices for DifferenceDialog; the installation's value fills the
        // file column and the template's value the panel column.
        d.table = tableIndex(c.table);
        d.tableName = c.table;
        d.fieldName = c.field;
        d.field = findTableDef(c.table)->fieldIndex(c.field);
        d.rowLabel = rowLabelOf(c.path);
        d.file = c.current;
        d.panel = c.wanted;
        differences << d;
    }
    auto* dialog = new DifferenceDialog(differences, parent);
    dialog->setObjectName(QStringLiteral("TemplatePreview"));
    dialog->setWindowTitle(QStringLiteral("Sablono taikymas: %1").arg(name));
    // The same view as a compare with the panel, read as "now" against "the template", with nothing to
    // choose per line: the template is applied whole or not at all.
    QTreeWidget* tree = dialog->tree();
    tree->headerItem()->setText(DifferenceDialog::ColumnFile, QStringLiteral("Dabar"));
    tree->headerItem()->setText(DifferenceDialog::ColumnPanel, QStringLiteral("Sablone"));
    tree->hideColumn(DifferenceDialog::ColumnTake);
    tree->hideColumn(DifferenceDialog::ColumnSend);
    tree->setAccessibleName(QStringLiteral("Skirtumai tarp instaliacijos ir sablono"));
    // Widgets are found by object name, and any that are absent are simply skipped.
    for (const char* hidden : {"LabelSelection", "ButtonTake", "ButtonSend", "ButtonLeave"})
        if (QWidget* w = dialog->findChild<QWidget*>(QString::fromLatin1(hidden)))
            w->hide();
    if (auto* heading = dialog->findChild<QLabel*>(QStringLiteral("LabelDifferences")))
        heading->setText(QStringLiteral("S&kirtumai tarp instaliacijos ir sablono \"%1\":").arg(name));
    if (auto* summary = dialog->findChild<QLabel*>(QStringLiteral("LabelSummary"))) {
        summary->setText(QStringLiteral("Bus pakeista reiksmiu: %1. %2").arg(changes.size()).arg(kNotCarriedText));
        summary->setWordWrap(true);
        summary->setAccessibleName(summary->text());
    }
    // The width is capped at 900 and never widened.
    dialog->resize(std::min(dialog->width(), 900), dialog->height());
    // The caller owns the returned dialog.
    return dialog;
}

std::optional<QList<TemplateChooser::Entry>> savedTemplateEntries(Register& reg, QWidget* parent, int model)
{
    std::vector<TemplateRecord> stored;
    // A read failure is reported and gives nullopt, which callers keep apart from an empty list.
    if (!reg.file().loadTemplates(stored)) {
        prompter().message(parent, kTemplatesUnreadableText.arg(reg.file().errorText()), Prompter::Kind::Error);
        return std::nullopt;
    }
    QList<TemplateChooser::Entry> out;
    // Model 0 lists templates of every model; otherwise only the given one. Save times are shown
    // in local time as "yyyy-MM-dd HH:mm", or empty when unset.
    for (const TemplateRecord& r : stored)
        if (model == 0 || r.model == model)
            out.append({true, r.name, 0, r.model, r.savedBy,
                        r.savedAt.isValid() ? r.savedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString()});
    return out;
}

std::optional<InstallationTemplate> savedTemplate(Register& reg, QWidget* parent, const QString& name)
{
    std::vector<TemplateRecord> stored;
    if (!reg.file().loadTemplates(stored)) {
        prompter().message(parent, kTemplatesUnreadableText.arg(reg.file().errorText()), Prompter::Kind::Error);
        return std::nullopt;
    }
    QString why;
    auto t = findTemplate(stored, name, &why);
    // An error is shown only when findTemplate gives a reason; otherwise nullopt returns silently.
    if (!t && !why.isEmpty())
        prompter().message(parent, kTemplateUnusableText.arg(why), Prompter::Kind::Error);
    return t;
}

// ---- the editor window ----

TemplateActions::TemplateActions(TForm6& form, Register& reg)
    : QObject(&form), form_(form), reg_(reg), save_(new QAction(&form)), apply_(new QAction(&form))
{
    setObjectName(QStringLiteral("TemplateActions"));
    save_->setObjectName(QStringLiteral("ActionSaveTemplate"));
    save_->setText(QStringLiteral("Issaugoti kaip &sablona..."));
    save_->setToolTip(QStringLiteral("ISSAUGOTI KAIP SABLONA"));
    apply_->setObjectName(QStringLiteral("ActionApplyTemplate"));
    apply_->setText(QStringLiteral("Taikyti s&ablona..."));
    apply_->setToolTip(QStringLiteral("TAIKYTI SABLONA"));
    connect(save_, &QAction::triggered, this, &TemplateActions::saveAsTemplate);
    connect(apply_, &QAction::triggered, this, &TemplateActions::chooseAndApply);
    // In the file menu, before its last item (leaving the program).
    if (auto* menu = form_.findChild<QMenu*>(QStringLiteral("MenuFile"))) {
        const QList<QAction*> items = menu->actions();
        // Both actions and a separator go before the last item; on an empty menu insertAction with
        // a null action appends them.
        QAction* before = items.isEmpty() ? nullptr : items.last();
        menu->insertAction(before, save_);
        menu->insertAction(before, apply_);
        menu->insertSeparator(before);
    }
}

void TemplateActions::saveAsTemplate()
{
    // Commits any open cell editor, so its value is in the database before the template is taken.
    form_.commitEditing();
    const auto typed = prompter().inputText(&form_, programCaption(), kNameQuestionText, QString());
    if (!typed)
        return;
    saveAs(typed->trimmed());
}

bool TemplateActions::saveAs(const QString& name)
{
    // A name must be 1 to 64 characters, all printable; e.g. one containing a tab or line break is
    // refused.
    if (name.isEmpty() || name.size() > kMaxNameLength
        || std::any_of(name.cbegin(), name.cend(), [](QChar c) { return !c.isPrint(); })) {
        prompter().message(&form_, kBadNameText.arg(kMaxNameLength), Prompter::Kind::Warning);
        return false;
    }
    const auto existing = savedTemplateEntries(reg_, &form_);
    if (!existing)
        return false;
    // Names match exactly and case-sensitively; a match needs confirmation before it is replaced.
    const bool taken = std::any_of(existing->cbegin(), existing->cend(),
                                   [&](const TemplateChooser::Entry& e) { return e.name == name; });
    if (taken && !prompter().askWarning(&form_, kReplaceQuestionText.arg(name), Prompter::Buttons::YesNo))
        return false;
    const InstallationTemplate t = templateOf(form_.database(), name);
    // A template without a model (below 1) is not saved and is reported like a write failure.
    if (t.model < 1 || !reg_.file().saveTemplate(toRecord(t))) {
        prompter().message(&form_, kTemplateNotSavedText.arg(reg_.file().errorText()), Prompter::Kind::Error);
        return false;
    }
    qCInfo(lcTemplateWindows) << "template" << name << "saved with" << t.values.size() << "values";
    prompter().message(&form_, kSavedText.arg(name), Prompter::Kind::Information);
    return true;
}

void TemplateActions::chooseAndApply()
{
    form_.commitEditing();
    Table& m = form_.database().master();
    // Without a current installation there is nothing to apply a template to.
    if (m.current() < 0)
        return;
    // Only templates of the current installation's model are offered.
    const int model = ModelIndex(m.text(m.current(), u"_TipoCentrale"));
    const auto entries = savedTemplateEntries(reg_, &form_, model);
    if (!entries)
        return;
    if (entries->isEmpty()) {
        prompter().message(&form_, kNoTemplatesText, Prompter::Kind::Information);
        return;
    }
    TemplateChooser chooser(*entries, false, &form_);
    if (chooser.exec() != QDialog::Accepted || !chooser.chosen())
        return;
    // The template is read again by name, because an Entry holds only what the list shows.
    if (const auto t = savedTemplate(reg_, &form_, chooser.chosen()->name))
        previewAndApply(*t);
}

void TemplateActions::previewAndApply(const InstallationTemplate& t)
{
    Database& db = form_.database();
    const QList<TemplateChange> changes = templateChanges(db, t);
    // When nothing differs, the user is told so and no preview is shown.
    if (changes.isEmpty()) {
        prompter().message(&form_, kNothingToChangeText.arg(t.name), Prompter::Kind::Information);
        return;
    }
    // The unique_ptr deletes the preview when the function returns.
    std::unique_ptr<DifferenceDialog> preview(templatePreview(changes, t.name, &form_));
    // Emitted before exec so that listeners can reach the dialog while it is open.
    emit previewShown(preview.get());
    if (preview->exec() == QDialog::Accepted)
        apply(t);
}

bool TemplateActions::apply(const InstallationTemplate& t)
{
    // Committed again because the preview ran between the choice and the change.
    form_.commitEditing();
    QString why;
    if (!applyTemplate(form_.database(), t, &why)) {
        prompter().message(&form_, why, Prompter::Kind::Warning);
        return false;
    }
    // Only a successful apply names the undo step, and only when the form keeps a history.
    if (EditHistory* history = form_.editHistory())
        history->nameLastStep(QStringLiteral("sablonas %1").arg(t.name));
    return true;
}

// ---- the register window ----

RegisterTemplateActions::RegisterTemplateActions(TForm_Anagrafica& window, Register& reg)
    : QObject(&window), window_(window), reg_(reg), button_(new QPushButton(QStringLiteral("NAUJAS IS SABLONO")))
{
    setObjectName(QStringLiteral("RegisterTemplateActions"));
    button_->setObjectName(QStringLiteral("NaujasIsSablonoButton"));
    button_->setAccessibleName(QStringLiteral("Naujas is sablono"));
    button_->setToolTip(QStringLiteral("Nauja instaliacija is issaugoto sablono arba kitos instaliacijos"));
    QPushButton* next = window_.newButton();
    // Size and font are copied so that the button matches the one it sits beside.
    button_->setMinimumSize(next->minimumSize());
    button_->setFont(next->font());
    // Right after "NAUJAS", in the row of the register's buttons.
    if (QLayout* central = window_.centralWidget() ? window_.centralWidget()->layout() : nullptr)
        for (int i = 0; i < central->count(); ++i)
            if (auto* row = qobject_cast<QBoxLayout*>(central->itemAt(i)->layout()); row && row->indexOf(next) >= 0) {
                row->insertWidget(row->indexOf(next) + 1, button_);
                break;
            }
    // Takes the starting state here; the event filter keeps it in step afterwards.
    button_->setEnabled(next->isEnabled());
    next->installEventFilter(this);
    connect(button_, &QPushButton::clicked, this, &RegisterTemplateActions::chooseAndCreate);
}

bool RegisterTemplateActions::eventFilter(QObject* watched, QEvent* event)
{
    // Enabled whenever "NAUJAS" is: both make an installation.
    if (watched == window_.newButton() && event->type() == QEvent::EnabledChange)
        button_->setEnabled(window_.newButton()->isEnabled());
    // The filter only watches: every event is passed on.
    return QObject::eventFilter(watched, event);
}

void RegisterTemplateActions::chooseAndCreate()
{
    auto entries = savedTemplateEntries(reg_, &window_);
    if (!entries)
        return;
    const Table& m = reg_.database().master();
    for (int pos = 0; pos < m.count(); ++pos) {
        // Damaged installations are not offered as sources.
        if (!reg_.damageOf(pos).isEmpty())
            continue;
        // An installation entry has its customer name, _ID and model, and no saver or date.
        entries->append({false, m.text(pos, u"_NomeCliente"), m.intValue(pos, u"_ID"),
                         ModelIndex(m.text(pos, u"_TipoCentrale")), QString(), QString()});
    }
    TemplateChooser chooser(*entries, true, &window_);
    // Emitted before exec so that listeners can reach the chooser while it is open.
    emit chooserShown(&chooser);
    if (chooser.exec() != QDialog::Accepted || !chooser.chosen())
        return;
    createFrom(*chooser.chosen());
}

int RegisterTemplateActions::createFrom(const TemplateChooser::Entry& entry)
{
    std::optional<InstallationTemplate> t;
    if (entry.saved) {
        t = savedTemplate(reg_, &window_, entry.name);
    } else {
        const int pos = reg_.findInstallation(entry.installationId);
        // An installation that cannot be found or opened for reading is reported with the
        // register's error text.
        if (pos < 0 || !reg_.openInstallation(pos, Register::Purpose::Read)) {
            prompter().message(&window_, reg_.errorText(), Prompter::Kind::Warning);
            return -1;
        }
        // The template is taken from the opened installation and carries no name.
        t = templateOf(reg_.database(), QString());
    }
    // A missing template, or one without a model, gives -1; any message has already been shown.
    if (!t || t->model < 1)
        return -1;
    // The wait window covers the creation and the filling and is closed before any message
    // appears.
    WaitWindow::show(&window_, kConfiguringText);
    const int pos = reg_.createInstallation(t->model);
    QString why;
    // Filling is attempted only when the installation was created.
    const bool filled = pos >= 0 && fillFromTemplate(reg_.database(), *t, &why);
    WaitWindow::close();
    if (!filled) {
        // The fill's reason is preferred; without one, the register's error text is shown.
        prompter().message(&window_, why.isEmpty() ? reg_.errorText() : why, Prompter::Kind::Warning);
        return -1;
    }
    window_.updateEnableStates();
    window_.list()->setFocus();
    const Table& m = reg_.database().master();
    // Returns the _ID of the master's current row; every failure path above returns -1.
    return m.intValue(m.current(), u"_ID");
}

} // namespace qor
