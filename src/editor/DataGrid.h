#pragma once
// A grid bound to a configuration table. It follows the table's cursor both ways (clicking a row makes
// it the current row, so nested grids follow; a codec or rule moving the cursor moves the selection),
// keeps the design width of each column, and spreads spare width over them (FitGridColumns). Its
// cells are painted and edited by the rules of its model (FieldDelegate); a click on a cell whose
// value comes from a list opens the list's editor at once.

#include "editor/CellDelegate.h"

#include <QPointer>
#include <QTableView>
#include <QVector>
#include <memory>

class QAbstractProxyModel;

namespace qor {

class GridRules;
class TableModel;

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
    // The width that shows every shown column at its design width, with the frame, the row
    // indicator and the vertical scroll bar.
    int wholeColumnsWidth() const;
    // A grid beside other panes asks its layout for its whole columns' width at least, so a page
    // with room for them never hides one behind the horizontal scroll bar.
    void setColumnsInView(bool on);
    QSize minimumSizeHint() const override;

    // Gives the grid's model the rules of its family; they see this grid's selection.
    void setRules(std::unique_ptr<GridRules> rules);
    // A click on a row toggles its selection (the link lists).
    void setToggleSelection(bool on);
    // Stores what the open cell editor holds, as Enter would, and closes it; text its field cannot
    // take stays in the editor with the reason.
    void commitOpenEditor();
    // "Tik pakeisti": only the rows holding a value changed from a new installation's are shown; the
    // rows follow as values change and installations are opened.
    void setChangedOnly(bool on);
    bool changedOnly() const { return changedOnly_; }

signals:
    void rowActivated(int tablePos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void followTable(int pos);
    void onClicked(const QModelIndex& index);
    void applySelectionMode(const QModelIndex& current);
    void applyChangedOnly();
    void scheduleChangedOnly();

    TableModel* model_;
    QAbstractProxyModel* proxy_ = nullptr;
    QVector<int> designWidths_;
    bool multiSelect_ = false;
    bool toggleSelection_ = false;
    bool syncing_ = false;
    bool columnsInView_ = false;
    bool changedOnly_ = false;
    bool changedOnlyDue_ = false;
};

} // namespace qor
