#pragma once
// How field values are kept in the database file's columns: integer -> INTEGER, boolean -> INTEGER 0/1,
// text and memo -> TEXT, date -> TEXT YYYY-MM-DD, time -> TEXT HH:MM:SS, date-time -> TEXT
// YYYY-MM-DDTHH:MM:SS, empty -> NULL.

#include "data/Schema.h"

#include <QVariant>

struct sqlite3_stmt;

namespace qor
{

const char* sqlColumnType(FieldType type);
// Binds the value to parameter index (1-based) of the statement.
void bindSqlValue(sqlite3_stmt* st, int index, FieldType type, const QVariant& value);
// Reads column (0-based) of the current result row; NULL and unreadable dates give an empty value.
QVariant readSqlValue(sqlite3_stmt* st, int column, FieldType type);

} // namespace qor
