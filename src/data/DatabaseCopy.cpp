#include "data/DatabaseCopy.h"

#include <QSet>
#include <limits>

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

// One value as text that tells apart empty, its kind and its content.
QString valueKey(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\x01");
    return QString::number(v.typeId()) + QLatin1Char(':') + v.toString();
}

// The installation's content as the store gives it back, _ID aside: per table, its rows' values, sorted.
// Equal content means an earlier copy of the same installation.
std::vector<QStringList> contentOf(Database& db, RowId installation)
{
    const int tables = db.tableCount();
    std::vector<QStringList> out(static_cast<size_t>(tables));
    std::vector<QSet<RowId>> owners(static_cast<size_t>(tables));
    owners[0].insert(installation);
    Table& master = db.master();
    if (const Row* m = master.rowById(installation)) {
        const int idField = master.fieldIndex(u"_ID");
        QStringList values;
        for (int f = 0; f < master.fieldCount(); ++f)
            values << (f == idField ? QString() : valueKey(master.fieldValue(*m, f)));
        out[0] << values.join(QChar(0x1F));
    }
    for (int t = 1; t < tables; ++t) {
        Table& table = db.tableAt(t);
        const auto& parents = owners[size_t(tableIndex(table.def().parent))];
        for (const auto& r : table.allRows()) {
            if (!parents.contains(r->parent))
                continue;
            owners[size_t(t)].insert(r->id);
            QStringList values;
            for (const QVariant& v : r->values)
                values << valueKey(v);
            out[size_t(t)] << values.join(QChar(0x1F));
        }
        out[size_t(t)].sort();
    }
    return out;
}

// The position of an installation of the target with the content of the source's, -1 when none. Only
// installations whose register columns match are read whole.
int sameInTarget(DatabaseFile& to, Database& toDb, Database& fromDb, RowId sourceRow)
{
    Table& source = fromDb.master();
    Table& target = toDb.master();
    const Row* s = source.rowById(sourceRow);
    if (!s)
        return -1;
    std::vector<QStringList> wanted;
    for (int pos = 0; pos < target.count(); ++pos) {
        const Row* r = target.rowById(target.rowId(pos));
        bool same = true;
        for (const QString& name : DatabaseFile::registerFieldNames()) {
            if (name == QLatin1String("_ID"))
                continue;
            const int f = target.fieldIndex(name);
            same = same && valueKey(target.fieldValue(*r, f)) == valueKey(source.fieldValue(*s, f));
        }
        if (!same || to.isDamaged(r->id) || !to.openInstallation(toDb, pos))
            continue;
        if (wanted.empty())
            wanted = contentOf(fromDb, sourceRow);
        if (contentOf(toDb, target.rowId(pos)) == wanted)
            return pos;
    }
    return -1;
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
        // A damaged installation is copied as far as it can be read, and what was left out is reported.
        bool opened = from.openInstallation(fromDb, source.positionOf(sourceRow));
        if (!opened && from.error() == DatabaseFile::Error::Damaged) {
            opened = from.salvageInstallation(fromDb, source.positionOf(sourceRow));
            if (opened)
                result.salvaged.emplace_back(source.fieldValue(*source.rowById(sourceRow), idField).toInt(),
                                             from.damageOf(sourceRow));
        }
        if (!opened) {
            result.errorText = from.errorText();
            return result;
        }
        const Row* m = source.rowById(sourceRow);
        if (m->summary) {
            result.errorText = QStringLiteral("installation %1 could not be read whole").arg(source.fieldValue(*m, idField).toInt());
            return result;
        }
        const int sourceId = m->values.value(idField).toInt();
        if (const int there = sameInTarget(to, toDb, fromDb, sourceRow); there >= 0) {
            coming.remove(sourceId);
            const RowId targetRow = target.rowId(there);
            // The copy that stopped may have saved the installation but not yet its panel image.
            PanelImage image;
            PanelImage held;
            if (!from.loadPanelImage(sourceRow, image)) {
                result.errorText = from.errorText();
                return result;
            }
            // An image the target holds already is kept; one it cannot read stops the copy.
            if (!image.isEmpty() &&
                (!to.loadPanelImage(targetRow, held) || (held.isEmpty() && !to.savePanelImage(targetRow, image)))) {
                result.errorText = to.errorText();
                return result;
            }
            result.ids.emplace_back(sourceId, target.intValue(there, u"_ID"));
            result.alreadyThere.push_back(sourceId);
            if (progress)
                progress(++done, int(rows.size()));
            continue;
        }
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
        // The history goes with the installation, its row keys the copy's, and the copy is its next entry.
        std::vector<HistoryEntry> history;
        if (!from.readHistory(sourceRow, 0, std::numeric_limits<qint64>::max(), true, history)) {
            result.errorText = from.errorText();
            return result;
        }
        remapHistoryKeys(history, targetRow, keys);
        to.adoptHistory(targetRow, std::move(history));
        to.noteHistory(targetRow, historykind::kCopy);
        if (!to.save(toDb)) {
            result.errorText = to.errorText();
            return result;
        }
        PanelImage image;
        if (!from.loadPanelImage(sourceRow, image)) {
            result.errorText = from.errorText();
            return result;
        }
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
