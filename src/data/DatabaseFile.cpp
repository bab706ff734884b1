#include "data/DatabaseFile.h"

#include "data/DatabaseFileInternal.h"
#include "data/SqlValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

Q_LOGGING_CATEGORY(lcDbFile, "qor.data.file")

namespace qor
{

using namespace filedetail;

namespace
{

// Marks the files this program writes ("QOR1"); other SQLite tools show it with PRAGMA application_id.
constexpr int kApplicationId = 0x514F5231;

// Checks that every schema table is there with exactly its columns. Reads only.
DatabaseFile::Error validateLayout(sqlite3* db, QString* why)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &raw, nullptr) != SQLITE_OK) {
        if (why)
            *why = sqliteMessage(db);
        return DatabaseFile::Error::NotADatabase;
    }
    StatementPtr st(raw);
    // Reading the schema is the first access to the file's pages: a file that is not a database fails here.
    for (const TableDef& def : schemaTables()) {
        const QByteArray name = def.name.toUtf8();
        sqlite3_reset(st.get());
        sqlite3_bind_text(st.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        QSet<QString> columns;
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            columns.insert(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
        if (rc != SQLITE_DONE) {
            if (why)
                *why = sqliteMessage(db);
            return DatabaseFile::Error::NotADatabase;
        }
        QSet<QString> expected{QStringLiteral("__row"), QStringLiteral("__parent"), QStringLiteral("__pos")};
        for (int f : storedFields(def))
            expected.insert(def.fields[size_t(f)].name);
        if (columns != expected) {
            if (why) {
                *why = columns.isEmpty() ? QStringLiteral("table %1 is missing").arg(def.name)
                                         : QStringLiteral("columns of table %1 differ").arg(def.name);
            }
            return DatabaseFile::Error::LayoutMismatch;
        }
    }
    return DatabaseFile::Error::None;
}

} // namespace

DatabaseFile::DatabaseFile(QObject* parent) : QObject(parent) {}

DatabaseFile::~DatabaseFile()
{
    close();
}

bool DatabaseFile::fail(Error e, const QString& why)
{
    error_ = e;
    errorText_ = why;
    qCWarning(lcDbFile) << path_ << why;
    return false;
}

bool DatabaseFile::exec(const char* sqlText)
{
    char* msg = nullptr;
    if (sqlite3_exec(db_, sqlText, nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString why = msg ? QString::fromUtf8(msg) : sqliteMessage(db_);
        sqlite3_free(msg);
        return fail(Error::Io, why);
    }
    return true;
}

void DatabaseFile::probe(int point) const
{
    if (saveProbe_)
        saveProbe_(point);
}

bool DatabaseFile::create(const QString& path)
{
    close();
    error_ = Error::None;
    errorText_.clear();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(Error::Io, QStringLiteral("cannot create folder %1").arg(info.absolutePath()));
    // Built beside the target and moved over it in one step, so no half-made file is ever at path.
    const QString tmp = path + QStringLiteral(".new");
    QFile::remove(tmp);
    QFile::remove(tmp + QStringLiteral("-journal"));
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(tmp).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString why = sqliteMessage(raw);
        sqlite3_close_v2(raw);
        return fail(Error::Io, why);
    }
    db_ = raw;
    QByteArray ddl =
        QByteArrayLiteral("PRAGMA application_id=") + QByteArray::number(kApplicationId) + ";BEGIN;";
    for (const TableDef& def : schemaTables()) {
        QString cols =
            QStringLiteral("\"__row\" INTEGER PRIMARY KEY, \"__parent\" INTEGER, \"__pos\" INTEGER");
        for (int f : storedFields(def)) {
            const FieldDef& fd = def.fields[size_t(f)];
            cols += QStringLiteral(", ") + quoted(fd.name) + QLatin1Char(' ') +
                    QLatin1String(sqlColumnType(fd.type));
        }
        ddl += QStringLiteral("CREATE TABLE %1 (%2);").arg(quoted(def.name), cols).toUtf8();
        ddl += QStringLiteral("CREATE INDEX %1 ON %2 (\"__parent\");")
                   .arg(quoted(def.name + QStringLiteral("__parent")), quoted(def.name))
                   .toUtf8();
    }
    ddl += "COMMIT;";
    const bool built = exec(ddl.constData());
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (!built) {
        QFile::remove(tmp);
        return false;
    }
    // A rollback journal left by a crashed writer of the old file would be played into the new one.
    QFile::remove(path + QStringLiteral("-journal"));
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(tmp).toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        QFile::remove(tmp);
        return fail(Error::Io, QString::fromStdString(ec.message()));
    }
    return open(path);
}

