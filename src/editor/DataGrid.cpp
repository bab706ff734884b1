/*
 * Table view over a TableModel, either directly or through a proxy model, that keeps the view's
 * current row and the table's current record in step in both directions; syncing_ stops each
 * update from feeding the other. Column widths start from each column's design width, widened so
 * its title fits on two lines. FitGridColumns spreads spare viewport width over the columns with a
 * positive design width on every resize and show. The grid also switches between single, extended
 * and toggle selection, gives the model's rules the selected table positions, and can hide rows
 * that have no changed cell.
 */
#include "editor/DataGrid.h"

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/Table.h"
#include "data/ValueLists.h"
#include "editor/BoundControls.h"
#include "editor/GridRules.h"
#include "editor/TableModel.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>

namespace qor
{

namespace
{

// The narrowest width that shows the title whole on at most two lines (words kept whole).
int titleWidth(const QFontMetrics& fm, const QString& caption)
{
    // Tries every split of the words into two lines and keeps the split whose longer line is
    // narrowest, then adds 8 pixels of padding. If "Zone type" measures 60 and its words 30 and
    // 28, the result is 30 + 8 = 38. A caption of only spaces gives 0.
    const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return 0;
    int best = fm.horizontalAdvance(words.join(u' '));
    for (int i = 1; i < words.size(); ++i)
        best = std::min(best, std::max(fm.horizontalAdvance(words.mid(0, i).join(u' ')),
                                       fm.horizontalAdvance(words.mid(i).join(u' '))));
    return best + 8;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// DataGrid

const QColor& DataGrid::backgroundColour()
{
    static const QColor c(237, 242, 252);
    return c;
}

DataGrid::DataGrid(TableModel* model, QAbstractItemModel* view, QWidget* parent)
    : QTableView(parent), model_(model)
{
    // proxy_ is null when the view model is not a proxy; tablePos and gridRow then treat grid rows
    // and table positions as the same.
    proxy_ = qobject_cast<QAbstractProxyModel*>(view);
    setModel(view ? view : model);
    setItemDelegate(new FieldDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(false);
    setShowGrid(true);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(4); // the narrow design widths (4, 15, 20 pixels) hold
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    // The header font is one point smaller than the widget's, but never below 7 points.
    bold.setPointSizeF(std::max(7.0, bold.pointSizeF() - 1));
    horizontalHeader()->setFont(bold);
    QPalette p = palette();
    p.setColor(QPalette::Base, backgroundColour());
    setPalette(p);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #b4b4b4; padding: 2px; border: 0px;"
                       " border-right: 1px solid #8c8c8c; border-bottom: 1px solid #8c8c8c; }"));

    const auto& cols = model_->columns();
    bool wrap = false;
    const QFontMetrics fm(bold);
    for (int c = 0; c < cols.size(); ++c) {
        // A column is at least as wide as its title needs on the two lines the header gives it,
        // so no title is cut in the middle of a word; a check or cross glyph needs 16 pixels.
        int width = std::max(cols[c].width, titleWidth(fm, cols[c].caption));
        if (model_->fieldType(c) == FieldType::Boolean)
            width = std::max(width, 16);
        // Column 0 gets a design width of 0, so FitGridColumns never widens it and counts it at
        // its current width.
        designWidths_ << (c == 0 ? 0 : width);
        setColumnWidth(c, width);
        // wrap is set when any title on one line is wider than its column, and only then is the
        // header made tall enough for two lines plus 8 pixels.
        wrap = wrap || fm.horizontalAdvance(cols[c].caption) + 8 > width;
    }
    // Long titles over narrow columns take two lines rather than being cut.
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    if (wrap)
        horizontalHeader()->setMinimumHeight(2 * fm.lineSpacing() + 8);
    viewport()->setMouseTracking(true);
    connect(this, &QAbstractItemView::clicked, this, &DataGrid::onClicked);
    // The rules ask the grid for its selected table positions; setRules sets this hook again
    // because it replaces the rules object.
    model_->rules().setSelectionSource([this] { return selectedPositions(); });
    connect(model_, &TableModel::currentRowChanged, this, &DataGrid::followTable);
    connect(model_, &QAbstractItemModel::modelReset, this,
            [this] { followTable(model_->table().current()); });
    // The grid starts on the table's current record.
    followTable(model_->table().current());
}

int DataGrid::tablePos(int row) const
{
    // -1 means no row in both directions and passes through unchanged.
    if (row < 0)
        return -1;
    if (!proxy_)
        return row;
    return proxy_->mapToSource(proxy_->index(row, 0)).row();
}

int DataGrid::gridRow(int pos) const
{
    if (pos < 0)
        return -1;
    // Without a proxy, a position past the model's rows has no grid row.
    if (!proxy_)
        return pos < model_->rowCount() ? pos : -1;
    return proxy_->mapFromSource(model_->index(pos, 0)).row();
}

int DataGrid::designWidth(int column) const
{
    return column >= 0 && column < designWidths_.size() ? designWidths_[column] : 0;
}

void DataGrid::setDesignWidth(int column, int width)
{
    // Out-of-range columns are ignored. The size hint is recomputed only when the grid must show
    // all its columns, because only then does the hint depend on design widths.
    if (column >= 0 && column < designWidths_.size())
        designWidths_[column] = width;
    if (columnsInView_)
        updateGeometry();
}

void DataGrid::setFieldVisible(const QString& field, bool visible)
{
    const auto& cols = model_->columns();
    for (int c = 0; c < cols.size(); ++c) {
        if (cols[c].field != field || isColumnHidden(c) == !visible)
            continue;
        setColumnHidden(c, !visible);
        // A column that is shown again takes its left neighbour's current width.
        if (visible && c > 0)
            setColumnWidth(c, columnWidth(c - 1));
    }
    if (columnsInView_)
        updateGeometry();
}

void DataGrid::setMultiSelect(bool on)
{
    multiSelect_ = on;
    if (toggleSelection_)
        return;
    // While toggle picking is on, its MultiSelection mode wins; the flag is still stored, so
    // turning toggling off restores the right mode.
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DataGrid::setToggleSelection(bool on)
{
    toggleSelection_ = on;
    setSelectionMode(
        on ? QAbstractItemView::MultiSelection
           : (multiSelect_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection));
    // A list the user picks rows from starts with none picked.
    if (on)
        clearSelection();
}

void DataGrid::setRules(std::unique_ptr<GridRules> rules)
{
    model_->setRules(std::move(rules));
    model_->rules().setSelectionSource([this] { return selectedPositions(); });
    viewport()->update();
}

void DataGrid::applySelectionMode(const QModelIndex& current)
{
    // Only grids with multi-select on and toggle picking off switch modes per cell. The rules
    // decide from the current cell's source column whether multi-selection applies there.
    if (!multiSelect_ || toggleSelection_ || !current.isValid())
        return;
    QModelIndex si = current;
    if (proxy_)
        si = proxy_->mapToSource(current);
    const bool multi = model_->rules().multiSelectWith(si.column());
    const auto mode = multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    if (selectionMode() == mode)
        return;
    setSelectionMode(mode);
    if (!multi) // switching multi-select off drops the other selected rows
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::onClicked(const QModelIndex& index)
{
    // A cell whose value is chosen from a list shows its list's editor on a click, also on the Ctrl
    // or Shift click that adds its row to the selection: the choice then goes to every selected row.
    const auto kind = EditKind(index.data(TableModel::EditKindRole).toInt());
    // No editor is opened when the grid has no edit triggers or an editor is already open.
    if ((kind == EditKind::List || kind == EditKind::Matched) && (index.flags() & Qt::ItemIsEditable) &&
        editTriggers() != QAbstractItemView::NoEditTriggers && state() != QAbstractItemView::EditingState)
        edit(index);
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Typed text the field cannot take stays in its editor (Escape drops it): leaving the cell
    // would otherwise throw it away.
    if (hint != QAbstractItemDelegate::RevertModelCache && FieldDelegate::holdsRefusedText(editor) &&
        editor->isVisible()) {
        editor->setFocus();
        FieldDelegate::showRefusal(editor);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void DataGrid::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    commitData(editor);
    // With NoHint, closeEditor still keeps the editor open if it holds text the field refused.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    // The no-entry pointer over read-only columns, the hand over the others.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid()) {
        viewport()->unsetCursor();
        return;
    }
    const CellLook look = at.data(TableModel::CellLookRole).value<CellLook>();
    // Crossed cells get the hand pointer even when they are read-only.
    viewport()->setCursor(look.readOnly && look.kind != CellKind::Crossed ? Qt::ForbiddenCursor
                                                                          : Qt::PointingHandCursor);
}

QVector<int> DataGrid::selectedPositions() const
{
    QVector<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    // Rows are sorted in grid order before they are mapped, so the positions follow the grid's
    // order, not the order in which the user selected them.
    std::sort(rows.begin(), rows.end());
    QVector<int> out;
    for (int r : rows)
        out << tablePos(r);
    return out;
}

void DataGrid::FitGridColumns()
{
    const int n = model()->columnCount();
    int sum = 0;
    int counted = 0;
    int shown = 0;
    for (int c = 0; c < n; ++c) {
        if (isColumnHidden(c))
            continue;
        ++shown;
        // Columns with a design width count at that width and the others at their current width;
        // only the former share the spare space.
        sum += designWidth(c) > 0 ? designWidth(c) : columnWidth(c);
        if (designWidth(c) > 0)
            ++counted;
    }
    // One pixel is added for each shown column's grid line, and 20 for a visible row header.
    if (showGrid())
        sum += shown;
    if (verticalHeader()->isVisible())
        sum += 20;
    if (counted == 0)
        return;
    // Spare width is split evenly with integer division: a viewport of 500, a sum of 380 and 4
    // counted columns give each column 30 more. A negative share never shrinks a column below its
    // design width, because of the max below.
    const int share = (viewport()->width() - sum) / counted;
    for (int c = 0; c < n; ++c) {
        if (isColumnHidden(c) || designWidth(c) <= 0)
            continue;
        setColumnWidth(c, std::max(designWidth(c), designWidth(c) + share));
    }
}

int DataGrid::wholeColumnsWidth() const
{
    // The width that shows every visible column at its design width, plus the frame, a visible row
    // header, and a vertical scroll bar unless scroll bars are always off.
    int width = 2 * frameWidth();
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c))
            width += designWidth(c) > 0 ? designWidth(c) : columnWidth(c);
    if (verticalHeader()->isVisible())
        width += verticalHeader()->width();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return width;
}

void DataGrid::setColumnsInView(bool on)
{
    columnsInView_ = on;
    updateGeometry();
}

QSize DataGrid::minimumSizeHint() const
{
    QSize hint = QTableView::minimumSizeHint();
    // Only with columnsInView_ on does the minimum width grow to show every column whole.
    if (columnsInView_)
        hint.setWidth(std::max(hint.width(), wholeColumnsWidth()));
    return hint;
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    FitGridColumns();
}

void DataGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    FitGridColumns();
    // A row made current while the grid was hidden (a jump from the event log) is brought into view.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    applySelectionMode(current);
    // Only a change of row moves the table's current record. syncing_ makes followTable return at
    // once if the table's own row change signal calls back.
    if (syncing_ || !current.isValid() || current.row() == previous.row())
        return;
    const int pos = tablePos(current.row());
    if (pos < 0)
        return;
    syncing_ = true;
    model_->table().setCurrent(pos);
    syncing_ = false;
    // rowActivated is emitted after syncing_ is cleared, and it carries the table position, not
    // the grid row.
    emit rowActivated(pos);
}

void DataGrid::followTable(int pos)
{
    if (syncing_)
        return;
    const int row = gridRow(pos);
    if (row < 0)
        return;
    const QModelIndex cur = currentIndex();
    // When the row is already current, nothing moves, so the user's cell stays as it is.
    if (cur.isValid() && cur.row() == row)
        return;
    syncing_ = true;
    // The current column is kept when moving to the new row.
    const int col = cur.isValid() ? cur.column() : 0;
    if (toggleSelection_) // following the table picks nothing
        selectionModel()->setCurrentIndex(model()->index(row, col), QItemSelectionModel::NoUpdate);
    else
        setCurrentIndex(model()->index(row, col));
    scrollTo(model()->index(row, col));
    syncing_ = false;
}

void DataGrid::setChangedOnly(bool on)
{
    if (on && !changedOnly_) {
        // The rows follow the model as long as the filter is on.
        QAbstractItemModel* m = model();
        // UniqueConnection keeps repeated turn-ons from connecting twice. The connections stay
        // after the filter is turned off, and applyChangedOnly then simply shows every row.
        connect(m, &QAbstractItemModel::modelReset, this, &DataGrid::applyChangedOnly, Qt::UniqueConnection);
        connect(m, &QAbstractItemModel::layoutChanged, this, &DataGrid::applyChangedOnly, Qt::UniqueConnection);
        // Values change by the thousand during a transfer: the rows are sorted out once it lets go.
        connect(m, &QAbstractItemModel::rowsInserted, this, &DataGrid::scheduleChangedOnly, Qt::UniqueConnection);
        connect(m, &QAbstractItemModel::dataChanged, this, &DataGrid::scheduleChangedOnly, Qt::UniqueConnection);
    }
    changedOnly_ = on;
    applyChangedOnly();
}

void DataGrid::scheduleChangedOnly()
{
    // Many signals in one turn of the event loop collapse into a single zero-delay pass.
    if (changedOnlyDue_)
        return;
    changedOnlyDue_ = true;
    QTimer::singleShot(0, this, [this] {
        changedOnlyDue_ = false;
        applyChangedOnly();
    });
}

void DataGrid::applyChangedOnly()
{
    QAbstractItemModel* m = model();
    const int rows = m->rowCount();
    const int columns = m->columnCount();
    for (int r = 0; r < rows; ++r) {
        // With the filter off every row is shown; with it on, a row is shown as soon as one of its
        // cells reports ChangedRole true.
        bool show = !changedOnly_;
        for (int c = 0; c < columns && !show; ++c)
            show = m->index(r, c).data(TableModel::ChangedRole).toBool();
        // setRowHidden is called only when the row's state must change.
        if (isRowHidden(r) == show)
            setRowHidden(r, !show);
    }
}

} // namespace qor
