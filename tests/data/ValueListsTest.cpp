/*
 * Checks the fixed lookup lists in ValueLists: numbered lists fetched by `valueList` (some vary by
 * panel model), the time-choice lists, the timer user-action list, and the mapping from a table
 * and field name to its list. Each list holds texts and, in some lists, a code for each text.
 * Tests look entries up by text, by position and by code, and check list sizes, which entries a
 * model leaves out, and what misses return. `ListOfAField` compares pointers, so it passes only if
 * each call gives back the same list object.
 */
#include "data/ValueLists.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Both `codeAt` and `codeOf` give -1 on lists without codes, so one constant stands for "no code"
// there and for a miss.
constexpr int kNoCode = -1;

// One expected entry: list number, model index, the exact text, its zero-based position and its
// code.
struct EntryCase {
    int list;
    int model;
    const char* text;
    int position;
    int code; // kNoCode for lists without codes
};

TEST(ValueLists, EntriesByTextPositionAndCode)
{
    const EntryCase cases[] = {
        {1, 0, "Tylus aliarmas 24h", 0, '-'},
        {1, 0, "Ijungimas/Isjungimas", 7, 'O'},
        {1, 0, "Tik isjungimas", 9, 'Y'},
        {1, 0, "Klaida", 11, 'F'},
        {2, 0, "Nera", 0, 0},
        {2, 0, "Belaide", 3, 3},
        {2, 0, "3B-2k2-1k-4k7", 15, 15},
        {2, 0, "3Z-4k7-2k2-1k", 22, 22},
        {3, 0, "3B-2k2-1k-4k7", 15, kNoCode},
        {4, 0, "2B-2k2-1k", 5, kNoCode},
        {5, 0, "Belaide", 3, kNoCode},
        {6, 0, "Belaide", 1, kNoCode},
        {7, 0, "Vidinie", 0, 'I'},
        {7, 0, "Visos", 2, '2'},
        {8, 0, "N.O.", 1, 'O'},
        // the same function sits at different positions in different models; the code stays
        {9, 1, "Dingo blaidis irenginys", 12, 'Y'},
        {9, 2, "Dingo blaidis irenginys", 13, 'Y'},
        {9, 7, "Dingo blaidis irenginys", 12, 'Y'},
        {9, 2, "Skambutis", 2, 'P'},
        {9, 7, "Daugiafunkcinis", 22, 'W'},
        {9, 3, "Daugiafunkcinis", 24, 'W'},
        {9, 1, "Telefono linijos dingimas", 21, 'N'},
        {9, 3, "Sritis 8", 32, '8'},
        {9, 7, "Sritis 8", 30, '8'},
        {9, 4, "Sritis 4", 28, '4'},
        {10, 3, "Sritis 8", 11, '8'},
        {10, 1, "Visos Sritys", 2, 'T'},
        {10, 5, "Sritis 4", 7, '4'},
        {11, 0, "INVERSIJA", 1, '1'},
        {12, 0, "Savinikas", 3, kNoCode},
        {12, 0, "Laisvadienio kodas", 7, kNoCode},
        {13, 0, "Call + SMS", 3, kNoCode},
        {14, 0, "GSM su PSTN", 2, kNoCode},
        {15, 0, "IJUNGTAS", 1, kNoCode},
        {16, 0, "Su varza", 1, kNoCode},
        {17, 0, "900 msec.", 9, kNoCode},
        {17, 0, "1 Sec.", 10, kNoCode},
        {17, 0, "1,1 Sec.", 11, kNoCode},
        {17, 0, "2 Sec.", 20, kNoCode},
        {17, 0, "9,9 Sec.", 99, kNoCode},
    };
    // Every case is checked both ways: text to position, position to text, position to code and
    // text to code. For example, list 1 "Klaida" gives 11, then 'F'. Code-to-entry lookups run
    // only when a code exists, since -1 is not a code to search for.
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "V" << c.list << " model " << c.model << " " << c.text);
        const ValueList& list = valueList(c.list, c.model);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(list.indexOf(text), c.position);
        EXPECT_EQ(list.textAt(c.position), text);
        EXPECT_EQ(list.codeAt(c.position), c.code);
        EXPECT_EQ(list.codeOf(text), c.code);
        if (c.code != kNoCode) {
            EXPECT_EQ(list.indexOfCode(c.code), c.position);
            EXPECT_EQ(list.textOfCode(c.code), text);
        }
    }
}

