/*
 * Converts values of the program's field types to and from SQLite statement parameters and result
 * columns. bindSqlValue writes a value in the column formats, and readSqlValue reads one back.
 * Through fits, readSqlValue also reports whether the stored value is what bindSqlValue would have
 * written. Dates and times use the same three text formats in both directions.
 */
#include "data/SqlValues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <limits>
#include <sqlite3.h>

namespace qor
{

namespace
{

// One format is used both to write and to parse, so stored times keep whole seconds only.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

void bindText(sqlite3_stmt* st, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this function returns.
    sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* st, int column)
{
    // The text is fetched before the byte count, so the count is the length of the text form. A
    // NULL column gives an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(st, column));
}

QVariant validOrEmpty(const QVariant& v, bool valid)
{
    return valid ? v : QVariant();
}

} // namespace

const char* sqlColumnType(FieldType type)
{
    // Only integer and boolean fields get INTEGER columns; dates and times are TEXT in the formats
    // above.
    switch (type) {
    case FieldType::Integer:
    case FieldType::Boolean:
        return "INTEGER";
    default:
        return "TEXT";
    }
}

void bindSqlValue(sqlite3_stmt* st, int index, FieldType type, const QVariant& v)
{
    // An invalid or null variant binds NULL whatever the type.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (type) {
    case FieldType::Integer:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    case FieldType::Boolean:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        return;
    case FieldType::Date: {
        const QDate d = v.toDate();
        // An unreadable date binds NULL rather than an empty text; the time and date-time cases
        // below do the same.
        d.isValid() ? bindText(st, index, d.toString(kDateFormat)) : void(sqlite3_bind_null(st, index));
        return;
    }
    case FieldType::Time: {
        const QTime t = v.toTime();
        t.isValid() ? bindText(st, index, t.toString(kTimeFormat)) : void(sqlite3_bind_null(st, index));
        return;
    }
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        dt.isValid() ? bindText(st, index, dt.toString(kDateTimeFormat)) : void(sqlite3_bind_null(st, index));
        return;
    }
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Nested:
        bindText(st, index, v.toString());
        return;
    }
}

QVariant readSqlValue(sqlite3_stmt* st, int column, FieldType type, bool* fits)
{
    const int stored = sqlite3_column_type(st, column);
    bool ignored = true;
    // fits may be null; the checks then write to a local.
    bool& ok = fits ? *fits : ignored;
    ok = true;
    // NULL fits every type and reads as an empty value.
    if (stored == SQLITE_NULL)
        return {};
    switch (type) {
    case FieldType::Integer: {
        const qint64 v = sqlite3_column_int64(st, column);
        // Text in an integer column is converted by SQLite but does not fit. 3000000000 is stored
        // as INTEGER, yet it lies above 2147483647, so it does not fit either.
        ok = stored == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        return int(v);
    }
    case FieldType::Boolean: {
        const qint64 v = sqlite3_column_int64(st, column);
        // A stored 2 reads as true but does not fit.
        ok = stored == SQLITE_INTEGER && (v == 0 || v == 1);
        return v != 0;
    }
    case FieldType::Date: {
        const QDate d = QDate::fromString(columnText(st, column), kDateFormat);
        // A text that parses still does not fit when it is stored with another type.
        ok = stored == SQLITE_TEXT && d.isValid();
        return validOrEmpty(d, d.isValid());
    }
    case FieldType::Time: {
        const QTime t = QTime::fromString(columnText(st, column), kTimeFormat);
        ok = stored == SQLITE_TEXT && t.isValid();
        return validOrEmpty(t, t.isValid());
    }
    case FieldType::DateTime: {
        const QDateTime dt = QDateTime::fromString(columnText(st, column), kDateTimeFormat);
        ok = stored == SQLITE_TEXT && dt.isValid();
        return validOrEmpty(dt, dt.isValid());
    }
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Nested:
        // Text fields fit whatever the stored type, because SQLite converts the value to text.
        return columnText(st, column);
    }
    return {};
}

} // namespace qor
