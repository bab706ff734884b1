/*
 * Builds the fixed choice lists once and answers lookups in them. A ValueList pairs display texts
 * with optional panel codes by position, and its lookups chain through that position, so a text
 * becomes a code by finding where the text sits and reading the code there. buildLists assembles
 * every list, some as slices or picks of others, into one Lists record that lists() keeps in a
 * function-local static. valueList, timerUserActionList, timeChoiceList and fieldValueList hand
 * out references or pointers into that record, which stay valid for the rest of the program.
 */
#include "data/ValueLists.h"

#include "data/ModelProfile.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace qor {

// Linear search by exact text: when a text repeats, the first match wins, and an empty list gives
// -1.
int ValueList::indexOf(QStringView text) const
{
    for (int i = 0; i < size(); ++i) {
        if (texts.at(i) == text)
            return i;
    }
    return -1;
}

QString ValueList::textAt(int position) const
{
    return position >= 0 && position < size() ? texts.at(position) : QString();
}

// Checked against codes rather than texts, so a list with no codes answers -1 at every position.
int ValueList::codeAt(int position) const
{
    return position >= 0 && position < codes.size() ? codes.at(position) : -1;
}

int ValueList::indexOfCode(int code) const
{
    // QList::indexOf gives -1 when the code is absent, and the cast keeps it -1.
    return int(codes.indexOf(code));
}

int ValueList::codeOf(QStringView text) const
{
    // Chains through the position: an absent text gives -1, which codeAt answers with -1 again.
    return codeAt(indexOf(text));
}

QString ValueList::textOfCode(int code) const
{
    // The same chaining the other way: an unknown code reaches textAt as -1 and yields an empty
    // text.
    return textAt(indexOfCode(code));
}

