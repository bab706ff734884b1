/*
 * Keeps a top-level window inside its screen's available area, taking its window frame into
 * account. The frame margins are the difference between frameGeometry and geometry. When a window
 * has no such difference, it uses the margins of another visible, framed top-level window instead.
 */
#include "editor/WindowPlacement.h"

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace qor {

namespace {

QMargins ownMargins(const QWidget& w)
{
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    // Gives zero margins when the frame and the client area are the same.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

bool hasOwnFrame(const QWidget& window)
{
    return !ownMargins(window).isNull();
}

QMargins windowFrameMargins(const QWidget& window)
{
    if (hasOwnFrame(window))
        return ownMargins(window);
    // Uses the first visible, normal, not frameless top-level window that has its own frame. When
    // there is none, the margins are zero.
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows) {
        if (other == &window || !other->isVisible() || other->windowType() != Qt::Window
            || (other->windowFlags() & Qt::FramelessWindowHint))
            continue;
        if (hasOwnFrame(*other))
            return ownMargins(*other);
    }
    return {};
}

void placeOnScreen(QWidget& window, bool centre)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const QMargins frame = windowFrameMargins(window);
    // Shrinks the client so that client plus frame fits. With 1920x1040 available and margins of
    // 8, 31, 8 and 8, the client is at most 1904x1001.
    window.resize(window.size().boundedTo(avail.size().shrunkBy(frame)));
    // pos() and move() are the frame's top-left corner.
    QRect r(window.pos(), window.size().grownBy(frame));
    if (centre)
        r.moveCenter(avail.center());
    // Right and bottom are clamped before left and top. A rectangle larger than the available area
    // therefore ends at its top-left corner.
    r.moveRight(qMin(r.right(), avail.right()));
    r.moveBottom(qMin(r.bottom(), avail.bottom()));
    r.moveLeft(qMax(r.left(), avail.left()));
    r.moveTop(qMax(r.top(), avail.top()));
    window.move(r.topLeft());
}

} // namespace qor
