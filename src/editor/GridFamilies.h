#pragma once
// The grid families of the editor window and their rules: inputs, outputs, users, modules and
// keypads, link lists, areas and groups, wireless devices of both bands, Contact ID, system events,
// timers, phone book, event log. Each family is chosen by the grid's object name; within a family
// the rules go by the column's field.

#include "editor/GridRules.h"

#include <memory>

namespace qor
{

class TForm6;

// The rules of the named grid, or nullptr when it has none of its own (the base rules apply).
std::unique_ptr<GridRules> makeGridRules(const QString& gridName, Database& db);
// Gives every grid of the window the rules of its family.
void installGridRules(TForm6& form);

// What the families share.
class FamilyRules : public GridRules
{
  public:
    using GridRules::GridRules;

  protected:
    bool is(int column, QStringView name) const { return field(column) == name; }
    // N when the column's field is prefix + N with N in from..to; 0 otherwise.
    int numbered(int column, QStringView prefix, int from, int to) const;
    // The word of message n (1..4) of row pos: the vocabulary word the index _IMsg<n> names, or the
    // stored text when the index names no word.
    QString messageWord(const Table& t, int pos, int n) const;
    // _Nome and the four message texts, blank-separated.
    static QString nameAndMessages(const Table& t, int pos);
    // _Msg1.._Msg4, blank-separated.
    static QString messages(const Table& t, int pos);
    // A phone book name as the title of a phone column (empty when the book is shorter).
    QString phoneTitle(int n) const;
    // The vocabulary words, in record order.
    QStringList vocabularyWords() const;
    // A message chosen for row pos: the matched word, its index, both copied to the selected rows
    // when `copy` is set.
    bool commitMessage(int pos, int column, int n, const QVariant& typed, bool copy);
    // Stores the value and copies it to the other selected rows (ApplyToSelectedRows).
    bool storeAndApply(int pos, int column, const QVariant& value);
};

// The families, for the window and for tests that build a grid's model themselves.
namespace families
{
enum class InputGrid { Messages, Functions, Phones, Areas };
std::unique_ptr<GridRules> inputs(Database& db, InputGrid grid);
std::unique_ptr<GridRules> adaptation(Database& db);
enum class OutputGrid { Messages, Functions, Phones, List };
std::unique_ptr<GridRules> outputs(Database& db, OutputGrid grid);
std::unique_ptr<GridRules> users(Database& db);
std::unique_ptr<GridRules> modules(Database& db); // expansion modules, keypads, readers, reader LEDs
enum class LinkGrid { AllInputs, AreaInputs, LinkedInputs, AllUsers, LinkedUsers, AllAreas, LinkedAreas };
std::unique_ptr<GridRules> links(Database& db, LinkGrid grid);
std::unique_ptr<GridRules> areasAndGroups(Database& db);
std::unique_ptr<GridRules> radio433(Database& db);
std::unique_ptr<GridRules> radio868(Database& db);
std::unique_ptr<GridRules> contactIdNumbers(Database& db);
std::unique_ptr<GridRules> contactIdEvents(Database& db);
std::unique_ptr<GridRules> fourTwoCodes(Database& db);
std::unique_ptr<GridRules> systemEvents(Database& db);
std::unique_ptr<GridRules> timers(Database& db); // days, timers, exclusion dates and the action grids
std::unique_ptr<GridRules> phoneBook(Database& db);
std::unique_ptr<GridRules> eventLog(Database& db);
} // namespace families

} // namespace qor
