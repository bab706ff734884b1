// The editor window's place on the screen: the stored place and size of the last run, kept on-screen
// with the window manager's frame counted in.
#include "editor/TForm6.h"

#include "data/Settings.h"
#include "editor/WindowPlacement.h"

#include <QMoveEvent>

namespace qor {

void TForm6::readGeometry()
{
    if (!settings_.exists())
        return; // the design position and size stay
    const Settings::Geometry g = settings_.geometry();
    if (!g.complete)
        return;
    // "Top" and "Left" place the frame, "Height" and "Width" size the client area, as written at close.
    resize(g.width, g.height);
    move(g.left, g.top);
    // The first start's values only say "somewhere on the desktop": the window opens in the middle.
    centreOnScreen_ = settings_.firstStart();
}

void TForm6::keepOnScreen()
{
    // A size saved on a larger screen, the first-start size on a small one, or a title bar left above
    // the screen must not leave the caption, the toolbar or the status bar out of reach.
    placedWithFrame_ = windowFrameMargins(*this); // first: the moves below come back as events
    placeOnScreen(*this, centreOnScreen_);
    if (hasOwnFrame(*this))
        centreOnScreen_ = false; // placed for good; later showings keep where the user put it
}

void TForm6::placeAgainWithItsFrame()
{
    // The window manager framed the window after it was placed (it says so by the time the window is
    // exposed, or moves it): place it again with the real frame.
    if (isVisible() && hasOwnFrame(*this) && windowFrameMargins(*this) != placedWithFrame_)
        keepOnScreen();
}

void TForm6::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    placeAgainWithItsFrame();
}

} // namespace qor
