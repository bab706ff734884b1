#include "transfer/ReadSnapshot.h"

#include <memory>

namespace qor {

void ReadSnapshot::clear()
{
    tables_.clear();
    taken_ = false;
}

void ReadSnapshot::take(Database& db)
{
    clear();
    tables_.resize(size_t(db.tableCount()));
    for (int i = 0; i < db.tableCount(); ++i) {
        Table& t = db.tableAt(i);
        TableRows& saved = tables_[size_t(i)];
        const int pos = t.current();
        saved.current = pos < 0 ? 0 : t.rowId(pos);
        saved.changes = db.changes(i);
        if (i == 0) {
            if (const Row* r = t.rowById(saved.current))
                saved.rows.push_back(*r);
            continue;
        }
        saved.rows.reserve(t.allRows().size());
        for (const auto& r : t.allRows())
            saved.rows.push_back(*r);
    }
    taken_ = true;
}

void ReadSnapshot::restore(Database& db)
{
    if (!taken_ || int(tables_.size()) != db.tableCount())
        return;
    db.beginBulk();
    std::vector<Database::Changes> since(tables_.size());
    for (int i = 0; i < db.tableCount(); ++i)
        since[size_t(i)] = db.changes(i);

    // The master row keeps its place; its values go back.
    Table& master = db.tableAt(0);
    for (const Row& saved : tables_[0].rows)
        if (Row* r = master.rowById(saved.id)) {
            r->values = saved.values;
            r->summary = saved.summary;
        }
    master.invalidateView();

    // Nested rows: all dropped first (a drop reaches the children), then the saved ones adopted.
    for (int i = 1; i < db.tableCount(); ++i)
        db.tableAt(i).dropAllRows();
    for (int i = 1; i < db.tableCount(); ++i) {
        Table& t = db.tableAt(i);
        for (const Row& saved : tables_[size_t(i)].rows)
            t.adoptRow(std::make_unique<Row>(saved));
    }
    // Parents before children: a child's view follows its parent's current row.
    for (int i = 0; i < db.tableCount(); ++i) {
        Table& t = db.tableAt(i);
        const int pos = t.positionOf(tables_[size_t(i)].current);
        if (pos >= 0)
            t.setCurrent(pos);
    }

    // Change marks: those of before the read, and every row the read touched that exists again
    // (its saved values may differ from what the file would get from the read).
    db.clearChanges();
    for (int i = 0; i < db.tableCount(); ++i) {
        Table& t = db.tableAt(i);
        const Database::Changes& before = tables_[size_t(i)].changes;
        for (RowId id : before.upserted)
            db.markChanged(i, id, false);
        for (RowId id : before.deleted)
            db.markChanged(i, id, true);
        const Database::Changes& touched = since[size_t(i)];
        for (const QSet<RowId>* set : {&touched.upserted, &touched.deleted})
            for (RowId id : *set)
                if (!before.upserted.contains(id) && !before.deleted.contains(id) && t.rowById(id))
                    db.markChanged(i, id, false);
    }
    db.endBulk();
    clear();
}

} // namespace qor
