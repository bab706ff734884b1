#pragma once
// "Istorija" in the editor window's menu "Failas" and on its toolbar: the open installation's history,
// newest first (when, who, what was done, how many values changed). One entry chosen shows what it
// changed, two show how the installation differed between them, in the compare dialog's view;
// "Atkurti" makes the installation as it was at the chosen entry, as one edit the undo takes back and
// the usual save keeps (the history then records the restore itself).
//
// The transfers of the window that end "Atlikta" and the sends of changes are noted here for the entry
// the next save writes.

#include "data/History.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace qor {

class Database;
class DatabaseFile;
class DifferenceDialog;
class TForm6;

class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    HistoryDialog(QWidget* parent, Database& db, DatabaseFile& file);

    // Reads the current installation's entries again.
    void refresh();
    QTreeWidget* list() const { return list_; }
    int entryCount() const { return int(entries_.size()); }
    // The chosen entries' ids, oldest first.
    QList<qint64> chosenEntries() const;
    // Shows what the chosen entry changed, or the difference between the two chosen; the dialog shown.
    DifferenceDialog* showDifference();
    // Makes the installation as it was at the chosen entry; false when nothing was done.
    bool restoreChosen();

    // "Irasyta viskas" and the others, for a kind as stored (several joined by "+").
    static QString kindText(const QString& kind);

private:
    void updateButtons();

    Database& db_;
    DatabaseFile& file_;
    QTreeWidget* list_;
    QLabel* summary_;
    QPushButton* show_;
    QPushButton* restore_;
    std::vector<HistoryEntry> entries_;
    qint64 installation_ = 0;
};

class HistoryActions : public QObject {
    Q_OBJECT
public:
    // A child of the window: adds the action to its file menu and toolbar, and notes its transfers.
    HistoryActions(TForm6& form, Database& db, DatabaseFile& file);

    QAction* historyAction() const { return history_; }
    HistoryDialog* dialog() const { return dialog_; }
    void showHistory();

private:
    TForm6& form_;
    Database& db_;
    DatabaseFile& file_;
    QAction* history_;
    QPointer<HistoryDialog> dialog_;
};

} // namespace qor
