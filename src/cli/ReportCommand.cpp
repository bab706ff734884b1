/*
 * Decides whether a command line needs a GUI application, checks the report's --out option, and
 * writes the report with the flags chosen.
 */
#include "cli/ReportCommand.h"

#include "cli/CliArgs.h"
#include "cli/ConsoleObserver.h"
#include "report/ConfigurationReport.h"

#include <QFileInfo>

namespace qor::cli {

bool needsGuiApplication(const QStringList& args)
{
    QString error;
    const auto parsed = parseArgs(args, &error);
    // A command line that does not parse, or that asks for help, gets a plain core application.
    return parsed && parsed->command == QLatin1String("report") && !parsed->has(QStringLiteral("help"));
}

bool checkReportOptions(const CliArgs& a, QString* error)
{
    const QString out = a.value(QStringLiteral("out"));
    if (out.isEmpty()) {
        *error = QStringLiteral("--out FILE.pdf or FILE.html is required");
        return false;
    }
    // The suffix is lowercased, so "Plan.PDF" passes; QFileInfo takes the part after the last dot,
    // so "a.tar.html" counts as html.
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (suffix != u"pdf" && suffix != u"html" && suffix != u"htm") {
        *error = QStringLiteral("--out must name a .pdf or .html file");
        return false;
    }
    return true;
}

int runReport(Database& db, const CliArgs& a)
{
    // The three flags map one to one onto ReportOptions; when writeReport fails, its reason is
    // printed and the exit status is kExitBadInput.
    ReportOptions options;
    options.showCodes = a.flags.contains(QStringLiteral("show-codes"));
    options.withLog = a.flags.contains(QStringLiteral("with-log"));
    options.changedOnly = a.flags.contains(QStringLiteral("changed-only"));
    QString error;
    if (!writeReport(db, options, a.value(QStringLiteral("out")), &error)) {
        printText(stderr, QStringLiteral("qorctl: ") + error);
        return kExitBadInput;
    }
    return kExitOk;
}

} // namespace qor::cli
