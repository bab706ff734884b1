/*
 * Builds templates by comparing the current installation with a new installation of the same model
 * made by newInstallationOf, walking both side by side and matching rows by the path of their
 * _IDs. templateOf records the reusable values that differ from the new one. toRecord and
 * fromRecord turn these into the stored JSON and back, and fromRecord checks every path against
 * the rows a new installation has. layTemplate sets the wanted values through setValue so the
 * field rules run, repeating the walk until a pass changes nothing. applyTemplate wraps that in an
 * EditGroup; fillFromTemplate does not.
 */
#include "data/Templates.h"

#include "data/ChangedValues.h"
#include "data/Database.h"
#include "data/Edits.h"
#include "data/FieldCatalogue.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Table.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>
#include <QTime>

#include <functional>
#include <limits>

// Values that setValue refuses while laying a template are logged at info level under this
// category and are otherwise ignored.
Q_LOGGING_CATEGORY(lcTemplates, "qor.data.templates")

namespace qor {

namespace {

// Applying runs the field rules, and a rule may change a field met earlier in the walk (a module switched
// off resets input types). Walking again puts such a field back; a consistent template settles at once.
constexpr int kMaxApplyPasses = 3;
// A stored template larger than this is no template this program wrote.
constexpr qsizetype kMaxStoredBytes = 8 * 1024 * 1024;
// fromJson refuses a Text or Memo value longer than this, counted in QString characters.
constexpr qsizetype kMaxTextValue = 4096;

// Returns 0 when the master view is empty; callers treat anything outside 1..7 as no known model.
int modelOfCurrent(Database& db)
{
    Table& m = db.master();
    return m.current() < 0 ? 0 : ModelIndex(m.text(m.current(), u"_TipoCentrale"));
}

// Calls visit for every row of the current installation that a new installation of the model also has
// (by the path of _IDs), owners before their nested rows, with that row of the new installation. Rows a
// new installation lacks (wireless zones the rules add) follow from the rows that make them. The
// current rows of both are as they were afterwards.
using RowVisit = std::function<void(Table& t, int pos, Table& fresh, int freshPos, const QString& rowPath)>;

void walkRows(Table& t, Table& fresh, const QString& prefix, bool master, const RowVisit& visit)
{
    if (t.name() == u"CDSet_Log")
        return; // what the panel recorded at one site
    // The current row is kept by RowId because the rules a visit runs may add or remove rows and
    // shift positions. The fresh tables are only read, so a position is enough for them.
    const RowId keep = t.current() >= 0 ? t.rowId(t.current()) : 0;
    const int freshKeep = fresh.current();
    // For the master table only its current row is walked (the bound is first + 1); when it has
    // none, first is -1 and the loop does not run. Nested tables walk every row of their view.
    const int first = master ? t.current() : 0;
    for (int pos = first; pos >= 0 && pos < (master ? first + 1 : t.count()); ++pos) {
        const int id = t.intValue(pos, u"_ID");
        // The master row pairs with the fresh installation's current row; a nested row pairs with
        // the fresh row of the same _ID, and a row with no counterpart is skipped along with its
        // nested rows.
        const int at = master ? fresh.current() : fresh.findById(id);
        if (at < 0)
            continue;
        const RowId row = t.rowId(pos);
        // Example: prefix "CDSet_Parziali[2]." with table CDSet_Zone and _ID 5 gives
        // "CDSet_Parziali[2].CDSet_Zone[5].". The master row's path is empty, so its fields appear
        // under their bare names.
        const QString rowPath = master ? QString() : QStringLiteral("%1%2[%3].").arg(prefix, t.name()).arg(id);
        visit(t, pos, fresh, at, rowPath);
        // The row is found again by its RowId, and the loop goes on from wherever it now sits in
        // the view.
        pos = t.positionOf(row);
        if (pos < 0)
            break; // a rule took the row away; the next pass walks what is left
        if (t.children().empty())
            continue;
        // Making both rows current makes the child views show their nested rows. Children are
        // paired by index, which requires both databases to share one schema.
        t.setCurrent(pos);
        fresh.setCurrent(at);
        for (size_t c = 0; c < t.children().size(); ++c)
            walkRows(*t.children()[c], *fresh.children()[c], rowPath, false, visit);
    }
    if (keep != 0 && t.positionOf(keep) >= 0)
        t.setCurrent(t.positionOf(keep));
    if (freshKeep >= 0)
        fresh.setCurrent(freshKeep);
}

void walkInstallation(Database& db, Database& fresh, const RowVisit& visit)
{
    walkRows(db.master(), fresh.master(), QString(), true, visit);
}

QJsonValue toJson(const FieldDef& f, const QVariant& v)
{
    // Invalid and null values become JSON null. Dates and times become ISO strings; text and any
    // other type are stored as strings.
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    switch (f.type) {
    case FieldType::Boolean: return v.toBool();
    case FieldType::Integer: return v.toInt();
    case FieldType::Date: return v.toDate().toString(Qt::ISODate);
    case FieldType::Time: return v.toTime().toString(Qt::ISODate);
    case FieldType::DateTime: return v.toDateTime().toString(Qt::ISODate);
    default: return v.toString();
    }
}

std::optional<QVariant> fromJson(const FieldDef& f, const QJsonValue& j)
{
    // JSON null gives an invalid QVariant, which clears the field. Any other value must match the
    // field's type exactly, or nullopt is returned.
    if (j.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::Boolean:
        if (!j.isBool())
            return std::nullopt;
        return QVariant(j.toBool());
    case FieldType::Integer: {
        if (!j.isDouble())
            return std::nullopt;
        const double d = j.toDouble();
        // JSON numbers are doubles: 2.5 fails the whole-number test and 3000000000 fails the int
        // range test.
        if (d != double(qint64(d)) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return std::nullopt;
        return QVariant(int(d));
    }
    case FieldType::Text:
    case FieldType::Memo:
        if (!j.isString() || j.toString().size() > kMaxTextValue)
            return std::nullopt;
        return QVariant(j.toString());
    case FieldType::Date:
        if (!j.isString() || !QDate::fromString(j.toString(), Qt::ISODate).isValid())
            return std::nullopt;
        return QVariant(QDate::fromString(j.toString(), Qt::ISODate));
    case FieldType::Time:
        if (!j.isString() || !QTime::fromString(j.toString(), Qt::ISODate).isValid())
            return std::nullopt;
        return QVariant(QTime::fromString(j.toString(), Qt::ISODate));
    case FieldType::DateTime:
        if (!j.isString() || !QDateTime::fromString(j.toString(), Qt::ISODate).isValid())
            return std::nullopt;
        return QVariant(QDateTime::fromString(j.toString(), Qt::ISODate));
    case FieldType::Nested:
        break;
    }
    // A nested field, or any type not listed, never takes a value.
    return std::nullopt;
}

// The fields of a table the template covers, by index.
std::vector<int> reusableFields(const Table& t)
{
    // Fields come in index order, so the values of one row follow schema order.
    std::vector<int> out;
    const auto& fields = t.def().fields;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].type != FieldType::Nested && isReusableField(t.name(), fields[i].name))
            out.push_back(int(i));
    return out;
}

QHash<QString, QVariant> valuesByPath(const InstallationTemplate& t)
{
    QHash<QString, QVariant> out;
    // If two values share a path, the later one wins, because insert replaces the entry.
    out.reserve(t.values.size());
    for (const TemplateValue& v : t.values)
        out.insert(v.path, v.value);
    return out;
}

// One pass of laying the template over the current installation: each reusable field that differs from
// the template's value (the default where it holds none) is set as the program sets a value taken from
// the panel, so the field rules run. The number of values set.
int layOver(Database& db, Database& fresh, const QHash<QString, QVariant>& wanted)
{
    int changed = 0;
    walkInstallation(db, fresh, [&](Table& t, int pos, Table& f, int at, const QString& rowPath) {
        const RowId row = t.rowId(pos);
        for (int field : reusableFields(t)) {
            const FieldDef& def = t.def().fields[size_t(field)];
            // A path missing from the template falls back to the fresh installation's value, so
            // the field is reset to the model default.
            const auto it = wanted.constFind(rowPath + def.name);
            const QVariant value = it != wanted.cend() ? *it : f.value(at, field);
            // Each field looks its row up again because the previous setValue may have moved or
            // removed it. If the row is gone, its remaining fields wait for the next pass.
            const int p = t.positionOf(row);
            if (p < 0)
                return;
            // Setting only fields that differ means a settled installation counts zero, and that
            // zero ends the loop in layTemplate.
            if (comparableValue(def, t.value(p, field)) == comparableValue(def, value))
                continue;
            // The default Program origin applies: the insert guard and input patterns, which limit
            // only the user, do not apply.
            if (t.setValue(p, field, value))
                ++changed;
            else
                qCInfo(lcTemplates) << "refused" << rowPath + def.name << value;
        }
    });
    return changed;
}

bool sameModel(Database& db, const InstallationTemplate& t, QString* why)
{
    const int model = modelOfCurrent(db);
    // Model 0 (no current installation) never matches, not even a template of model 0.
    if (model >= 1 && model == t.model)
        return true;
    if (why)
        *why = kTemplateModelMismatchText.arg(modelText(t.model));
    return false;
}

bool layTemplate(Database& db, const InstallationTemplate& t, QString* why)
{
    if (!sameModel(db, t, why))
        return false;
    Table& m = db.master();
    // The new installation is made for the current installation's _ID.
    const auto fresh = newInstallationOf(t.model, m.intValue(m.current(), u"_ID"));
    const QHash<QString, QVariant> wanted = valuesByPath(t);
    // At most kMaxApplyPasses passes, stopping at the first one that sets nothing. The result is
    // true even when a refused value or a late rule change still differs afterwards.
    for (int pass = 0; pass < kMaxApplyPasses && layOver(db, *fresh, wanted) > 0; ++pass) {
    }
    return true;
}

} // namespace

