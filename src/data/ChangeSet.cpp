/*
 * Records, reverts and replays lists of table changes. While a ChangeRecording lives, its set sits
 * among the database's recorders, and each change made then is added to every open set. Undo walks
 * a set backwards, restoring old values, removing inserted rows and putting back deleted ones;
 * redo walks it forwards doing the opposite.
 */
#include "data/ChangeSet.h"

#include "data/Database.h"

namespace qor {

void ChangeSet::append(const ChangeSet& other)
{
    changes_.insert(changes_.end(), other.changes_.begin(), other.changes_.end());
}

const RecordedChange* ChangeSet::lastValueChange(int table, RowId row, int field) const
{
    // Searching from the end makes the newest change to that field win; no match gives nullptr.
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it)
        if (it->kind == RecordedChange::Kind::Value && it->table == table && it->row == row && it->field == field)
            return &*it;
    return nullptr;
}

namespace {

void putBack(Database& db, const RecordedChange& c)
{
    // Owners come first in the saved list, so a nested row always finds its owner.
    for (const RecordedChange::Saved& s : c.rows)
        db.tableAt(s.table).putRow(s.row);
}

} // namespace

void ChangeSet::undo(Database& db) const
{
    // Reverse order matters: a row inserted and then edited gets its edits reverted before it is
    // taken away, not after.
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
        const RecordedChange& c = *it;
        Table& t = db.tableAt(c.table);
        switch (c.kind) {
        case RecordedChange::Kind::Value:
            t.putValue(c.row, c.field, c.before);
            break;
        case RecordedChange::Kind::Insert:
            t.takeRow(c.row);
            break;
        case RecordedChange::Kind::Delete:
            putBack(db, c);
            break;
        }
    }
}

void ChangeSet::redo(Database& db) const
{
    for (const RecordedChange& c : changes_) {
        Table& t = db.tableAt(c.table);
        switch (c.kind) {
        case RecordedChange::Kind::Value:
            t.putValue(c.row, c.field, c.after);
            break;
        case RecordedChange::Kind::Insert:
            putBack(db, c);
            break;
        case RecordedChange::Kind::Delete:
            t.takeRow(c.row);
            break;
        }
    }
}

ChangeRecording::ChangeRecording(Database& db) : db_(db)
{
    db_.beginRecording(&set_);
}

ChangeRecording::~ChangeRecording()
{
    if (open_)
        db_.endRecording(&set_);
}

ChangeSet ChangeRecording::take()
{
    // Detaches first so that later changes cannot reach the moved-from set, and clears open_ so
    // the destructor does not detach a second time.
    if (open_) {
        db_.endRecording(&set_);
        open_ = false;
    }
    return std::move(set_);
}

} // namespace qor
