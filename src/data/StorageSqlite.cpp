// The database in one SQLite file: rollback journal (not WAL), so the file alone always holds the last
// committed save; the save counter is the file's user_version.

#include "data/DatabaseFileInternal.h"
#include "data/OwnerOnlyFiles.h"
#include "data/SqlValues.h"
#include "data/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <sqlite3.h>

namespace qor
{

using namespace filedetail;

namespace
{

// Stores the program's tables in a single SQLite file behind the Storage interface.
// openSqliteStorage opens an existing file without creating it and checks every schema table's
// columns with validateLayout. It then hands the connection to SqliteStorage, whose prepare builds
// one set of reusable statements per table. createSqliteFile builds a new file beside the target
// and renames it into place, and checkSqliteFile runs the same layout check read-only. Every table
// row carries __row, __parent and __pos before its stored fields, and all reads and writes rely on
// that column order; the panel image, history and template tables lie outside the schema, are
// created on their first write and read as empty while absent.
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a statement when leaving a scope, so that an early return never keeps a read open.
struct ResetGuard {
    // The statement to reset on destruction; the guard does not own it, so the statement must
    // outlive the guard.
    sqlite3_stmt* s;
    // Resetting ends an unfinished read, and clearing the bindings keeps one call's values from
    // leaking into the next use of the same prepared statement.
    ~ResetGuard()
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// A null db means sqlite3_open_v2 could not even allocate a handle, so there is no connection to
// ask for a message.
QString sqliteMessage(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Marks the files this program writes ("QOR1"); other SQLite tools show it with PRAGMA application_id.
constexpr int kApplicationId = 0x514F5231;

// Shown in place of SQLite's own text whenever failSqlite or begin sees a busy file.
const QString kBusyText =
    QStringLiteral("the database file is being written by another program; try again when it has finished");

// Created only by writePanelImage, not by createSqliteFile, so a file lacks this table until its
// first image is written; the key allows one block per installation, step and record.
constexpr const char* kCreateImageTable =
    "CREATE TABLE IF NOT EXISTS \"__panel_image\" (\"installation\" INTEGER NOT NULL, \"step\" INTEGER NOT NULL, "
    "\"record\" INTEGER NOT NULL, \"bytes\" BLOB NOT NULL, \"model\" INTEGER, \"firmware\" TEXT, \"time\" TEXT, "
    "PRIMARY KEY (\"installation\", \"step\", \"record\"))";

// Created only by appendHistory; entry numbers are unique within one installation, not across
// installations.
constexpr const char* kCreateHistoryTable =
    "CREATE TABLE IF NOT EXISTS \"__history\" (\"installation\" INTEGER NOT NULL, \"entry\" INTEGER NOT NULL, "
    "\"time\" TEXT NOT NULL, \"who\" TEXT, \"kind\" TEXT, \"changes\" INTEGER, \"data\" TEXT, "
    "PRIMARY KEY (\"installation\", \"entry\"))";
// Created only by writeTemplate; the name is the key, so writing a template under an existing name
// replaces that row.
constexpr const char* kCreateTemplateTable =
    "CREATE TABLE IF NOT EXISTS \"__template\" (\"name\" TEXT PRIMARY KEY NOT NULL, \"model\" INTEGER NOT NULL, "
    "\"template_values\" TEXT NOT NULL, \"saved_by\" TEXT, \"saved_at\" TEXT)";

// SQLite reads a double-quoted name that is no column as a string: a renamed column would then be read as
// its own name. Off, every quoted name must be a column, and a missing one is an error that names it.
// Only statements are affected: schemas other tools wrote keep loading as before.
void quotedNamesAreColumns(sqlite3* db)
{
    // The setting belongs to this connection alone, so every open path calls this before any
    // statement is prepared.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
}

// Clamps the stored integer into -1..1000 before narrowing to int, so a damaged value cannot
// overflow: 5000 reads as 1000, -7 as -1, and NULL as 0.
int boundedInt(sqlite3_stmt* st, int column)
{
    return int(std::clamp<sqlite3_int64>(sqlite3_column_int64(st, column), -1, 1000));
}

// Checks that every schema table is there with exactly its columns. Reads only.
StoreError validateLayout(sqlite3* db, QString* why)
{
    // Owned by st once preparing succeeds; when it fails, no statement exists to finalize.
    sqlite3_stmt* raw = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &raw, nullptr); rc != SQLITE_OK) {
        if (why)
            *why = sqliteMessage(db);
        // The low byte of an extended result code is its primary code, so a busy variant such as
        // SQLITE_BUSY_RECOVERY still counts as busy.
        const int code = rc & 0xFF;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED ? StoreError::Busy : StoreError::NotADatabase;
    }
    StatementPtr st(raw);
    // Reading the schema is the first access to the file's pages: a file that is not a database fails here.
    for (const TableDef& def : schemaTables()) {
        const QByteArray name = def.name.toUtf8();
        // One statement serves every table; resetting it before rebinding lets the previous
        // table's finished read start over.
        sqlite3_reset(st.get());
        // SQLITE_TRANSIENT makes SQLite copy the text, because name is rebuilt on each pass.
        sqlite3_bind_text(st.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        QSet<QString> columns;
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            columns.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
        if (rc != SQLITE_DONE) {
            if (why)
                *why = sqliteMessage(db);
            // Another program holding the file's lock keeps it from being read, which says nothing of
            // what the file is.
            const int code = rc & 0xFF;
            return code == SQLITE_BUSY || code == SQLITE_LOCKED ? StoreError::Busy : StoreError::NotADatabase;
        }
        // Compares whole sets: an extra column fails as surely as a missing one, while the order
        // of the columns does not matter.
        if (columns != expectedColumns(def)) {
            if (why) {
                *why = columns.isEmpty() ? QStringLiteral("table %1 is missing").arg(def.name)
                                         : QStringLiteral("columns of table %1 differ").arg(def.name);
            }
            return StoreError::LayoutMismatch;
        }
    }
    return StoreError::None;
}

// Owns the connection from construction on. The statements in tables_ and generation_ exist only
// after prepare returns true, and every method assumes that. Table numbers passed to the methods
// index tables_, which follows the order of schemaTables().
class SqliteStorage final : public Storage
{
  public:
    // Takes ownership of db; path is kept only to be reported by location.
    SqliteStorage(sqlite3* db, const QString& path) : db_(db), path_(path) {}
    ~SqliteStorage() override
    {
        tables_.clear(); // finalizes the statements before the connection goes
        // generation_ is destroyed after this body runs, and sqlite3_close_v2 keeps the connection
        // alive until that last statement is finalized too.
        sqlite3_close_v2(db_);
    }

