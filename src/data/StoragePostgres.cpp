// The database on a PostgreSQL server, through libpq. The program tables are the file's layout with the
// server's own column types (integer, boolean, date, time, timestamp, text) and a deferred foreign key from
// __parent to the owner's __row, so that no tool can leave a row without its owner. Bookkeeping tables:
//   __meta          the schema version and the save counter ("generation"); a save locks the counter's row,
//                   so saves follow one another like the file's write lock
//   __installation  per installation: version, who saved it last and when, and the lease (holder, the
//                   session's token, when taken, when last renewed)
//   __panel_image   the panel images, as in the file
//   __history       the installations' histories, as in the file (data/History.h)
//   __template      the templates, as in the file (created by the first template saved)
// Every value is bound as a parameter; only identifiers from the schema are put into SQL text, quoted.

#include "data/DatabaseFileInternal.h"
#include "data/Storage.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <algorithm>
#include <libpq-fe.h>
#include <limits>

namespace qor
{

using namespace filedetail;

namespace
{

// What this program's tables on a server look like; a server holding a later layout is refused.
constexpr qint64 kSchemaVersion = 1;
// Rows per INSERT: bounded by the parameters one statement may carry.
constexpr int kRowsPerInsert = 200;
// A fixed key for the advisory lock that makes two first users create the tables one after the other.
constexpr qint64 kCreateLockKey = 0x514F5231;

// Run by writeTemplate before every template write; IF NOT EXISTS makes the repeat harmless, and
// loadTemplates treats a missing table as no templates.
constexpr const char* kCreateTemplateTable =
    "CREATE TABLE IF NOT EXISTS \"__template\" (\"name\" text PRIMARY KEY, \"model\" integer NOT NULL, "
    "\"template_values\" text NOT NULL, \"saved_by\" text, \"saved_at\" text)";

// The same text formats as the SQLite file. The server parses them into date, time and timestamp
// columns, and the session's DateStyle ISO, YMD makes it answer in this order.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Lets Result free its PGresult with PQclear on every return path.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Text, Memo, Nested and any other type become text. The rest map to the server's own types, which
// refuse text that is not a valid value.
const char* columnType(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return "integer";
    case FieldType::Boolean:
        return "boolean";
    case FieldType::Date:
        return "date";
    case FieldType::Time:
        return "time";
    case FieldType::DateTime:
        return "timestamp";
    default:
        return "text";
    }
}

// A parameter's text, or no value (NULL).
struct Param {
    QByteArray text;
    // A default Param is SQL NULL: query passes a null pointer for it instead of text's bytes.
    bool null = true;
};

Param textParam(const QString& s)
{
    QString clean = s;
    clean.remove(QChar(0)); // a text column cannot hold NUL; the C string would end there anyway
    return {clean.toUtf8(), false};
}

// Invalid or null variants and unreadable dates become NULL. Integers go as decimal text of the
// 64-bit value, and booleans go as "t" or "f", which the server's boolean input reads.
Param valueParam(FieldType type, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Integer:
        return {QByteArray::number(v.toLongLong()), false};
    case FieldType::Boolean:
        return {v.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f"), false};
    case FieldType::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? textParam(d.toString(kDateFormat)) : Param{};
    }
    case FieldType::Time: {
        const QTime t = v.toTime();
        return t.isValid() ? textParam(t.toString(kTimeFormat)) : Param{};
    }
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? textParam(dt.toString(kDateTimeFormat)) : Param{};
    }
    default:
        return textParam(v.toString());
    }
}

