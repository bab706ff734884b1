/*
 * Builds the same Lithuanian locale on every call, ignoring the system locale.
 */
#include "data/ProgramLocale.h"

namespace qor {

QLocale programLocale()
{
    return QLocale(QLocale::Lithuanian, QLocale::Lithuania);
}

} // namespace qor
