#pragma once
// Every change an edit made to the tables, derived ones included, in the order they were made: a value
// of a row (old and new), a row inserted (as it was appended), a row deleted (with its nested rows, as
// they were). Applying the list backwards undoes the edit and forwards redoes it; neither runs a rule
// again, because what the rules did is in the list.
//
// A ChangeRecording collects what happens to a database while it lives; recordings nest, and each one
// gets every change made while it was open.

#include "data/Table.h"

#include <QVariant>
#include <vector>

namespace qor {

class Database;

struct RecordedChange {
    enum class Kind : quint8 { Value, Insert, Delete };
    Kind kind = Kind::Value;
    int table = -1;  // index into the database's tables
    RowId row = 0;   // the changed, inserted or deleted row
    int field = -1;  // Value only
    QVariant before; // Value only
    QVariant after;  // Value only
    // Insert: the row as appended. Delete: the row, then its nested rows, owners before their rows.
    struct Saved {
        int table = -1;
        Row row;
    };
    std::vector<Saved> rows;
};

class ChangeSet {
public:
    const std::vector<RecordedChange>& changes() const { return changes_; }
    bool isEmpty() const { return changes_.empty(); }
    void add(const RecordedChange& c) { changes_.push_back(c); }
    void append(const ChangeSet& other);

    // The value the edit left in a field, or the first value it found there; nullptr when the edit
    // did not change the field of that row.
    const RecordedChange* lastValueChange(int table, RowId row, int field) const;

    // Puts the tables back as they were before the changes (undo), or as they were after them
    // (redo). No rule runs; the views and the change tracking follow as for any other change.
    void undo(Database& db) const;
    void redo(Database& db) const;

private:
    std::vector<RecordedChange> changes_;
};

class ChangeRecording {
public:
    explicit ChangeRecording(Database& db);
    ~ChangeRecording();
    ChangeRecording(const ChangeRecording&) = delete;
    ChangeRecording& operator=(const ChangeRecording&) = delete;

    const ChangeSet& changes() const { return set_; }
    // Ends the recording and hands over what it collected.
    ChangeSet take();

private:
    Database& db_;
    ChangeSet set_;
    bool open_ = true;
};

} // namespace qor
