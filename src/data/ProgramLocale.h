#pragma once
// The language the program shows dates and numbers in where it gives no format of its own: Lithuanian,
// whatever the computer's own locale. The panel's date and time texts keep the computer's separators.

#include <QLocale>

namespace qor {

QLocale programLocale();

} // namespace qor
