#pragma once
// The pictures of the start-up and register windows, drawn in code so they stay sharp and consistent
// and need no image files.

#include <QIcon>
#include <QPixmap>

namespace qor {

// The alarm keypad shown on the splash.
QPixmap productPicture(int size);
// The maker's shield, on the splash and as the program's icon.
QPixmap shieldPicture(int size);
QIcon programIcon();

// Icons of the register's customer fields.
QIcon customerIcon();
QIcon remotePhoneIcon();
QIcon passwordIcon();

} // namespace qor
