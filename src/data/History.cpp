/*
 * Converts recorded history changes to and from a compact JSON stored form, turns them into
 * field-level lines and JSON for display, folds a run of entries into one net difference, and
 * applies that difference backwards to a loaded database as one recorded edit. Values are typed by
 * the schema's field definitions, looked up by table and field name; an unknown field gives no
 * definition, and the conversions then treat its value as text. fold follows each (table, row)
 * through the run and emits either value changes, one insert or one delete per row, in table-index
 * order. restoreToEntry relies on that order when it deletes rows, brings owners back before their
 * nested rows, and then resets values. remapHistoryKeys and historyCutoff work on entry lists
 * alone.
 */
#include "data/History.h"

#include "data/Database.h"
#include "data/Edits.h"
#include "data/FieldCatalogue.h"
#include "data/Schema.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <algorithm>
#include <map>

namespace qor {

namespace {

// These formats both write and parse stored values, so changing one makes older records fail to
// parse; fromJson then yields an empty QVariant rather than a wrong date.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Null when either the table or the field is unknown to the schema; callers pass the null on and
// get text handling.
const FieldDef* fieldDef(const QString& table, const QString& field)
{
    const TableDef* def = findTableDef(table);
    if (!def)
        return nullptr;
    const int f = def->fieldIndex(field);
    return f < 0 ? nullptr : &def->fields[size_t(f)];
}

// Only an invalid, null or empty-string QVariant counts as empty; 0, false or a blank date of
// another type do not.
bool isEmptyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// The schema type, not the QVariant's own type, picks the JSON type: for an Integer field,
// QVariant("42") is stored as the number 42.
QJsonValue toJson(const FieldDef* f, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    switch (f ? f->type : FieldType::Text) {
    case FieldType::Integer:
        return QJsonValue(v.toLongLong());
    case FieldType::Boolean:
        return QJsonValue(v.toBool());
    case FieldType::Date:
        return v.toDate().toString(kDateFormat);
    case FieldType::Time:
        return v.toTime().toString(kTimeFormat);
    case FieldType::DateTime:
        return v.toDateTime().toString(kDateTimeFormat);
    default:
        return v.toString();
    }
}

// The reverse of toJson; a date, time or date-time that does not parse with the shared format
// comes back as an empty QVariant.
QVariant fromJson(const FieldDef* f, const QJsonValue& j)
{
    if (j.isNull() || j.isUndefined())
        return {};
    switch (f ? f->type : FieldType::Text) {
    case FieldType::Integer:
        return int(j.toInteger());
    case FieldType::Boolean:
        return j.toBool();
    case FieldType::Date: {
        const QDate d = QDate::fromString(j.toString(), kDateFormat);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = QTime::fromString(j.toString(), kTimeFormat);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime dt = QDateTime::fromString(j.toString(), kDateTimeFormat);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    default:
        return j.toString();
    }
}

// Values equal as the file would hold them: an empty text and no value are one.
bool sameValue(const FieldDef* f, const QVariant& a, const QVariant& b)
{
    // If either side is empty, both must be. Otherwise the values are compared in stored form, so
    // for an Integer field QVariant(5) and QVariant("5") both become 5 and are the same.
    if (isEmptyValue(a) || isEmptyValue(b))
        return isEmptyValue(a) == isEmptyValue(b);
    return toJson(f, a) == toJson(f, b);
}

// Value is never written as an op; decodeHistoryChanges reads a missing op as Value.
const char* opName(HistoryChange::Op op)
{
    switch (op) {
    case HistoryChange::Op::Insert:
        return "insert";
    case HistoryChange::Op::Delete:
        return "delete";
    default:
        return "value";
    }
}

} // namespace

bool sameHistoryValue(const FieldDef& field, const QVariant& a, const QVariant& b)
{
    return sameValue(&field, a, b);
}

// ---- stored form --------------------------------------------------------------------------------------

QByteArray encodeHistoryChanges(const std::vector<HistoryChange>& changes)
{
    // Values changed in one row in a row share one object: {"t","r","i","c":{FIELD:[OLD,NEW],...}}.
    QJsonArray out;
    QJsonObject row;
    QJsonObject values;
    // Emits the pending group only when it holds at least one field, then starts afresh for the
    // next group.
    auto flush = [&] {
        if (values.isEmpty())
            return;
        row.insert(QStringLiteral("c"), values);
        out.append(row);
        row = {};
        values = {};
    };
    for (const HistoryChange& c : changes) {
        if (c.op == HistoryChange::Op::Value) {
            // A new group starts when the table or row differs, or when the field is already in
            // the group. Changes x, y, x of one row become {x,y} and {x}, so the second x is not
            // overwritten.
            if (!values.isEmpty() && (row.value(QStringLiteral("t")).toString() != c.table ||
                                      row.value(QStringLiteral("r")).toInteger() != c.row || values.contains(c.field)))
                flush();
            if (values.isEmpty()) {
                row.insert(QStringLiteral("t"), c.table);
                row.insert(QStringLiteral("r"), c.row);
                row.insert(QStringLiteral("i"), c.rowId);
            }
            const FieldDef* f = fieldDef(c.table, c.field);
            values.insert(c.field, QJsonArray{toJson(f, c.before), toJson(f, c.after)});
            continue;
        }
        // The pending value group goes out first so that inserts and deletes keep their place in
        // the sequence.
        flush();
        QJsonObject o;
        o.insert(QStringLiteral("op"), QLatin1String(opName(c.op)));
        o.insert(QStringLiteral("t"), c.table);
        o.insert(QStringLiteral("r"), c.row);
        o.insert(QStringLiteral("i"), c.rowId);
        o.insert(QStringLiteral("p"), c.parent);
        QJsonObject rowValues;
        // Each stored value is typed by its own field; an unknown field is written as text.
        for (const auto& [name, value] : c.values)
            rowValues.insert(name, toJson(fieldDef(c.table, name), value));
        o.insert(QStringLiteral("v"), rowValues);
        out.append(o);
    }
    flush();
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// out is cleared first and may hold a partial list when false is returned. Empty data is valid and
// gives no changes.
bool decodeHistoryChanges(const QByteArray& data, std::vector<HistoryChange>& out)
{
    out.clear();
    if (data.isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    // QJsonObject keeps its keys sorted, so the fields of a group come back in key order, not in
    // the order they were encoded.
    for (const QJsonValue& item : doc.array()) {
        const QJsonObject o = item.toObject();
        HistoryChange c;
        const QString op = o.value(QStringLiteral("op")).toString();
        c.op = op == QLatin1String("insert")   ? HistoryChange::Op::Insert
               : op == QLatin1String("delete") ? HistoryChange::Op::Delete
                                               : HistoryChange::Op::Value;
        c.table = o.value(QStringLiteral("t")).toString();
        // One unknown table fails the whole decode.
        if (!findTableDef(c.table))
            return false;
        c.row = o.value(QStringLiteral("r")).toInteger();
        c.rowId = int(o.value(QStringLiteral("i")).toInteger());
        // A value group expands into one change per field, each copying the group's table, row and
        // row id. An unknown field fails the decode.
        if (c.op == HistoryChange::Op::Value) {
            const QJsonObject values = o.value(QStringLiteral("c")).toObject();
            for (auto it = values.begin(); it != values.end(); ++it) {
                const FieldDef* f = fieldDef(c.table, it.key());
                if (!f)
                    return false;
                // A missing element reads as undefined, which fromJson turns into an empty value.
                const QJsonArray pair = it.value().toArray();
                HistoryChange v = c;
                v.field = it.key();
                v.before = fromJson(f, pair.at(0));
                v.after = fromJson(f, pair.at(1));
                out.push_back(std::move(v));
            }
            continue;
        }
        c.parent = o.value(QStringLiteral("p")).toInteger();
        const QJsonObject values = o.value(QStringLiteral("v")).toObject();
        // For inserted or deleted rows, unknown fields are dropped silently instead of failing.
        for (auto it = values.begin(); it != values.end(); ++it)
            if (const FieldDef* f = fieldDef(c.table, it.key()))
                c.values.push_back({it.key(), fromJson(f, it.value())});
        out.push_back(std::move(c));
    }
    return true;
}

HistoryRecord toRecord(const HistoryEntry& entry)
{
    HistoryRecord r;
    r.installation = entry.installation;
    r.id = entry.id;
    // Stored as UTC ISO text; fromRecord reads it back with the same format.
    r.when = entry.when.toUTC().toString(Qt::ISODate);
    r.who = entry.who;
    r.kind = entry.kind;
    r.changeCount = entry.changeCount;
    r.changes = encodeHistoryChanges(entry.changes);
    return r;
}

HistoryEntry fromRecord(const HistoryRecord& record, bool withChanges)
{
    HistoryEntry e;
    e.installation = record.installation;
    e.id = record.id;
    e.when = QDateTime::fromString(record.when, Qt::ISODate).toUTC();
    e.who = record.who;
    e.kind = record.kind;
    e.changeCount = record.changeCount;
    // A record whose changes fail to decode still loads, with no changes; changeCount stays as
    // stored.
    if (withChanges && !decodeHistoryChanges(record.changes, e.changes))
        e.changes.clear();
    return e;
}

// ---- as shown -----------------------------------------------------------------------------------------

QList<HistoryLine> historyLines(const std::vector<HistoryChange>& changes)
{
    QList<HistoryLine> out;
    auto line = [&out](const HistoryChange& c, const QString& field, const QVariant& before, const QVariant& after) {
        const FieldInfo* info = fieldInfo(c.table, field);
        // A field is marked secret only when fieldInfo finds it and flags it; unknown fields are
        // shown as they are.
        out.append({c.table, c.rowId, field, fieldCaption(c.table, field), before, after, info && info->secret});
    };
    for (const HistoryChange& c : changes) {
        if (c.op == HistoryChange::Op::Value) {
            line(c, c.field, c.before, c.after);
            continue;
        }
        // An inserted row lists each non-empty stored value as new, and a deleted row lists each
        // as old; empty values give no line.
        for (const auto& [name, value] : c.values) {
            if (isEmptyValue(value))
                continue;
            if (c.op == HistoryChange::Op::Insert)
                line(c, name, QVariant(), value);
            else
                line(c, name, value, QVariant());
        }
    }
    return out;
}

// Counts exactly the lines historyLines would produce: every value change, plus the non-empty
// values of inserted and deleted rows.
int countLines(const std::vector<HistoryChange>& changes)
{
    int n = 0;
    for (const HistoryChange& c : changes) {
        if (c.op == HistoryChange::Op::Value) {
            ++n;
            continue;
        }
        for (const auto& v : c.values)
            n += isEmptyValue(v.second) ? 0 : 1;
    }
    return n;
}

QString historyValueText(const QVariant& v, bool secret, bool showCodes)
{
    // An empty value shows as empty text even for a secret field, so only real values are masked.
    if (isEmptyValue(v))
        return {};
    if (secret && !showCodes)
        return secretMask();
    // The branch follows the QVariant's own type, not the schema, and booleans show as 1 or 0.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return v.toDate().toString(kDateFormat);
    case QMetaType::QTime:
        return v.toTime().toString(kTimeFormat);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(kDateTimeFormat);
    default:
        return v.toString();
    }
}

QJsonObject historyJson(const HistoryEntry& entry, const QList<HistoryLine>& lines, bool showCodes)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), entry.id);
    o.insert(QStringLiteral("when"), entry.when.toUTC().toString(Qt::ISODate));
    o.insert(QStringLiteral("who"), entry.who);
    o.insert(QStringLiteral("kind"), entry.kind);
    QJsonArray changes;
    for (const HistoryLine& l : lines) {
        // Defined per line because masking depends on that line's secret flag.
        auto value = [&](const QVariant& v) -> QJsonValue {
            if (isEmptyValue(v))
                return QJsonValue::Null;
            // The mask is checked before the type, so a secret number is never given as a JSON
            // number.
            if (l.secret && !showCodes)
                return secretMask();
            // Integers and booleans stay JSON numbers and booleans; anything else goes through
            // historyValueText.
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                return v.toLongLong();
            if (v.typeId() == QMetaType::Bool)
                return v.toBool();
            return historyValueText(v, l.secret, showCodes);
        };
        QJsonObject c;
        c.insert(QStringLiteral("table"), l.table);
        c.insert(QStringLiteral("row"), l.row);
        c.insert(QStringLiteral("field"), l.field);
        c.insert(QStringLiteral("caption"), l.caption);
        c.insert(QStringLiteral("old"), value(l.before));
        c.insert(QStringLiteral("new"), value(l.after));
        changes.append(c);
    }
    o.insert(QStringLiteral("changes"), changes);
    return o;
}

