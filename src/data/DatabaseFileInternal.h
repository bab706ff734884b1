#pragma once
// Shared by the parts of the database file's implementation; not for use elsewhere.

#include "data/DatabaseFile.h"

#include <QHash>
#include <QLoggingCategory>
#include <memory>
#include <sqlite3.h>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcDbFile)

namespace qor
{

namespace filedetail
{

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// How long a save waits for another program's write to finish before it gives up.
inline constexpr int kBusyWaitMs = 5000;
inline const QString kBusyText =
    QStringLiteral("the database file is being written by another program; try again when it has finished");

inline QString quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Resets a statement when leaving a scope, so that an early return never keeps a read open.
struct ResetGuard {
    sqlite3_stmt* s;
    ~ResetGuard()
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

inline QString sqliteMessage(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

inline std::vector<int> storedFields(const TableDef& def)
{
    std::vector<int> out;
    for (size_t i = 0; i < def.fields.size(); ++i)
        if (def.fields[i].type != FieldType::Nested)
            out.push_back(int(i));
    return out;
}

// Keeps the order of a table's view: by the order field, empty values first, then by key.
inline bool rowBefore(const Row* a, const Row* b, int orderField)
{
    if (orderField >= 0) {
        const QVariant& va = a->values[orderField];
        const QVariant& vb = b->values[orderField];
        const bool an = !va.isValid() || va.isNull();
        const bool bn = !vb.isValid() || vb.isNull();
        if (an != bn)
            return an;
        if (!an) {
            const auto c = QVariant::compare(va, vb);
            if (c == QPartialOrdering::Less)
                return true;
            if (c == QPartialOrdering::Greater)
                return false;
        }
    }
    return a->id < b->id;
}

} // namespace filedetail

struct DatabaseFile::TableSql {
    const TableDef* def = nullptr;
    int index = 0;
    int parentIndex = -1;
    std::vector<int> children;
    std::vector<int> fields; // stored fields, in column order after __row, __parent, __pos
    int orderField = -1;
    QString orderColumn;
    filedetail::StatementPtr selectAll; // every row (the master table)
    filedetail::StatementPtr selectByParent;
    filedetail::StatementPtr upsert;
    filedetail::StatementPtr remove;
    filedetail::StatementPtr setPos;
    filedetail::StatementPtr childKeys; // __row of the rows under a parent
    filedetail::StatementPtr parentOf;
    filedetail::StatementPtr maxKey;
    filedetail::StatementPtr siblingsInFile;
    QHash<RowId, int> filePos; // __pos as the file holds it, for the rows in memory
};

} // namespace qor
