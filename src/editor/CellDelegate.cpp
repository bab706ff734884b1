#include "editor/CellDelegate.h"

#include "data/Table.h"
#include "transfer/PanelCompare.h"
#include "editor/BoundControls.h"
#include "editor/CellPainter.h"
#include "editor/GridEditing.h"
#include "editor/TableModel.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <functional>

namespace qor
{

namespace
{

// Property of a drop-down editor: the user picked an item (rather than leaving the editor).
const char* const kPicked = "qorPicked";

const TableModel* sourceModel(const QModelIndex& index, QModelIndex* sourceIndex)
{
    QModelIndex i = index;
    const QAbstractItemModel* m = index.model();
    while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(m)) {
        i = proxy->mapToSource(i);
        m = proxy->sourceModel();
    }
    if (sourceIndex)
        *sourceIndex = i;
    return qobject_cast<const TableModel*>(m);
}

EditKind editKindOf(const QModelIndex& index)
{
    const QVariant v = index.data(TableModel::EditKindRole);
    return v.isValid() ? EditKind(v.toInt()) : EditKind::None;
}

bool rowInMultiSelection(const QAbstractItemView* view, const QModelIndex& index, bool anySelection)
{
    if (!view || !view->selectionModel())
        return false;
    const QItemSelectionModel* sel = view->selectionModel();
    if (!sel->isRowSelected(index.row(), index.parent()))
        return false;
    return anySelection || sel->selectedRows().size() > 1;
}

// Lookups drop down as wide as their longest name needs (6 pixels a character and 8 more, plus the
// scroll bar); the user link always 30 pixels wider than the cell.
void fitLookupWidth(QComboBox* combo, const QModelIndex& index, int cellWidth)
{
    const QString field = index.data(TableModel::FieldRole).toString();
    if (field == u"_LinkUser") {
        combo->view()->setMinimumWidth(cellWidth + 30);
        return;
    }
    if (!field.startsWith(u"_Input"))
        return;
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, int(combo->itemText(i).size()) * 6 + 8);
    widest += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    if (widest > cellWidth)
        combo->view()->setMinimumWidth(widest);
}

// The editor of a word chosen from a vocabulary that also takes typed text. Every key opens the
// list; the first key replaces the old word, and what is typed is completed to the first word
// that starts with it (highlighted in the list). Enter, in the edit or in the open list, stores
// the text matched to the list (MatchComboItem): a click on a word stores that word.
class WordEditor final : public QComboBox
{
  public:
    explicit WordEditor(QWidget* parent) : QComboBox(parent)
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr); // the completion below also drives the open list
        // The edit loses the focus to the list it opens; that must not pick the typed word as if
        // it had been clicked (the combo box's own handling of the edit finishing).
        QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
        view()->installEventFilter(this);
    }

    std::function<void()> onEnter;

  protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!type(e))
            QComboBox::keyPressEvent(e);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        const bool enter = (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
                           (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
        if (o == view() && enter && e->type() == QEvent::ShortcutOverride) {
            // Enter is this editor's: the typed text is matched, not the highlighted word taken.
            e->accept();
            return true;
        }
        if (o == view() && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (enter) {
                hidePopup();
                if (onEnter)
                    onEnter();
                return true;
            }
            if (type(k))
                return true;
        }
        return QComboBox::eventFilter(o, e);
    }

  private:
    // The typed text, completed to the first word that starts with it (the rest selected); the
    // open list highlights that word.
    bool type(QKeyEvent* k)
    {
        const bool erase = k->key() == Qt::Key_Backspace;
        const QString t = k->text();
        const bool printable = !t.isEmpty() && t.front().isPrint() &&
                               !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!printable && !erase)
            return false;
        if (printable)
            typed_ += t; // the first key replaces the old word
        else
            typed_.chop(1);
        QLineEdit* edit = lineEdit();
        edit->setText(typed_);
        if (printable) {
            completed_ = QPersistentModelIndex();
            for (int i = 0; i < count(); ++i) {
                const QString word = itemText(i);
                if (typed_.isEmpty() || !word.startsWith(typed_, Qt::CaseInsensitive))
                    continue;
                edit->setText(word);
                edit->setSelection(int(typed_.size()), int(word.size() - typed_.size()));
                completed_ = QPersistentModelIndex(model()->index(i, modelColumn(), rootModelIndex()));
                showCompleted();
                break;
            }
        }
        // The list opens once the key is handled: the key that opened the editor is still being
        // delivered by the grid then. Opening it goes back to the old word, so the completed one is
        // highlighted again.
        if (!view()->isVisible())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!view()->isVisible()) {
                        showPopup();
                        showCompleted();
                    }
                },
                Qt::QueuedConnection);
        return true;
    }

    // Highlights the completed word in the list and scrolls the list to it.
    void showCompleted()
    {
        if (!completed_.isValid())
            return;
        view()->setCurrentIndex(completed_);
        view()->scrollTo(completed_, QAbstractItemView::EnsureVisible);
    }

    QPersistentModelIndex completed_;

    QString typed_;
};

