#pragma once
// What an installation holds that a new installation of its model does not: every stored value that
// differs from the model's default, by the path qorctl's get and set name it with. It is what makes
// one site different from a factory panel, and what a script carries to another site.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace qor {

class Database;
class Table;
struct FieldDef;

struct ChangedValue {
    QString path;  // "_NomeCliente", "CDSet_Utenti[2]._Nome", "CDSet_Parziali[1].CDSet_Zone[3]._Nome"
    QString table; // "CDSet_Utenti"
    int row = 0;   // the row's _ID; 0 for the installation's own row
    QString field;
    QVariant value;    // what the installation holds
    QVariant defaultValue; // the model's default, which the value differs from
};

// The values of the current installation of db that differ from a new installation of its model, in
// schema order, rows by position. Keys, derived fields and the event log are left out, and so are rows
// a new installation does not have. The tables' current rows are as they were afterwards.
QList<ChangedValue> changedFromDefaults(Database& db);

// A value as it means for comparing: an empty text and no value are the same, so are an unset and a
// clear check box, no number and 0, and a message word "-" and no word.
QString comparableValue(const FieldDef& f, const QVariant& v);
// Whether a value differs from a default as changedFromDefaults counts it (by comparableValue).
bool differsFromDefault(const FieldDef& f, const QVariant& value, const QVariant& defaultValue);

// A new installation of one model, held to compare the values the editor shows one by one with what
// changedFromDefaults compares them with: rows are matched by their _ID (and their owners' _IDs), and
// keys, derived fields and the event log never differ. Built once per model; a lookup is a hash lookup.
class DefaultValues {
public:
    explicit DefaultValues(int model);
    // The defaults of the model (1..7; another number: model 1), built on first use.
    static const DefaultValues& ofModel(int model);

    // The default of the value at pos of t (a table of the installation under the master's cursor);
    // nothing where a new installation has no such row or the field never counts as changed.
    std::optional<QVariant> defaultAt(const Table& t, int pos, int field) const;
    bool differs(const Table& t, int pos, int field) const;

private:
    QHash<QString, QVector<QVariant>> rows_; // by table and the row's path of _IDs
};

} // namespace qor