    bool prepare();

    // A failed statement: another program holding the file's lock makes the file busy, not broken.
    bool failSqlite()
    {
        // Reads the connection's most recent error, so it must run before any other statement on
        // db_ replaces it.
        const int code = sqlite3_errcode(db_) & 0xFF;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            return fail(StoreError::Busy, kBusyText);
        return fail(StoreError::Io, sqliteMessage(db_));
    }

    // A rollback journal (not WAL): the file alone then holds the last committed save, so a copy of it is
    // complete and other tools read it as it is. Only a writer switches a file another tool put in WAL
    // mode; reading leaves the file as it found it. When others have the file open the switch waits for
    // another save, and the file stays in WAL mode, which is as safe.
    void useRollbackJournal()
    {
        if (journalChecked_)
            return;
        // Set before the attempt, so the switch is tried at most once per connection, whatever its
        // outcome.
        journalChecked_ = true;
        sqlite3_busy_timeout(db_, 0);
        sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db_, kBusyWaitMs);
    }

    QString location() const override { return path_; }

    bool begin(int waitMs) override
    {
        clearError();
        // Runs before BEGIN, outside any transaction, where a change of journal mode can take
        // effect.
        useRollbackJournal();
        // The caller's wait applies only to taking the write lock; a negative waitMs becomes 0,
        // which means no waiting at all.
        sqlite3_busy_timeout(db_, std::max(0, waitMs));
        // IMMEDIATE takes the write lock at once, so a busy file shows up here rather than at the
        // first write inside the transaction.
        const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db_, kBusyWaitMs);
        // Only SQLITE_BUSY maps to Busy here; every other code, SQLITE_LOCKED included, is
        // reported as Io.
        if (rc != SQLITE_OK)
            return fail((rc & 0xFF) == SQLITE_BUSY ? StoreError::Busy : StoreError::Io,
                        (rc & 0xFF) == SQLITE_BUSY ? kBusyText : sqliteMessage(db_));
        return true;
    }
    // SQLite leaves autocommit mode only while a transaction is open.
    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }
    bool commit() override { return exec("COMMIT"); }
    // Its result is ignored, including the error SQLite returns when no transaction is open.
    void rollback() override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

    bool generation(qint64& out) override
    {
        sqlite3_stmt* st = generation_.get();
        ResetGuard guard{st};
        if (sqlite3_step(st) != SQLITE_ROW)
            return failSqlite();
        out = sqlite3_column_int64(st, 0);
        return true;
    }
    bool setGeneration(qint64 g) override
    {
        return exec(QByteArray("PRAGMA user_version=" + QByteArray::number(g)).constData());
    }
    bool maxKeys(std::vector<RowId>& out) override
    {
        // One slot per table, in the order of tables_, holding 0 for a table with no rows.
        out.assign(tables_.size(), 0);
        for (size_t t = 0; t < tables_.size(); ++t) {
            sqlite3_stmt* st = tables_[t].maxKey.get();
            ResetGuard guard{st};
            if (sqlite3_step(st) != SQLITE_ROW)
                return failSqlite();
            // MAX over an empty table yields NULL, which leaves the slot at 0.
            if (sqlite3_column_type(st, 0) != SQLITE_NULL)
                out[t] = sqlite3_column_int64(st, 0);
        }
        return true;
    }

