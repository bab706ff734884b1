#pragma once
// The register's search bar: "which sites report to 0123456789?". A field chosen from every field the
// program shows (or typed by its stored name) and a value; the list then shows only the installations
// whose field holds it, found across the whole database without opening them, until "Rodyti visus".
// The current installation always stays in sight, and the search runs again when the list is read anew.

#include "data/Table.h"

#include <QSet>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qor {

class TDM;

inline const QString kSearchFieldText = QStringLiteral("Laukas:");
inline const QString kSearchValueText = QStringLiteral("Reiksme:");
inline const QString kSearchButtonText = QStringLiteral("Ieskoti");
inline const QString kShowAllText = QStringLiteral("Rodyti visus");
inline const QString kFoundText = QStringLiteral("Rasta: %1 is %2");
inline const QString kUnknownSearchFieldText = QStringLiteral("Nezinomas laukas");
inline const QString kCodeNotSearchedText = QStringLiteral("Kodai ir slaptazodziai pagal reiksme neieskomi");
inline const QString kBadSearchValueText = QStringLiteral("Netinkama reiksme");
inline const QString kSearchFailedText = QStringLiteral("Paieska nepavyko");

class RegisterSearchBar : public QWidget {
    Q_OBJECT
public:
    RegisterSearchBar(TDM& dm, QTableView& list, QWidget* parent = nullptr);

    // Searches for the value in the chosen field; false, with the reason beside, when it cannot.
    bool search();
    // The whole list again.
    void showAll();
    bool isFiltering() const { return filtering_; }
    // The installations found by the last search (row keys).
    const QSet<RowId>& hits() const { return hits_; }

    QComboBox* fieldChooser() const { return field_; }
    QLineEdit* valueEdit() const { return value_; }
    QPushButton* searchButton() const { return searchButton_; }
    QPushButton* showAllButton() const { return showAllButton_; }
    QLabel* resultLabel() const { return result_; }

private:
    void applyFilter();
    void say(const QString& text, bool problem);

    TDM& dm_;
    QTableView& list_;
    QComboBox* field_;
    QLineEdit* value_;
    QPushButton* searchButton_;
    QPushButton* showAllButton_;
    QLabel* result_;
    QSet<RowId> hits_;
    bool filtering_ = false;
    bool again_ = false; // a search to run again once the list has been read anew
};

} // namespace qor
