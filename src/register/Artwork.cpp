/*
 * Draws the program's pictures and icons with QPainter onto transparent pixmaps, so no image files
 * are needed. productPicture and shieldPicture draw on a 100 by 100 grid scaled by size / 100, so
 * any requested size gives the same drawing. programIcon gathers the shield drawn at five sizes
 * into one icon. The three field icons are drawn directly in 32-pixel coordinates with no scaling.
 * Every drawing shares the canvas and antialiased helpers and the same three colours.
 */
#include "register/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qor {
namespace {

const QColor kNavy(32, 56, 110);
const QColor kBlue(58, 110, 196);
const QColor kLight(237, 242, 252);

// A new QPixmap's contents are undefined, so the fill makes everything not painted afterwards
// transparent.
QPixmap canvas(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

void antialiased(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

} // namespace

QPixmap productPicture(int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    antialiased(p);
    // Scales the 100-unit drawing to the requested size: for size 40, s = 0.4, so the body's x
    // range 14..86 lands on 5.6..34.4 pixels.
    const qreal s = size / 100.0;
    p.scale(s, s);

    // Keypad body.
    QLinearGradient body(0, 0, 0, 100);
    body.setColorAt(0, QColor(250, 251, 254));
    body.setColorAt(1, QColor(214, 222, 238));
    p.setPen(QPen(kNavy, 1.6));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(14, 4, 72, 92), 9, 9);

    // Display with a line of text.
    p.setPen(QPen(kNavy, 1.2));
    p.setBrush(QColor(38, 84, 64));
    p.drawRoundedRect(QRectF(22, 12, 56, 18), 3, 3);
    p.setPen(QPen(QColor(150, 240, 170), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(27, 21), QPointF(54, 21));
    p.drawLine(QPointF(58, 21), QPointF(66, 21));

    // Status lamps.
    const QColor lamps[] = {QColor(60, 190, 80), QColor(230, 170, 40), QColor(220, 60, 50)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(lamps[i]);
        // The three lamps sit at x 30, 40 and 50 on the line y 37, just below the display, which
        // ends at y 30.
        p.drawEllipse(QPointF(30 + i * 10, 37), 2.6, 2.6);
    }

    // Twelve keys.
    p.setPen(QPen(kNavy.lighter(130), 1));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            p.setBrush(QColor(255, 255, 255));
            // The columns start at x 25, 43 and 61 and the rows at y 45, 57, 69 and 81, so the
            // last key ends at x 75 and y 90, inside the body, which ends at y 96.
            p.drawRoundedRect(QRectF(25 + c * 18, 45 + r * 12, 14, 9), 2.5, 2.5);
        }
    return pm;
}

QPixmap shieldPicture(int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    antialiased(p);
    const qreal s = size / 100.0;
    p.scale(s, s);

    QPainterPath shield;
    // The outline runs from the top centre (50,5) to the right shoulder, down to the point
    // (50,96), up to the left shoulder and back, and is symmetric about x = 50.
    shield.moveTo(50, 5);
    shield.cubicTo(64, 13, 78, 15, 90, 15);
    shield.cubicTo(90, 55, 76, 81, 50, 96);
    shield.cubicTo(24, 81, 10, 55, 10, 15);
    shield.cubicTo(22, 15, 36, 13, 50, 5);
    QLinearGradient g(0, 0, 0, 100);
    g.setColorAt(0, kBlue);
    g.setColorAt(1, kNavy);
    p.setPen(QPen(kNavy, 2));
    p.setBrush(g);
    p.drawPath(shield);

    // Padlock.
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the ellipse:
    // the shackle, whose ends fall at y 40; the two lines carry its legs down into the lock body,
    // which starts at y 43.
    p.drawArc(QRectF(37, 26, 26, 28), 0, 180 * 16);
    p.drawLine(QPointF(37, 40), QPointF(37, 44));
    p.drawLine(QPointF(63, 40), QPointF(63, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(31, 43, 38, 30), 4, 4);
    p.setBrush(kNavy);
    // The keyhole is the dark circle plus a slot 3 units wide running down to y 65.
    p.drawEllipse(QPointF(50, 54), 4, 4);
    p.drawRect(QRectF(48.5, 55, 3, 10));
    return pm;
}

QIcon programIcon()
{
    QIcon icon;
    // Each size is drawn separately rather than scaled from one pixmap, so the small sizes stay
    // sharp; QIcon picks the nearest size when asked.
    for (int s : {16, 24, 32, 48, 64})
        icon.addPixmap(shieldPicture(s));
    return icon;
}

QIcon customerIcon()
{
    QPixmap pm = canvas(32);
    QPainter p(&pm);
    antialiased(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(16, 10), 6.5, 6.5);
    QPainterPath shoulders;
    shoulders.moveTo(4, 30);
    shoulders.cubicTo(4, 20, 10, 18, 16, 18);
    shoulders.cubicTo(22, 18, 28, 20, 28, 30);
    // Closing the path joins (28,30) back to (4,30), giving the shoulders a flat bottom edge.
    shoulders.closeSubpath();
    p.setBrush(kNavy);
    p.drawPath(shoulders);
    return QIcon(pm);
}

QIcon remotePhoneIcon()
{
    QPixmap pm = canvas(32);
    QPainter p(&pm);
    antialiased(p);
    p.setPen(QPen(kNavy, 1.5));
    p.setBrush(kLight);
    p.drawRoundedRect(QRectF(9, 3, 14, 26), 3, 3);
    p.setBrush(kBlue);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(11.5, 7, 9, 13));
    p.setBrush(kNavy);
    p.drawEllipse(QPointF(16, 24.5), 1.8, 1.8);
    // Radio waves: the link is remote.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The span -60 to +60 degrees opens to the right, so both waves sit beside the phone body,
    // which ends at x 23.
    p.drawArc(QRectF(22, 4, 8, 10), -60 * 16, 120 * 16);
    p.drawArc(QRectF(20, 1, 12, 16), -60 * 16, 120 * 16);
    return QIcon(pm);
}

QIcon passwordIcon()
{
    QPixmap pm = canvas(32);
    QPainter p(&pm);
    antialiased(p);
    p.setPen(QPen(kNavy, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The key's ring is centred at (10,16) with radius 6, so the shaft starts at its edge (x 16);
    // the two teeth hang from x 21 and 25.
    p.drawEllipse(QPointF(10, 16), 6, 6);
    p.drawLine(QPointF(16, 16), QPointF(29, 16));
    p.drawLine(QPointF(25, 16), QPointF(25, 21));
    p.drawLine(QPointF(21, 16), QPointF(21, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(10, 16), 2.5, 2.5);
    return QIcon(pm);
}

} // namespace qor
