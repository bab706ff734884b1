#include "editor/CellDelegate.h"

#include "data/Table.h"
#include "editor/BoundControls.h"
#include "editor/CellPainter.h"
#include "editor/GridEditing.h"
#include "editor/TableModel.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>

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

} // namespace

QStringList FieldDelegate::choicesFor(const QModelIndex& index)
{
    return index.data(TableModel::ChoicesRole).toStringList();
}

QWidget* FieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const EditKind kind = editKindOf(index);
    if (kind == EditKind::List || kind == EditKind::Matched) {
        auto* combo = new QComboBox(parent);
        combo->addItems(choicesFor(index));
        combo->setFrame(false);
        combo->setMaxVisibleItems(16);
        combo->resize(option.rect.size());
        if (kind == EditKind::Matched) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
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
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit)
        return w;
    QModelIndex si;
    if (const TableModel* m = sourceModel(index, &si)) {
        const int f = m->fieldOf(si.column());
        if (f >= 0)
            applyInputRule(edit, m->table().def().fields[size_t(f)]);
    }
    const QString chars = index.data(TableModel::TypedCharactersRole).toString();
    if (!chars.isEmpty())
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(chars), edit));
    const QString mask = index.data(TableModel::InputMaskRole).toString();
    if (!mask.isEmpty()) {
        edit->setValidator(nullptr);
        edit->setInputMask(mask);
    }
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
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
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
        // An incomplete mask or pattern is not a value.
        if (!edit->hasAcceptableInput() && (!edit->inputMask().isEmpty() || edit->validator()))
            return;
        if (edit->text() == index.data(Qt::EditRole).toString())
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
    const bool focused = view && view->currentIndex() == index;
    const BaseColours base = ColoraGriglia(multi, look.readOnly, focused);
    const QColor highlight =
        own.isValid() ? own : option.palette.color(QPalette::Active, QPalette::Highlight);
    const QColor highlightedText =
        own.isValid() ? QColor(Qt::white) : option.palette.color(QPalette::Active, QPalette::HighlightedText);
    paintCellLook(painter, option.rect, look, base, option.font, highlight, highlightedText);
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
