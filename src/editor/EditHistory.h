#pragma once
// Undo and redo of a person's edits in the editor window. Every complete edit (data/Edits.h) becomes one
// step, the rules' derived changes with it; undoing or redoing a step applies its changes backwards or
// forwards without running a rule. The Edit menu's items name the step by the edited field's caption;
// the history starts again when another installation opens.

#include "data/ChangeSet.h"

#include <QObject>
#include <QPointer>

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
    // What a step is called: the caption of the field's column or control, else the field's name.
    QString captionOf(int table, int field) const;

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
};

// Gives the window its edit history, its Edit menu and the shortcuts.
EditHistory* installEditHistory(TForm6& form);

} // namespace qor