DatabaseFile::Error DatabaseFile::check(const QString& path, QString* why)
{
    if (!QFileInfo(path).isFile()) {
        if (why)
            *why = QStringLiteral("no such file");
        return Error::NotFound;
    }
    sqlite3* raw = nullptr;
    Error e = Error::None;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        if (why)
            *why = sqliteMessage(raw);
        e = Error::NotADatabase;
    } else {
        e = validateLayout(raw, why);
    }
    sqlite3_close_v2(raw);
    return e;
}

bool DatabaseFile::open(const QString& path)
{
    close();
    error_ = Error::None;
    errorText_.clear();
    if (!QFileInfo(path).isFile())
        return fail(Error::NotFound, QStringLiteral("no such file"));
    sqlite3* raw = nullptr;
    // Never SQLITE_OPEN_CREATE: a file that turns out not to be ours must stay as it is.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        const QString why = sqliteMessage(raw);
        sqlite3_close_v2(raw);
        return fail(Error::NotADatabase, why);
    }
    db_ = raw;
    sqlite3_busy_timeout(db_, 5000);
    QString why;
    const Error e = validateLayout(db_, &why);
    if (e != Error::None) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return fail(e, why);
    }
    // A rollback journal (not WAL): the file alone always holds the last committed save, so a copy of it
    // is complete and other tools can read it as it is.
    if (!exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;") || !prepareTables()) {
        close();
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    sqlite3_stmt* raw2 = nullptr;
    sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &raw2, nullptr);
    StatementPtr gen(raw2);
    generation_ = gen && sqlite3_step(gen.get()) == SQLITE_ROW ? sqlite3_column_int64(gen.get(), 0) : 0;
    return true;
}

bool DatabaseFile::prepareTables()
{
    const auto& defs = schemaTables();
    tables_.clear();
    for (size_t i = 0; i < defs.size(); ++i) {
        auto ts = std::make_unique<TableSql>();
        ts->def = &defs[i];
        ts->index = int(i);
        ts->parentIndex = defs[i].parent.isEmpty() ? -1 : tableIndex(defs[i].parent);
        ts->fields = storedFields(defs[i]);
        ts->orderColumn = defs[i].orderField.isEmpty() ? QStringLiteral("_ID") : defs[i].orderField;
        ts->orderField = defs[i].fieldIndex(ts->orderColumn);
        tables_.push_back(std::move(ts));
    }
    for (auto& ts : tables_)
        if (ts->parentIndex >= 0)
            tables_[size_t(ts->parentIndex)]->children.push_back(ts->index);

    auto prepare = [this](StatementPtr& out, const QString& text) {
        sqlite3_stmt* raw = nullptr;
        const QByteArray utf8 = text.toUtf8();
        if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(raw);
            return fail(Error::Io, sqliteMessage(db_) + QStringLiteral(" in ") + text);
        }
        out.reset(raw);
        return true;
    };
    for (auto& ts : tables_) {
        const QString table = quoted(ts->def->name);
        QString cols = QStringLiteral("\"__row\", \"__parent\", \"__pos\"");
        QString marks = QStringLiteral("?, ?, ?");
        for (int f : ts->fields) {
            cols += QStringLiteral(", ") + quoted(ts->def->fields[size_t(f)].name);
            marks += QStringLiteral(", ?");
        }
        const QString order = quoted(ts->orderColumn);
        const bool ok =
            prepare(ts->selectAll, QStringLiteral("SELECT %1 FROM %2").arg(cols, table)) &&
            prepare(ts->selectByParent,
                    QStringLiteral("SELECT %1 FROM %2 WHERE \"__parent\" = ?1").arg(cols, table)) &&
            prepare(ts->upsert,
                    QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)").arg(table, cols, marks)) &&
            prepare(ts->remove, QStringLiteral("DELETE FROM %1 WHERE \"__row\" = ?1").arg(table)) &&
            prepare(ts->setPos,
                    QStringLiteral("UPDATE %1 SET \"__pos\" = ?2 WHERE \"__row\" = ?1").arg(table)) &&
            prepare(ts->childKeys,
                    QStringLiteral("SELECT \"__row\" FROM %1 WHERE \"__parent\" = ?1").arg(table)) &&
            prepare(ts->parentOf,
                    QStringLiteral("SELECT \"__parent\" FROM %1 WHERE \"__row\" = ?1").arg(table)) &&
            prepare(ts->maxKey, QStringLiteral("SELECT MAX(\"__row\") FROM %1").arg(table)) &&
            prepare(ts->siblingsInFile,
                    QStringLiteral(
                        "SELECT \"__row\", \"__pos\" FROM %1 WHERE \"__parent\" = ?1 ORDER BY %2, \"__row\"")
                        .arg(table, order));
        if (!ok)
            return false;
    }
    return true;
}

