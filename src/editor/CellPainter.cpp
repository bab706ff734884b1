/*
 * Paints grid cells. ColoraGriglia picks a cell's base colours from its multi-selection, read-only
 * and focus state, and paintCellLook lays the cell's CellLook over them, then hands each CellKind
 * to its drawing routine (check box, cross glyph, pick list, arrow button, gauge, icon with text,
 * button face). lookTextClipped measures text with the same insets the painting uses, so a tooltip
 * can show text the cell cuts. Each drawing routine saves and restores the painter; the small
 * helpers outline, bevel and textAt change the pen or font without restoring and are called only
 * inside those saved sections.
 */
#include "editor/CellPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace qor
{

namespace gridcolours
{
// The grid's fixed colours are returned as constants, so cells look the same whatever the platform
// palette. inactiveBorder is the read-only background, activeCaption the focused text and
// buttonFace the face of button-like cells.
QColor inactiveBorder()
{
    return QColor(212, 208, 200);
}
QColor activeCaption()
{
    return QColor(10, 36, 106);
}
QColor buttonFace()
{
    return QColor(236, 233, 216);
}
QColor window()
{
    return QColor(255, 255, 255);
}
QColor darkShadow()
{
    return QColor(64, 64, 64);
}
QColor gradientActiveCaption()
{
    return QColor(166, 202, 240);
}
QColor gradientInactiveCaption()
{
    return QColor(215, 228, 242);
}
} // namespace gridcolours

// A multi-selected row only sets highlight: the caller supplies the highlight colours, so no other
// case is looked at. A read-only column wins over focus, so a focused read-only cell stays grey
// with black text.
BaseColours ColoraGriglia(bool multiSelectedRow, bool readOnlyColumn, bool focusedCell)
{
    BaseColours c;
    c.focused = focusedCell;
    if (multiSelectedRow) {
        c.highlight = true;
        return c;
    }
    if (readOnlyColumn) {
        c.background = gridcolours::inactiveBorder();
        c.foreground = Qt::black;
    } else if (focusedCell) {
        c.background = Qt::white;
        c.foreground = gridcolours::activeCaption();
        c.bold = true;
    } else {
        c.background = Qt::white;
        c.foreground = Qt::black;
    }
    return c;
}

namespace
{

// Outlines the rectangle from (l, t) to (r, b), corners included, one pixel wide and unfilled; the
// polygon closes itself, so four corners suffice.
void outline(QPainter* p, const QColor& c, int l, int t, int r, int b)
{
    p->setPen(QPen(c, 1));
    p->setBrush(Qt::NoBrush);
    p->drawPolygon(QPolygon({QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b)}));
}

// Raised gives white top and left edges with grey bottom and right ones; sunken swaps the two
// colours.
void bevel(QPainter* p, const QRect& r, bool raised = true)
{
    const QColor light = raised ? Qt::white : QColor(128, 128, 128);
    const QColor dark = raised ? QColor(128, 128, 128) : Qt::white;
    p->setPen(light);
    p->drawLine(r.topLeft(), r.topRight());
    p->drawLine(r.topLeft(), r.bottomLeft());
    p->setPen(dark);
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->drawLine(r.topRight(), r.bottomRight());
}

// Text starts dx pixels from the left and 2 from the top, keeps 2 pixels clear on the right and is
// cut with an ellipsis to that width; lookTextClipped subtracts the same insets.
void textAt(QPainter* p, const QRect& cell, int dx, const QString& text, const QFont& font,
            const QColor& colour)
{
    p->setFont(font);
    p->setPen(colour);
    const QRect r = cell.adjusted(dx, 2, -2, 0);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width());
    p->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

} // namespace

// The box is 11 pixels and centred: in a cell 40 wide starting at x 0, left is (40 - 11) / 2 = 14
// and right is 24. A disabled cell is grey with the cross glyph instead and returns before any box
// is drawn.
void DrawCheckBoxCell(QPainter* p, const QRect& cell, bool enabled, bool value)
{
    p->save();
    const int left = cell.left() + (cell.width() - 11) / 2;
    const int top = cell.top() + (cell.height() - 11) / 2;
    const int right = left + 10;
    const int bottom = top + 10;
    if (!enabled) {
        p->fillRect(cell, QColor(192, 192, 192));
        drawCloseGlyph(p, cell);
        p->restore();
        return;
    }
    p->fillRect(cell, gridcolours::window());
    outline(p, QColor(255, 255, 0), left + 1, top + 1, left + 9, top + 9);
    outline(p, QColor(255, 0, 255), left, top, right, bottom);
    // The black frame lies two pixels outside the box, making a 15-pixel square.
    outline(p, Qt::black, left - 2, top - 2, left + 12, top + 12);
    // The tick is drawn column by column, each column two overlapping 3-pixel segments that make a
    // 4-pixel stroke: three columns step down to the right, then four step up.
    if (value) {
        p->setPen(QPen(Qt::black, 1));
        for (int i = 0; i <= 2; ++i) {
            p->drawLine(left + 2 + i, top + 4 + i, left + 2 + i, top + 4 + i + 2);
            p->drawLine(left + 2 + i, top + 3 + i, left + 2 + i, top + 3 + i + 2);
        }
        for (int i = 0; i <= 3; ++i) {
            p->drawLine(left + 5 + i, top + 5 - i, left + 5 + i, top + 5 - i + 2);
            p->drawLine(left + 5 + i, top + 4 - i, left + 5 + i, top + 4 - i + 2);
        }
    }
    p->restore();
}

