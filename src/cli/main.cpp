// qorctl: the command-line twin of the desktop program.
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QLoggingCategory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The same names as the desktop program, so both find the same per-user data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Telvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("VardexNora_Series"));
    // Diagnostics of the libraries stay quiet: the commands give their own one-line messages
    // (QT_LOGGING_RULES brings them back).
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.debug=false\nqor.*.info=false\nqor.*.warning=false"));
    return qor::cli::run(QCoreApplication::arguments().mid(1));
}
