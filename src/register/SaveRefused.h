#pragma once
// A save a shared register refused: someone else saved the installation since it was opened here, or has
// it open. The windows ask what becomes of the edits instead of leaving the user with a message only.

#include "data/Register.h"

#include <QString>

class QWidget;

namespace qor {

inline const QString kRefusedQuestionText = QStringLiteral("Ka daryti su jusu pakeitimais?");
inline const QString kReapplyChoiceText = QStringLiteral("Perskaityti ir pritaikyti");
inline const QString kCopyChoiceText = QStringLiteral("Issaugoti kaip kopija");
inline const QString kKeepChoiceText = QStringLiteral("Atsaukti");
inline const QString kReappliedText =
    QStringLiteral("Perskaityti naujausi nustatymai; jusu pakeisti irasai irasyti virs ju ir issaugoti.");
inline const QString kSavedAsCopyText = QStringLiteral("Jusu pakeitimai issaugoti kaip nauji nustatymai Nr. %1.");

// Saves. When the register refuses the save, asks whether to read the newest state and lay the edits
// over it (only when someone saved it, not while someone holds it), to save them as a new installation,
// or to keep them unsaved for now, and does what was chosen. Every message is shown here. True when
// everything was saved.
bool saveResolvingRefusal(QWidget* parent, Register& reg);
// The same after a save that already failed (reg.save() returned false), e.g. the save at exit.
bool resolveFailedSave(QWidget* parent, Register& reg);

} // namespace qor
