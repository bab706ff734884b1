/*
 * Runs the history commands for the installation that is current in the master table. runHistory
 * lists the entries, newest first, or with --show hands over to showChanges for one entry's
 * changes, optionally against another entry. runRestore brings the installation back to an entry.
 * Every read and restore goes through DatabaseFile, and when a call fails its errorText becomes
 * the message. --show-codes decides whether secret values are shown, and --json switches both the
 * list and the changes to JSON.
 */
#include "cli/HistoryCommands.h"

#include "cli/ConsoleObserver.h"
#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/History.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace qor::cli {

namespace {

// The upper id bound of a read that covers every entry, from 0 up to the largest qint64.
constexpr qint64 kAllEntries = std::numeric_limits<qint64>::max();

int fail(const QString& text)
{
    printText(stderr, QStringLiteral("qorctl: ") + text);
    return kExitBadInput;
}

RowId currentInstallation(Database& db)
{
    // With no current row, the installation is 0.
    const int pos = db.master().current();
    return pos < 0 ? 0 : db.master().rowId(pos);
}

std::optional<qint64> entryOption(const CliArgs& a, const QString& name)
{
    // Reads --NAME as an entry id of 1 or more. A missing, non-numeric or smaller value prints the
    // message here and gives nothing, so callers return kExitBadInput without printing again.
    bool ok = false;
    const qint64 id = a.value(name).toLongLong(&ok);
    if (!ok || id < 1) {
        fail(QStringLiteral("--%1 takes a history entry's id (qorctl history lists them)").arg(name));
        return std::nullopt;
    }
    return id;
}

QString localTime(const QDateTime& utc)
{
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int showChanges(DatabaseFile& file, RowId installation, const CliArgs& a)
{
    const auto entry = entryOption(a, QStringLiteral("show"));
    if (!entry)
        return kExitBadInput;
    // against stays 0 when --against is not given, and the JSON carries against only when it was.
    qint64 against = 0;
    if (a.values.contains(QStringLiteral("against"))) {
        const auto other = entryOption(a, QStringLiteral("against"));
        if (!other)
            return kExitBadInput;
        against = *other;
    }
    std::vector<HistoryChange> changes;
    std::vector<HistoryEntry> head;
    // Both the difference and the entry's own heading are read; reading from the entry to itself
    // gives the heading, and an empty result counts as a failure.
    if (!file.historyDifference(installation, *entry, against, changes) ||
        !file.readHistory(installation, *entry, *entry, false, head) || head.empty())
        return fail(file.errorText());
    const bool showCodes = a.flags.contains(QStringLiteral("show-codes"));
    const QList<HistoryLine> lines = historyLines(changes);
    if (a.flags.contains(QStringLiteral("json"))) {
        QJsonObject o = historyJson(head.front(), lines, showCodes);
        if (against > 0)
            o.insert(QStringLiteral("against"), against);
        printText(stdout, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
        return kExitOk;
    }
    for (const HistoryLine& l : lines) {
        // Changes to CDSet_Vardex print as the bare field name; all others print as
        // TABLE[ROW].FIELD.
        const QString place = l.table == QLatin1String("CDSet_Vardex")
                                  ? l.field
                                  : QStringLiteral("%1[%2].%3").arg(l.table).arg(l.row).arg(l.field);
        printText(stdout, QStringLiteral("%1: %2 -> %3\t%4")
                              .arg(place, historyValueText(l.before, l.secret, showCodes),
                                   historyValueText(l.after, l.secret, showCodes), l.caption));
    }
    return kExitOk;
}

} // namespace

int runHistory(Database& db, DatabaseFile& file, const CliArgs& a)
{
    const RowId installation = currentInstallation(db);
    // --against without --show is refused before anything is read.
    if (a.values.contains(QStringLiteral("against")) && !a.values.contains(QStringLiteral("show")))
        return fail(QStringLiteral("--against needs --show ENTRY"));
    if (a.values.contains(QStringLiteral("show")))
        return showChanges(file, installation, a);
    std::vector<HistoryEntry> entries;
    const bool json = a.flags.contains(QStringLiteral("json"));
    // The list names what each entry changed only in JSON, which carries the changes themselves.
    if (!file.readHistory(installation, 0, kAllEntries, json, entries))
        return fail(file.errorText());
    const bool showCodes = a.flags.contains(QStringLiteral("show-codes"));
    if (json) {
        QJsonArray out;
        // Entries are printed in the reverse of the order readHistory returns them.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            out.append(historyJson(*it, historyLines(it->changes), showCodes));
        printText(stdout, QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)).trimmed());
        return kExitOk;
    }
    // Each text line holds the id, local time, who, kind and number of changes, tab-separated.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        printText(stdout, QStringLiteral("%1\t%2\t%3\t%4\t%5")
                              .arg(it->id)
                              .arg(localTime(it->when), it->who, it->kind)
                              .arg(it->changeCount));
    return kExitOk;
}

int runRestore(Database& db, DatabaseFile& file, const CliArgs& a)
{
    // --to is checked here so that a missing value gets its own message before entryOption's.
    if (!a.values.contains(QStringLiteral("to")))
        return fail(QStringLiteral("--to ENTRY is required (qorctl history lists the entries)"));
    const auto entry = entryOption(a, QStringLiteral("to"));
    if (!entry)
        return kExitBadInput;
    ChangeSet changes;
    if (!file.restoreInstallation(db, currentInstallation(db), *entry, &changes))
        return fail(file.errorText());
    // Restoring to a state the installation is already in changes nothing. That is said on stderr,
    // and the command still exits with kExitOk.
    if (changes.isEmpty())
        printText(stderr, QStringLiteral("qorctl: the installation is as it was at entry %1 already").arg(*entry));
    return kExitOk;
}

} // namespace qor::cli
