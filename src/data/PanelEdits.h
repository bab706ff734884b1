#pragma once
// What a person's change to one field does to the other fields and rows of the installation beyond
// the field rules every change runs: the zone pairing of the first inputs, the 868 MHz device type,
// and the small couplings of the module, keypad, reader, phone book and radio channel rows. Codecs
// never run these: what the panel sends is kept as it is. Edits (data/Edits.h) calls them.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace qor {

class Database;
class Table;

// True when any input expansion module is enabled.
bool InputExpansionEnabled(Database& db);
// Position of the input type text in the full type list (-1 when absent).
int inputTypePosition(const QString& type);
// Whether the model pairs its first inputs with the inputs a bank further on (4 or 8 per bank).
bool firstFamilyPairs(int model);
bool secondFamilyPairs(int model);
// The zone pairing that follows a new type of input record r (n = 4 on models 1 and 4, else 8): the
// paired inputs r + n and r + 2n take the type of a double or triple zone, or are freed ("Nera") by a single-zone type.
void pairZones(Database& db, int model, int record);

// The 868 MHz device names in type order; the first is the empty name of type 0.
const QStringList& device868TypeNames();
// The 868 MHz device type: the position 1..9 of the name in "ALVO".."ISKO", 0 when absent.
int DeviceTypeIndex(const QString& name);
// After the device row's _NomeDevice changed: _Tipo, the radio code's type digits and the name;
// type 0 resets the row to an empty device.
void ApplyDeviceType(Table& devices, int pos);

// The field whose tick a row must have for a value copied from another row to land there (the
// areas and the linked user of an input need its arming flag, an output's phones its phone flag);
// empty when any row takes the copy.
QString copyGuard(const Table& table, int field);

// The tables whose rows say their messages as words of the vocabulary: _Msg1.._Msg4 hold the word and
// _IMsg1.._IMsg4 its position in the vocabulary, which is what the panel keeps.
bool hasMessageWords(const Table& table);
// The position of the word in the vocabulary (CDSet_Messaggi in record order), -1 when it is not one.
int vocabularyPosition(Database& db, const QString& word);

// Runs before a person's value is stored into field of row pos; may change the value to store.
void beforePersonSets(Table& table, int pos, int field, QVariant& value);
// Runs after a person's value was stored into field of row pos (stored: the value was taken). A message
// word and its index are one value: setting either sets the other.
void afterPersonSet(Table& table, int pos, int field, bool stored);

} // namespace qor
