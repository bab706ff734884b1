#include "status/LedPictures.h"

#include <QVector>
#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Signed distance from a pixel centre to the edge of a rounded rectangle centred in the picture:
// negative inside.
double roundedRectDistance(double px, double py, double cx, double cy, double hw, double hh, double r)
{
    const double qx = std::abs(px - cx) - (hw - r);
    const double qy = std::abs(py - cy) - (hh - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    const double inside = std::min(std::max(qx, qy), 0.0);
    return outside + inside - r;
}

// The bezel is lit from the top left: lighter there, darker towards the bottom right.
QRgb bezelShade(double px, double py, double cx, double cy, int light, int dark)
{
    const double dx = px - cx;
    const double dy = py - cy;
    const double len = std::hypot(dx, dy);
    const double t = len > 0 ? (dx + dy) / (len * 2.0 * std::sqrt(0.5)) : 0.0; // -1 top left .. 1 bottom right
    const int v = int(std::lround(light + (dark - light) * (t + 1.0) / 2.0));
    return qRgb(v, v, v);
}

} // namespace

QImage ledTemplate(LedShape shape, QSize size, bool bordered)
{
    const int w = size.width();
    const int h = size.height();
    QImage img(size, QImage::Format_ARGB32);
    img.fill(bordered ? Qt::transparent : QColor::fromRgb(kLedSurroundKey));

    const double cx = w / 2.0;
    const double cy = h / 2.0;
    // Without a border a one-pixel frame of the surround colour stays all round, so the
    // surroundings are one connected area that a fill from the corner reaches.
    const double margin = bordered ? 0.0 : 1.0;
    const double hw = cx - margin;
    const double hh = cy - margin;
    const double radius = shape == LedShape::Round ? std::min(hw, hh) : 2.0;
    const double glintX = cx - 0.32 * hw;
    const double glintY = cy - 0.32 * hh;
    const double glintR = std::min(hw, hh) * 0.2;

    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double d = roundedRectDistance(px, py, cx, cy, hw, hh, radius);
            if (d > 0)
                continue;
            if (bordered && d > -1.2)
                line[x] = bezelShade(px, py, cx, cy, 150, 40);
            else if (bordered && d > -2.4)
                line[x] = bezelShade(px, py, cx, cy, 235, 120);
            else if (!bordered && d > -1.0)
                line[x] = qRgb(80, 80, 80);
            else if (std::hypot(px - glintX, py - glintY) <= glintR)
                line[x] = qRgb(255, 255, 255);
            else
                line[x] = kLedLampKey;
        }
    }
    return img;
}

void floodFill(QImage& image, QPoint seed, QRgb target, QRgb replacement)
{
    if (!image.rect().contains(seed) || target == replacement)
        return;
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    auto at = [&image](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; };
    if (at(seed.x(), seed.y()) != target)
        return;
    // Each pixel is pushed at most once (it changes colour when pushed), so the stack is bounded by
    // the picture's size.
    QVector<QPoint> stack{seed};
    at(seed.x(), seed.y()) = replacement;
    while (!stack.isEmpty()) {
        const QPoint p = stack.takeLast();
        const QPoint next[4] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
        for (const QPoint& n : next) {
            if (image.rect().contains(n) && at(n.x(), n.y()) == target) {
                at(n.x(), n.y()) = replacement;
                stack.append(n);
            }
        }
    }
}

} // namespace qor
