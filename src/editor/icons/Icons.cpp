/*
 * Builds the editor's icons and pictures from vector drawings instead of image files. Each drawing
 * is a function that paints in 32×32 units. draw() renders it onto a transparent pixmap of the
 * requested size by scaling the painter, and iconOf() collects renderings at 16, 24, 32 and 48 px
 * into one QIcon. editorIcon() and pageIcon() compose these drawings from shared parts such as
 * panelBox, arrow, sheet and tick, chosen by enum value or page index. modelPicture() returns a
 * single status pixmap. activityFrames() builds an animation once and keeps it for the life of the
 * program.
 */
#include "editor/icons/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace qor {
namespace {

// All drawing coordinates are in these 32 units, whatever pixel size draw() is asked for.
constexpr int kCanvas = 32;

const QColor kInk(0x2b, 0x3f, 0x63);     // outlines
const QColor kBlue(0x3d, 0x7c, 0xd6);
const QColor kGreen(0x2e, 0x9d, 0x4f);
const QColor kRed(0xd0, 0x3b, 0x36);
const QColor kAmber(0xe6, 0x9b, 0x1e);
const QColor kGrey(0x9a, 0xa3, 0xb0);
const QColor kPaper(0xfb, 0xfc, 0xff);

using Painter = std::function<void(QPainter&)>;

// The scale factor maps the 32-unit canvas onto the target size. Example: size 16 gives a scale of
// 0.5, so a 2.2-wide pen strokes 1.1 px. Pen widths shrink along with the shapes. The painter is
// destroyed before the pixmap is returned, which ends the painting.
QPixmap draw(const Painter& paint, int size = kCanvas)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / double(kCanvas), size / double(kCanvas));
    paint(p);
    return pm;
}

// Each size is drawn separately rather than scaled from one bitmap, so the small sizes stay sharp.
// QIcon picks the closest of the four when it is shown.
QIcon iconOf(const Painter& paint)
{
    QIcon icon;
    for (int s : {16, 24, 32, 48})
        icon.addPixmap(draw(paint, s));
    return icon;
}

// Width comes before colour so that most calls can pass just a width. The round caps and joins
// keep short strokes and path corners soft at 16 px.
QPen ink(double w = 2.2, const QColor& c = kInk)
{
    QPen pen(c, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double w = 3.2)
{
    p.setPen(ink(w, c));
    p.drawLine(from, to);
    // The line is taken from the tip back to the tail, so its angle points back along the shaft.
    // QLineF::angle() counts degrees anticlockwise with y pointing up. The sine is negated to
    // convert back to screen coordinates, where y points down.
    const QLineF l(to, from);
    const double a = qDegreesToRadians(l.angle());
    const double head = 7;
    // The two barbs splay 0.6 rad (about 34°) to either side of the shaft and are 7 units long.
    // They hold that size at any stroke width.
    const QPointF left = to + QPointF(std::cos(a + 0.6) * head, -std::sin(a + 0.6) * head);
    const QPointF right = to + QPointF(std::cos(a - 0.6) * head, -std::sin(a - 0.6) * head);
    p.drawLine(to, left);
    p.drawLine(to, right);
}

// A rounded box across the lower half of the canvas with two status dots. The top half is left
// free for arrows or marks drawn over it.
void panelBox(QPainter& p)
{
    // A small control panel: the thing the transfers talk to.
    p.setPen(ink(2));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(4, 18, 24, 11), 2, 2);
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(9, 23.5), 1.8, 1.8);
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(14, 23.5), 1.8, 1.8);
}

