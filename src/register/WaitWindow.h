#pragma once
// The "please wait" window of long operations. At most one exists at a time: a captionless, always on
// top, input-disabled window 300 pixels wide, centred on its owner and kept above the owner's window,
// showing one bold centred text
// (a carriage return starts a second line). It is painted at once, since the work that follows keeps
// the event loop busy.

#include <QString>

class QWidget;

namespace qor {

class WaitWindow {
public:
    // Shows the window with the text; false (and nothing done) when one is already shown.
    static bool show(QWidget* owner, const QString& text);
    // Hides and destroys it; false when none exists.
    static bool close();
    // The window while it exists (tests), else nullptr.
    static QWidget* current();
};

} // namespace qor
