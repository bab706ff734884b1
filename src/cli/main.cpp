// qorctl: the command-line twin of the desktop program.
#include "cli/Commands.h"
#include "cli/ConsoleObserver.h"
#include "cli/ReportCommand.h"
#include "data/LocalTimeZone.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <memory>

namespace {

// The program's warnings reach stderr as qorctl's own messages do; stdout stays for what scripts read.
// Diagnostics turned on with QT_LOGGING_RULES say where they come from.
void printLogMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QString line = QStringLiteral("qorctl: ");
    if ((type == QtDebugMsg || type == QtInfoMsg) && context.category)
        line += QString::fromLatin1(context.category) + QStringLiteral(": ");
    qor::cli::printText(stderr, line + text);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(printLogMessage);
    qor::readLocalTimeZoneOnce();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The report lays out text, which needs fonts and so a GUI application; it never opens a window,
    // so it runs without a display unless another platform is asked for.
    std::unique_ptr<QCoreApplication> app;
    if (qor::cli::needsGuiApplication(args)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The same names as the desktop program, so both find the same per-user data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Telvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("VardexNora_Series"));
    // The libraries' diagnostics stay quiet (QT_LOGGING_RULES brings them back); their warnings are shown.
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.debug=false\nqor.*.info=false"));
    return qor::cli::run(QCoreApplication::arguments().mid(1));
}
