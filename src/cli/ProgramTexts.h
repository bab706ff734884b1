#pragma once
// How qorctl shows the texts it shares with the desktop program. Those texts stay as the program says
// them (installers and the manuals know them so); qorctl's own messages are English. Every line qorctl
// prints on stderr starts with "qorctl: ", and a program text it knows gets its English meaning after
// it, in brackets, so a script's log reads in one language without losing the words on screen.

#include <QString>

#include <cstdio>

namespace qor::cli {

// The English meaning of a text of the program (matched by its start), or empty when it has none.
QString englishMeaning(const QString& programText);

// The text as qorctl prints it on stderr: each line prefixed "qorctl: ", the first followed by the
// English meaning when there is one. A text that already starts with the prefix is left as it is.
QString stderrText(const QString& text);

// Prints the text on stderr as stderrText() gives it.
void printDiagnostic(const QString& text);

} // namespace qor::cli
