/*
 * Builds the log-in dialog and decides its outcome. confirm checks the typed text with a
 * ProgramPassword made from the settings and the primary screen's size; when the password is right
 * it may set a new one, then emits passwordAccepted. reject and closing the window emit cancelled
 * instead. done_ lets only one outcome happen: once either signal has gone out, later confirm,
 * reject or close calls emit nothing more.
 */
#include "register/PasswordDialog.h"

#include "data/ProgramPassword.h"
#include "data/Settings.h"
#include "register/Artwork.h"
#include "register/Prompter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qor {
namespace {

// Typed characters show as "*", whatever the platform style prefers.
class AsteriskStyle : public QProxyStyle {
public:
    // Only the password character hint is changed; every other hint goes to the platform style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

PasswordDialog::PasswordDialog(Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), settings_(settings)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(programCaption());
    setWindowIcon(programIcon());
    setFixedSize(300, 150);

    auto* picture = new QLabel(this);
    picture->setPixmap(shieldPicture(40));
    auto* label = new QLabel(QStringLiteral("Iveskite slaptazodi"), this);
    label->setObjectName(QStringLiteral("PasswordLabel"));

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("PasswordEdit"));
    edit_->setMaxLength(64);
    // setStyle does not take ownership of the style, so parenting it to the field deletes it
    // together with the field.
    auto* style = new AsteriskStyle;
    style->setParent(edit_);
    edit_->setStyle(style);
    edit_->setEchoMode(QLineEdit::Password);

    change_ = new QCheckBox(QStringLiteral("Keisti Slaptazodi"), this);
    change_->setObjectName(QStringLiteral("ChangePasswordBox"));

    ok_ = new QPushButton(QStringLiteral("Gerai"), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Atsaukti"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));

    auto* fields = new QVBoxLayout;
    fields->setSpacing(4);
    fields->addWidget(label);
    fields->addWidget(edit_);
    fields->addWidget(change_);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(fields, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addLayout(top);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &PasswordDialog::confirm);
    connect(edit_, &QLineEdit::returnPressed, this, &PasswordDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &PasswordDialog::reject);

    // Centres the dialog on the primary screen; with no screen the window system's placement
    // stands.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void PasswordDialog::confirm()
{
    // Ignores a second Enter or click after the dialog has already ended.
    if (done_)
        return;
    // Falls back to 1920 by 1080 when there is no primary screen; the size goes to ProgramPassword
    // together with the settings.
    QSize desktop(1920, 1080);
    if (QScreen* s = QGuiApplication::primaryScreen())
        desktop = s->geometry().size();
    ProgramPassword password(settings_, desktop.width(), desktop.height());
    const bool right = password.checkPassword(edit_->text());
    // A check error is shown even when the password turns out right, before the right or wrong
    // handling.
    if (!password.lastError().isEmpty())
        prompter().message(this, password.lastError(), Prompter::Kind::Warning);
    if (!right) {
        prompter().message(this, kWrongPasswordText, Prompter::Kind::Warning);
        // Selecting the text lets the next try replace it; tries are unlimited.
        edit_->selectAll();
        edit_->setFocus();
        return;
    }
    if (change_->isChecked()) {
        // The preset cannot become the password; cancelling leaves the preset, so the question returns.
        QString answer = kNewPasswordPreset;
        // Cancelling yields the preset, and so does typing it, so the loop ends only when a
        // different text is given.
        while (answer == kNewPasswordPreset)
            answer = prompter().inputText(this, programCaption(), kNewPasswordPrompt, kNewPasswordPreset)
                         .value_or(kNewPasswordPreset);
        password.setPassword(answer);
    }
    done_ = true;
    emit passwordAccepted();
}

void PasswordDialog::reject()
{
    if (done_)
        return;
    // done_ is set before the signal so that a close event arriving while the window hides does
    // not emit cancelled a second time.
    done_ = true;
    hide();
    emit cancelled();
}

void PasswordDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as "Atsaukti" unless the dialog has already ended; the close is
    // accepted either way.
    if (!done_) {
        reject();
    }
    event->accept();
}

} // namespace qor
