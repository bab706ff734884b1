#pragma once
// Templates: what one site's programming has that another site of the same model can reuse. A template
// holds, for one model, every value of an installation that differs from the model's defaults, except the
// fields the catalogue marks site-specific (identifiers, codes, phone numbers, addresses, names of the
// client, serial numbers) and the event log. Those are never carried: a new installation from a template
// keeps the model's defaults there, and applying a template to an installation leaves them as they are.
//
// A template is kept in the database (DatabaseFile::saveTemplate), so everyone using the file or the
// server has the same ones. Its values are held by the paths qorctl get and set use
// ("CDSet_Parziali[2].CDSet_Zone[5]._Enabled").

#include "data/TemplateRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace qor {

class Database;

struct TemplateValue {
    QString path;  // "_Timer_TempoPreavviso", "CDSet_Ingressi[3]._FuncIngresso"
    QVariant value;
};

struct InstallationTemplate {
    QString name;
    int model = 0; // model index 1..7
    QList<TemplateValue> values; // in schema order, rows by position
};

// The template of the current installation of db: its reusable values that differ from a new installation
// of its model. The tables' current rows are as they were afterwards. Without a current installation of a
// known model, the template has model 0 and no values.
InstallationTemplate templateOf(Database& db, const QString& name);

// Whether a stored field is carried by templates: neither site-specific nor a key, the model, or the
// event log.
bool isReusableField(const QString& table, const QString& field);

// The stored form (TemplateRecord) and back. fromRecord refuses (nullopt, *why set) values that name no
// field or no row of a new installation of the model, or a value of the wrong kind: a template someone
// else's tool wrote must not reach a site-specific field.
TemplateRecord toRecord(const InstallationTemplate& t);
std::optional<InstallationTemplate> fromRecord(const TemplateRecord& r, QString* why);
// The template of that name among the stored ones, checked by fromRecord. nullopt with *why empty when
// none has the name, with *why set when it cannot be used.
std::optional<InstallationTemplate> findTemplate(const std::vector<TemplateRecord>& stored, const QString& name,
                                                 QString* why);

// One value applying the template would change in the current installation (for the compare view).
struct TemplateChange {
    QString table;   // "CDSet_Ingressi"
    int row = 0;     // the row's _ID; 0 for the installation's own row
    QString path;    // as qorctl names it
    QString field;
    QVariant current;
    QVariant wanted; // the template's value, or the default where the template has none
};

// What applying the template would change: every reusable field (derived ones left out, they follow)
// whose value differs from the template's, or from the model's default where the template holds none.
QList<TemplateChange> templateChanges(Database& db, const InstallationTemplate& t);

// Gives the current installation the template's reusable values (the default where the template holds
// none) as one person's edit, which the editor's undo takes back whole. The field rules run as for a
// value taken from the panel. False with *why when the installation is of another model; nothing is
// changed then.
bool applyTemplate(Database& db, const InstallationTemplate& t, QString* why);

// Lays the template over a new installation that is current in db (made by Register::createInstallation
// or AddDataSet): the program's change, not an edit of a person.
bool fillFromTemplate(Database& db, const InstallationTemplate& t, QString* why);

// Texts the windows and qorctl show.
inline const QString kTemplateModelMismatchText =
    QStringLiteral("Sablonas skirtas kitam centrales modeliui (%1)");

} // namespace qor