void database(QPainter& p)
{
    p.setPen(ink(2));
    p.setBrush(kPaper);
    QPainterPath body;
    body.moveTo(6, 8);
    body.lineTo(6, 25);
    // QPainterPath::arcTo takes angles in whole degrees, whereas QPainter::drawArc below takes
    // sixteenths of a degree. This arc runs 180° from the left edge round the bottom of the
    // ellipse, closing the cylinder's base.
    body.arcTo(QRectF(6, 21, 20, 8), 180, 180);
    body.lineTo(26, 8);
    p.drawPath(body);
    // The lid is drawn after the body so that it covers the body's top edge.
    p.setBrush(kBlue.lighter(150));
    p.drawEllipse(QRectF(6, 4, 20, 8));
    p.setBrush(Qt::NoBrush);
    // The two lower front arcs mark the rings of the stacked cylinder.
    p.drawArc(QRectF(6, 11, 20, 8), 180 * 16, 180 * 16);
    p.drawArc(QRectF(6, 16, 20, 8), 180 * 16, 180 * 16);
}

void floppy(QPainter& p)
{
    p.setPen(ink(2));
    p.setBrush(kBlue);
    QPainterPath path;
    path.moveTo(5, 5);
    path.lineTo(23, 5);
    path.lineTo(27, 9);
    path.lineTo(27, 27);
    path.lineTo(5, 27);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(kPaper);
    p.drawRect(QRectF(10, 5, 11, 8));
    p.drawRect(QRectF(9, 18, 14, 9));
}

void funnel(QPainter& p, const QColor& fill)
{
    p.setPen(ink(2));
    p.setBrush(fill);
    QPainterPath path;
    path.moveTo(4, 6);
    path.lineTo(28, 6);
    path.lineTo(18, 17);
    path.lineTo(18, 27);
    path.lineTo(14, 24);
    path.lineTo(14, 17);
    path.closeSubpath();
    p.drawPath(path);
}

void sheet(QPainter& p)
{
    p.setPen(ink(2));
    p.setBrush(kPaper);
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(20, 3);
    path.lineTo(26, 9);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.drawPath(path);
    p.setPen(ink(1.5, kGrey));
    for (int y : {13, 18, 23})
        p.drawLine(QPointF(10, y), QPointF(23, y));
    // The vertical line crosses the three rules, giving the sheet a grid of columns.
    p.drawLine(QPointF(16, 11), QPointF(16, 26));
}

void tick(QPainter& p, const QColor& c, double w = 3.5)
{
    p.setPen(ink(w, c));
    QPainterPath path;
    path.moveTo(8, 16);
    path.lineTo(14, 22);
    path.lineTo(25, 9);
    p.drawPath(path);
}

