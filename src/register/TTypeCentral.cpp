/*
 * A fixed-size dialog that stays on top and lets the user pick a model from a combo box filled
 * from the model list. The combo box starts with no entry selected. "OK" refuses any position
 * below 1 with a warning; otherwise it hides the dialog and emits modelChosen(). "Cancel" clears
 * the selection, hides the dialog and emits cancelled(). Each show started by the program copies
 * the title source's caption and centres the dialog. Closing the window and Escape both leave it
 * open, so only the two buttons end a choice.
 */
#include "register/TTypeCentral.h"

#include "data/ModelProfile.h"
#include "data/ProgramVersion.h"
#include "register/Artwork.h"
#include "register/Prompter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qor {

TTypeCentral::TTypeCentral(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TTypeCentral"));
    setWindowIcon(programIcon());
    setWindowTitle(programCaption() + QLatin1Char(' ') + versionText());
    setFixedSize(320, 118);

    auto* label = new QLabel(QStringLiteral("Centrales tipas"), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont lf = label->font();
    lf.setBold(true);
    label->setFont(lf);

    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("ComboBox1"));
    list_->addItems(qor::modelList());
    list_->setMinimumWidth(200);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));

    auto* picture = new QLabel(this);
    picture->setPixmap(productPicture(44));
    auto* fields = new QVBoxLayout;
    fields->addWidget(label);
    fields->addWidget(list_);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(fields, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &TTypeCentral::confirm);
    connect(cancel_, &QPushButton::clicked, this, &TTypeCentral::cancelChoice);
    // With nothing selected at the start, "OK" warns until the user picks an entry.
    clearChoice();
}

int TTypeCentral::choice() const
{
    return list_->currentIndex();
}

void TTypeCentral::setChoice(int position)
{
    list_->setCurrentIndex(position);
}

void TTypeCentral::clearChoice()
{
    list_->setCurrentIndex(-1);
}

void TTypeCentral::confirm()
{
    // Below 1 covers both -1 (nothing selected) and 0 (the empty first entry), so either one keeps
    // the dialog open behind the warning.
    if (choice() < 1) {
        prompter().message(this, kChooseModelText, Prompter::Kind::Warning);
        return;
    }
    // Hiding comes before the signal, so receivers of modelChosen() already find the dialog hidden
    // and can read choice() from it.
    hide();
    emit modelChosen();
}

void TTypeCentral::cancelChoice()
{
    // The selection is cleared before hiding, so the next show of the dialog starts with no entry
    // chosen.
    clearChoice();
    hide();
    emit cancelled();
}

void TTypeCentral::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; only a show called by the program retitles and re-centres the dialog, so restoring
    // it does not make it jump.
    if (!event->spontaneous()) {
        if (titleSource_)
            setWindowTitle(titleSource_->windowTitle());
        // Centred on the main window, or on the screen while the main window is hidden.
        QRect area;
        if (titleSource_ && titleSource_->isVisible())
            area = titleSource_->frameGeometry();
        else if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            area = s->availableGeometry();
        // When no area was found, the rectangle stays invalid and the dialog keeps its current
        // position.
        if (area.isValid())
            move(area.center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TTypeCentral::closeEvent(QCloseEvent* event)
{
    // Only "OK" and "Cancel" end the choice.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

// Because the body is empty, this path neither clears the choice nor emits cancelled().
void TTypeCentral::reject()
{
    // Escape does not close it either.
}

} // namespace qor
