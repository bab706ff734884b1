#pragma once
// "Patikrinti" in the editor window's menu "Siusti/Gauti" and on its toolbar: the programming check's
// findings, grouped by page, in a window beside the editor; a double click or Enter on a finding shows
// its field. Before a write of everything or a send of changes the check runs too: with findings, a
// question lists them and asks whether to send anyway (the default is to go back); it never blocks.

#include <QDialog>
#include <QList>
#include <QPointer>

class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace qor {

class Database;
class TForm6;
struct Finding;

class CheckDialog : public QDialog {
    Q_OBJECT
public:
    CheckDialog(TForm6& form, Database& db);

    // Runs the check again and shows what it finds.
    void refresh();
    int findingCount() const { return count_; }
    QTreeWidget* list() const { return list_; }

private:
    void showFinding(QTreeWidgetItem* item);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TForm6& form_;
    Database& db_;
    QTreeWidget* list_;
    QLabel* summary_;
    int count_ = 0;
};

class CheckActions : public QObject {
    Q_OBJECT
public:
    // A child of the window; adds the action to its transfer menu and toolbar, and guards its sends.
    CheckActions(TForm6& form, Database& db);

    QAction* checkAction() const { return check_; }
    CheckDialog* dialog() const { return dialog_; }
    // Shows the findings window (made on first use), checked afresh.
    void showFindings();
    // True when a send may go on: no findings, or the user chose to send anyway.
    bool confirmSend();

    // The question before a send, listing the findings (at most a screenful).
    static QString sendQuestion(const QList<Finding>& findings);

private:
    TForm6& form_;
    Database& db_;
    QAction* check_;
    QPointer<CheckDialog> dialog_;
};

} // namespace qor
