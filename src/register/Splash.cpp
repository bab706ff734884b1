/*
 * A frameless splash window of fixed size, centred on the primary screen, that fades out by
 * itself. A program-made show starts a single-shot delay; its timeout starts a repeating fade
 * timer, and each tick lowers level_ by kStep and sets the window opacity to level_/255. Once the
 * level falls below zero, faded is emitted, the timer stops and the window hides. The version text
 * is filled in at each show, not at construction.
 */
#include "register/Splash.h"

#include "data/ProgramVersion.h"
#include "register/Artwork.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qor {

Splash::Splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(461, 242);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(32, 56, 110));
    setPalette(pal);

    auto* product = new QLabel(this);
    product->setObjectName(QStringLiteral("ProductPicture"));
    product->setPixmap(productPicture(150));
    product->setFixedSize(150, 150);

    auto* name = new QLabel(QStringLiteral("Qor"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont nf = name->font();
    nf.setPixelSize(40);
    nf.setBold(true);
    name->setFont(nf);

    auto* series = new QLabel(QStringLiteral("NORA-SERIES"), this);
    series->setObjectName(QStringLiteral("SeriesLabel"));
    QFont sf = series->font();
    sf.setPixelSize(16);
    sf.setBold(true);
    sf.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    series->setFont(sf);

    auto* maker = new QLabel(QStringLiteral("Telvaro"), this);
    maker->setObjectName(QStringLiteral("MakerLabel"));
    QFont mf = maker->font();
    mf.setPixelSize(13);
    maker->setFont(mf);

    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("VersionLabel"));
    QFont vf = version_->font();
    vf.setPixelSize(12);
    version_->setFont(vf);

    auto* shield = new QLabel(this);
    shield->setObjectName(QStringLiteral("ShieldPicture"));
    shield->setPixmap(shieldPicture(44));

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addStretch();
    text->addWidget(name);
    text->addWidget(series);
    text->addSpacing(10);
    text->addWidget(maker);
    text->addStretch();
    auto* foot = new QHBoxLayout;
    foot->addWidget(version_, 0, Qt::AlignBottom);
    foot->addStretch();
    foot->addWidget(shield, 0, Qt::AlignBottom);
    text->addLayout(foot);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 20, 18, 16);
    row->setSpacing(22);
    row->addWidget(product, 0, Qt::AlignVCenter);
    row->addLayout(text, 1);

    delay_.setSingleShot(true);
    delay_.setInterval(kDelayMs);
    fade_.setInterval(1);
    // The delay's timeout calls the fade timer's argument-less start, which uses the 1 ms interval
    // set above; qOverload selects that overload among QTimer's start functions.
    connect(&delay_, &QTimer::timeout, &fade_, qOverload<>(&QTimer::start));
    connect(&fade_, &QTimer::timeout, this, &Splash::tick);

    // The window's own centre is subtracted from the screen's; e.g. on a 1920x1080 screen the
    // centres are (959, 539) and (230, 120), so the window moves to (729, 419).
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void Splash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events, such as the window system restoring the window, and shows while a
    // delay or fade is running do not restart the cycle.
    if (event->spontaneous() || delay_.isActive() || fade_.isActive())
        return;
    delay_.start();
    level_ = kStartLevel;
    ticks_ = 0;
    // Where the window system has no translucency this does nothing and only the timing applies.
    setWindowOpacity(level_ / 255.0);
    version_->setText(versionText());
}

void Splash::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(170, 185, 215));
    // Shrunk by one pixel right and bottom because a drawn rectangle covers one pixel more than
    // its size, which would put the right and bottom edges outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // A thin band under the text column ties the pictures together.
    p.fillRect(QRect(0, height() - 6, width(), 6), QColor(58, 110, 196));
}

void Splash::tick()
{
    ++ticks_;
    level_ -= kStep;
    // A level of exactly 0 is still applied; the fade ends only below zero, so were kStartLevel 10
    // and kStep 5, the ticks would set 5 and 0 and the third tick would end it.
    if (level_ >= 0) {
        setWindowOpacity(level_ / 255.0);
        return;
    }
    emit faded();
    fade_.stop();
    hide();
}

} // namespace qor