// ---- folding entries ----------------------------------------------------------------------------------

namespace {

// One row through a run of entries: whether it was there before the first and after the last, and its
// values then (the fields the run touched).
struct RowTrack {
    QString table;
    RowId row = 0;
    int rowId = 0;
    RowId parent = 0;
    int order = 0; // first seen, to keep the entries' order
    bool knownBefore = false;
    // A row counts as present before the run unless its first change in the run inserts it.
    bool presentBefore = true;
    bool presentAfter = true;
    QVector<std::pair<QString, QVariant>> before; // fields in the order first touched
    QVector<std::pair<QString, QVariant>> after;

    // With keep set, the first value recorded for a field wins (used for before); without it, the
    // latest wins (used for after).
    static void put(QVector<std::pair<QString, QVariant>>& list, const QString& field, const QVariant& v, bool keep)
    {
        for (auto& p : list)
            if (p.first == field) {
                if (!keep)
                    p.second = v;
                return;
            }
        list.push_back({field, v});
    }
    // Empty when the run left the field without a value after, for instance when the row was
    // deleted and its after list cleared.
    QVariant afterValue(const QString& field) const
    {
        for (const auto& p : after)
            if (p.first == field)
                return p.second;
        return {};
    }
};

using TrackKey = std::pair<QString, RowId>;

std::vector<HistoryChange> fold(const std::vector<const HistoryChange*>& changes)
{
    std::map<TrackKey, RowTrack> rows;
    int order = 0;
    for (const HistoryChange* c : changes) {
        // operator[] creates a default track; an empty table name marks it as new, which relies on
        // every change naming its table.
        RowTrack& t = rows[{c->table, c->row}];
        const bool fresh = t.table.isEmpty();
        if (fresh) {
            t.table = c->table;
            t.row = c->row;
            t.order = order++;
        }
        t.rowId = c->rowId;
        switch (c->op) {
        case HistoryChange::Op::Value:
            if (fresh)
                t.knownBefore = true;
            // Keeps the first old value and the last new value, so x: 1→2 then 2→1 leaves before 1
            // and after 1, which the output step drops.
            RowTrack::put(t.before, c->field, c->before, true);
            RowTrack::put(t.after, c->field, c->after, false);
            break;
        case HistoryChange::Op::Insert:
            // Only a row first seen as an insert was absent before; a row deleted and then
            // inserted again within the run keeps presentBefore true.
            if (fresh) {
                t.presentBefore = false;
                t.knownBefore = true;
            }
            t.presentAfter = true;
            t.parent = c->parent;
            for (const auto& [f, v] : c->values)
                RowTrack::put(t.after, f, v, false);
            break;
        // Clearing after means a later re-insert starts from its own values. Putting the deleted
        // values with keep leaves any earlier old value from a value change in place.
        case HistoryChange::Op::Delete:
            if (fresh)
                t.knownBefore = true;
            t.parent = c->parent;
            // Values the run had not changed yet were the same before it.
            for (const auto& [f, v] : c->values)
                RowTrack::put(t.before, f, v, true);
            t.presentAfter = false;
            t.after.clear();
            break;
        }
    }
    std::vector<const RowTrack*> ordered;
    for (const auto& [key, t] : rows)
        ordered.push_back(&t);
    // Sorted by schema table index, then by first appearance; restoreToEntry relies on this order
    // to re-create owners before nested rows.
    std::sort(ordered.begin(), ordered.end(), [](const RowTrack* a, const RowTrack* b) {
        const int ta = tableIndex(a->table);
        const int tb = tableIndex(b->table);
        return ta != tb ? ta < tb : a->order < b->order;
    });
    std::vector<HistoryChange> out;
    for (const RowTrack* t : ordered) {
        HistoryChange c;
        c.table = t->table;
        c.row = t->row;
        c.rowId = t->rowId;
        c.parent = t->parent;
        // A row present at both ends yields value changes only for fields in before whose value
        // differs. A row deleted and re-inserted within the run is compared field by field in the
        // same way.
        if (t->presentBefore && t->presentAfter) {
            for (const auto& [f, v] : t->before) {
                const QVariant now = t->afterValue(f);
                if (sameValue(fieldDef(t->table, f), v, now))
                    continue;
                HistoryChange vc = c;
                vc.op = HistoryChange::Op::Value;
                vc.field = f;
                vc.before = v;
                vc.after = now;
                out.push_back(std::move(vc));
            }
        } else if (t->presentBefore) {
            c.op = HistoryChange::Op::Delete;
            c.values = t->before;
            out.push_back(std::move(c));
        } else if (t->presentAfter) {
            c.op = HistoryChange::Op::Insert;
            c.values = t->after;
            out.push_back(std::move(c));
        }
    }
    return out;
}

} // namespace

