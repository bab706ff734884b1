/*
 * Draws the input wiring diagrams in code and places the zone labels on them. layoutFor() turns an
 * input type into a Layout: its elements in loop order, and whether the type is wired or wireless.
 * wiringPicture() paints that layout onto a fixed 380×118 pixmap and records where each of the
 * four labels should sit. wiringLabels() decides separately which labels show and what they read.
 * WiringView keeps the current picture, caches it by name, and moves its child QLabels onto the
 * anchors. It moves them again whenever it is resized.
 */
#include "editor/WiringDiagrams.h"

#include "data/ValueLists.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

namespace qor
{

namespace
{

constexpr int kWidth = 380;
constexpr int kHeight = 118;
// The two wire heights also place the two terminal screws in terminalBlock(). The loop leaves from
// the upper screw and returns to the lower one.
constexpr int kWireTop = 44;    // the loop's upper wire, from the zone terminal
constexpr int kWireBottom = 92; // the return to COM
constexpr int kTerminalX = 46;
// Elements are spread evenly between these two x positions. The return wire turns down at
// kSlotsRight + 16.
constexpr int kSlotsLeft = 92;
constexpr int kSlotsRight = 344;

const QColor kInk(0x2b, 0x3f, 0x63);
const QColor kCopper(0xb3, 0x5c, 0x1e);
const QColor kPart(0xfb, 0xfc, 0xff);
const QColor kBlock(0x6d, 0x8f, 0x4e);

struct Element {
    enum Kind { Contact, Key, Tamper, Resistor } kind = Contact;
    // Brace initialisers fill the fields in order: {kind, value, parallel}. A field left out stays
    // empty, and an empty parallel draws no branch.
    QString value = {};    // a resistor's value
    QString parallel = {}; // a resistor across a contact
};

struct Layout {
    QVector<Element> elements;
    bool loop = false;
    bool wireless = false;
};

// Builds the elements of an input type from its text in value list 2. The text is split on '-',
// its first piece is dropped and every "T" piece is removed. What remains is read as the resistor
// values in order. For example, a text shaped "A-B-T-C" leaves B and C as v(0) and v(1).
// QStringList::value() returns an empty string past the end, so a missing value leaves a resistor
// unlabelled and a contact without a branch.
Layout layoutFor(int type)
{
    Layout l;
    const QString text = valueList(2).textAt(type);
    QStringList values = text.split(QLatin1Char('-'));
    if (!values.isEmpty())
        values.removeFirst();
    values.removeAll(QStringLiteral("T"));
    auto v = [&](int i) { return values.value(i); };
    // Every type is a wired loop unless its branch turns this off: type 3 and any type outside
    // 1..22.
    l.loop = true;
    if (type == 1) {
        l.elements = {{Element::Contact}};
    } else if (type == 2) {
        l.elements = {{Element::Key}};
    } else if (type == 3) {
        l.loop = false;
        l.wireless = true;
    } else if (type >= 4 && type <= 10) {
        l.elements = {{Element::Resistor, v(0)}, {Element::Contact}};
    } else if (type >= 11 && type <= 14) {
        l.elements = {{Element::Resistor, v(0)}, {Element::Contact, {}, v(1)}};
    } else if (type == 15) {
        l.elements = {{Element::Resistor, v(0)}, {Element::Contact, {}, v(1)}, {Element::Tamper, {}, v(2)}};
    } else if (type >= 16 && type <= 18) {
        l.elements = {{Element::Contact, {}, v(0)}, {Element::Contact, {}, v(1)}};
    } else if (type >= 19 && type <= 21) {
        l.elements = {
            {Element::Contact, {}, v(0)}, {Element::Contact, {}, v(1)}, {Element::Tamper, {}, v(2)}};
    } else if (type == 22) {
        l.elements = {
            {Element::Contact, {}, v(0)}, {Element::Contact, {}, v(1)}, {Element::Contact, {}, v(2)}};
    } else {
        l.loop = false; // no input: the terminal stays free
    }
    return l;
}

// The default pen for every wire: ink colour, width 1.6, with round caps and joins so that
// segments meet without gaps.
QPen wire(const QColor& c = kInk, double w = 1.6)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// The body spans cx ± 15, which matches the halfGap of 15 that wiringPicture() leaves in the wire
// for a resistor. The value is printed just above the body.
void resistor(QPainter& p, double cx, double y, const QString& value)
{
    const QRectF body(cx - 15, y - 5, 30, 10);
    p.setPen(wire(kCopper));
    p.setBrush(kPart);
    p.drawRect(body);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kCopper);
    p.drawText(QRectF(cx - 22, y - 19, 44, 12), Qt::AlignCenter, value);
}

// A normally closed contact between cx - 14 and cx + 14 on the wire at y.
void contact(QPainter& p, double cx, double y, Element::Kind kind)
{
    // The two terminal circles sit at cx ± 14, the halfGap that wiringPicture() leaves in the wire
    // for a contact.
    p.setPen(wire());
    p.setBrush(kPart);
    p.drawEllipse(QPointF(cx - 14, y), 2.6, 2.6);
    p.drawEllipse(QPointF(cx + 14, y), 2.6, 2.6);
    p.setPen(wire(kInk, 2));
    p.drawLine(QPointF(cx - 12, y - 1), QPointF(cx + 13, y - 3));
    // The actuator.
    QPen dash = wire(kInk, 1.2);
    dash.setStyle(Qt::DashLine);
    p.setPen(dash);
    p.drawLine(QPointF(cx, y - 2), QPointF(cx, y + 12));
    if (kind == Element::Key) {
        // A key on the actuator: a ring and a bit.
        p.setPen(wire(kInk, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(cx, y + 17), 4.5, 4.5);
        p.drawLine(QPointF(cx + 4.5, y + 17), QPointF(cx + 13, y + 17));
        p.drawLine(QPointF(cx + 10, y + 17), QPointF(cx + 10, y + 20));
    } else if (kind == Element::Tamper) {
        QFont f = p.font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kInk);
        p.drawText(QRectF(cx - 8, y + 10, 16, 12), Qt::AlignCenter, QStringLiteral("T"));
    }
}

// A resistor across a contact, on a branch above the wire.
void parallelBranch(QPainter& p, double cx, double y, const QString& value)
{
    // The branch leaves the wire at cx ± 20, outside the contact's terminals, and rises 22 px. The
    // resistor is centred on its top run.
    const double top = y - 22;
    p.setPen(wire());
    p.drawLine(QPointF(cx - 20, y), QPointF(cx - 20, top));
    p.drawLine(QPointF(cx - 20, top), QPointF(cx + 20, top));
    p.drawLine(QPointF(cx + 20, top), QPointF(cx + 20, y));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(cx - 20, y), 1.8, 1.8);
    p.drawEllipse(QPointF(cx + 20, y), 1.8, 1.8);
    resistor(p, cx, top, value);
}

