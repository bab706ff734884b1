#pragma once
// The general-parameters block sets the panel's clock from the computer's local time whenever it is
// written; the clock is replaceable so that the bytes it sends can be checked.

#include <QByteArray>
#include <QDateTime>
#include <functional>

namespace qor::codec
{

using LocalClock = std::function<QDateTime()>;

// Replaces the clock the general-parameters block reads; an empty function restores the system clock.
void setLocalClock(LocalClock clock);

// Bytes 29..35 of the general-parameters block: day of the week (0 Sunday), day, month and year - 2000
// from `date`, hour, minute and second from `time`.
void putPanelClock(QByteArray& data, const QDateTime& date, const QDateTime& time);

} // namespace qor::codec
