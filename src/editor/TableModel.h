#pragma once
// A grid's model: the view of one configuration table (the rows of its parent's current row), with
// the columns a grid shows. What a cell shows and how it is edited is decided by the grid's rules
// (GridRules): by default the field's type in the schema (integers and texts as they are, booleans
// as check boxes, dates and times as text); particular grids add their looks and side effects.
// Every edit goes through Table::setValue as the user's change, so the field rules run.

#include "data/Schema.h"
#include "editor/GridRules.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace qor {

class Database;
class Table;

struct GridColumn {
    // Every member has a default, so that the page tables may give only the leading ones.
    QString field{};        // stored field name, e.g. "_Nome"
    QString caption{};      // column title
    int width = 80;         // design width in pixels
    bool readOnly = false;
    QStringList choices{};  // fixed drop-down items offered by the editor; empty = the field's own list
    // Items computed when the editor opens (lists that change, e.g. the vocabulary); wins over `choices`.
    std::function<QStringList()> choiceSource{};
};

// A cell whose value differs from a new installation's says so to screen readers, with the default.
inline const QString kChangedCellText = QStringLiteral("Pakeista, numatyta reiksme: %1");
inline const QString kEmptyDefaultText = QStringLiteral("tuscia");

class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Role holding the field name of a column (headerData) or cell (data).
    static constexpr int FieldRole = Qt::UserRole + 1;
    // Role holding the stored value, whatever the display shows.
    static constexpr int ValueRole = Qt::UserRole + 2;
    // Role holding the cell's CellLook.
    static constexpr int CellLookRole = Qt::UserRole + 3;
    // Role holding the drop-down items of the cell (QStringList).
    static constexpr int ChoicesRole = Qt::UserRole + 4;
    // Role holding the cell's EditKind (int).
    static constexpr int EditKindRole = Qt::UserRole + 5;
    // Role holding the edit mask of a typed cell (QString, empty for none).
    static constexpr int InputMaskRole = Qt::UserRole + 6;
    // Role holding the colour of selected rows when the grid has its own (QColor; invalid otherwise).
    static constexpr int SelectionColourRole = Qt::UserRole + 8;
    // Role telling whether the cell's value differs from a new installation's of the model (bool); its
    // accessible description then says so, with the default.
    static constexpr int ChangedRole = Qt::UserRole + 9;

    TableModel(Database& db, Table& table, QVector<GridColumn> columns, QObject* parent = nullptr);

    Table& table() const { return table_; }
    Database& database() const { return db_; }
    const QVector<GridColumn>& columns() const { return columns_; }
    int fieldOf(int column) const;             // field index in the table, -1 when unknown
    int columnOf(QStringView field) const;     // first column showing the field, -1 when none
    FieldType fieldType(int column) const;
    void setCaption(int column, const QString& caption);

    // The grid family's rules; the model owns them. Without particular rules the base GridRules apply.
    void setRules(std::unique_ptr<GridRules> rules);
    GridRules& rules() const { return *rules_; }
    // Tells the views that every cell and title may show something else.
    void refreshAll();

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
    // The default of the value at pos, when the value differs from it.
    std::optional<QVariant> changedFromDefault(int pos, int field) const;
    bool isAncestor(const Table* table) const;
    bool isWatched(const Table* table) const;
    void reset();

    Database& db_;
    Table& table_;
    QVector<GridColumn> columns_;
    QVector<int> fields_;
    std::unique_ptr<GridRules> rules_;
    QVector<Table*> watched_;
    int rows_ = 0; // the row count the views were last told
};

} // namespace qor
