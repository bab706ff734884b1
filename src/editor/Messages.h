#pragma once
// The editor's message boxes and questions go through the program's one replaceable prompter, so tests
// answer them and no modal box ever waits for a click.

#include "register/Prompter.h"

namespace qor {

inline void showInformation(QWidget* parent, const QString& text)
{
    prompter().message(parent, text, Prompter::Kind::Information);
}

inline void showWarning(QWidget* parent, const QString& text)
{
    prompter().message(parent, text, Prompter::Kind::Warning);
}

inline void showError(QWidget* parent, const QString& text)
{
    prompter().message(parent, text, Prompter::Kind::Error);
}

// A Yes/No question; true for Yes.
inline bool askYesNo(QWidget* parent, const QString& text)
{
    return prompter().ask(parent, text, Prompter::Buttons::YesNo);
}

} // namespace qor
