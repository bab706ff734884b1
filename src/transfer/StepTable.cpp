/*
 * Holds the fixed per-step data as one constexpr table indexed by step number, and the fixed step
 * lists that each transfer type runs. stepInfo clamps any step onto the table, stepWriteSize
 * overrides one step's size by model, and transferStepList maps each TransferList value to its
 * entry sequence, with ReadAll and WriteAll built by walking the table. transferListFromNumber
 * decides validity only by asking transferStepList for a non-empty list, so the switch there is
 * the one place that defines which list numbers exist.
 */
#include "transfer/StepTable.h"

#include <array>

namespace qor {

namespace {

using W = WriteKind;

// Indexed by step number, so row order must follow step numbers exactly; each row is label,
// records, write size and write kind. Steps 0 and 1 carry no label because they produce no
// progress line. A write size of 0 appears only where no DATA is ever built: the NoExchange rows
// and the read-only row 50, whose 143 records are event log pages.
constexpr std::array<StepInfo, kStepCount> kSteps{{
    /* 0 */ {"", 1, 6, W::AlwaysRead},
    /* 1 */ {"", 7, 1, W::AlwaysRead},
    /* 2 */ {"Nustatymai: Moduliai:  ", 2, 64, W::Data},
    /* 3 */ {"Nustatymai: Ivesties Tipai:  ", 1, 64, W::Data},
    /* 4 */ {"Nustatymai: Ivesties Funkcijos:  ", 1, 64, W::Data},
    /* 5 */ {"Nustatymai: Dalines Ivestys:  ", 2, 64, W::Data},
    /* 6 */ {"Nustatymai: Isvesciu Siejimas:  ", 3, 64, W::Data},
    /* 7 */ {"Nustatymai: Telefonu Siejimas:  ", 8, 64, W::Data},
    /* 8 */ {"Nustatymai: Ivesciu Pavadinimai:  ", 8, 64, W::Data},
    /* 9 */ {"Nustatymai: Sirenos:  ", 1, 64, W::Data},
    /* 10 */ {"Nustatymai: Iejimo Laikas:  ", 2, 64, W::Data},
    /* 11 */ {"Nustatymai: Isjungimo Zumeris:  ", 1, 64, W::Data},
    /* 12 */ {"Nustatymas: Aliarmo Pulsu Skaicius:  ", 1, 64, W::Data},
    /* 13 */ {"Nustatymai: Isvesciu Funkcijos:  ", 1, 34, W::Data},
    /* 14 */ {"Nustatymai: Isvesciu Suveikimo Laikas::  ", 1, 51, W::Data},
    /* 15 */ {"Nustatymai: Isvesciu Funkciju Busena::  ", 1, 51, W::Data},
    /* 16 */ {"Nustatymai: Isvesciu Siejimas su Telefonais::  ", 1, 17, W::Data},
    /* 17 */ {"Nustatymai: Isvesciu Pavadinimai:  ", 3, 64, W::Data},
    /* 18 */ {"Nustatymai: Isvesciu Siejimas su Vartotojais:  ", 3, 64, W::Data},
    /* 19 */ {"Nustatymai: Isvesciu Siejimas su Ivestinis:  ", 1, 64, W::Data},
    /* 20 */ {"Nustatymai: Baigesi Laikas:  ", 1, 8, W::Data},
    /* 21 */ {"Nustatymai: Sriciu Pavadinimai:  ", 1, 64, W::Data},
    /* 22 */ {"Nustatymai: Sriciu Siejimas:  ", 1, 4, W::Data},
    /* 23 */ {"Nustatymai: Grupiu Pavadinimai:  ", 1, 32, W::Data},
    /* 24 */ {"Nustatymai: Vartotojas:  ", 16, 64, W::Data},
    /* 25 */ {"Nustatymai: Vartotoju Siejimas su Sritimis:  ", 1, 64, W::Data},
    /* 26 */ {"Nustatymai: Vartotoju Siejimas su Grupemis:  ", 1, 64, W::Data},
    /* 27 */ {"Nustatymai: Vartotojo Teises:  ", 1, 64, W::Data},
    /* 28 */ {"Nustatymai: Vartotojo Kodas:  ", 11, 36, W::Data},
    /* 29 */ {"Nustatymas: Nustatymai:  ", 1, 64, W::Data},
    /* 30 */ {"Nustatymas: Telefono Numeriai:  ", 3, 64, W::Data},
    /* 31 */ {"Nustatymas: Pasirinkti Numeriai:  ", 1, 13, W::Data},
    /* 32 */ {"Nustatymas: Sisteminiai Ivykiai:  ", 3, 64, W::Data},
    /* 33 */ {"Nustatymas: Telefono Numeriai ContactID:  ", 3, 64, W::Data},
    /* 34 */ {"Nustatymas: Nustatymai ContactID:  ", 9, 64, W::Data},
    /* 35 */ {"Nustatymas: Ivykiu Kodai ContactID:  ", 3, 64, W::Data},
    /* 36 */ {"Nustatymas: Ivykiu Siejimas:  ", 2, 64, W::Data},
    /* 37 */ {"Nustatymas: Belaidzio Irenginio Pavadinimas:  ", 16, 64, W::Data},
    /* 38 */ {"Nustatymas: Belaidzio Irenginio Tipas:  ", 1, 0, W::NoExchange},
    /* 39 */ {"Nustatymai: Belaidzio Irenginio Signalas:  ", 1, 64, W::ZeroBytes},
    /* 40 */ {"Nustatymai: Belaidzio Irenginio Siejimas:  ", 8, 64, W::Data},
    /* 41 */ {"Nustatymai: Belaidzio Irenginio Rysys:  ", 1, 64, W::ZeroBytes},
    /* 42 */ {"Nustatymai: Laikmatis:  ", 2, 56, W::Data},
    /* 43 */ {"Nustatymai: Laikmacio Siejimas su Sritimis:  ", 7, 64, W::Data},
    /* 44 */ {"Nustatymai: Laikmacio Siejimas su Vartotojais:  ", 56, 64, W::Data},
    /* 45 */ {"Nustatymai: Laikmacio Siejimas su Isvestimis:  ", 56, 17, W::Data},
    /* 46 */ {"Nustatymai: Iseiginiu Laikmatis:  ", 1, 64, W::Data},
    /* 47 */ {"Nustatymai: Laikmacio Siejimas su Iseiginemis:  ", 1, 56, W::Data},
    /* 48 */ {"Nustatymai: PSTN:  ", 1, 64, W::Data},
    /* 49 */ {"Nustatymai: Contact ID (4+2):  ", 7, 64, W::Data},
    /* 50 */ {"Ivykiai:  ", 143, 0, W::ReadOnly},
    /* 51 */ {"Nustatymai: Tinklo Nustatymai:  ", 6, 64, W::Data},
    /* 52 */ {"Nustatymai: Pranesimu Sarasas:  ", 47, 64, W::Data},
    /* 53 */ {"Nustatymai: GPRS Nustatymai:  ", 4, 64, W::Data},
    /* 54 */ {"Nustatymai: CMS Nustatymai:  ", 4, 64, W::Data},
    /* 55 */ {"Nustatymai: CMS NET Nustatymai:  ", 6, 64, W::Data},
    /* 56 */ {"Nustatymai: Prioritetai:  ", 1, 64, W::Data},
    /* 57 */ {"Nustatymai: Beelaidzio Irenginio 800 Pavadinimas:  ", 28, 64, W::Data},
    /* 58 */ {"Nustatymai: Beelaidzio Irenginio 800 Tipas:  ", 2, 0, W::NoExchange},
    /* 59 */ {"Nustatymai: Beelaidzio Irenginio 800 Lygis:  ", 2, 64, W::ZeroBytes},
    /* 60 */ {"Nustatymai: Beelaidzio Irenginio 800 Siejimas:  ", 14, 64, W::Data},
    /* 61 */ {"Nustatymai: Beelaidzio Irenginio 800 ID:  ", 28, 64, W::Data},
    /* 62 */ {"Nustatymai: Beelaidzio Irenginio 800 Nustatymai:  ", 60, 64, W::Data},
}};

// Every step in table order except the event log, closed by the end entry: 62 steps plus
// kEndOfList. ReadAll and WriteAll share this list, so on a write the engine passes over steps by
// their write kind and by skippedStep instead.
QVector<quint8> allButEventLog()
{
    QVector<quint8> list;
    for (int s = 0; s < kStepCount; ++s)
        if (!isStep(s, Step::EventLog))
            list << quint8(s);
    list << kEndOfList;
    return list;
}

} // namespace

const StepInfo& stepInfo(int step)
{
    // Out-of-range steps are clamped rather than rejected: step -5 yields the row of step 0 and
    // step 99 that of step 62, so a caller that must tell them apart checks isStep first.
    return kSteps[size_t(qBound(0, step, kStepCount - 1))];
}

QString stepLabel(int step)
{
    return QString::fromLatin1(stepInfo(step).label);
}

int stepWriteSize(int step, int model)
{
    // For a model outside 1..7, including 0 when no configuration row is current, this step is
    // written with 32 DATA bytes; models 1..7 get the table's size.
    if (isStep(step, Step::ExitBuzzer) && (model < 1 || model > 7))
        return 32;
    return stepInfo(step).writeSize;
}

QVector<quint8> transferStepList(TransferList list)
{
    using L = TransferList;
    // Most lists open with 0 and 1 (login, then status) and every list closes with entry 63.
    // LiveStatus skips the login, the 868 MHz pair skips the status, and Disconnect holds only end
    // entries, so the driver ends it at its first tick.
    switch (list) {
    case L::Users: return {0, 1, 24, 25, 26, 27, 28, 63};
    case L::Inputs: return {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 40, 52, 57, 58, 59, 60, 61, 62, 63};
    case L::Outputs: return {0, 1, 2, 6, 13, 14, 15, 16, 17, 18, 52, 63};
    case L::Modules: return {0, 1, 2, 63};
    case L::Phones: return {0, 1, 30, 31, 63};
    case L::Misc: return {0, 1, 29, 63};
    case L::Areas: return {0, 1, 19, 20, 21, 52, 63};
    case L::Groups: return {0, 1, 22, 23, 52, 63};
    case L::Wireless: return {0, 1, 3, 37, 38, 39, 40, 41, 57, 58, 59, 60, 61, 62, 63};
    case L::SystemEvents: return {0, 1, 32, 63};
    case L::ContactId: return {0, 1, 33, 34, 35, 36, 48, 49, 54, 55, 63};
    case L::Timers: return {0, 1, 42, 43, 44, 45, 46, 47, 63};
    case L::ArmingBlock: return {0, 1, 29, 63};
    case L::Pstn: return {0, 1, 48, 63};
    case L::Network: return {0, 1, 51, 53, 63};
    case L::Words: return {0, 1, 52, 63};
    case L::Priority: return {0, 1, 56, 63};
    case L::GprsCms: return {0, 1, 53, 54, 55, 63};
    case L::LiveStatus: return {1, 63};
    case L::Disconnect: return {63, 63};
    case L::EventLog: return {0, 1, 50, 63};
    case L::ReadAll:
    case L::WriteAll: return allButEventLog();
    case L::Devices868Read:
    case L::Devices868Write: return {0, 57, 58, 59, 60, 61, 62, 63};
    }
    // Reached for a value that names no case, such as one cast from 13 or 15 by
    // transferListFromNumber; the empty list is what marks it invalid.
    return {};
}

std::optional<TransferList> transferListFromNumber(int number)
{
    // Any int is cast first and checked afterwards through its step list: 14 gives Pstn, while 13
    // and 20 give nullopt.
    const auto list = static_cast<TransferList>(number);
    if (transferStepList(list).isEmpty())
        return std::nullopt;
    return list;
}

bool listDropsVocabularyWhenSent(TransferList list)
{
    // Only these three lists drop the vocabulary step once MessageListSent is set; Groups and
    // Words keep it, so Words always resends it.
    return list == TransferList::Inputs || list == TransferList::Outputs || list == TransferList::Areas;
}

} // namespace qor
