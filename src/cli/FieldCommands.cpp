/*
 * Runs the commands that name fields: fields describes the schema and the field catalogue, list
 * and get print the open installation's values, and applyAssignments checks and makes the
 * FIELD=VALUE words of set. parsePath turns a word into steps through the schema, taking its first
 * table as the master. navigate then makes each step's row current in the Database, so values are
 * always read or edited at a table's current row. The file-level showCodes flag is set by runGet
 * before any value is formatted, and valueText and valueJson read it to decide whether secret
 * fields are masked.
 */
#include "cli/FieldCommands.h"

#include "cli/ConsoleObserver.h"
#include "data/ChangedValues.h"
#include "data/Database.h"
#include "data/Edits.h"
#include "data/FieldCatalogue.h"
#include "data/InputRules.h"
#include "data/ModelProfile.h"
#include "data/PanelEdits.h"
#include "data/Table.h"
#include "data/ValueLists.h"
#include "transfer/PanelCompare.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTime>

#include <cstdio>

namespace qor::cli {

namespace {

// Prints the message with the qorctl prefix on stderr and returns kExitBadInput, so every caller
// can end with return fail(...).
int fail(const QString& text)
{
    printText(stderr, QStringLiteral("qorctl: ") + text);
    return kExitBadInput;
}

bool wantsJson(const CliArgs& a)
{
    return a.flags.contains(QStringLiteral("json"));
}

// Every caller in this file passes an array or an object. The indented text is written to stdout
// as raw bytes and flushed at once.
void printJson(const QJsonValue& v)
{
    const QByteArray text = v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented)
                                        : QJsonDocument(v.toObject()).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

// These are the words fields prints in its type column and its JSON; a nested field is called a
// table. An enum value outside the switch gives an empty name.
QString typeName(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return QStringLiteral("integer");
    case FieldType::Boolean: return QStringLiteral("boolean");
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Memo: return QStringLiteral("memo");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::DateTime: return QStringLiteral("datetime");
    case FieldType::Nested: return QStringLiteral("table");
    }
    return {};
}

// The master table is the one with no parent. isReadOnly uses this so that only the master's
// _TipoCentrale is locked, not a child field of the same name.
bool isMasterTable(const TableDef& t)
{
    return t.parent.isEmpty();
}

// Fields a user never changes: every row's _ID (rows are found by it and the panel's records are
// numbered by it) and the installation's model, which is chosen when it is created.
bool isReadOnly(const TableDef& t, const FieldDef& f)
{
    return f.name == QLatin1String("_ID") || (isMasterTable(t) && f.name == QLatin1String("_TipoCentrale"));
}

// The value list of a field: the installation's model when known, else the first model that has one.
const ValueList* listOf(const TableDef& t, const FieldDef& f, int modelIndex)
{
    // With a known model, only that model's list is asked for, and it may be missing or empty;
    // callers treat an empty list as none.
    if (modelIndex > 0)
        return fieldValueList(t.name, f.name, modelIndex);
    // Without a model, models 0 to 7 are tried in turn and the first non-empty list wins. For
    // example, a field listed only for models 3 and 5 gets model 3's entries.
    for (int m = 0; m <= 7; ++m) {
        const ValueList* l = fieldValueList(t.name, f.name, m);
        if (l && l->size() > 0)
            return l;
    }
    return nullptr;
}

// Compares the texts of models 2 to 7 with model 1's, counting a missing list as an empty one, and
// answers at the first difference. Model 0 is not compared.
bool listDependsOnModel(const TableDef& t, const FieldDef& f)
{
    const ValueList* first = fieldValueList(t.name, f.name, 1);
    for (int m = 2; m <= 7; ++m) {
        const ValueList* l = fieldValueList(t.name, f.name, m);
        if ((l ? l->texts : QStringList()) != (first ? first->texts : QStringList()))
            return true;
    }
    return false;
}

// What an integer field stores for entry i of its list: the entry's number, or its position when the
// entry is not a number (as the editor's drop-downs do).
int storedNumber(const ValueList& l, int i)
{
    bool ok = false;
    // Example: for the list {"0", "5", "Off"}, entry 1 stores 5 and entry 2 stores 2, its
    // position.
    const int n = l.texts[i].trimmed().toInt(&ok);
    return ok ? n : i;
}

// Joins with "; " the notes on what a field accepts: read-only, nested table, input rule, and the
// value list from any model. The list shown may therefore belong to a model other than the
// installation's.
QString describe(const TableDef& t, const FieldDef& f)
{
    QStringList parts;
    if (isReadOnly(t, f))
        parts << (f.name == QLatin1String("_ID") ? QStringLiteral("row key, read-only")
                                                 : QStringLiteral("read-only (chosen by new --model)"));
    if (f.type == FieldType::Nested)
        parts << QStringLiteral("rows of %1, by _ID: %2[ROW].FIELD").arg(f.nestedTable, f.nestedTable);
    if (const QString rule = describeInputRule(f); !rule.isEmpty())
        parts << rule;
    if (const ValueList* l = listOf(t, f, 0); l && l->size() > 0) {
        parts << QStringLiteral("one of: %1").arg(l->texts.join(QStringLiteral(" | ")));
        if (listDependsOnModel(t, f))
            parts << QStringLiteral("the list depends on the model");
    }
    return parts.join(QStringLiteral("; "));
}

QJsonObject fieldJson(const TableDef& t, const FieldDef& f)
{
    // Builds one field's entry for fields --json. Size is given only for text fields, min and max
    // only with a range, and the catalogue keys only when the catalogue knows the field.
    QJsonObject o{{QStringLiteral("name"), f.name}, {QStringLiteral("type"), typeName(f.type)}};
    if (f.type == FieldType::Text)
        o.insert(QStringLiteral("size"), f.size);
    if (f.hasRange) {
        o.insert(QStringLiteral("min"), f.minValue);
        o.insert(QStringLiteral("max"), f.maxValue);
    }
    if (!f.inputPattern.isEmpty())
        o.insert(QStringLiteral("pattern"), localisedInputPattern(f.inputPattern));
    if (f.upperCase)
        o.insert(QStringLiteral("upperCase"), true);
    if (f.type == FieldType::Nested)
        o.insert(QStringLiteral("table"), f.nestedTable);
    if (const ValueList* l = listOf(t, f, 0); l && l->size() > 0)
        o.insert(QStringLiteral("values"), QJsonArray::fromStringList(l->texts));
    o.insert(QStringLiteral("readOnly"), isReadOnly(t, f));
    o.insert(QStringLiteral("description"), describe(t, f));
    if (const FieldInfo* info = fieldInfo(t.name, f.name)) {
        o.insert(QStringLiteral("caption"), info->caption);
        o.insert(QStringLiteral("page"), info->place());
        o.insert(QStringLiteral("meaning"), info->meaning);
        QJsonArray models;
        // models holds each number from 1 to kModelCount for which the catalogue's shownBy is
        // true.
        for (int m = 1; m <= kModelCount; ++m)
            if (info->shownBy(m))
                models.append(m);
        o.insert(QStringLiteral("models"), models);
        // panel is the catalogue's step number, or null when the field is not on the panel.
        o.insert(QStringLiteral("panel"), info->onPanel() ? QJsonValue(info->panelStep()) : QJsonValue());
        o.insert(QStringLiteral("derived"), info->derived);
        o.insert(QStringLiteral("siteSpecific"), info->siteSpecific);
        o.insert(QStringLiteral("secret"), info->secret);
    }
    return o;
}

// The table a word names under `parent`: by its own name or by the parent's nested field.
const TableDef* childTable(const QString& parent, const QString& name)
{
    for (const TableDef& t : schemaTables()) {
        // The first match in schema order wins. Only direct children of parent are searched, so a
        // deeper table is reached only through its parent's row.
        if (t.parent == parent && (t.name == name || t.parentField == name))
            return &t;
    }
    return nullptr;
}

// A word of get or the left side of an assignment, resolved against the schema.
struct Path {
    // One level of the path: a child table and either one of its rows, named by _ID, or all of its
    // rows.
    struct Step {
        const TableDef* table;
        int id;           // the row's _ID, when !wholeTable
        bool wholeTable;  // every row of the table (last step only)
    };
    QList<Step> steps;      // from the master table's child down
    const FieldDef* field = nullptr; // nothing for a row or a table
    QString text;           // the path as printed: table names, not nested field names
};

// Splits the word at dots and resolves each part at the current level, starting from the master. A
// part naming a child table adds a step and descends; any other part must be a field of the level
// and must come last. Example: CDSet_Parziali[2].CDSet_Zone[5]._Nome gives two row steps, with
// _IDs 2 and 5, and the field _Nome. CDSet_Parziali alone gives one whole-table step, and
// _NomeCliente gives no steps and a master field.
std::optional<Path> parsePath(const QString& word, QString* why)
{
    // The row number may carry a minus sign, so [-1] is reported below as a missing row rather
    // than as text that cannot be read.
    static const QRegularExpression row(QStringLiteral("^([A-Za-z0-9_]+)(?:\\[(-?[0-9]+)\\])?$"));
    const QStringList parts = word.split(u'.');
    Path p;
    const TableDef* level = &schemaTables().front();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QRegularExpressionMatch m = row.match(parts[i]);
        if (!m.hasMatch()) {
            *why = QStringLiteral("cannot read %1 (expected FIELD, TABLE, TABLE[ROW] or TABLE[ROW].FIELD)").arg(word);
            return std::nullopt;
        }
        const QString name = m.captured(1);
        const bool hasRow = m.capturedLength(2) > 0;
        const bool last = i == parts.size() - 1;
        if (const TableDef* t = childTable(level->name, name)) {
            // A table in the middle needs a row because the next part is resolved inside one row;
            // a whole table can only end the path.
            if (!hasRow && !last) {
                *why = QStringLiteral("%1 needs a row: %2[ROW] (ROW is the row's _ID)").arg(word, t->name);
                return std::nullopt;
            }
            // A row is named by its _ID, which is never negative; a number out of range must not fall back
            // to another row.
            bool ok = true;
            const int id = hasRow ? m.captured(2).toInt(&ok) : 0;
            // Example: [99999999999] does not fit an int, so toInt reports failure and the word is
            // refused here.
            if (hasRow && (!ok || id < 0)) {
                *why = QStringLiteral("no row with _ID %1 in %2").arg(m.captured(2), t->name);
                return std::nullopt;
            }
            p.steps.append({t, id, !hasRow});
            // The printed path always uses the table's own name, even when the word named it by
            // the parent's nested field, and keeps the row number as typed.
            p.text += (p.text.isEmpty() ? QString() : QStringLiteral(".")) + t->name
                      + (hasRow ? QStringLiteral("[%1]").arg(m.captured(2)) : QString());
            level = t;
            continue;
        }
        const FieldDef* f = level->field(name);
        // A field followed by [ROW] or by more parts is refused. A name that matches neither a
        // child table nor a field of the level is reported as unknown.
        if (!f || hasRow || !last) {
            *why = f ? QStringLiteral("cannot read %1 (%2 is a field of %3)").arg(word, name, level->name)
                     : QStringLiteral("unknown field %1 in %2 (qorctl fields --table %2 lists them)").arg(name, level->name);
            return std::nullopt;
        }
        p.field = f;
        p.text += (p.text.isEmpty() ? QString() : QStringLiteral(".")) + f->name;
    }
    return p;
}

