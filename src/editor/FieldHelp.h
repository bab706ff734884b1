#pragma once
// F1 in the editor window: what the catalogue says about the field that has the focus (a grid's current
// column, or a bound control), in a window beside the editor: caption, page, meaning with its unit and
// range, the choices it offers, and whether the panel holds it or only the file.
// A thin line under the pages says the same in one line (caption, meaning with unit and range) for the
// field the focus is on, as it moves.

#include <QDialog>
#include <QString>

#include <utility>

class QLabel;

namespace qor {

class TForm6;

class FieldHelp : public QObject {
    Q_OBJECT
public:
    // A child of the window; F1 anywhere in it shows the help of the focused field.
    explicit FieldHelp(TForm6& form);

    // The table and field under the focus; empty names when the focus is on no field.
    static std::pair<QString, QString> focusedField(const QWidget* focus);
    // The help of table.field for the model (1..7), as the window shows it: plain text lines.
    static QString helpText(const QString& table, const QString& field, int model);

    // Shows the window for the focused field; false (and nothing shown) when no field has the focus.
    bool showHelp();
    QDialog* window() const { return window_; }
    // The line under the pages.
    QLabel* line() const { return line_; }
    // Shows the focused field's line (empty when the focus is on no field).
    void updateLine();

private:
    TForm6& form_;
    QDialog* window_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* line_ = nullptr;
};

} // namespace qor