void drawCloseGlyph(QPainter* p, const QRect& rect)
{
    p->save();
    const QRect r = rect.adjusted(0, 0, -1, -1);
    bevel(p, r);
    // A cross in the middle square, about three fifths of the smaller side (a narrow cell still
    // shows a cross, not a dot), its strokes two pixels wide as the system glyph draws them.
    const int inner = std::min(r.width(), r.height());
    // A smaller side of 15 gives 15 - 2 * 3 = 9; a side of 4 gives 4 - 2 = 2, which is raised to
    // the floor of 3.
    const int side = std::max(3, inner - 2 * std::max(1, inner / 5));
    const QRect x(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(QPen(Qt::black, 1));
    // A cross of 6 pixels or more gets a second stroke, each diagonal drawn again one pixel over.
    // Both lines end strokes - 1 pixels short, so the pair stays within the square.
    const int strokes = side >= 6 ? 2 : 1;
    for (int k = 0; k < strokes; ++k) {
        p->drawLine(x.left() + k, x.top(), x.right() + k - strokes + 1, x.bottom());
        p->drawLine(x.right() - k, x.top(), x.left() - k + strokes - 1, x.bottom());
    }
    p->restore();
}

// The cross sits on a button face inset by one pixel, so the background the caller filled shows as
// a border.
void drawCrossedCell(QPainter* p, const QRect& cell)
{
    p->save();
    const QRect r = cell.adjusted(1, 1, -1, -1);
    p->fillRect(r, gridcolours::buttonFace());
    drawCloseGlyph(p, r);
    p->restore();
}

void drawPickListCell(QPainter* p, const QRect& cell, const QString& text, const QFont& font,
                      const QColor& colour)
{
    p->save();
    p->fillRect(cell, gridcolours::buttonFace());
    bevel(p, cell.adjusted(0, 0, -1, -1));
    // The size grip: three short diagonals in the lower-right corner.
    const QPoint br = cell.bottomRight() - QPoint(2, 2);
    for (int i = 0; i < 3; ++i) {
        // d runs 3, 6, 9: each grip line goes from d pixels left of the corner point to d pixels
        // above it, white, with a grey line one pixel inside it.
        const int d = 3 + 3 * i;
        p->setPen(Qt::white);
        p->drawLine(br.x() - d, br.y(), br.x(), br.y() - d);
        p->setPen(QColor(128, 128, 128));
        p->drawLine(br.x() - d + 1, br.y(), br.x(), br.y() - d + 1);
    }
    // An invalid colour falls back to black.
    textAt(p, cell, 5, text, font, colour.isValid() ? colour : QColor(Qt::black));
    p->restore();
}

void drawArrowButtonCell(QPainter* p, const QRect& cell, const QString& text, const QFont& font)
{
    p->save();
    p->fillRect(cell, gridcolours::buttonFace());
    bevel(p, cell.adjusted(0, 0, -1, -1));
    // The arrow sits at the right end; the text keeps its place at the left.
    const int h = std::min(cell.height() - 8, 8);
    const QPoint tip(cell.right() - 6, cell.center().y());
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(Qt::black);
    p->drawPolygon(QPolygon({tip, tip + QPoint(-h / 2 - 1, -h / 2), tip + QPoint(-h / 2 - 1, h / 2)}));
    textAt(p, cell.adjusted(0, 0, -12, 0), 5, text, font, Qt::black);
    p->restore();
}

void drawGaugeCell(QPainter* p, const QRect& cell, const QString& label, int percent, const QFont& font)
{
    p->save();
    p->fillRect(cell, Qt::white);
    const QRect r = cell.adjusted(1, 1, -1, -1);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(235, 235, 235));
    p->drawRoundedRect(r, 3, 3);
    // percent is clamped to 0..100 before scaling and the result is truncated: with a 98-pixel
    // track, 50 gives 49, 150 a full bar and -5 no bar.
    const int width = int(std::trunc(std::clamp(percent, 0, 100) / 100.0 * r.width()));
    if (width > 0) {
        p->setBrush(QColor(132, 193, 255));
        p->drawRoundedRect(QRect(r.left(), r.top(), width, r.height()), 3, 3);
        if (width > 3) // a square end where the bar stops short of the track's end
            p->fillRect(QRect(r.left() + width - 3, r.top(), 3, r.height()), QColor(132, 193, 255));
    }
    // The label uses gaugeFont rather than the caller's bold or struck font, so lookTextClipped
    // can measure it the same way.
    const QFont f = gaugeFont(cell, font);
    p->setFont(f);
    p->setPen(gridcolours::darkShadow());
    // A label too long for the cell loses its words, not the value at its end.
    const QString shown = QFontMetrics(f).elidedText(label, Qt::ElideLeft, r.width());
    p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, shown);
    p->restore();
}