    bool readAll(int table, const RowVisitor& visit) override
    {
        sqlite3_stmt* st = tables_[size_t(table)].selectAll.get();
        ResetGuard guard{st};
        // The guard resets the statement however readRows returns.
        return readRows(table, st, visit);
    }
    bool readChildren(int table, const std::vector<RowId>& parents, const RowVisitor& visit) override
    {
        sqlite3_stmt* st = tables_[size_t(table)].selectByParent.get();
        // Runs one lookup per parent and hands every row to the same visitor, in the order of
        // parents; an empty list visits nothing and succeeds.
        for (RowId p : parents) {
            // Declared inside the loop, so each parent's read is reset before the next value is
            // bound.
            ResetGuard guard{st};
            sqlite3_bind_int64(st, 1, p);
            if (!readRows(table, st, visit))
                return false;
        }
        return true;
    }
    bool readColumns(int table, const std::vector<int>& fields, const RowVisitor& visit) override
    {
        const Tbl& ts = tables_[size_t(table)];
        // Built fresh on each call because the column list depends on fields; the three key
        // columns stay first, as readRows expects.
        QString sqlText = QStringLiteral("SELECT \"__row\", \"__parent\", \"__pos\"");
        for (int f : fields)
            sqlText += QStringLiteral(", ") + quoted(ts.def->fields[size_t(f)].name);
        sqlText += QStringLiteral(" FROM ") + quoted(ts.def->name);
        StatementPtr st = prepared(sqlText.toUtf8().constData());
        if (!st)
            return failSqlite();
        // Passing fields makes readRows store each value at its position in fields rather than at
        // its field index.
        return readRows(table, st.get(), visit, &fields);
    }
    bool readRow(int table, RowId id, const RowVisitor& visit) override
    {
        sqlite3_stmt* st = tables_[size_t(table)].selectOne.get();
        ResetGuard guard{st};
        sqlite3_bind_int64(st, 1, id);
        return readRows(table, st, visit);
    }
    bool upsert(int table, const Row& row, int pos) override
    {
        const Tbl& ts = tables_[size_t(table)];
        sqlite3_stmt* st = ts.upsert.get();
        ResetGuard guard{st};
        sqlite3_bind_int64(st, 1, row.id);
        // A table with no parent table gets NULL in __parent, whatever row.parent holds.
        if (ts.def->parent.isEmpty())
            sqlite3_bind_null(st, 2);
        else
            sqlite3_bind_int64(st, 2, row.parent);
        sqlite3_bind_int(st, 3, pos);
        // Parameters 1 to 3 are the key columns, so stored field k binds at k + 4, matching the
        // column order prepare used for the upsert statement.
        for (size_t k = 0; k < ts.fields.size(); ++k) {
            const int f = ts.fields[k];
            bindSqlValue(st, int(k) + 4, ts.def->fields[size_t(f)].type,
                         f < row.values.size() ? row.values[f] : QVariant());
        }
        // INSERT OR REPLACE replaces any row that already holds row.id, so the same call writes
        // both new and changed rows.
        return step(st);
    }
    bool remove(int table, const std::vector<RowId>& ids) override
    {
        // Deletes by __row only; rows in child tables are left as they are.
        sqlite3_stmt* st = tables_[size_t(table)].remove.get();
        for (RowId id : ids) {
            ResetGuard guard{st};
            sqlite3_bind_int64(st, 1, id);
            // Stops at the first failure; rows deleted before it stay deleted unless the caller
            // rolls back.
            if (!step(st))
                return false;
        }
        return true;
    }
    bool setPos(int table, RowId id, int pos) override
    {
        sqlite3_stmt* st = tables_[size_t(table)].setPos.get();
        ResetGuard guard{st};
        sqlite3_bind_int64(st, 1, id);
        sqlite3_bind_int(st, 2, pos);
        return step(st);
    }
    // Appends to out without clearing it, so keys left from earlier calls remain.
    bool childKeys(int table, const std::vector<RowId>& parents, std::vector<RowId>& out) override
    {
        sqlite3_stmt* st = tables_[size_t(table)].childKeys.get();
        for (RowId parent : parents) {
            ResetGuard guard{st};
            sqlite3_bind_int64(st, 1, parent);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                out.push_back(sqlite3_column_int64(st, 0));
            if (rc != SQLITE_DONE)
                return failSqlite();
        }
        return true;
    }
    bool parentsOf(int table, const std::vector<RowId>& ids, std::vector<std::pair<RowId, RowId>>& out) override
    {
        // An id with no row is skipped rather than treated as an error; out gains one pair per id
        // found, after what it already holds.
        for (RowId id : ids) {
            RowId parent = 0;
            const int found = parentOf(table, id, &parent);
            if (found < 0)
                return false;
            if (found == 1)
                out.emplace_back(id, parent);
        }
        return true;
    }
    // Returns 1 with *parent set when the row exists, 0 when it does not, and -1 after recording
    // an error; a NULL __parent comes back as 0.
    int parentOf(int table, RowId id, RowId* parent) override
    {
        sqlite3_stmt* st = tables_[size_t(table)].parentOf.get();
        ResetGuard guard{st};
        sqlite3_bind_int64(st, 1, id);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            return 0;
        if (rc != SQLITE_ROW) {
            failSqlite();
            return -1;
        }
        *parent = sqlite3_column_type(st, 0) == SQLITE_NULL ? 0 : sqlite3_column_int64(st, 0);
        return 1;
    }
    // Appends each child with its __pos, ordered by the table's order column and then by __row, so
    // ties keep a stable order.
    bool siblings(int table, RowId parent, std::vector<std::pair<RowId, int>>& out) override
    {
        sqlite3_stmt* st = tables_[size_t(table)].siblings.get();
        ResetGuard guard{st};
        sqlite3_bind_int64(st, 1, parent);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_int(st, 1));
        // A finished read succeeds; any other code records the error and returns failSqlite's
        // result.
        return rc == SQLITE_DONE || failSqlite();
    }
    bool orphanCount(int table, qint64& out) override
    {
        // The owners a table names, found by hopping along its __parent index from one owner to the next
        // (one index seek per owner, not a pass over every row); only when one of them is missing are its
        // rows counted.
        const TableDef& def = *tables_[size_t(table)].def;
        const QString name = quoted(def.name);
        // A skip scan written as a recursive query, where each step finds the smallest __parent
        // above the previous one. With parents 3, 3, 7 and 9 it visits 3, 7 and 9, and then a NULL
        // ends the recursion. If no owner row 7 exists, only 7 is returned.
        const QString missing =
            QStringLiteral("WITH RECURSIVE d(p) AS (SELECT (SELECT MIN(\"__parent\") FROM %1) UNION ALL "
                           "SELECT (SELECT MIN(\"__parent\") FROM %1 WHERE \"__parent\" > d.p) FROM d WHERE d.p IS NOT NULL) "
                           "SELECT d.p FROM d WHERE d.p IS NOT NULL AND NOT EXISTS "
                           "(SELECT 1 FROM %2 AS o WHERE o.\"__row\" = d.p)")
                .arg(name, quoted(def.parent));
        StatementPtr st = prepared(missing.toUtf8().constData());
        if (!st)
            return failSqlite();
        // The missing owners' numbers, kept as text so they can be listed in the counting query.
        QStringList owners;
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            owners << QString::number(sqlite3_column_int64(st.get(), 0));
        if (rc != SQLITE_DONE)
            return failSqlite();
        // Rows whose __parent is NULL always count as orphans.
        QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"__parent\" IS NULL").arg(name);
        if (owners.size() > 500) // a badly damaged file: one pass over the rows
            count += QStringLiteral(" OR NOT EXISTS (SELECT 1 FROM %1 AS o WHERE o.\"__row\" = %2.\"__parent\")")
                         .arg(quoted(def.parent), name);
        else if (!owners.isEmpty())
            count += QStringLiteral(" OR \"__parent\" IN (%1)").arg(owners.join(QLatin1Char(',')));
        // With owners 7 and 12 missing, the query ends in OR "__parent" IN (7,12); with none
        // missing, only rows with a NULL parent are counted.
        StatementPtr counted = prepared(count.toUtf8().constData());
        if (!counted || sqlite3_step(counted.get()) != SQLITE_ROW)
            return failSqlite();
        // COUNT(*) yields a row even when no rows match, so reaching this line means the count was
        // read.
        out = sqlite3_column_int64(counted.get(), 0);
        return true;
    }

    bool findValues(int table, int field, const QVector<QVariant>& values, bool foldCase, bool orNull,
                    std::vector<FoundValue>& out) override
    {
        const TableDef& def = *tables_[size_t(table)].def;
        // findValuesSql builds the query text with numbered placeholders ?1, ?2 and onward, one
        // per value, which the loop below binds in order.
        const QString text = findValuesSql(table, field, int(values.size()), foldCase, orNull,
                                           [](int n) { return QStringLiteral("?%1").arg(n); });
        StatementPtr st = prepared(text.toUtf8().constData());
        if (!st)
            return failSqlite();
        const FieldType type = def.fields[size_t(field)].type;
        for (int i = 0; i < values.size(); ++i)
            bindSqlValue(st.get(), i + 1, foldCase ? FieldType::Text : type, values[i]);
        // The columns are the installation, then a row and id pair for each level, then the value.
        // For example, 6 columns give a depth of (6 - 2) / 2 = 2, with the pairs at columns 1-2
        // and 3-4 and the value at column 5.
        const int depth = (sqlite3_column_count(st.get()) - 2) / 2;
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            FoundValue found;
            found.installation = sqlite3_column_int64(st.get(), 0);
            for (int k = 0; k < depth; ++k) {
                found.rows.append(sqlite3_column_int64(st.get(), 1 + 2 * k));
                found.ids.append(sqlite3_column_int(st.get(), 2 + 2 * k));
            }
            // Read with the field's own type even when the search folded case.
            found.value = readSqlValue(st.get(), 1 + 2 * depth, type);
            out.push_back(std::move(found));
        }
        return rc == SQLITE_DONE || failSqlite();
    }

    bool loadPanelImage(RowId installation, PanelImage& out) override;
    bool deletePanelImage(RowId installation) override;
    bool writePanelImage(RowId installation, const PanelImage& image) override;
    bool appendHistory(const HistoryRecord& entry) override;
    bool readHistory(RowId installation, qint64 fromId, qint64 toId, bool withChanges,
                     std::vector<HistoryRecord>& out) override;
    bool deleteHistory(RowId installation, qint64 belowId) override;
    bool loadTemplates(std::vector<TemplateRecord>& out) override;
    bool writeTemplate(const TemplateRecord& t) override;

  private:
    // The statements and stored field indices of one schema table, filled in by prepare; fields
    // lists the indices into def->fields that have columns, in column order.
    struct Tbl {
        const TableDef* def = nullptr;
        std::vector<int> fields;
        StatementPtr selectAll, selectOne, selectByParent, upsert, remove, setPos, childKeys, parentOf, maxKey, siblings;
    };

    // Runs one or more statements that return no rows; every failure is reported as Io with
    // SQLite's message.
    bool exec(const char* sqlText)
    {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sqlText, nullptr, nullptr, &msg) != SQLITE_OK) {
            // Prefers the message sqlite3_exec handed back, which this code must then free with
            // sqlite3_free.
            const QString why = msg ? QString::fromUtf8(msg) : sqliteMessage(db_);
            sqlite3_free(msg);
            return fail(StoreError::Io, why);
        }
        return true;
    }
    bool step(sqlite3_stmt* st) { return sqlite3_step(st) == SQLITE_DONE || failSqlite(); }
    // Returns null when preparing fails and leaves the error on the connection for failSqlite to
    // read.
    StatementPtr prepared(const char* sqlText)
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, sqlText, -1, &raw, nullptr) != SQLITE_OK)
            return nullptr;
        return StatementPtr(raw);
    }
    // fields: the stored fields the columns after __pos hold (all of them when nullptr).
    bool readRows(int table, sqlite3_stmt* st, const RowVisitor& visit, const std::vector<int>* fields = nullptr);
    // Files made before the first panel image lack the table; false when the file cannot be asked.
    bool hasPanelImageTable(bool* has) { return hasTable("__panel_image", has); }
    // Binds only when preparing succeeded; SQLITE_STATIC makes SQLite use name without copying it,
    // so name must outlive the step.
    bool hasTable(const char* name, bool* has)
    {
        StatementPtr st = prepared("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1");
        if (st)
            sqlite3_bind_text(st.get(), 1, name, -1, SQLITE_STATIC);
        if (!st)
            return failSqlite();
        const int rc = sqlite3_step(st.get());
        *has = rc == SQLITE_ROW;
        // No row means the table is absent, which is still a successful answer.
        return rc == SQLITE_ROW || rc == SQLITE_DONE || failSqlite();
    }
    bool hasHistoryTable(bool* has)
    {
        StatementPtr st = prepared("SELECT 1 FROM sqlite_master WHERE type='table' AND name='__history'");
        if (!st)
            return failSqlite();
        const int rc = sqlite3_step(st.get());
        *has = rc == SQLITE_ROW;
        return rc == SQLITE_ROW || rc == SQLITE_DONE || failSqlite();
    }
    bool failHistory()
    {
        // failSqlite fills error_ and errorText_ first; the second fail keeps that error kind and
        // puts the table's name before the message.
        failSqlite();
        return fail(error_, QStringLiteral("the history table __history: %1").arg(errorText_));
    }
    // A statement on the panel image's table that failed, named so that a renamed column is found.
    bool failPanelImage()
    {
        failSqlite();
        return fail(error_, QStringLiteral("the panel image table __panel_image: %1").arg(errorText_));
    }
    bool failTemplates()
    {
        failSqlite();
        return fail(error_, QStringLiteral("the template table __template: %1").arg(errorText_));
    }

    sqlite3* db_;
    QString path_;
    bool journalChecked_ = false;
    std::vector<Tbl> tables_;
    StatementPtr generation_;
};

