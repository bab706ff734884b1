#include "editor/DataGrid.h"

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/Table.h"
#include "data/ValueLists.h"
#include "editor/BoundControls.h"
#include "editor/TableModel.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QResizeEvent>

namespace qor {

// ---------------------------------------------------------------------------------------------
// FieldDelegate

namespace {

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

} // namespace

QStringList FieldDelegate::choicesFor(const QModelIndex& index)
{
    QModelIndex si;
    const TableModel* m = sourceModel(index, &si);
    if (!m)
        return {};
    const GridColumn& col = m->columns()[si.column()];
    if (col.choiceSource)
        return col.choiceSource();
    if (!col.choices.isEmpty())
        return col.choices;
    Database& db = m->database();
    const int model = ModelIndex(db.master().currentValue(u"_TipoCentrale").toString());
    if (const ValueList* list = fieldValueList(m->table().name(), col.field, model))
        return list->texts;
    return {};
}

QWidget* FieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const QStringList choices = choicesFor(index);
    if (!choices.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->addItems(choices);
        combo->setFrame(false);
        combo->resize(option.rect.size());
        FitDropDownWidth(combo);
        return combo;
    }
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    QModelIndex si;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (const TableModel* m = sourceModel(index, &si)) {
            const int f = m->fieldOf(si.column());
            if (f >= 0)
                applyInputRule(edit, m->table().def().fields[size_t(f)]);
        }
    }
    return w;
}

namespace {

bool isCheckCell(const QModelIndex& index)
{
    return index.data(Qt::CheckStateRole).isValid();
}

QRect centredCheckRect(const QStyleOptionViewItem& option, const QWidget* widget)
{
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
}

} // namespace

void FieldDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!isCheckCell(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const Qt::CheckState state = opt.checkState;
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QStyleOptionViewItem check = opt;
    check.rect = centredCheckRect(option, widget);
    check.state = check.state & ~QStyle::State_HasFocus;
    check.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        check.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

bool FieldDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (!isCheckCell(index))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    const bool toggle = (event->type() == QEvent::MouseButtonRelease
                         && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
                         && option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                        || (event->type() == QEvent::KeyPress
                            && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
                                || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Select));
    if (event->type() == QEvent::MouseButtonDblClick)
        return true; // a double click is two toggles, not an editor
    if (!toggle)
        return false;
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void FieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        combo->setCurrentIndex(combo->findText(text));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void FieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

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
    proxy_ = qobject_cast<QAbstractProxyModel*>(view);
    setModel(view ? view : model);
    setItemDelegate(new FieldDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(false);
    setShowGrid(true);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(4); // the narrow design widths (4, 15, 20 pixels) hold
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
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
        designWidths_ << (c == 0 ? 0 : cols[c].width);
        setColumnWidth(c, cols[c].width);
        wrap = wrap || fm.horizontalAdvance(cols[c].caption) + 8 > cols[c].width;
    }
    // Long titles over narrow columns take two lines rather than being cut.
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    if (wrap)
        horizontalHeader()->setMinimumHeight(2 * fm.lineSpacing() + 8);
    connect(model_, &TableModel::currentRowChanged, this, &DataGrid::followTable);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { followTable(model_->table().current()); });
    followTable(model_->table().current());
}

int DataGrid::tablePos(int row) const
{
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
    if (column >= 0 && column < designWidths_.size())
        designWidths_[column] = width;
}

void DataGrid::setFieldVisible(const QString& field, bool visible)
{
    const auto& cols = model_->columns();
    for (int c = 0; c < cols.size(); ++c) {
        if (cols[c].field != field || isColumnHidden(c) == !visible)
            continue;
        setColumnHidden(c, !visible);
        if (visible && c > 0)
            setColumnWidth(c, columnWidth(c - 1));
    }
}

void DataGrid::setMultiSelect(bool on)
{
    multiSelect_ = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QVector<int> DataGrid::selectedPositions() const
{
    QVector<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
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
        sum += designWidth(c) > 0 ? designWidth(c) : columnWidth(c);
        if (designWidth(c) > 0)
            ++counted;
    }
    if (showGrid())
        sum += shown;
    if (verticalHeader()->isVisible())
        sum += 20;
    if (counted == 0)
        return;
    const int share = (viewport()->width() - sum) / counted;
    for (int c = 0; c < n; ++c) {
        if (isColumnHidden(c) || designWidth(c) <= 0)
            continue;
        setColumnWidth(c, std::max(designWidth(c), designWidth(c) + share));
    }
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
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid() || current.row() == previous.row())
        return;
    const int pos = tablePos(current.row());
    if (pos < 0)
        return;
    syncing_ = true;
    model_->table().setCurrent(pos);
    syncing_ = false;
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
    if (cur.isValid() && cur.row() == row)
        return;
    syncing_ = true;
    const int col = cur.isValid() ? cur.column() : 0;
    setCurrentIndex(model()->index(row, col));
    syncing_ = false;
}

} // namespace qor