// Makes the rows of the path current, down to the last row step; the table of the last step.
Table* navigate(Database& db, const Path& p, QString* why)
{
    // The master's current row is left as it is: paths start below the installation that is
    // already current.
    Table* t = &db.master();
    for (const Path::Step& s : p.steps) {
        // Each step's row is looked up only after the step above it has been made current, in the
        // order of the path.
        t = &db.table(s.table->name);
        // A whole-table step comes last and chooses no row; the caller walks its rows.
        if (s.wholeTable)
            break;
        const int pos = t->findById(s.id);
        // setCurrent returning false is treated the same as an _ID that is not found.
        if (pos < 0 || !t->setCurrent(pos)) {
            *why = QStringLiteral("no row with _ID %1 in %2").arg(s.id).arg(s.table->name);
            return nullptr;
        }
    }
    // Returns the master when the path has no steps. The current rows set here stay set, and get
    // and set read and edit at them.
    return t;
}

// Whether get shows codes and passwords; set once per run from --show-codes.
bool showCodes = false;

// A missing value gives empty text. A non-empty secret is masked unless showCodes is set, while an
// empty one prints empty, so an unset code still shows as unset. Dates and times use ISO 8601, and
// booleans print as true or false.
QString valueText(const FieldDef& f, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (f.secret && !showCodes && !v.toString().isEmpty())
        return secretMask();
    switch (f.type) {
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case FieldType::Date: return v.toDate().toString(Qt::ISODate);
    case FieldType::Time: return v.toTime().toString(Qt::ISODate);
    case FieldType::DateTime: return v.toDateTime().toString(Qt::ISODate);
    default: return v.toString();
    }
}

