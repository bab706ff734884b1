#include "data/DatabaseFile.h"

#include "data/DatabaseFileInternal.h"
#include "data/SqlValues.h"

#include <algorithm>
#include <limits>

namespace qor
{

using namespace filedetail;

namespace
{

// A new installation whose _ID another program has meanwhile given to one of its own takes the next free
// _ID, so that no two installations answer to the same number.
void renumberNewInstallations(Table& master, const QSet<RowId>& inFile)
{
    const int idField = master.fieldIndex(u"_ID");
    if (idField < 0)
        return;
    QSet<int> taken;
    int highest = 0;
    for (const auto& r : master.allRows()) {
        const int id = master.fieldValue(*r, idField).toInt();
        highest = std::max(highest, id);
        if (inFile.contains(r->id))
            taken.insert(id);
    }
    for (const auto& r : master.allRows()) {
        if (inFile.contains(r->id) || !taken.contains(master.fieldValue(*r, idField).toInt()))
            continue;
        master.setFieldValue(*r, idField, ++highest);
        taken.insert(highest);
        master.invalidateView();
    }
}

} // namespace

// ---- saving --------------------------------------------------------------------------------------------

bool DatabaseFile::writeRow(int tableIndex, const Row& row, int pos)
{
    // A row held in part would write its missing values as empty.
    if (row.summary)
        return fail(Error::Io, QStringLiteral("row %1 of %2 is not read whole").arg(row.id).arg(sql(tableIndex).def->name));
    if (!store_->upsert(tableIndex, row, pos))
        return failFromStore();
    sql(tableIndex).filePos.insert(row.id, pos);
    return true;
}

bool DatabaseFile::deleteCascade(int tableIndex, const std::vector<RowId>& ids)
{
    // Level by level, each table's rows in one go: a server answers an installation's deletion in a few
    // dozen round trips rather than one per row.
    if (ids.empty())
        return true;
    TableSql& ts = sql(tableIndex);
    for (int c : ts.children) {
        std::vector<RowId> kids;
        if (!store_->childKeys(c, ids, kids))
            return failFromStore();
        if (!deleteCascade(c, kids))
            return false;
    }
    if (!store_->remove(tableIndex, ids))
        return failFromStore();
    for (RowId id : ids)
        ts.filePos.remove(id);
    return true;
}

QSet<RowId> DatabaseFile::savedInstallations(const Database& db)
{
    QSet<RowId> out = dirtyInstallations(db);
    out += db.changes(0).upserted;
    out += db.changes(0).deleted;
    for (size_t t = 1; t < tables_.size(); ++t)
        for (RowId id : db.changes(int(t)).deleted)
            out.insert(installationOfDeleted(db, int(t), id));
    out.remove(0);
    return out;
}

RowId DatabaseFile::installationOfDeleted(const Database& db, int tableIndex, RowId id)
{
    // A deleted nested row is gone from memory: its owners are found in the store.
    int table = tableIndex;
    RowId row = id;
    for (int depth = 0; depth < 16 && table > 0; ++depth) {
        RowId parent = 0;
        if (const Row* r = const_cast<Database&>(db).tableAt(table).rowById(row))
            parent = r->parent;
        else if (store_->parentOf(table, row, &parent) != 1)
            return 0;
        row = parent;
        table = tables_[size_t(table)]->parentIndex;
    }
    return table == 0 ? row : 0;
}

bool DatabaseFile::checkInstallations(const QSet<RowId>& dirty)
{
    for (RowId inst : dirty) {
        bool taken = false;
        InstallationState held;
        if (!store_->takeLease(inst, holder_, LeaseProcess::current(token_), leaseStaleSeconds_, &taken, &held))
            return failFromStore();
        if (!taken) {
            refused_ = inst;
            refusedBy_ = held;
            return fail(Error::Leased, heldByText(held) + QStringLiteral("; your changes are kept here and were not saved"));
        }
        leased_.insert(inst);
        heldElsewhere_.remove(inst);
        InstallationState now;
        if (!store_->state(inst, now))
            return failFromStore();
        if (now.version != baseVersion_.value(inst, 0)) {
            refused_ = inst;
            refusedBy_ = now;
            return fail(Error::Outdated,
                        QStringLiteral("%1 saved this installation at %2, after you opened it; your changes are "
                                       "kept here and were not saved")
                            .arg(now.savedBy.isEmpty() ? QStringLiteral("someone") : now.savedBy,
                                 now.savedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        }
    }
    return true;
}

bool DatabaseFile::beginSave(Database& db, const QSet<RowId>& dirty)
{
    // In a write session the transaction is already open and this save ends it.
    if (!inWriteSession() && !store_->begin(kBusyWaitMs))
        return failFromStore();
    if (isShared()) {
        if (keyFloor_.empty() && !ensureKeyFloors(db))
            return false;
        qint64 saves = 0;
        if (!fileGeneration(saves))
            return false;
        if (saves != generation_) {
            // New rows took keys above what the server held when they were made; if others have since
            // taken keys there too, the rows must move first (Conflict: read again, lay the edits over).
            std::vector<RowId> now;
            if (!store_->maxKeys(now))
                return failFromStore();
            for (size_t t = 0; t < tables_.size(); ++t) {
                if (now[t] <= keyFloor_[t])
                    continue;
                for (RowId id : db.changes(int(t)).upserted)
                    if (id > keyFloor_[t])
                        return fail(Error::Conflict, QStringLiteral("new rows of others took the same keys"));
            }
            generation_ = saves;
        }
        // Others save other installations all the time: only edits on an installation someone else has
        // saved since, or holds, are refused.
        return checkInstallations(dirty);
    }
    // Rows and keys in memory were read at one state of the file: written over a newer one they would
    // replace someone else's rows.
    return checkGeneration();
}

bool DatabaseFile::writeDeletions(Database& db, std::vector<QSet<RowId>>& touched)
{
    for (size_t t = 0; t < tables_.size(); ++t) {
        const QSet<RowId>& deleted = db.changes(int(t)).deleted;
        if (deleted.isEmpty())
            continue;
        // Rows never saved, or already gone with their owner, are not in the store.
        std::vector<std::pair<RowId, RowId>> stored;
        if (!store_->parentsOf(int(t), std::vector<RowId>(deleted.cbegin(), deleted.cend()), stored))
            return failFromStore();
        std::vector<RowId> ids;
        for (const auto& [id, parent] : stored) {
            touched[t].insert(parent);
            ids.push_back(id);
        }
        if (!deleteCascade(int(t), ids))
            return false;
        if (t == 0) {
            for (RowId id : ids)
                if (!store_->deletePanelImage(id) || !store_->deleteHistory(id, std::numeric_limits<qint64>::max()))
                    return failFromStore();
        }
    }
    return true;
}

bool DatabaseFile::renumberInFile(int tableIndex, RowId owner)
{
    std::vector<std::pair<RowId, int>> rows;
    if (!store_->siblings(tableIndex, owner, rows))
        return failFromStore();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].second != int(i) && !store_->setPos(tableIndex, rows[i].first, int(i)))
            return failFromStore();
    return true;
}

bool DatabaseFile::writeRows(Database& db, std::vector<QSet<RowId>>& touched)
{
    for (size_t t = 0; t < tables_.size(); ++t) {
        TableSql& ts = *tables_[t];
        Table& table = db.tableAt(int(t));
        const QSet<RowId>& upserted = db.changes(int(t)).upserted;
        for (RowId id : upserted)
            if (const Row* r = table.rowById(id))
                touched[t].insert(r->parent);
        if (touched[t].isEmpty())
            continue;
        QHash<RowId, std::vector<const Row*>> groups;
        for (const auto& r : table.allRows())
            if (touched[t].contains(r->parent))
                groups[r->parent].push_back(r.get());
        for (RowId owner : std::as_const(touched[t])) {
            const bool ownerInMemory = ts.parentIndex < 0 || db.tableAt(ts.parentIndex).rowById(owner);
            if (!ownerInMemory) {
                // The owner's rows are not in memory (a deletion in an installation not loaded): renumber
                // what the file holds.
                if (!renumberInFile(int(t), owner))
                    return false;
                continue;
            }
            auto& rows = groups[owner];
            std::sort(rows.begin(), rows.end(),
                      [&](const Row* a, const Row* b) { return rowBefore(table, a, b, ts.orderField); });
            for (size_t i = 0; i < rows.size(); ++i) {
                const Row* r = rows[i];
                if (upserted.contains(r->id)) {
                    // A master row is written whole, never with only the register's columns.
                    if (t == 0 && !completeMasterRow(table, *const_cast<Row*>(r)))
                        return false;
                    if (!writeRow(int(t), *r, int(i)))
                        return false;
                    continue;
                }
                if (ts.filePos.value(r->id, -2) == int(i))
                    continue;
                if (!store_->setPos(int(t), r->id, int(i)))
                    return failFromStore();
                ts.filePos.insert(r->id, int(i));
            }
        }
    }
    return true;
}

bool DatabaseFile::finishSave(Database& db, const QSet<RowId>& dirty)
{
    if (!store_->setGeneration(generation_ + 1))
        return failFromStore();
    QHash<RowId, qint64> versions;
    if (isShared() && !store_->bumpVersions(dirty, holder_, token_, &versions))
        return failFromStore();
    probe(4);
    if (!store_->commit())
        return failFromStore();
    for (auto it = versions.cbegin(); it != versions.cend(); ++it)
        baseVersion_.insert(it.key(), it.value());
    return true;
}

bool DatabaseFile::save(Database& db)
{
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    // Noted transfers are written even when they changed nothing (a write to the panel).
    if (!db.hasChanges() && !hasHistoryNotes())
        return true;
    error_ = Error::None;
    errorText_.clear();
    refused_ = 0;
    const QSet<RowId> dirty = isShared() ? savedInstallations(db) : QSet<RowId>();
    busy_ = true;
    std::vector<QSet<RowId>> touched(tables_.size()); // owners whose nested rows changed, per table
    bool ok = beginSave(db, dirty);
    const bool began = ok;
    HistoryDraft history;
    if (ok) {
        probe(1);
        ok = collectHistory(db, history) && writeDeletions(db, touched);
        probe(2);
        ok = ok && writeRows(db, touched);
        probe(3);
        ok = ok && writeHistory(db, history) && finishSave(db, dirty);
    }
    if (!ok) {
        const Error e = error_;
        const QString why = errorText_;
        if (store_->inTransaction())
            store_->rollback();
        // What the file holds is no longer known row by row; positions are written again next time.
        if (began)
            for (auto& ts : tables_)
                ts->filePos.clear();
        busy_ = false;
        return fail(e, why);
    }
    ++generation_;
    db.clearChanges();
    historyNotes_.clear();
    adoptedHistory_.clear();
    readKeyFloors();
    busy_ = false;
    probe(5);
    const int cur = db.master().current();
    dropCleanInstallations(db, cur >= 0 ? db.master().rowId(cur) : 0);
    return true;
}

// ---- edits not yet saved -------------------------------------------------------------------------------

PendingChanges DatabaseFile::pendingChanges(const Database& db) const
{
    auto& dbm = const_cast<Database&>(db);
    PendingChanges pc;
    pc.generation = generation_;
    if (keyFloor_.empty())
        const_cast<DatabaseFile*>(this)->ensureKeyFloors(dbm);
    pc.keyFloor = keyFloor_;
    if (isShared()) {
        QSet<RowId> mine = dirtyInstallations(db) + loaded_;
        mine += db.changes(0).upserted;
        mine += db.changes(0).deleted;
        QList<RowId> sorted(mine.begin(), mine.end());
        std::sort(sorted.begin(), sorted.end());
        for (RowId r : sorted)
            if (baseVersion_.contains(r))
                pc.baseVersions.emplace_back(r, baseVersion_.value(r));
    }
    const int cur = dbm.master().current();
    pc.currentInstallation = cur >= 0 ? dbm.master().rowId(cur) : 0;
    for (int t = 0; t < dbm.tableCount(); ++t) {
        const auto& ch = db.changes(t);
        QList<RowId> ids(ch.upserted.begin(), ch.upserted.end());
        std::sort(ids.begin(), ids.end());
        for (RowId id : ids) {
            Row* r = dbm.tableAt(t).rowById(id);
            if (!r)
                continue;
            // Edits are kept with whole rows: a master row with only the register's columns would,
            // restored, stand for the whole installation's settings.
            if (t == 0 && summaryOnly_.contains(id) &&
                !const_cast<DatabaseFile*>(this)->completeMasterRow(dbm.tableAt(0), *r)) {
                qCWarning(lcDbFile) << "edits of installation" << id << "not kept: it could not be read whole";
                continue;
            }
            pc.rows.push_back({t, id, r->parent, installationOf(db, t, id), r->values});
        }
        QList<RowId> gone(ch.deleted.begin(), ch.deleted.end());
        std::sort(gone.begin(), gone.end());
        for (RowId id : gone)
            pc.deleted.emplace_back(t, id);
    }
    return pc;
}

PendingChanges DatabaseFile::rebased(const PendingChanges& pending)
{
    PendingChanges out = pending;
    out.generation = generation_;
    out.keyFloor = keyFloor_;
    const size_t n = tables_.size();
    // New rows whose keys the file has meanwhile given to other rows move above everything in use.
    std::vector<RowId> next(n);
    for (size_t t = 0; t < n; ++t)
        next[t] = keyFloor_[t] + 1;
    for (const auto& r : pending.rows)
        if (r.table >= 0 && size_t(r.table) < n)
            next[size_t(r.table)] = std::max(next[size_t(r.table)], r.id + 1);
    std::vector<QHash<RowId, RowId>> moved(n);
    auto isNew = [&pending](int t, RowId id) { return id > pending.keyFloor[size_t(t)]; };
    // Keys first, then owners: a nested table may come before its owner's table in schema order.
    for (auto& r : out.rows) {
        if (r.table < 0 || size_t(r.table) >= n || !isNew(r.table, r.id) || r.id > keyFloor_[size_t(r.table)])
            continue;
        const RowId to = next[size_t(r.table)]++;
        moved[size_t(r.table)].insert(r.id, to);
        r.id = to;
    }
    for (auto& r : out.rows) {
        if (r.table < 0 || size_t(r.table) >= n)
            continue;
        const int parentTable = tables_[size_t(r.table)]->parentIndex;
        if (parentTable >= 0)
            r.parent = moved[size_t(parentTable)].value(r.parent, r.parent);
        r.installation = moved[0].value(r.installation, r.installation);
    }
    out.currentInstallation = moved[0].value(out.currentInstallation, out.currentInstallation);
    // A new row deleted again never reached the file; its key may now be someone else's row.
    std::erase_if(out.deleted, [&](const std::pair<int, RowId>& d) {
        return d.first < 0 || size_t(d.first) >= n || isNew(d.first, d.second);
    });
    return out;
}

bool DatabaseFile::restorePending(Database& db, const PendingChanges& source)
{
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    if (!fileGeneration(generation_) || !readKeyFloors())
        return false;
    const bool older = source.generation != generation_;
    if (older && source.keyFloor.size() != tables_.size())
        return fail(Error::Io, QStringLiteral("the edits were made on an older state of the file"));
    const PendingChanges pending = older ? rebased(source) : source;
    busy_ = true;
    db.beginBulk();
    db.master().dropAllRows();
    db.clearChanges();
    loaded_.clear();
    summaryOnly_.clear();
    for (auto& ts : tables_)
        ts->filePos.clear();
    QSet<RowId> masterDeleted;
    for (const auto& [t, id] : pending.deleted) {
        if (t < 0 || t >= db.tableCount())
            continue;
        db.markChanged(t, id, true);
        if (t == 0)
            masterDeleted.insert(id);
    }
    bool ok = readMaster(db, masterDeleted);
    // The versions the edits were made on stay their base: a save refuses them if someone else saved since.
    baseVersion_.clear();
    readVersions();
    for (const auto& [inst, version] : pending.baseVersions)
        baseVersion_.insert(inst, version);
    QSet<RowId> inFile;
    for (const auto& r : db.master().allRows())
        inFile.insert(r->id);
    QSet<RowId> installations;
    for (const auto& rd : pending.rows) {
        if (rd.table < 0 || rd.table >= db.tableCount())
            continue;
        // Edits in an installation another program deleted meanwhile have nothing left to go into.
        if (older && rd.table != 0 && !inFile.contains(rd.installation) && !db.master().rowById(rd.installation)) {
            qCWarning(lcDbFile) << "edits of a deleted installation left out:" << rd.installation;
            continue;
        }
        Table& table = db.tableAt(rd.table);
        if (rd.table == 0)
            summaryOnly_.remove(rd.id); // the edited row comes whole
        if (Row* r = table.rowById(rd.id)) {
            r->values = rd.values;
            r->values.resize(table.fieldCount());
            r->summary = false;
            table.invalidateView();
        } else {
            auto row = std::make_unique<Row>();
            row->id = rd.id;
            row->parent = rd.parent;
            row->values = rd.values;
            table.adoptRow(std::move(row));
        }
        db.markChanged(rd.table, rd.id, false);
        if (rd.table != 0 && rd.installation > 0)
            installations.insert(rd.installation);
    }
    for (RowId m : std::as_const(installations))
        ok = ok && loadInstallation(db, m);
    Table& master = db.master();
    if (older)
        renumberNewInstallations(master, inFile);
    const int pos = master.positionOf(pending.currentInstallation);
    if (pos >= 0)
        master.setCurrent(pos);
    const int cur = master.current();
    if (ok && cur >= 0 && !loaded_.contains(master.rowId(cur)))
        ok = loadInstallation(db, master.rowId(cur));
    busy_ = false;
    follow(db);
    db.endBulk();
    return ok;
}

// ---- a save a server refused ----------------------------------------------------------------------------

bool DatabaseFile::reapplyOverNewest(Database& db)
{
    const RowId refused = refused_;
    PendingChanges pending = pendingChanges(db);
    // Built on the newest state now: the next save checks against that one.
    std::erase_if(pending.baseVersions, [refused](const std::pair<RowId, qint64>& b) { return b.first == refused; });
    refused_ = 0;
    return restorePending(db, pending);
}

int DatabaseFile::copyEditsToNewInstallation(Database& db)
{
    const RowId from = refused_;
    Table& master = db.master();
    Row* source = master.rowById(from);
    if (!source || !loaded_.contains(from)) {
        fail(Error::NotFound, QStringLiteral("the installation with the edits is not in memory"));
        return -1;
    }
    if (!completeMasterRow(master, *source))
        return -1;
    const int idField = master.fieldIndex(u"_ID");
    int highest = 0;
    for (const auto& r : master.allRows())
        highest = std::max(highest, master.fieldValue(*r, idField).toInt());
    const int newId = highest + 1;

    // Every row of the installation as it is in memory, edits included, under new keys.
    const size_t n = tables_.size();
    std::vector<QHash<RowId, RowId>> keys(n);
    db.beginBulk();
    auto copy = std::make_unique<Row>();
    copy->id = db.newRowId(0);
    copy->values = source->values;
    copy->values[idField] = newId;
    const RowId copyId = copy->id;
    keys[0].insert(from, copyId);
    master.adoptRow(std::move(copy));
    db.markChanged(0, copyId, false);
    // Owners come before their nested tables in schema order.
    for (size_t t = 1; t < n; ++t) {
        Table& table = db.tableAt(int(t));
        const auto& owners = keys[size_t(tables_[t]->parentIndex)];
        std::vector<std::unique_ptr<Row>> made;
        for (const auto& r : table.allRows()) {
            const RowId parent = owners.value(r->parent);
            if (parent == 0)
                continue;
            auto c = std::make_unique<Row>();
            c->id = db.newRowId(int(t));
            c->parent = parent;
            c->values = r->values;
            keys[t].insert(r->id, c->id);
            made.push_back(std::move(c));
        }
        for (auto& c : made) {
            const RowId id = c->id;
            table.adoptRow(std::move(c));
            db.markChanged(int(t), id, false);
        }
    }
    db.endBulk();

    // The refused installation is read again as the store holds it; its edits are kept in the copy only.
    PendingChanges pending = pendingChanges(db);
    std::erase_if(pending.rows, [from](const PendingChanges::RowData& r) { return r.installation == from; });
    std::erase_if(pending.deleted, [&](const std::pair<int, RowId>& d) {
        return d.first == 0 ? d.second == from : installationOfDeleted(db, d.first, d.second) == from;
    });
    std::erase_if(pending.baseVersions, [from](const std::pair<RowId, qint64>& b) { return b.first == from; });
    pending.currentInstallation = copyId;
    refused_ = 0;
    if (!restorePending(db, pending))
        return -1;
    // A copy renumbered because someone took its _ID meanwhile says so here.
    const int at = master.current();
    return at >= 0 ? master.intValue(at, u"_ID") : newId;
}

} // namespace qor
