#pragma once
// The texts the user sees on the editor window: menu and action captions, the window title, and the
// lists only the editor uses. Page captions and the fixed choices of radio groups and drop-downs are
// the field catalogue's (data/FieldCatalogue.h), which the report and qorctl read as well.
// ApplyTextCatalogue runs first when the editor window is created.

#include "data/FieldCatalogue.h"

#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QTabWidget;

namespace qor {

class Table;
class TForm6;

// The lists the editor offers beside the shared value lists.
struct EditorLists {
    QStringList PulseCountList;      // "1".."100": input pulse count
    QStringList ExclusionCycleList;  // "0".."10": input exclusion cycles
    QStringList EntryTimeList;       // "0".."240": input entry time
    QStringList VocabularyList;      // the words a message column offers

    void clear();
};

namespace catalogue {

// "Qor for (NORA-SERIES)- " followed by the version text.
QString windowTitle();
// Replaces a radio group's buttons by the items and checks `selected`.
void setRadioItems(QGroupBox* box, const QStringList& items, int selected);

} // namespace catalogue

// Refills the word list from _Messaggio of every row of the vocabulary table, in record order,
// keeping the table's current row.
void refillVocabularyList(EditorLists& lists, Table& words);

// Sets every caption, tab caption, fixed list and the title of the editor window, and builds the
// editor's lists.
void ApplyTextCatalogue(TForm6& form);

} // namespace qor
