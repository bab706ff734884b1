// The fixed texts of a new installation: the Contact ID events, the system and 4+2 events, the
// days and the two word vocabularies.

#include "data/NewInstallation.h"
#include "data/NewInstallationTables.h"

namespace qor {

namespace {

// Words 1..186 of the vocabulary of models 1..3.
const char* const kFirstWords[] = {
    "MASKAVIMAS", "DEGIMAS", "IJUNGTA", "VEIKIA", "VANDUO", "AGRESIJA", "MAITINIMAS", "POTVYNIS",
    "ALIARMAS", "AUKSTAS", "ADMINISTRACIJA", "IEJIMAS", "KAMPAS", "ATIDARYTA", "PRIEINAMA", "ATIDARYMAS",
    "SRITIS", "STABDYTI", "LIFTAS", "VASARNAMIS", "AKTYVUS", "AKTYVAVIMAS", "IJUNGTA", "MIEGAMASIS",
    "BALKONAS", "BARJERAS", "PASUKIMAS", "ZEMAS", "AKUMULIATORIUS", "BLOKUOTI", "DEZE", "KATILAS",
    "KAMBARYS", "MAZAS KAMBARYS", "PRUDAS", "VARTAI", "LAIPTINE", "SISTEMA", "CENTRINIS", "UZRAKTAS",
    "UZDARYTA", "PENKTAS", "RYSYS", "KONDICIONIERIUS", "SALDIKLIS", "KONTAKTAS", "KORIDORIUS", "VIRTUVE",
    "PRIEKINIS", "SASKAITA", "DESINYS", "GALE", "ISJUNGTA", "NUTILDYTA", "ISJUGTA", "DU", "IEJIMAS",
    "KLAIDA", "RYTAI", "PASIRINKTAS 2", "LANGAS", "DUMINIS", "SAUGIKLIAI", "GARAZAS", "GAISRAS",
    "PAGRINDINIS", "SODAS", "DIENA", "GERAS", "GRUPE", "NEPAVYKO", "GEDIMAS", "ZAIBAS", "UGNIS",
    "INERCINIS", "IVESTIS", "ITERPTAS", "VIDINIS", "DREKINIMAS", "LABORATORIJA", "SKALBYKLA", "LINIJA",
    "VIETINIS", "DIENINIS", "SANDELYS", "MAGNETINIS", "SABOTAZAS", "MATINIS", "MASKAVIMAS", "MODULIAI",
    "MODULIS", "PARDUOTUVE", "SIAURE", "NAKTIS", "PASIRINKTAS 1", "DEVINTAS", "SKAICIUS", "DIRBTUVES",
    "GERAI", "ASTUNTAS", "VAKARAI", "MASTER", "SALE", "PARKINGAS", "SRITIS", "SRITIS 1", "SRITIS 2",
    "SRITIS 3", "SRITIS 4", "SRITIS 5", "SRITIS 6", "SRITIS 7", "SRITIS 8", "AUKSTAS", "PASILIKTI",
    "PERIODINIS", "UZDENGTAS", "PLANAS", "MAZAS", "SUMAZINTAS", "BASEINAS", "POMPA", "DURYS", "BARIKADA",
    "DURYS", "PAGRINDINIS", "GAMYBA", "KETVIRTAS", "BELAIDIS", "VEDINIMAS", "APIPLESIMAS", "RECEPCIJA",
    "UZDARAS", "ATSTATYTI", "TINKLAS", "ATGAL", "ATVIRAS", "UZDARAS", "ATSTATYTI", "SILDYMAS", "SVETAINE",
    "SKALE", "ANTRAS", "SEKRETORIATAS", "SESTAS", "RUSYS", "JUTIKLIS", "SEPTINTAS", "KAIRE", "SIRENA",
    "PAGALBA", "PANIKA", "LIKTI", "LOFTAS", "VIRS", "PO", "ISJUNGTA", "ISJUNGTI", "SUSTABDYTA", "KAMBARYS",
    "MOKYKLA", "PIETUS", "RYSYS", "SABOTAZAS", "PAVESINE", "KLAVIATURA", "KAVINE", "INZINERINIS", "KAMERA",
    "TEMPERATURA", "UZUOLAIDA", "ZEME", "TERASA", "GRINDYS", "STOGAS", "VISOS SRITYS", "TRECIAS", "OFISAS",
    "PIRMAS", "ISVESTIS", "GREITAS", "GALERIJA", "DURYS", "SPINTA", "BARJERAI", "NULINIS",
};

// The second vocabulary (models 4..7) leaves these words of the first out (numbered from 1) and
// starts its remaining words at number 31; its words 1..30 are empty.
const int kWordsLeftOut[] = {5, 7, 11, 18, 28, 43, 50, 58, 59, 63, 80, 82, 91, 93, 97, 101, 103, 104, 116, 122, 127, 130, 133, 137, 139, 151, 162, 163, 168, 181};
// The second vocabulary is padded with empty entries until it holds this many, so its first kept
// word is number 31.
constexpr int kSecondFirstWord = 31;

// Converts each Latin-1 literal to a QString, keeping order, for the event and day lists below.
QStringList fromLatin1(std::initializer_list<const char*> texts)
{
    QStringList list;
    list.reserve(qsizetype(texts.size()));
    for (const char* t : texts)
        list << QString::fromLatin1(t);
    return list;
}

} // namespace

const QStringList& firstVocabulary()
{
    // Built once, on first call, into a function-local static; entry 0 is "-" and kFirstWords[n-1]
    // becomes entry n, so word numbers match list indexes.
    static const QStringList words = [] {
        QStringList w{QStringLiteral("-")};
        for (const char* t : kFirstWords)
            w << QString::fromLatin1(t);
        return w;
    }();
    return words;
}

const QStringList& secondVocabulary()
{
    // Built once from firstVocabulary: "-", thirty empty entries for numbers 1..30, then the first
    // vocabulary's words in order without the left-out ones.
    static const QStringList words = [] {
        const QStringList& first = firstVocabulary();
        QStringList w{QStringLiteral("-")};
        while (w.size() < kSecondFirstWord)
            w << QString();
        // One pointer walks kWordsLeftOut alongside n and only the next left-out number is
        // compared, so the list must stay ascending. Example: words 1..4 become 31..34, word 5 is
        // skipped, word 6 becomes 35.
        const int* out = std::begin(kWordsLeftOut);
        for (int n = 1; n < first.size(); ++n) {
            if (out != std::end(kWordsLeftOut) && *out == n) {
                ++out;
                continue;
            }
            // Thirty numbers are left out and thirty empty entries were added, so the second list
            // ends up as long as the first.
            w << first.at(n);
        }
        return w;
    }();
    return words;
}

namespace defaults {

const std::vector<ContactIdEvent>& contactIdEvents()
{
    // addReporting gives fixed row i entry i-1, writing the code as decimal text.
    static const std::vector<ContactIdEvent> events{
        {"SIRENA", 320},
        {"IVESTIES SABOTAZAS", 137},
        {"NERA AC", 301},
        {"ISSIKROVES AKUMULIATORIUS", 309},
        {"NERA GSM", 351},
        {"SISTEMOS IJ/ISJ", 401},
        {"NUOTOLINIS IJ/ISJ", 407},
        {"LAIKMATIS IJ/ISJ", 403},
        {"TESTAS", 602},
        {"RF TRIUKSMAI", 344},
        {"ISSIKROVE BELAIDZIO IREN. BATERIJA", 384},
        {"NERA RYSIO SU BELAIDZIU IREN.", 381},
        {"BELAIDZIO IREN. SABOTAZAS", 383},
        {"MODULIU SABOTAZAS", 341},
        {"PROGRAMAVIMAS", 627},
        {"PERKROVIMAS", 305},
        {"NETEISINGAS KODAS", 461},
        {"ISJUNGTA ZONA", 570},
        {"UZPUOLIMAS", 122},
        {"PANIKA", 120},
        {"SISTEMINIS GEDIMAS", 150},
        {"IVYKIU ATMINTIES ATSTATYMAS", 621},
        {"PILNAS ATSTATYMAS", 313},
        {"TELEFONO LINIJA", 352},
        {"MASKAVIMAS", 138},
        {"SUJUNGIMAS NEPAVYKO", 143},
        {"NERA IVESTIES", 144},
        {"NEPAVYKO IJUNGTI", 453},
    };
    return events;
}

const QStringList& systemEventNames()
{
    // Row i of CDSet_Eventi_Sistema takes entry i-1; rows beyond the list keep no name.
    static const QStringList names = fromLatin1({
        "Nera Maitinimo AC", "Maitinimo Atsistatymas AC", "ISSIKROVES AKUMULIATORIUS", "TESTAS",
        "NERA GSM", "SABOTAZAS", "BELAIDZIAI TRIUKSMAI", "BELAIDE SATURACIJA",
        "ISSIKROVUSI BELAIDZIO IREN. BATERIJA", "NERA RYSIO SU BELAIDZIU IREN.",
        "BELAIDZIO IREN. SABOTAZAS", "NEAUTORIZUOTA PRIEIGA", "NETEISINGO KODO BLOKAVIMAS",
        "PANIKA/UZPUOLIMAS", "NERA TELEFONO LINIJOS", "TELEFONO LINIJOS ATSISTATYMAS",
        "SUSIJUNGIMAS NEPAVYKO", "NEPAVYKO IJUNGTI", "SISTEMOS IJUNGIMAS", "PILNAS ISJUNGIMAS",
        "DALINIS ISJUNGIMAS", "VIRSITI KREDITAI", "SMS ECHO",
    });
    return names;
}

const QStringList& fourPlusTwoNames()
{
    // Row i of CDSet_FPT takes entry i-1; rows beyond the list keep no name but still get code
    // "00".
    static const QStringList names = fromLatin1({
        "DINGO AC", "ATSISTATE AC", "ISSIKROVES AKUMULIATORIUS", "AKUMULIATORIUS ATSISTATE",
        "SISTEMOS SABOTAZAS", "SISTEMOS sABOTAZO ATSISTATYMAS", "NUOTOLINIS IJUNGIMAS",
        "NUOTOLINIS ISJUNGIMAS", "APIPLESIMAS", "TESTAS", "IJUNGIMAS PRS", "ISJUNGIMAS PRS",
        "NEPAVYKO IJUNGTI", "PANIKOS ALIARMAS", "PANIKOS ALIRMO ATSISTATYMAS",
    });
    return names;
}

const QStringList& dayNames()
{
    // Seven names for day rows 1..7 of CDSet_Time_Day; any later day row gets an empty name.
    static const QStringList names = fromLatin1({
        "Sekmadienis", "Pirmadienis", "Antradienis", "Treciadienis", "Ketvirtadienis",
        "Penktadienis", "Sestadienis",
    });
    return names;
}

} // namespace defaults

} // namespace qor
