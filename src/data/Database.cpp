/*
 * Holds one Table per schema table, linked to their parents, and routes every row change through
 * three channels: per-table upserted and deleted sets for saving, the open ChangeSet recorders for
 * undo, and Qt signals for views, which are held back while bulk work runs. Tables call the
 * private note, record and notify methods as a friend. Row keys come from per-table counters that
 * start at 1.
 */
#include "data/Database.h"

#include "data/ChangeSet.h"

#include <algorithm>

namespace qor {

Database::Database(QObject* parent) : QObject(parent)
{
    const auto& defs = schemaTables();
    tables_.reserve(defs.size());
    for (size_t i = 0; i < defs.size(); ++i) {
        auto t = std::make_unique<Table>(*this, defs[i], int(i));
        byName_.insert(defs[i].name, t.get());
        tables_.push_back(std::move(t));
    }
    // Parents are linked only once every table is in byName_, so the lookup does not depend on
    // schema order.
    for (auto& t : tables_) {
        if (t->def().parent.isEmpty())
            continue;
        Table* p = byName_.value(t->def().parent, nullptr);
        Q_ASSERT(p);
        t->parent_ = p;
        p->children_.push_back(t.get());
    }
    nextRowId_.assign(tables_.size(), 1);
    changes_.resize(tables_.size());
}

Database::~Database() = default;

Table& Database::table(QStringView name)
{
    Table* t = findTable(name);
    if (!t)
        unknownSchemaName({}, name);
    return *t;
}

Table* Database::findTable(QStringView name)
{
    return byName_.value(name.toString(), nullptr);
}

RowId Database::newRowId(int tableIndex)
{
    // The hook is moved out and cleared before it runs, so it fires once even if it asks for new
    // keys itself.
    if (beforeFirstNewKey_)
        std::exchange(beforeFirstNewKey_, {})();
    return nextRowId_[size_t(tableIndex)]++;
}

void Database::raiseRowIdFloor(int tableIndex, RowId used)
{
    RowId& next = nextRowId_[size_t(tableIndex)];
    // Example: next 5 and a loaded key 9 make next 10; a key 3 leaves it at 5.
    if (used >= next)
        next = used + 1;
}

bool Database::hasChanges() const
{
    for (const auto& c : changes_)
        if (!c.isEmpty())
            return true;
    return false;
}

void Database::clearChanges()
{
    for (auto& c : changes_) {
        c.upserted.clear();
        c.deleted.clear();
    }
}

void Database::markChanged(int tableIndex, RowId id, bool deleted)
{
    Table& t = *tables_[size_t(tableIndex)];
    if (deleted)
        noteDelete(t, id);
    else
        noteUpsert(t, id);
}

void Database::beginBulk()
{
    ++bulk_;
}

void Database::endBulk()
{
    // Only the outermost endBulk resets every view and signals; an unmatched call with bulk_ at 0
    // does nothing.
    if (bulk_ > 0 && --bulk_ == 0) {
        for (auto& t : tables_)
            emit viewReset(t.get());
        emit bulkFinished();
        emit changed();
    }
}

void Database::noteUpsert(Table& t, RowId id)
{
    changes_[size_t(t.index())].upserted.insert(id);
    if (!bulk_)
        emit changed();
}

void Database::noteDelete(Table& t, RowId id)
{
    auto& c = changes_[size_t(t.index())];
    // A deleted row leaves upserted so a save does not write a row that is gone.
    c.upserted.remove(id);
    c.deleted.insert(id);
    if (!bulk_)
        emit changed();
}

void Database::noteRestore(Table& t, RowId id)
{
    auto& c = changes_[size_t(t.index())];
    c.deleted.remove(id);
    c.upserted.insert(id);
    if (!bulk_)
        emit changed();
}

void Database::endRecording(ChangeSet* set)
{
    const auto it = std::find(recorders_.begin(), recorders_.end(), set);
    if (it != recorders_.end())
        recorders_.erase(it);
}

void Database::recordValue(Table& t, RowId id, int field, const QVariant& before, const QVariant& after)
{
    // Nothing is built while no recording is open.
    if (recorders_.empty())
        return;
    RecordedChange c;
    c.kind = RecordedChange::Kind::Value;
    c.table = t.index();
    c.row = id;
    c.field = field;
    c.before = before;
    c.after = after;
    for (ChangeSet* s : recorders_)
        s->add(c);
}

void Database::recordInsert(Table& t, const Row& row)
{
    if (recorders_.empty())
        return;
    RecordedChange c;
    c.kind = RecordedChange::Kind::Insert;
    c.table = t.index();
    c.row = row.id;
    // The whole row is kept so redo can put it back with the same key.
    c.rows.push_back({t.index(), row});
    for (ChangeSet* s : recorders_)
        s->add(c);
}

namespace {

void saveWithNested(Table& t, const Row& row, std::vector<RecordedChange::Saved>& out)
{
    out.push_back({t.index(), row});
    // Each row is saved before its nested rows, the order putBack relies on when undoing a delete.
    for (Table* child : t.children())
        for (const auto& r : child->allRows())
            if (r->parent == row.id)
                saveWithNested(*child, *r, out);
}

} // namespace

void Database::recordDelete(Table& t, RowId id)
{
    if (recorders_.empty())
        return;
    const Row* row = t.rowById(id);
    if (!row)
        return;
    RecordedChange c;
    c.kind = RecordedChange::Kind::Delete;
    c.table = t.index();
    c.row = id;
    saveWithNested(t, *row, c.rows);
    for (ChangeSet* s : recorders_)
        s->add(c);
}

void Database::notifyValue(Table& t, int pos, int field)
{
    // During bulk work value signals are dropped, not queued; endBulk's viewReset for every table
    // stands in for them.
    if (!bulk_)
        emit valueChanged(&t, pos, field);
}

void Database::notifyView(Table& t)
{
    if (!bulk_)
        emit viewReset(&t);
}

void Database::notifyCurrent(Table& t)
{
    if (!bulk_)
        emit currentChanged(&t, t.current());
}

} // namespace qor