// Prepares the generation query and then ten statements for each schema table, all sharing one
// column list. It stops at the first statement that fails, which leaves the object unusable.
bool SqliteStorage::prepare()
{
    auto prep = [this](StatementPtr& out, const QString& text) {
        sqlite3_stmt* raw = nullptr;
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused for the
        // life of the connection.
        if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                               nullptr) != SQLITE_OK) {
            // Finalizing a null statement is a no-op, so this line holds whether or not a partial
            // statement came back.
            sqlite3_finalize(raw);
            // The SQL text is added to the message, so a column renamed by another tool shows
            // which statement refused it.
            return fail(StoreError::Io, sqliteMessage(db_) + QStringLiteral(" in ") + text);
        }
        out.reset(raw);
        return true;
    };
    if (!prep(generation_, QStringLiteral("PRAGMA user_version")))
        return false;
    const auto& defs = schemaTables();
    // tables_ matches schemaTables() index for index, and the table numbers passed to every method
    // rely on that.
    tables_.resize(defs.size());
    for (size_t i = 0; i < defs.size(); ++i) {
        Tbl& ts = tables_[i];
        ts.def = &defs[i];
        ts.fields = storedFields(defs[i]);
        const QString table = quoted(ts.def->name);
        // The three key columns come first in every statement and the stored fields follow, which
        // is why readRows reads field k from column k + 3 and upsert binds it as parameter k + 4.
        QString cols = QStringLiteral("\"__row\", \"__parent\", \"__pos\"");
        QString marks = QStringLiteral("?, ?, ?");
        for (int f : ts.fields) {
            cols += QStringLiteral(", ") + quoted(ts.def->fields[size_t(f)].name);
            marks += QStringLiteral(", ?");
        }
        // Used only by the siblings statement, which breaks ties on it by __row.
        const QString order = quoted(orderColumn(*ts.def));
        const bool ok =
            prep(ts.selectAll, QStringLiteral("SELECT %1 FROM %2").arg(cols, table)) &&
            prep(ts.selectOne, QStringLiteral("SELECT %1 FROM %2 WHERE \"__row\" = ?1").arg(cols, table)) &&
            prep(ts.selectByParent, QStringLiteral("SELECT %1 FROM %2 WHERE \"__parent\" = ?1").arg(cols, table)) &&
            prep(ts.upsert, QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)").arg(table, cols, marks)) &&
            prep(ts.remove, QStringLiteral("DELETE FROM %1 WHERE \"__row\" = ?1").arg(table)) &&
            prep(ts.setPos, QStringLiteral("UPDATE %1 SET \"__pos\" = ?2 WHERE \"__row\" = ?1").arg(table)) &&
            prep(ts.childKeys, QStringLiteral("SELECT \"__row\" FROM %1 WHERE \"__parent\" = ?1").arg(table)) &&
            prep(ts.parentOf, QStringLiteral("SELECT \"__parent\" FROM %1 WHERE \"__row\" = ?1").arg(table)) &&
            prep(ts.maxKey, QStringLiteral("SELECT MAX(\"__row\") FROM %1").arg(table)) &&
            prep(ts.siblings,
                 QStringLiteral("SELECT \"__row\", \"__pos\" FROM %1 WHERE \"__parent\" = ?1 ORDER BY %2, \"__row\"")
                     .arg(table, order));
        if (!ok)
            return false;
    }
    return true;
}