// The block is green when a loop or an antenna is attached to it and grey when the terminal stays
// free. The screws are drawn at the two wire heights so that the wires end on them.
void terminalBlock(QPainter& p, bool connected)
{
    p.setPen(wire(kInk, 1.4));
    p.setBrush(connected ? kBlock : QColor(0x9a, 0xa3, 0xb0));
    p.drawRoundedRect(QRectF(6, 26, 50, 82), 4, 4);
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    for (int y : {kWireTop, kWireBottom}) {
        p.drawEllipse(QPointF(kTerminalX, y), 5.5, 5.5);
        p.drawLine(QPointF(kTerminalX - 3.5, y + 3.5), QPointF(kTerminalX + 3.5, y - 3.5));
    }
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(8, kWireBottom - 6, 30, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("COM"));
}

void antenna(QPainter& p)
{
    const QPointF base(kTerminalX + 40, kWireTop);
    p.setPen(wire());
    p.drawLine(QPointF(kTerminalX, kWireTop), base);
    p.drawLine(base, base + QPointF(0, -20));
    p.setBrush(kInk);
    p.drawEllipse(base + QPointF(0, -21), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(wire(QColor(0x3d, 0x7c, 0xd6), 1.8));
    // drawArc takes angles in sixteenths of a degree. These arcs run from -40° to +40°, so they
    // open to the right of the mast tip.
    for (int r : {8, 14, 20})
        p.drawArc(QRectF(base.x() - r, base.y() - 21 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
    // The device at the other end of the air.
    const QRectF dev(kSlotsRight - 70, 20, 56, 40);
    p.setPen(wire());
    p.setBrush(kPart);
    p.drawRoundedRect(dev, 5, 5);
    p.setPen(wire(QColor(0x3d, 0x7c, 0xd6), 1.8));
    p.setBrush(Qt::NoBrush);
    // The arcs are centred on the device's left edge and span 140° to 220°, so they face back
    // towards the antenna.
    for (int r : {8, 14})
        p.drawArc(QRectF(dev.left() - r, dev.center().y() - r, 2 * r, 2 * r), 140 * 16, 80 * 16);
}

} // namespace

QString wiringPictureName(int type)
{
    return QStringLiteral("B%1").arg(type);
}

// Z1..Z3 start on default slots above the bottom wire. Only a loop diagram moves them under its
// contacts. An unconnected or wireless diagram keeps the defaults, and Z keeps (9, 27) on the
// terminal block.
WiringPicture wiringPicture(int type)
{
    WiringPicture out;
    out.pixmap = QPixmap(kWidth, kHeight);
    out.pixmap.fill(Qt::transparent);
    const Layout l = layoutFor(type);
    const QPoint zAnchor(9, 27);
    out.anchors = {zAnchor, QPoint(kSlotsLeft, kWireBottom - 28), QPoint(kSlotsLeft + 60, kWireBottom - 28),
                   QPoint(kSlotsLeft + 120, kWireBottom - 28)};

    QPainter p(&out.pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    terminalBlock(p, l.loop || l.wireless);
    if (l.wireless)
        antenna(p);
    if (l.loop) {
        // The loop: out along the top wire, back along the bottom one.
        p.setPen(wire());
        const int right = kSlotsRight + 16;
        const int n = int(l.elements.size());
        // Example: with two elements, slot = (344 − 92) / 2 = 126, so the elements are centred at
        // x = 155 and x = 281. The max(1, n) guard keeps an empty element list from dividing by
        // zero.
        const double slot = double(kSlotsRight - kSlotsLeft) / std::max(1, n);
        // The wire starts at the right edge of the upper screw, whose radius is 5.5.
        double x = kTerminalX + 5.5;
        QVector<QPointF> contacts;
        for (int i = 0; i < n; ++i) {
            const Element& e = l.elements[i];
            const double cx = kSlotsLeft + slot * (i + 0.5);
            const double halfGap = e.kind == Element::Resistor ? 15 : 14;
            p.setPen(wire());
            p.drawLine(QPointF(x, kWireTop), QPointF(cx - halfGap, kWireTop));
            if (e.kind == Element::Resistor) {
                resistor(p, cx, kWireTop, e.value);
            } else {
                contact(p, cx, kWireTop, e.kind);
                if (!e.parallel.isEmpty())
                    parallelBranch(p, cx, kWireTop, e.parallel);
                // Only contacts and keys collect zone labels. Tamper contacts and resistors never
                // do.
                if (e.kind != Element::Tamper)
                    contacts << QPointF(cx, kWireTop);
            }
            x = cx + halfGap;
        }
        p.setPen(wire());
        p.drawLine(QPointF(x, kWireTop), QPointF(right, kWireTop));
        p.drawLine(QPointF(right, kWireTop), QPointF(right, kWireBottom));
        p.drawLine(QPointF(right, kWireBottom), QPointF(kTerminalX + 5.5, kWireBottom));
        // Z1..Z3 under the contacts they name; a contact that stands for several zones takes them all.
        for (int k = 1; k <= 3; ++k) {
            // Label k goes under the k-th labelled contact. If there are fewer contacts, the label
            // falls back to the first one; for example, with a single contact all three labels
            // share its anchor and placeLabels() stacks them. The default slots are used only when
            // no contact was drawn.
            const QPointF c = contacts.isEmpty() ? QPointF(kSlotsLeft + 60 * k, kWireTop)
                                                 : contacts.value(k - 1, contacts.first());
            out.anchors[size_t(k)] = QPoint(int(c.x()) + 6, kWireTop + 8);
        }
    }
    return out;
}

// The shown flags go in the order Z, Z1, Z2, Z3, keyed by type range. Any type outside 0..21, type
// 22 included, shows all four.
ZoneLabels wiringLabels(int t, int r, int b, bool expansion)
{
    ZoneLabels z;
    if (t == 0 || t == 2 || t == 3)
        z.shown = {false, false, false, false};
    else if (t == 1)
        z.shown = {true, false, false, false};
    else if (t >= 4 && t <= 10)
        z.shown = {true, false, false, true};
    else if (t >= 11 && t <= 15)
        z.shown = {true, false, true, false};
    else if (t >= 16 && t <= 21)
        z.shown = {true, true, true, false};
    else
        z.shown = {true, true, true, true};
    const auto zone = [](int n) { return QStringLiteral("Z%1").arg(n); };
    // The b <= 0 check also keeps the modulo below from dividing by zero.
    if (expansion || b <= 0) {
        z.text.fill(zone(r));
        return z;
    }
    // This finds the board input the record pairs with. Example: r = 13 and b = 8 give base = 5,
    // so Z and Z1 read Z5. Types 16..22 make Z2 read Z13, and type 22 also makes Z3 read Z21.
    const int base = (r - 1) % b + 1;
    z.text = {zone(base), zone(base), zone(base), zone(base)};
    if (t >= 16 && t <= 22)
        z.text[2] = zone(base + b);
    if (t == 22)
        z.text[3] = zone(base + 2 * b);
    return z;
}

// ---------------------------------------------------------------------------------------------
// WiringView

WiringView::WiringView(QWidget* parent) : QWidget(parent)
{
    const char* names[4] = {"LabelZ", "LabelZ1", "LabelZ2", "LabelZ3"};
    for (size_t i = 0; i < 4; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(names[i]));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // Z sits on the green terminal block, so it is white. The zone labels sit on the white
        // background and are blue.
        l->setStyleSheet(i == 0 ? QStringLiteral("color: white;") : QStringLiteral("color: #1f4ea8;"));
        // The labels ignore the mouse so that clicks pass through to the view. They stay hidden
        // until showDiagram() decides which ones to show.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->hide();
        labels_[i] = l;
    }
    setMinimumSize(kWidth, kHeight);
}

QSize WiringView::sizeHint() const
{
    return {kWidth, kHeight};
}

void WiringView::showDiagram(int type, const ZoneLabels& z)
{
    const QString name = wiringPictureName(type);
    // The pixmap is rebuilt only when the type changes. The labels are still updated on every
    // call.
    if (name != pictureName_) {
        picture_ = wiringPicture(type);
        pictureName_ = name;
    }
    for (size_t i = 0; i < 4; ++i) {
        labels_[i]->setText(z.text[i]);
        // adjustSize() must run before placeLabels(), because the stacking there uses each label's
        // height.
        labels_[i]->adjustSize();
        labels_[i]->setVisible(z.shown[i]);
    }
    placeLabels();
    update();
}

void WiringView::placeLabels()
{
    // Uses the same centring origin as paintEvent(), so the labels line up with the pixmap at any
    // widget size.
    const QPoint origin((width() - kWidth) / 2, (height() - kHeight) / 2);
    // Labels that share a contact stack downwards.
    for (size_t i = 0; i < 4; ++i) {
        QPoint at = picture_.anchors[i];
        // j starts at 1, so Z never pushes a zone label down. Each label drops by the height of
        // every earlier visible zone label on the same anchor. isVisibleTo(this) still gives the
        // intended answer while the view itself is hidden.
        for (size_t j = 1; j < i; ++j)
            if (picture_.anchors[j] == picture_.anchors[i] && labels_[j]->isVisibleTo(this))
                at += QPoint(0, labels_[j]->height());
        labels_[i]->move(origin + at);
    }
}

void WiringView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLabels();
}

void WiringView::paintEvent(QPaintEvent*)
{
    // The pixmap is null until the first showDiagram(), so nothing is painted before then.
    if (picture_.pixmap.isNull())
        return;
    QPainter p(this);
    p.drawPixmap((width() - kWidth) / 2, (height() - kHeight) / 2, picture_.pixmap);
}

} // namespace qor