std::vector<HistoryChange> netChanges(const std::vector<HistoryEntry>& ascending)
{
    // Holds pointers into the given entries only while fold runs; the result is a set of copies.
    std::vector<const HistoryChange*> all;
    for (const HistoryEntry& e : ascending)
        for (const HistoryChange& c : e.changes)
            all.push_back(&c);
    return fold(all);
}

// Reverses the order, swaps old and new values, and turns inserts into deletes and deletes into
// inserts, keeping each row's values.
std::vector<HistoryChange> invertedChanges(const std::vector<HistoryChange>& changes)
{
    std::vector<HistoryChange> out;
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        HistoryChange c = *it;
        if (c.op == HistoryChange::Op::Value)
            std::swap(c.before, c.after);
        else
            c.op = c.op == HistoryChange::Op::Insert ? HistoryChange::Op::Delete : HistoryChange::Op::Insert;
        out.push_back(std::move(c));
    }
    return out;
}

// ---- going back ---------------------------------------------------------------------------------------

namespace {

// The row and its nested rows as they are in memory, owners first (as a deletion records them).
void collectSubtree(Database& db, int table, RowId id, std::vector<RecordedChange::Saved>& out)
{
    // A missing row adds nothing. Rows are added depth-first, owner before its nested rows, as a
    // deletion records them.
    Table& t = db.tableAt(table);
    const Row* r = t.rowById(id);
    if (!r)
        return;
    out.push_back({table, *r});
    for (Table* child : t.children()) {
        std::vector<RowId> kids;
        for (const auto& k : child->allRows())
            if (k->parent == id)
                kids.push_back(k->id);
        for (RowId k : kids)
            collectSubtree(db, child->index(), k, out);
    }
}

// Each change is redone on its own at once, so later steps see its effect (an owner brought back
// can take its nested rows), and it is also added to the total for the journal.
void applyOne(Database& db, ChangeSet& total, const RecordedChange& c)
{
    ChangeSet one;
    one.add(c);
    one.redo(db);
    total.add(c);
}

} // namespace

