#pragma once
// How the configuration report lays out each editor page: for every grid or group of controls, the
// fields it shows, how their values read and which rows are left out as unused. Page captions, field
// captions and fixed choices are the field catalogue's (data/FieldCatalogue.h), which the editor shows
// too; a form line may word its caption itself where the box around it is needed to read it on paper.
//
// Which parts a model has comes from the same adaptation table the editor applies (EditorAdaptation).

#include "data/EditorAdaptation.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace qor::report {

// How a value reads in the report. Whatever the field's schema marks secret reads "******" unless
// codes are shown, in every way of showing it.
enum class Show : quint8 {
    Auto,     // by the field's type: booleans "Taip"/"Ne", other values as stored
    Items,    // an integer position in `items` (radio groups and lists of words)
    UserCode, // a user's code: four digits only when the installation uses four-digit codes
    Message,  // message N of the row: the vocabulary word its index names (_MsgN with _IMsgN)
    Checked,  // the numbers N of the fields <field>1..<field>count that are ticked, e.g. "1, 3"
};

struct Field {
    QString field;
    QString caption;
    Show show = Show::Auto;
    QStringList items;                 // Items
    int count = 0;                     // Checked
    std::optional<EditorItem> onlyIf;  // shown only when the model has this item
    bool extra = false;                // not a column of the editor grid: added so the row can be read
};

// The rows of a long table that are not in use and are left out (with their count).
enum class Unused : quint8 {
    Never,
    InputType,      // inputs whose type is "Nera"
    UserType,       // users whose privilege is "Nera"
    OutputFunction, // outputs whose function is "Isjungta"
    DeviceType,     // wireless devices without a device type (_Tipo 0)
    NotEnabled,     // modules, keypads and readers not switched on (_Enable)
    NothingTicked,  // rows none of whose check fields is ticked
    NoLinks,        // rows none of whose link columns lists anything
    NoReceiver,     // Contact ID reports sent to no receiver
    SameIdAsUnusedInput, // input adaptation rows of inputs not in use
};

// A column listing the names of the row's nested rows (inputs of an area, users of an output...).
struct Link {
    QString table;       // nested table under the row's table
    QString caption;
    QString valueField;  // when set, "name: value" for every nested row whose value is not `skipValue`
    QString skipValue;
};

enum class PartKind : quint8 {
    Grid,  // rows of `table` (a table of the installation, or nested under `parentTable`)
    Form,  // one row of `table` (CDSet_Vardex or CDSet_ParVari) as caption / value lines
    Words, // the vocabulary, in several column pairs
    Note,  // only the text `note`
};

struct Part {
    PartKind kind = PartKind::Grid;
    QString caption;       // the sub-page or box caption; empty for none
    QString table;
    QVector<Field> fields;
    QVector<Link> links;
    bool idColumn = true;
    QString idCaption = QStringLiteral("N\u00b0");
    QString parentTable;   // Grid: rows of every row of this table, its name in the first column
    QString parentCaption;
    Unused unused = Unused::Never;
    std::optional<EditorItem> onlyIf;
    QString note;
    // The settings panel of each 868 MHz device type, as one more column (NUSTATYMAI).
    bool deviceSettings = false;
};

struct Page {
    int index = 0;         // position among the editor's main pages
    QString caption;
    QVector<Part> parts;
    std::optional<EditorItem> onlyIf;
    bool never = false;    // a page the editor never offers
    bool eventLog = false; // the event log: listed only on request
};

// The editor's main pages 0..18 in order.
const QVector<Page>& reportPages();

// Whether the adaptation shows the item; items left as they are keep their initial state.
bool shows(const EditorAdaptation& adaptation, EditorItem item);

} // namespace qor::report