// The default rectangle centres the cross on the canvas. Callers pass a smaller rectangle to tuck
// it into a corner over another drawing.
void cross(QPainter& p, const QColor& c, QRectF r = QRectF(9, 9, 14, 14), double w = 3.5)
{
    p.setPen(ink(w, c));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void plug(QPainter& p, const QColor& body)
{
    p.setPen(ink(2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(9, 10, 14, 11), 3, 3);
    p.drawLine(QPointF(13, 10), QPointF(13, 4));
    p.drawLine(QPointF(19, 10), QPointF(19, 4));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(16, 21);
    cable.cubicTo(16, 27, 24, 25, 26, 29);
    p.drawPath(cable);
}

// Draws a head circle above a closed curve for the shoulders, both scaled by s around the point
// at. At s = 1.2 the head radius is 4.8 units.
void person(QPainter& p, QPointF at, double s, const QColor& fill)
{
    p.setPen(ink(1.8));
    p.setBrush(fill);
    p.drawEllipse(at + QPointF(0, -6 * s), 4 * s, 4 * s);
    QPainterPath body;
    body.moveTo(at + QPointF(-7 * s, 9 * s));
    body.cubicTo(at + QPointF(-7 * s, -1 * s), at + QPointF(7 * s, -1 * s), at + QPointF(7 * s, 9 * s));
    body.closeSubpath();
    p.drawPath(body);
}

void clockFace(QPainter& p)
{
    p.setPen(ink(2));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
}

} // namespace

QIcon editorIcon(EditorIcon which)
{
    // Every case returns. The empty QIcon after the switch is reached only for a value that no
    // case handles.
    switch (which) {
    case EditorIcon::Register:
        return iconOf(database);
    case EditorIcon::Save:
        return iconOf(floppy);
    case EditorIcon::ReadPage:
        // Read and write icons differ only in the arrow: green pointing down towards the panel to
        // read, blue pointing up away from it to write.
        return iconOf([](QPainter& p) {
            panelBox(p);
            arrow(p, {22, 4}, {22, 15}, kGreen);
        });
    case EditorIcon::WritePage:
        return iconOf([](QPainter& p) {
            panelBox(p);
            arrow(p, {22, 15}, {22, 4}, kBlue);
        });
    case EditorIcon::ReadAll:
        return iconOf([](QPainter& p) {
            panelBox(p);
            arrow(p, {10, 3}, {10, 14}, kGreen, 2.8);
            arrow(p, {21, 3}, {21, 14}, kGreen, 2.8);
        });
    case EditorIcon::WriteAll:
        return iconOf([](QPainter& p) {
            panelBox(p);
            arrow(p, {10, 14}, {10, 3}, kBlue, 2.8);
            arrow(p, {21, 14}, {21, 3}, kBlue, 2.8);
        });
    case EditorIcon::Connect:
        return iconOf([](QPainter& p) { plug(p, kGrey.lighter(130)); });
    case EditorIcon::ConnectBusy:
        return iconOf([](QPainter& p) { plug(p, kGreen); });
    case EditorIcon::Exit:
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            p.setBrush(kPaper);
            p.drawRect(QRectF(5, 4, 14, 24));
            p.setBrush(kAmber.lighter(120));
            QPainterPath door;
            door.moveTo(5, 4);
            door.lineTo(13, 8);
            door.lineTo(13, 30);
            door.lineTo(5, 28);
            door.closeSubpath();
            p.drawPath(door);
            arrow(p, {17, 16}, {29, 16}, kRed, 2.8);
        });
    case EditorIcon::Filter:
        return iconOf([](QPainter& p) { funnel(p, kBlue.lighter(140)); });
    case EditorIcon::ClearFilter:
        return iconOf([](QPainter& p) {
            funnel(p, kGrey.lighter(130));
            cross(p, kRed, QRectF(19, 19, 9, 9), 3);
        });
    case EditorIcon::Select:
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            p.setBrush(kPaper);
            p.drawRoundedRect(QRectF(5, 5, 22, 22), 3, 3);
            tick(p, kGreen, 3);
        });
    case EditorIcon::RefreshLog:
        return iconOf([](QPainter& p) {
            p.setPen(ink(3, kGreen));
            p.drawArc(QRectF(6, 6, 20, 20), 40 * 16, 280 * 16);
            // The arc leaves a gap between 320° and 40° on the right. The arrowhead sits at its
            // lower end and points downward, turning the arc into a refresh loop.
            arrow(p, {26, 9}, {26.5, 15}, kGreen, 3);
        });
    case EditorIcon::ExportCsv:
        return iconOf([](QPainter& p) {
            sheet(p);
            arrow(p, {14, 20}, {30, 20}, kBlue, 2.6);
        });
    case EditorIcon::Add:
        return iconOf([](QPainter& p) { arrow(p, {5, 16}, {27, 16}, kGreen, 3.5); });
    case EditorIcon::Remove:
        return iconOf([](QPainter& p) { arrow(p, {27, 16}, {5, 16}, kRed, 3.5); });
    case EditorIcon::TestRead:
        return iconOf([](QPainter& p) {
            p.setPen(ink(2, kAmber));
            // This arc is the same in both test icons. They differ only in the direction and
            // colour of the arrow.
            p.drawArc(QRectF(4, 4, 24, 24), 30 * 16, 120 * 16);
            arrow(p, {16, 8}, {16, 26}, kGreen);
        });
    case EditorIcon::TestWrite:
        return iconOf([](QPainter& p) {
            p.setPen(ink(2, kAmber));
            p.drawArc(QRectF(4, 4, 24, 24), 30 * 16, 120 * 16);
            arrow(p, {16, 26}, {16, 8}, kBlue);
        });
    case EditorIcon::Compare:
        return iconOf([](QPainter& p) {
            panelBox(p);
            // "not equal" over the panel: what the file and the panel hold differently.
            p.setPen(ink(2.8, kInk));
            p.drawLine(QPointF(8, 7), QPointF(24, 7));
            p.drawLine(QPointF(8, 13), QPointF(24, 13));
            p.setPen(ink(2.8, kRed));
            p.drawLine(QPointF(19, 2.5), QPointF(13, 17.5));
        });
    case EditorIcon::SendChanges:
        return iconOf([](QPainter& p) {
            panelBox(p);
            // One arrow up beside a delta: only the changed blocks go.
            p.setPen(ink(2, kInk));
            p.setBrush(kAmber);
            QPainterPath delta;
            delta.moveTo(10, 4);
            delta.lineTo(15.5, 14.5);
            delta.lineTo(4.5, 14.5);
            delta.closeSubpath();
            p.drawPath(delta);
            arrow(p, {23, 15}, {23, 3}, kBlue, 3);
        });
    case EditorIcon::Check:
        return iconOf([](QPainter& p) {
            // A sheet of findings with a tick: the programming looked over.
            sheet(p);
            tick(p, kGreen, 3);
        });
    case EditorIcon::Program:
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            p.setBrush(kBlue);
            QPainterPath shield;
            shield.moveTo(16, 3);
            shield.lineTo(27, 7);
            shield.cubicTo(27, 18, 22, 25, 16, 29);
            shield.cubicTo(10, 25, 5, 18, 5, 7);
            shield.closeSubpath();
            p.drawPath(shield);
            // The tick is drawn in paper colour so that it stands out against the blue shield.
            tick(p, kPaper, 3.2);
        });
    }
    return {};
}

