#pragma once
// The progress dialog of a transfer: the overall position (percent, "step N of M", the current
// block, the time left), one line per record, the step bar and the record bar, and the stop button.
// Modal while a transfer runs; it cannot be closed while records are being exchanged: Esc and the
// "Nutraukti" button ask for the transfer to stop instead.

#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qor {

class Database;
struct TransferFlags;
struct TransferProgress;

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
    void setProgress(const TransferProgress& progress);

    QListWidget* lines() const { return list_; }
    QProgressBar* upperBar() const { return upper_; }
    QProgressBar* lowerBar() const { return lower_; }
    QProgressBar* overallBar() const { return overall_; }
    QLabel* stepText() const { return stepText_; }
    QLabel* timeLeftText() const { return timeLeft_; }
    QPushButton* stopButton() const { return stop_; }

    // "liko 1:05", or "" while no estimate exists.
    static QString timeLeftText(int seconds);

    void reject() override;

signals:
    // The user asked to stop the transfer (the button or Esc).
    void stopRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void requestStop();

    Database& db_;
    TransferFlags& flags_;
    QLabel* stepText_;
    QProgressBar* overall_;
    QLabel* timeLeft_;
    QListWidget* list_;
    QProgressBar* upper_;
    QProgressBar* lower_;
    QPushButton* stop_;
    bool stopping_ = false;
};

} // namespace qor
