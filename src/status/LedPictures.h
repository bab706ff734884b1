#pragma once
// The lamp pictures of the LED control, drawn in code. Every picture has its lamp area in pure
// (0,255,0) and, in the pictures without a border, its surroundings in (192,192,192): the control
// recolours the lamp by flood-filling from the centre and the surroundings from the top-left corner,
// so those two colours must form single connected areas. Edges are drawn without antialiasing for
// the same reason.

#include <QColor>
#include <QImage>
#include <QSize>

namespace qor {

inline constexpr QRgb kLedLampKey = 0xFF00FF00;    // (0,255,0)
inline constexpr QRgb kLedSurroundKey = 0xFFC0C0C0; // (192,192,192)

enum class LedShape { Round, Square };

// The uncoloured picture for a shape, size and border choice.
QImage ledTemplate(LedShape shape, QSize size, bool bordered);

// Replaces the 4-connected area of colour `target` that contains `seed` with `replacement`.
// Nothing happens when the seed is outside the image or not of the target colour.
void floodFill(QImage& image, QPoint seed, QRgb target, QRgb replacement);

} // namespace qor
