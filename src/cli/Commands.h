#pragma once
// The commands of qorctl over the same core as the desktop program: the register of installations in
// the database file, the field rules, and the transfer engine with a console observer.

#include <QStringList>

namespace qor::cli {

// Runs one command line (without the program name); returns the exit status:
// 0 success or "Atlikta", 1 a transfer that ended with another message, 2 bad input of any kind.
int run(const QStringList& args);

} // namespace qor::cli
