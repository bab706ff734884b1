#pragma once
// What every stored field means to the people who use the program, described once: the caption the
// editor shows, the page it is on, a one-line meaning, the models whose editor shows it, the transfer
// steps that carry it to and from the panel, and whether it is derived from other fields or belongs to
// one site. The records are in FieldCatalogueTable.cpp, one line per field in the schema's order; the
// editor, the report, qorctl and the compare views read them from here.
//
// The captions of the editor's pages and the fixed choices of its radio groups and drop-downs are here
// too, so that every view names a page or a choice as the editor does.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace qor {

struct FieldInfo {
    QString table;     // program name of the table, e.g. "CDSet_Ingressi"
    QString field;     // stored name, e.g. "_TipoIngresso"
    QString page;      // the main page's caption, e.g. "IVESTYS"; empty when no page shows the field
    QString subPage;   // the tab path below the main page, e.g. "Pranesimai"; empty for none
    QString caption;   // what the installer reads beside the value; the stored name when nothing names it
    QString meaning;   // one line: what the field does, with its unit and range
    int models = 0;    // bit m set when the editor of model m (1..7) shows the field
    int steps[2] = {}; // transfer steps that carry the field (0: none); both 0 when it is only in the file
    bool derived = false;      // set from other fields by the program; never a difference of its own
    bool siteSpecific = false; // belongs to one site (identifiers, numbers, addresses, codes, serials)
    bool secret = false;       // a code or password (from the schema)

    // "IVESTYS / Pranesimai"; empty when no page shows the field.
    QString place() const;
    bool onPage() const { return !page.isEmpty(); }
    bool shownBy(int model) const { return model >= 1 && model <= 7 && (models & (1 << model)); }
    // The first step that carries the field, or -1 when the field is only in the file.
    int panelStep() const { return steps[0] ? steps[0] : -1; }
    bool onPanel() const { return steps[0] != 0; }
    // The choices the field offers for the model (1..7; 0: the first model that has a list): the value
    // list of a list field, the fixed items of a radio group or drop-down; empty for a free field.
    QStringList choices(int model = 0) const;
};

// Every field of every table, nested-table fields left out, in the schema's order.
const std::vector<FieldInfo>& fieldCatalogue();
// The record of table.field; nullptr when the schema has no such field.
const FieldInfo* fieldInfo(QStringView table, QStringView field);
// The caption of table.field, or the stored name when no record or no caption names it.
QString fieldCaption(QStringView table, QStringView field);

namespace catalogue {

// Captions of the editor's main pages 0..18 and of the tabs inside them.
const QStringList& mainTabs();
const QStringList& inputTabs();
const QStringList& outputTabs();
const QStringList& moduleTabs();
const QStringList& phoneTabs();
const QStringList& miscTabs();
const QStringList& wirelessTabs();
const QStringList& radio868Tabs();
const QStringList& contactIdTabs();

// "0".."n" as texts, optionally without one value (the 240-entry lists without 199).
QStringList numberTexts(int from, int to, int skip = -1);
// Captions "<prefix>1".."<prefix>n" or "1<suffix>".."n<suffix>".
QStringList numbered(const QString& prefix, int count, const QString& suffix = {});

// Fixed items of the radio groups and drop-downs.
const QStringList& learningModeItems();    // "BET KURIS SIGNALAS", "TIK MYGTUKO PASPAUDIMAS"
const QStringList& batteryChargeItems();   // "LETAS", "GREITAS"
const QStringList& sensitivityItems();     // "AUKSTAS", "VIDUTINIS", "ZEMAS"
const QStringList& buttonOutputItems();    // "ISJ", "IJ", "IJ/ISJ", "--"
const QStringList& buttonAreaItems();      // "ISJ", "IJ", "IJ/ISJ"
const QStringList& priorityItems();        // "Nera", "PSTN", "GSM", "2G/3G", "LAN"
const QStringList& codeLengthItems();      // "xxxxxx", "xxxx"
const QStringList& remoteTypeItems();      // "", "DORL"
const QStringList& sirenTypeItems();       // "", "HALD"
const QStringList& deviceTypeItems();      // "", "ALVO", "BRIN", "CADO", "ESKO", "FENN", "GUNA", "HALD"
const QStringList& device868TypeList();    // by _Tipo 0..9
const QStringList& contactIdCodingItems(); // "CONTACT ID", "ADEMCO(4+2)", "SIA FSK"
const QStringList& systemEventCaptions();  // "IVYKIAI", "TEL 1".."TEL 8"

} // namespace catalogue

} // namespace qor