// Integers and booleans keep their JSON types, and null stays null. A hidden secret goes through
// valueText, so it is a string even for an integer field, and it is masked only when non-empty.
QJsonValue valueJson(const FieldDef& f, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    if (f.secret && !showCodes)
        return valueText(f, v);
    switch (f.type) {
    case FieldType::Integer: return v.toInt();
    case FieldType::Boolean: return v.toBool();
    default: return valueText(f, v);
    }
}

QJsonObject rowJson(const Table& t, int pos)
{
    QJsonObject o;
    for (const FieldDef& f : t.def().fields) {
        // Nested fields are left out of a row, because their rows are reached by a path of their
        // own.
        if (f.type != FieldType::Nested)
            o.insert(f.name, valueJson(f, t.value(pos, f.name)));
    }
    return o;
}

void printRow(const Table& t, int pos, const QString& prefix)
{
    for (const FieldDef& f : t.def().fields) {
        if (f.type != FieldType::Nested)
            printText(stdout, prefix + f.name + u'=' + valueText(f, t.value(pos, f.name)));
    }
}

QString rowPrefix(const Table& t, int pos, const QString& tablePath)
{
    // Example: tablePath CDSet_Parziali[2].CDSet_Zone and a row whose _ID is 5 give
    // CDSet_Parziali[2].CDSet_Zone[5]., so each printed line has the form of an assignment set
    // reads. Master rows get no prefix.
    return t.def().parent.isEmpty() ? QString()
                                    : QStringLiteral("%1[%2].").arg(tablePath, t.text(pos, u"_ID"));
}