QIcon connectActionImage(int image)
{
    // Only image 7 selects the busy plug. Any other value gives the plain connect icon.
    return editorIcon(image == 7 ? EditorIcon::ConnectBusy : EditorIcon::Connect);
}

QIcon pageIcon(int page)
{
    switch (page) {
    case 0: // users
        return iconOf([](QPainter& p) { person(p, {16, 17}, 1.2, kBlue.lighter(150)); });
    case 1: // inputs
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            p.setBrush(kPaper);
            p.drawRect(QRectF(15, 6, 13, 20));
            arrow(p, {3, 16}, {19, 16}, kGreen, 3);
        });
    case 2: // outputs
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 6, 13, 20));
            arrow(p, {12, 16}, {29, 16}, kAmber, 3);
        });
    case 3: // modules
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            for (int i = 0; i < 3; ++i) {
                const double y = 10 + i * 6;
                p.drawLine(QPointF(4, y), QPointF(8, y));
                p.drawLine(QPointF(24, y), QPointF(28, y));
            }
            p.setBrush(kInk.lighter(160));
            p.drawRoundedRect(QRectF(8, 6, 16, 20), 2, 2);
        });
    case 4: // phones
    case 14: // PSTN
        // Pages 4 and 14 share one handset shape. The lambda captures the page number and lightens
        // the fill more for 14.
        return iconOf([page](QPainter& p) {
            p.setPen(ink(2));
            p.setBrush(kInk.lighter(page == 14 ? 200 : 150));
            QPainterPath h;
            h.moveTo(7, 5);
            h.lineTo(12, 5);
            h.lineTo(14, 11);
            h.lineTo(11, 13);
            h.cubicTo(13, 18, 15, 20, 19, 21);
            h.lineTo(21, 18);
            h.lineTo(27, 20);
            h.lineTo(27, 25);
            h.cubicTo(15, 27, 5, 17, 7, 5);
            p.drawPath(h);
        });
    case 5: // miscellaneous
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            p.setBrush(kGrey.lighter(120));
            QPainterPath gear;
            // Sixteen corners alternate between radius 13 and radius 9, giving eight teeth spaced
            // every π/8.
            for (int i = 0; i < 16; ++i) {
                const double a = i * M_PI / 8;
                const double r = (i % 2) ? 9 : 13;
                const QPointF pt(16 + r * std::cos(a), 16 + r * std::sin(a));
                if (i == 0)
                    gear.moveTo(pt);
                else
                    gear.lineTo(pt);
            }
            gear.closeSubpath();
            p.drawPath(gear);
            p.setBrush(kPaper);
            p.drawEllipse(QPointF(16, 16), 4, 4);
        });
    case 6: // areas
        return iconOf([](QPainter& p) {
            p.setPen(ink(1.8));
            const QColor fills[4] = {kBlue.lighter(150), kGreen.lighter(150), kAmber.lighter(140), kPaper};
            for (int i = 0; i < 4; ++i) {
                p.setBrush(fills[i]);
                // i % 2 picks the column and i / 2 the row, filling a 2×2 grid of 11-unit squares
                // in reading order.
                p.drawRect(QRectF(5 + (i % 2) * 11, 5 + (i / 2) * 11, 11, 11));
            }
        });
    case 7: // groups
        return iconOf([](QPainter& p) {
            p.setPen(ink(1.8));
            // Drawn from the back (i = 2) to the front, so the blue square at i = 0 is painted
            // last and lies on top.
            for (int i = 2; i >= 0; --i) {
                p.setBrush(i == 0 ? kBlue.lighter(140) : kPaper);
                p.drawRect(QRectF(5 + i * 5, 5 + i * 5, 15, 15));
            }
        });
    case 8: // wireless
        return iconOf([](QPainter& p) {
            p.setPen(ink(2.4, kBlue));
            for (int r : {5, 10, 15})
                p.drawArc(QRectF(16 - r, 20 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(16, 22), 2.5, 2.5);
        });
    case 9: // system events
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            p.setBrush(kAmber);
            QPainterPath bell;
            bell.moveTo(6, 23);
            bell.cubicTo(10, 19, 8, 6, 16, 5);
            bell.cubicTo(24, 6, 22, 19, 26, 23);
            bell.closeSubpath();
            p.drawPath(bell);
            p.drawEllipse(QPointF(16, 26), 3, 3);
        });
    case 10: // Contact ID
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            p.drawLine(QPointF(16, 12), QPointF(10, 29));
            p.drawLine(QPointF(16, 12), QPointF(22, 29));
            p.drawLine(QPointF(12, 23), QPointF(20, 23));
            p.setPen(ink(2, kRed));
            p.drawArc(QRectF(8, 4, 16, 16), 30 * 16, 120 * 16);
            p.setBrush(kRed);
            p.drawEllipse(QPointF(16, 12), 2, 2);
        });
    case 11: // timers
        return iconOf(clockFace);
    case 12: // arming block
        return iconOf([](QPainter& p) {
            p.setPen(ink(2.4));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(10, 4, 12, 14), 0, 180 * 16);
            p.drawLine(QPointF(10, 11), QPointF(10, 15));
            p.drawLine(QPointF(22, 11), QPointF(22, 15));
            p.setPen(ink(2));
            p.setBrush(kAmber);
            p.drawRoundedRect(QRectF(7, 14, 18, 14), 2, 2);
        });
    case 13: // live status
        return iconOf([](QPainter& p) {
            p.setPen(ink(2.4, kRed));
            QPainterPath pulse;
            pulse.moveTo(3, 17);
            pulse.lineTo(10, 17);
            pulse.lineTo(13, 8);
            pulse.lineTo(18, 26);
            pulse.lineTo(21, 17);
            pulse.lineTo(29, 17);
            p.drawPath(pulse);
        });
    case 15: // event log
        return iconOf([](QPainter& p) {
            sheet(p);
        });
    case 16: // network
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            p.setBrush(kBlue.lighter(160));
            p.drawEllipse(QPointF(16, 16), 12, 12);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(16, 16), 5, 12);
            p.drawLine(QPointF(4, 16), QPointF(28, 16));
        });
    case 17: // words
        return iconOf([](QPainter& p) {
            p.setPen(ink(2));
            p.setBrush(kPaper);
            QPainterPath bubble;
            bubble.addRoundedRect(QRectF(4, 5, 24, 16), 4, 4);
            bubble.moveTo(10, 21);
            bubble.lineTo(9, 28);
            bubble.lineTo(16, 21);
            p.drawPath(bubble.simplified());
            p.setPen(ink(1.6, kGrey));
            p.drawLine(QPointF(9, 11), QPointF(23, 11));
            p.drawLine(QPointF(9, 15), QPointF(19, 15));
        });
    case 18: // priorities
        return iconOf([](QPainter& p) {
            p.setPen(ink(1.8));
            const QColor fills[3] = {kGreen, kAmber, kGrey};
            for (int i = 0; i < 3; ++i) {
                p.setBrush(fills[i]);
                // Each bar is 6 units shorter than the one above, stepping down from 22 to 10.
                p.drawRect(QRectF(5, 5 + i * 8, 22 - i * 6, 6));
            }
        });
    default:
        return {};
    }
}

