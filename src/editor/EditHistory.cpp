/*
 * Keeps the undo stack of the editor window. Each ChangeSet that the database's EditJournal
 * reports becomes an EditStep pushed onto a QUndoStack. A step is already applied when pushed, and
 * it replays its changes backwards or forwards on undo and redo. While a transfer runs, its
 * changes are gathered by a ChangeRecording and pushed as one step when it ends. The history is
 * cleared when the master table's current row id changes, or on a save when a transfer step was
 * pushed since the last clear. The menu texts follow the stack's signals.
 */
#include "editor/EditHistory.h"

#include "data/Database.h"
#include "data/Edits.h"
#include "data/FieldCatalogue.h"
#include "editor/BoundControls.h"
#include "editor/TForm6.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoCommand>
#include <QUndoStack>

namespace qor {

namespace {

// One edit: already made when it is pushed, so the first redo does nothing.
class EditStep : public QUndoCommand {
public:
    EditStep(Database& db, ChangeSet changes, const QString& text)
        : QUndoCommand(text), db_(db), changes_(std::move(changes))
    {
    }
    void undo() override { changes_.undo(db_); }
    void redo() override
    {
        // QUndoStack::push calls redo at once; the first call finds made_ true, resets it and
        // skips, and every later redo replays the changes.
        if (std::exchange(made_, false))
            return;
        changes_.redo(db_);
    }

private:
    Database& db_;
    ChangeSet changes_;
    bool made_ = true;
};

QString fieldName(Database& db, int table, int field)
{
    const Table& t = db.tableAt(table);
    // A field index outside the table's fields, such as -1, names the step by the table instead.
    return field >= 0 && field < t.fieldCount() ? t.def().fields[size_t(field)].name : t.name();
}

} // namespace

EditHistory::EditHistory(TForm6& form)
    : QObject(&form), form_(form), db_(form.database()), stack_(new QUndoStack(this))
{
    stack_->setObjectName(QStringLiteral("EditHistory"));
    // One journal serves the database; one is created only when the database has none yet.
    auto* journal = EditJournal::of(db_);
    if (!journal)
        journal = new EditJournal(db_);
    connect(journal, &EditJournal::edited, this, &EditHistory::onEdited);
    // Only the master table's cursor and resets matter, and onCurrentChanged compares row ids, so
    // returning to the same installation keeps the history.
    connect(&db_, &Database::currentChanged, this, [this](Table* t, int) {
        if (t == &db_.master())
            onCurrentChanged();
    });
    connect(&db_, &Database::viewReset, this, [this](Table* t) {
        if (t == &db_.master())
            onCurrentChanged();
    });
    installation_ = db_.master().rowId(db_.master().current());

    undo_ = new QAction(&form);
    undo_->setObjectName(QStringLiteral("ActionUndo"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = new QAction(&form);
    redo_->setObjectName(QStringLiteral("ActionRedo"));
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (QAction* a : {undo_, redo_})
        a->setShortcutContext(Qt::WindowShortcut);
    connect(undo_, &QAction::triggered, this, [this] {
        // A half-typed value is an edit of its own first.
        commitPendingEdits(&form_);
        stack_->undo();
    });
    connect(redo_, &QAction::triggered, stack_, &QUndoStack::redo);
    // Both signals refresh the enabled states and step names of the actions.
    connect(stack_, &QUndoStack::indexChanged, this, &EditHistory::updateTexts);
    connect(stack_, &QUndoStack::cleanChanged, this, &EditHistory::updateTexts);
    updateTexts();
}

QString EditHistory::captionOf(int table, int field) const
{
    return fieldCaption(db_.tableAt(table).name(), fieldName(db_, table, field));
}

void EditHistory::nameLastStep(const QString& text)
{
    // Index 0 means no step has been done; index - 1 is the last step done. The stack emits
    // nothing when a text changes, hence the refresh.
    if (stack_->index() == 0)
        return;
    // The stack hands out its steps read-only; the step's text is what the Edit menu reads.
    const_cast<QUndoCommand*>(stack_->command(stack_->index() - 1))->setText(text);
    updateTexts();
}

void EditHistory::transferStarted()
{
    // A new start replaces any recording still running.
    transfer_ = std::make_unique<ChangeRecording>(db_);
}

void EditHistory::transferEnded(const QString& text)
{
    if (!transfer_)
        return;
    ChangeSet changes = transfer_->take();
    transfer_.reset();
    // A transfer that changed nothing adds no step and leaves holdsTransfer_ as it was.
    if (changes.isEmpty())
        return;
    stack_->push(new EditStep(db_, std::move(changes), text));
    holdsTransfer_ = true;
}

void EditHistory::saved()
{
    // Clears only when a transfer step was pushed since the last clear; plain edits stay undoable
    // across saves.
    if (std::exchange(holdsTransfer_, false))
        stack_->clear();
}

void EditHistory::onEdited(const ChangeSet& changes, int table, int field)
{
    stack_->push(new EditStep(db_, changes, captionOf(table, field)));
}

void EditHistory::onCurrentChanged()
{
    const qint64 now = db_.master().rowId(db_.master().current());
    if (now == installation_)
        return;
    installation_ = now;
    stack_->clear();
    holdsTransfer_ = false;
}

void EditHistory::updateTexts()
{
    undo_->setEnabled(stack_->canUndo());
    redo_->setEnabled(stack_->canRedo());
    undo_->setText(stack_->canUndo() ? QStringLiteral("Anuliuoti: %1").arg(stack_->undoText())
                                     : QStringLiteral("Anuliuoti"));
    redo_->setText(stack_->canRedo() ? QStringLiteral("Pakartoti: %1").arg(stack_->redoText())
                                     : QStringLiteral("Pakartoti"));
}

EditHistory* installEditHistory(TForm6& form)
{
    auto* history = new EditHistory(form);
    QMenu* menu = new QMenu(QStringLiteral("&Redaguoti"), &form);
    menu->setObjectName(QStringLiteral("MenuEdit"));
    menu->addAction(history->undoAction());
    menu->addAction(history->redoAction());
    // After the File menu, as in other programs.
    const QList<QAction*> top = form.menuBar()->actions();
    // Inserted before the second top-level action, so it comes right after the first; with fewer
    // than two actions it goes at the end.
    form.menuBar()->insertMenu(top.size() > 1 ? top.at(1) : nullptr, menu);
    // Added to the form so that the WindowShortcut shortcuts work anywhere in its window.
    form.addAction(history->undoAction());
    form.addAction(history->redoAction());
    return history;
}

} // namespace qor
