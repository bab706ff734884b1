#pragma once
// A grid bound to a configuration table. It follows the table's cursor both ways (clicking a row makes
// it the current row, so nested grids follow; a codec or rule moving the cursor moves the selection),
// keeps the design width of each column, and spreads spare width over them (FitGridColumns).

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>

class QAbstractProxyModel;

namespace qor {

class TableModel;

// Editors by the field's metadata: a drop-down for value-list fields and fixed choices, a plain line
// edit (length-limited by the field's size) otherwise.
class FieldDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Check boxes sit in the middle of their cell, and a click anywhere in the cell toggles them.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The choices a cell offers (empty = free text).
    static QStringList choicesFor(const QModelIndex& index);
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    static const QColor& backgroundColour(); // RGB(237,242,252)

    // `view` is the model the grid shows: the table model itself or a proxy over it.
    DataGrid(TableModel* model, QAbstractItemModel* view = nullptr, QWidget* parent = nullptr);

    TableModel* tableModel() const { return model_; }
    // The table position of a grid row, and back; -1 when none.
    int tablePos(int gridRow) const;
    int gridRow(int tablePos) const;

    // Design widths: the first column remembers 0 and is never widened.
    int designWidth(int column) const;
    void setDesignWidth(int column, int width);
    // Shows or hides the columns of a field; a column shown again takes its left neighbour's width.
    void setFieldVisible(const QString& field, bool visible);
    void setMultiSelect(bool on);
    bool multiSelect() const { return multiSelect_; }
    // Table positions of the selected rows, in grid order.
    QVector<int> selectedPositions() const;

    // Spreads the client width beyond the design widths over the columns that remember a width.
    void FitGridColumns();

signals:
    void rowActivated(int tablePos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followTable(int pos);

    TableModel* model_;
    QAbstractProxyModel* proxy_ = nullptr;
    QVector<int> designWidths_;
    bool multiSelect_ = false;
    bool syncing_ = false;
};

} // namespace qor