bool isReusableField(const QString& table, const QString& field)
{
    if (field == u"_ID" || table == u"CDSet_Log")
        return false;
    if (table == u"CDSet_Vardex" && (field == u"_TipoCentrale" || field == u"_IDCentrale"))
        return false;
    // A field the catalogue does not know is never reusable, and a field must also be absent from
    // secrets in both the catalogue and the table definition.
    const FieldInfo* info = fieldInfo(table, field);
    if (!info || info->siteSpecific || info->secret)
        return false;
    const TableDef* def = findTableDef(table);
    const FieldDef* f = def ? def->field(field) : nullptr;
    return f && !f->secret && f->type != FieldType::Nested;
}

InstallationTemplate templateOf(Database& db, const QString& name)
{
    InstallationTemplate out;
    out.name = name;
    const int model = modelOfCurrent(db);
    // The result then has model 0 and no values.
    if (model < 1 || model > 7)
        return out;
    out.model = model;
    Table& m = db.master();
    const auto fresh = newInstallationOf(model, m.intValue(m.current(), u"_ID"));
    walkInstallation(db, *fresh, [&](Table& t, int pos, Table& f, int at, const QString& rowPath) {
        for (int field : reusableFields(t)) {
            const FieldDef& def = t.def().fields[size_t(field)];
            const QVariant v = t.value(pos, field);
            // Values equal to the model default are left out. A stored value is the installation's
            // own, not the default.
            if (comparableValue(def, v) != comparableValue(def, f.value(at, field)))
                out.values.append({rowPath + def.name, v});
        }
    });
    return out;
}