// Converts the text of FIELD=VALUE as the user typed it; nothing (and *why) when it does not fit the
// field's type, its input rule, its range or its list.
std::optional<QVariant> typedValue(const TableDef& t, const FieldDef& f, const QString& text, int modelIndex,
                                   QString* why)
{
    // Nested fields have no list, and an empty list counts as none, so the type's own checks apply
    // instead.
    const ValueList* list = f.type == FieldType::Nested ? nullptr : listOf(t, f, modelIndex);
    if (list && list->size() == 0)
        list = nullptr;
    // Sets the reason to the list's entries; the std::nullopt it gives becomes the empty result
    // where it is returned.
    const auto notInList = [&] {
        *why = QStringLiteral("must be one of: %1").arg(list->texts.join(QStringLiteral(" | ")));
        return std::nullopt;
    };
    switch (f.type) {
    case FieldType::Integer: {
        bool ok = false;
        int v = text.trimmed().toInt(&ok);
        // With a list, the untrimmed text must equal an entry, or the number typed must equal an
        // entry's stored number; checkTypedNumber is then not called. Example with {"0", "5",
        // "Off"}: Off stores 2, 5 stores 5, 2 stores 2 through Off's position, and 7 is refused.
        if (list) {
            for (int i = 0; i < list->size(); ++i) {
                if (list->texts[i] == text)
                    return QVariant(storedNumber(*list, i));
                if (ok && storedNumber(*list, i) == v)
                    return QVariant(v);
            }
            return notInList();
        }
        if (!ok) {
            *why = QStringLiteral("not a whole number");
            return std::nullopt;
        }
        // Without a list, checkTypedNumber applies the field's own checks and fills why when they
        // fail.
        if (!checkTypedNumber(f, v, why))
            return std::nullopt;
        return QVariant(v);
    }
    case FieldType::Boolean: {
        // Case and surrounding spaces are ignored, and only 0, 1, true and false are accepted; for
        // example, yes is refused.
        const QString b = text.trimmed().toLower();
        if (b == QLatin1String("1") || b == QLatin1String("true"))
            return QVariant(true);
        if (b == QLatin1String("0") || b == QLatin1String("false"))
            return QVariant(false);
        *why = QStringLiteral("not 0, 1, true or false");
        return std::nullopt;
    }
    case FieldType::Text:
    case FieldType::Memo: {
        if (list) {
            // The list's own spelling is stored; a different case of letters still finds it.
            for (const QString& entry : list->texts) {
                // Comparison ignores case only; spaces around the text are kept, so " ON" does not
                // match ON.
                if (entry.compare(text, Qt::CaseInsensitive) == 0)
                    return QVariant(entry);
            }
            return notInList();
        }
        // The value stored is what checkTypedText returns, which need not be the text as typed.
        const auto typed = checkTypedText(f, text, why);
        if (!typed)
            return std::nullopt;
        return QVariant(*typed);
    }
    case FieldType::Date: {
        // Dates, times and date-times are read only in ISO 8601 and are never checked against a
        // value list.
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid()) {
            *why = QStringLiteral("not a date YYYY-MM-DD");
            return std::nullopt;
        }
        return QVariant(d);
    }
    case FieldType::Time: {
        const QTime tm = QTime::fromString(text, Qt::ISODate);
        if (!tm.isValid()) {
            *why = QStringLiteral("not a time HH:MM:SS");
            return std::nullopt;
        }
        return QVariant(tm);
    }
    case FieldType::DateTime: {
        const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
        if (!dt.isValid()) {
            *why = QStringLiteral("not a date and time YYYY-MM-DDTHH:MM:SS");
            return std::nullopt;
        }
        return QVariant(dt);
    }
    // A nested field leaves the switch and is refused below, with a hint naming its rows' table.
    case FieldType::Nested:
        break;
    }
    *why = QStringLiteral("a nested table, not a field (use %1[ROW].FIELD)").arg(f.nestedTable);
    return std::nullopt;
}

} // namespace

