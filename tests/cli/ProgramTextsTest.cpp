// qorctl's stderr speaks one rule: every line is marked as qorctl's, and the program's own texts keep
// their words with the English meaning beside them.

#include "cli/ProgramTexts.h"

#include <gtest/gtest.h>

using namespace qor::cli;

TEST(ProgramTexts, EveryStderrLineIsQorctlsAndProgramTextsCarryTheirMeaning)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Neteisingas slaptazodis", "qorctl: Neteisingas slaptazodis (wrong password)"},
        // A panel's message of several lines, with the line ends the panel dialogs use.
        {"Centrale neatsako!!!\r\nNepavyko prisijungti.",
         "qorctl: Centrale neatsako!!! (the panel does not answer)\nqorctl: Nepavyko prisijungti."},
        {"Nutraukta\r\nnutraukta: IVESTYS 3\r\n", "qorctl: Nutraukta (stopped)\nqorctl: nutraukta: IVESTYS 3"},
        // qorctl's own English messages get the mark only, once.
        {"no connection chosen", "qorctl: no connection chosen"},
        {"qorctl: already marked", "qorctl: already marked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stderrText(QString::fromLatin1(c.text)), QString::fromLatin1(c.shown));
    }
    EXPECT_TRUE(englishMeaning(QStringLiteral("Atlikta")) == QStringLiteral("done"));
    EXPECT_TRUE(englishMeaning(QStringLiteral("ATLIKTA")).isEmpty()) << "matched as the program writes it";
}