// Returns one pixmap at the given size, not an icon. Picture 15 draws a green disc with a tick and
// 16 a red disc with a cross. Any other value draws a grey disc with an arc, a stem and a dot.
QPixmap modelPicture(int picture, int size)
{
    return draw(
        [picture](QPainter& p) {
            const QColor fill = picture == 15 ? kGreen : picture == 16 ? kRed : kGrey;
            p.setPen(ink(2, fill.darker(130)));
            p.setBrush(fill);
            p.drawEllipse(QPointF(16, 16), 13, 13);
            if (picture == 15) {
                tick(p, kPaper, 3.6);
            } else if (picture == 16) {
                cross(p, kPaper, QRectF(10.5, 10.5, 11, 11), 3.6);
            } else {
                p.setPen(ink(3.2, kPaper));
                p.drawArc(QRectF(11, 8, 10, 10), -30 * 16, 210 * 16);
                p.drawLine(QPointF(16, 18), QPointF(16, 20));
                p.drawPoint(QPointF(16, 24.5));
            }
        },
        size);
}

const QVector<QPixmap>& activityFrames()
{
    // Two stations with a packet travelling between them, then back.
    static const QVector<QPixmap> frames = [] {
        QVector<QPixmap> out;
        constexpr int n = 8;
        for (int i = 0; i < n; ++i) {
            out << draw(
                [i](QPainter& p) {
                    p.setPen(ink(2));
                    p.setBrush(kPaper);
                    p.drawRect(QRectF(2, 9, 8, 14));
                    p.drawRect(QRectF(22, 9, 8, 14));
                    p.setPen(ink(1.5, kGrey));
                    p.drawLine(QPointF(10, 16), QPointF(22, 16));
                    // Example: frames 0..3 give steps 0..3 and frames 4..7 give steps 3..0. The
                    // packet therefore moves out and back, pausing for two frames at the far end.
                    const int step = i < n / 2 ? i : n - 1 - i;
                    // The step of 10 / 3 units places the packet at x = 11, 14.33, 17.67 and 21.
                    const double x = 11 + step * (10.0 / (n / 2 - 1));
                    p.setPen(Qt::NoPen);
                    // The packet is green on its way out (frames 0..3) and blue on its way back
                    // (frames 4..7).
                    p.setBrush(i < n / 2 ? kGreen : kBlue);
                    p.drawEllipse(QPointF(x, 16), 3, 3);
                },
                24);
        }
        return out;
    }();
    return frames;
}

} // namespace qor