int runFields(const CliArgs& a)
{
    // Every schema table is listed in schema order, or only the one --table names, by its table
    // name or by its parent's nested field name. A name that matches nothing is an error.
    const QString only = a.value(QStringLiteral("table"));
    QList<const TableDef*> tables;
    for (const TableDef& t : schemaTables()) {
        if (only.isEmpty() || t.name == only || (!t.parentField.isEmpty() && t.parentField == only))
            tables << &t;
    }
    if (tables.isEmpty())
        return fail(QStringLiteral("unknown table %1 (qorctl fields lists every table)").arg(only));
    if (wantsJson(a)) {
        QJsonArray out;
        for (const TableDef* t : tables) {
            QJsonArray fields;
            for (const FieldDef& f : t->fields)
                fields.append(fieldJson(*t, f));
            QJsonObject o{{QStringLiteral("table"), t->name}, {QStringLiteral("fields"), fields}};
            // Only child tables carry parent and parentField.
            if (!t->parent.isEmpty()) {
                o.insert(QStringLiteral("parent"), t->parent);
                o.insert(QStringLiteral("parentField"), t->parentField);
            }
            out.append(o);
        }
        printJson(out);
        return kExitOk;
    }
    // One line a field, tab-separated: table, field, type, size, range, description (what it accepts),
    // and then the catalogue's words: caption, page, panel ("step N", or "file" when only the file holds
    // it), flags (derived, site, secret) and meaning. Nested tables leave those empty.
    for (const TableDef* t : tables) {
        for (const FieldDef& f : t->fields) {
            // Size is given for text fields only, and the range as MIN..MAX only when the field
            // has one.
            const QString size = f.type == FieldType::Text ? QString::number(f.size) : QString();
            const QString range = f.hasRange ? QStringLiteral("%1..%2").arg(f.minValue).arg(f.maxValue) : QString();
            QStringList line{t->name, f.name, typeName(f.type), size, range, describe(*t, f)};
            if (const FieldInfo* info = fieldInfo(t->name, f.name)) {
                QStringList flags;
                if (info->derived)
                    flags << QStringLiteral("derived");
                if (info->siteSpecific)
                    flags << QStringLiteral("site");
                if (info->secret)
                    flags << QStringLiteral("secret");
                line << info->caption << info->place()
                     << (info->onPanel() ? QStringLiteral("step %1").arg(info->panelStep()) : QStringLiteral("file"))
                     << flags.join(u',') << info->meaning;
            } else {
                // Five empty columns keep every line at eleven columns when the catalogue does not
                // know the field.
                line << QString() << QString() << QString() << QString() << QString();
            }
            printText(stdout, line.join(u'\t'));
        }
    }
    return kExitOk;
}

