#pragma once
// The fixed choice lists V1..V17. A value-list field stores the display text of its entry; the
// codecs turn it into the panel's code (the byte at the same position of the code list) and back.
// Positions count from 0. The lists are built on first use and never change.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace qor {

struct ValueList {
    QStringList texts;
    QList<int> codes; // byte the panel uses for the entry at the same position; empty = no codes

    int size() const { return int(texts.size()); }
    bool hasCodes() const { return !codes.isEmpty(); }

    int indexOf(QStringView text) const;    // position of the text, -1 when absent
    QString textAt(int position) const;     // empty when out of range
    int codeAt(int position) const;         // -1 when out of range or the list has no codes
    int indexOfCode(int code) const;        // position of the code, -1 when absent
    int codeOf(QStringView text) const;     // code of the text's entry, -1 when absent
    QString textOfCode(int code) const;     // text of the code's entry, empty when absent
};

// List n (1..17); an empty list for other numbers.
// - V9 (output function) has a list per model 1..7 and is empty for model index 0.
// - V10 (operating condition) has 8 entries for models 1, 2, 4 and 5 and all 12 otherwise; the
//   output block codec uses the 12 for every model, which is valueList(10) with model index 0.
// - V17 is several lists; valueList(17) is the ring-back pause list, timeChoiceList gives each.
// - V2's codes are the binary positions 0..22; other code lists hold the code character's byte.
const ValueList& valueList(int n, int modelIndex = 0);

// The V15 list offered for the timer users' action, which spells its second entry differently.
const ValueList& timerUserActionList();

// The lists of time and number choices (V17), by the field that offers them.
enum class TimeChoice {
    RingBackPause,   // CDSet_Vardex _PSTN_PauseRingB
    SquawkTime,      // CDSet_ParVari _Sqk_Time
    CallDelay,       // CDSet_Vardex _PSTN_CallDelay
    AnsweringSkip,   // CDSet_Vardex _PSTN_SkypSegretery (integer field)
    PreWarningTime,  // CDSet_Vardex _Timer_TempoPreavviso (integer field)
};
const ValueList& timeChoiceList(TimeChoice which);

// The list a field offers, or nullptr when the field is not a value-list field. Input types give
// the whole of V2; which sub-list an input offers is the editor's choice.
const ValueList* fieldValueList(QStringView table, QStringView field, int modelIndex);

} // namespace qor