// Parses the text the server answers for a column of the given type. *fits turns false when the
// text is not what valueParam would write, such as an integer outside int or a boolean other than
// t or f.
QVariant readValue(const char* text, FieldType type, bool* fits)
{
    *fits = true;
    const QString s = QString::fromUtf8(text);
    switch (type) {
    case FieldType::Integer: {
        // toLongLong sets *fits false on non-numeric text, and the range check below narrows it to
        // int.
        const qlonglong v = s.toLongLong(fits);
        *fits = *fits && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        return int(v);
    }
    case FieldType::Boolean:
        *fits = s == QLatin1String("t") || s == QLatin1String("f");
        return s == QLatin1String("t");
    case FieldType::Date: {
        const QDate d = QDate::fromString(s, kDateFormat);
        *fits = d.isValid();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        // A time may come back with fractions, e.g. 12:34:56.5; the first eight characters keep
        // the whole seconds.
        QTime t = QTime::fromString(s.left(8), kTimeFormat);
        *fits = t.isValid();
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::DateTime: {
        // A timestamp is answered as date, space, time and maybe fractions. The first 19
        // characters, with the space made a T, fit kDateTimeFormat.
        const QDateTime dt = QDateTime::fromString(s.left(19).replace(QLatin1Char(' '), QLatin1Char('T')), kDateTimeFormat);
        *fits = dt.isValid();
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    default:
        return s;
    }
}

// A timestamptz as the session (time zone UTC) writes it.
QDateTime utcTime(const char* text)
{
    // Under TimeZone UTC the answer ends in an offset after the seconds. Cutting to 19 characters
    // drops it, and setTimeSpec marks the time as UTC rather than local.
    QDateTime dt = QDateTime::fromString(QString::fromLatin1(text).left(19).replace(QLatin1Char(' '), QLatin1Char('T')),
                                         kDateTimeFormat);
    dt.setTimeSpec(Qt::UTC);
    return dt;
}

QByteArray idArray(const std::vector<RowId>& ids)
{
    // An array literal such as {4,7,9}, or {} for no ids. It is bound as one text parameter and
    // cast to bigint[] in the statements, so any number of ids takes one parameter.
    QByteArray a = "{";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            a += ',';
        a += QByteArray::number(ids[i]);
    }
    return a + '}';
}

QByteArray idArray(const QSet<RowId>& ids)
{
    // The set's order is arbitrary, and the ANY and unnest statements that use the literal do not
    // depend on it.
    return idArray(std::vector<RowId>(ids.begin(), ids.end()));
}

// Builds each table's statement texts once in setUp, queues upserts in pending_, and sends them as
// multi-row INSERTs from flush. Most other operations call flush first, so they see the queued
// rows and come after them. Outside a transaction a method checks the connection and may
// reconnect; inside one it does not, since a reset would end the transaction.
class PostgresStorage final : public Storage
{
  public:
    // Owns conn and finishes it in the destructor; location holds the address with its password
    // taken out.
    PostgresStorage(PGconn* conn, const QString& location) : conn_(conn), location_(location) {}
    ~PostgresStorage() override { PQfinish(conn_); }

    bool setUp();

    QString location() const override { return location_; }

    bool begin(int waitMs) override
    {
        clearError();
        // Rows queued but never sent are dropped, so they cannot leak into the new transaction.
        pending_.clear();
        if (!connected())
            return false;
        // A lock_timeout of 0 would mean no limit, so the wait is at least 1 ms. It bounds the
        // wait for the counter's row lock taken next, and a timeout surfaces as Busy through
        // failFrom.
        const QByteArray wait = QByteArray::number(std::max(1, waitMs));
        if (!run("BEGIN") || !run("SET LOCAL lock_timeout = " + wait))
            return false;
        // The save counter's row: held until the end of the transaction, so saves follow one another.
        if (!query("SELECT \"value\" FROM \"__meta\" WHERE \"key\" = 'generation' FOR UPDATE", {})) {
            // A failed statement leaves the transaction aborted; ending it here makes the
            // connection usable again.
            rollback();
            return false;
        }
        // Once the counter is held, later statements of the transaction wait kBusyWaitMs for their
        // locks instead of waitMs.
        return run("SET LOCAL lock_timeout = " + QByteArray::number(kBusyWaitMs));
    }
    bool inTransaction() const override
    {
        const auto s = PQtransactionStatus(conn_);
        // PQTRANS_INERROR counts as being in a transaction: after a failed statement the caller
        // still has to roll back.
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }
    // Queued upserts are sent first, so they become part of what COMMIT makes permanent.
    bool commit() override { return flush() && run("COMMIT"); }
    void rollback() override
    {
        // Cleared first, so a later flush cannot send rows from the abandoned transaction.
        pending_.clear();
        // On a broken connection no ROLLBACK is sent; the result of one that is sent is freed at
        // once.
        if (PQstatus(conn_) == CONNECTION_OK)
            Result(PQexec(conn_, "ROLLBACK"));
    }

    bool generation(qint64& out) override
    {
        // Inside a transaction no reconnect is tried, because a reconnect would silently drop the
        // transaction and the counter's lock.
        if (!inTransaction() && !connected())
            return false;
        Result r = query("SELECT \"value\" FROM \"__meta\" WHERE \"key\" = 'generation'", {});
        if (!r)
            return false;
        // Without its row no save would ever be seen by another program.
        if (PQntuples(r.get()) != 1)
            return fail(StoreError::LayoutMismatch, QStringLiteral("the save counter (row 'generation' of table "
                                                                   "__meta) is missing"));
        out = QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
        return true;
    }
    bool setGeneration(qint64 g) override
    {
        // Queued rows are sent before the counter is set, and both happen inside the caller's
        // transaction.
        return flush() && query("UPDATE \"__meta\" SET \"value\" = $1 WHERE \"key\" = 'generation'",
                                {{QByteArray::number(g), false}}) != nullptr;
    }
    bool maxKeys(std::vector<RowId>& out) override
    {
        if (!flush() || (!inTransaction() && !connected()))
            return false;
        // One row whose column t is the largest __row of table t, in tables_ order.
        Result r = query(maxKeysSql_, {});
        if (!r)
            return false;
        out.assign(tables_.size(), 0);
        for (size_t t = 0; t < tables_.size(); ++t)
            out[t] = QByteArray(PQgetvalue(r.get(), 0, int(t))).toLongLong();
        return true;
    }

    bool readAll(int table, const RowVisitor& visit) override
    {
        // Flushing first lets the read see rows this transaction has queued.
        if (!flush() || (!inTransaction() && !connected()))
            return false;
        return readRows(table, query(tables_[size_t(table)].selectAll, {}), visit);
    }
    bool readChildren(int table, const std::vector<RowId>& parents, const RowVisitor& visit) override
    {
        if (!flush() || (!inTransaction() && !connected()))
            return false;
        return readRows(table, query(tables_[size_t(table)].selectByParents, {{idArray(parents), false}}), visit);
    }
    bool readChildTables(const std::vector<ChildRead>& reads, const TableRowVisitor& visit) override;
    bool readColumns(int table, const std::vector<int>& fields, const RowVisitor& visit) override
    {
        if (!flush() || (!inTransaction() && !connected()))
            return false;
        const Tbl& ts = tables_[size_t(table)];
        // A new statement on every call, since the field list varies; readRows puts the values in
        // the order of fields.
        QByteArray sql = "SELECT \"__row\", \"__parent\", \"__pos\"";
        for (int f : fields)
            sql += ", " + quoted(ts.def->fields[size_t(f)].name).toUtf8();
        sql += " FROM " + quoted(ts.def->name).toUtf8();
        return readRows(table, query(sql, {}), visit, &fields);
    }
    bool readRow(int table, RowId id, const RowVisitor& visit) override
    {
        if (!flush() || (!inTransaction() && !connected()))
            return false;
        return readRows(table, query(tables_[size_t(table)].selectOne, {{QByteArray::number(id), false}}), visit);
    }
    bool upsert(int table, const Row& row, int pos) override
    {
        // Only one table's rows are queued at a time; a row for another table sends the queue
        // first.
        if (pendingTable_ != table && !flush())
            return false;
        pendingTable_ = table;
        const Tbl& ts = tables_[size_t(table)];
        // Each row adds __row, __parent, __pos and one parameter per stored field; flush relies on
        // that width to split the queue into rows.
        pending_.push_back({QByteArray::number(row.id), false});
        // Tables without an owner get a NULL __parent.
        pending_.push_back(ts.def->parent.isEmpty() ? Param{} : Param{QByteArray::number(row.parent), false});
        pending_.push_back({QByteArray::number(pos), false});
        // A field the row holds no value for binds NULL.
        for (int f : ts.fields)
            pending_.push_back(valueParam(ts.def->fields[size_t(f)].type, f < row.values.size() ? row.values[f] : QVariant()));
        // With 7 stored fields a row takes 10 parameters. The 200th row brings the queue to 2000
        // parameters, and 2000 / 10 = 200 is not below kRowsPerInsert, so the batch is sent.
        return int(pending_.size() / (ts.fields.size() + 3)) < kRowsPerInsert || flush();
    }
    bool remove(int table, const std::vector<RowId>& ids) override
    {
        // An empty id list sends no statement.
        return flush() && (ids.empty() || query(tables_[size_t(table)].remove, {{idArray(ids), false}}) != nullptr);
    }
    bool setPos(int table, RowId id, int pos) override
    {
        return flush() && query(tables_[size_t(table)].setPos,
                                {{QByteArray::number(id), false}, {QByteArray::number(pos), false}}) != nullptr;
    }
    bool childKeys(int table, const std::vector<RowId>& parents, std::vector<RowId>& out) override
    {
        if (!flush())
            return false;
        // With no parents there is nothing to find, so no statement is sent; out is appended to,
        // never cleared.
        if (parents.empty())
            return true;
        Result r = query(tables_[size_t(table)].childKeys, {{idArray(parents), false}});
        if (!r)
            return false;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            out.push_back(QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong());
        return true;
    }
    int parentOf(int table, RowId id, RowId* parent) override
    {
        if (!flush())
            return -1;
        Result r = query(tables_[size_t(table)].parentOf, {{QByteArray::number(id), false}});
        if (!r)
            return -1;
        // The __row lookup finds one row or none, and a NULL __parent is reported as 0.
        if (PQntuples(r.get()) == 0)
            return 0;
        *parent = PQgetisnull(r.get(), 0, 0) ? 0 : QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
        return 1;
    }
    bool parentsOf(int table, const std::vector<RowId>& ids, std::vector<std::pair<RowId, RowId>>& out) override
    {
        if (!flush())
            return false;
        if (ids.empty())
            return true;
        Result r = query(tables_[size_t(table)].parentsOf, {{idArray(ids), false}});
        if (!r)
            return false;
        // Ids without a row are missing from out, and a NULL parent becomes 0.
        for (int i = 0; i < PQntuples(r.get()); ++i)
            out.emplace_back(QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong(),
                             PQgetisnull(r.get(), i, 1) ? 0 : QByteArray(PQgetvalue(r.get(), i, 1)).toLongLong());
        return true;
    }
    bool findValues(int table, int field, const QVector<QVariant>& values, bool foldCase, bool orNull,
                    std::vector<FoundValue>& out) override
    {
        if (!flush() || (!inTransaction() && !connected()))
            return false;
        const TableDef& def = *tables_[size_t(table)].def;
        const FieldType type = def.fields[size_t(field)].type;
        // Placeholders use the server's $1, $2, ... style, one per value.
        const QString text = findValuesSql(table, field, int(values.size()), foldCase, orNull,
                                           [](int n) { return QStringLiteral("$%1").arg(n); });
        std::vector<Param> params;
        // With foldCase the values go as text, to be compared with the lowered column whatever the
        // field's type.
        for (const QVariant& v : values)
            params.push_back(valueParam(foldCase ? FieldType::Text : type, v));
        Result r = query(text.toUtf8(), params);
        if (!r)
            return false;
        // The answer holds the installation, one (row, _ID) pair per level, then the value. Six
        // columns give depth 2, with the value in column 5.
        const int depth = (PQnfields(r.get()) - 2) / 2;
        const int valueColumn = 1 + 2 * depth;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            FoundValue found;
            found.installation = QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong();
            for (int k = 0; k < depth; ++k) {
                found.rows.append(QByteArray(PQgetvalue(r.get(), i, 1 + 2 * k)).toLongLong());
                // A NULL _ID is reported as 0.
                found.ids.append(PQgetisnull(r.get(), i, 2 + 2 * k) ? 0 : QByteArray(PQgetvalue(r.get(), i, 2 + 2 * k)).toInt());
            }
            bool fits = true;
            if (!PQgetisnull(r.get(), i, valueColumn))
                found.value = readValue(PQgetvalue(r.get(), i, valueColumn), type, &fits);
            out.push_back(std::move(found));
        }
        return true;
    }
    bool siblings(int table, RowId parent, std::vector<std::pair<RowId, int>>& out) override
    {
        if (!flush())
            return false;
        // Ordered by the table's order column with NULLs first and then by __row, so rows with
        // equal order keep a fixed sequence. A NULL __pos reads as -1.
        Result r = query(tables_[size_t(table)].siblings, {{QByteArray::number(parent), false}});
        if (!r)
            return false;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            out.emplace_back(QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong(),
                             PQgetisnull(r.get(), i, 1) ? -1 : QByteArray(PQgetvalue(r.get(), i, 1)).toInt());
        return true;
    }
    bool orphanCount(int table, qint64& out) override
    {
        out = 0; // the foreign keys keep every row's owner
        return true;
    }

    bool loadPanelImage(RowId installation, PanelImage& out) override;
    bool deletePanelImage(RowId installation) override
    {
        return flush() && query("DELETE FROM \"__panel_image\" WHERE \"installation\" = $1",
                                {{QByteArray::number(installation), false}}) != nullptr;
    }
    bool writePanelImage(RowId installation, const PanelImage& image) override;
    bool loadTemplates(std::vector<TemplateRecord>& out) override;
    bool writeTemplate(const TemplateRecord& t) override;

    bool appendHistory(const HistoryRecord& entry) override
    {
        // Without the table a save still succeeds; only its history entry is left out.
        if (!hasHistory_) {
            qCInfo(lcDbFile) << "no history kept on this server: the table __history could not be made";
            return true;
        }
        // MAX over the installation's entries yields one row even when it has none. So with id 0
        // and entries 1 to 4 the new entry is 5, with no entries it is 1, and a positive id is
        // used as given.
        return flush() &&
               query("INSERT INTO \"__history\" (\"installation\", \"entry\", \"time\", \"who\", \"kind\", "
                     "\"changes\", \"data\") SELECT $1, CASE WHEN $2::bigint > 0 THEN $2::bigint ELSE "
                     "COALESCE(MAX(\"entry\"), 0) + 1 END, $3, $4, $5, $6, $7 FROM \"__history\" "
                     "WHERE \"installation\" = $1",
                     {{QByteArray::number(entry.installation), false},
                      {QByteArray::number(entry.id), false},
                      textParam(entry.when),
                      textParam(entry.who),
                      textParam(entry.kind),
                      {QByteArray::number(entry.changeCount), false},
                      {entry.changes, false}}) != nullptr;
    }
    bool readHistory(RowId installation, qint64 fromId, qint64 toId, bool withChanges,
                     std::vector<HistoryRecord>& out) override
    {
        out.clear();
        if (!hasHistory_)
            return true;
        if (!flush() || (!inTransaction() && !connected()))
            return false;
        // Without withChanges the data column is replaced by NULL, so the encoded changes are not
        // sent and h.changes stays empty.
        Result r = query(QByteArray("SELECT \"entry\", \"time\", \"who\", \"kind\", \"changes\", ") +
                             (withChanges ? "\"data\"" : "NULL") +
                             " FROM \"__history\" WHERE \"installation\" = $1 AND \"entry\" BETWEEN $2 AND $3 "
                             "ORDER BY \"entry\"",
                         {{QByteArray::number(installation), false},
                          {QByteArray::number(fromId), false},
                          {QByteArray::number(toId), false}});
        // The failed query's error kind is kept and its text is prefixed with the table.
        if (!r)
            return fail(error_, QStringLiteral("the history table __history: %1").arg(errorText_));
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            HistoryRecord h;
            h.installation = installation;
            h.id = QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong();
            h.when = QString::fromUtf8(PQgetvalue(r.get(), i, 1));
            h.who = QString::fromUtf8(PQgetvalue(r.get(), i, 2));
            h.kind = QString::fromUtf8(PQgetvalue(r.get(), i, 3));
            h.changeCount = QByteArray(PQgetvalue(r.get(), i, 4)).toInt();
            if (!PQgetisnull(r.get(), i, 5))
                h.changes = QByteArray(PQgetvalue(r.get(), i, 5), PQgetlength(r.get(), i, 5));
            out.push_back(std::move(h));
        }
        return true;
    }
    bool deleteHistory(RowId installation, qint64 belowId) override
    {
        // With no table there is nothing to delete, which counts as success; entry belowId itself
        // is kept.
        if (!hasHistory_)
            return true;
        return flush() && query("DELETE FROM \"__history\" WHERE \"installation\" = $1 AND \"entry\" < $2",
                                {{QByteArray::number(installation), false}, {QByteArray::number(belowId), false}}) != nullptr;
    }
    // The user name libpq connected as.
    QString login() const override { return QString::fromUtf8(PQuser(conn_)); }

    bool sharesInstallations() const override { return true; }
    bool versions(QHash<RowId, qint64>& out) override
    {
        if (!inTransaction() && !connected())
            return false;
        // Installations never saved or leased have no row and so no entry; out is added to, not
        // cleared.
        Result r = query("SELECT \"installation\", \"version\" FROM \"__installation\"", {});
        if (!r)
            return false;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            out.insert(QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong(), QByteArray(PQgetvalue(r.get(), i, 1)).toLongLong());
        return true;
    }
    bool state(RowId installation, InstallationState& out) override
    {
        if (!flush())
            return false;
        Result r = query("SELECT \"version\", \"saved_by\", \"saved_at\", \"lease_holder\", \"lease_since\", "
                         "\"lease_token\", " + leaseProcessColumn() + " FROM \"__installation\" WHERE \"installation\" = $1",
                         {{QByteArray::number(installation), false}});
        if (!r)
            return false;
        // Reset first, so an installation without a row reads as version 0 with no lease.
        out = {};
        if (PQntuples(r.get()) == 1)
            fillState(r.get(), 0, out);
        return true;
    }
    bool bumpVersions(const QSet<RowId>& installations, const QString& by, const QString& token,
                      QHash<RowId, qint64>* now) override
    {
        if (installations.isEmpty())
            return true;
        if (!flush())
            return false;
        // One statement for all: an installation without a row gets version 1, and one with a row
        // goes up by one (4 becomes 5). Its lease_seen is renewed only where the lease token is
        // this session's.
        Result r = query("INSERT INTO \"__installation\" AS i (\"installation\", \"version\", \"saved_by\", \"saved_at\") "
                         "SELECT unnest($1::bigint[]), 1, $2, now() "
                         "ON CONFLICT (\"installation\") DO UPDATE SET \"version\" = i.\"version\" + 1, "
                         "\"saved_by\" = EXCLUDED.\"saved_by\", \"saved_at\" = EXCLUDED.\"saved_at\", "
                         "\"lease_seen\" = CASE WHEN i.\"lease_token\" = $3 THEN now() ELSE i.\"lease_seen\" END "
                         "RETURNING \"installation\", \"version\"",
                         {{idArray(installations), false}, textParam(by), textParam(token)});
        if (!r)
            return false;
        // RETURNING gives each installation's new version.
        for (int i = 0; i < PQntuples(r.get()); ++i)
            now->insert(QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong(), QByteArray(PQgetvalue(r.get(), i, 1)).toLongLong());
        return true;
    }
    bool takeLease(RowId installation, const QString& holder, const LeaseProcess& process, int staleSeconds,
                   bool* taken, InstallationState* heldBy) override
    {
        if (!flush() || (!inTransaction() && !connected()))
            return false;
        // The lease's row stays locked from reading it to taking it, so that what is said of the holder
        // is the lease that was decided on, not one given back or taken in between.
        const bool own = !inTransaction();
        // Without a caller's transaction the lease is taken inside one of its own, so the FOR
        // UPDATE lock in takeLeaseLocked lasts until that COMMIT. Inside a caller's transaction
        // the lock lasts until the caller ends it.
        if (own && (!run("BEGIN") || !run("SET LOCAL lock_timeout = " + QByteArray::number(kBusyWaitMs)))) {
            rollback();
            return false;
        }
        const bool ok = takeLeaseLocked(installation, holder, process, staleSeconds, taken, heldBy);
        // A failed take or commit rolls back only the transaction opened here.
        if (own && !(ok && run("COMMIT"))) {
            rollback();
            return false;
        }
        return ok;
    }
    bool renewLeases(const QSet<RowId>& installations, const QString& token) override
    {
        if (!connected())
            return false;
        // Only rows holding this session's token are touched, so someone else's lease is never
        // renewed.
        return query("UPDATE \"__installation\" SET \"lease_seen\" = now() "
                     "WHERE \"installation\" = ANY($1::bigint[]) AND \"lease_token\" = $2",
                     {{idArray(installations), false}, textParam(token)}) != nullptr;
    }
    bool releaseLeases(const QSet<RowId>& installations, const QString& token) override
    {
        if (!connected())
            return false;
        // Clears every lease column, and the process column where it exists, but only on rows
        // holding this session's token.
        return query("UPDATE \"__installation\" SET \"lease_holder\" = NULL, \"lease_token\" = NULL, "
                     "\"lease_since\" = NULL, \"lease_seen\" = NULL" + leaseProcessReset() + " "
                     "WHERE \"installation\" = ANY($1::bigint[]) AND \"lease_token\" = $2",
                     {{idArray(installations), false}, textParam(token)}) != nullptr;
    }

  private:
    // Per table, the statement texts built once in setUp from the schema, so later calls only bind
    // values.
    struct Tbl {
        const TableDef* def = nullptr;
        // Indexes of the table's stored fields, in the column order that follows __pos.
        std::vector<int> fields;
        QByteArray columns; // "__row", "__parent", "__pos", then the stored fields
        QByteArray selectAll, selectOne, selectByParents, remove, setPos, childKeys, parentOf, parentsOf, siblings,
            upsertHead, upsertTail;
    };

    // Checks the connection before a statement outside a transaction; a lost one is tried again once.
    bool connected()
    {
        if (PQstatus(conn_) == CONNECTION_OK)
            return true;
        // PQreset reconnects with the same parameters, but the new session starts from server
        // defaults, so setSession has to run again.
        PQreset(conn_);
        if (PQstatus(conn_) == CONNECTION_OK && setSession())
            return true;
        return fail(StoreError::Io, QStringLiteral("the database server cannot be reached: %1").arg(message()));
    }
    QString message() const { return QString::fromUtf8(PQerrorMessage(conn_)).trimmed(); }
    bool setSession()
    {
        // UTF8 matches the toUtf8 and fromUtf8 used on every text. ISO, YMD dates and UTC
        // timestamps are the forms readValue and utcTime parse, and warning keeps lesser server
        // notices away.
        return run("SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, YMD'; SET TimeZone = 'UTC'; "
                   "SET client_min_messages = 'warning'");
    }
    bool failFrom(PGresult* r)
    {
        // r may be null when there is no result at all; then no SQLSTATE is read and the
        // connection state decides.
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const QByteArray code = state ? QByteArray(state) : QByteArray();
        // These two SQLSTATEs, a lock not obtained in time and a deadlock, mean contention with
        // another writer, so they become Busy rather than Io.
        if (code == "55P03" || code == "40P01")
            return fail(StoreError::Busy, QStringLiteral("the database is being written by someone else; try again "
                                                         "when they have finished"));
        if (PQstatus(conn_) != CONNECTION_OK)
            return fail(StoreError::Io, QStringLiteral("the connection to the database server was lost: %1").arg(message()));
        return fail(StoreError::Io, message());
    }
    bool run(const QByteArray& sqlText)
    {
        // PQexec runs every statement in the text, separated by semicolons, which setSession and
        // createTables rely on; only the last result is checked.
        Result r(PQexec(conn_, sqlText.constData()));
        const auto st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        // TUPLES_OK is accepted too, for SELECTs run only for their effect, such as taking an
        // advisory lock.
        return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || failFrom(r.get());
    }
    Result query(const QByteArray& sqlText, const std::vector<Param>& params, const std::vector<int>& formats = {},
                 const std::vector<int>& lengths = {})
    {
        // Pointers into the params' own bytes, null for NULL; params outlives the call that reads
        // them.
        std::vector<const char*> values(params.size());
        for (size_t i = 0; i < params.size(); ++i)
            values[i] = params[i].null ? nullptr : params[i].text.constData();
        // Lengths and formats are passed only for binary parameters, and answers always come back
        // as text.
        Result r(PQexecParams(conn_, sqlText.constData(), int(params.size()), nullptr, values.data(),
                              lengths.empty() ? nullptr : lengths.data(), formats.empty() ? nullptr : formats.data(), 0));
        const auto st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            // failFrom records why the statement failed; callers see only the null Result.
            failFrom(r.get());
            return nullptr;
        }
        return r;
    }
    // Writes the rows waiting for one multi-row INSERT.
    bool flush()
    {
        if (pending_.empty())
            return true;
        // pendingTable_, set by upsert, says which table's statements the queued rows are for.
        const Tbl& ts = tables_[size_t(pendingTable_)];
        const size_t width = ts.fields.size() + 3;
        const size_t rows = pending_.size() / width;
        QByteArray text = ts.upsertHead;
        int n = 1;
        // Numbers the parameters across rows: with width 5 and two rows the text is
        // ($1,$2,$3,$4,$5),($6,$7,$8,$9,$10).
        for (size_t r = 0; r < rows; ++r) {
            text += r ? ",(" : "(";
            for (size_t c = 0; c < width; ++c) {
                if (c)
                    text += ',';
                text += '$' + QByteArray::number(n++);
            }
            text += ')';
        }
        text += ts.upsertTail;
        std::vector<Param> params;
        // The queue is emptied before the statement is sent, so a failed batch is not sent again
        // by the next flush.
        params.swap(pending_);
        return query(text, params) != nullptr;
    }
    // fields: the stored fields the columns after __pos hold (all of them when nullptr).
    bool readRows(int table, const Result& r, const RowVisitor& visit, const std::vector<int>* fields = nullptr);
    // Columns: version, saved_by, saved_at, then the lease's holder, since, token and process.
    void fillState(PGresult* r, int row, InstallationState& out)
    {
        // Columns 0 to 2 hold version, saved_by and saved_at; the lease starts at column 3.
        out.version = QByteArray(PQgetvalue(r, row, 0)).toLongLong();
        out.savedBy = QString::fromUtf8(PQgetvalue(r, row, 1));
        // A NULL saved_at stays an invalid time.
        out.savedAt = PQgetisnull(r, row, 2) ? QDateTime() : utcTime(PQgetvalue(r, row, 2));
        fillLease(r, row, 3, out);
    }
    // The lease from the columns holder, since, token and process starting at column `first`; the
    // process only where it was recorded for this very lease. Returns the process record.
    LeaseProcess fillLease(PGresult* r, int row, int first, InstallationState& out)
    {
        // The holder text is cut to 256 characters.
        out.leaseHolder = QString::fromUtf8(PQgetvalue(r, row, first)).left(256);
        out.leaseSince = PQgetisnull(r, row, first + 1) ? QDateTime() : utcTime(PQgetvalue(r, row, first + 1));
        const QString token = QString::fromUtf8(PQgetvalue(r, row, first + 2));
        LeaseProcess process = LeaseProcess::fromText(QString::fromUtf8(PQgetvalue(r, row, first + 3)));
        if (token.isEmpty() || process.token != token)
            process = {};
        out.leaseProgram = process.program;
        out.leasePid = process.pid;
        return process;
    }
    bool takeLeaseLocked(RowId installation, const QString& holder, const LeaseProcess& process, int staleSeconds,
                         bool* taken, InstallationState* heldBy);
    // The process beside each lease: a server laid out by an earlier version may lack the column, and
    // one whose tables this user may not alter keeps lacking it (its leases then only go stale).
    QByteArray leaseProcessColumn() const { return hasLeaseProcess_ ? "\"lease_process\"" : "NULL::text"; }
    QByteArray leaseProcessReset() const { return hasLeaseProcess_ ? ", \"lease_process\" = NULL" : ""; }
    void addLeaseProcessColumn();
    void addHistoryTable();
    bool createTables();
    // 1 when the database is laid out for this program (and the layout fits), 0 when it is not laid out
    // yet, -1 on an error or a layout that does not fit.
    int checkLayout();

    PGconn* conn_;
    QString location_;
    bool hasLeaseProcess_ = false;
    bool hasHistory_ = false;
    std::vector<Tbl> tables_;
    QByteArray maxKeysSql_;
    std::vector<Param> pending_;
    int pendingTable_ = -1;
};

