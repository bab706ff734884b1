// What the step driver says in words: the questions it asks, the captions of its steps and the
// closing message of every way a transfer ends.

#include "transfer/TransferEngine.h"

#include <QStringList>

#include <algorithm>

namespace qor {

QString TransferEngine::modelQuestionText()
{
    return QStringLiteral("ISPEJIMAS, NAUDOJAMA KITA KONFIGURACIJA\r\nPASIRINKITE PRIES TESDAMI?");
}

QString TransferEngine::partialReadQuestionText()
{
    return QStringLiteral("Nuskaityta tik dalis duomenu.\r\nPalikti nuskaitytas reiksmes?");
}

// Steps 0 and 1 take fixed names; every other step uses its table label.
QString TransferEngine::stepCaption(int step)
{
    if (isStep(step, Step::Login))
        return QStringLiteral("Prisijungimas");
    if (isStep(step, Step::Status))
        return QStringLiteral("Busena");
    QString caption = stepLabel(step).trimmed();
    // Only trailing colons are dropped, so a label "Nustatymai: Moduliai:" becomes "Nustatymai:
    // Moduliai" and keeps its inner colon.
    while (caption.endsWith(u':'))
        caption.chop(1);
    return caption;
}

QString TransferEngine::endMessage(quint8 entry, bool cloud)
{
    // Any entry that matches none of the listed codes falls through to the empty string at the
    // end.
    switch (static_cast<EndCode>(entry)) {
    case EndCode::Done: return QStringLiteral("Atlikta");
    case EndCode::Stopped: return QStringLiteral("Nutraukta");
    case EndCode::KeypadInUse: return QStringLiteral("Ispejimas, vartotojas naudojasi klaviatura");
    case EndCode::WrongData: return QStringLiteral("Neteisingi duomenys");
    case EndCode::RemoteDisabled:
        return QStringLiteral("Ispejimas, neijungtas nuotolinis prisijungimas\r\narba nera prieigos");
    case EndCode::NoAnswer:
        // Only the no-answer message has two wordings; `cloud` picks between them.
        if (cloud)
            return QStringLiteral("Sistema neatsako !!!\r\nBandykite dar karta ...\r\n"
                                  "Jei problema neissisprende, patikrinkite ar centrale prijungta prie tinklo\r\n"
                                  "Patikrinkite ar prijungta prie Cloud serviso");
        return QStringLiteral("Centrale neatsako !!!\r\n1) Patikrinkite prisijungima.\r\n"
                              "2) Padidinkite prisijungimo laika.\r\n3) Ijunkite nuotoline prieiga centraleje.\r\n"
                              "4) Atsijunkite nuo sistemos nustatymu.");
    case EndCode::Refused: return QStringLiteral("Centrale neatsako!!!\r\nNepavyko prisijungti.");
    case EndCode::BadData: return QStringLiteral("Neteisingi duomenys ....");
    }
    return {};
}

QString TransferEngine::buildEndDetail(quint8 entry) const
{
    // A transfer that reached the end of its list gets no second line.
    if (entry == kEndOfList)
        return {};
    QStringList parts;
    // Step caption, then record number: a failure at step 1, record 3 reads "Busena 3".
    const QString where = stepCaption(failStep_) + u' ' + QString::number(failRecord_);
    // Failure::None adds no part, so a write with no recorded failure still reports its block
    // count.
    switch (failure_) {
    case Failure::LinkLost: parts << QStringLiteral("rysys nutruko: ") + where; break;
    case Failure::NoAnswerAtLogin: parts << QStringLiteral("centrale neatsake prisijungiant"); break;
    case Failure::Stopped: parts << QStringLiteral("nutraukta: ") + where; break;
    case Failure::None: break;
    }
    if (direction_ == Direction::Write) {
        // M counts the list's planned block steps; N counts steps 2..62 whose every record is
        // done. With 3 of 5 done, the part reads "i centrale irasyta: 3 is 5 bloku".
        const int blocks = int(std::count_if(plannedSteps_.cbegin(), plannedSteps_.cend(),
                                             [](quint8 e) { return isBlockStep(e); }));
        parts << QStringLiteral("i centrale irasyta: %1 is %2 bloku").arg(completedDataSteps_).arg(blocks);
    }
    // A read with no recorded failure has no parts and yields an empty string.
    return parts.join(QStringLiteral("; "));
}

} // namespace qor
