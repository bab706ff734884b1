#pragma once
// The panel's event memory: 1001 events of 9 bytes, read 7 events (63 bytes) per page by step 50, and
// decoded into CDSet_Log with readable texts. The encoder side builds an event memory from a list of
// events, so that a simulated panel can serve any log.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace qor
{

class Database;

inline constexpr int kLogEventBytes = 9;
inline constexpr int kLogEvents = 1001;
inline constexpr int kLogEventsPerPage = 7;
inline constexpr int kLogPageBytes = kLogEventsPerPage * kLogEventBytes; // 63
inline constexpr int kLogPages = 143;
inline constexpr int kLogImageBytes = kLogEvents * kLogEventBytes; // 9009

// One event as the panel records it.
struct LogEvent {
    quint8 code = 0;     // 1..123 known; 0 is no event
    quint8 arg = 0;      // the partition, input, user, device ... it concerns
    QDateTime when;      // year 2000..2255; seconds kept
    quint8 category = 0; // 0..4 (7 bits)
    bool unread = false; // the read flag, bit 7 of the category byte
};

// The 9 bytes of an event: code, argument, hour, minute, day, month, year - 2000, second, category.
QByteArray encodeLogEvent(const LogEvent& e);
// A whole event memory: the events in order (at most 1001), then empty events.
QByteArray encodeEventLog(const QVector<LogEvent>& events);
// Page 0..142 of an event memory: 63 bytes, empty events past the image's end.
QByteArray eventLogPage(const QByteArray& image, int page);

// A page ends the reading when it is the last one or holds two or more empty events.
bool isLastLogPage(const QByteArray& page, int pageIndex);

// Texts of a row of the event log.
QString eventNameText(int code); // codes 1..123 their name; others the end-of-log text
QString eventCategoryText(int category);
QString eventReadingText(bool unread);
// The object an event concerns, from the installation's tables (empty when its row does not exist).
QString eventArgumentText(Database& db, int code, int arg);

// Rebuilds CDSet_Log of the open installation from an event memory, stopping at the first event whose
// date and time are not valid. An event at 00:00:00 is taken as 00:00:01, and its second byte in the
// image becomes 1. False on a table failure (the rows appended so far stay).
bool decodeEventLog(Database& db, QByteArray& image);

} // namespace qor
