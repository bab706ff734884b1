/*
 * Turns a field name and a typed value into a FieldSearch, then asks the database file for the
 * installations that hold it. resolveField finds the table and field from a program name, a
 * TABLE.FIELD or a unique caption. build works out, for each model 1..7, the value that model
 * would store for the typed text, and keeps those values both per model and as one union in slot
 * 0. findInstallations first asks the store with the union and then checks each hit again against
 * the set for its installation's own model, grouping the hits by master row.
 */
#include "data/InstallationSearch.h"

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/FieldCatalogue.h"
#include "data/ModelProfile.h"
#include "data/ValueLists.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <algorithm>

namespace qor {

namespace {

// Models are numbered 1..kModels; slot 0 of FieldSearch::perModel is the union of all of them,
// which is why that array has eight slots.
constexpr int kModels = 7;

// Both stores fold only A-Z (SQLite's lower() knows no other letters), and so does the comparison here.
QString asciiLower(const QString& s)
{
    QString out = s;
    // Adding 32 moves 'A' (65) to 'a' (97); any other character, accented letters included, is
    // left as it is.
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// A typed value with any character outside ASCII is never folded, so "MÜLLER" only finds "MÜLLER"
// spelled in that case.
bool isAscii(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 128; });
}

// A value as the comparison sees it; empty for no value and an empty text.
QString matchKey(FieldType type, const QVariant& v, bool fold)
{
    // An empty text also comes out empty, so matches() treats it like no value at all. Dates and
    // times use fixed formats, so the key is the same whatever the locale.
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Integer: return QString::number(v.toInt());
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldType::Date: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::Time: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    default: return fold ? asciiLower(v.toString()) : v.toString();
    }
}

// What an integer choice stores for entry i: the entry's number, or its position when the entry is not
// a number (as the editor's drop-downs and radio groups do).
int storedNumber(const QStringList& choices, int i)
{
    // With choices {"10", "20", "Never"}, entry 1 stores 20 and entry 2 stores its position 2.
    bool ok = false;
    const int n = choices[i].trimmed().toInt(&ok);
    return ok ? n : i;
}

// The value an installation of the model stores where the program shows text; nothing when the field
// cannot hold it there (*why says what it can hold).
std::optional<QVariant> storedFor(const TableDef& t, const FieldDef& f, const QString& text, int model, QString* why)
{
    // The choices depend on the model, so the same text can be valid for one model and refused for
    // another; build calls this once per model.
    const FieldInfo* info = fieldInfo(t.name, f.name);
    const QStringList choices = info ? info->choices(model) : QStringList();
    const auto notAChoice = [&] {
        *why = QStringLiteral("must be one of: %1").arg(choices.join(QStringLiteral(" | ")));
        return std::nullopt;
    };
    switch (f.type) {
    case FieldType::Integer: {
        // A choice's text is tried before the text is read as a number. When neither fits, the
        // reason lists the choices if there are any.
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].compare(text, Qt::CaseInsensitive) == 0)
                return QVariant(storedNumber(choices, i));
        bool ok = false;
        const int n = text.toInt(&ok);
        if (ok)
            return QVariant(n);
        if (!choices.isEmpty())
            return notAChoice();
        *why = QStringLiteral("not a whole number");
        return std::nullopt;
    }
    case FieldType::Boolean: {
        // Lower-casing first lets "TRUE" and "False" through as well.
        const QString b = text.toLower();
        if (b == u"1" || b == u"true")
            return QVariant(true);
        if (b == u"0" || b == u"false")
            return QVariant(false);
        *why = QStringLiteral("not 0, 1, true or false");
        return std::nullopt;
    }
    case FieldType::Date:
        if (const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd")); d.isValid())
            return QVariant(d);
        *why = QStringLiteral("not a date YYYY-MM-DD");
        return std::nullopt;
    case FieldType::Time:
        if (const QTime tm = QTime::fromString(text, QStringLiteral("HH:mm:ss")); tm.isValid())
            return QVariant(tm);
        *why = QStringLiteral("not a time HH:MM:SS");
        return std::nullopt;
    case FieldType::DateTime:
        if (const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss")); dt.isValid())
            return QVariant(dt);
        *why = QStringLiteral("not a date and time YYYY-MM-DDTHH:MM:SS");
        return std::nullopt;
    case FieldType::Text:
    case FieldType::Memo:
        // Without a list any text is stored as typed; with one, a case-insensitive match is
        // replaced by the list's spelling.
        if (choices.isEmpty())
            return QVariant(text);
        // A choice is stored in the list's own spelling.
        for (const QString& c : choices)
            if (c.compare(text, Qt::CaseInsensitive) == 0)
                return QVariant(c);
        return notAChoice();
    // A nested field leaves the switch and gets the message below.
    case FieldType::Nested:
        break;
    }
    *why = QStringLiteral("a nested table, not a field");
    return std::nullopt;
}

