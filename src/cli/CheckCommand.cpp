/*
 * Runs the programming check over the open database and prints every finding, either as one
 * indented JSON array of objects or as one tab-separated line per finding. The return value is the
 * command's exit status: kExitOk when the check finds nothing, kExitDiffers when it finds
 * anything, in either output form.
 */
#include "cli/CheckCommand.h"

#include "cli/CompareCommands.h"
#include "cli/ConsoleObserver.h"
#include "data/ProgrammingCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::cli {

int runCheck(Database& db, const CliArgs& a)
{
    const QList<Finding> findings = checkProgramming(db);
    // With --json each finding becomes one object whose keys match the fields the command's help
    // names, and the array is printed trimmed of the trailing newline toJson adds.
    if (a.has(QStringLiteral("json"))) {
        QJsonArray list;
        for (const Finding& f : findings)
            list.append(QJsonObject{{QStringLiteral("rule"), f.rule},
                                    {QStringLiteral("severity"), severityText(f.severity)},
                                    {QStringLiteral("table"), f.table},
                                    {QStringLiteral("row"), f.row},
                                    {QStringLiteral("field"), f.field},
                                    {QStringLiteral("caption"), f.caption},
                                    {QStringLiteral("page"), f.page},
                                    {QStringLiteral("message"), f.message},
                                    {QStringLiteral("reason"), f.reason}});
        printText(stdout, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)).trimmed());
    } else {
        for (const Finding& f : findings) {
            // A finding with a nonzero row names it inside brackets, so table CDSet_Ingressi, row
            // 2, field _Nome prints as CDSet_Ingressi[2]._Nome; a row of 0 prints just the table
            // and field, as in CDSet_Ingressi._Nome.
            const QString place = f.row ? QStringLiteral("%1[%2].%3").arg(f.table).arg(f.row).arg(f.field)
                                        : QStringLiteral("%1.%2").arg(f.table, f.field);
            printText(stdout, QStringList{severityText(f.severity), f.rule, place, f.message, f.reason}.join(u'\t'));
        }
    }
    // The exit status depends only on the count of findings, not on their severity, so a single
    // warning is enough to return kExitDiffers.
    return findings.isEmpty() ? kExitOk : kExitDiffers;
}

} // namespace qor::cli
