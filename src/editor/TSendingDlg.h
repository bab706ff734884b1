#pragma once
// The progress dialog of a transfer: one line per record, the step bar above and the record bar below.
// Modal while a transfer runs; it cannot be closed while records are being exchanged.

#include <QDialog>

class QListWidget;
class QProgressBar;

namespace qor {

class Database;
struct TransferFlags;

class TSendingDlg : public QDialog {
    Q_OBJECT
public:
    TSendingDlg(Database& db, TransferFlags& flags, QWidget* parent = nullptr);

    // "Qor for (NORA-SERIES)- <version>   (<customer>)  <model>" of the current installation.
    void updateCaption();

    // Shows the dialog, clearing the lines when it was hidden.
    void showProgress();
    void hideProgress();
    void addLine(const QString& line);
    void setBars(int upperMax, int upperPos, int lowerMax, int lowerPos);

    QListWidget* lines() const { return list_; }
    QProgressBar* upperBar() const { return upper_; }
    QProgressBar* lowerBar() const { return lower_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Database& db_;
    TransferFlags& flags_;
    QListWidget* list_;
    QProgressBar* upper_;
    QProgressBar* lower_;
};

} // namespace qor
