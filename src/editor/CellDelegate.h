#pragma once
// The one delegate of every grid. It paints a cell from the look its model's rules give (CellLook)
// over the base colouring, and edits by the cell's EditKind: a drop-down of the cell's choices, a
// drop-down that also takes typed text, a line edit with the field's input rule or mask, or a
// toggle by click. A drop-down commits as soon as an item is chosen (commitData, then closeEditor).

#include <QStyledItemDelegate>

namespace qor
{

class FieldDelegate : public QStyledItemDelegate
{
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A click anywhere in a check cell, or the space bar, toggles it.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The choices a cell offers (empty = free text).
    static QStringList choicesFor(const QModelIndex& index);
    // A typed editor holding text the user typed that its field cannot take (an incomplete
    // pattern or mask): the grid keeps it open, and says why.
    static bool holdsRefusedText(const QWidget* editor);
    static void showRefusal(QWidget* editor);

    // A cell whose text does not fit shows the whole text as its tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The whole text of the cell when the cell cuts it, else empty.
    static QString clippedText(const QModelIndex& index, const QRect& cell, const QFont& font);

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

} // namespace qor
