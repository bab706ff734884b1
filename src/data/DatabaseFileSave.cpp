#include "data/DatabaseFile.h"

#include "data/DatabaseFileInternal.h"
#include "data/SqlValues.h"

#include <algorithm>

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
        const int id = r->values.value(idField).toInt();
        highest = std::max(highest, id);
        if (inFile.contains(r->id))
            taken.insert(id);
    }
    for (const auto& r : master.allRows()) {
        if (inFile.contains(r->id) || !taken.contains(r->values.value(idField).toInt()))
            continue;
        r->values[idField] = ++highest;
        taken.insert(highest);
        master.invalidateView();
    }
}

} // namespace

// ---- saving --------------------------------------------------------------------------------------------

bool DatabaseFile::writeRow(int tableIndex, const Row& row, int pos)
{
    TableSql& ts = sql(tableIndex);
    sqlite3_stmt* st = ts.upsert.get();
    ResetGuard guard{st};
    sqlite3_bind_int64(st, 1, row.id);
    if (ts.parentIndex < 0)
        sqlite3_bind_null(st, 2);
    else
        sqlite3_bind_int64(st, 2, row.parent);
    sqlite3_bind_int(st, 3, pos);
    for (size_t k = 0; k < ts.fields.size(); ++k) {
        const int f = ts.fields[k];
        bindSqlValue(st, int(k) + 4, ts.def->fields[size_t(f)].type,
                     f < row.values.size() ? row.values[f] : QVariant());
    }
    if (sqlite3_step(st) != SQLITE_DONE)
        return fail(Error::Io, sqliteMessage(db_));
    ts.filePos.insert(row.id, pos);
    return true;
}

bool DatabaseFile::deleteCascade(int tableIndex, RowId id)
{
    TableSql& ts = sql(tableIndex);
    for (int c : ts.children) {
        std::vector<RowId> kids;
        {
            sqlite3_stmt* st = sql(c).childKeys.get();
            ResetGuard guard{st};
            sqlite3_bind_int64(st, 1, id);
            while (sqlite3_step(st) == SQLITE_ROW)
                kids.push_back(sqlite3_column_int64(st, 0));
        }
        for (RowId k : kids)
            if (!deleteCascade(c, k))
                return false;
    }
    sqlite3_stmt* st = ts.remove.get();
    ResetGuard guard{st};
    sqlite3_bind_int64(st, 1, id);
    if (sqlite3_step(st) != SQLITE_DONE)
        return fail(Error::Io, sqliteMessage(db_));
    ts.filePos.remove(id);
    return true;
}

bool DatabaseFile::save(Database& db)
{
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    if (!db.hasChanges())
        return true;
    error_ = Error::None;
    errorText_.clear();
    // In a write session the transaction is already open and this save ends it.
    if (!inWriteSession()) {
        const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail((rc & 0xFF) == SQLITE_BUSY ? Error::Busy : Error::Io,
                        (rc & 0xFF) == SQLITE_BUSY ? kBusyText : sqliteMessage(db_));
    }
    // Rows and keys in memory were read at one state of the file: written over a newer one they would
    // replace someone else's rows.
    if (!checkGeneration()) {
        const QString why = errorText_;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(Error::Conflict, why);
    }
    busy_ = true;
    const size_t n = tables_.size();
    std::vector<QSet<RowId>> touched(n); // owners whose nested rows changed, per table
    bool ok = true;
    probe(1);

    for (size_t t = 0; t < n && ok; ++t) {
        TableSql& ts = *tables_[t];
        for (RowId id : db.changes(int(t)).deleted) {
            sqlite3_stmt* st = ts.parentOf.get();
            {
                ResetGuard guard{st};
                sqlite3_bind_int64(st, 1, id);
                if (sqlite3_step(st) != SQLITE_ROW)
                    continue; // never saved, or already gone with its owner
                touched[t].insert(sqlite3_column_type(st, 0) == SQLITE_NULL ? 0
                                                                            : sqlite3_column_int64(st, 0));
            }
            if (!(ok = deleteCascade(int(t), id)))
                break;
            if (t == 0 && !(ok = deletePanelImage(id)))
                break;
        }
    }
    probe(2);

    for (size_t t = 0; t < n && ok; ++t) {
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
                std::vector<std::pair<RowId, int>> rows;
                {
                    sqlite3_stmt* st = ts.siblingsInFile.get();
                    ResetGuard guard{st};
                    sqlite3_bind_int64(st, 1, owner);
                    while (sqlite3_step(st) == SQLITE_ROW)
                        rows.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_int(st, 1));
                }
                for (size_t i = 0; i < rows.size() && ok; ++i) {
                    if (rows[i].second == int(i))
                        continue;
                    sqlite3_stmt* st = ts.setPos.get();
                    ResetGuard guard{st};
                    sqlite3_bind_int64(st, 1, rows[i].first);
                    sqlite3_bind_int(st, 2, int(i));
                    if (sqlite3_step(st) != SQLITE_DONE)
                        ok = fail(Error::Io, sqliteMessage(db_));
                }
                continue;
            }
            auto& rows = groups[owner];
            std::sort(rows.begin(), rows.end(),
                      [&ts](const Row* a, const Row* b) { return rowBefore(a, b, ts.orderField); });
            for (size_t i = 0; i < rows.size() && ok; ++i) {
                const Row* r = rows[i];
                if (upserted.contains(r->id)) {
                    ok = writeRow(int(t), *r, int(i));
                    continue;
                }
                if (ts.filePos.value(r->id, -2) == int(i))
                    continue;
                sqlite3_stmt* st = ts.setPos.get();
                ResetGuard guard{st};
                sqlite3_bind_int64(st, 1, r->id);
                sqlite3_bind_int(st, 2, int(i));
                if (sqlite3_step(st) != SQLITE_DONE)
                    ok = fail(Error::Io, sqliteMessage(db_));
                else
                    ts.filePos.insert(r->id, int(i));
            }
        }
    }
    probe(3);

    if (ok)
        ok = exec(QByteArray("PRAGMA user_version=" + QByteArray::number(generation_ + 1)).constData());
    probe(4);
    if (ok)
        ok = exec("COMMIT");
    if (!ok) {
        const Error e = error_;
        const QString why = errorText_;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // What the file holds is no longer known row by row; positions are written again next time.
        for (auto& ts : tables_)
            ts->filePos.clear();
        busy_ = false;
        return fail(e, why);
    }
    ++generation_;
    db.clearChanges();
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
    pc.keyFloor = keyFloor_;
    const int cur = dbm.master().current();
    pc.currentInstallation = cur >= 0 ? dbm.master().rowId(cur) : 0;
    for (int t = 0; t < dbm.tableCount(); ++t) {
        const Table& table = dbm.tableAt(t);
        const auto& ch = db.changes(t);
        QList<RowId> ids(ch.upserted.begin(), ch.upserted.end());
        std::sort(ids.begin(), ids.end());
        for (RowId id : ids) {
            const Row* r = table.rowById(id);
            if (!r)
                continue;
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
    generation_ = fileGeneration();
    if (!readKeyFloors())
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
        if (Row* r = table.rowById(rd.id)) {
            r->values = rd.values;
            r->values.resize(table.fieldCount());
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

} // namespace qor