namespace {

// One coded entry: the code character the panel uses and the Latin-1 display text.
struct Entry {
    char code;
    const char* text;
};

// Builds a list with one code per text. The char is widened through unsigned char, so a byte above
// 127 becomes 128..255 rather than a negative int.
ValueList coded(std::initializer_list<Entry> entries)
{
    ValueList list;
    for (const Entry& e : entries) {
        list.texts.append(QString::fromLatin1(e.text));
        list.codes.append(int(static_cast<unsigned char>(e.code)));
    }
    return list;
}

// Texts only. The codes stay empty, so hasCodes() is false and codeAt gives -1.
ValueList plain(std::initializer_list<const char*> texts)
{
    ValueList list;
    for (const char* t : texts)
        list.texts.append(QString::fromLatin1(t));
    return list;
}

// Decimal texts from first to last inclusive, with no codes; numbers(0, 5) gives six entries, "0"
// to "5".
ValueList numbers(int first, int last)
{
    ValueList list;
    for (int n = first; n <= last; ++n)
        list.texts.append(QString::number(n));
    return list;
}

// Takes the first count entries of texts and codes alike. QList::mid stops at the end, so a count
// past the size takes the whole list, and a list without codes yields none.
ValueList firstEntries(const ValueList& from, int count)
{
    ValueList list;
    list.texts = from.texts.mid(0, count);
    list.codes = from.codes.mid(0, count);
    return list;
}

// Texts only, picked from another list by position.
ValueList picked(const ValueList& from, std::initializer_list<int> positions)
{
    // An out-of-range position adds an empty text, since textAt answers empty there; the result
    // never has codes.
    ValueList list;
    for (int p : positions)
        list.texts.append(from.textAt(p));
    return list;
}

// V2, coded by position: the fifth entry has code 4 and the last of the 23 has code 22.
ValueList inputTypes()
{
    ValueList list = plain({
        "Nera", "Be rezistoriu", "Valdymo zona", "Belaide", "1B-1K", "1B-2k2", "1B-3k3", "1B-3k9",
        "1B-4k7", "1B-6k8", "1B-8k2", "2B-4k7-2k2", "2B-6k8-3k3", "2B-2k2-1k", "2B-6k8-6k8",
        "3B-2k2-1k-4k7", "2Z-4k7-8k2", "2Z-4k7-2k2", "2Z-3k9-6k8", "2Z-T-3k9-6k8-3k9",
        "2Z-T-4k7-8k2-2k2", "2Z-T-4k7-2k2-1k", "3Z-4k7-2k2-1k",
    });
    // On the wire an input type is its position.
    for (int i = 0; i < list.size(); ++i)
        list.codes.append(i);
    return list;
}

// Output functions: every model takes these entries in this order, leaving out those it lacks.
struct OutputFunction {
    // The code and text this entry has in every model list that keeps it.
    Entry entry;
    std::initializer_list<int> missingIn; // model indexes without this function
};

// 33 entries. A model's list keeps their order and skips each entry whose missingIn names that
// model.
const OutputFunction kOutputFunctions[] = {
    {{'-', "Isjungta"}, {}},
    {{'U', "Vartotojo kodas"}, {}},
    {{'P', "Skambutis"}, {}},
    {{'G', "Nera GSM"}, {}},
    {{'V', "Dingo maitinimas AC"}, {}},
    {{'B', "Issikroves akumuliatorius"}, {}},
    {{'A', "Aliarmas"}, {}},
    {{'M', "Atmintis"}, {}},
    {{'S', "Busena"}, {}},
    {{'I', "Ivestis"}, {}},
    {{'C', "Sistema ijungta"}, {}},
    {{'R', "Sistema isjungta"}, {}},
    {{'X', "Vidine sirena"}, {1, 7}},
    {{'Y', "Dingo blaidis irenginys"}, {}},
    {{'Z', "Nusedo bel. irenginio baterija"}, {}},
    {{'D', "Varpelis"}, {}},
    {{'O', "Visos sritys"}, {}},
    {{'T', "Laikmatis"}, {}},
    {{'L', "Sistema blokuota"}, {}},
    {{'E', "Neautorizuota prieiga"}, {}},
    {{'F', "Sirenos atmintis"}, {}},
    {{'H', "Panika/Uzpuolimas"}, {}},
    {{'N', "Telefono linijos dingimas"}, {7}},
    {{'Q', "Mygtukas"}, {}},
    {{'W', "Daugiafunkcinis"}, {}},
    {{'1', "Sritis 1"}, {}},
    {{'2', "Sritis 2"}, {}},
    {{'3', "Sritis 3"}, {}},
    {{'4', "Sritis 4"}, {}},
    {{'5', "Sritis 5"}, {1, 2, 4, 5}},
    {{'6', "Sritis 6"}, {1, 2, 4, 5}},
    {{'7', "Sritis 7"}, {1, 2, 4, 5}},
    {{'8', "Sritis 8"}, {1, 2, 4, 5}},
};

// Worked counts: model 7 drops the two entries naming 7 and keeps 31; model 1 drops five and keeps
// 28; models 2, 4 and 5 drop partitions 5..8 and keep 29; models 3 and 6 keep all 33.
ValueList outputFunctions(int modelIndex)
{
    ValueList list;
    for (const OutputFunction& f : kOutputFunctions) {
        if (std::find(f.missingIn.begin(), f.missingIn.end(), modelIndex) != f.missingIn.end())
            continue;
        list.texts.append(QString::fromLatin1(f.entry.text));
        list.codes.append(int(static_cast<unsigned char>(f.entry.code)));
    }
    return list;
}

// "0", then 100 ms steps to 900 ms, then tenths of a second to 9,9 s with a decimal comma and
// no ",0" on whole seconds: 100 entries.
ValueList ringBackPauses()
{
    ValueList list;
    list.texts.append(QStringLiteral("0"));
    for (int ms = 100; ms <= 900; ms += 100)
        list.texts.append(QStringLiteral("%1 msec.").arg(ms));
    // Each %1 placeholder is filled in turn by the chained arg calls: tenths 15 gives "1,5 Sec."
    // and tenths 20 gives "2 Sec.".
    for (int tenths = 10; tenths <= 99; ++tenths) {
        if (tenths % 10 == 0)
            list.texts.append(QStringLiteral("%1 Sec.").arg(tenths / 10));
        else
            list.texts.append(QStringLiteral("%1,%2 Sec.").arg(tenths / 10).arg(tenths % 10));
    }
    return list;
}

ValueList callDelays()
{
    // Ten entries: "0", then whole seconds 1 to 9, with no codes.
    ValueList list;
    list.texts.append(QStringLiteral("0"));
    for (int s = 1; s <= 9; ++s)
        list.texts.append(QStringLiteral("%1 Sec.").arg(s));
    return list;
}

// The one record of every list. Any slot buildLists leaves alone stays an empty list, and
// valueList returns such a slot for unknown numbers and for V9 with model index 0.
struct Lists {
    std::array<ValueList, 18> byNumber; // V1..V17 at their numbers, except V9 and V10
    std::array<ValueList, kModelCount + 1> outputFunctionsByModel; // none for model index 0
    std::array<ValueList, kModelCount + 1> conditionsByModel;
    ValueList timerUserActions;
    // Indexed by a TimeChoice value cast to size_t, so it needs one slot per enumerator (five).
    std::array<ValueList, 5> timeChoices;
};

Lists buildLists()
{
    // Order matters where one list is cut from another: V2 is built before V3..V6, and the
    // ring-back pauses are built before the squawk times and V17.
    Lists l;
    auto& v = l.byNumber;
    v[1] = coded({{'-', "Tylus aliarmas 24h"},
                  {'A', "Aliarmas"},
                  {'R', "Apiplesimas"},
                  {'P', "Uzlaikymas"},
                  {'H', "24h aliarmas"},
                  {'E', "Iejimas/Isejimas"},
                  {'S', "Priverstinis ijungimas"},
                  {'O', "Ijungimas/Isjungimas"},
                  {'Z', "Tik ijungimas"},
                  {'Y', "Tik isjungimas"},
                  {'T', "Sisteminis gedimas"},
                  {'F', "Klaida"}});
    v[2] = inputTypes();
    {
        // V3 keeps the first 16 input types as texts only; their codes are dropped after the cut.
        ValueList first16 = firstEntries(v[2], 16);
        first16.codes.clear();
        v[3] = first16;
    }
    // V4..V6 pick input types by their V2 position and carry no codes; for example, V6 holds the
    // entries at positions 0 and 3.
    v[4] = picked(v[2], {0, 1, 2, 3, 4, 13});
    v[5] = picked(v[2], {0, 1, 2, 3});
    v[6] = picked(v[2], {0, 3});
    v[7] = coded({{'I', "Vidinie"}, {'E', "Isorine"}, {'2', "Visos"}});
    v[8] = coded({{'C', "N.C."}, {'O', "N.O."}});

    // Slot 0 of the per-model output functions is never filled and stays empty.
    for (int m = 1; m <= kModelCount; ++m)
        l.outputFunctionsByModel[size_t(m)] = outputFunctions(m);

    const ValueList conditions = coded({{'D', "Kai sistema isjungta"},
                                        {'X', "Visada"},
                                        {'T', "Visos Sritys"},
                                        {'A', "Nors viena is sriciu"},
                                        {'1', "Sritis 1"},
                                        {'2', "Sritis 2"},
                                        {'3', "Sritis 3"},
                                        {'4', "Sritis 4"},
                                        {'5', "Sritis 5"},
                                        {'6', "Sritis 6"},
                                        {'7', "Sritis 7"},
                                        {'8', "Sritis 8"}});
    // Unlike the output functions, slot 0 is filled here. Model 0 is not a four-partition model,
    // so it gets all 12 conditions.
    for (int m = 0; m <= kModelCount; ++m) {
        // Models with four partitions stop at "Sritis 4".
        const bool fourPartitions = m == 1 || m == 2 || m == 4 || m == 5;
        // firstEntries(conditions, 8) keeps the four general conditions and partitions 1 to 4,
        // with their codes.
        l.conditionsByModel[size_t(m)] = fourPartitions ? firstEntries(conditions, 8) : conditions;
    }

    v[11] = coded({{'0', "NORMALI BUSENA"}, {'1', "INVERSIJA"}});
    v[12] = plain({"Nera", "Rodyti tik sistemos busena", "Keisti vartotojo kodus ir pakabukus",
                   "Savinikas", "Ijungimo/Isjungimo vartotojai", "Panika/Uzpuolimas",
                   "Isvesciu valdymas", "Laisvadienio kodas"});
    v[13] = plain({"Nera", "SMS", "Call", "Call + SMS"});
    v[14] = plain({"Tik PSTN", "PSTN su GSM", "GSM su PSTN", "Tik GSM"});
    v[15] = plain({"ISJUNGTAS", "IJUNGTAS", "NEPRISKIRTAS"});
    l.timerUserActions = plain({"ISJUNGTAS", "IJUGTAS", "NEPRISKIRTAS"});
    v[16] = plain({"NC", "Su varza"});

    auto& t = l.timeChoices;
    t[size_t(TimeChoice::RingBackPause)] = ringBackPauses();
    // The first 21 ring-back entries: "0", the nine millisecond steps and tenths 10..20, so the
    // last squawk time is "2 Sec.".
    t[size_t(TimeChoice::SquawkTime)] = firstEntries(t[size_t(TimeChoice::RingBackPause)], 21);
    t[size_t(TimeChoice::CallDelay)] = callDelays();
    t[size_t(TimeChoice::AnsweringSkip)] = numbers(0, 10);
    t[size_t(TimeChoice::PreWarningTime)] = numbers(0, 5);
    // V17 by number is the ring-back pause list. The other time lists are reachable only through
    // timeChoiceList.
    v[17] = t[size_t(TimeChoice::RingBackPause)];
    return l;
}

const Lists& lists()
{
    // Built on the first call and kept for the program's lifetime; C++ initialises a
    // function-local static once, even when two threads make the first call together.
    static const Lists l = buildLists();
    return l;
}

// Accepts the prefix followed by a plain decimal in first..last. "_Tel3" passes; "_Tel03" fails
// the round trip because 3 prints as "3"; "_Tel9" fails the 1..8 range; a bare "_Tel" fails the
// conversion.
bool isNumbered(QStringView field, QStringView prefix, int first, int last)
{
    if (!field.startsWith(prefix))
        return false;
    bool ok = false;
    const int n = field.mid(prefix.size()).toInt(&ok);
    return ok && n >= first && n <= last && QString::number(n) == field.mid(prefix.size());
}

} // namespace