bool PostgresStorage::createTables()
{
    // One text that PQexec runs as several statements, inside setUp's transaction that holds the
    // creation lock. The save counter starts at 0 and schema_version at kSchemaVersion.
    QByteArray ddl = "CREATE TABLE \"__meta\" (\"key\" text PRIMARY KEY, \"value\" bigint NOT NULL);"
                     "INSERT INTO \"__meta\" VALUES ('schema_version', " +
                     QByteArray::number(kSchemaVersion) +
                     "), ('generation', 0);"
                     "CREATE TABLE \"__installation\" (\"installation\" bigint PRIMARY KEY, \"version\" bigint NOT NULL, "
                     "\"saved_by\" text, \"saved_at\" timestamptz, \"lease_holder\" text, \"lease_token\" text, "
                     "\"lease_since\" timestamptz, \"lease_seen\" timestamptz, \"lease_process\" text);"
                     "CREATE TABLE \"__panel_image\" (\"installation\" bigint NOT NULL, \"step\" integer NOT NULL, "
                     "\"record\" integer NOT NULL, \"bytes\" bytea NOT NULL, \"model\" integer, \"firmware\" text, "
                     "\"time\" text, PRIMARY KEY (\"installation\", \"step\", \"record\"));"
                     "CREATE TABLE IF NOT EXISTS \"__history\" (\"installation\" bigint NOT NULL, \"entry\" bigint NOT NULL, "
                     "\"time\" text NOT NULL, \"who\" text, \"kind\" text, \"changes\" integer, \"data\" text, "
                     "PRIMARY KEY (\"installation\", \"entry\"));";
    for (const TableDef& def : schemaTables()) {
        QString cols = QStringLiteral("\"__row\" bigint PRIMARY KEY, \"__parent\" bigint");
        // Only tables with an owner get NOT NULL and the reference; installations keep __parent
        // NULL.
        if (!def.parent.isEmpty())
            cols += QStringLiteral(" NOT NULL REFERENCES %1 (\"__row\") DEFERRABLE INITIALLY DEFERRED").arg(quoted(def.parent));
        cols += QStringLiteral(", \"__pos\" integer");
        for (int f : storedFields(def)) {
            const FieldDef& fd = def.fields[size_t(f)];
            cols += QStringLiteral(", ") + quoted(fd.name) + QLatin1Char(' ') + QLatin1String(columnType(fd.type));
        }
        ddl += QStringLiteral("CREATE TABLE %1 (%2);").arg(quoted(def.name), cols).toUtf8();
        // An index on __parent, named after its table, serves the reads of rows by owner.
        ddl += QStringLiteral("CREATE INDEX %1 ON %2 (\"__parent\");")
                   .arg(quoted(def.name + QStringLiteral("__parent")), quoted(def.name))
                   .toUtf8();
    }
    return run(ddl);
}

