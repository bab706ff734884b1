#pragma once
// One table of the configuration database in memory. A nested table holds the rows of every loaded
// parent row, but shows ("the view") only those that belong to the current row of its parent, ordered
// by its order field (_ID, or _DataOra1 for the event log). Positions are 0-based indexes into the view;
// the record number the user sees is position + 1.

#include "data/Schema.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace qor {

class Database;

using RowId = qint64; // the row's key in the file (__row); unique within its table

// Who makes a change: the user typing in the editor, or the program (defaults, codecs, rules).
// The insert guard limits only the user; input patterns apply only to what the user types.
enum class ChangeOrigin : quint8 { Program, User };

struct Row {
    RowId id = 0;
    RowId parent = 0;          // RowId of the owning row in the parent table; 0 for master rows
    // One per field of the table (nested fields stay invalid); a summary row holds only the values of its
    // table's summary fields, in their order (see Table::setSummaryFields).
    QVector<QVariant> values;
    bool summary = false;
};

class Table {
public:
    Table(Database& db, const TableDef& def, int index);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const TableDef& def() const { return def_; }
    const QString& name() const { return def_.name; }
    int index() const { return index_; } // position in schemaTables()
    Database& database() const { return db_; }
    Table* parentTable() const { return parent_; }
    const std::vector<Table*>& children() const { return children_; }

    // The index of a field whose name comes from outside the code: -1 when the table has none.
    int fieldIndex(QStringView field) const { return def_.fieldIndex(field); }
    // The index of a field the code names: an unknown name stops the program (unknownSchemaName).
    // Every access by name below goes through it.
    int requireField(QStringView field) const;
    int fieldCount() const { return int(def_.fields.size()); }

    // The view: rows of the current parent row.
    int count() const;
    bool isEmpty() const { return count() == 0; }
    int current() const;         // -1 when the view is empty
    bool setCurrent(int pos);    // false when pos is outside the view; child views follow
    int recNo() const { return current() + 1; }
    RowId rowId(int pos) const;
    int positionOf(RowId id) const;  // -1 when the row is not in the view
    int findById(int id) const;      // position of the first row whose _ID is id, -1 when none
    RowId parentRowId() const;       // the parent's current row (0 for the master table, -1 when none)

    // By index: invalid for a position outside the view or an index outside the table. By name:
    // the field must exist (requireField).
    QVariant value(int pos, int field) const;
    QVariant value(int pos, QStringView field) const;
    int intValue(int pos, QStringView field, int fallback = 0) const;
    QString text(int pos, QStringView field) const;
    bool boolValue(int pos, QStringView field) const;
    QVariant currentValue(QStringView field) const { return value(current(), field); }

    // Every change passes through here, and so through the field rules. Returns false when the
    // value was refused (a field index outside the table, a nested field, a position outside the
    // view, a rule refused it).
    bool setValue(int pos, int field, const QVariant& v, ChangeOrigin origin = ChangeOrigin::Program);
    bool setValue(int pos, QStringView field, const QVariant& v, ChangeOrigin origin = ChangeOrigin::Program);
    // Stores without running any rule; for the rules themselves and for loading.
    void setRaw(int pos, int field, const QVariant& v);

    // Appends a row with the declared defaults to the current parent row and makes it current.
    // Returns its position, or -1 when the insert guard refused a user's insertion or no parent row exists.
    int append(ChangeOrigin origin = ChangeOrigin::Program);
    // append() followed by setting _ID; convenience for codecs and defaults.
    int appendWithId(int id, ChangeOrigin origin = ChangeOrigin::Program);
    // Deletes the row, its nested rows first (the cascades).
    bool remove(int pos, ChangeOrigin origin = ChangeOrigin::Program);
    // Deletes every row of the view.
    void clearView(ChangeOrigin origin = ChangeOrigin::Program);

    // Thousands of rows of which only a few fields are shown can be held as summaries of these fields
    // (ascending field indexes): every other field reads as invalid, and a summary row is made whole
    // (Database's row completer) before it becomes current or changes; a change to a row left a summary
    // is refused.
    void setSummaryFields(const std::vector<int>& fields);
    const std::vector<int>& summaryFields() const { return summaryFields_; }
    // A field of a row, summary or whole (invalid when the row does not hold it).
    const QVariant& fieldValue(const Row& row, int field) const;
    // Stores a field of a row as it is (no rules, no change tracking); false when a summary row has no
    // place for it.
    bool setFieldValue(Row& row, int field, const QVariant& v) const;

    // Undo and redo (ChangeSet): a value stored into a row found by its key, a saved row put back, a
    // row taken away with its nested rows. No rule runs; the change tracking and the views follow.
    bool putValue(RowId id, int field, const QVariant& v);
    void putRow(const Row& row);
    void takeRow(RowId id);

    // Whole-table access (all loaded rows, any parent), for the file and the tests.
    const std::vector<std::unique_ptr<Row>>& allRows() const { return rows_; }
    Row* rowById(RowId id) const;
    // Adds a loaded row as it is (no rules, no change tracking).
    Row& adoptRow(std::unique_ptr<Row> row);
    // Forgets loaded rows (no change tracking): rows whose parent is in the set.
    void dropRowsOfParents(const QSet<RowId>& parents);
    // Forgets these loaded rows and their nested rows (no change tracking).
    void dropRows(const QSet<RowId>& ids);
    void dropAllRows();

    // Marks the view stale, e.g. after the parent's cursor moved.
    void invalidateView();

private:
    friend class Database;
    void ensureView() const;
    void sortView() const;
    bool viewLess(const Row* a, const Row* b) const;
    void placeInView(Row* row);
    QVariant defaultFor(const FieldDef& f) const;
    void eraseRow(RowId id);

    Database& db_;
    const TableDef& def_;
    int index_;
    Table* parent_ = nullptr;
    std::vector<Table*> children_;
    int orderField_ = -1;
    int idField_ = -1;
    std::vector<int> summaryFields_;
    std::vector<int> summarySlot_; // per field: its place in a summary row, -1 when it has none
    std::vector<std::unique_ptr<Row>> rows_;
    QHash<RowId, Row*> byId_;

    mutable bool viewValid_ = false;
    mutable std::vector<Row*> view_;
    mutable RowId viewParent_ = -1;
    mutable size_t posHint_ = 0; // position of the row found last
    RowId currentRow_ = 0;     // RowId of the current row, 0 when none
};

} // namespace qor