const ValueList& valueList(int n, int modelIndex)
{
    const Lists& l = lists();
    // Any model index outside 1..kModelCount falls back to slot 0, which holds the empty V9 list
    // or the full 12-entry V10.
    const bool knownModel = modelIndex >= 1 && modelIndex <= kModelCount;
    if (n == 9)
        return l.outputFunctionsByModel[knownModel ? size_t(modelIndex) : 0];
    if (n == 10)
        return l.conditionsByModel[knownModel ? size_t(modelIndex) : 0];
    if (n >= 1 && n <= 17)
        return l.byNumber[size_t(n)];
    // Numbers outside 1..17 get slot 0, which buildLists never fills.
    return l.byNumber[0];
}

const ValueList& timerUserActionList()
{
    return lists().timerUserActions;
}

const ValueList& timeChoiceList(TimeChoice which)
{
    // No range check is made here: which must be one of the five TimeChoice values.
    return lists().timeChoices[size_t(which)];
}

const ValueList* fieldValueList(QStringView table, QStringView field, int modelIndex)
{
    // Table and field names must match exactly. A known table with an unknown field, and any
    // unknown table, both end at nullptr. Every pointer points into the static lists and is never
    // freed by the caller.
    if (table == u"CDSet_Ingressi") {
        if (field == u"_FuncIngresso")
            return &valueList(1);
        if (field == u"_TipoIngresso")
            return &valueList(2);
        if (field == u"_AttSirIngresso")
            return &valueList(7);
        if (field == u"_TipoNc")
            return &valueList(8);
        // All eight numbered call-type fields share V13.
        if (isNumbered(field, u"_TipoChiamataTel", 1, 8))
            return &valueList(13);
    } else if (table == u"CDSet_Uscite") {
        // Only the output function and operating condition lists depend on modelIndex; every other
        // field ignores it.
        if (field == u"_FunzioneUscita")
            return &valueList(9, modelIndex);
        if (field == u"_CondFunzionamento")
            return &valueList(10, modelIndex);
        if (field == u"_Polarita")
            return &valueList(11);
    } else if (table == u"CDSet_Utenti") {
        if (field == u"_TipolUtenti")
            return &valueList(12);
    } else if (table == u"CDSet_Phone") {
        if (isNumbered(field, u"_Ev", 1, 16))
            return &valueList(13);
    } else if (table == u"CDSet_Eventi_Sistema") {
        if (isNumbered(field, u"_Tel", 1, 8))
            return &valueList(13);
    } else if (table == u"CDSet_Vardex") {
        if (field == u"_PSTN_VoicePriority" || field == u"_PSTN_ContactIdPriority")
            return &valueList(14);
        if (field == u"_PSTN_PauseRingB")
            return &timeChoiceList(TimeChoice::RingBackPause);
        if (field == u"_PSTN_CallDelay")
            return &timeChoiceList(TimeChoice::CallDelay);
        if (field == u"_PSTN_SkypSegretery")
            return &timeChoiceList(TimeChoice::AnsweringSkip);
        if (field == u"_Timer_TempoPreavviso")
            return &timeChoiceList(TimeChoice::PreWarningTime);
    } else if (table == u"CDSet_Time_Parziali" || table == u"CDSet_Time_Uscite") {
        if (field == u"_OnOff")
            return &valueList(15);
    } else if (table == u"CDSet_Time_Utenti") {
        if (field == u"_OnOff")
            return &timerUserActionList();
    } else if (table == u"CDSet_ParVari") {
        if (field == u"_TipoTamperLinea")
            return &valueList(16);
        if (field == u"_Sqk_Time")
            return &timeChoiceList(TimeChoice::SquawkTime);
    }
    return nullptr;
}

} // namespace qor
