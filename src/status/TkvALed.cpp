/*
 * Draws an indicator lamp from two prebuilt images, one per state, and swaps between them when the
 * value changes or a blink timer ticks. buildPictures takes a template for the style's shape and
 * size and flood-fills the lamp area with the on or off colour, and the surround with the border
 * colour when unbordered. A change of style, border or colour rebuilds both images. The blink
 * timer exists only while the lamp blinks and is lit: it is created on demand and destroyed to
 * stop.
 */
#include "status/TkvALed.h"

#include "status/LedPictures.h"

#include <QEnterEvent>
#include <QPainter>
#include <QTimer>

namespace qor {

namespace {

// Only the two Sq styles are square; the vertical and horizontal styles use the round shape.
LedShape shapeOf(TkvALed::TLEDStyle style)
{
    return style == TkvALed::LEDSqSmall || style == TkvALed::LEDSqLarge ? LedShape::Square : LedShape::Round;
}

} // namespace

TkvALed::TkvALed(QWidget* parent)
    : QWidget(parent)
    , borderColor_(palette().color(QPalette::Button))
{
    // Builds both pictures from the defaults, so a lamp that is never configured still has
    // something to paint.
    buildPictures();
}

TkvALed::~TkvALed()
{
    stopBlinking();
}

// Large styles are 22×22 and the oblong ones 16×22 or 22×16; both small styles fall through to
// 16×16.
QSize TkvALed::styleSize(TLEDStyle style)
{
    switch (style) {
    case LEDLarge:
    case LEDSqLarge:
        return {22, 22};
    case LEDVertical:
        return {16, 22};
    case LEDHorizontal:
        return {22, 16};
    case LEDSmall:
    case LEDSqSmall:
        break;
    }
    return {16, 16};
}

void TkvALed::buildPictures()
{
    const QSize size = styleSize(style_);
    // The lamp cannot be stretched by layouts, so the pictures always match the widget size.
    setFixedSize(size);
    const QImage base = ledTemplate(shapeOf(style_), size, bordered_);
    const QPoint centre(size.width() / 2, size.height() / 2);
    onPicture_ = base;
    offPicture_ = base;
    // The fill starts at the centre, so it replaces the lamp-key region of the template only if
    // that region covers the centre.
    floodFill(onPicture_, centre, kLedLampKey, trueColor_.rgb());
    floodFill(offPicture_, centre, kLedLampKey, falseColor_.rgb());
    if (!bordered_) {
        // The surround is filled from the corner, which starts the fill outside the lamp area.
        floodFill(onPicture_, QPoint(0, 0), kLedSurroundKey, borderColor_.rgb());
        floodFill(offPicture_, QPoint(0, 0), kLedSurroundKey, borderColor_.rgb());
    }
}

void TkvALed::changeColour(QColor& slot, const QColor& c)
{
    if (slot == c)
        return;
    // Toggling blink around the rebuild restarts the timer if the lamp was blinking and lit, and
    // resets the blink phase to the real value.
    const bool wasBlink = blink_;
    setBlink(false);
    slot = c;
    buildPictures();
    setBlink(wasBlink);
    update();
}

void TkvALed::setTrueColor(const QColor& c)
{
    changeColour(trueColor_, c);
}

void TkvALed::setFalseColor(const QColor& c)
{
    changeColour(falseColor_, c);
}

void TkvALed::setBorderColor(const QColor& c)
{
    changeColour(borderColor_, c);
}

void TkvALed::setBlink(bool on)
{
    if (blink_ == on)
        return;
    // Turning blink on or off resumes from the real state: turning it off mid-phase while lit
    // shows the on picture.
    showingOn_ = value_;
    blink_ = on;
    if (blink_ && value_)
        startBlinking();
    else
        stopBlinking();
    update();
}

void TkvALed::setBordered(bool on)
{
    if (bordered_ == on)
        return;
    bordered_ = on;
    buildPictures();
    update();
}

void TkvALed::setValue(bool on)
{
    if (value_ == on)
        return;
    value_ = on;
    // Turning on shows the on picture at once; turning off destroys the timer so no late tick can
    // relight the lamp.
    if (on) {
        showingOn_ = true;
        if (blink_)
            startBlinking();
    } else {
        stopBlinking();
        showingOn_ = false;
    }
    update();
}

void TkvALed::setInterval(int ms)
{
    interval_ = ms;
    // Without a timer the period is only stored; startBlinking reads it when it creates one.
    if (!blinkTimer_)
        return;
    // A period of 0 or less holds the blink, as a disabled timer would; a Qt timer of 0 would
    // instead tick on every pass of the event loop.
    if (ms > 0) {
        blinkTimer_->start(ms);
    } else {
        blinkTimer_->stop();
    }
}

void TkvALed::setLedStyle(TLEDStyle style)
{
    if (style_ == style)
        return;
    style_ = style;
    buildPictures();
    update();
}

void TkvALed::startBlinking()
{
    if (blinkTimer_)
        return;
    // The timer has no Qt parent; the unique_ptr alone owns it, so reset() deletes and stops it.
    blinkTimer_ = std::make_unique<QTimer>();
    blinkTimer_->setInterval(interval_);
    connect(blinkTimer_.get(), &QTimer::timeout, this, &TkvALed::onBlinkTick);
    // With a period of 0 or less the timer exists but never runs, so isBlinking reports true while
    // the lamp stays lit.
    if (interval_ > 0)
        blinkTimer_->start();
}

void TkvALed::stopBlinking()
{
    blinkTimer_.reset();
}

void TkvALed::onBlinkTick()
{
    showingOn_ = !showingOn_;
    update();
    emit OnTimer();
}

void TkvALed::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The picture is drawn over the whole widget, which its fixed size keeps equal to the picture.
    p.drawImage(rect(), showingOn_ ? onPicture_ : offPicture_);
}

void TkvALed::enterEvent(QEnterEvent* event)
{
    // Stored in this lamp's coordinates; the panel maps it into its own coordinates to place the
    // hover hint.
    enterPos_ = event->position().toPoint();
    emit OnMouseEnter();
    QWidget::enterEvent(event);
}

void TkvALed::leaveEvent(QEvent* event)
{
    emit OnMouseLeave();
    QWidget::leaveEvent(event);
}

} // namespace qor
