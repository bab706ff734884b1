#pragma once

namespace qor
{

// Every conversion to or from local time (each dated event-log row read) makes the C library look at
// /etc/localtime again, one file-system call per value, unless TZ names the zone. When TZ is not set,
// this sets it to that same file for the rest of the process, so the zone is read once: the times are
// the same, only a change of the computer's zone while the program runs goes unseen until its next start.
// Call it first thing in main(), before any thread starts.
void readLocalTimeZoneOnce();

} // namespace qor
