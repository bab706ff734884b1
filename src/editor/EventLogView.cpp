/*
 * Holds the two proxy models behind the wireless and events grids. RowFilterProxy keeps the source
 * rows a replaceable predicate accepts. LogFilterProxy filters on a single column and records the
 * filter as dataset-style text. It sorts by the model's ValueRole and names each order as an index
 * that alternates between ascending and descending. Export walks the rows in their shown order and
 * maps each one back to the table.
 */
#include "editor/EventLogView.h"

#include "data/EventLogExport.h"
#include "editor/TableModel.h"

namespace qor {

void RowFilterProxy::setPredicate(Predicate p)
{
    predicate_ = std::move(p);
    // The filter is re-evaluated, so rows that now pass or fail appear or disappear at once.
    invalidateFilter();
}

bool RowFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // With no predicate set, every row is accepted.
    return !predicate_ || predicate_(sourceRow);
}

LogFilterProxy::LogFilterProxy(TableModel* log, QObject* parent) : QSortFilterProxyModel(parent), log_(log)
{
    setSourceModel(log);
    setSortRole(TableModel::ValueRole);
    // With dynamic sorting on, edits in the log are re-sorted and re-filtered as they arrive.
    setDynamicSortFilter(true);
}

bool LogFilterProxy::filterableField(const QString& field)
{
    return field == u"_DataOra1" || field == u"_Categoria1" || field == u"_IDEvento1" || field == u"_Arg1"
           || field == u"_Reading1";
}

bool LogFilterProxy::filterByCell(int column, const QString& cellText)
{
    if (column < 0 || column >= log_->columnCount())
        return false;
    const QString field = log_->columns()[column].field;
    if (!filterableField(field))
        return false;
    filterColumn_ = column;
    filterValue_ = cellText;
    // Only the date column needs an exact match; a cell "ZONA" on _Arg1 gives "_Arg1 like
    // '%ZONA%'" and matches any text that contains it, ignoring case.
    filterEquals_ = field == u"_DataOra1";
    if (filterEquals_)
        filterText_ = field + QStringLiteral(" = '") + cellText + QLatin1Char('\'');
    else
        filterText_ = field + QStringLiteral(" like '%") + cellText + QStringLiteral("%'");
    invalidateFilter();
    return true;
}

void LogFilterProxy::clearFilterAndSort()
{
    filterColumn_ = -1;
    filterValue_.clear();
    filterText_.clear();
    invalidateFilter();
    indexName_.clear();
    const int dateColumn = log_->columnOf(u"_DataOra1");
    sort(dateColumn, Qt::AscendingOrder);
}

QString LogFilterProxy::ToggleSortIndex(int column)
{
    if (column < 0 || column >= log_->columnCount())
        return indexName_;
    const FieldType type = log_->fieldType(column);
    if (type == FieldType::Nested || type == FieldType::Memo)
        return indexName_;
    const QString field = log_->columns()[column].field;
    const QString ascending = field + QStringLiteral("__IdxA");
    // A first click on a field gives __IdxA and a second one gives __IdxD, then it alternates;
    // another field always starts ascending.
    indexName_ = indexName_ == ascending ? field + QStringLiteral("__IdxD") : ascending;
    indexes_.insert(indexName_);
    sort(column, indexName_.endsWith(QStringLiteral("__IdxD")) ? Qt::DescendingOrder : Qt::AscendingOrder);
    return indexName_;
}

bool LogFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (filterColumn_ < 0)
        return true;
    const QString text = log_->index(sourceRow, filterColumn_).data(Qt::DisplayRole).toString();
    if (filterEquals_)
        return text == filterValue_;
    return text.contains(filterValue_, Qt::CaseInsensitive);
}

bool LogFilterProxy::ExportLogToCsv(const QString& path, const QStringList& captions, QString* error) const
{
    QStringList headings;
    // The header uses captions 1, 2, 3, 4, 6 and 5 in that order, and a missing caption becomes an
    // empty string.
    for (int c : {1, 2, 3, 4, 6, 5})
        headings << captions.value(c);
    QList<int> rows;
    rows.reserve(rowCount());
    // Each shown row is mapped back to its source row, so the file follows the current filter and
    // order.
    for (int r = 0; r < rowCount(); ++r)
        rows << mapToSource(index(r, 0)).row();
    return exportEventLog(log_->table(), rows, headings, path, error);
}

} // namespace qor
