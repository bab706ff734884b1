#pragma once
// The one path for a person's change to an installation: a value typed, chosen, pasted or taken from
// the panel, the same value for several rows at once, a row inserted or deleted. Every front end (the
// editor's grids and bound controls, qorctl set, the difference dialog) calls these, so one edit gives
// the same rows whoever makes it. Each returns every change it made, derived ones included, so that it
// can be undone and redone without running a rule again.
//
// Positions are positions in the table's view, as everywhere in the data layer; the edit itself
// follows rows by key, because a rule may reorder or drop rows while it runs.

#include "data/ChangeSet.h"
#include "data/Table.h"

#include <QObject>
#include <QVariant>
#include <QVector>
#include <utility>

namespace qor {

struct EditResult {
    bool ok = false;   // the value was stored (the first row), the row inserted or deleted
    int position = -1; // the inserted row's position, or the edited row's position afterwards
    ChangeSet changes; // everything the edit changed, in order
};

// Stores value into field of row pos as the person's change: the field rules run, then what the change
// does beyond them (PanelEdits.h). `otherRows` take the first row's stored value as well (a grid's
// other selected rows); rows that no longer exist and rows without the field's copy guard are skipped.
EditResult editValue(Table& table, int pos, int field, const QVariant& value, const QVector<int>& otherRows = {});
EditResult editValue(Table& table, int pos, QStringView field, const QVariant& value,
                     const QVector<int>& otherRows = {});

// Appends a row to the current parent row (within the row limit) and stores the given values into it.
using FieldValues = QVector<std::pair<int, QVariant>>;
EditResult insertRow(Table& table, const FieldValues& values = {});
// Deletes the row with its nested rows.
EditResult deleteRow(Table& table, int pos);

// Told of every complete person's edit of its database (an undo history listens): an edit made inside
// an EditGroup is told once, with the group. Attach it as a child of the database; without one, edits
// are told to nobody.
class EditJournal : public QObject {
    Q_OBJECT
public:
    explicit EditJournal(Database& db);
    // The journal of the database, or nullptr.
    static EditJournal* of(Database& db);
    void tell(const ChangeSet& changes, int table, int field);

signals:
    // table and field the edit was made on; field -1 for a row inserted or deleted.
    void edited(const qor::ChangeSet& changes, int table, int field);
};

// Several edits that are one action of a person (a word and its index, several rows taken from the panel,
// several rows linked at once): recorded together and told to the journal once, when the group ends.
class EditGroup {
public:
    EditGroup(Database& db, int table, int field);
    ~EditGroup();
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;

private:
    Database& db_;
    ChangeRecording recording_;
    int table_;
    int field_;
};

} // namespace qor
