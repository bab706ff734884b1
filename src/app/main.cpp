// The desktop program: splash, program password, then the register and the editor over the database.
#include "app/ProgramWindows.h"
#include "data/LocalTimeZone.h"
#include "data/ProgramLocale.h"
#include "data/ProgramVersion.h"
#include "data/Settings.h"
#include "register/Artwork.h"
#include "register/Prompter.h"
#include "register/Startup.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before any window system is needed, so it works on a machine without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("qor %s\n", qor::versionNumberText().toUtf8().constData());
            return 0;
        }
    }
    qor::readLocalTimeZoneOnce();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Telvaro"));
    QApplication::setApplicationName(QStringLiteral("VardexNora_Series"));
    QApplication::setWindowIcon(qor::programIcon());
    // Windows come and go (splash, log-in, register, editor); the program ends only when told to.
    QApplication::setQuitOnLastWindowClosed(false);
    // Dates and numbers that the program gives no format for (date pickers, spin boxes) read in its
    // language too; the panel's date and time texts keep the computer's own separators.
    QLocale::setDefault(qor::programLocale());
    // File dialogs and Qt's own buttons speak the program's language where Qt's translations are installed.
    const std::unique_ptr<QTranslator> qtTexts = qor::standardDialogTexts();
    if (qtTexts)
        QApplication::installTranslator(qtTexts.get());

    qor::Settings settings;
    qor::ProgramWindows windows;
    qor::Startup startup(settings, windows);
    QObject::connect(&startup, &qor::Startup::exitRequested, &app, [](int code) { QCoreApplication::exit(code); });
    startup.start();
    return app.exec();
}