bool SqliteStorage::readRows(int table, sqlite3_stmt* st, const RowVisitor& visit, const std::vector<int>* fields)
{
    const Tbl& ts = tables_[size_t(table)];
    const TableDef& def = *ts.def;
    // When fields is given, only those fields are read, in their order.
    const std::vector<int>& columns = fields ? *fields : ts.fields;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        StoredRow row;
        row.id = sqlite3_column_int64(st, 0);
        row.hasParent = sqlite3_column_type(st, 1) != SQLITE_NULL;
        row.parent = row.hasParent ? sqlite3_column_int64(st, 1) : 0;
        // A NULL __pos reads as -1.
        row.pos = sqlite3_column_type(st, 2) == SQLITE_NULL ? -1 : sqlite3_column_int(st, 2);
        // A full read sizes values to cover every field, stored or not, and puts each value at its
        // field index; a partial read sizes it to fields.size() and fills it in order.
        row.values.resize(fields ? int(fields->size()) : int(def.fields.size()));
        for (size_t k = 0; k < columns.size(); ++k) {
            const FieldDef& f = def.fields[size_t(columns[k])];
            bool fits = true;
            QVariant& value = row.values[fields ? int(k) : columns[k]];
            // The key columns take columns 0 to 2, so the k-th field read sits at column k + 3.
            value = readSqlValue(st, int(k) + 3, f.type, &fits);
            if (!fits) {
                // Nothing of a value of the wrong kind is taken, so that a copy salvaged from the row
                // holds it empty rather than guessed.
                value = QVariant();
                // The column's raw text goes into the misfit record, so what was stored can still
                // be shown.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, int(k) + 3));
                addMisfit(row, misfitText(def, row.id, f, QString::fromUtf8(text)));
            }
        }
        visit(row);
    }
    return rc == SQLITE_DONE || failSqlite();
}