// The size row `{9, 0, 0, false}` shows that list 9 has no model-0 form. Rows `{0,0}` and `{18,0}`
// show that list numbers outside 1..17 give an empty list without codes.
TEST(ValueLists, Sizes)
{
    const struct {
        int list, model, size;
        bool codes;
    } cases[] = {
        {1, 0, 12, true},  {2, 0, 23, true},  {3, 0, 16, false}, {4, 0, 6, false},
        {5, 0, 4, false},  {6, 0, 2, false},  {7, 0, 3, true},   {8, 0, 2, true},
        {9, 1, 28, true},  {9, 2, 29, true},  {9, 3, 33, true},  {9, 4, 29, true},
        {9, 5, 29, true},  {9, 6, 33, true},  {9, 7, 31, true},  {9, 0, 0, false},
        {10, 1, 8, true},  {10, 2, 8, true},  {10, 3, 12, true}, {10, 4, 8, true},
        {10, 5, 8, true},  {10, 6, 12, true}, {10, 7, 12, true}, {10, 0, 12, true},
        {11, 0, 2, true},  {12, 0, 8, false}, {13, 0, 4, false}, {14, 0, 4, false},
        {15, 0, 3, false}, {16, 0, 2, false}, {17, 0, 100, false},
        {0, 0, 0, false},  {18, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "V" << c.list << " model " << c.model);
        const ValueList& list = valueList(c.list, c.model);
        EXPECT_EQ(list.size(), c.size);
        EXPECT_EQ(list.hasCodes(), c.codes);
        // Codes run parallel to texts, so `codes[i]` belongs to `texts[i]` and the two lengths
        // must match.
        if (c.codes) {
            EXPECT_EQ(list.codes.size(), list.texts.size());
        }
    }
}

// In list 9, a function a model lacks is left out, not blanked. This shifts later positions:
// "Dingo blaidis irenginys" is at 12 in model 1 but at 13 in model 2, where "Vidine sirena" takes
// position 12.
TEST(ValueLists, OutputFunctionsLeaveOutWhatAModelLacks)
{
    EXPECT_EQ(valueList(9, 1).indexOf(u"Vidine sirena"), -1);
    EXPECT_EQ(valueList(9, 7).indexOf(u"Vidine sirena"), -1);
    EXPECT_EQ(valueList(9, 2).indexOf(u"Vidine sirena"), 12);
    EXPECT_EQ(valueList(9, 7).indexOf(u"Telefono linijos dingimas"), -1);
    EXPECT_EQ(valueList(9, 7).indexOfCode('N'), -1);
    EXPECT_EQ(valueList(9, 5).indexOf(u"Sritis 5"), -1);
    // Unknown model index: no list, so no code is ever found.
    EXPECT_EQ(valueList(9, 0).indexOfCode('P'), -1);
    // A model index past 7 gives an empty list, as model 0 does for list 9.
    EXPECT_EQ(valueList(9, 8).size(), 0);
}

// Models 1, 2, 4 and 5 use an 8-entry condition list that ends with "Sritis 4" at position 7.
// Models 3, 6, 7 and 0 use the 12-entry list.
TEST(ValueLists, OperatingConditionShortListStopsAtFourthPartition)
{
    const ValueList& shortList = valueList(10, 2);
    EXPECT_EQ(shortList.textAt(7), u"Sritis 4");
    EXPECT_EQ(shortList.indexOf(u"Sritis 5"), -1);
    EXPECT_EQ(shortList.indexOfCode('5'), -1);
    EXPECT_EQ(valueList(10).textOfCode('D'), u"Kai sistema isjungta");
}