void DatabaseFile::close()
{
    for (auto& c : connections_)
        QObject::disconnect(c);
    connections_.clear();
    followed_ = nullptr;
    tables_.clear(); // finalizes the statements before the connection goes
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    loaded_.clear();
    generation_ = 0;
}

// ---- loading -------------------------------------------------------------------------------------------

namespace
{

std::unique_ptr<Row> readRow(sqlite3_stmt* st, const TableDef& def, const std::vector<int>& fields, int* pos)
{
    auto row = std::make_unique<Row>();
    row->id = sqlite3_column_int64(st, 0);
    row->parent = sqlite3_column_type(st, 1) == SQLITE_NULL ? 0 : sqlite3_column_int64(st, 1);
    *pos = sqlite3_column_type(st, 2) == SQLITE_NULL ? -1 : sqlite3_column_int(st, 2);
    row->values.resize(int(def.fields.size()));
    for (size_t k = 0; k < fields.size(); ++k)
        row->values[fields[k]] = readSqlValue(st, int(k) + 3, def.fields[size_t(fields[k])].type);
    return row;
}

} // namespace

bool DatabaseFile::readMaster(Database& db, const QSet<RowId>& skip)
{
    TableSql& ts = sql(0);
    Table& master = db.master();
    // New rows must never take a key the file already holds, loaded or not.
    for (auto& t : tables_) {
        sqlite3_stmt* st = t->maxKey.get();
        ResetGuard guard{st};
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            db.raiseRowIdFloor(t->index, sqlite3_column_int64(st, 0));
    }
    sqlite3_stmt* st = ts.selectAll.get();
    ResetGuard guard{st};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        int pos = -1;
        auto row = readRow(st, *ts.def, ts.fields, &pos);
        if (skip.contains(row->id) || master.rowById(row->id))
            continue;
        ts.filePos.insert(row->id, pos);
        master.adoptRow(std::move(row));
    }
    if (rc != SQLITE_DONE)
        return fail(Error::Io, sqliteMessage(db_));
    return true;
}

bool DatabaseFile::loadInstallation(Database& db, RowId installation)
{
    // The owners, table by table, whose nested rows are read next: what memory already holds (edits not
    // saved win over the file) merged with what the file holds, leaving out rows deleted but not saved.
    std::vector<QSet<RowId>> owners(tables_.size());
    owners[0].insert(installation);
    for (size_t t = 1; t < tables_.size(); ++t) {
        TableSql& ts = *tables_[t];
        Table& table = db.tableAt(int(t));
        const QSet<RowId>& parents = owners[size_t(ts.parentIndex)];
        if (parents.isEmpty())
            continue;
        const QSet<RowId>& deleted = db.changes(int(t)).deleted;
        sqlite3_stmt* st = ts.selectByParent.get();
        for (RowId p : parents) {
            ResetGuard guard{st};
            sqlite3_bind_int64(st, 1, p);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const RowId id = sqlite3_column_int64(st, 0);
                if (deleted.contains(id))
                    continue;
                if (table.rowById(id)) {
                    ts.filePos.insert(id, sqlite3_column_int(st, 2));
                    continue;
                }
                int pos = -1;
                auto row = readRow(st, *ts.def, ts.fields, &pos);
                ts.filePos.insert(id, pos);
                table.adoptRow(std::move(row));
            }
            if (rc != SQLITE_DONE)
                return fail(Error::Io, sqliteMessage(db_));
        }
        QSet<RowId>& mine = owners[t];
        for (const auto& r : table.allRows())
            if (parents.contains(r->parent))
                mine.insert(r->id);
    }
    loaded_.insert(installation);
    return true;
}

