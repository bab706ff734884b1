#pragma once
// Ctrl+F in the editor window: finds fields by their caption or meaning (from the field catalogue) and
// values the installation holds, across every page the model shows, and shows each hit in turn (Enter
// or F3 for the next one). Codes are never searched by value.

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;

namespace qor {

class Database;
class TForm6;

struct FindHit {
    QString table;
    int row = 0; // _ID; 0 for the installation's own row
    QString field;
};

class FieldFinder : public QDialog {
    Q_OBJECT
public:
    // A window of the editor; Ctrl+F in the editor opens it.
    FieldFinder(TForm6& form, Database& db);

    // What the text finds, captions and meanings first, then values in table order.
    static QList<FindHit> find(Database& db, const QString& text);
    // Shows the next hit of the text typed; false when there is none.
    bool findNext();
    QLineEdit* input() const { return input_; }
    int hitCount() const { return int(hits_.size()); }

private:
    TForm6& form_;
    Database& db_;
    QLineEdit* input_;
    QLabel* count_;
    QString searched_;
    QList<FindHit> hits_;
    int next_ = 0;
};

} // namespace qor
