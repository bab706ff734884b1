#pragma once
// The model chooser of a new installation: "Centrales tipas" with the eight entries of the model list
// (position 0 empty), "OK" and "Cancel". It stays on top, centred on the main window, and closes only
// through its buttons. The register reads the choice and runs the creation.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace qor {

inline const QString kChooseModelText = QStringLiteral("Pasirinkite sistemos tipa");

class TTypeCentral : public QDialog {
    Q_OBJECT
public:
    explicit TTypeCentral(QWidget* parent = nullptr);

    // The window whose title the chooser takes and on which it is centred (the main window).
    void setTitleSource(QWidget* window) { titleSource_ = window; }

    // Model index 1..7 of the chosen entry; 0 or -1 when none is chosen.
    int choice() const;
    void setChoice(int position);
    void clearChoice();

    QComboBox* modelList() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // "OK": without a model "Pasirinkite sistemos tipa" and the dialog stays; else it hides and
    // emits modelChosen().
    void confirm();
    // "Cancel": clears the choice, hides and emits cancelled().
    void cancelChoice();

signals:
    void modelChosen();
    void cancelled();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QWidget* titleSource_ = nullptr;
    QComboBox* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace qor
