#pragma once
// Every value of every loaded row of a database, by table, row key and field, and what differs between
// two such dumps: for tests that compare whole installations.

#include "data/Database.h"
#include "data/Table.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace qor::rowdump {

inline QMap<QString, QString> rowsOf(Database& d)
{
    QMap<QString, QString> out;
    for (int t = 0; t < d.tableCount(); ++t) {
        Table& table = d.tableAt(t);
        for (const auto& row : table.allRows())
            for (int f = 0; f < table.fieldCount(); ++f) {
                const QVariant& v = row->values.value(f);
                if (!v.isValid())
                    continue;
                const QString key = QStringLiteral("%1[%2].%3")
                                        .arg(table.name())
                                        .arg(row->id)
                                        .arg(table.def().fields[size_t(f)].name);
                out.insert(key, v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
    }
    return out;
}

// One line per field that differs, "KEY: a=... b=...", empty when the dumps are equal.
inline QString difference(const QMap<QString, QString>& a, const QMap<QString, QString>& b,
                          const QString& aName = QStringLiteral("a"), const QString& bName = QStringLiteral("b"))
{
    const QString none = QStringLiteral("<none>");
    QStringList keys = a.keys() + b.keys();
    keys.removeDuplicates();
    keys.sort();
    QStringList lines;
    for (const QString& k : keys)
        if (a.value(k, none) != b.value(k, none))
            lines << QStringLiteral("%1: %2=%3 %4=%5").arg(k, aName, a.value(k, none), bName, b.value(k, none));
    return lines.join(u'\n');
}

} // namespace qor::rowdump
