#include "data/Edits.h"

#include "data/Database.h"
#include "data/PanelEdits.h"

namespace qor {

namespace {

// One row's share of an edit: what runs before the value is stored, the value, what runs after.
bool setOneRow(Table& t, RowId id, int field, QVariant value)
{
    int pos = t.positionOf(id);
    if (pos < 0)
        return false;
    beforePersonSets(t, pos, field, value);
    pos = t.positionOf(id);
    if (pos < 0)
        return false;
    const bool ok = t.setValue(pos, field, value, ChangeOrigin::User);
    pos = t.positionOf(id);
    if (pos >= 0)
        afterPersonSet(t, pos, field, ok);
    return ok;
}

// Copies the first row's value of field to the other rows (by key, since a rule may reorder them),
// where their guard field, if any, is ticked.
void copyToRows(Table& t, RowId from, const QVector<RowId>& rows, int field, const QString& guard)
{
    const int src = t.positionOf(from);
    if (src < 0)
        return;
    const QVariant value = t.value(src, field);
    for (RowId id : rows) {
        const int pos = t.positionOf(id);
        if (pos < 0)
            continue; // gone meanwhile
        if (!guard.isEmpty() && !t.boolValue(pos, guard))
            continue;
        setOneRow(t, id, field, value);
    }
}

// Tells the journal of a complete edit; an edit inside a group or another edit is told with it.
void tellJournal(Database& db, const ChangeSet& changes, int table, int field)
{
    if (db.recording() || changes.isEmpty())
        return;
    if (EditJournal* journal = EditJournal::of(db))
        journal->tell(changes, table, field);
}

} // namespace

EditJournal::EditJournal(Database& db) : QObject(&db) {}

EditJournal* EditJournal::of(Database& db)
{
    return db.findChild<EditJournal*>(QString(), Qt::FindDirectChildrenOnly);
}

void EditJournal::tell(const ChangeSet& changes, int table, int field)
{
    emit edited(changes, table, field);
}

EditGroup::EditGroup(Database& db, int table, int field) : db_(db), recording_(db), table_(table), field_(field) {}

EditGroup::~EditGroup()
{
    const ChangeSet changes = recording_.take();
    tellJournal(db_, changes, table_, field_);
}

EditResult editValue(Table& t, int pos, int field, const QVariant& value, const QVector<int>& otherRows)
{
    EditResult out;
    if (pos < 0 || pos >= t.count() || field < 0 || field >= t.fieldCount())
        return out;
    ChangeRecording recording(t.database());
    const RowId id = t.rowId(pos);
    QVector<RowId> others;
    for (int p : otherRows)
        if (p != pos && p >= 0 && p < t.count())
            others << t.rowId(p);

    out.ok = setOneRow(t, id, field, value);
    if (!others.isEmpty()) {
        // An input's function decides whether its areas can be ticked: the flag goes along first.
        if (t.name() == u"CDSet_Ingressi" && t.def().fields[size_t(field)].name == u"_FuncIngresso")
            copyToRows(t, id, others, t.requireField(u"_EnablePzX"), QString());
        copyToRows(t, id, others, field, copyGuard(t, field));
    }
    out.position = t.positionOf(id);
    out.changes = recording.take();
    tellJournal(t.database(), out.changes, t.index(), field);
    return out;
}

EditResult editValue(Table& t, int pos, QStringView field, const QVariant& value, const QVector<int>& otherRows)
{
    const int f = t.fieldIndex(field);
    if (f < 0)
        return {};
    return editValue(t, pos, f, value, otherRows);
}

EditResult insertRow(Table& t, const FieldValues& values)
{
    EditResult out;
    ChangeRecording recording(t.database());
    const int pos = t.append(ChangeOrigin::User);
    if (pos >= 0) {
        const RowId id = t.rowId(pos);
        // The new row's own values, as the program sets them (no range check, no person's rule).
        for (const auto& [field, value] : values) {
            const int p = t.positionOf(id);
            if (p >= 0)
                t.setValue(p, field, value);
        }
        out.ok = true;
        out.position = t.positionOf(id);
    }
    out.changes = recording.take();
    tellJournal(t.database(), out.changes, t.index(), -1);
    return out;
}

EditResult deleteRow(Table& t, int pos)
{
    EditResult out;
    if (pos < 0 || pos >= t.count())
        return out;
    ChangeRecording recording(t.database());
    out.ok = t.remove(pos, ChangeOrigin::User);
    out.changes = recording.take();
    tellJournal(t.database(), out.changes, t.index(), -1);
    return out;
}

} // namespace qor