// ---- the panel image: one row per block, the identity and time repeated on each ----

bool SqliteStorage::deletePanelImage(RowId installation)
{
    // With no table there is nothing to delete, and the call succeeds.
    bool has = false;
    if (!hasPanelImageTable(&has))
        return false;
    if (!has)
        return true;
    StatementPtr st = prepared("DELETE FROM \"__panel_image\" WHERE \"installation\" = ?1");
    if (!st)
        return failPanelImage();
    sqlite3_bind_int64(st.get(), 1, installation);
    return sqlite3_step(st.get()) == SQLITE_DONE || failPanelImage();
}

bool SqliteStorage::loadPanelImage(RowId installation, PanelImage& out)
{
    // Cleared first, so a missing table or a failure leaves out empty.
    out = PanelImage();
    bool has = false;
    if (!hasPanelImageTable(&has))
        return false;
    if (!has)
        return true;
    // substr keeps at most the first 1025 bytes of each block and LIMIT bounds the row count, so a
    // damaged file cannot make this read unbounded.
    StatementPtr st = prepared("SELECT \"step\", \"record\", substr(\"bytes\", 1, 1025), \"model\", "
                               "\"firmware\", \"time\" FROM \"__panel_image\" WHERE \"installation\" = ?1 "
                               "ORDER BY \"step\", \"record\" LIMIT 2049");
    if (!st)
        return failPanelImage();
    sqlite3_bind_int64(st.get(), 1, installation);
    PanelImage image;
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        // The first row past kMaxImageRows ends the read.
        if (++rows > kMaxImageRows) {
            image.blocks.insert({-1, -1}, QByteArray()); // marks the image as damaged for its checks
            // Treated as a normal end, so the partial image, marker included, is still returned.
            rc = SQLITE_DONE;
            break;
        }
        // Copies at most kMaxBlockBytes + 1 bytes of the fetched prefix.
        const int n = std::min(sqlite3_column_bytes(st.get(), 2), kMaxBlockBytes + 1);
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(st.get(), 2));
        image.blocks.insert({boundedInt(st.get(), 0), boundedInt(st.get(), 1)},
                            bytes ? QByteArray(bytes, n) : QByteArray());
        // Model, firmware and time are repeated on every row, so the values from the last row read
        // are the ones kept.
        image.model = boundedInt(st.get(), 3);
        const auto* fw = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 4));
        // Firmware text is cut to 256 characters.
        image.firmware = fw ? QString::fromUtf8(fw).left(256) : QString();
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 5));
        image.time = t ? QDateTime::fromString(QString::fromUtf8(t), Qt::ISODate) : QDateTime();
    }
    if (rc != SQLITE_DONE)
        return failPanelImage();
    out = std::move(image);
    return true;
}

