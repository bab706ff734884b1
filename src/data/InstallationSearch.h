#pragma once
// Finding installations by what a field holds ("which sites report to 0123456789?"), for the register
// window and qorctl find, across the whole database file or server without reading the installations.
//
// The field: its stored name on the installation's own row (_TelTelegestione), TABLE.FIELD for a nested
// table (CDSet_Phone._Numero; the table also by its nested field, _Phone._Numero), or its caption where
// the caption names one field only. The value is compared as the program shows it: a choice by its text
// (an integer choice also by the number it stores), a check box as 1/0/true/false, numbers as numbers,
// dates and times as YYYY-MM-DD, HH:MM:SS and YYYY-MM-DDTHH:MM:SS, texts whole with the letters A-Z in
// either case. An empty value finds the fields that hold nothing. Codes and passwords are never searched
// by value: a search that names one is refused.

#include "data/Table.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>

namespace qor {

class DatabaseFile;

struct FieldSearch {
    int table = 0; // index in schemaTables()
    int field = 0; // index in the table's fields
    QString tableName;
    QString fieldName;
    QString caption;
    QString value; // as given
    // What the store is asked for: every model's stored values (texts in lower case when foldCase), and
    // whether an empty field counts.
    QVector<QVariant> values;
    bool foldCase = false;
    bool orNull = false;
    // The values that match in an installation of each model (0: no known model), as matchKey gives them.
    std::array<QSet<QString>, 8> perModel;

    // "_TelTelegestione", "CDSet_Phone._Numero".
    QString label() const;
    // Whether a value held by an installation of the model matches.
    bool matches(const QVariant& held, int model) const;
};

// "FIELD=VALUE"; nothing, with *why in English, when the field is unknown, names several fields, is a
// code, or the value cannot be one the field holds.
std::optional<FieldSearch> parseFieldSearch(const QString& assignment, QString* why);
// The same for a field chosen by its table and name.
std::optional<FieldSearch> makeFieldSearch(const QString& table, const QString& field, const QString& value,
                                           QString* why);

// The fields that can be searched by value, in the catalogue's order (codes left out).
struct SearchableField {
    QString table;
    QString field;
    QString caption;
    QString place; // the editor's page, "IVESTYS / Pranesimai"; empty when no page shows it
};
QList<SearchableField> searchableFields();

struct FoundPlace {
    QVector<int> ids; // _IDs of the rows from the installation's own row down; empty for that row
    QVariant value;
    QString path;     // "_TelTelegestione", "CDSet_Phone[2]._Numero", "CDSet_Parziali[1].CDSet_Zone[3]._Nome"
};
struct FoundInstallation {
    int masterPos = -1; // in the master table's view
    RowId row = 0;
    int id = 0; // _ID
    QString name;
    QString model;
    QList<FoundPlace> places;
};

// The installations of db (its master table, as loaded from file) where the search matches, in the
// master table's order. False with *why when the store cannot be asked.
bool findInstallations(DatabaseFile& file, Database& db, const FieldSearch& search, QList<FoundInstallation>& out,
                       QString* why);

} // namespace qor
