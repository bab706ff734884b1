#pragma once
// Asking for the program password on a terminal without showing what is typed.

#include <QString>

namespace qor::cli {

bool stdinIsTerminal();
// Shows the prompt on stderr and reads one line from the terminal with echo off.
QString promptPassword(const QString& prompt);

} // namespace qor::cli
