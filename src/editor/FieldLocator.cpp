/*
 * Finds where a stored field is shown in the editor window's widget tree and makes it visible.
 * tabPath lists each tab page above a widget together with its QTabWidget. reachable rejects a
 * widget when any of those tabs is hidden or disabled. reveal makes those tabs current, starting
 * from the outermost. showField tries reachable grids first and bound controls second.
 */
#include "editor/FieldLocator.h"

#include "data/Table.h"
#include "editor/BoundControls.h"
#include "editor/DataGrid.h"
#include "editor/TForm6.h"
#include "editor/TableModel.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace qor {

namespace {

// The tab pages above the widget, innermost first: each with the tab widget that holds it.
QList<std::pair<QTabWidget*, QWidget*>> tabPath(QWidget* widget)
{
    QList<std::pair<QTabWidget*, QWidget*>> path;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        // A QTabWidget keeps its pages in a QStackedWidget, so a page's parent is the stack and
        // the stack's parent is the tab widget. indexOf confirms that w really is one of its tabs.
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0)
            path.append({tabs, w});
    }
    return path;
}

// A place the user can reach: every tab on the way is shown and enabled.
bool reachable(QWidget* widget)
{
    for (const auto& [tabs, page] : tabPath(widget)) {
        const int i = tabs->indexOf(page);
        if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
            return false;
    }
    return true;
}

void reveal(QWidget* widget)
{
    const auto path = tabPath(widget);
    // Runs outermost first, because an inner tab widget sits on an outer page, which must be
    // current before the inner one shows.
    for (auto it = path.crbegin(); it != path.crend(); ++it)
        it->first->setCurrentWidget(it->second);
}

} // namespace

bool showField(TForm6& form, const QString& table, int rowId, const QString& field)
{
    DataGrid* best = nullptr;
    int bestColumn = -1;
    for (DataGrid* grid : form.findChildren<DataGrid*>()) {
        TableModel* model = grid->tableModel();
        if (!model || model->table().name() != table || !reachable(grid))
            continue;
        const int column = model->columnOf(field);
        if (column < 0)
            continue;
        // A grid replaces the chosen one only when the chosen column is read-only and the new
        // column is not. Among equal grids, the first one found stays.
        if (!best || (best->tableModel()->columns()[bestColumn].readOnly && !model->columns()[column].readOnly)) {
            best = grid;
            bestColumn = column;
        }
    }
    if (best) {
        Table& t = best->tableModel()->table();
        // rowId 0 takes the table's current row. An _ID that is not in the table gives pos -1, and
        // the grid is still revealed and focused without moving its cell.
        const int pos = rowId > 0 ? t.findById(rowId) : t.current();
        reveal(best);
        if (pos >= 0) {
            // gridRow turns the table position into the grid's row. An invalid index leaves the
            // current cell where it was.
            const QModelIndex index = best->model()->index(best->gridRow(pos), bestColumn);
            if (index.isValid()) {
                best->setCurrentIndex(index);
                best->scrollTo(index);
            }
        }
        best->setFocus(Qt::OtherFocusReason);
        return true;
    }
    for (FieldBinding* binding : form.findChildren<FieldBinding*>()) {
        QWidget* w = binding->widget();
        if (!w || binding->table().name() != table || binding->fieldName() != field || !reachable(w))
            continue;
        // A control shows the current row of its table: make the row current first.
        if (rowId > 0)
            if (const int pos = binding->table().findById(rowId); pos >= 0)
                binding->table().setCurrent(pos);
        reveal(w);
        w->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

} // namespace qor
