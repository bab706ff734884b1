/*
 * Runs find. parseFieldSearch turns the single FIELD=VALUE word into a search, and
 * findInstallations fills the list of installations with the places in each where the value was
 * found. The list is printed as tab-separated lines or as JSON. A parse or search error is printed
 * on stderr and gives kExitBadInput; an empty result gives kExitDiffers, and any match gives
 * kExitOk.
 */
#include "cli/FindCommand.h"

#include "cli/CompareCommands.h"
#include "cli/ConsoleObserver.h"
#include "data/DatabaseFile.h"
#include "data/InstallationSearch.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

namespace qor::cli {

namespace {

// Formats a found value by the searched field's type: integers and booleans as JSON values, and
// dates and times in ISO 8601. Date-times print as yyyy-MM-ddTHH:mm:ss, with no zone or
// milliseconds, and anything else as text.
QJsonValue valueJson(FieldType type, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    switch (type) {
    case FieldType::Integer: return v.toInt();
    case FieldType::Boolean: return v.toBool();
    case FieldType::Date: return v.toDate().toString(Qt::ISODate);
    case FieldType::Time: return v.toTime().toString(Qt::ISODate);
    case FieldType::DateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    default: return v.toString();
    }
}

} // namespace

int runFind(Database& db, DatabaseFile& file, const CliArgs& a)
{
    if (a.words.size() != 1) {
        printText(stderr, QStringLiteral("qorctl: find takes one FIELD=VALUE"));
        return kExitBadInput;
    }
    QString why;
    const auto search = parseFieldSearch(a.words.front(), &why);
    if (!search) {
        printText(stderr, QStringLiteral("qorctl: ") + why);
        return kExitBadInput;
    }
    QList<FoundInstallation> found;
    if (!findInstallations(file, db, *search, found, &why)) {
        printText(stderr, QStringLiteral("qorctl: ") + why);
        return kExitBadInput;
    }
    // The search holds its table and field as indices into schemaTables(); that field's type
    // formats every found value.
    const FieldType type = schemaTables()[size_t(search->table)].fields[size_t(search->field)].type;
    if (a.flags.contains(QStringLiteral("json"))) {
        QJsonArray list;
        for (const FoundInstallation& f : found) {
            QJsonArray matches;
            // row is the _ID of the deepest row on the place's path, or 0 when the place carries
            // no row ids.
            for (const FoundPlace& p : f.places)
                matches.append(QJsonObject{{QStringLiteral("path"), p.path},
                                           {QStringLiteral("table"), search->tableName},
                                           {QStringLiteral("row"), p.ids.isEmpty() ? 0 : p.ids.back()},
                                           {QStringLiteral("field"), search->fieldName},
                                           {QStringLiteral("caption"), search->caption},
                                           {QStringLiteral("value"), valueJson(type, p.value)}});
            list.append(QJsonObject{{QStringLiteral("_ID"), f.id},
                                    {QStringLiteral("_NomeCliente"), f.name},
                                    {QStringLiteral("_TipoCentrale"), f.model},
                                    {QStringLiteral("matches"), matches}});
        }
        // An empty result prints [] on one line. trimmed drops the trailing newline toJson leaves.
        printText(stdout, QString::fromUtf8(QJsonDocument(list).toJson(list.isEmpty() ? QJsonDocument::Compact
                                                                                    : QJsonDocument::Indented))
                              .trimmed());
    } else {
        for (const FoundInstallation& f : found) {
            QStringList where;
            for (const FoundPlace& p : f.places)
                where << p.path;
            // Text mode prints one line per installation: its _ID, the client name and the
            // comma-separated paths of its matches.
            printText(stdout, QStringList{QString::number(f.id), f.name, where.join(QStringLiteral(", "))}.join(u'\t'));
        }
    }
    return found.isEmpty() ? kExitDiffers : kExitOk;
}

} // namespace qor::cli