void PostgresStorage::addHistoryTable()
{
    // Servers laid out before the history get its table on first use; where this user may not create
    // tables, saves go on without a history.
    if (run("BEGIN") && run("SET LOCAL lock_timeout = 2000") &&
        run("SELECT pg_advisory_xact_lock(" + QByteArray::number(kCreateLockKey) + ")") &&
        run("CREATE TABLE IF NOT EXISTS \"__history\" (\"installation\" bigint NOT NULL, \"entry\" bigint NOT NULL, "
                     "\"time\" text NOT NULL, \"who\" text, \"kind\" text, \"changes\" integer, \"data\" text, "
                     "PRIMARY KEY (\"installation\", \"entry\"));") && run("COMMIT")) {
        // Uses the same advisory lock as setUp's creation, so it waits behind a first user's
        // creation; the 2000 ms lock_timeout bounds each wait.
        hasHistory_ = true;
        return;
    }
    qCInfo(lcDbFile) << "no history kept on this server:" << errorText();
    // Any failure ends the transaction, and clearError keeps it from being reported by setUp;
    // hasHistory_ stays false.
    rollback();
    clearError();
}

void PostgresStorage::addLeaseProcessColumn()
{
    // A column others' earlier versions of the program leave alone; waiting long for the table would hold
    // up everyone, so a busy table is left for the next start.
    if (run("BEGIN") && run("SET LOCAL lock_timeout = 2000") &&
        run("ALTER TABLE \"__installation\" ADD COLUMN IF NOT EXISTS \"lease_process\" text") && run("COMMIT")) {
        // Set only when the column was added or was already there; otherwise leases are written
        // and read without it.
        hasLeaseProcess_ = true;
        return;
    }
    qCInfo(lcDbFile) << "leases on this server record no process:" << errorText();
    // rollback leaves the aborted transaction, and clearError keeps setUp from failing on it.
    rollback();
    clearError();
}

