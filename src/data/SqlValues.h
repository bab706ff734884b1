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
// *fits tells whether the column holds what this program writes for the type (an INTEGER in the 32-bit
// range, 0 or 1, a readable date or time text; NULL always fits): anything else means another tool
// damaged the file.
QVariant readSqlValue(sqlite3_stmt* st, int column, FieldType type, bool* fits = nullptr);

} // namespace qor
