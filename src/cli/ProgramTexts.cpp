/*
 * Turns program texts into qorctl's stderr lines. englishMeaning looks a text up by its start in a
 * fixed table. stderrText normalises line ends, drops trailing blank lines, adds the meaning to
 * the first line and prefixes every line. printDiagnostic writes that result.
 */
#include "cli/ProgramTexts.h"

#include <QStringList>

namespace qor::cli {

namespace {

struct Meaning {
    const char* start; // the program text, or the start of it that is always the same
    const char* english;
};

// The program's texts qorctl passes on: the password, the panel's closing messages, the connection.
constexpr Meaning kMeanings[] = {
    {"Neteisingas slaptazodis", "wrong password"},
    {"Iveskite slaptazodi", "program password"},
    {"Iveskite centrales duomenis", "set the panel's identifier and codes: _Net_IDCode, _PswInstallatore, "
                                    "_PswTeleGestione"},
    {"Atlikta", "done"},
    {"Nutraukta", "stopped"},
    {"nutraukta", "stopped"},
    {"Ispejimas, vartotojas naudojasi klaviatura", "a user is at the keypad; try again later"},
    {"Ispejimas, neijungtas nuotolinis prisijungimas", "remote access is off on the panel, or not allowed"},
    {"Neteisingi duomenys", "the panel refused the data"},
    {"Sistema neatsako", "the relay does not answer"},
    {"Centrale neatsako", "the panel does not answer"},
    {"ISPEJIMAS, NAUDOJAMA KITA KONFIGURACIJA", "the panel is another model than the installation"},
    {"Nuskaityta tik dalis duomenu", "only part of the data was read"},
    {"rysys nutruko", "the link was lost"},
    {"centrale neatsake prisijungiant", "the panel did not answer the login"},
    {"laukiama, kol kita programa baigs", "waiting for another program to finish with the file"},
};

constexpr QLatin1StringView kPrefix("qorctl: ");

} // namespace

QString englishMeaning(const QString& programText)
{
    // Entries are tried in table order and the first matching start wins, so an entry whose start
    // begins with an earlier entry's start is never reached.
    for (const Meaning& m : kMeanings)
        if (programText.startsWith(QLatin1StringView(m.start)))
            return QString::fromLatin1(m.english);
    return {};
}

QString stderrText(const QString& text)
{
    // Text that already carries the prefix passes through unchanged, so qorctl's own messages are
    // neither prefixed nor annotated a second time.
    if (text.startsWith(kPrefix))
        return text;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    QStringList lines = t.split(u'\n');
    // For example "Atlikta\r\n" becomes "Atlikta\n", splits into "Atlikta" and an empty line,
    // loses the empty one, and is printed as "qorctl: Atlikta (done)".
    while (lines.size() > 1 && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // The lookup uses the whole normalised text, so its start, which is the first line, decides
    // the meaning.
    if (const QString english = englishMeaning(t); !english.isEmpty())
        lines.first() += QStringLiteral(" (%1)").arg(english);
    for (QString& line : lines)
        line.prepend(kPrefix);
    return lines.join(u'\n');
}

void printDiagnostic(const QString& text)
{
    // The joined lines end without a newline, so one is added here.
    const QByteArray bytes = stderrText(text).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace qor::cli
