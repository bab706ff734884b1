#pragma once
// The drawing of grid cells: the base colouring every grid starts from (ColoraGriglia), and the
// particular looks painted over it (pick-list buttons, check glyphs, crossed cells, gauges, status
// icons). Pure painting on a QPainter, so the pictures can be checked on an image.

#include "editor/GridRules.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

namespace qor
{

// The system colours the looks are defined with, as this program shows them on every platform.
namespace gridcolours
{
QColor inactiveBorder();          // read-only columns
QColor activeCaption();           // text of the focused editable cell
QColor buttonFace();              // pick-list cells, blank cells
QColor window();                  // check-box cells
QColor darkShadow();              // gauge labels
QColor gradientActiveCaption();   // first receiver's device numbers
QColor gradientInactiveCaption(); // second receiver's device numbers
} // namespace gridcolours

// How a cell is coloured before its look is painted.
struct BaseColours {
    QColor background;
    QColor foreground;
    bool bold = false;
    bool highlight = false; // the row is part of a multi-selection: the selection colours stay
    bool focused = false;   // the grid's current cell
};

// ColoraGriglia: a row of a multi-selection keeps the selection colours; otherwise read-only columns
// are grey with black text, the focused editable cell white with bold caption-coloured text, every
// other cell white with black text.
BaseColours ColoraGriglia(bool multiSelectedRow, bool readOnlyColumn, bool focusedCell);

// The check glyph: an 11 by 11 box centred in the cell, framed yellow, magenta and black, with a
// black tick when value is true; disabled cells are grey with a cross.
void DrawCheckBoxCell(QPainter* p, const QRect& cell, bool enabled, bool value);
// The monochrome window-close glyph (a framed cross) filling rect.
void drawCloseGlyph(QPainter* p, const QRect& rect);
// A cell the row cannot have: deflated by 1, filled and crossed.
void drawCrossedCell(QPainter* p, const QRect& cell);
// A button face with a size grip in its lower-right corner and the text at (left + 5, top + 2).
void drawPickListCell(QPainter* p, const QRect& cell, const QString& text, const QFont& font,
                      const QColor& text_colour);
// A scroll-right arrow button with the text at (left + 5, top + 2).
void drawArrowButtonCell(QPainter* p, const QRect& cell, const QString& text, const QFont& font);
// A level bar: rounded track (235,235,235), bar (132,193,255) of trunc(percent / 100 * width), the
// label centred on one line in the dark shadow colour.
void drawGaugeCell(QPainter* p, const QRect& cell, const QString& label, int percent, const QFont& font);

// The font of a gauge's label in the cell.
QFont gaugeFont(const QRect& cell, const QFont& font);
// True when the look's text does not fit the cell as it is painted (the grid then offers the
// whole text as a tooltip).
bool lookTextClipped(const CellLook& look, const QRect& cell, const QFont& font, bool bold);

// The status icons of the tab image list the grids use: 3 input on the board, 7 output on the
// board, 9 wireless, 14 absent or disabled module, 29 keypad macro key, 30 enabled module.
QPixmap statusIcon(int index, int size);

// The mark of a value changed from the new installation's: a small orange triangle in the cell's
// upper-right corner, clear of the text and the glyphs, which start at the left or the centre.
void drawChangedMark(QPainter* p, const QRect& cell);
QColor changedMarkColour();

// Paints one cell: base colours, then the look. `font` is the grid's font.
void paintCellLook(QPainter* p, const QRect& cell, const CellLook& look, const BaseColours& base,
                   const QFont& font, const QColor& highlight, const QColor& highlightedText);

} // namespace qor