TemplateRecord toRecord(const InstallationTemplate& t)
{
    QJsonObject values;
    for (const TemplateValue& v : t.values) {
        // The table is taken from the path: for "CDSet_Parziali[2].CDSet_Zone[5]._Enabled" the
        // field is "_Enabled" and the table is "CDSet_Zone", the text between the last '.' of the
        // row part and its '['. A path without a dot belongs to CDSet_Vardex.
        const qsizetype dot = v.path.lastIndexOf(u'.');
        const QString field = v.path.mid(dot + 1);
        QString table = QStringLiteral("CDSet_Vardex");
        if (dot > 0) {
            const QString row = v.path.left(dot);
            const qsizetype start = row.lastIndexOf(u'.') + 1;
            table = row.mid(start, row.indexOf(u'[', start) - start);
        }
        const TableDef* def = findTableDef(table);
        const FieldDef* f = def ? def->field(field) : nullptr;
        // A value whose field cannot be found is left out of the record without notice.
        if (f)
            values.insert(v.path, toJson(*f, v.value));
    }
    TemplateRecord r;
    r.name = t.name;
    r.model = t.model;
    r.values = QJsonDocument(values).toJson(QJsonDocument::Compact);
    return r;
}

std::optional<InstallationTemplate> findTemplate(const std::vector<TemplateRecord>& stored, const QString& name,
                                                 QString* why)
{
    // why is dereferenced, so it must not be null. The first record with the name is the one
    // checked.
    why->clear();
    for (const TemplateRecord& r : stored)
        if (r.name == name)
            return fromRecord(r, why);
    return std::nullopt;
}

