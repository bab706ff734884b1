/*
 * Puts F1 help and a one-line field description on the editor window. The constructor installs a
 * window-wide F1 shortcut and a fixed bottom toolbar holding the line. It also connects
 * application focus changes and each grid's current-cell changes to updateLine. Both updateLine
 * and showHelp resolve the focused widget to a table and field with focusedField. updateLine shows
 * fieldTipText for that field in the line. showHelp builds the longer text with helpText for the
 * master row's model and shows it in a dialog that is created on first use and reused afterwards.
 */
#include "editor/FieldHelp.h"

#include "data/Database.h"
#include "data/FieldCatalogue.h"
#include "data/ModelProfile.h"
#include "data/Table.h"
#include "editor/BoundControls.h"
#include "editor/DataGrid.h"
#include "editor/TForm6.h"
#include "editor/TableModel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace qor {

namespace {

// The line takes the bar's whole width, however long its text: a toolbar lays its items out by their
// size hints, and would give a label as wide as a long meaning no room, or an extension menu.
class FieldLineLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Only the height comes from the text, and the width of 1 keeps the toolbar from sizing the
    // item by its text. The Expanding policy set on the label then stretches it over the bar.
    QSize sizeHint() const override { return {1, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

// The form is the QObject parent, so this object is deleted with the window and the form_
// reference stays valid for its whole life.
FieldHelp::FieldHelp(TForm6& form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("FieldHelp"));
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &form_);
    key->setObjectName(QStringLiteral("ShortcutFieldHelp"));
    // WindowShortcut makes F1 work in any widget of the editor window, but not in the help dialog,
    // which is a separate top-level window.
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, [this] { showHelp(); });

    // The line sits in a bar of its own under the pages: the status bar's panels are full.
    auto* bar = new QToolBar(&form_);
    bar->setObjectName(QStringLiteral("FieldLineBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // Hiding the toggle action keeps the bar out of the window's context menu, so the user cannot
    // switch the line off.
    bar->toggleViewAction()->setVisible(false);
    line_ = new FieldLineLabel(bar);
    line_->setObjectName(QStringLiteral("LabelFieldLine"));
    line_->setAccessibleName(QStringLiteral("Lauko aprasymas"));
    line_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    line_->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(line_);
    form_.addToolBar(Qt::BottomToolBarArea, bar);
    // focusChanged fires for every focus move in the application, other windows included;
    // updateLine ignores those.
    connect(qApp, &QApplication::focusChanged, this, &FieldHelp::updateLine);
    // In a grid the focus stays while the current cell moves.
    for (DataGrid* grid : form_.findChildren<DataGrid*>())
        if (grid->selectionModel())
            connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &FieldHelp::updateLine);
}

void FieldHelp::updateLine()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != &form_)
        return; // the line keeps the editor's last field while another window has the focus
    const auto [table, field] = focusedField(focus);
    // No table means no field under the focus, so the line is cleared rather than keeping the
    // previous field's text. The tooltip repeats the text so a line cut short by the bar's width
    // can still be read whole.
    const QString text = table.isEmpty() ? QString() : fieldTipText(table, field);
    line_->setText(text);
    line_->setToolTip(text);
}

// Walks from the focus up through its parents, so a focus inside a grid's cell editor or a
// composite control still finds the grid or control above it. The first grid met decides, giving
// empty names when it has no model or no valid current column.
std::pair<QString, QString> FieldHelp::focusedField(const QWidget* focus)
{
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        if (const auto* grid = qobject_cast<const DataGrid*>(w)) {
            const TableModel* model = grid->tableModel();
            const int column = grid->currentIndex().column();
            if (!model || column < 0 || column >= model->columns().size())
                return {};
            return {model->table().name(), model->columns()[column].field};
        }
        // A widget counts as a bound control when one of its direct-child FieldBinding objects
        // reports it as its widget.
        for (const FieldBinding* b : w->findChildren<const FieldBinding*>(Qt::FindDirectChildrenOnly))
            if (b->widget() == w)
                return {b->table().name(), b->fieldName()};
    }
    return {};
}

// Returns empty when the catalogue has no entry, which showHelp treats as nothing to show. The
// page line and the choices are added only when present, and table.field always closes the text.
QString FieldHelp::helpText(const QString& table, const QString& field, int model)
{
    const FieldInfo* info = fieldInfo(table, field);
    if (!info)
        return {};
    QStringList lines;
    lines << info->caption;
    if (!info->place().isEmpty())
        lines << QStringLiteral("Puslapis: %1").arg(info->place());
    lines << QString() << info->meaning;
    const QStringList choices = info->choices(model);
    if (!choices.isEmpty())
        lines << QString() << QStringLiteral("Galimos reiksmes: %1").arg(choices.join(QStringLiteral(", ")));
    lines << QString()
          << (info->onPanel() ? QStringLiteral("Siunciama i centrale (zingsnis %1).").arg(info->panelStep())
                              : QStringLiteral("Laikoma tik byloje, i centrale nesiunciama."));
    if (info->derived)
        lines << QStringLiteral("Programa nustato pati pagal kitus laukus.");
    if (info->secret)
        lines << QStringLiteral("Kodas: ataskaitoje ir palyginime rodomas kaip ******.");
    lines << QStringLiteral("(%1.%2)").arg(table, field);
    return lines.join(u'\n');
}

bool FieldHelp::showHelp()
{
    const auto [table, field] = focusedField(QApplication::focusWidget());
    if (table.isEmpty() || field.isEmpty())
        return false;
    Table& master = form_.database().master();
    // With no current master row the model passed is 0.
    const int model = master.current() >= 0 ? ModelIndex(master.text(master.current(), u"_TipoCentrale")) : 0;
    const QString text = helpText(table, field, model);
    if (text.isEmpty())
        return false;
    // The dialog is created on the first F1 and then kept. Its close button only hides it, so
    // later presses just replace the text, resize the window and bring it forward.
    if (!window_) {
        window_ = new QDialog(&form_);
        window_->setObjectName(QStringLiteral("FieldHelpWindow"));
        window_->setWindowTitle(QStringLiteral("Lauko aprasymas"));
        auto* layout = new QVBoxLayout(window_);
        text_ = new QLabel(window_);
        text_->setObjectName(QStringLiteral("LabelFieldHelp"));
        text_->setWordWrap(true);
        text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text_->setMinimumWidth(420);
        layout->addWidget(text_);
        auto* buttons = new QDialogButtonBox(window_);
        buttons->addButton(QStringLiteral("Uzdaryti"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("ButtonFieldHelpClose"));
        connect(buttons, &QDialogButtonBox::rejected, window_, &QDialog::hide);
        layout->addWidget(buttons);
    }
    text_->setText(text);
    // adjustSize fits the window to the new text, and raise puts an already open window in front
    // of the editor.
    window_->adjustSize();
    window_->show();
    window_->raise();
    return true;
}

} // namespace qor
