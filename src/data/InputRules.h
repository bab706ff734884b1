#pragma once
// What a user may type into a field, as a check on a whole text: the field's length, its input pattern
// (letters turned to upper case first where the rule says so; ":" and "/" in a pattern stand for the
// locale's time and date separators) and its range. The editor's edit fields apply the same rule while
// the user types; qorctl checks a value given on its command line with it.

#include "data/Schema.h"

#include <QString>
#include <optional>

namespace qor {

// The input pattern with ":" and "/" replaced by the locale's separators (escaped characters kept).
QString localisedInputPattern(const QString& pattern);

// Checks a text typed for a Text field. Returns the text as it is stored (upper case where the rule
// says so), or nothing with *why saying what is wrong.
std::optional<QString> checkTypedText(const FieldDef& field, const QString& text, QString* why);

// Checks a number typed for an Integer field against the field's range; false with *why when outside.
bool checkTypedNumber(const FieldDef& field, int value, QString* why);

// A short description of the input rule for people ("up to 6 digits"); empty when the field has none.
QString describeInputRule(const FieldDef& field);

} // namespace qor
