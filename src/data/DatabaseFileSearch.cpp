// Searching every installation for a value: one statement to the store, with the installations held in
// memory searched there, as the user sees them.

#include "data/DatabaseFileInternal.h"

namespace qor
{

bool DatabaseFile::findValues(Database& db, int table, int field, const QVector<QVariant>& values, bool foldCase,
                              bool orNull, const std::function<bool(const QVariant&)>& matches,
                              std::vector<Storage::FoundValue>& out)
{
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    Table& master = db.master();
    // Installations whose rows in memory are what counts: open ones, and those with edits or new.
    QSet<RowId> inMemory = loaded_ | dirtyInstallations(db);
    for (RowId id : db.changes(0).upserted)
        inMemory.insert(id);
    // The register's own columns, and whole rows, are in memory for every installation.
    const bool listed = table == 0 && std::binary_search(registerFields_.begin(), registerFields_.end(), field);
    if (table == 0) {
        for (const auto& row : master.allRows())
            if (listed || holdsWhole(row->id))
                inMemory.insert(row->id);
    }
    // The register's columns are in memory for every installation: the store has nothing to add.
    std::vector<Storage::FoundValue> stored;
    if (!listed && !store_->findValues(table, field, values, foldCase, orNull, stored))
        return failFromStore();
    // The tables from the master's child down to the searched one, for rows deleted here and not saved
    // (with their owners: a deleted row's nested rows go with it).
    std::vector<int> chain;
    for (int t = table; t > 0; t = tables_[size_t(t)]->parentIndex)
        chain.insert(chain.begin(), t);
    const auto deletedHere = [&](const Storage::FoundValue& f) {
        for (size_t k = 0; k < chain.size() && k < size_t(f.rows.size()); ++k)
            if (db.changes(chain[k]).deleted.contains(f.rows[qsizetype(k)]))
                return true;
        return false;
    };
    for (Storage::FoundValue& f : stored)
        if (!inMemory.contains(f.installation) && master.rowById(f.installation) && !deletedHere(f))
            out.push_back(std::move(f));
    Table& t = db.tableAt(table);
    for (const auto& row : t.allRows()) {
        const RowId installation = installationOf(db, table, row->id);
        if (!inMemory.contains(installation) || (row->summary && !listed) || !matches(t.fieldValue(*row, field)))
            continue;
        Storage::FoundValue f;
        f.installation = installation;
        f.value = t.fieldValue(*row, field);
        // The _IDs from the master's child down to this row.
        const Row* r = row.get();
        for (Table* level = &t; level && level->parentTable() && r; level = level->parentTable()) {
            f.rows.prepend(r->id);
            f.ids.prepend(level->fieldIndex(u"_ID") >= 0 ? level->fieldValue(*r, level->fieldIndex(u"_ID")).toInt() : 0);
            r = level->parentTable()->rowById(r->parent);
        }
        out.push_back(std::move(f));
    }
    return true;
}

} // namespace qor