RowId DatabaseFile::installationOf(const Database& db, int tableIndex, RowId id) const
{
    auto& dbm = const_cast<Database&>(db);
    for (int depth = 0; depth < 16 && tableIndex >= 0; ++depth) {
        if (tableIndex == 0)
            return id;
        const Row* row = dbm.tableAt(tableIndex).rowById(id);
        if (!row)
            return 0;
        id = row->parent;
        tableIndex = tables_[size_t(tableIndex)]->parentIndex;
    }
    return 0;
}

QSet<RowId> DatabaseFile::dirtyInstallations(const Database& db) const
{
    QSet<RowId> dirty;
    for (size_t t = 1; t < tables_.size(); ++t)
        for (RowId id : db.changes(int(t)).upserted)
            dirty.insert(installationOf(db, int(t), id));
    return dirty;
}

void DatabaseFile::dropCleanInstallations(Database& db, RowId keep)
{
    QSet<RowId> drop;
    for (RowId l : std::as_const(loaded_))
        if (l != keep)
            drop.insert(l);
    if (drop.isEmpty())
        return;
    drop -= dirtyInstallations(db);
    if (drop.isEmpty())
        return;
    for (int c : tables_[0]->children)
        db.tableAt(c).dropRowsOfParents(drop);
    loaded_ -= drop;
    for (size_t t = 1; t < tables_.size(); ++t) {
        Table& table = db.tableAt(int(t));
        auto& fp = tables_[t]->filePos;
        for (auto it = fp.begin(); it != fp.end();)
            it = table.rowById(it.key()) ? std::next(it) : fp.erase(it);
    }
}

bool DatabaseFile::loadMaster(Database& db)
{
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    busy_ = true;
    db.master().dropAllRows();
    db.clearChanges();
    loaded_.clear();
    for (auto& ts : tables_)
        ts->filePos.clear();
    bool ok = readMaster(db, {});
    busy_ = false;
    follow(db);
    ok = ok && ensureCurrentLoaded(db);
    for (int t = 0; t < db.tableCount(); ++t)
        db.refreshView(db.tableAt(t));
    return ok;
}

void DatabaseFile::follow(Database& db)
{
    if (followed_ == &db)
        return;
    for (auto& c : connections_)
        QObject::disconnect(c);
    connections_.clear();
    followed_ = &db;
    Table* master = &db.master();
    connections_.push_back(connect(&db, &Database::currentChanged, this, [this, master](Table* t, int) {
        if (t == master)
            onMasterMoved();
    }));
    connections_.push_back(connect(&db, &Database::viewReset, this, [this, master](Table* t) {
        if (t == master)
            onMasterMoved();
    }));
    connections_.push_back(connect(&db, &QObject::destroyed, this, [this] {
        followed_ = nullptr;
        connections_.clear();
    }));
}

void DatabaseFile::onMasterMoved()
{
    if (busy_ || !followed_ || followed_->inBulk() || !isOpen())
        return;
    ensureCurrentLoaded(*followed_);
}

bool DatabaseFile::ensureCurrentLoaded(Database& db)
{
    if (!isOpen() || busy_)
        return isOpen();
    Table& master = db.master();
    const int cur = master.current();
    const RowId current = cur >= 0 ? master.rowId(cur) : 0;
    const int loadedBefore = loadedCount();
    busy_ = true;
    bool ok = true;
    bool loadedNow = false;
    if (current > 0 && !loaded_.contains(current)) {
        ok = loadInstallation(db, current);
        loadedNow = true;
    }
    dropCleanInstallations(db, current);
    busy_ = false;
    if (loadedNow || loadedCount() != loadedBefore) {
        for (int t = 1; t < db.tableCount(); ++t)
            db.refreshView(db.tableAt(t));
    }
    return ok;
}

bool DatabaseFile::openInstallation(Database& db, int masterPos)
{
    Table& master = db.master();
    if (masterPos < 0 || masterPos >= master.count())
        return false;
    master.setCurrent(masterPos);
    return ensureCurrentLoaded(db);
}

} // namespace qor
