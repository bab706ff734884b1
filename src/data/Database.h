#pragma once
// The configuration database of the whole run (the data module): the master table CDSet_Vardex with one
// row per installation and the nested tables of the loaded installations. Every change of a field goes
// through Table::setValue and from there through the field rules attached here, whoever makes it.

#include "data/Table.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

namespace qor {

class ChangeSet;

// Behaviour attached to tables and fields. The data layer calls it on every change; the rules decide.
class FieldRulesHook {
public:
    virtual ~FieldRulesHook() = default;
    // Before a value is stored: may adjust the value, or refuse it by returning false.
    virtual bool beforeSet(Table& t, int pos, int field, QVariant& value, ChangeOrigin origin) = 0;
    // After the value has been stored.
    virtual void afterSet(Table& t, int pos, int field, const QVariant& oldValue, ChangeOrigin origin) = 0;
    // Before a row is appended: false cancels the insertion (the insert guard).
    virtual bool allowInsert(Table& t, ChangeOrigin origin) = 0;
    // Before a row is deleted (its nested rows are deleted by the data layer right after this).
    virtual void beforeDelete(Table& t, int pos) = 0;
};

class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    Table& master() { return *tables_.front(); }
    // A table the code names: an unknown name stops the program (unknownSchemaName).
    Table& table(QStringView name);
    // A table whose name comes from outside the code: nullptr when there is none.
    Table* findTable(QStringView name);
    Table& tableAt(int index) { return *tables_[size_t(index)]; }
    int tableCount() const { return int(tables_.size()); }

    void setRules(FieldRulesHook* rules) { rules_ = rules; }
    FieldRulesHook* rules() const { return rules_; }

    // Called with a row before it becomes current and before any of its values changes. The file layer
    // keeps some master rows with only the register's columns read and completes such a row here, so
    // neither the editor nor an edit ever meets a row whose other values are missing.
    using RowCompleter = std::function<void(Table& table, Row& row)>;
    void setRowCompleter(RowCompleter completer) { completer_ = std::move(completer); }
    void beforeRowChange(Table& table, Row& row)
    {
        if (completer_)
            completer_(table, row);
    }

    // Whether the user may change a row of the table (for an insertion: the row's owner in the parent
    // table). A shared register refuses the user's edits in an installation someone else has open; the
    // program's own changes (a transfer, the rules) are not asked.
    using EditGuard = std::function<bool(const Table& table, RowId row)>;
    void setEditGuard(EditGuard guard) { editGuard_ = std::move(guard); }
    bool userMayChange(const Table& table, RowId row) const { return !editGuard_ || editGuard_(table, row); }

    // A new key for a row of the table; the file layer raises the counters to what it holds.
    RowId newRowId(int tableIndex);
    void raiseRowIdFloor(int tableIndex, RowId used);
    // The largest key given out or seen in the table so far.
    RowId rowIdFloor(int tableIndex) const { return nextRowId_[size_t(tableIndex)] - 1; }
    // Called once, before the next new key of any table is given out, then forgotten: a shared server
    // is asked for the keys it holds only when a first new row is made.
    void setBeforeFirstNewKey(std::function<void()> hook) { beforeFirstNewKey_ = std::move(hook); }

    // Change tracking since the last save: rows added or changed, rows deleted.
    struct Changes {
        QSet<RowId> upserted;
        QSet<RowId> deleted;
        bool isEmpty() const { return upserted.isEmpty() && deleted.isEmpty(); }
    };
    const Changes& changes(int tableIndex) const { return changes_[size_t(tableIndex)]; }
    bool hasChanges() const;
    void clearChanges();
    // Records a change without touching any row; the file layer uses it to restore unsaved edits.
    void markChanged(int tableIndex, RowId id, bool deleted);
    // Tells the views that a table's rows were loaded or dropped underneath them.
    void refreshView(Table& t) { notifyView(t); }

    // Open recordings of changes (ChangeRecording); every change made while one is open is added to it.
    void beginRecording(ChangeSet* set) { recorders_.push_back(set); }
    void endRecording(ChangeSet* set);
    bool recording() const { return !recorders_.empty(); }

    // Suspends change signals (not the rules, not the change tracking) while bulk work runs.
    void beginBulk();
    void endBulk();
    bool inBulk() const { return bulk_ > 0; }

signals:
    void valueChanged(qor::Table* table, int pos, int field);
    void viewReset(qor::Table* table);               // rows added, removed, reordered or the parent moved
    void currentChanged(qor::Table* table, int pos);
    void changed();                                  // anything changed (for the recovery journal)
    void bulkFinished();

private:
    friend class Table;
    void noteUpsert(Table& t, RowId id);
    void noteDelete(Table& t, RowId id);
    // A deleted row put back (undo): it is written again, not deleted.
    void noteRestore(Table& t, RowId id);
    void recordValue(Table& t, RowId id, int field, const QVariant& before, const QVariant& after);
    void recordInsert(Table& t, const Row& row);
    // Before the row goes: the row and its nested rows as they are.
    void recordDelete(Table& t, RowId id);
    void notifyValue(Table& t, int pos, int field);
    void notifyView(Table& t);
    void notifyCurrent(Table& t);

    std::vector<std::unique_ptr<Table>> tables_;
    QHash<QString, Table*> byName_;
    std::vector<RowId> nextRowId_;
    std::vector<Changes> changes_;
    FieldRulesHook* rules_ = nullptr;
    RowCompleter completer_;
    std::function<void()> beforeFirstNewKey_;
    EditGuard editGuard_;
    std::vector<ChangeSet*> recorders_;
    int bulk_ = 0;
};

} // namespace qor
