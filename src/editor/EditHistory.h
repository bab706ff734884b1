#pragma once
// Undo and redo of a person's edits in the editor window. Every complete edit (data/Edits.h) becomes one
// step, the rules' derived changes with it; undoing or redoing a step applies its changes backwards or
// forwards without running a rule. The Edit menu's items name the step by the edited field's caption;
// the history starts again when another installation opens. A transfer that changed the installation
// is one step too, which can be undone until the installation is next saved.

#include "data/ChangeSet.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QAction;
class QUndoStack;

namespace qor {

class Database;
class EditJournal;
class TForm6;

class EditHistory : public QObject {
    Q_OBJECT
public:
    explicit EditHistory(TForm6& form);

    QUndoStack* stack() const { return stack_; }
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    // What a step is called: the field catalogue's caption of the field.
    QString captionOf(int table, int field) const;
    // Names the last step where no single field names it (a template applied to the installation).
    void nameLastStep(const QString& text);

    // Every change from a transfer's start to its end is recorded as one step, named `text`.
    void transferStarted();
    void transferEnded(const QString& text);
    // The installation was saved: a transfer can no longer be undone, so the history starts again when
    // it holds one.
    void saved();

private:
    void onEdited(const ChangeSet& changes, int table, int field);
    void onCurrentChanged();
    void updateTexts();

    TForm6& form_;
    Database& db_;
    QUndoStack* stack_;
    QAction* undo_;
    QAction* redo_;
    qint64 installation_ = 0; // the master row the history belongs to
    std::unique_ptr<ChangeRecording> transfer_; // while a transfer runs
    bool holdsTransfer_ = false;
};

// Gives the window its edit history, its Edit menu and the shortcuts.
EditHistory* installEditHistory(TForm6& form);

} // namespace qor