// Reads the lease row with FOR UPDATE and decides whether a differing, fresh lease belongs to a
// process gone from this computer. It then tries an upsert whose WHERE lets the take through only
// for no lease, this session's own lease, a stale one, or that gone one. RETURNING 1 tells whether
// it went through.
bool PostgresStorage::takeLeaseLocked(RowId installation, const QString& holder, const LeaseProcess& process,
                                      int staleSeconds, bool* taken, InstallationState* heldBy)
{
    const Param id{QByteArray::number(installation), false};
    // Staleness is judged by the server's clock: lease_seen older than staleSeconds gives t in
    // column 4, and a NULL lease_seen gives no t.
    Result before = query("SELECT \"lease_holder\", \"lease_since\", \"lease_token\", " + leaseProcessColumn() +
                              ", \"lease_seen\" < now() - make_interval(secs => $2) FROM \"__installation\" "
                              "WHERE \"installation\" = $1 FOR UPDATE",
                          {id, {QByteArray::number(staleSeconds), false}});
    if (!before)
        return false;
    InstallationState previous;
    QByteArray previousToken;
    QByteArray goneToken; // the lease of a program gone from this computer, taken over like a stale one
    // No row, or a row without a token, means there is no lease to report or take over.
    if (PQntuples(before.get()) == 1 && !PQgetisnull(before.get(), 0, 2)) {
        const LeaseProcess was = fillLease(before.get(), 0, 0, previous);
        previousToken = PQgetvalue(before.get(), 0, 2);
        const bool stale = QByteArray(PQgetvalue(before.get(), 0, 4)) == "t";
        // With staleSeconds 3600, a lease seen 5 minutes ago is not stale, yet it is still taken
        // over when its recorded process is gone from this computer.
        if (previousToken != process.token.toUtf8() && !stale && was.goneFromThisComputer()) {
            goneToken = previousToken;
            previous.leaseHolderGone = true;
        }
    }
    QByteArray sqlText = "INSERT INTO \"__installation\" AS i (\"installation\", \"version\", \"lease_holder\", "
                         "\"lease_token\", \"lease_since\", \"lease_seen\"";
    if (hasLeaseProcess_)
        sqlText += ", \"lease_process\"";
    // A row made here gets version 0: leased but never saved.
    sqlText += ") VALUES ($1, 0, $2, $3, now(), now()";
    if (hasLeaseProcess_)
        sqlText += ", $6";
    // lease_since is kept when the same token renews its own lease and restarts for a new holder.
    sqlText += ") ON CONFLICT (\"installation\") DO UPDATE SET \"lease_holder\" = EXCLUDED.\"lease_holder\", "
               "\"lease_since\" = CASE WHEN i.\"lease_token\" = EXCLUDED.\"lease_token\" THEN i.\"lease_since\" "
               "ELSE now() END, \"lease_token\" = EXCLUDED.\"lease_token\", \"lease_seen\" = now()";
    if (hasLeaseProcess_)
        sqlText += ", \"lease_process\" = EXCLUDED.\"lease_process\"";
    // With staleSeconds 3600, another token's lease last seen two hours ago passes and is taken.
    // One seen five minutes ago passes only if its token is goneToken.
    sqlText += " WHERE i.\"lease_token\" IS NULL OR i.\"lease_token\" = EXCLUDED.\"lease_token\" "
               "OR i.\"lease_seen\" < now() - make_interval(secs => $4) OR i.\"lease_token\" = $5 "
               "RETURNING 1";
    // $5 is NULL when no gone lease was found, and a comparison with NULL is never true.
    std::vector<Param> params{id, textParam(holder), textParam(process.token), {QByteArray::number(staleSeconds), false},
                              goneToken.isEmpty() ? Param{} : Param{goneToken, false}};
    if (hasLeaseProcess_)
        params.push_back(textParam(process.toText()));
    Result r = query(sqlText, params);
    if (!r)
        return false;
    *taken = PQntuples(r.get()) == 1;
    *heldBy = {};
    // When the WHERE blocks the update, no row is returned, so the lease was not taken.
    if (*taken) {
        // Someone else's lease, unused for too long or left by a program that is gone: say whose.
        if (!previousToken.isEmpty() && previousToken != process.token.toUtf8())
            *heldBy = previous;
        return true;
    }
    // Not taken, and a lease was read before: that lease is the one in the way.
    if (!previousToken.isEmpty()) {
        *heldBy = previous;
        return true;
    }
    // Taken by someone else between reading and taking: the row is locked by now and says whose.
    return state(installation, *heldBy);
}

