/*
 * Builds the full table list once per process: the core tables, then the module tables, plus a
 * hash from each table's program name to its position. It then fills in each table's parent and
 * parent field from the nested fields that point at it. Name lookups go through that hash. A
 * nested field naming a table that is not in the list stops the program through unknownSchemaName.
 */
#include "data/Schema.h"

#include "data/SchemaTables.h"

#include <QHash>

namespace qor {

// Scans the fields in stored order and compares names exactly, so case counts. With a repeated
// name the first one wins.
int TableDef::fieldIndex(QStringView field) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == field)
            return int(i);
    }
    return -1;
}

const FieldDef* TableDef::field(QStringView field) const
{
    const int i = fieldIndex(field);
    return i < 0 ? nullptr : &fields[size_t(i)];
}

namespace {

struct Schema {
    std::vector<TableDef> tables;
    QHash<QString, int> index;
};

// A repeated table name would leave the hash pointing at the later table, because QHash::insert
// replaces the earlier value.
Schema buildSchema()
{
    Schema s;
    s.tables = schemadef::coreTables();
    std::vector<TableDef> more = schemadef::moduleTables();
    s.tables.insert(s.tables.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));

    for (size_t i = 0; i < s.tables.size(); ++i)
        s.index.insert(s.tables[i].name, int(i));

    // Each table's owner is the table whose nested field holds it; the tables are listed so that
    // an owner always comes first.
    for (const TableDef& owner : s.tables) {
        for (const FieldDef& f : owner.fields) {
            if (f.type != FieldType::Nested)
                continue;
            const auto it = s.index.constFind(f.nestedTable);
            // unknownSchemaName never returns, so the end iterator is never dereferenced below. An
            // empty table argument makes it report a table rather than a field.
            if (it == s.index.constEnd())
                unknownSchemaName({}, f.nestedTable);
            // Checked only in builds where Q_ASSERT is active: a table may be held by one nested
            // field only.
            Q_ASSERT(s.tables[size_t(*it)].parent.isEmpty());
            TableDef& child = s.tables[size_t(*it)];
            child.parent = owner.name;
            child.parentField = f.name;
        }
    }
    return s;
}

const Schema& schema()
{
    // A function-local static is built on the first call and then shared. C++ makes that first
    // initialisation happen once even across threads.
    static const Schema s = buildSchema();
    return s;
}

} // namespace

const std::vector<TableDef>& schemaTables()
{
    return schema().tables;
}

int tableIndex(QStringView name)
{
    const Schema& s = schema();
    // QHash lookups by QStringView arrive only in Qt 6.5; the 39 names are short, so build a key.
    return s.index.value(name.toString(), -1);
}

QString secretMask()
{
    return QStringLiteral("******");
}

void unknownSchemaName(QStringView table, QStringView field)
{
    // qFatal ends the program, so the second message is reached only when a table name was given.
    if (table.isEmpty())
        qFatal("unknown table %s", qPrintable(field.toString()));
    qFatal("unknown field %s of table %s", qPrintable(field.toString()), qPrintable(table.toString()));
}

const TableDef* findTableDef(QStringView name)
{
    // An unknown name (-1) gives nullptr and not a reference into the list.
    const int i = tableIndex(name);
    return i < 0 ? nullptr : &schemaTables()[size_t(i)];
}

} // namespace qor
