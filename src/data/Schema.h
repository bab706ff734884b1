#pragma once
// The description of every table of the configuration database. Everything else (the SQL of the
// file, the in-memory tables, the editor's column types, the field rules' hooks) is driven by it.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <vector>

namespace qor {

enum class FieldType : quint8 {
    Integer,  // 32-bit signed
    Boolean,
    Text,     // up to FieldDef::size characters
    Memo,     // text of any length
    Date,
    Time,
    DateTime,
    Nested,   // the rows of another table; no column in the file
};

struct FieldDef {
    QString name;          // stored name, e.g. "_Nome" (case kept)
    FieldType type = FieldType::Integer;
    int size = 0;          // maximum characters of a Text field, 0 otherwise
    QVariant defaultValue; // declared default of a newly inserted row; invalid when none
    QString inputPattern;  // regular expression a value typed by the user must match fully; empty = free
    bool upperCase = false; // typed letters are turned to upper case before the pattern is checked
    int minValue = 0;      // allowed range, checked on user input when hasRange
    int maxValue = 0;
    bool hasRange = false;
    QString nestedTable;   // program name of the nested table, for Nested fields
    QString programName;   // the program's name of the field when it is not table name + stored name
    bool storedOnly = false; // kept in the file and the grids; no rule reads or writes it
    // A code or password: kept as it is in the file and on the wire, but everything that shows values
    // outside the editor (report, qorctl output, compare lists, logs) masks it unless codes are asked for.
    bool secret = false;
};

struct TableDef {
    QString name;          // program name, e.g. "CDSet_Ingressi"
    QString parent;        // program name of the owning table; empty for the master table
    QString parentField;   // nested field of the parent that holds this table, e.g. "_Ingressi"
    QString orderField;    // "_ID", or "_DataOra1" for the event log
    std::vector<FieldDef> fields; // in stored order, nested fields included

    int fieldIndex(QStringView field) const; // -1 when the table has no such field
    const FieldDef* field(QStringView field) const;
};

// All 39 tables in schema order: the master table first, every parent before its children.
const std::vector<TableDef>& schemaTables();
const TableDef* findTableDef(QStringView name);
int tableIndex(QStringView name); // position in schemaTables(), -1 when unknown

// What a secret field reads as where codes are not shown.
QString secretMask();

// Stops the program with a message naming the table or field the code asked for. Table and field
// names are written into the code, so an unknown one is a fault of the program: it must never read
// an empty value or drop a write silently, in any build. table is empty when the table is unknown.
[[noreturn]] void unknownSchemaName(QStringView table, QStringView field);

} // namespace qor