std::optional<InstallationTemplate> fromRecord(const TemplateRecord& r, QString* why)
{
    auto refuse = [&](const QString& text) -> std::optional<InstallationTemplate> {
        if (why)
            *why = QStringLiteral("template %1: %2").arg(r.name, text);
        return std::nullopt;
    };
    if (r.model < 1 || r.model > 7)
        return refuse(QStringLiteral("model %1 is not 1..7").arg(r.model));
    if (r.values.size() > kMaxStoredBytes)
        return refuse(QStringLiteral("too large"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.values, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(QStringLiteral("the values are no JSON object"));

    // The rows a new installation of the model has, by path, with their table.
    const auto fresh = newInstallationOf(r.model);
    QHash<QString, const TableDef*> rows;
    // The new installation is walked against itself, collecting the row prefix of every row it
    // has, with "" for the master row.
    walkInstallation(*fresh, *fresh, [&](Table& t, int, Table&, int, const QString& rowPath) {
        rows.insert(rowPath, &t.def());
    });

    InstallationTemplate out;
    out.name = r.name;
    out.model = r.model;
    const QJsonObject values = doc.object();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString path = it.key();
        const qsizetype dot = path.lastIndexOf(u'.');
        // For a path without a dot, dot is -1 and the prefix is "", the master row. Otherwise the
        // prefix keeps its trailing dot, matching the collected keys.
        const auto row = rows.constFind(path.left(dot + 1));
        const FieldDef* f = row == rows.cend() ? nullptr : (*row)->field(path.mid(dot + 1));
        // One bad entry refuses the whole template; nothing partial is returned.
        if (!f || f->type == FieldType::Nested)
            return refuse(QStringLiteral("%1 names no field of a new installation").arg(path));
        if (!isReusableField((*row)->name, f->name))
            return refuse(QStringLiteral("%1 belongs to one site").arg(path));
        const auto value = fromJson(*f, it.value());
        if (!value)
            return refuse(QStringLiteral("%1 holds a value of the wrong kind").arg(path));
        out.values.append({path, *value});
    }
    return out;
}

QList<TemplateChange> templateChanges(Database& db, const InstallationTemplate& t)
{
    QList<TemplateChange> out;
    if (!sameModel(db, t, nullptr))
        return out;
    Table& m = db.master();
    const auto fresh = newInstallationOf(t.model, m.intValue(m.current(), u"_ID"));
    const QHash<QString, QVariant> wanted = valuesByPath(t);
    walkInstallation(db, *fresh, [&](Table& tb, int pos, Table& f, int at, const QString& rowPath) {
        for (int field : reusableFields(tb)) {
            const FieldDef& def = tb.def().fields[size_t(field)];
            // Derived fields are left out of the comparison, yet layOver still sets them.
            if (const FieldInfo* info = fieldInfo(tb.name(), def.name); info && info->derived)
                continue; // follows the fields it is made from
            const auto it = wanted.constFind(rowPath + def.name);
            const QVariant value = it != wanted.cend() ? *it : f.value(at, field);
            const QVariant current = tb.value(pos, field);
            if (comparableValue(def, current) != comparableValue(def, value))
                out.append({tb.name(), rowPath.isEmpty() ? 0 : tb.intValue(pos, u"_ID"), rowPath + def.name, def.name,
                            current, value});
        }
    });
    return out;
}

bool applyTemplate(Database& db, const InstallationTemplate& t, QString* why)
{
    // Checking the model before the EditGroup exists means a mismatch opens no edit. layTemplate
    // checks it again.
    if (!sameModel(db, t, why))
        return false;
    // Every value the template sets, and whatever the rules make of them, is one edit.
    EditGroup edit(db, db.master().index(), -1);
    return layTemplate(db, t, why);
}

bool fillFromTemplate(Database& db, const InstallationTemplate& t, QString* why)
{
    // No EditGroup is opened, so the changes are not grouped as one person's edit.
    return layTemplate(db, t, why);
}

} // namespace qor