// Loads every live column of the ordinary and partitioned tables in the current schema into a map
// from table to columns. The layout checks and the two optional features are all decided from that
// map.
int PostgresStorage::checkLayout()
{
    // The catalog itself: information_schema answers the same several times slower.
    Result r = query("SELECT c.\"relname\", a.\"attname\" FROM pg_catalog.pg_class c "
                     "JOIN pg_catalog.pg_attribute a ON a.\"attrelid\" = c.\"oid\" "
                     "WHERE c.\"relnamespace\" = current_schema()::regnamespace AND c.\"relkind\" IN ('r', 'p') "
                     "AND a.\"attnum\" > 0 AND NOT a.\"attisdropped\"",
                     {});
    if (!r)
        return -1;
    QHash<QString, QSet<QString>> columns;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        columns[QString::fromUtf8(PQgetvalue(r.get(), i, 0))].insert(QString::fromUtf8(PQgetvalue(r.get(), i, 1)));
    // Without __meta the schema counts as not laid out; setUp then decides whether it is empty.
    if (!columns.contains(QStringLiteral("__meta")))
        return 0;
    // Set before any refusal below; they decide whether setUp adds the lease process column and
    // the history table.
    hasLeaseProcess_ = columns.value(QStringLiteral("__installation")).contains(QStringLiteral("lease_process"));
    hasHistory_ = columns.contains(QStringLiteral("__history"));
    Result v = query("SELECT \"value\" FROM \"__meta\" WHERE \"key\" = 'schema_version'", {});
    if (!v || PQntuples(v.get()) != 1) {
        // A failed query keeps its own error, and a missing row becomes a layout mismatch.
        if (error_ == StoreError::None)
            fail(StoreError::LayoutMismatch, QStringLiteral("no schema version"));
        return -1;
    }
    const qint64 version = QByteArray(PQgetvalue(v.get(), 0, 0)).toLongLong();
    // An equal or lower schema version is accepted; only a later one is refused.
    if (version > kSchemaVersion) {
        fail(StoreError::LayoutMismatch,
             QStringLiteral("the database was laid out by a later version of the program (%1)").arg(version));
        return -1;
    }
    for (const TableDef& def : schemaTables()) {
        const QSet<QString> have = columns.value(def.name);
        // Exact equality: a table with one column more or less than expectedColumns is refused,
        // and a missing table is reported separately from a differing one.
        if (have != expectedColumns(def)) {
            fail(StoreError::LayoutMismatch, have.isEmpty() ? QStringLiteral("table %1 is missing").arg(def.name)
                                                            : QStringLiteral("columns of table %1 differ").arg(def.name));
            return -1;
        }
    }
    return 1;
}

// Applies the session settings, checks the layout, and creates it under an advisory lock when
// there is none. It then runs the optional upgrades and builds the per-table statements. Every
// later call relies on the tables_ and maxKeysSql_ built here.
bool PostgresStorage::setUp()
{
    if (!setSession())
        return false;
    // A database laid out already, the usual case, is checked without waiting for anyone.
    int laidOut = checkLayout();
    if (laidOut < 0)
        return false;
    // pg_advisory_xact_lock holds until COMMIT or ROLLBACK, so a second first user waits here
    // until the first has created the tables and committed.
    if (laidOut == 0) {
        // The first user creates the tables; two first users at once take turns on the lock, and the
        // second finds them made.
        if (!run("BEGIN") || !run("SELECT pg_advisory_xact_lock(" + QByteArray::number(kCreateLockKey) + ")")) {
            rollback();
            return false;
        }
        // Checked again under the lock, because the tables may have been made while this one
        // waited.
        laidOut = checkLayout();
        if (laidOut < 0) {
            rollback();
            return false;
        }
        if (laidOut == 0) {
            Result any = query("SELECT count(*) FROM information_schema.tables WHERE \"table_schema\" = current_schema()", {});
            // Any table in the schema without __meta means the database is used for something
            // else, so nothing is created there.
            if (!any || QByteArray(PQgetvalue(any.get(), 0, 0)) != "0") {
                rollback();
                if (error_ == StoreError::None)
                    fail(StoreError::LayoutMismatch,
                         QStringLiteral("the database holds other tables; give the program an empty database"));
                return false;
            }
            if (!createTables()) {
                rollback();
                return false;
            }
            // createTables makes __installation with lease_process and also __history, so neither
            // upgrade is needed.
            hasLeaseProcess_ = true;
            hasHistory_ = true;
        }
        // COMMIT also releases the advisory lock.
        if (!run("COMMIT"))
            return false;
    }
    // Both upgrades run outside any transaction and may fail without failing setUp.
    if (!hasLeaseProcess_)
        addLeaseProcessColumn();
    if (!hasHistory_)
        addHistoryTable();

    const auto& defs = schemaTables();
    // tables_[i] belongs to schemaTables()[i], the table index every Storage call uses.
    tables_.resize(defs.size());
    maxKeysSql_ = "SELECT ";
    for (size_t i = 0; i < defs.size(); ++i) {
        Tbl& ts = tables_[i];
        ts.def = &defs[i];
        ts.fields = storedFields(defs[i]);
        const QByteArray table = quoted(ts.def->name).toUtf8();
        ts.columns = "\"__row\", \"__parent\", \"__pos\"";
        // On conflict every column except __row takes the new row's value.
        QByteArray updates = "\"__parent\" = EXCLUDED.\"__parent\", \"__pos\" = EXCLUDED.\"__pos\"";
        for (int f : ts.fields) {
            const QByteArray c = quoted(ts.def->fields[size_t(f)].name).toUtf8();
            ts.columns += ", " + c;
            updates += ", " + c + " = EXCLUDED." + c;
        }
        const QByteArray order = quoted(orderColumn(*ts.def)).toUtf8();
        ts.selectAll = "SELECT " + ts.columns + " FROM " + table;
        ts.selectOne = ts.selectAll + " WHERE \"__row\" = $1";
        // One index lookup per owner: with many owners the planner would otherwise scan the whole table
        // (OFFSET 0 keeps the subquery from being merged into a join it could plan that way).
        QByteArray qualified;
        // Splits the column list on commas and prefixes each column with the subquery's alias r.
        for (const QByteArray& c : ts.columns.split(','))
            qualified += (qualified.isEmpty() ? "r." : ", r.") + c.trimmed();
        // For each owner id in the array, the LATERAL subquery runs on its own and reads that
        // owner's rows through the __parent index.
        ts.selectByParents = "SELECT " + qualified + " FROM unnest($1::bigint[]) AS p(id), LATERAL (SELECT " +
                             ts.columns + " FROM " + table + " WHERE \"__parent\" = p.id OFFSET 0) AS r";
        ts.remove = "DELETE FROM " + table + " WHERE \"__row\" = ANY($1::bigint[])";
        ts.setPos = "UPDATE " + table + " SET \"__pos\" = $2 WHERE \"__row\" = $1";
        ts.childKeys = "SELECT \"__row\" FROM " + table + " WHERE \"__parent\" = ANY($1::bigint[])";
        ts.parentOf = "SELECT \"__parent\" FROM " + table + " WHERE \"__row\" = $1";
        ts.parentsOf = "SELECT \"__row\", \"__parent\" FROM " + table + " WHERE \"__row\" = ANY($1::bigint[])";
        ts.siblings = "SELECT \"__row\", \"__pos\" FROM " + table + " WHERE \"__parent\" = $1 ORDER BY " + order +
                      " NULLS FIRST, \"__row\"";
        ts.upsertHead = "INSERT INTO " + table + " (" + ts.columns + ") VALUES ";
        ts.upsertTail = " ON CONFLICT (\"__row\") DO UPDATE SET " + updates;
        // One row with one column per table; coalesce gives 0 for an empty table.
        maxKeysSql_ += (i ? ", " : "") + QByteArray("(SELECT coalesce(max(\"__row\"), 0) FROM ") + table + ")";
    }
    return true;
}

