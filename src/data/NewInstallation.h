#pragma once
// A new installation: the rows and values a factory-fresh panel of the model holds, so that every
// grid shows the right number of inputs, outputs, users ... before the panel was ever connected.

#include "data/Database.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qor {

// Fills the current master row of db and every table nested in it for model index 1..7. The caller
// has appended the master row (with its _ID) and made it current; every value passes through the
// field rules, whose insert guard never limits these appends. Afterwards the master row stays
// current and the main nested tables stand on their first rows. False (and nothing changed) when
// the model index is not 1..7 or there is no current master row.
bool AddDataSet(Database& db, int model);

// A database of its own holding one new installation of the model (1..7) with the given _ID, current:
// the defaults an installation is held against to see what was changed. For another model number the
// installation's row is all it holds.
std::unique_ptr<Database> newInstallationOf(int model, int id = 1);

// The second-family radio device defaults, applied to one row of CDSet_DeviceRadio800.
void applyDevice800Defaults(Table& devices, int pos);

// Host of the cloud relay a new installation points at (its port is 443).
QString defaultRelayHost();

// The word vocabularies: 187 words, word 0 "-". The first serves models 1..3 and the editor's word
// list; the second, models 4..7.
const QStringList& firstVocabulary();
const QStringList& secondVocabulary();

} // namespace qor
