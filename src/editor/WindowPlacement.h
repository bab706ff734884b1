#pragma once
// Keeps a main window, its title bar above all, inside the available area of its screen (below panels
// and task bars). The window manager adds the frame only after the window is first shown, so until
// then the frame of another framed window of the program stands in for it.

#include <QMargins>

class QWidget;

namespace qor {

// The frame's margins around the client area: the window's own once it has a frame, else those of
// another visible framed window of the program, else none.
QMargins windowFrameMargins(const QWidget& window);
// The window has a frame of its own (the window manager has framed it).
bool hasOwnFrame(const QWidget& window);

// Shrinks the window to fit the available area of its screen, frame included, and moves it there:
// centred when `centre`, otherwise by as little as brings all of it on-screen (the top-left corner
// wins when it cannot fit). It counts with windowFrameMargins().
void placeOnScreen(QWidget& window, bool centre);

} // namespace qor