QFont gaugeFont(const QRect& cell, const QFont& font)
{
    QFont f = font;
    // Two pixels of track border and six of margin come off: a 20-pixel cell gets a 12-pixel font,
    // and any cell under 16 pixels gets the floor of 8.
    f.setPixelSize(std::max(8, cell.height() - 2 - 6));
    return f;
}

// Tells whether paintCellLook would cut look.text. Passing bold forces a bold measurement even
// when the look is not bold. The room left is the cell width less the insets the painting uses for
// that kind.
bool lookTextClipped(const CellLook& look, const QRect& cell, const QFont& font, bool bold)
{
    if (look.text.isEmpty())
        return false;
    QFont f = font;
    f.setBold(look.bold || bold);
    int room = cell.width();
    switch (look.kind) {
    case CellKind::Plain:
        // These are textAt's dx of 2 and its 2-pixel right margin.
        room -= 2 + 2;
        break;
    case CellKind::Filled:
    case CellKind::PickList:
    case CellKind::ArrowButton:
        room -= 5 + 2;
        break;
    case CellKind::IconText:
        // This is the 32-pixel icon column in front of the text.
        room -= 32;
        break;
    case CellKind::Gauge:
        // A gauge measures in its own font against the track, which is the cell less one pixel on
        // each side.
        return QFontMetrics(gaugeFont(cell, font)).horizontalAdvance(look.text) > cell.width() - 2;
    // Check, crossed, blank and glyph cells never report clipped text.
    default:
        return false;
    }
    return QFontMetrics(f).horizontalAdvance(look.text) > room;
}

