#pragma once
// The texts the user sees on the editor window: menu and action captions, tab captions, the fixed
// lists of drop-downs and radio groups, the window title, and the lists only the editor uses.
// ApplyTextCatalogue runs first when the editor window is created.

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

// Captions of the main pages 0..18.
const QStringList& mainTabs();
const QStringList& inputTabs();
const QStringList& outputTabs();
const QStringList& moduleTabs();
const QStringList& phoneTabs();
const QStringList& miscTabs();
const QStringList& wirelessTabs();
const QStringList& radio868Tabs();
const QStringList& contactIdTabs();

// "Qor for (NORA-SERIES)- " followed by the version text.
QString windowTitle();
// "0".."n" as texts, optionally without one value (the 240-entry lists without 199).
QStringList numberTexts(int from, int to, int skip = -1);
// Captions "<prefix>1".."<prefix>n" or "1<suffix>".."n<suffix>".
QStringList numbered(const QString& prefix, int count, const QString& suffix = {});

// Fixed items of the radio groups and drop-downs.
const QStringList& learningModeItems();   // "BET KURIS SIGNALAS", "TIK MYGTUKO PASPAUDIMAS"
const QStringList& batteryChargeItems();  // "LETAS", "GREITAS"
const QStringList& sensitivityItems();    // "AUKSTAS", "VIDUTINIS", "ZEMAS"
const QStringList& buttonOutputItems();   // "ISJ", "IJ", "IJ/ISJ", "--"
const QStringList& buttonAreaItems();     // "ISJ", "IJ", "IJ/ISJ"
const QStringList& priorityItems();       // "Nera", "PSTN", "GSM", "2G/3G", "LAN"
const QStringList& codeLengthItems();     // "xxxxxx", "xxxx"
const QStringList& remoteTypeItems();     // "", "DORL"
const QStringList& sirenTypeItems();      // "", "HALD"
const QStringList& deviceTypeItems();     // "", "ALVO", "BRIN", "CADO", "ESKO", "FENN", "GUNA", "HALD"
const QStringList& device868TypeList();   // by _Tipo 0..9
const QStringList& contactIdCodingItems(); // "CONTACT ID", "ADEMCO(4+2)", "SIA FSK"
const QStringList& systemEventCaptions(); // "IVYKIAI", "TEL 1".."TEL 8"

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
