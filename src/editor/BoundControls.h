#pragma once
// Edit fields, check boxes, drop-downs and radio groups bound to one field of a table's current row.
// They show the value when the row or the value changes and write what the user chooses straight
// into the row (as the user's change, so the field rules run); a refused value is shown back.

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QWidget;
class QValidator;

namespace qor {

class Database;
class Table;
struct FieldDef;

// What a user may type into the field: its length, and its input rule (a pattern matched against the
// whole text, letters turned to upper case first where the rule says so; ":" and "/" in the pattern
// stand for the locale's time and date separators). Used by the bound edits and the grid editors.
// panelHolds is how many characters of a free text the panel keeps, when it keeps fewer than the file:
// the edit takes no more, so what the installer sees is what reaches the panel.
void applyInputRule(QLineEdit* edit, const FieldDef& field, std::optional<int> panelHolds = std::nullopt);
// The edit mask of a field whose rule is a run of two-digit positions with fixed separators
// (hh:mm:ss, hh:mm, dd/mm): "99:99:99;_" with the locale's separators; empty for other rules.
QString digitPositionMask(const FieldDef& field);
// What the user typed into an edit: its text, or for a digit-position mask the positions as shown
// with their separators, so no typed digit moves or goes missing.
QString typedText(const QLineEdit* edit);
// True once the user has typed into the edit since its value was last shown. Only such an edit
// stores anything: an edit mask or a validator that shortens the shown text never rewrites the
// stored value by itself.
bool userEdited(const QLineEdit* edit);
void setUserEdited(QLineEdit* edit, bool edited);
// Why the edit's text cannot be stored (empty when it can).
QString refusalReason(const QLineEdit* edit);

// Property of a bound control that the model has switched off (the binding keeps it disabled).
extern const char* const kModelDisabled;
// Property of a bound control that another control's value has switched off (DHCP, GPRS, cloud).
extern const char* const kRuleDisabled;
// "CAPTION: meaning with unit and range" of a field from the catalogue; empty when it says nothing.
// The tooltip of its cells and controls and the editor's field line.
QString fieldTipText(const QString& table, const QString& field);
// Property of a bound control whose value differs from a new installation's (it then carries a mark).
extern const char* const kChangedFromDefault;
// Switches a control on or off by another control's value; a binding keeps it so whatever the row.
void setRuleEnabled(QWidget* widget, bool enabled);

class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(Database& db, Table& table, const QString& field, QWidget* widget);

    Table& table() const { return table_; }
    int field() const { return field_; }
    QString fieldName() const { return fieldName_; }
    QWidget* widget() const { return widget_; }

    // Shows the current row's value.
    void refresh();
    // Writes a pending edit (an edit field being typed in); nothing for the other kinds.
    virtual void commitPending() {}

protected:
    virtual void show(const QVariant& value) = 0;
    // Stores the value as the user's change; a refused value is replaced by the stored one.
    bool store(const QVariant& value);
    bool updating() const { return updating_; }

private:
    void onValueChanged(Table* table, int pos, int field);
    void onViewChanged(Table* table);
    bool follows(const Table* table) const;
    // Marks the control when the value at pos differs from the new installation's, and says so.
    void showChanged(int pos);

    Database& db_;
    Table& table_;
    int field_;
    QString fieldName_;
    QPointer<QWidget> widget_;
    bool updating_ = false;
};

// An edit field; writes when editing finishes. `password` shows asterisks.
FieldBinding* bindLineEdit(QLineEdit* edit, Database& db, Table& table, const QString& field);
FieldBinding* bindCheckBox(QCheckBox* box, Database& db, Table& table, const QString& field);
// A drop-down whose items are already set or set later (refresh after filling). A text field stores the
// item's text; an integer field the item's number, or its position when the item is not a number.
FieldBinding* bindComboBox(QComboBox* combo, Database& db, Table& table, const QString& field);
FieldBinding* bindSpinBox(QSpinBox* spin, Database& db, Table& table, const QString& field);
// A radio group: the checked button's id (0, 1, ...) is the field's value.
FieldBinding* bindRadioGroup(QButtonGroup* group, QWidget* box, Database& db, Table& table, const QString& field);

// Widens a drop-down's list to its widest item (text width + 28, plus a scroll bar when the list
// scrolls) when that is wider than the control.
void FitDropDownWidth(QComboBox* combo);

// Every binding below root, and the pending edits among them.
QList<FieldBinding*> bindingsBelow(QObject* root);
void commitPendingEdits(QObject* root);
void refreshBindings(QObject* root);

} // namespace qor
