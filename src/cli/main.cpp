// qorctl: the command-line twin of the desktop program.
#include "cli/Commands.h"
#include "cli/ReportCommand.h"
#include "data/LocalTimeZone.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <memory>

int main(int argc, char** argv)
{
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
    // Diagnostics of the libraries stay quiet: the commands give their own one-line messages
    // (QT_LOGGING_RULES brings them back).
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.debug=false\nqor.*.info=false\nqor.*.warning=false"));
    return qor::cli::run(QCoreApplication::arguments().mid(1));
}