ChangeSet restoreToEntry(Database& db, RowId installation, const std::vector<HistoryEntry>& later)
{
    ChangeSet total;
    // From the entry's state to now, folded: undoing it is the restore.
    const std::vector<HistoryChange> net = netChanges(later);
    // Returns an empty set when nothing changed since the entry or the installation's master row
    // is not loaded.
    if (net.empty() || !db.master().rowById(installation))
        return total;
    // Per table, the old key of each row brought back mapped to its new key.
    std::vector<QHash<RowId, RowId>> newKeys(size_t(db.tableCount()));
    db.beginBulk();
    // Rows made since go, with their nested rows.
    for (const HistoryChange& c : net) {
        const int t = tableIndex(c.table);
        // Skips table index 0, unknown tables, and rows already gone (for example removed with an
        // owner deleted earlier in this loop).
        if (c.op != HistoryChange::Op::Insert || t <= 0 || !db.tableAt(t).rowById(c.row))
            continue;
        RecordedChange rc;
        rc.kind = RecordedChange::Kind::Delete;
        rc.table = t;
        rc.row = c.row;
        collectSubtree(db, t, c.row, rc.rows);
        applyOne(db, total, rc);
    }
    // Rows deleted since come back, owners first (the folded list is in schema order), under new keys.
    for (const HistoryChange& c : net) {
        const int t = tableIndex(c.table);
        if (c.op != HistoryChange::Op::Delete || t <= 0)
            continue;
        Table& table = db.tableAt(t);
        const int parentTable = table.parentTable() ? table.parentTable()->index() : -1;
        // A parent that came back in this restore is found under its new key: owner 17 re-created
        // as 42 gives its nested row parent 42.
        const RowId parent = parentTable >= 0 ? newKeys[size_t(parentTable)].value(c.parent, c.parent) : 0;
        // Rows of a table without a parent table are not brought back here.
        if (parentTable < 0 || !db.tableAt(parentTable).rowById(parent))
            continue; // its owner is not there to take it
        Row row;
        row.id = db.newRowId(t);
        row.parent = parent;
        // Fields missing from the stored values stay empty; stored names the table does not know
        // are dropped.
        row.values.resize(table.fieldCount());
        for (const auto& [name, value] : c.values)
            if (const int f = table.fieldIndex(name); f >= 0)
                row.values[f] = value;
        newKeys[size_t(t)].insert(c.row, row.id);
        RecordedChange rc;
        rc.kind = RecordedChange::Kind::Insert;
        rc.table = t;
        rc.row = row.id;
        rc.rows.push_back({t, row});
        applyOne(db, total, rc);
    }
    // Values changed since take their old ones.
    for (const HistoryChange& c : net) {
        const int t = tableIndex(c.table);
        // Unlike the two loops above, table index 0 is included here.
        if (c.op != HistoryChange::Op::Value || t < 0)
            continue;
        Table& table = db.tableAt(t);
        const int f = table.fieldIndex(c.field);
        // Rows are looked up by their original key; a row no longer there is skipped.
        Row* row = table.rowById(c.row);
        if (f < 0 || !row)
            continue;
        db.beforeRowChange(table, *row);
        const QVariant now = table.fieldValue(*row, f);
        // A field already at its old value yields no change.
        if (sameValue(&table.def().fields[size_t(f)], now, c.before))
            continue;
        RecordedChange rc;
        rc.kind = RecordedChange::Kind::Value;
        rc.table = t;
        rc.row = c.row;
        rc.field = f;
        // Records the value as it is now, so undoing the edit returns to the current state.
        rc.before = now;
        rc.after = c.before;
        applyOne(db, total, rc);
    }
    db.endBulk();
    // Every table's view is refreshed once after the bulk work.
    for (int t = 0; t < db.tableCount(); ++t)
        db.refreshView(db.tableAt(t));
    if (!total.isEmpty())
        if (EditJournal* journal = EditJournal::of(db))
            journal->tell(total, 0, -1);
    return total;
}