bool editedLineEdit(const QWidget* editor)
{
    const auto* edit = qobject_cast<const QLineEdit*>(editor);
    return edit && userEdited(edit);
}

} // namespace

bool FieldDelegate::holdsRefusedText(const QWidget* editor)
{
    const auto* edit = qobject_cast<const QLineEdit*>(editor);
    return edit && userEdited(edit) && !edit->hasAcceptableInput();
}

void FieldDelegate::showRefusal(QWidget* editor)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    const QString reason = refusalReason(edit);
    edit->setToolTip(reason);
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), reason, edit);
}

bool FieldDelegate::eventFilter(QObject* object, QEvent* event)
{
    // A list opening takes the focus from its editor: the editor stays.
    if (event->type() == QEvent::FocusOut) {
        auto* combo = qobject_cast<QComboBox*>(object);
        if (combo && (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason ||
                      combo->view()->isVisible()))
            return false;
    }
    // Enter on text the field cannot take keeps the text in the editor and says why.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* editor = qobject_cast<QWidget*>(object);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && holdsRefusedText(editor)) {
            showRefusal(editor);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QStringList FieldDelegate::choicesFor(const QModelIndex& index)
{
    return index.data(TableModel::ChoicesRole).toStringList();
}

QWidget* FieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const EditKind kind = editKindOf(index);
    if (kind == EditKind::List || kind == EditKind::Matched) {
        QComboBox* combo = nullptr;
        if (kind == EditKind::Matched) {
            auto* words = new WordEditor(parent);
            words->onEnter = [this, words] {
                emit const_cast<FieldDelegate*>(this)->commitData(words);
                emit const_cast<FieldDelegate*>(this)->closeEditor(words);
            };
            combo = words;
        } else {
            combo = new QComboBox(parent);
        }
        combo->addItems(choicesFor(index));
        combo->setFrame(false);
        combo->setMaxVisibleItems(16);
        combo->resize(option.rect.size());
        FitDropDownWidth(combo);
        fitLookupWidth(combo, index, option.rect.width());
        // A pick is the change: it is stored at once and the editor goes.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            combo->setProperty(kPicked, true);
            emit const_cast<FieldDelegate*>(this)->commitData(combo);
            emit const_cast<FieldDelegate*>(this)->closeEditor(combo);
        });
        return combo;
    }
    if (kind != EditKind::Typed)
        return nullptr;
    // Texts get a plain line edit: the framework's own grows with its text over the next cells.
    const QVariant value = index.data(Qt::EditRole);
    QWidget* w = value.typeId() == QMetaType::QString || value.isNull()
                     ? new QLineEdit(parent)
                     : QStyledItemDelegate::createEditor(parent, option, index);
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit)
        return w;
    edit->setFrame(false);
    QModelIndex si;
    if (const TableModel* m = sourceModel(index, &si)) {
        const int f = m->fieldOf(si.column());
        if (f >= 0) {
            const FieldDef& def = m->table().def().fields[size_t(f)];
            applyInputRule(edit, def, panelTextLength(m->database(), m->table().name(), def.name));
        }
    }
    const QString mask = index.data(TableModel::InputMaskRole).toString();
    if (!mask.isEmpty()) {
        edit->setValidator(nullptr);
        edit->setInputMask(mask);
    }
    setUserEdited(edit, false);
    return edit;
}

void FieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        const int i = combo->findText(text);
        combo->setCurrentIndex(i);
        if (i < 0 && combo->isEditable())
            combo->setEditText(text);
        if (combo->isEditable())
            combo->lineEdit()->selectAll();
        return;
    }
    // A value shown again while the user types (another row's change repaints) keeps the typing.
    if (editedLineEdit(editor))
        return;
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        setUserEdited(edit, false);
}

void FieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        QString text;
        if (combo->isEditable())
            text = MatchComboItem(combo, combo->currentText());
        else if (combo->currentIndex() >= 0)
            text = combo->currentText();
        else
            return;
        // Leaving the editor without a pick stores only what differs.
        if (!combo->property(kPicked).toBool() && text == index.data(Qt::EditRole).toString())
            return;
        if (text.isEmpty() && combo->count() == 0)
            return;
        model->setData(index, text, Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // Only typed text is stored: a mask that shows fewer characters than the stored value
        // (a 4-digit code mask over a 6-digit code) never rewrites it. Incomplete text is not a
        // value either; the grid keeps it in the editor.
        if (!userEdited(edit) || !edit->hasAcceptableInput())
            return;
        const QString text = typedText(edit);
        if (text == index.data(Qt::EditRole).toString())
            return;
        model->setData(index, text, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void FieldDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const
{
    // The editor covers the cell exactly.
    editor->setGeometry(option.rect);
}

void FieldDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    const QVariant lv = index.data(TableModel::CellLookRole);
    if (!lv.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const CellLook look = lv.value<CellLook>();
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const QColor own = index.data(TableModel::SelectionColourRole).value<QColor>();
    const bool multi = rowInMultiSelection(view, index, own.isValid());
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    const bool focused = current == index;
    // The current row is marked in every column: its editable cells as the focused one, its
    // read-only cells in bold, so the row stands out whichever column holds the cursor (a row
    // reached from the event log has it in the read-only number column).
    const bool currentRow = current.isValid() && current.row() == index.row() && !look.keepBase;
    BaseColours base = ColoraGriglia(multi, look.readOnly, focused || currentRow);
    if (currentRow && !multi)
        base.bold = true;
    base.focused = focused;
    const QColor highlight =
        own.isValid() ? own : option.palette.color(QPalette::Active, QPalette::Highlight);
    const QColor highlightedText =
        own.isValid() ? QColor(Qt::white) : option.palette.color(QPalette::Active, QPalette::HighlightedText);
    paintCellLook(painter, option.rect, look, base, option.font, highlight, highlightedText);
    if (index.data(TableModel::ChangedRole).toBool())
        drawChangedMark(painter, option.rect);
}

QString FieldDelegate::clippedText(const QModelIndex& index, const QRect& cell, const QFont& font)
{
    const QVariant lv = index.data(TableModel::CellLookRole);
    if (!lv.isValid())
        return {};
    const CellLook look = lv.value<CellLook>();
    // Cells of the current row may be bold: measured bold, so no clipped text goes unnoticed.
    return lookTextClipped(look, cell, font, true) ? look.text : QString();
}

bool FieldDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip && index.data(TableModel::CellLookRole).isValid()) {
        // A text cut by the cell is shown whole; otherwise what the field means.
        QString tip = clippedText(index, option.rect, option.font);
        if (tip.isEmpty())
            tip = index.data(Qt::ToolTipRole).toString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), tip, view, option.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool FieldDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (editKindOf(index) != EditKind::Toggle)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (event->type() == QEvent::MouseButtonDblClick)
        return true; // a double click is two clicks, not an editor
    const bool toggle =
        (event->type() == QEvent::MouseButtonRelease &&
         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
         option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) ||
        (event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                                               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Select));
    if (!toggle || !(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace qor
