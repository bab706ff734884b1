#pragma once
// Byte arrays written as lists of numbers, and one byte read back as a number.

#include <QByteArray>
#include <initializer_list>

namespace qor::testing {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

inline int at(const QByteArray& b, int i) { return quint8(b.at(i)); }

} // namespace qor::testing
