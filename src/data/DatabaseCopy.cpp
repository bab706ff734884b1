#include "data/DatabaseCopy.h"

#include <QSet>

namespace qor
{

namespace
{

// The _ID an installation gets in the target: its own when free there, otherwise one above every _ID of the
// target and of the installations still to come, which keep theirs.
int freeId(const Table& master, int wanted, const QSet<int>& coming)
{
    const int idField = master.fieldIndex(u"_ID");
    QSet<int> taken;
    int highest = 0;
    for (const auto& r : master.allRows()) {
        const int id = master.fieldValue(*r, idField).toInt();
        taken.insert(id);
        highest = std::max(highest, id);
    }
    if (wanted > 0 && !taken.contains(wanted))
        return wanted;
    for (int id : coming)
        highest = std::max(highest, id);
    return highest + 1;
}

} // namespace

CopyResult copyInstallations(DatabaseFile& from, Database& fromDb, DatabaseFile& to, Database& toDb,
                             std::optional<int> onlyId, const std::function<void(int, int)>& progress)
{
    CopyResult result;
    Table& source = fromDb.master();
    Table& target = toDb.master();
    const int idField = source.fieldIndex(u"_ID");
    std::vector<RowId> rows;
    for (int pos = 0; pos < source.count(); ++pos)
        if (!onlyId || source.intValue(pos, u"_ID") == *onlyId)
            rows.push_back(source.rowId(pos));
    if (onlyId && rows.empty()) {
        result.errorText = QStringLiteral("no installation with _ID %1").arg(*onlyId);
        return result;
    }
    QSet<int> coming;
    for (RowId r : rows)
        coming.insert(source.fieldValue(*source.rowById(r), idField).toInt());
    const int tables = fromDb.tableCount();
    int done = 0;
    for (RowId sourceRow : rows) {
        if (!from.openInstallation(fromDb, source.positionOf(sourceRow))) {
            result.errorText = from.errorText();
            return result;
        }
        const Row* m = source.rowById(sourceRow);
        if (m->summary) {
            result.errorText = QStringLiteral("installation %1 could not be read whole").arg(source.fieldValue(*m, idField).toInt());
            return result;
        }
        const int sourceId = m->values.value(idField).toInt();
        // The new installation, current in the target so that it is the one kept in memory until saved.
        std::vector<QHash<RowId, RowId>> keys(static_cast<size_t>(tables));
        toDb.beginBulk();
        auto master = std::make_unique<Row>();
        master->id = toDb.newRowId(0);
        master->values = m->values;
        coming.remove(sourceId);
        master->values[idField] = freeId(target, sourceId, coming);
        const int targetId = master->values[idField].toInt();
        keys[0].insert(sourceRow, master->id);
        const RowId targetRow = master->id;
        target.adoptRow(std::move(master));
        toDb.markChanged(0, targetRow, false);
        toDb.endBulk();
        target.setCurrent(target.positionOf(targetRow));
        toDb.beginBulk();
        // Schema order puts every owner before its nested tables, so owners are mapped first.
        for (int t = 1; t < tables; ++t) {
            Table& in = fromDb.tableAt(t);
            const int parentTable = tableIndex(in.def().parent);
            for (const auto& r : in.allRows()) {
                const RowId parent = keys[size_t(parentTable)].value(r->parent);
                if (parent == 0)
                    continue; // a row of another installation still in memory
                auto copy = std::make_unique<Row>();
                copy->id = toDb.newRowId(t);
                copy->parent = parent;
                copy->values = r->values;
                keys[size_t(t)].insert(r->id, copy->id);
                const RowId id = copy->id;
                toDb.tableAt(t).adoptRow(std::move(copy));
                toDb.markChanged(t, id, false);
            }
        }
        toDb.endBulk();
        for (int t = 0; t < tables; ++t)
            toDb.refreshView(toDb.tableAt(t));
        if (!to.save(toDb)) {
            result.errorText = to.errorText();
            return result;
        }
        const PanelImage image = from.loadPanelImage(sourceRow);
        if (!image.isEmpty() && !to.savePanelImage(targetRow, image)) {
            result.errorText = to.errorText();
            return result;
        }
        result.ids.emplace_back(sourceId, targetId);
        if (progress)
            progress(++done, int(rows.size()));
    }
    result.ok = true;
    return result;
}

} // namespace qor
