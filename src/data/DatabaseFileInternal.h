#pragma once
// Shared by the parts of the database file's implementation; not for use elsewhere.

#include "data/DatabaseFile.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QLoggingCategory>
#include <memory>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcDbFile)

namespace qor
{

namespace filedetail
{

// How long a save waits for another program's write to finish before it gives up.
inline constexpr int kBusyWaitMs = 5000;

// More blocks than the write list has records, or a block longer than any reply, is damage; only so much
// is read so that a damaged table cannot exhaust memory (the image checks then refuse what was read).
inline constexpr int kMaxImageRows = 2048;
inline constexpr int kMaxBlockBytes = 1024;
// Templates: far more than a team keeps, and far larger than any installation's values make one. A longer
// stored value is cut there, and the template then refused as not JSON.
inline constexpr int kMaxTemplates = 10000;
inline constexpr int kMaxTemplateBytes = 8 * 1024 * 1024;

inline QString quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

inline std::vector<int> storedFields(const TableDef& def)
{
    std::vector<int> out;
    for (size_t i = 0; i < def.fields.size(); ++i)
        if (def.fields[i].type != FieldType::Nested)
            out.push_back(int(i));
    return out;
}

// The columns a table has in the store.
inline QSet<QString> expectedColumns(const TableDef& def)
{
    QSet<QString> expected{QStringLiteral("__row"), QStringLiteral("__parent"), QStringLiteral("__pos")};
    for (int f : storedFields(def))
        expected.insert(def.fields[size_t(f)].name);
    return expected;
}

// The column a table's view is ordered by.
inline QString orderColumn(const TableDef& def)
{
    return def.orderField.isEmpty() ? QStringLiteral("_ID") : def.orderField;
}

inline QString misfitText(const TableDef& def, RowId id, const FieldDef& f, const QString& held)
{
    return QStringLiteral("%1 row %2: %3 holds \"%4\", not a value of its kind").arg(def.name).arg(id).arg(f.name, held.left(40));
}

// The statement of Storage::findValues: the installation's __row, the __row and _ID of each row from the
// master's child down to the table's (_ID NULL where a table has none), and the field; the table joined to its owners
// on __row, so that rows whose owner is gone are not found. mark(n) writes the n-th parameter (from 1).
// Only names from the schema go into the text; the values are parameters.
template <typename Mark>
QString findValuesSql(int table, int field, int valueCount, bool foldCase, bool orNull, Mark mark)
{
    const auto& defs = schemaTables();
    std::vector<const TableDef*> chain{&defs[size_t(table)]}; // the table first, the master table last
    while (!chain.back()->parent.isEmpty())
        chain.push_back(findTableDef(chain.back()->parent));
    const auto alias = [](size_t i) { return QStringLiteral("t%1").arg(i); };
    const size_t top = chain.size() - 1;
    QString columns = alias(top) + QStringLiteral(".\"__row\"");
    QString order = columns;
    for (size_t i = top; i-- > 0;) {
        const QString id = chain[i]->fieldIndex(u"_ID") >= 0 ? alias(i) + QStringLiteral(".\"_ID\"") : QStringLiteral("NULL");
        columns += QStringLiteral(", %1.\"__row\", %2").arg(alias(i), id);
        order += QStringLiteral(", ") + id;
    }
    const QString column = alias(0) + QLatin1Char('.') + quoted(defs[size_t(table)].fields[size_t(field)].name);
    QString from = quoted(chain[0]->name) + QLatin1Char(' ') + alias(0);
    for (size_t i = 1; i <= top; ++i)
        from += QStringLiteral(" JOIN %1 %2 ON %2.\"__row\" = %3.\"__parent\"").arg(quoted(chain[i]->name), alias(i), alias(i - 1));
    QStringList marks;
    for (int n = 1; n <= valueCount; ++n)
        marks << mark(n);
    QStringList where;
    if (valueCount > 0)
        where << (foldCase ? QStringLiteral("lower(%1)").arg(column) : column) + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (orNull)
        where << column + QStringLiteral(" IS NULL");
    if (where.isEmpty())
        where << QStringLiteral("1 = 0");
    return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %5")
        .arg(columns, column, from, where.join(QStringLiteral(" OR ")), order);
}

// Every misfit of a row, one line each.
inline void addMisfit(StoredRow& row, const QString& what)
{
    if (!row.misfit.isEmpty())
        row.misfit += QLatin1Char('\n');
    row.misfit += what;
}

// Keeps the order of a table's view: by the order field, empty values first, then by key.
inline bool rowBefore(const Table& table, const Row* a, const Row* b, int orderField)
{
    if (orderField >= 0) {
        const QVariant& va = table.fieldValue(*a, orderField);
        const QVariant& vb = table.fieldValue(*b, orderField);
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

// "alice@laptop (qorctl, pid 4242) has this installation open since 2026-03-02 14:05", in words where
// the lease does not say who or since when.
inline QString heldByText(const InstallationState& held)
{
    return QStringLiteral("%1 has this installation open since %2")
        .arg(leaseHolderText(held, QStringLiteral("someone (the lease does not say who)")),
             held.leaseSince.isValid() ? held.leaseSince.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                       : QStringLiteral("a time it does not say"));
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
    QHash<RowId, int> filePos; // __pos as the file holds it, for the rows in memory
};

// What a save changes per installation (by __row), gathered before it writes.
struct DatabaseFile::HistoryDraft {
    QHash<RowId, std::vector<HistoryChange>> changes;
    QSet<RowId> created; // installations the store did not hold yet
};

} // namespace qor