void remapHistoryKeys(std::vector<HistoryEntry>& entries, RowId installation,
                      const std::vector<QHash<RowId, RowId>>& keys)
{
    // Per table: the negative key given to each key not found in keys, and the last negative key
    // handed out.
    std::vector<QHash<RowId, RowId>> gone(keys.size());
    std::vector<RowId> next(keys.size(), 0);
    auto map = [&](const QString& table, RowId key) -> RowId {
        const int t = tableIndex(table);
        if (t < 0 || size_t(t) >= keys.size())
            return key;
        if (const auto it = keys[size_t(t)].constFind(key); it != keys[size_t(t)].cend())
            return it.value();
        // Keys missing from the copy get -1, -2, ... per table; the same old key gets the same
        // negative key in every entry.
        auto& g = gone[size_t(t)];
        if (!g.contains(key))
            g.insert(key, --next[size_t(t)]);
        return g.value(key);
    };
    for (HistoryEntry& e : entries) {
        e.installation = installation;
        for (HistoryChange& c : e.changes) {
            c.row = map(c.table, c.row);
            // Only inserts and deletes carry an owner key, mapped through the owner table's keys;
            // tables without a parent keep it.
            if (c.op != HistoryChange::Op::Value) {
                const TableDef* def = findTableDef(c.table);
                if (def && !def->parent.isEmpty())
                    c.parent = map(def->parent, c.parent);
            }
        }
    }
}

qint64 historyCutoff(const std::vector<HistoryEntry>& ascending, int keepEntries, int keepDays, const QDateTime& now)
{
    // With zero or one entry, nothing is dropped.
    if (ascending.size() <= 1)
        return 0;
    qint64 below = 0;
    if (keepEntries > 0 && ascending.size() > size_t(keepEntries))
        below = ascending[ascending.size() - size_t(keepEntries)].id;
    if (keepDays > 0) {
        const QDateTime oldest = now.addDays(-keepDays);
        // below moves past every entry older than the cutoff. It is then capped at the newest id,
        // so that entry stays whatever its age.
        for (const HistoryEntry& e : ascending)
            if (e.when < oldest)
                below = std::max(below, e.id + 1);
        below = std::min(below, ascending.back().id); // the newest stays
    }
    return below;
}

} // namespace qor