// Indices into schemaTables() and into that table's fields.
struct Named {
    int table = -1;
    int field = -1;
};

// A table named by its program name or by the nested field that holds it.
int tableNamed(const QString& name)
{
    // Exact names are tried first over the whole schema, so an exact hit always wins over a
    // case-insensitive one on another table.
    const auto& defs = schemaTables();
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name == name || (!defs[i].parentField.isEmpty() && defs[i].parentField == name))
            return int(i);
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int fieldNamed(const TableDef& t, const QString& name)
{
    if (const int f = t.fieldIndex(name); f >= 0)
        return f;
    // The case-insensitive fallback must be unique: two fields that differ only in case give -1,
    // and the name then goes on to the caption lookup.
    int found = -1;
    for (size_t i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            if (found >= 0)
                return -1;
            found = int(i);
        }
    return found;
}

std::optional<Named> resolveField(const QString& name, QString* why)
{
    const auto& defs = schemaTables();
    // The last dot splits table from field. A name with no dot, or one starting with a dot, is
    // looked up on the installation's own table (index 0). A TABLE.FIELD that does not resolve
    // still gets the caption lookup below.
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0) {
        if (const int t = tableNamed(name.left(dot)); t >= 0)
            if (const int f = fieldNamed(defs[size_t(t)], name.mid(dot + 1)); f >= 0)
                return Named{t, f};
    } else if (const int f = fieldNamed(defs.front(), name); f >= 0) {
        return Named{0, f};
    }
    // A caption, where it names one field only.
    QList<const FieldInfo*> named;
    for (const FieldInfo& info : fieldCatalogue())
        if (info.caption.compare(name, Qt::CaseInsensitive) == 0)
            named << &info;
    if (named.size() == 1) {
        const int t = tableIndex(named.front()->table);
        return Named{t, defs[size_t(t)].fieldIndex(named.front()->field)};
    }
    if (named.size() > 1) {
        // At most eight of the fields sharing the caption are listed, then "...".
        QStringList which;
        for (const FieldInfo* info : named.mid(0, 8))
            which << QStringLiteral("%1.%2").arg(info->table, info->field);
        if (named.size() > 8)
            which << QStringLiteral("...");
        *why = QStringLiteral("%1 is the caption of %2 fields; name one as TABLE.FIELD: %3")
                   .arg(name)
                   .arg(named.size())
                   .arg(which.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    *why = QStringLiteral("unknown field %1 (a field of the installation, TABLE.FIELD, or a caption; qorctl fields "
                          "lists them)")
               .arg(name);
    return std::nullopt;
}

std::optional<FieldSearch> build(int table, int field, const QString& typed, QString* why)
{
    const TableDef& t = schemaTables()[size_t(table)];
    const FieldDef& f = t.fields[size_t(field)];
    FieldSearch s;
    s.table = table;
    s.field = field;
    s.tableName = t.name;
    s.fieldName = f.name;
    s.caption = fieldCaption(t.name, f.name);
    // The value is trimmed before the empty check, so "FIELD=   " searches for fields that hold
    // nothing.
    s.value = typed.trimmed();
    if (f.type == FieldType::Nested) {
        *why = QStringLiteral("%1 is a nested table, not a field (%2.FIELD names one of its fields)")
                   .arg(s.label(), f.nestedTable);
        return std::nullopt;
    }
    if (f.secret) {
        *why = QStringLiteral("%1 is a code or password: codes are never searched by value").arg(s.label());
        return std::nullopt;
    }
    const bool text = f.type == FieldType::Text || f.type == FieldType::Memo;
    if (s.value.isEmpty()) {
        // Nothing held: no value, and for a text an empty one.
        s.orNull = true;
        if (text)
            s.values << QVariant(QString());
        return s;
    }
    QHash<QString, QVariant> all;
    QString firstWhy;
    // The value stands if at least one model can hold it; when none can, the first model's reason
    // is reported.
    for (int m = 1; m <= kModels; ++m) {
        QString modelWhy;
        const auto v = storedFor(t, f, s.value, m, &modelWhy);
        if (!v) {
            if (firstWhy.isEmpty())
                firstWhy = modelWhy;
            continue;
        }
        // A free text compares without the case of A-Z; a choice as the list spells it.
        const FieldInfo* info = fieldInfo(t.name, f.name);
        // A text folds only where this model has no list and the value is all ASCII; a choice
        // stays in the list's spelling.
        const bool fold = text && (!info || info->choices(m).isEmpty()) && isAscii(s.value);
        s.foldCase = s.foldCase || fold;
        const QString key = matchKey(f.type, *v, fold);
        s.perModel[size_t(m)].insert(key);
        s.perModel[0].insert(key);
        // Keyed by matchKey, so a value that several models store alike goes to the store once.
        all.insert(key, fold ? QVariant(key) : *v);
    }
    if (all.isEmpty()) {
        *why = QStringLiteral("%1: %2").arg(s.label(), firstWhy);
        return std::nullopt;
    }
    // A field that is free text in one model and a choice in another is compared as a free text.
    if (s.foldCase) {
        // Say a field is free text in model 1 but has the list {"Home", "Away"} in model 2, and
        // "home" is typed. Model 1 gives "home" and model 2 gives "Home"; because foldCase is set,
        // everything is lowered and the store gets "home" once.
        QHash<QString, QVariant> folded;
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            folded.insert(asciiLower(it.key()), QVariant(asciiLower(it.key())));
        all = folded;
        for (QSet<QString>& keys : s.perModel) {
            QSet<QString> lower;
            for (const QString& k : keys)
                lower.insert(asciiLower(k));
            keys = lower;
        }
    }
    // A text shows as it is stored, whatever the model's list: only a number stands for a different
    // choice in another model.
    if (text)
        s.perModel.fill(s.perModel[0]);
    // Searching for 0 or false also counts fields with no value.
    if (f.type == FieldType::Boolean && s.value != u"1" && s.value.toLower() != u"true")
        s.orNull = true; // an unset check box shows as a clear one
    s.values = all.values().toVector();
    return s;
}

} // namespace

