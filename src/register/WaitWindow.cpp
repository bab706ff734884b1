#include "register/WaitWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace qor {
namespace {

QPointer<QWidget> waitWindow;

constexpr int kWidth = 300;
constexpr int kHeight = 70;

} // namespace

bool WaitWindow::show(QWidget* owner, const QString& text)
{
    if (waitWindow)
        return false;
    // A window of the owner's window: the window manager keeps it above its owner, even when the
    // owner itself stays on top (the connection dialog).
    QWidget* ownerWindow = owner ? owner->window() : nullptr;
    auto* w = new QWidget(ownerWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setObjectName(QStringLiteral("WaitWindow"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setEnabled(false);
    w->setFixedSize(kWidth, kHeight);
    w->setStyleSheet(QStringLiteral("QWidget#WaitWindow { background: rgb(237,242,252); border: 1px solid rgb(90,110,150); }"));

    auto* label = new QLabel(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')), w);
    label->setObjectName(QStringLiteral("WaitText"));
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setBold(true);
    f.setPixelSize(13);
    label->setFont(f);
    // Disabled widgets would grey the text; the window is disabled only so it takes no input.
    QPalette pal = label->palette();
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(20, 30, 60));
    label->setPalette(pal);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(label);

    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* s = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid())
        w->move(area.center() - QPoint(kWidth / 2, kHeight / 2));

    waitWindow = w;
    w->show();
    w->raise();
    w->repaint();
    return true;
}

bool WaitWindow::close()
{
    if (!waitWindow)
        return false;
    QWidget* w = waitWindow;
    waitWindow = nullptr;
    w->hide();
    delete w;
    return true;
}

QWidget* WaitWindow::current()
{
    return waitWindow;
}

} // namespace qor