// Sends every read's statement in pipeline mode, syncs once, then reads the answers in send order.
// With fewer than two reads, or when pipeline mode cannot be entered, it uses the base class's
// one-by-one loop instead.
bool PostgresStorage::readChildTables(const std::vector<ChildRead>& reads, const TableRowVisitor& visit)
{
    if (reads.size() < 2)
        return Storage::readChildTables(reads, visit);
    if (!flush() || (!inTransaction() && !connected()))
        return false;
    // Every query sent before any answer is read: one round trip for all of them. The requests are
    // small, so sending cannot block on answers not yet read.
    if (PQenterPipelineMode(conn_) != 1)
        return Storage::readChildTables(reads, visit);
    std::vector<QByteArray> arrays;
    arrays.reserve(reads.size());
    size_t sent = 0;
    for (const ChildRead& r : reads) {
        // Each id literal is kept in arrays while its statement is sent.
        arrays.push_back(idArray(r.parents));
        const char* values[] = {arrays.back().constData()};
        if (PQsendQueryParams(conn_, tables_[size_t(r.table)].selectByParents.constData(), 1, nullptr, values, nullptr,
                              nullptr, 0) != 1)
            break;
        // A failed send stops sending, and only the statements sent have answers to read.
        ++sent;
    }
    // ok is already false if not every read was sent, but the answers of those sent are still read
    // to empty the pipeline.
    bool ok = sent == reads.size();
    if (PQpipelineSync(conn_) != 1) {
        // The connection is gone; leave pipeline mode as far as it lets us.
        PQexitPipelineMode(conn_);
        return failFrom(nullptr);
    }
    // Answer i belongs to reads[i], because the server answers in the order the statements were
    // sent.
    for (size_t i = 0; i < sent; ++i) {
        Result r(PQgetResult(conn_));
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_TUPLES_OK) {
            const int table = reads[i].table;
            // After a failure, later answers are read and freed but no longer passed to visit.
            ok = ok && readRows(table, r, [&](StoredRow& row) { visit(table, row); });
        } else if (ok) {
            ok = false;
            // Only the first failure is recorded.
            failFrom(r.get());
        }
        // Each query's answers end with an empty one.
        while (PGresult* more = PQgetResult(conn_))
            PQclear(more);
    }
    // Up to the sync point, then back to one query at a time.
    for (int guard = 0; guard < 1000; ++guard) {
        // Reads up to the PGRES_PIPELINE_SYNC result, and the guard keeps a broken connection from
        // looping forever.
        Result r(PQgetResult(conn_));
        if (!r || PQresultStatus(r.get()) == PGRES_PIPELINE_SYNC)
            break;
    }
    // Leaving pipeline mode fails while results are pending, so they are drained and the exit is
    // tried again.
    if (PQexitPipelineMode(conn_) != 1) {
        while (PGresult* more = PQgetResult(conn_))
            PQclear(more);
        PQexitPipelineMode(conn_);
    }
    // A failure with no error recorded yet takes the connection's message.
    if (!ok && error_ == StoreError::None)
        failFrom(nullptr);
    return ok;
}

// Answers hold __row, __parent and __pos in columns 0 to 2 and the fields from column 3. A null r
// means the query failed and its error is already recorded.
bool PostgresStorage::readRows(int table, const Result& r, const RowVisitor& visit, const std::vector<int>* fields)
{
    if (!r)
        return false;
    const Tbl& ts = tables_[size_t(table)];
    const TableDef& def = *ts.def;
    const std::vector<int>& columns = fields ? *fields : ts.fields;
    PGresult* res = r.get();
    const int n = PQntuples(res);
    for (int i = 0; i < n; ++i) {
        StoredRow row;
        row.id = QByteArray(PQgetvalue(res, i, 0)).toLongLong();
        row.hasParent = !PQgetisnull(res, i, 1);
        row.parent = row.hasParent ? QByteArray(PQgetvalue(res, i, 1)).toLongLong() : 0;
        row.pos = PQgetisnull(res, i, 2) ? -1 : QByteArray(PQgetvalue(res, i, 2)).toInt();
        // With fields, values holds just those fields in their order. Otherwise it has one slot
        // per field of the table, so nested fields stay empty.
        row.values.resize(fields ? int(fields->size()) : int(def.fields.size()));
        for (size_t k = 0; k < columns.size(); ++k) {
            const int c = int(k) + 3;
            // NULL leaves the slot empty and is never a misfit.
            if (PQgetisnull(res, i, c))
                continue;
            const FieldDef& f = def.fields[size_t(columns[k])];
            bool fits = true;
            QVariant& value = row.values[fields ? int(k) : columns[k]];
            value = readValue(PQgetvalue(res, i, c), f.type, &fits);
            // A value this program never writes is emptied and reported in the row's misfit text,
            // and the read goes on.
            if (!fits) {
                value = QVariant();
                addMisfit(row, misfitText(def, row.id, f, QString::fromUtf8(PQgetvalue(res, i, c))));
            }
        }
        visit(row);
    }
    return true;
}

