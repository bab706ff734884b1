// The history's side of saving: what a save changes is read against what the store holds before it
// writes, and written as one entry per installation inside the same transaction, so an entry exists
// exactly when its save does.

#include "data/DatabaseFileInternal.h"

#include <QDateTime>
#include <limits>

namespace qor
{

using namespace filedetail;

namespace
{

// Upper bound passed as toId so that a read runs from its start id through the installation's
// newest entry.
constexpr qint64 kAllEntries = std::numeric_limits<qint64>::max();

// Gives 0 when the table has no _ID field or the row holds fewer values than that field's index.
int rowIdOf(const TableDef& def, const QVector<QVariant>& values)
{
    const int f = def.fieldIndex(u"_ID");
    return f >= 0 && f < values.size() ? values[f].toInt() : 0;
}

// Every non-nested field gets a pair even when the row is short: values.value(f) then yields an
// invalid QVariant for the missing ones.
QVector<std::pair<QString, QVariant>> storedValues(const TableDef& def, const QVector<QVariant>& values)
{
    QVector<std::pair<QString, QVariant>> out;
    for (int f : storedFields(def))
        out.push_back({def.fields[size_t(f)].name, values.value(f)});
    return out;
}

// One entry per stored field whose value the save changes: `before` as the store holds the row, now(f)
// as memory does.
template <typename Now>
void addValueChanges(std::vector<HistoryChange>& out, const TableDef& def, const std::vector<int>& fields, RowId row,
                     int rowId, const QVector<QVariant>& before, Now now)
{
    // Only fields that sameHistoryValue judges different produce a change, so a save that rewrites
    // a row unchanged leaves no trace; a field absent from `before` compares as an invalid
    // QVariant.
    for (int f : fields) {
        const FieldDef& fd = def.fields[size_t(f)];
        const QVariant after = now(f);
        if (sameHistoryValue(fd, before.value(f), after))
            continue;
        HistoryChange c;
        c.table = def.name;
        c.row = row;
        c.rowId = rowId;
        c.field = fd.name;
        c.before = before.value(f);
        c.after = after;
        out.push_back(std::move(c));
    }
}

} // namespace

// Kinds are kept once each, in the order first noted; ids of 0 or below are dropped. writeHistory
// joins them with '+' to name the save's entry, and save clears them only after it commits.
void DatabaseFile::noteHistory(RowId installation, const QString& kind)
{
    if (installation <= 0)
        return;
    QStringList& kinds = historyNotes_[installation];
    if (!kinds.contains(kind))
        kinds << kind;
}

// Entries pile up across calls until a save succeeds; writeHistory appends them ahead of that
// save's own entry, restamped with this installation.
void DatabaseFile::adoptHistory(RowId installation, std::vector<HistoryEntry> entries)
{
    auto& held = adoptedHistory_[installation];
    for (HistoryEntry& e : entries)
        held.push_back(std::move(e));
}

// Negatives become 0, and 0 turns that limit off: writeHistory prunes only when at least one of
// the two is above 0.
void DatabaseFile::setHistoryRetention(int keepEntries, int keepDays)
{
    historyKeepEntries_ = std::max(0, keepEntries);
    historyKeepDays_ = std::max(0, keepDays);
}

// With holder "h" and store login "l" this gives "h (login l)"; with no store or an empty login,
// just "h".
QString DatabaseFile::historyWho() const
{
    const QString login = store_ ? store_->login() : QString();
    return login.isEmpty() ? holder_ : QStringLiteral("%1 (login %2)").arg(holder_, login);
}

// out is cleared first, so it is empty whenever this fails. Callers read a single entry by passing
// it as both bounds.
bool DatabaseFile::readHistory(RowId installation, qint64 fromId, qint64 toId, bool withChanges,
                               std::vector<HistoryEntry>& out)
{
    out.clear();
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    std::vector<HistoryRecord> records;
    if (!store_->readHistory(installation, fromId, toId, withChanges, records))
        return failFromStore();
    out.reserve(records.size());
    for (const HistoryRecord& r : records)
        out.push_back(fromRecord(r, withChanges));
    return true;
}

// The result leads from the state at `against` to the state at `entry`. For example, entry 5 and
// against 8 take the net of entries 6..8 and invert it, leading from 8 back to 5. An against of 0
// or less gives the entry's own changes.
bool DatabaseFile::historyDifference(RowId installation, qint64 entry, qint64 against, std::vector<HistoryChange>& out)
{
    out.clear();
    std::vector<HistoryEntry> run;
    if (against <= 0 || against == entry) {
        if (!readHistory(installation, entry, entry, true, run))
            return false;
        if (run.empty())
            return fail(Error::NotFound, QStringLiteral("no history entry %1").arg(entry));
        // Equal ids only confirm that the entry exists; out stays empty.
        if (against == entry)
            return true;
        out = run.front().changes;
        return true;
    }
    // The entries after the older one up to the newer one lead from one state to the other.
    const qint64 older = std::min(entry, against);
    const qint64 newer = std::max(entry, against);
    std::vector<HistoryEntry> ends;
    // Both ends are read without changes just to prove they exist. If both are missing, the error
    // names the older one.
    if (!readHistory(installation, older, older, false, ends) || !readHistory(installation, newer, newer, false, run))
        return false;
    if (ends.empty() || run.empty())
        return fail(Error::NotFound, QStringLiteral("no history entry %1").arg(ends.empty() ? older : newer));
    // readHistory clears run before filling it, so the end read above is replaced. Entry 3 against
    // 7 reads 4, 5, 6 and 7.
    if (!readHistory(installation, older + 1, newer, true, run))
        return false;
    out = netChanges(run);
    if (entry < against)
        out = invertedChanges(out);
    return true;
}

// The target must exist before later entries are read. Their changes are undone in db only, and
// the next save writes the result. kRestore is noted only when something changed, so that save's
// entry is named for the restore.
bool DatabaseFile::restoreInstallation(Database& db, RowId installation, qint64 entry, ChangeSet* changes)
{
    std::vector<HistoryEntry> at;
    if (!readHistory(installation, entry, entry, false, at))
        return false;
    if (at.empty())
        return fail(Error::NotFound, QStringLiteral("no history entry %1").arg(entry));
    std::vector<HistoryEntry> later;
    if (!readHistory(installation, entry + 1, kAllEntries, true, later))
        return false;
    ChangeSet made = restoreToEntry(db, installation, later);
    if (!made.isEmpty())
        noteHistory(installation, historykind::kRestore);
    if (changes)
        *changes = std::move(made);
    return true;
}

// ---- while saving ----------------------------------------------------------------------------------------

bool DatabaseFile::collectHistory(Database& db, HistoryDraft& draft)
{
    // Runs inside the save's transaction, before writeDeletions and writeRows, because it reads
    // what the store holds before they overwrite it.
    Table& master = db.master();
    const TableDef& masterDef = *tables_[0]->def;
    for (RowId id : db.changes(0).upserted) {
        Row* row = master.rowById(id);
        if (!row)
            continue;
        // A summary row is completed first, or the values it lacks would show up as changes.
        if (row->summary && !completeMasterRow(master, *row))
            return false;
        bool found = false;
        StoredRow stored;
        if (!store_->readRow(0, id, [&](StoredRow& r) {
                stored = std::move(r);
                found = true;
            }))
            return failFromStore();
        // A master row the store lacks is a new installation: it is marked created and gets no
        // field changes. Its nested rows are skipped below too.
        if (!found) {
            draft.created.insert(id);
            continue;
        }
        addValueChanges(draft.changes[id], masterDef, tables_[0]->fields, id, rowIdOf(masterDef, row->values),
                        stored.values, [&](int f) { return master.fieldValue(*row, f); });
    }

    // The nested rows written by this save, against the store's rows of the same owners (one read).
    std::vector<Storage::ChildRead> reads;
    // For each nested table, the owners of its upserted rows in installations that are not new are
    // gathered, so a single readChildTables call covers all tables.
    for (size_t t = 1; t < tables_.size(); ++t) {
        const auto& upserted = db.changes(int(t)).upserted;
        if (upserted.isEmpty())
            continue;
        Table& table = db.tableAt(int(t));
        QSet<RowId> parents;
        for (RowId id : upserted)
            if (const Row* r = table.rowById(id); r && !draft.created.contains(installationOf(db, int(t), id)))
                parents.insert(r->parent);
        if (!parents.isEmpty())
            reads.push_back({int(t), std::vector<RowId>(parents.cbegin(), parents.cend())});
    }
    std::vector<QHash<RowId, StoredRow>> stored(tables_.size());
    if (!reads.empty() &&
        !store_->readChildTables(reads, [&](int t, StoredRow& r) {
            // The store returns every child of those owners; only rows this save upserted are kept
            // for comparison.
            if (db.changes(t).upserted.contains(r.id))
                stored[size_t(t)].insert(r.id, std::move(r));
        }))
        return failFromStore();
    // Tables left out of reads, whose rows all belong to new installations, get no changes here.
    for (const Storage::ChildRead& read : reads) {
        const int t = read.table;
        Table& table = db.tableAt(t);
        const TableDef& def = *tables_[size_t(t)]->def;
        for (RowId id : db.changes(t).upserted) {
            const Row* row = table.rowById(id);
            if (!row)
                continue;
            const RowId installation = installationOf(db, t, id);
            // An installation of 0 means the owner chain could not be resolved, so the row is left
            // out.
            if (installation == 0 || draft.created.contains(installation))
                continue;
            auto& list = draft.changes[installation];
            const auto it = stored[size_t(t)].constFind(id);
            // An upserted row the store lacks is an Insert carrying all its stored values.
            if (it == stored[size_t(t)].cend()) {
                HistoryChange c;
                c.op = HistoryChange::Op::Insert;
                c.table = def.name;
                c.row = id;
                c.rowId = rowIdOf(def, row->values);
                c.parent = row->parent;
                c.values = storedValues(def, row->values);
                list.push_back(std::move(c));
                continue;
            }
            addValueChanges(list, def, tables_[size_t(t)]->fields, id, rowIdOf(def, row->values), it->values,
                            [&](int f) { return row->values.value(f); });
        }
    }
    // Deletions are read from the store too, before writeDeletions removes them.
    return collectDeleted(db, draft);
}

// Master deletions are not recorded here: the installation's history goes with it.
bool DatabaseFile::collectDeleted(Database& db, HistoryDraft& draft)
{
    // Rows deleted by this save, as the store holds them, with the nested rows that go with them.
    std::vector<QSet<RowId>> taken(tables_.size());
    for (size_t t = 1; t < tables_.size(); ++t) {
        const QSet<RowId>& deleted = db.changes(int(t)).deleted;
        if (deleted.isEmpty())
            continue;
        std::vector<std::pair<RowId, RowId>> parents;
        // parentsOf yields only deleted rows the store holds, so rows never saved drop out here.
        if (!store_->parentsOf(int(t), std::vector<RowId>(deleted.cbegin(), deleted.cend()), parents))
            return failFromStore();
        QHash<RowId, RowId> installationOfParent;
        std::vector<RowId> owners;
        for (const auto& [id, parent] : parents) {
            // Each owner is resolved once. Its installation comes from memory or, once deleted,
            // from the store.
            if (taken[t].contains(id) || installationOfParent.contains(parent))
                continue;
            const int parentTable = tables_[t]->parentIndex;
            RowId inst = installationOf(db, parentTable, parent);
            if (inst == 0)
                inst = installationOfDeleted(db, parentTable, parent);
            installationOfParent.insert(parent, inst);
            owners.push_back(parent);
        }
        if (owners.empty())
            continue;
        // Level by level: the deleted rows, then everything under them.
        std::vector<RowId> level;
        std::vector<std::pair<int, StoredRow>> rows;
        // All children of the owners are read. A row is kept only if it was deleted, is not yet
        // taken, and belongs to a resolved installation that this save is not deleting.
        if (!store_->readChildren(int(t), owners, [&](StoredRow& r) {
                if (!deleted.contains(r.id) || taken[t].contains(r.id))
                    return;
                const RowId inst = installationOfParent.value(r.parent);
                if (inst == 0 || db.changes(0).deleted.contains(inst))
                    return;
                taken[t].insert(r.id);
                level.push_back(r.id);
                rows.emplace_back(int(t), std::move(r));
            }))
            return failFromStore();
        // A stack of (table, ids) levels is walked with one readChildren per child table. taken
        // spans the whole call, so a row reached both as a deletion and under a deleted owner is
        // recorded once.
        std::vector<std::pair<int, std::vector<RowId>>> frontier{{int(t), level}};
        while (!frontier.empty()) {
            auto [table, ids] = std::move(frontier.back());
            frontier.pop_back();
            if (ids.empty())
                continue;
            for (int c : tables_[size_t(table)]->children) {
                std::vector<RowId> next;
                if (!store_->readChildren(c, ids, [&](StoredRow& r) {
                        if (taken[size_t(c)].contains(r.id))
                            return;
                        taken[size_t(c)].insert(r.id);
                        next.push_back(r.id);
                        rows.emplace_back(c, std::move(r));
                    }))
                    return failFromStore();
                frontier.emplace_back(c, std::move(next));
            }
        }
        // Installation rows keyed per table: a nested table's keys may repeat another table's.
        std::vector<QHash<RowId, RowId>> instByTable(tables_.size());
        // rows lists every owner before its children, so instByTable already holds the parent's
        // installation when a nested row is looked up.
        for (const auto& [table, r] : rows) {
            const RowId inst = table == int(t) ? installationOfParent.value(r.parent)
                                               : instByTable[size_t(tables_[size_t(table)]->parentIndex)].value(r.parent);
            instByTable[size_t(table)].insert(r.id, inst);
            const TableDef& def = *tables_[size_t(table)]->def;
            HistoryChange c;
            c.op = HistoryChange::Op::Delete;
            c.table = def.name;
            c.row = r.id;
            c.rowId = rowIdOf(def, r.values);
            c.parent = r.parent;
            c.values = storedValues(def, r.values);
            draft.changes[inst].push_back(std::move(c));
        }
    }
    return true;
}

bool DatabaseFile::writeHistory(Database& db, const HistoryDraft& draft)
{
    // An entry goes to each new installation, each with changes, and each with notes or adopted
    // entries, even if nothing else changed.
    QSet<RowId> installations = draft.created;
    for (auto it = draft.changes.cbegin(); it != draft.changes.cend(); ++it)
        if (!it.value().empty())
            installations.insert(it.key());
    for (auto it = historyNotes_.cbegin(); it != historyNotes_.cend(); ++it)
        installations.insert(it.key());
    for (auto it = adoptedHistory_.cbegin(); it != adoptedHistory_.cend(); ++it)
        installations.insert(it.key());
    // One timestamp and one author are shared by every entry of this save.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString who = historyWho();
    QList<RowId> ordered(installations.cbegin(), installations.cend());
    // Sorting by __row fixes the order in which installations' entries are appended.
    std::sort(ordered.begin(), ordered.end());
    for (RowId inst : std::as_const(ordered)) {
        // An installation deleted by this save takes its history with it.
        if (inst <= 0 || db.changes(0).deleted.contains(inst) || !db.master().rowById(inst))
            continue;
        for (const HistoryEntry& e : adoptedHistory_.value(inst)) {
            HistoryEntry copy = e;
            copy.installation = inst;
            if (!store_->appendHistory(toRecord(copy)))
                return failFromStore();
        }
        HistoryEntry entry;
        entry.installation = inst;
        entry.when = now;
        entry.who = who;
        const QStringList notes = historyNotes_.value(inst);
        // Notes "a" and "b" name the entry "a+b"; without notes it is kCreate for a new
        // installation, otherwise kSave.
        entry.kind = !notes.isEmpty()                ? notes.join(QLatin1Char('+'))
                     : draft.created.contains(inst) ? historykind::kCreate
                                                    : historykind::kSave;
        entry.changes = draft.changes.value(inst);
        entry.changeCount = countLines(entry.changes);
        if (!store_->appendHistory(toRecord(entry)))
            return failFromStore();
        // Retention runs right after the append. historyCutoff over all entries gives the id below
        // which entries go; 0 or less deletes none.
        if (historyKeepEntries_ > 0 || historyKeepDays_ > 0) {
            std::vector<HistoryRecord> records;
            if (!store_->readHistory(inst, 0, kAllEntries, false, records))
                return failFromStore();
            std::vector<HistoryEntry> entries;
            for (const HistoryRecord& r : records)
                entries.push_back(fromRecord(r, false));
            if (const qint64 below = historyCutoff(entries, historyKeepEntries_, historyKeepDays_, now);
                below > 0 && !store_->deleteHistory(inst, below))
                return failFromStore();
        }
    }
    // Any failure above returns false, and save then rolls back the whole transaction, entries
    // included.
    return true;
}

} // namespace qor
