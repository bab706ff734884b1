#pragma once
// The event-log export file: a heading line of the log grid's captions and one line per event,
// every value followed by ";".

#include <QString>

namespace qor {

class Table;

// The whole file's text for the event log table (CDSet_Log) of the open installation.
QString eventLogExportText(Table& log);
// Writes it to path, replacing the file. False with *error when the file cannot be written.
bool exportEventLog(Table& log, const QString& path, QString* error);

} // namespace qor