// A failed lookup gives -1 for a position or code and an empty QString for a text. Positions 12
// and -1 fall outside list 1's 12 entries and miss the same way.
TEST(ValueLists, MissesAndOutOfRange)
{
    const ValueList& functions = valueList(1);
    EXPECT_EQ(functions.indexOf(u"Alarm"), -1); // a text of another language version
    EXPECT_EQ(functions.codeOf(u"Alarm"), -1);
    EXPECT_EQ(functions.indexOf(u"aliarmas"), -1); // texts compare exactly
    EXPECT_EQ(functions.textOfCode('Q'), QString());
    EXPECT_EQ(functions.textAt(12), QString());
    EXPECT_EQ(functions.textAt(-1), QString());
    EXPECT_EQ(functions.codeAt(12), -1);
    // In list 2, each code equals its position (0..22), so code 23 is one past the end.
    EXPECT_EQ(valueList(2).textOfCode(23), QString());
    EXPECT_EQ(valueList(13).codeOf(u"SMS"), -1);
}

// Lists 3 to 6 hold only texts of list 2. List 3 is its first 16 entries, while lists 4 and 6 skip
// entries: list 4 goes from "Belaide" to "2B-2k2-1k".
TEST(ValueLists, InputTypeSubListsFollowTheFullList)
{
    const ValueList& types = valueList(2);
    for (int n : {3, 4, 5, 6}) {
        const ValueList& sub = valueList(n);
        for (const QString& text : sub.texts)
            EXPECT_GE(types.indexOf(text), 0) << "V" << n << " " << text.toStdString();
    }
    EXPECT_EQ(valueList(3).texts, types.texts.mid(0, 16));
    EXPECT_EQ(valueList(4).texts,
              QStringList({"Nera", "Be rezistoriu", "Valdymo zona", "Belaide", "1B-1K", "2B-2k2-1k"}));
    EXPECT_EQ(valueList(6).texts, QStringList({"Nera", "Belaide"}));
}

// In the pause list, position n counts tenths of a second. For example, 1 is "100 msec.", 50 is "5
// Sec." and 55 is "5,5 Sec.", with a comma as the decimal mark. Position 0 is plain "0".
TEST(ValueLists, TimeAndNumberChoices)
{
    const ValueList& pause = timeChoiceList(TimeChoice::RingBackPause);
    EXPECT_EQ(pause.size(), 100);
    EXPECT_EQ(pause.textAt(0), u"0");
    EXPECT_EQ(pause.textAt(1), u"100 msec.");
    EXPECT_EQ(pause.indexOf(u"1,0 Sec."), -1); // whole seconds have no ",0"
    EXPECT_EQ(pause.indexOf(u"5 Sec."), 50);
    EXPECT_EQ(pause.indexOf(u"5,5 Sec."), 55);
    EXPECT_EQ(pause.texts, valueList(17).texts);

    // The squawk list is the first 21 pause entries, so it stops at 2 seconds (position 20).
    const ValueList& squawk = timeChoiceList(TimeChoice::SquawkTime);
    EXPECT_EQ(squawk.texts, pause.texts.mid(0, 21));
    EXPECT_EQ(squawk.texts.last(), u"2 Sec.");

    // Call delay uses whole seconds 0..9. Answering skip and pre-warning hold bare numbers, 0..10
    // and 0..5.
    EXPECT_EQ(timeChoiceList(TimeChoice::CallDelay).texts,
              QStringList({"0", "1 Sec.", "2 Sec.", "3 Sec.", "4 Sec.", "5 Sec.", "6 Sec.", "7 Sec.",
                           "8 Sec.", "9 Sec."}));
    const ValueList& skip = timeChoiceList(TimeChoice::AnsweringSkip);
    EXPECT_EQ(skip.size(), 11);
    EXPECT_EQ(skip.textAt(10), u"10");
    const ValueList& warning = timeChoiceList(TimeChoice::PreWarningTime);
    EXPECT_EQ(warning.texts, QStringList({"0", "1", "2", "3", "4", "5"}));
}