QString FieldSearch::label() const
{
    // Table 0 is the installation's own row, so its fields go without a table prefix.
    return table == 0 ? fieldName : tableName + u'.' + fieldName;
}

bool FieldSearch::matches(const QVariant& held, int model) const
{
    // Folding here follows the search's foldCase, so a held "HOME" gives the key "home" just as
    // build did.
    const QString key = matchKey(schemaTables()[size_t(table)].fields[size_t(field)].type, held, foldCase);
    if (key.isEmpty())
        return orNull;
    // A model outside 1..kModels, such as 0 from an unknown model text, is checked against the
    // union.
    return perModel[size_t(model >= 1 && model <= kModels ? model : 0)].contains(key);
}

std::optional<FieldSearch> parseFieldSearch(const QString& assignment, QString* why)
{
    // The first '=' splits the text, so the value may itself contain '='. A result of -1 (no '=')
    // or 0 (nothing before it) is refused.
    const qsizetype eq = assignment.indexOf(u'=');
    if (eq <= 0 || assignment.left(eq).trimmed().isEmpty()) {
        *why = QStringLiteral("expected FIELD=VALUE, got %1").arg(assignment);
        return std::nullopt;
    }
    const auto named = resolveField(assignment.left(eq).trimmed(), why);
    if (!named)
        return std::nullopt;
    return build(named->table, named->field, assignment.mid(eq + 1), why);
}

