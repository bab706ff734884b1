// qorctl: the command-line twin of the desktop program.
#include "cli/Commands.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The same names as the desktop program, so both find the same per-user data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Telvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("VardexNora_Series"));
    return qor::cli::run(QCoreApplication::arguments().mid(1));
}