bool SqliteStorage::writePanelImage(RowId installation, const PanelImage& image)
{
    // Creates the table on first use and then drops every block of this installation, so the image
    // is replaced as a whole, never merged.
    if (!exec(kCreateImageTable) || !deletePanelImage(installation))
        return false;
    StatementPtr st = prepared("INSERT INTO \"__panel_image\" (\"installation\", \"step\", \"record\", \"bytes\", "
                               "\"model\", \"firmware\", \"time\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    if (!st)
        return failPanelImage();
    const QByteArray firmware = image.firmware.toUtf8();
    // The time is stored as UTC ISO text, which loadPanelImage parses back with Qt::ISODate.
    const QByteArray time = image.time.toUTC().toString(Qt::ISODate).toUtf8();
    for (auto it = image.blocks.cbegin(); it != image.blocks.cend(); ++it) {
        sqlite3_stmt* s = st.get();
        // The guard resets and clears the statement after each block, before the next block is
        // bound.
        ResetGuard guard{s};
        sqlite3_bind_int64(s, 1, installation);
        sqlite3_bind_int(s, 2, it.key().first);
        sqlite3_bind_int(s, 3, it.key().second);
        sqlite3_bind_blob(s, 4, it.value().constData(), int(it.value().size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 5, image.model);
        sqlite3_bind_text(s, 6, firmware.constData(), int(firmware.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 7, time.constData(), int(time.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE)
            return failPanelImage();
    }
    return true;
}

// ---- the history: one row per entry, its changes as one text ----

bool SqliteStorage::appendHistory(const HistoryRecord& entry)
{
    if (!exec(kCreateHistoryTable))
        return false;
    // An aggregate without GROUP BY yields exactly one row even when the installation has no
    // entries, so the insert always takes place. A positive entry.id is used as given; otherwise
    // the number is one past the installation's highest, so with entries 1 to 4 it is 5 and with
    // none it is 1.
    StatementPtr st = prepared(
        "INSERT INTO \"__history\" (\"installation\", \"entry\", \"time\", \"who\", \"kind\", \"changes\", \"data\") "
        "SELECT ?1, CASE WHEN ?2 > 0 THEN ?2 ELSE COALESCE(MAX(\"entry\"), 0) + 1 END, ?3, ?4, ?5, ?6, ?7 "
        "FROM \"__history\" WHERE \"installation\" = ?1");
    if (!st)
        return failHistory();
    const QByteArray when = entry.when.toUtf8();
    const QByteArray who = entry.who.toUtf8();
    const QByteArray kind = entry.kind.toUtf8();
    sqlite3_bind_int64(st.get(), 1, entry.installation);
    sqlite3_bind_int64(st.get(), 2, entry.id);
    sqlite3_bind_text(st.get(), 3, when.constData(), int(when.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 4, who.constData(), int(who.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 5, kind.constData(), int(kind.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st.get(), 6, entry.changeCount);
    // The changes are bound as text into the data column, the column that readHistory reads them
    // back from.
    sqlite3_bind_text(st.get(), 7, entry.changes.constData(), int(entry.changes.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st.get()) == SQLITE_DONE || failHistory();
}

bool SqliteStorage::readHistory(RowId installation, qint64 fromId, qint64 toId, bool withChanges,
                                std::vector<HistoryRecord>& out)
{
    // Cleared first, so a missing table yields no entries and success.
    out.clear();
    bool has = false;
    if (!hasHistoryTable(&has))
        return false;
    if (!has)
        return true;
    // Without changes the data column is selected as NULL, so its text is never read and r.changes
    // stays empty.
    StatementPtr st = prepared(withChanges
                                   ? "SELECT \"entry\", \"time\", \"who\", \"kind\", \"changes\", \"data\" FROM "
                                     "\"__history\" WHERE \"installation\" = ?1 AND \"entry\" BETWEEN ?2 AND ?3 "
                                     "ORDER BY \"entry\""
                                   : "SELECT \"entry\", \"time\", \"who\", \"kind\", \"changes\", NULL FROM "
                                     "\"__history\" WHERE \"installation\" = ?1 AND \"entry\" BETWEEN ?2 AND ?3 "
                                     "ORDER BY \"entry\"");
    if (!st)
        return failHistory();
    sqlite3_bind_int64(st.get(), 1, installation);
    // BETWEEN includes both ends: fromId 3 and toId 5 return entries 3, 4 and 5, in that order.
    sqlite3_bind_int64(st.get(), 2, fromId);
    sqlite3_bind_int64(st.get(), 3, toId);
    auto text = [&st](int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), column));
        return t ? QString::fromUtf8(t) : QString();
    };
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        HistoryRecord r;
        r.installation = installation;
        r.id = sqlite3_column_int64(st.get(), 0);
        r.when = text(1);
        r.who = text(2);
        r.kind = text(3);
        r.changeCount = sqlite3_column_int(st.get(), 4);
        // A NULL data column gives a null pointer here, which leaves changes empty.
        if (const auto* d = static_cast<const char*>(sqlite3_column_blob(st.get(), 5)))
            r.changes = QByteArray(d, sqlite3_column_bytes(st.get(), 5));
        out.push_back(std::move(r));
    }
    return rc == SQLITE_DONE || failHistory();
}

bool SqliteStorage::deleteHistory(RowId installation, qint64 belowId)
{
    bool has = false;
    if (!hasHistoryTable(&has))
        return false;
    if (!has)
        return true;
    // Strictly below: belowId 10 removes the entries up to 9 and keeps 10.
    StatementPtr st = prepared("DELETE FROM \"__history\" WHERE \"installation\" = ?1 AND \"entry\" < ?2");
    if (!st)
        return failHistory();
    sqlite3_bind_int64(st.get(), 1, installation);
    sqlite3_bind_int64(st.get(), 2, belowId);
    return sqlite3_step(st.get()) == SQLITE_DONE || failHistory();
}

// ---- templates: one row per name, the values as one JSON text ----

bool SqliteStorage::loadTemplates(std::vector<TemplateRecord>& out)
{
    out.clear();
    bool has = false;
    if (!hasTable("__template", &has))
        return false;
    if (!has)
        return true;
    // The LIMIT bounds how many rows a damaged file can make this loop read.
    StatementPtr st = prepared("SELECT \"name\", \"model\", \"template_values\", \"saved_by\", \"saved_at\" "
                               "FROM \"__template\" ORDER BY \"name\" LIMIT 10001");
    if (!st)
        return failTemplates();
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        // Finding another row after kMaxTemplates fails the whole load as Damaged; out keeps the
        // rows read so far.
        if (out.size() >= size_t(kMaxTemplates))
            return fail(StoreError::Damaged, QStringLiteral("the template table __template holds more than %1 rows")
                                                 .arg(kMaxTemplates));
        auto text = [&](int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), column)));
        };
        TemplateRecord t;
        t.name = text(0);
        t.model = boundedInt(st.get(), 1);
        const int n = sqlite3_column_bytes(st.get(), 2);
        const auto* values = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
        // Keeps at most kMaxTemplateBytes + 1 bytes of the values text.
        t.values = values ? QByteArray(values, std::min(n, kMaxTemplateBytes + 1)) : QByteArray();
        t.savedBy = text(3).left(256);
        // Text that is not in ISO form gives an invalid QDateTime.
        t.savedAt = QDateTime::fromString(text(4), Qt::ISODate);
        out.push_back(std::move(t));
    }
    return rc == SQLITE_DONE || failTemplates();
}

