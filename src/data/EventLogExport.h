#pragma once
// The event-log export file, written by the editor and by qorctl alike: a heading line and one line
// per event, every value followed by ";" and every line ended by CR LF.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QDateTime;

namespace qor
{

class Table;

// The log grid's captions over its number, type, description, object, read-flag and date-time
// columns, in the file's order; the heading when there is no grid to take them from.
QStringList eventLogHeadings();

// A date-time as the export writes it: the locale's short date, a space, and hours, minutes and
// seconds of two digits each joined by the locale's time separator. Empty when invalid.
QString eventLogDateTimeText(const QDateTime& dt);

// Every row of the log, first to last.
QList<int> allEventLogRows(const Table& log);

// The file's text: the headings, then one line for each position in `rows`, in that order (the
// editor passes the rows its filter shows, in the order shown). A line holds _ID, _Categoria1,
// _IDEvento1, _Arg1, _DataOra1 and _Reading1 (when that is text, integer or date-time) in the
// table's field order.
QByteArray eventLogExportText(const Table& log, const QList<int>& rows, const QStringList& headings);

// Writes that text to path. The old file is replaced only once the new one is complete; on failure it
// stays as it was and *error gets the message.
bool exportEventLog(const Table& log, const QList<int>& rows, const QStringList& headings,
                    const QString& path, QString* error);

} // namespace qor
