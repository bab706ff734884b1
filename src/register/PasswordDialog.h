#pragma once
// The program's log-in: "Iveskite slaptazodi", a masked field of at most 64 characters, "Keisti
// Slaptazodi" to set a new password after a correct one, "Gerai" and "Atsaukti". A wrong password
// gives "Neteisingas slaptazodis" and another try, without limit.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qor {

class Settings;

inline const QString kNewPasswordPrompt = QStringLiteral("Iveskite nauja slaptazodi");

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(Settings& settings, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return edit_; }
    QCheckBox* changeBox() const { return change_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // "Gerai": check the typed password, change it when asked; emits passwordAccepted() on success.
    void confirm();

signals:
    // The password was right (and replaced when "Keisti Slaptazodi" was ticked).
    void passwordAccepted();
    // "Atsaukti" or the window closed: the program ends.
    void cancelled();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    Settings& settings_;
    QLineEdit* edit_ = nullptr;
    QCheckBox* change_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool done_ = false;
};

} // namespace qor
