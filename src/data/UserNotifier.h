#pragma once
// What the field rules need from the windows: a warning the user acknowledges with OK, and the user
// chosen in the editor's linked-user drop-down. The desktop program implements it with dialogs;
// headless front ends may leave it unset.

#include <QString>

namespace qor {

class UserNotifier {
public:
    virtual ~UserNotifier() = default;

    // Shows text with an OK button and returns when the user has acknowledged it.
    virtual void warning(const QString& text) = 0;

    // _ID of the user selected in the linked-user drop-down, or -1 when the drop-down has no
    // selection of its own; the rule then takes the current row of the users table, which is the
    // drop-down's list and the row a codec moves to before it sets the link.
    virtual int selectedLinkUserId() const { return -1; }
};

} // namespace qor
