#pragma once
// The differences a compare found between the open installation and the panel, one line per field,
// grouped under the editor page that shows it. Per line, or per page at once, the user ticks "take
// from the panel" or "send to the panel" (or neither: both stay as they are); "Taikyti" accepts the
// dialog and the caller carries the choices out.

#include "transfer/PanelCompare.h"

#include <QDialog>
#include <QList>
#include <QVector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qor {


class DifferenceDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Leave, Take, Send };
    enum Column {
        ColumnPage,
        ColumnRow,
        ColumnField,
        ColumnFile,
        ColumnPanel,
        ColumnTake,
        ColumnSend,
        ColumnCount
    };

    explicit DifferenceDialog(const QList<Difference>& differences, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return tree_; }
    int differenceCount() const { return int(items_.size()); }
    // The line of a difference (by its index in the list given) and the page line above it.
    QTreeWidgetItem* itemOf(int difference) const { return items_.value(difference); }
    QTreeWidgetItem* pageItem(int difference) const;

    Choice choice(int difference) const;
    // A line whose row only one side holds can only be left.
    bool choosable(int difference) const;
    void setChoice(int difference, Choice choice);
    // The choice for every line of the selection; a selected page line stands for all its lines.
    void chooseForSelection(Choice choice);
    // The differences with that choice, in the order of the list given.
    QList<int> chosen(Choice choice) const;

    // The value as the dialog shows it: booleans as Taip/Ne, a missing row as "(nera)", a secret field's
    // value as "******".
    static QString valueText(const QVariant& value, bool secret = false);

private:
    void fitColumns();
    void onItemChanged(QTreeWidgetItem* item, int column);
    void updateSummary();

    QTreeWidget* tree_;
    QLabel* summary_;
    QPushButton* apply_;
    QVector<QTreeWidgetItem*> items_;
    QVector<bool> choosable_;
    bool updating_ = false;
};

} // namespace qor
