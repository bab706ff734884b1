#pragma once
// An indicator lamp: one of six shapes, on or off, blinking while on when asked. The lamp pictures
// are drawn once per style and recoloured to the on and off colours whenever one of them changes.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>

class QTimer;

namespace qor {

class TkvALed : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor TrueColor READ trueColor WRITE setTrueColor)
    Q_PROPERTY(QColor FalseColor READ falseColor WRITE setFalseColor)
    Q_PROPERTY(QColor BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(bool Blink READ blink WRITE setBlink)
    Q_PROPERTY(bool Bordered READ bordered WRITE setBordered)
    Q_PROPERTY(bool Value READ value WRITE setValue)
    Q_PROPERTY(int Interval READ interval WRITE setInterval)
    Q_PROPERTY(TLEDStyle LEDStyle READ ledStyle WRITE setLedStyle)
public:
    enum TLEDStyle { LEDSmall = 0, LEDLarge, LEDSqSmall, LEDSqLarge, LEDVertical, LEDHorizontal };
    Q_ENUM(TLEDStyle)

    explicit TkvALed(QWidget* parent = nullptr);
    ~TkvALed() override;

    static QSize styleSize(TLEDStyle style);

    QColor trueColor() const { return trueColor_; }
    void setTrueColor(const QColor& c);
    QColor falseColor() const { return falseColor_; }
    void setFalseColor(const QColor& c);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& c);
    bool blink() const { return blink_; }
    void setBlink(bool on);
    bool bordered() const { return bordered_; }
    void setBordered(bool on);
    bool value() const { return value_; }
    void setValue(bool on);
    int interval() const { return interval_; }
    void setInterval(int ms);
    TLEDStyle ledStyle() const { return style_; }
    void setLedStyle(TLEDStyle style);

    // What is on screen now, for tests and for the panel's own checks.
    bool showingOnPicture() const { return showingOn_; }
    bool isBlinking() const { return blinkTimer_ != nullptr; }
    const QTimer* blinkTimer() const { return blinkTimer_.get(); }
    const QImage& onPicture() const { return onPicture_; }
    const QImage& offPicture() const { return offPicture_; }
    // Where the mouse entered last, in this control's coordinates.
    QPoint mouseEnterPosition() const { return enterPos_; }

    QSize sizeHint() const override { return styleSize(style_); }

signals:
    void OnTimer();
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildPictures();
    void startBlinking();
    void stopBlinking();
    void onBlinkTick();
    // Colour changes stop blinking while the pictures are rebuilt, then restore it.
    void changeColour(QColor& slot, const QColor& c);

    QColor trueColor_{0, 255, 0};
    QColor falseColor_{192, 192, 192};
    QColor borderColor_;
    bool blink_ = true;
    bool bordered_ = true;
    bool value_ = false;
    int interval_ = 1000;
    TLEDStyle style_ = LEDSmall;

    QImage onPicture_;
    QImage offPicture_;
    bool showingOn_ = false;
    std::unique_ptr<QTimer> blinkTimer_;
    QPoint enterPos_;
};

} // namespace qor
