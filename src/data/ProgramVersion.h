#pragma once
// The program's version as the user sees it; it also names the settings group of this version.

#include <QString>

namespace qor
{

// "V1.7.2 build 7" for version 1.7.2.7.
QString versionText();
// "1.7.2.7".
QString versionNumberText();

} // namespace qor