bool SqliteStorage::writeTemplate(const TemplateRecord& t)
{
    if (!exec(kCreateTemplateTable))
        return false;
    StatementPtr st = prepared("INSERT OR REPLACE INTO \"__template\" (\"name\", \"model\", \"template_values\", "
                               "\"saved_by\", \"saved_at\") VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!st)
        return failTemplates();
    const QByteArray name = t.name.toUtf8();
    const QByteArray by = t.savedBy.toUtf8();
    // Stored as UTC ISO text, the form loadTemplates parses.
    const QByteArray at = t.savedAt.toUTC().toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(st.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st.get(), 2, t.model);
    sqlite3_bind_text(st.get(), 3, t.values.constData(), int(t.values.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 4, by.constData(), int(by.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 5, at.constData(), int(at.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st.get()) == SQLITE_DONE || failTemplates();
}

} // namespace

// Opens an existing file for reading and writing and returns a ready store, or null with *error
// and *why set; both pointers are written on every path, so neither may be null.
std::unique_ptr<Storage> openSqliteStorage(const QString& path, StoreError* error, QString* why)
{
    // Every refusal sets both outputs and returns null.
    auto refuse = [&](StoreError e, const QString& text) {
        *error = e;
        *why = text;
        return nullptr;
    };
    if (!QFileInfo(path).isFile())
        return refuse(StoreError::NotFound, QStringLiteral("no such file"));
    sqlite3* raw = nullptr;
    // Never SQLITE_OPEN_CREATE: a file that turns out not to be ours must stay as it is.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString text = sqliteMessage(raw);
        // sqlite3_open_v2 can hand back a handle even when opening fails, and that handle must
        // still be closed; its message is read first.
        sqlite3_close_v2(raw);
        return refuse(StoreError::NotADatabase, text);
    }
    // A statement waits up to kBusyWaitMs for another program's lock before it reports busy.
    sqlite3_busy_timeout(raw, kBusyWaitMs);
    // Set before validateLayout prepares anything, so the layout check also follows the stricter
    // rule.
    quotedNamesAreColumns(raw);
    QString text;
    const StoreError e = validateLayout(raw, &text);
    if (e != StoreError::None) {
        sqlite3_close_v2(raw);
        return refuse(e, text);
    }
    // From here on the store owns raw, so each refusal below closes the connection by destroying
    // the store.
    auto store = std::make_unique<SqliteStorage>(raw, QFileInfo(path).absoluteFilePath());
    char* msg = nullptr;
    // The journal mode is left as it is until the first write (see useRollbackJournal).
    if (sqlite3_exec(raw, "PRAGMA synchronous=FULL;", nullptr, nullptr, &msg) != SQLITE_OK) {
        text = msg ? QString::fromUtf8(msg) : sqliteMessage(raw);
        sqlite3_free(msg);
        return refuse(StoreError::Io, text);
    }
    if (!store->prepare())
        return refuse(store->error(), store->errorText());
    *error = StoreError::None;
    return store;
}

// Creates a database file at path holding every schema table, replacing any file already there; on
// failure it returns false with *why set.
bool createSqliteFile(const QString& path, QString* why)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        *why = QStringLiteral("cannot create folder %1").arg(info.absolutePath());
        return false;
    }
    // Built beside the target and moved over it in one step, so no half-made file is ever at path.
    const QString tmp = path + QStringLiteral(".new");
    // Removes what an earlier failed attempt left, the file and its journal, so the new file
    // starts empty.
    QFile::remove(tmp);
    QFile::remove(tmp + QStringLiteral("-journal"));
    // SQLite would create the file with the umask's rights; made first, it keeps 0600, and SQLite gives
    // its rollback journal the same rights.
    if (!createOwnerOnlyFile(tmp)) {
        *why = QStringLiteral("cannot create %1").arg(tmp);
        return false;
    }
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(tmp).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        *why = sqliteMessage(raw);
        sqlite3_close_v2(raw);
        return false;
    }
    quotedNamesAreColumns(raw);
    // The application id is set first and every table is created inside one transaction, so a
    // failing statement leaves no committed half-made schema.
    QByteArray ddl = QByteArrayLiteral("PRAGMA application_id=") + QByteArray::number(kApplicationId) + ";BEGIN;";
    for (const TableDef& def : schemaTables()) {
        // As INTEGER PRIMARY KEY, __row is the rowid itself, so lookups by row need no separate
        // index.
        QString cols = QStringLiteral("\"__row\" INTEGER PRIMARY KEY, \"__parent\" INTEGER, \"__pos\" INTEGER");
        for (int f : storedFields(def)) {
            const FieldDef& fd = def.fields[size_t(f)];
            cols += QStringLiteral(", ") + quoted(fd.name) + QLatin1Char(' ') + QLatin1String(sqlColumnType(fd.type));
        }
        ddl += QStringLiteral("CREATE TABLE %1 (%2);").arg(quoted(def.name), cols).toUtf8();
        // Every table gets an index on __parent, named by appending __parent to the table's name:
        // for example, table zone gets index zone__parent. readChildren, childKeys, siblings and
        // orphanCount all search by this column.
        ddl += QStringLiteral("CREATE INDEX %1 ON %2 (\"__parent\");")
                   .arg(quoted(def.name + QStringLiteral("__parent")), quoted(def.name))
                   .toUtf8();
    }
    ddl += "COMMIT;";
    char* msg = nullptr;
    const bool built = sqlite3_exec(raw, ddl.constData(), nullptr, nullptr, &msg) == SQLITE_OK;
    if (!built) {
        *why = msg ? QString::fromUtf8(msg) : sqliteMessage(raw);
        sqlite3_free(msg);
    }
    // Closed before the rename, so the built file is complete on disk when it moves.
    sqlite3_close_v2(raw);
    if (!built) {
        QFile::remove(tmp);
        return false;
    }
    // A rollback journal left by a crashed writer of the old file would be played into the new one.
    QFile::remove(path + QStringLiteral("-journal"));
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing.
    std::filesystem::rename(QFile::encodeName(tmp).toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        QFile::remove(tmp);
        *why = QString::fromStdString(ec.message());
        return false;
    }
    return true;
}

// Checks a file's layout without opening it for writing; the result is None only when every schema
// table matches, and why may be null.
StoreError checkSqliteFile(const QString& path, QString* why)
{
    if (!QFileInfo(path).isFile()) {
        if (why)
            *why = QStringLiteral("no such file");
        return StoreError::NotFound;
    }
    sqlite3* raw = nullptr;
    StoreError e = StoreError::None;
    // Opened read-only, so the check neither changes nor creates the file.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        if (why)
            *why = sqliteMessage(raw);
        e = StoreError::NotADatabase;
    } else {
        quotedNamesAreColumns(raw);
        e = validateLayout(raw, why);
    }
    // Closes on both paths; sqlite3_close_v2 does nothing when given a null handle.
    sqlite3_close_v2(raw);
    return e;
}

} // namespace qor