bool PostgresStorage::loadPanelImage(RowId installation, PanelImage& out)
{
    out = PanelImage();
    if (!flush() || (!inTransaction() && !connected()))
        return false;
    // The SQL caps the bytes read per block and the number of rows, so a damaged table cannot make
    // the load unbounded.
    Result r = query("SELECT \"step\", \"record\", substring(\"bytes\" from 1 for 1025), \"model\", \"firmware\", "
                     "\"time\" FROM \"__panel_image\" WHERE \"installation\" = $1 ORDER BY \"step\", \"record\" "
                     "LIMIT 2049",
                     {{QByteArray::number(installation), false}});
    if (!r)
        return fail(error_, QStringLiteral("the panel image table __panel_image: %1").arg(errorText_));
    PanelImage image;
    auto bounded = [&r](int row, int col) {
        // Step, record and model are clamped to -1..1000, so no stored number overflows an int.
        return int(std::clamp<qlonglong>(QByteArray(PQgetvalue(r.get(), row, col)).toLongLong(), -1, 1000));
    };
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        // A row beyond kMaxImageRows adds the key (-1, -1) and stops the read.
        if (i + 1 > kMaxImageRows) {
            image.blocks.insert({-1, -1}, QByteArray()); // marks the image as damaged for its checks
            break;
        }
        size_t len = 0;
        // The bytea comes back as escaped text, and PQunescapeBytea decodes it into memory freed
        // by PQfreemem. A failed decode gives an empty block, and a long one is cut to
        // kMaxBlockBytes + 1 bytes, so it still reads as too long.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r.get(), i, 2)), &len);
        image.blocks.insert({bounded(i, 0), bounded(i, 1)},
                            raw ? QByteArray(reinterpret_cast<const char*>(raw), qsizetype(std::min<size_t>(len, kMaxBlockBytes + 1)))
                                : QByteArray());
        PQfreemem(raw);
        // Model, firmware and time are stored on every row, and the last row's values are the ones
        // kept.
        image.model = bounded(i, 3);
        image.firmware = QString::fromUtf8(PQgetvalue(r.get(), i, 4)).left(256);
        image.time = PQgetisnull(r.get(), i, 5) ? QDateTime()
                                                : QDateTime::fromString(QString::fromUtf8(PQgetvalue(r.get(), i, 5)), Qt::ISODate);
    }
    // out is set only after a full read; a failed query leaves it as the empty image assigned at
    // the start.
    out = std::move(image);
    return true;
}

bool PostgresStorage::writePanelImage(RowId installation, const PanelImage& image)
{
    // Deleting first keeps blocks missing from the new image from remaining; everything runs
    // inside the caller's transaction.
    if (!deletePanelImage(installation))
        return false;
    const Param id{QByteArray::number(installation), false};
    const Param model{QByteArray::number(image.model), false};
    const Param firmware = textParam(image.firmware);
    // Stored as ISO text in UTC, the form loadPanelImage parses back.
    const Param time = textParam(image.time.toUTC().toString(Qt::ISODate));
    for (auto it = image.blocks.cbegin(); it != image.blocks.cend(); ++it) {
        const std::vector<Param> params{id,
                                        {QByteArray::number(it.key().first), false},
                                        {QByteArray::number(it.key().second), false},
                                        {it.value(), false},
                                        model,
                                        firmware,
                                        time};
        std::vector<int> formats(params.size(), 0);
        std::vector<int> lengths(params.size(), 0);
        formats[3] = 1; // the bytes go as they are
        // Binary parameters need their length; the text ones are read up to their end, so their
        // lengths stay 0.
        lengths[3] = int(it.value().size());
        // One INSERT per block.
        if (!query("INSERT INTO \"__panel_image\" (\"installation\", \"step\", \"record\", \"bytes\", \"model\", "
                   "\"firmware\", \"time\") VALUES ($1, $2, $3, $4, $5, $6, $7)",
                   params, formats, lengths))
            return false;
    }
    return true;
}

bool PostgresStorage::loadTemplates(std::vector<TemplateRecord>& out)
{
    out.clear();
    if (!flush() || (!inTransaction() && !connected()))
        return false;
    // A server laid out before templates has no table yet: no templates.
    Result has = query("SELECT to_regclass('\"__template\"') IS NOT NULL", {});
    // to_regclass gives NULL instead of an error for a missing table, so the check answers one row
    // whatever the server holds.
    if (!has || PQntuples(has.get()) != 1)
        return fail(error_, QStringLiteral("the template table __template: %1").arg(errorText_));
    if (QByteArray(PQgetvalue(has.get(), 0, 0)) != "t")
        return true;
    // One row more than kMaxTemplates is asked for, so too many can be told from exactly enough.
    // The values text is cut to kMaxTemplateBytes + 1 characters, so an overlong one stays longer
    // than the limit.
    Result r = query("SELECT \"name\", \"model\", substring(\"template_values\" from 1 for $1), \"saved_by\", "
                     "\"saved_at\" FROM \"__template\" ORDER BY \"name\" LIMIT $2",
                     {{QByteArray::number(kMaxTemplateBytes + 1), false}, {QByteArray::number(kMaxTemplates + 1), false}});
    if (!r)
        return fail(error_, QStringLiteral("the template table __template: %1").arg(errorText_));
    // Too many rows fail the whole load as damaged, rather than returning part of the list.
    if (PQntuples(r.get()) > kMaxTemplates)
        return fail(StoreError::Damaged,
                    QStringLiteral("the template table __template holds more than %1 rows").arg(kMaxTemplates));
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        TemplateRecord t;
        t.name = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        // The model is clamped to -1..1000, as for panel images.
        t.model = int(std::clamp<qlonglong>(QByteArray(PQgetvalue(r.get(), i, 1)).toLongLong(), -1, 1000));
        t.values = QByteArray(PQgetvalue(r.get(), i, 2));
        t.savedBy = QString::fromUtf8(PQgetvalue(r.get(), i, 3)).left(256);
        t.savedAt = QDateTime::fromString(QString::fromUtf8(PQgetvalue(r.get(), i, 4)), Qt::ISODate);
        out.push_back(std::move(t));
    }
    return true;
}

bool PostgresStorage::writeTemplate(const TemplateRecord& t)
{
    // The table is made by the first template written, and the create statement is repeated
    // harmlessly on every write.
    if (!flush() || !run(kCreateTemplateTable))
        return false;
    // One row per name: a template with an existing name replaces that row.
    return query("INSERT INTO \"__template\" (\"name\", \"model\", \"template_values\", \"saved_by\", \"saved_at\") "
                 "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (\"name\") DO UPDATE SET \"model\" = EXCLUDED.\"model\", "
                 "\"template_values\" = EXCLUDED.\"template_values\", \"saved_by\" = EXCLUDED.\"saved_by\", "
                 "\"saved_at\" = EXCLUDED.\"saved_at\"",
                 {textParam(t.name), {QByteArray::number(t.model), false}, textParam(QString::fromUtf8(t.values)),
                  textParam(t.savedBy), textParam(t.savedAt.toUTC().toString(Qt::ISODate))}) != nullptr;
}

} // namespace

std::unique_ptr<Storage> openPostgresStorage(const QString& uri, StoreError* error, QString* why)
{
    // The address as given (it may carry the password); libpq adds PGPASSWORD or ~/.pgpass otherwise.
    const QByteArray dsn = uri.toUtf8();
    // With the last argument 1, libpq reads the dbname value as a whole connection string, here
    // the URI, so user, hosts, port and query settings come from it. A 10-second connect timeout
    // and an application name are added to it.
    const char* keys[] = {"dbname", "connect_timeout", "application_name", nullptr};
    const char* values[] = {dsn.constData(), "10", "qor", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    // An unreachable or refusing server gives NotFound with libpq's message; a null conn means
    // libpq could not allocate one.
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        *error = StoreError::NotFound;
        *why = QStringLiteral("the database server cannot be reached: %1")
                   .arg(conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("out of memory"));
        PQfinish(conn);
        return nullptr;
    }
    // The store keeps only the address without its password, for location() and messages.
    auto store = std::make_unique<PostgresStorage>(conn, withoutPassword(uri));
    // A setUp failure reported as Io is returned as NotADatabase; other kinds, such as
    // LayoutMismatch or Busy, pass through unchanged.
    if (!store->setUp()) {
        *error = store->error() == StoreError::Io ? StoreError::NotADatabase : store->error();
        *why = store->errorText();
        return nullptr;
    }
    *error = StoreError::None;
    return store;
}

} // namespace qor
