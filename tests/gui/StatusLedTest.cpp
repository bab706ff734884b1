// The indicator lamp: its recoloured pictures for every style, blinking, and what setting a
// property again leaves alone.

#include "status/LedPictures.h"
#include "status/TkvALed.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace qor {
namespace {

constexpr int kWaitMs = 3000;

int countColour(const QImage& img, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

struct StyleCase {
    TkvALed::TLEDStyle style;
    QSize size;
};

class LedStyleTest : public ::testing::TestWithParam<StyleCase> {};

// Every picture is recoloured as a whole: the lamp area takes the on or off colour everywhere (the
// fill does not stop short nor leak into the bezel), and without a border the surroundings take the
// border colour.
TEST_P(LedStyleTest, PicturesAreRecolouredFromTheirKeyColours)
{
    const StyleCase c = GetParam();
    for (const bool bordered : {true, false}) {
        SCOPED_TRACE(bordered ? "bordered" : "not bordered");
        TkvALed led;
        led.setLedStyle(c.style);
        led.setBordered(bordered);
        led.setTrueColor(QColor(255, 0, 0));
        led.setFalseColor(QColor(0, 0, 255));
        led.setBorderColor(QColor(10, 20, 30));
        EXPECT_EQ(led.size(), c.size);
        ASSERT_EQ(led.onPicture().size(), c.size);

        const QImage base = ledTemplate(c.style == TkvALed::LEDSqSmall || c.style == TkvALed::LEDSqLarge
                                            ? LedShape::Square : LedShape::Round,
                                        c.size, bordered);
        const int lampPixels = countColour(base, kLedLampKey);
        ASSERT_GT(lampPixels, c.size.width() * c.size.height() / 4);
        const QPoint centre(c.size.width() / 2, c.size.height() / 2);
        EXPECT_EQ(led.onPicture().pixel(centre), qRgb(255, 0, 0));
        EXPECT_EQ(led.offPicture().pixel(centre), qRgb(0, 0, 255));
        EXPECT_EQ(countColour(led.onPicture(), qRgb(255, 0, 0)), lampPixels);
        EXPECT_EQ(countColour(led.offPicture(), qRgb(0, 0, 255)), lampPixels);
        EXPECT_EQ(countColour(led.onPicture(), kLedLampKey), 0);

        if (bordered) {
            EXPECT_EQ(qAlpha(led.onPicture().pixel(0, 0)), 0);
        } else {
            const int surround = countColour(base, kLedSurroundKey);
            EXPECT_EQ(countColour(led.onPicture(), qRgb(10, 20, 30)), surround);
            EXPECT_EQ(countColour(led.offPicture(), kLedSurroundKey), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllStyles, LedStyleTest,
                         ::testing::Values(StyleCase{TkvALed::LEDSmall, {16, 16}}, StyleCase{TkvALed::LEDLarge, {22, 22}},
                                           StyleCase{TkvALed::LEDSqSmall, {16, 16}}, StyleCase{TkvALed::LEDSqLarge, {22, 22}},
                                           StyleCase{TkvALed::LEDVertical, {16, 22}},
                                           StyleCase{TkvALed::LEDHorizontal, {22, 16}}));

TEST(LedPicturesTest, FloodFillKeepsToTheConnectedArea)
{
    QImage img(5, 3, QImage::Format_ARGB32);
    img.fill(kLedLampKey);
    for (int y = 0; y < 3; ++y)
        img.setPixel(2, y, qRgb(0, 0, 0)); // a wall down the middle
    floodFill(img, QPoint(0, 1), kLedLampKey, qRgb(1, 2, 3));
    EXPECT_EQ(countColour(img, qRgb(1, 2, 3)), 6);
    EXPECT_EQ(countColour(img, kLedLampKey), 6);
    // A seed of another colour, or outside the picture, changes nothing.
    floodFill(img, QPoint(2, 0), kLedLampKey, qRgb(9, 9, 9));
    floodFill(img, QPoint(7, 7), kLedLampKey, qRgb(9, 9, 9));
    EXPECT_EQ(countColour(img, qRgb(9, 9, 9)), 0);
}

// A lamp on a status page starts dark, in its off colour, and blinks once it is switched on unless
// it is told to stay steady.
TEST(LedTest, ANewLampShowsItsOffColourAndBlinksOnceOn)
{
    TkvALed led;
    const QRgb on = led.trueColor().rgb();
    const QRgb off = led.falseColor().rgb();
    ASSERT_NE(on, off);
    EXPECT_FALSE(led.value());
    EXPECT_FALSE(led.isBlinking());
    const QImage dark = led.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(countColour(dark, off), 0);
    EXPECT_EQ(countColour(dark, on), 0);

    led.setValue(true);
    EXPECT_TRUE(led.isBlinking());
    const QImage lit = led.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(countColour(lit, on), 0);
    EXPECT_EQ(countColour(lit, off), 0);
}

TEST(LedTest, OnWithoutBlinkIsSteady)
{
    TkvALed led;
    led.setBlink(false);
    led.setValue(true);
    EXPECT_TRUE(led.showingOnPicture());
    EXPECT_FALSE(led.isBlinking());
    led.setValue(false);
    EXPECT_FALSE(led.showingOnPicture());
}

TEST(LedTest, BlinksWhileOnAndStopsWhenOff)
{
    TkvALed led;
    led.setInterval(20);
    QSignalSpy ticks(&led, &TkvALed::OnTimer);
    led.setValue(true);
    ASSERT_TRUE(led.isBlinking());
    EXPECT_EQ(led.blinkTimer()->interval(), 20);
    EXPECT_TRUE(led.showingOnPicture());

    // Each tick swaps the picture shown.
    ASSERT_TRUE(ticks.wait(kWaitMs));
    EXPECT_FALSE(led.showingOnPicture());
    ASSERT_TRUE(ticks.wait(kWaitMs));
    EXPECT_TRUE(led.showingOnPicture());

    led.setValue(false);
    EXPECT_FALSE(led.isBlinking());
    EXPECT_FALSE(led.showingOnPicture());

    // Switching blinking off while on shows the on picture steadily; on again resumes.
    led.setValue(true);
    led.setBlink(false);
    EXPECT_FALSE(led.isBlinking());
    EXPECT_TRUE(led.showingOnPicture());
    led.setBlink(true);
    EXPECT_TRUE(led.isBlinking());
}

TEST(LedTest, IntervalAppliesToARunningBlink)
{
    TkvALed led;
    led.setValue(true);
    ASSERT_TRUE(led.isBlinking());
    led.setInterval(35);
    EXPECT_EQ(led.blinkTimer()->interval(), 35);
    EXPECT_TRUE(led.blinkTimer()->isActive());

    // A period of 0 holds the blink rather than ticking on every pass of the event loop.
    led.setInterval(0);
    EXPECT_FALSE(led.blinkTimer()->isActive());
    led.setInterval(40);
    EXPECT_TRUE(led.blinkTimer()->isActive());
    TkvALed held;
    held.setInterval(0);
    held.setValue(true);
    EXPECT_TRUE(held.isBlinking());
    EXPECT_FALSE(held.blinkTimer()->isActive());
}

TEST(LedTest, ColourChangeWhileBlinkingKeepsBlinking)
{
    TkvALed led;
    led.setInterval(20);
    led.setValue(true);
    QSignalSpy ticks(&led, &TkvALed::OnTimer);
    ASSERT_TRUE(ticks.wait(kWaitMs));

    led.setTrueColor(QColor(255, 0, 0));
    EXPECT_TRUE(led.isBlinking());
    EXPECT_TRUE(led.blink());
    EXPECT_TRUE(led.showingOnPicture());
    EXPECT_EQ(led.onPicture().pixel(8, 8), qRgb(255, 0, 0));
    const int before = int(ticks.size());
    ASSERT_TRUE(ticks.wait(kWaitMs));
    EXPECT_GT(ticks.size(), before);

    // A lamp that was not blinking stays steady after a colour change.
    TkvALed steady;
    steady.setBlink(false);
    steady.setValue(true);
    steady.setFalseColor(QColor(1, 2, 3));
    EXPECT_FALSE(steady.isBlinking());
    EXPECT_FALSE(steady.blink());
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

TEST(LedTest, SettingTheSameValueAgainChangesNothing)
{
    TkvALed led;
    led.setInterval(60000);
    led.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&led));
    PaintCounter counter;
    led.installEventFilter(&counter);

    led.setValue(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, kWaitMs));
    const QTimer* timer = led.blinkTimer();
    ASSERT_NE(timer, nullptr);

    counter.paints = 0;
    led.setValue(true);
    led.setTrueColor(led.trueColor());
    led.setBlink(true);
    led.setLedStyle(led.ledStyle());
    led.setBordered(led.bordered());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(led.blinkTimer(), timer);
}

TEST(LedTest, ReportsTheMouseEnteringAndLeaving)
{
    TkvALed led;
    QSignalSpy entered(&led, &TkvALed::OnMouseEnter);
    QSignalSpy left(&led, &TkvALed::OnMouseLeave);
    QEnterEvent enter(QPointF(5, 6), QPointF(5, 6), QPointF(105, 106));
    QCoreApplication::sendEvent(&led, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&led, &leave);
    EXPECT_EQ(entered.size(), 1);
    EXPECT_EQ(left.size(), 1);
    EXPECT_EQ(led.mouseEnterPosition(), QPoint(5, 6));
}

} // namespace
} // namespace qor