int runList(Database& db, const CliArgs& a, const std::function<QString(int pos)>& damageOf)
{
    Table& m = db.master();
    // damageOf may be empty, in which case no installation is reported as damaged.
    auto damage = [&](int pos) { return damageOf ? damageOf(pos) : QString(); };
    if (wantsJson(a)) {
        QJsonArray out;
        for (int pos = 0; pos < m.count(); ++pos) {
            // _ID is a JSON number, the client name and model are text, and damaged appears only
            // for an installation with damage text.
            QJsonObject o{{QStringLiteral("_ID"), m.intValue(pos, u"_ID")},
                          {QStringLiteral("_NomeCliente"), m.text(pos, u"_NomeCliente")},
                          {QStringLiteral("_TipoCentrale"), m.text(pos, u"_TipoCentrale")}};
            if (const QString d = damage(pos); !d.isEmpty())
                o.insert(QStringLiteral("damaged"), d);
            out.append(o);
        }
        printJson(out);
        return kExitOk;
    }
    // Each installation in master order gives one line: _ID, client name and model, tab-separated,
    // on stdout.
    for (int pos = 0; pos < m.count(); ++pos) {
        printText(stdout, m.text(pos, u"_ID") + u'\t' + m.text(pos, u"_NomeCliente") + u'\t'
                              + m.text(pos, u"_TipoCentrale"));
        // The list's columns stay what scripts read; the damage is said beside them.
        if (const QString d = damage(pos); !d.isEmpty())
            printText(stderr, QStringLiteral("qorctl: installation %1 is damaged and cannot be opened "
                                             "(delete it, or copy it out with its damaged values left empty):\n%2")
                                  .arg(m.text(pos, u"_ID"), d));
    }
    return kExitOk;
}

namespace {

// `get --changed`: every value that differs from a new installation of the model, as assignments set
// takes back. Codes are left out unless shown: a masked code is no value to set.
int runGetChanged(Database& db, const CliArgs& a)
{
    if (!a.words.isEmpty())
        return fail(QStringLiteral("get --changed names no fields"));
    QJsonObject out;
    int hidden = 0;
    // Each value's field is found through its table's definition, so it is formatted as get
    // formats it. Secret fields are counted, not printed, unless --show-codes is given.
    for (const ChangedValue& c : changedFromDefaults(db)) {
        const FieldDef* f = findTableDef(c.table)->field(c.field);
        if (f->secret && !showCodes) {
            ++hidden;
            continue;
        }
        if (wantsJson(a))
            out.insert(c.path, valueJson(*f, c.value));
        else
            printText(stdout, c.path + u'=' + valueText(*f, c.value));
    }
    // The JSON is one object keyed by path, and it is printed even when nothing changed.
    if (wantsJson(a))
        printJson(out);
    // The count of hidden codes goes to stderr, so stdout holds only assignments.
    if (hidden)
        printText(stderr, QStringLiteral("qorctl: %1 changed codes and passwords left out (--show-codes includes them)")
                              .arg(hidden));
    return kExitOk;
}

} // namespace

int runGet(Database& db, const CliArgs& a)
{
    if (a.flags.contains(QStringLiteral("changed"))) {
        // The --changed branch sets showCodes itself because it returns before the general case
        // sets it below.
        showCodes = a.flags.contains(QStringLiteral("show-codes"));
        return runGetChanged(db, a);
    }
    // Every word is resolved before anything is printed, so a typing error gives one message only.
    QList<Path> paths;
    for (const QString& w : a.words) {
        QString why;
        const auto p = parsePath(w, &why);
        if (!p)
            return fail(why);
        // Each word is also navigated here, so an _ID that does not exist fails before any output.
        if (!navigate(db, *p, &why))
            return fail(why);
        paths << *p;
    }
    const bool json = wantsJson(a);
    showCodes = a.flags.contains(QStringLiteral("show-codes"));
    Table& master = db.master();
    // With no words, get prints every non-nested field of the master's current row, with no
    // prefix.
    if (paths.isEmpty()) {
        if (json)
            printJson(rowJson(master, master.current()));
        else
            printRow(master, master.current(), QString());
        return kExitOk;
    }
    QJsonObject out;
    for (const Path& p : paths) {
        QString why;
        // Each path is navigated again before it is read, because a later word may have made
        // another row of the same table current. For example, after checking TABLE[1].FIELD and
        // TABLE[2].FIELD, row 2 is current, and TABLE[1].FIELD would otherwise print row 2's
        // value.
        Table* t = navigate(db, p, &why);
        const bool wholeTable = !p.steps.isEmpty() && p.steps.back().wholeTable;
        if (p.field) {
            const QVariant v = t->value(t->current(), p.field->name);
            // In JSON each word is a key of one object, so a word given twice appears once. In
            // text, a single field prints its bare value and several fields print PATH=VALUE.
            if (json)
                out.insert(p.text, valueJson(*p.field, v));
            else if (a.words.size() == 1)
                printText(stdout, valueText(*p.field, v)); // one field alone: just its value
            else
                printText(stdout, p.text + u'=' + valueText(*p.field, v));
        } else if (wholeTable) {
            const QString tablePath = p.text;
            QJsonArray rows;
            // A whole table prints every row: in JSON as an array, in text with each row's
            // TABLE[ID]. prefix.
            for (int pos = 0; pos < t->count(); ++pos) {
                if (json)
                    rows.append(rowJson(*t, pos));
                else
                    printRow(*t, pos, rowPrefix(*t, pos, tablePath));
            }
            if (json)
                out.insert(p.text, rows);
        } else {
            // A single row prints its fields, each prefixed with the path and a dot.
            const int pos = t->current();
            if (json)
                out.insert(p.text, rowJson(*t, pos));
            else
                printRow(*t, pos, p.text + u'.');
        }
    }
    if (json)
        printJson(out);
    return kExitOk;
}

