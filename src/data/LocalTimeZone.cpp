/*
 * Sets TZ to the system zone file unless TZ is already set.
 */
#include "data/LocalTimeZone.h"

#include <cstdlib>

namespace qor
{

void readLocalTimeZoneOnce()
{
    if (std::getenv("TZ") == nullptr)
        setenv("TZ", ":/etc/localtime", 0);
}

} // namespace qor
