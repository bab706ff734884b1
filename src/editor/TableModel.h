#pragma once
// A grid's model: the view of one configuration table (the rows of its parent's current row), with
// the columns a grid shows. What a cell shows and how it is edited follows the field's type in the
// schema: integers and texts as they are, booleans as check boxes, dates and times as text.
// Every edit goes through Table::setValue as the user's change, so the field rules run.

#include "data/Schema.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qor {

class Database;
class Table;

struct GridColumn {
    QString field;          // stored field name, e.g. "_Nome"
    QString caption;        // column title
    int width = 80;         // design width in pixels
    bool readOnly = false;
    QStringList choices;    // fixed drop-down items offered by the editor; empty = the field's own list
    // Items computed when the editor opens (lists that change, e.g. the vocabulary); wins over `choices`.
    std::function<QStringList()> choiceSource;
};

class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Role holding the field name of a column (headerData) or cell (data).
    static constexpr int FieldRole = Qt::UserRole + 1;
    // Role holding the stored value, whatever the display shows.
    static constexpr int ValueRole = Qt::UserRole + 2;

    TableModel(Database& db, Table& table, QVector<GridColumn> columns, QObject* parent = nullptr);

    Table& table() const { return table_; }
    Database& database() const { return db_; }
    const QVector<GridColumn>& columns() const { return columns_; }
    int fieldOf(int column) const;             // field index in the table, -1 when unknown
    int columnOf(QStringView field) const;     // first column showing the field, -1 when none
    FieldType fieldType(int column) const;
    void setCaption(int column, const QString& caption);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a value of the type shows (also used by the event-log filter and export).
    static QString displayText(const QVariant& value, FieldType type);

signals:
    // The table's cursor moved (to `pos`, -1 when the view is empty).
    void currentRowChanged(int pos);

private:
    void onValueChanged(Table* table, int pos, int field);
    void onViewReset(Table* table);
    void onCurrentChanged(Table* table, int pos);
    bool isAncestor(const Table* table) const;
    void reset();

    Database& db_;
    Table& table_;
    QVector<GridColumn> columns_;
    QVector<int> fields_;
    int rows_ = 0; // the row count the views were last told
};

} // namespace qor
