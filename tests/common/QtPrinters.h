#pragma once
// Failure messages show Qt texts as texts, not as bytes.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
