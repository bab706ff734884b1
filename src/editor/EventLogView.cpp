#include "editor/EventLogView.h"

#include "data/Table.h"
#include "editor/TableModel.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace qor {

void RowFilterProxy::setPredicate(Predicate p)
{
    predicate_ = std::move(p);
    invalidateFilter();
}

bool RowFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return !predicate_ || predicate_(sourceRow);
}

LogFilterProxy::LogFilterProxy(TableModel* log, QObject* parent) : QSortFilterProxyModel(parent), log_(log)
{
    setSourceModel(log);
    setSortRole(TableModel::ValueRole);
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
    // The export columns, in the table's field order.
    const Table& t = log_->table();
    struct Out { int field; FieldType type; };
    QVector<Out> out;
    for (int f = 0; f < t.fieldCount(); ++f) {
        const FieldDef& d = t.def().fields[size_t(f)];
        const bool always = d.name == u"_ID" || d.name == u"_Categoria1" || d.name == u"_IDEvento1"
                            || d.name == u"_Arg1" || d.name == u"_DataOra1";
        const bool reading = d.name == u"_Reading1"
                             && (d.type == FieldType::Text || d.type == FieldType::Integer
                                 || d.type == FieldType::DateTime);
        if (always || reading)
            out.push_back({f, d.type});
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("EFCreateError error raised, with message : Cannot create file \"%1\". %2")
                         .arg(path, file.errorString());
        return false;
    }
    QByteArray text;
    for (int c : {1, 2, 3, 4, 6, 5})
        text += captions.value(c).toUtf8() + ';';
    text += "\r\n";
    for (int r = 0; r < rowCount(); ++r) {
        const int pos = mapToSource(index(r, 0)).row();
        for (const Out& o : out)
            text += TableModel::displayText(t.value(pos, o.field), o.type).toUtf8() + ';';
        text += "\r\n";
    }
    file.write(text);
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("EWriteError error raised, with message : ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace qor