std::optional<FieldSearch> makeFieldSearch(const QString& table, const QString& field, const QString& value,
                                           QString* why)
{
    // Only exact table and field names are accepted here: no captions and no case-insensitive
    // lookup.
    const int t = tableIndex(table);
    const int f = t >= 0 ? schemaTables()[size_t(t)].fieldIndex(field) : -1;
    if (f < 0) {
        *why = QStringLiteral("unknown field %1.%2").arg(table, field);
        return std::nullopt;
    }
    return build(t, f, value, why);
}

QList<SearchableField> searchableFields()
{
    QList<SearchableField> out;
    for (const FieldInfo& f : fieldCatalogue())
        if (!f.secret)
            out.append({f.table, f.field, f.caption, f.place()});
    return out;
}

bool findInstallations(DatabaseFile& file, Database& db, const FieldSearch& search, QList<FoundInstallation>& out,
                       QString* why)
{
    out.clear();
    std::vector<Storage::FoundValue> found;
    // The store does not know each row's model, so it filters with the union (model 0); the
    // per-model check follows below.
    if (!file.findValues(db, search.table, search.field, search.values, search.foldCase, search.orNull,
                         [&search](const QVariant& v) { return search.matches(v, 0); }, found)) {
        *why = file.errorText();
        return false;
    }
    // The tables from the installation's child down to the searched one, for the paths.
    QStringList chain;
    // Walks up through the parents, prepending each, and stops at the table with no parent, which
    // is left out. For CDSet_Zone under CDSet_Parziali the chain is [CDSet_Parziali, CDSet_Zone].
    for (const TableDef* t = &schemaTables()[size_t(search.table)]; !t->parent.isEmpty(); t = findTableDef(t->parent))
        chain.prepend(t->name);
    Table& master = db.master();
    // Hits whose installation is not in the master table's view get no position and are skipped.
    QHash<RowId, int> position;
    for (int pos = 0; pos < master.count(); ++pos)
        position.insert(master.rowId(pos), pos);
    QHash<int, FoundInstallation> byPos;
    for (const Storage::FoundValue& f : found) {
        const int pos = position.value(f.installation, -1);
        if (pos < 0)
            continue;
        const QString model = master.text(pos, u"_TipoCentrale");
        if (!search.matches(f.value, ModelIndex(model)))
            continue;
        // Hits in the same installation are gathered into one entry; its details are filled in on
        // the first hit.
        FoundInstallation& inst = byPos[pos];
        if (inst.masterPos < 0) {
            inst.masterPos = pos;
            inst.row = f.installation;
            inst.id = master.intValue(pos, u"_ID");
            inst.name = master.text(pos, u"_NomeCliente");
            inst.model = model;
        }
        QString path;
        // Each id goes with the table at the same depth: ids {1, 3} with the chain above give
        // "CDSet_Parziali[1].CDSet_Zone[3]." before the field name.
        for (int i = 0; i < chain.size() && i < f.ids.size(); ++i)
            path += QStringLiteral("%1[%2].").arg(chain[i]).arg(f.ids[i]);
        inst.places.append({f.ids, f.value, path + search.fieldName});
    }
    // Installations come out in master order. Places are sorted by their ids, compared element by
    // element, and the stable sort keeps equal ids in the order the store gave them.
    QList<int> order = byPos.keys();
    std::sort(order.begin(), order.end());
    for (int pos : order) {
        FoundInstallation inst = byPos.take(pos);
        std::stable_sort(inst.places.begin(), inst.places.end(),
                         [](const FoundPlace& a, const FoundPlace& b) { return a.ids < b.ids; });
        out.append(std::move(inst));
    }
    return true;
}

} // namespace qor