int applyAssignments(Database& db, const QStringList& words)
{
    Table& master = db.master();
    // The installation is remembered by its RowId so that its row can be made current again before
    // each change.
    const RowId installation = master.rowId(master.current());
    // The model chooses which value lists typedValue checks against. A model index that is not
    // above zero makes them fall back to the first model that has a list.
    const int modelIndex = ModelIndex(master.text(master.current(), u"_TipoCentrale"));
    struct Change {
        Path path;
        QVariant value;
    };
    // Every assignment is checked before any is made, so bad input changes nothing.
    QList<Change> changes;
    for (const QString& w : words) {
        const qsizetype eq = w.indexOf(u'=');
        // A word with no '=' gives -1 and one with an empty name gives 0. The value is everything
        // after the first '=', so A=b=c gives A the value b=c.
        if (eq <= 0)
            return fail(QStringLiteral("expected FIELD=VALUE or TABLE[ROW].FIELD=VALUE, got %1").arg(w));
        QString why;
        const auto p = parsePath(w.left(eq), &why);
        if (!p)
            return fail(why);
        if (!p->field)
            return fail(QStringLiteral("%1 is not a field (TABLE[ROW].FIELD=VALUE sets one)").arg(w.left(eq)));
        // Navigating here makes sure every named row exists before anything is edited.
        if (!navigate(db, *p, &why))
            return fail(why);
        // A path with no steps names a field of the master row.
        const TableDef& table = p->steps.isEmpty() ? master.def() : *p->steps.back().table;
        if (isReadOnly(table, *p->field))
            return fail(QStringLiteral("%1 is read-only").arg(p->text));
        const auto v = typedValue(table, *p->field, w.mid(eq + 1), modelIndex, &why);
        if (!v)
            return fail(QStringLiteral("%1: %2").arg(p->text, why));
        // A message is a word of the installation's vocabulary; its index follows it.
        if (hasMessageWords(db.table(table.name)) && p->field->name.startsWith(QLatin1String("_Msg"))
            && vocabularyPosition(db, v->toString()) < 0)
            return fail(QStringLiteral("%1: %2 is not a word of the vocabulary (qorctl get --installation ID "
                                       "CDSet_Messaggi lists them)")
                            .arg(p->text, v->toString()));
        // The file keeps the whole text; the panel gets what its field holds, which is said.
        if (p->field->type == FieldType::Text)
            if (const auto held = panelTextLength(db, table.name, p->field->name); held && v->toString().size() > *held)
                printText(stderr, QStringLiteral("qorctl: %1: the panel holds %2 characters of it; it will get \"%3\"")
                                      .arg(p->text)
                                      .arg(*held)
                                      .arg(v->toString().left(*held)));
        // Each change keeps its resolved path and typed value, and nothing has been edited yet.
        // The panel-length notice above only informs: the full text is still stored.
        changes.append({*p, *v});
    }
    for (const Change& c : changes) {
        QString why;
        // The installation's row is made current again before each navigation, so every change
        // starts from the installation that was current when the words were checked.
        master.setCurrent(master.positionOf(installation));
        Table* t = navigate(db, c.path, &why);
        if (!t)
            return fail(why);
        // A change that editValue does not accept ends the command with a message naming the path.
        if (!editValue(*t, t->current(), c.path.field->name, c.value).ok)
            return fail(QStringLiteral("%1: the value was refused").arg(c.path.text));
    }
    return kExitOk;
}

} // namespace qor::cli