// Every icon is drawn on a transparent 32 by 32 canvas and then scaled to size without keeping the
// aspect ratio, so all coordinates below are in that grid. An index with no case gives a
// transparent square.
QPixmap statusIcon(int index, int size)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x2b, 0x3f, 0x63);
    // The shared board is a rounded rectangle outlined in ink and filled with the given colour.
    auto board = [&](const QColor& fill) {
        p.setPen(QPen(ink, 2));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(4, 7, 24, 18), 3, 3);
    };
    switch (index) {
    case 3: // an input terminal on the board: a contact entering the board
        board(QColor(0xe8, 0xf1, 0xfc));
        p.setBrush(QColor(0x2e, 0x9d, 0x4f));
        p.drawEllipse(QPointF(16, 16), 5, 5);
        break;
    case 7: // an output of the board: an arrow leaving it
        board(QColor(0xfd, 0xf1, 0xdd));
        p.setPen(QPen(QColor(0xe6, 0x9b, 0x1e), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 16), QPointF(22, 16));
        p.drawLine(QPointF(18, 12), QPointF(22, 16));
        p.drawLine(QPointF(18, 20), QPointF(22, 16));
        break;
    case 9: // wireless: an antenna with waves
        p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 14), QPointF(16, 28));
        p.setBrush(QColor(0x3d, 0x7c, 0xd6));
        p.drawEllipse(QPointF(16, 13), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x3d, 0x7c, 0xd6), 2.2, Qt::SolidLine, Qt::RoundCap));
        // Arc angles are in sixteenths of a degree: this arc starts at 30 degrees and spans 120.
        p.drawArc(QRectF(9, 6, 14, 14), 30 * 16, 120 * 16);
        p.drawArc(QRectF(4, 1, 24, 24), 35 * 16, 110 * 16);
        break;
    case 14: // a module that is absent or switched off
        board(QColor(0xe4, 0xe6, 0xea));
        p.setPen(QPen(QColor(0xd0, 0x3b, 0x36), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    case 29: // used by a keypad key
        board(QColor(0xf4, 0xf6, 0xfa));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(8 + 6 * c, 11 + 6 * r, 4, 4));
        break;
    case 30: // a module that is present and switched on
        board(QColor(0xdf, 0xf3, 0xe4));
        p.setPen(QPen(QColor(0x2e, 0x9d, 0x4f), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 16), QPointF(14, 20));
        p.drawLine(QPointF(14, 20), QPointF(22, 11));
        break;
    default:
        break;
    }
    p.end();
    return pm.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void paintCellLook(QPainter* p, const QRect& cell, const CellLook& look, const BaseColours& base,
                   const QFont& font, const QColor& highlight, const QColor& highlightedText)
{
    p->save();
    QFont f = font;
    f.setBold(look.bold || base.bold);
    f.setStrikeOut(look.strike);
    QColor bg = base.highlight ? highlight : base.background;
    QColor fg = base.highlight ? highlightedText : base.foreground;
    // The look's own colours win unless the cell is highlighted, or is a keepBase cell under the
    // focus. In those cases only the base colours show, and every kind except Check is drawn as
    // plain text.
    const bool baseOnly = base.highlight || (look.keepBase && base.focused);
    if (!baseOnly && look.background.isValid())
        bg = look.background;
    if (!baseOnly && look.foreground.isValid())
        fg = look.foreground;

    // Rows of a multi-selection show their selection colours; the looks are painted over the base
    // otherwise, as they are what the cell is.
    const CellKind kind = baseOnly && look.kind != CellKind::Check ? CellKind::Plain : look.kind;
    // Every kind fills the whole cell first, so nothing from an earlier paint shows through.
    switch (kind) {
    case CellKind::Plain:
        p->fillRect(cell, bg);
        textAt(p, cell, 2, look.text, f, fg);
        break;
    case CellKind::Filled:
        p->fillRect(cell, bg);
        textAt(p, cell, 5, look.text, f, fg);
        break;
    case CellKind::PickList:
        // A pick list ignores the base colours: it is drawn on the button face in the look's own
        // text colour, or black when the look has none.
        drawPickListCell(p, cell, look.text, f,
                         look.foreground.isValid() ? look.foreground : QColor(Qt::black));
        break;
    case CellKind::Check:
        DrawCheckBoxCell(p, cell, look.enabled, look.checked);
        break;
    case CellKind::Crossed:
        p->fillRect(cell, gridcolours::window());
        drawCrossedCell(p, cell);
        break;
    case CellKind::Gauge:
        // The gauge gets the unmodified font, not the bold or struck one.
        drawGaugeCell(p, cell, look.text, look.percent, font);
        break;
    case CellKind::IconText: {
        p->fillRect(cell, bg);
        // The icon is a square as high as the cell at its left edge. The text starts 32 pixels in
        // and is centred vertically, unlike textAt's top alignment.
        const int side = cell.height();
        if (look.icon >= 0)
            p->drawPixmap(QRect(cell.left(), cell.top(), side, side), statusIcon(look.icon, side));
        p->setFont(f);
        p->setPen(fg);
        const QRect r = cell.adjusted(32, 0, -2, 0);
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetrics(f).elidedText(look.text, Qt::ElideRight, r.width()));
        break;
    }
    case CellKind::Blank:
        p->fillRect(cell, gridcolours::buttonFace());
        bevel(p, cell.adjusted(0, 0, -1, -1));
        if (!look.text.isEmpty())
            textAt(p, cell, 5, look.text, f, fg.isValid() ? fg : QColor(Qt::black));
        break;
    case CellKind::ArrowButton:
        drawArrowButtonCell(p, cell, look.text, f);
        break;
    case CellKind::CloseGlyph:
        p->fillRect(cell, bg);
        // The glyph shows only when the cell is checked; an unchecked cell is its background
        // alone.
        if (look.checked)
            drawCloseGlyph(p, cell.adjusted(2, 2, -2, -2));
        break;
    }
    // Highlighted cells get no dotted focus frame. A stroked QRect covers its size plus the pen
    // width, so shrinking by 1 at the top-left and 2 at the bottom-right keeps the frame one pixel
    // inside the cell.
    if (look.focusRect && base.focused && !base.highlight) {
        p->setPen(QPen(Qt::black, 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(cell.adjusted(1, 1, -2, -2));
    }
    p->restore();
}

QColor changedMarkColour()
{
    return QColor(230, 110, 0);
}

void drawChangedMark(QPainter* p, const QRect& cell)
{
    // The triangle's legs are a third of the cell height, held between 4 and 7 pixels: 18 pixels
    // high gives 6, 9 gives 4 and 30 gives 7.
    const int size = std::clamp(cell.height() / 3, 4, 7);
    const QPoint corner = cell.topRight();
    const QPolygon triangle({corner, corner - QPoint(size, 0), corner + QPoint(0, size)});
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(Qt::NoPen);
    p->setBrush(changedMarkColour());
    p->drawPolygon(triangle);
    p->restore();
}

} // namespace qor
