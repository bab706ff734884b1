/*
 * Saves a register and, when the save is refused, lets the user decide what becomes of the unsaved
 * edits. resolveFailedSave reads lastRefusal and errorText from the register, so it must follow a
 * failed save; saveResolvingRefusal calls it for that case.
 */
#include "register/SaveRefused.h"

#include "register/Prompter.h"

namespace qor {

bool saveResolvingRefusal(QWidget* parent, Register& reg)
{
    if (reg.save()) {
        // A successful save that the register reports as merged is followed by a warning.
        if (reg.mergedLastSave())
            prompter().message(parent, kFileChangedText, Prompter::Kind::Warning);
        return true;
    }
    return resolveFailedSave(parent, reg);
}

bool resolveFailedSave(QWidget* parent, Register& reg)
{
    const Register::Refusal refusal = reg.lastRefusal();
    // No refusal means the save failed for another reason, so only the error is shown.
    if (refusal == Register::Refusal::None) {
        prompter().message(parent, reg.errorText(), Prompter::Kind::Warning);
        return false;
    }
    QStringList choices;
    // Reapplying is offered only for an outdated refusal, and keeping the edits is always the last
    // choice, so Escape, closing the box and the default choose all pick it.
    if (refusal == Register::Refusal::Outdated)
        choices << kReapplyChoiceText;
    choices << kCopyChoiceText << kKeepChoiceText;
    const QString question = reg.errorText() + QStringLiteral("\n\n") + kRefusedQuestionText;
    // An index outside the list falls back to keeping the edits.
    const QString chosen = choices.value(prompter().choose(parent, question, choices), kKeepChoiceText);
    if (chosen == kReapplyChoiceText) {
        if (!reg.reloadAndReapply()) {
            prompter().message(parent, reg.errorText(), Prompter::Kind::Warning);
            return false;
        }
        prompter().message(parent, kReappliedText, Prompter::Kind::Information);
        return true;
    }
    if (chosen == kCopyChoiceText) {
        const int id = reg.saveAsCopy();
        if (id < 0) {
            prompter().message(parent, reg.errorText(), Prompter::Kind::Warning);
            return false;
        }
        prompter().message(parent, kSavedAsCopyText.arg(id), Prompter::Kind::Information);
        return true;
    }
    // Keeping the edits returns false because nothing was saved.
    return false;
}

} // namespace qor
