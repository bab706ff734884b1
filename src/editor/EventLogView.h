#pragma once
// The event log as the events page shows it: a filter on one column, the sort orders a click on a
// column title switches between, and the export to a ";"-separated text file.

#include <QSet>
#include <QSortFilterProxyModel>
#include <functional>

namespace qor {

class TableModel;

// Rows of a table model chosen by a predicate on the table position (the 868 MHz device ranges).
class RowFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using Predicate = std::function<bool(int tablePos)>;
    explicit RowFilterProxy(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}
    void setPredicate(Predicate p);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Predicate predicate_;
};

class LogFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit LogFilterProxy(TableModel* log, QObject* parent = nullptr);

    // The filter of a cell: equality of the date-time text for _DataOra1, a "contains" match for
    // _Categoria1, _IDEvento1, _Arg1 and _Reading1. False (nothing changes) for any other column.
    bool filterByCell(int column, const QString& cellText);
    // Removes the filter and goes back to the date-time order (the table's own).
    void clearFilterAndSort();
    bool filtered() const { return !filterText_.isEmpty(); }
    // As a dataset filter would read: "_Arg1 like '%ZONA 1%'", "_DataOra1 = '...'".
    QString filterText() const { return filterText_; }
    static bool filterableField(const QString& field);

    // A click on a column title: "<field>__IdxA", then "<field>__IdxD" when that was already the
    // current order, and so on. The index is made on first use and becomes current.
    QString ToggleSortIndex(int column);
    QString currentIndexName() const { return indexName_; }
    const QSet<QString>& indexNames() const { return indexes_; }

    // Writes the shown rows (filter and order as shown) to path. Header: the captions of the grid's
    // columns 1, 2, 3, 4, 6 and 5, each followed by ";". On failure *error gets the message and the
    // file is left as it was.
    bool ExportLogToCsv(const QString& path, const QStringList& captions, QString* error) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    TableModel* log_;
    int filterColumn_ = -1;
    QString filterValue_;
    bool filterEquals_ = false;
    QString filterText_;
    QString indexName_;
    QSet<QString> indexes_;
};

} // namespace qor