// The two on/off lists differ only in the second text ("IJUNGTAS" against "IJUGTAS"). Both
// spellings are pinned, so each table keeps its own list.
TEST(ValueLists, TimerActionSpellings)
{
    EXPECT_EQ(valueList(15).texts, QStringList({"ISJUNGTAS", "IJUNGTAS", "NEPRISKIRTAS"}));
    EXPECT_EQ(timerUserActionList().texts, QStringList({"ISJUNGTAS", "IJUGTAS", "NEPRISKIRTAS"}));
}

// `fieldValueList` gives the list bound to a table's field, or nullptr when the field has none.
// The model only selects among list 9 and list 10 forms. One field name can map differently per
// table: `_Tel1` gets list 13 in CDSet_Eventi_Sistema but nothing in CDSet_ContactID_Eventi.
// Numbered fields stop at a fixed bound: `_TipoChiamataTel8` has a list, `_TipoChiamataTel9` none.
TEST(ValueLists, ListOfAField)
{
    const struct {
        const char16_t* table;
        const char16_t* field;
        int model;
        const ValueList* expected;
    } cases[] = {
        {u"CDSet_Ingressi", u"_FuncIngresso", 0, &valueList(1)},
        {u"CDSet_Ingressi", u"_TipoIngresso", 0, &valueList(2)},
        {u"CDSet_Ingressi", u"_AttSirIngresso", 0, &valueList(7)},
        {u"CDSet_Ingressi", u"_TipoNc", 0, &valueList(8)},
        {u"CDSet_Ingressi", u"_TipoChiamataTel8", 0, &valueList(13)},
        {u"CDSet_Ingressi", u"_TipoChiamataTel9", 0, nullptr},
        {u"CDSet_Ingressi", u"_Nome", 0, nullptr},
        {u"CDSet_Uscite", u"_FunzioneUscita", 3, &valueList(9, 3)},
        {u"CDSet_Uscite", u"_FunzioneUscita", 7, &valueList(9, 7)},
        {u"CDSet_Uscite", u"_CondFunzionamento", 1, &valueList(10, 1)},
        {u"CDSet_Uscite", u"_Polarita", 0, &valueList(11)},
        {u"CDSet_Utenti", u"_TipolUtenti", 0, &valueList(12)},
        {u"CDSet_Phone", u"_Ev16", 0, &valueList(13)},
        {u"CDSet_Phone", u"_Ev01", 0, nullptr},
        {u"CDSet_Eventi_Sistema", u"_Tel1", 0, &valueList(13)},
        {u"CDSet_ContactID_Eventi", u"_Tel1", 0, nullptr}, // those are booleans
        {u"CDSet_Vardex", u"_PSTN_ContactIdPriority", 0, &valueList(14)},
        {u"CDSet_Vardex", u"_PSTN_PauseRingB", 0, &timeChoiceList(TimeChoice::RingBackPause)},
        {u"CDSet_Vardex", u"_PSTN_CallDelay", 0, &timeChoiceList(TimeChoice::CallDelay)},
        {u"CDSet_Vardex", u"_PSTN_SkypSegretery", 0, &timeChoiceList(TimeChoice::AnsweringSkip)},
        {u"CDSet_Vardex", u"_Timer_TempoPreavviso", 0, &timeChoiceList(TimeChoice::PreWarningTime)},
        {u"CDSet_Time_Parziali", u"_OnOff", 0, &valueList(15)},
        {u"CDSet_Time_Uscite", u"_OnOff", 0, &valueList(15)},
        {u"CDSet_Time_Utenti", u"_OnOff", 0, &timerUserActionList()},
        {u"CDSet_ParVari", u"_TipoTamperLinea", 0, &valueList(16)},
        {u"CDSet_ParVari", u"_Sqk_Time", 0, &timeChoiceList(TimeChoice::SquawkTime)},
    };
    // The result is compared by address, so a copy of an equal list would fail. The table and
    // field names are streamed on failure to show which row missed.
    for (const auto& c : cases) {
        EXPECT_EQ(fieldValueList(QStringView(c.table), QStringView(c.field), c.model), c.expected)
            << QString::fromUtf16(c.table).toStdString() << " " << QString::fromUtf16(c.field).toStdString();
    }
}

} // namespace
