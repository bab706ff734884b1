/*
 * Finds the stored values of an installation that differ from a newly built installation of the
 * same model, and answers the same question one field at a time for the editor.
 * changedFromDefaults builds the new installation and lets Walker descend the master's current row
 * and its nested tables alongside it. DefaultValues instead indexes every row of a new
 * installation by rowKey once per model, so one value is a hash lookup. Both compare through
 * comparableValue and skip nested fields, _ID, derived fields and CDSet_Log.
 */
#include "data/ChangedValues.h"

#include "data/Database.h"
#include "data/FieldCatalogue.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Table.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace qor {

// Values compare as they mean: an empty text and no value are the same, so are an unset and a clear
// check box, no number and 0, and a message word "-" (the vocabulary's empty word) and no word.
QString comparableValue(const FieldDef& f, const QVariant& v)
{
    // Boolean and Integer are normalised before the null check, so an invalid QVariant becomes "0"
    // and equals a stored false or 0.
    if (f.type == FieldType::Boolean)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (f.type == FieldType::Integer)
        return QString::number(v.toInt()); // a read leaves 0 where a new installation has none
    if (!v.isValid() || v.isNull())
        return {};
    if (f.name.startsWith(QLatin1String("_Msg")) && v.toString() == u"-")
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return v.toTime().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODate);
    default: return v.toString();
    }
}

namespace {

class Walker {
public:
    explicit Walker(QList<ChangedValue>& out) : out_(out) {}

    void rows(Table& t, Table* fresh, const QString& prefix, bool master)
    {
        if (t.name() == u"CDSet_Log")
            return; // what the panel recorded, not its programming
        // Both cursors are remembered because descending into nested tables moves them; they are
        // put back at the end.
        const int keep = t.current();
        const int freshKeep = fresh ? fresh->current() : -1;
        // For the master only the current row is compared, against the new installation's current
        // row; nested tables are walked in full and matched by _ID.
        const int first = master ? t.current() : 0;
        const int end = master ? t.current() + 1 : t.count();
        for (int pos = first; pos >= 0 && pos < end; ++pos) {
            const int id = t.intValue(pos, u"_ID");
            const int at = !fresh ? -1 : master ? fresh->current() : fresh->findById(id);
            if (at < 0)
                continue; // a row no new installation has: nothing to compare with
            // Example: zone 3 of partition 1 yields the prefix "CDSet_Parziali[1]." one level
            // down, then "CDSet_Parziali[1].CDSet_Zone[3]._Nome"; master fields carry no prefix.
            const QString rowPath = master ? QString() : QStringLiteral("%1%2[%3].").arg(prefix, t.name()).arg(id);
            for (const FieldDef& f : t.def().fields) {
                if (f.type == FieldType::Nested || f.name == u"_ID")
                    continue;
                if (const FieldInfo* info = fieldInfo(t.name(), f.name); info && info->derived)
                    continue;
                const QVariant v = t.value(pos, f.name);
                // fresh is never null here, since a null fresh makes at -1 and the row is skipped
                // above.
                const QVariant d = fresh->value(at, f.name);
                if (comparableValue(f, v) != comparableValue(f, d))
                    out_.append({rowPath + f.name, t.name(), master ? 0 : id, f.name, v, d});
            }
            if (t.children().empty())
                continue;
            // Moving both cursors to the matched pair before recursing makes the nested calls read
            // this pair's rows; children are paired by index, so both databases share one schema.
            t.setCurrent(pos);
            fresh->setCurrent(at);
            for (size_t c = 0; c < t.children().size(); ++c)
                rows(*t.children()[c], fresh->children()[c], rowPath, false);
        }
        if (keep >= 0)
            t.setCurrent(keep);
        if (fresh && freshKeep >= 0)
            fresh->setCurrent(freshKeep);
    }

private:
    QList<ChangedValue>& out_;
};

} // namespace

bool differsFromDefault(const FieldDef& f, const QVariant& value, const QVariant& defaultValue)
{
    return comparableValue(f, value) != comparableValue(f, defaultValue);
}

namespace {

// A row's place: the table's index and the _IDs of the row and its owners below the installation's row.
QString rowKey(const Table& t, const Row& row)
{
    // Example: zone _ID 3 under partition _ID 1 gives "<index>:3/1/"; the master level adds
    // nothing, having no parent table.
    QString key = QString::number(t.index()) + u':';
    const Row* r = &row;
    for (const Table* level = &t; level && level->parentTable() && r; level = level->parentTable()) {
        const int id = level->fieldIndex(u"_ID");
        key += QString::number(id >= 0 ? level->fieldValue(*r, id).toInt() : 0) + u'/';
        r = level->parentTable()->rowById(r->parent);
    }
    return key;
}

} // namespace

DefaultValues::DefaultValues(int model)
{
    // Model numbers outside 1..7 fall back to model 1, as in ofModel.
    const auto fresh = newInstallationOf(model >= 1 && model <= 7 ? model : 1);
    for (const TableDef& def : schemaTables()) {
        const Table& t = fresh->table(def.name);
        for (const auto& row : t.allRows())
            rows_.insert(rowKey(t, *row), row->values);
    }
}

const DefaultValues& DefaultValues::ofModel(int model)
{
    // One slot per model, index 0 unused; each is built on first request and kept.
    static std::unique_ptr<DefaultValues> built[8];
    const int m = model >= 1 && model <= 7 ? model : 1;
    if (!built[m])
        built[m] = std::make_unique<DefaultValues>(m);
    return *built[m];
}

std::optional<QVariant> DefaultValues::defaultAt(const Table& t, int pos, int field) const
{
    if (field < 0 || field >= t.fieldCount() || t.name() == u"CDSet_Log")
        return std::nullopt;
    const FieldDef& f = t.def().fields[size_t(field)];
    if (f.type == FieldType::Nested || f.name == u"_ID")
        return std::nullopt;
    if (const FieldInfo* info = fieldInfo(t.name(), f.name); info && info->derived)
        return std::nullopt;
    // The Row itself is needed because rowKey walks up through its owners.
    const Row* row = t.rowById(t.rowId(pos));
    if (!row)
        return std::nullopt;
    const auto it = rows_.constFind(rowKey(t, *row));
    if (it == rows_.cend())
        return std::nullopt;
    // A field beyond the default row's stored values counts as no value.
    return field < it->size() ? it->at(field) : QVariant();
}

bool DefaultValues::differs(const Table& t, int pos, int field) const
{
    const auto d = defaultAt(t, pos, field);
    return d && differsFromDefault(t.def().fields[size_t(field)], t.value(pos, field), *d);
}

QList<ChangedValue> changedFromDefaults(Database& db)
{
    Table& master = db.master();
    const int pos = master.current();
    if (pos < 0)
        return {};
    // An unknown model name falls back to model 1.
    int model = ModelIndex(master.text(pos, u"_TipoCentrale"));
    if (model < 1 || model > 7)
        model = 1;
    // The new installation also gets the current installation's _ID.
    const auto fresh = newInstallationOf(model, master.intValue(pos, u"_ID"));
    QList<ChangedValue> out;
    Walker(out).rows(master, &fresh->master(), QString(), true);
    return out;
}

} // namespace qor
