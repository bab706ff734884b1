#pragma once
// A template as the database keeps it, in the bookkeeping table __template: one row per name, the values
// as one JSON object of path -> value (see Templates.h), so that other tools can read it as plain SQL.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace qor {

struct TemplateRecord {
    QString name;
    int model = 0;     // model index 1..7
    QByteArray values; // JSON object: {"path": value, ...}
    QString savedBy;   // user@computer (and the server login on a server)
    QDateTime savedAt; // UTC
};

} // namespace qor
