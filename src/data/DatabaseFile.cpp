#include "data/DatabaseFile.h"

#include "data/DatabaseFileInternal.h"
#include "data/OwnerOnlyFiles.h"
#include "data/SqlValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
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
    // SQLite would create the file with the umask's rights; made first, it keeps 0600, and SQLite gives
    // its rollback journal the same rights.
    if (!createOwnerOnlyFile(tmp))
        return fail(Error::Io, QStringLiteral("cannot create %1").arg(tmp));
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
    sqlite3_busy_timeout(db_, kBusyWaitMs);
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
    generation_ = fileGeneration();
    return true;
}

qint64 DatabaseFile::fileGeneration() const
{
    if (!db_)
        return 0;
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &raw, nullptr);
    StatementPtr gen(raw);
    return gen && sqlite3_step(gen.get()) == SQLITE_ROW ? sqlite3_column_int64(gen.get(), 0) : 0;
}

bool DatabaseFile::inWriteSession() const
{
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

bool DatabaseFile::beginWriteSession(int waitMs)
{
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    if (inWriteSession())
        return true;
    sqlite3_busy_timeout(db_, std::max(0, waitMs));
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    if (rc != SQLITE_OK) {
        return fail((rc & 0xFF) == SQLITE_BUSY ? Error::Busy : Error::Io,
                    (rc & 0xFF) == SQLITE_BUSY ? kBusyText : sqliteMessage(db_));
    }
    // What is loaded from now on is what the save will build on.
    generation_ = fileGeneration();
    return true;
}

bool DatabaseFile::checkGeneration()
{
    const qint64 now = fileGeneration();
    if (now == generation_)
        return true;
    return fail(Error::Conflict, QStringLiteral("another program saved the file since it was read "
                                                "(save %1, now %2)")
                                     .arg(generation_)
                                     .arg(now));
}

bool DatabaseFile::readKeyFloors()
{
    keyFloor_.assign(tables_.size(), 0);
    for (auto& t : tables_) {
        sqlite3_stmt* st = t->maxKey.get();
        ResetGuard guard{st};
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            return fail(Error::Io, sqliteMessage(db_));
        if (sqlite3_column_type(st, 0) != SQLITE_NULL)
            keyFloor_[size_t(t->index)] = sqlite3_column_int64(st, 0);
    }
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

// More rows under one owner than any panel has (the event log excepted): the file was damaged elsewhere.
constexpr int kMaxRowsPerOwner = 1024;
// The first damages found are listed; more would only bury them.
constexpr int kDamageListed = 8;

// What a file written by another tool holds that this program never writes.
struct Damage {
    QStringList found;
    int count = 0;
    void add(const QString& what)
    {
        if (++count <= kDamageListed)
            found << what;
    }
    bool any() const { return count > 0; }
    QString text() const
    {
        QString t = found.join(QLatin1Char('\n'));
        if (count > kDamageListed)
            t += QStringLiteral("\n... %1 more").arg(count - kDamageListed);
        return t;
    }
};

std::unique_ptr<Row> readRow(sqlite3_stmt* st, const TableDef& def, const std::vector<int>& fields, int* pos,
                             Damage& damage)
{
    auto row = std::make_unique<Row>();
    row->id = sqlite3_column_int64(st, 0);
    row->parent = sqlite3_column_type(st, 1) == SQLITE_NULL ? 0 : sqlite3_column_int64(st, 1);
    *pos = sqlite3_column_type(st, 2) == SQLITE_NULL ? -1 : sqlite3_column_int(st, 2);
    if (row->id <= 0)
        damage.add(QStringLiteral("%1: row key %2 is not positive").arg(def.name).arg(row->id));
    if (def.parent.isEmpty() && sqlite3_column_type(st, 1) != SQLITE_NULL)
        damage.add(QStringLiteral("%1 row %2: an installation with an owner").arg(def.name).arg(row->id));
    row->values.resize(int(def.fields.size()));
    for (size_t k = 0; k < fields.size(); ++k) {
        const FieldDef& f = def.fields[size_t(fields[k])];
        bool fits = true;
        row->values[fields[k]] = readSqlValue(st, int(k) + 3, f.type, &fits);
        if (!fits) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, int(k) + 3));
            damage.add(QStringLiteral("%1 row %2: %3 holds \"%4\", not a value of its kind")
                           .arg(def.name)
                           .arg(row->id)
                           .arg(f.name, QString::fromUtf8(text).left(40)));
        }
    }
    return row;
}

} // namespace

bool DatabaseFile::readMaster(Database& db, const QSet<RowId>& skip)
{
    TableSql& ts = sql(0);
    Table& master = db.master();
    // New rows must never take a key the file already holds, loaded or not.
    if (!readKeyFloors())
        return false;
    for (auto& t : tables_)
        db.raiseRowIdFloor(t->index, keyFloor_[size_t(t->index)]);
    sqlite3_stmt* st = ts.selectAll.get();
    ResetGuard guard{st};
    Damage damage;
    std::vector<std::pair<std::unique_ptr<Row>, int>> rows;
    const int idField = ts.def->fieldIndex(u"_ID");
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        int pos = -1;
        rows.emplace_back(readRow(st, *ts.def, ts.fields, &pos, damage), pos);
    }
    if (rc != SQLITE_DONE)
        return fail(Error::Io, sqliteMessage(db_));
    if (damage.any())
        return fail(Error::Damaged, damage.text());
    // Two installations with one _ID (left by two programs that created installations at once): the later
    // row takes the next free number, a change saved with the next save and reported.
    repairs_.clear();
    QHash<int, RowId> owner;
    int highest = 0;
    for (const auto& [row, pos] : rows)
        highest = std::max(highest, row->values.value(idField).toInt());
    for (auto& [row, pos] : rows) {
        if (idField < 0 || row->values[idField].isNull())
            continue;
        const int id = row->values[idField].toInt();
        if (!owner.contains(id)) {
            owner.insert(id, row->id);
            continue;
        }
        row->values[idField] = ++highest;
        owner.insert(highest, row->id);
        repairs_.append({row->id, QStringLiteral("%1: row %2 had the _ID %3 of row %4; it is now %5")
                                      .arg(ts.def->name)
                                      .arg(row->id)
                                      .arg(id)
                                      .arg(owner.value(id))
                                      .arg(highest)});
    }
    for (auto& [row, pos] : rows) {
        if (skip.contains(row->id) || master.rowById(row->id))
            continue;
        ts.filePos.insert(row->id, pos);
        master.adoptRow(std::move(row));
    }
    for (const auto& [id, what] : std::as_const(repairs_)) {
        db.markChanged(0, id, false);
        qCWarning(lcDbFile) << path_ << what;
    }
    return true;
}

bool DatabaseFile::findOrphans()
{
    // Rows whose owner is gone belong to no installation and would never be shown: say so rather than
    // hide them. They stay in the file as they are.
    notes_.clear();
    for (const auto& [id, what] : std::as_const(repairs_))
        notes_ << what;
    for (auto& ts : tables_) {
        if (ts->parentIndex < 0)
            continue;
        // The owners named by the table (read from its __parent index), then only the rows of missing ones.
        const QString table = quoted(ts->def->name);
        const QString sqlText =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"__parent\" IS NULL OR \"__parent\" IN "
                           "(SELECT d.p FROM (SELECT DISTINCT \"__parent\" AS p FROM %1) AS d "
                           "WHERE NOT EXISTS (SELECT 1 FROM %2 AS o WHERE o.\"__row\" = d.p))")
                .arg(table, quoted(tables_[size_t(ts->parentIndex)]->def->name));
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, sqlText.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
            return fail(Error::Io, sqliteMessage(db_));
        StatementPtr st(raw);
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            return fail(Error::Io, sqliteMessage(db_));
        if (const qint64 orphans = sqlite3_column_int64(st.get(), 0); orphans > 0) {
            notes_ << QStringLiteral("%1: %2 rows belong to no row of %3 and are not shown")
                          .arg(ts->def->name)
                          .arg(orphans)
                          .arg(tables_[size_t(ts->parentIndex)]->def->name);
        }
    }
    for (const QString& n : std::as_const(notes_))
        qCWarning(lcDbFile) << path_ << n;
    return true;
}

bool DatabaseFile::loadInstallation(Database& db, RowId installation)
{
    // The owners, table by table, whose nested rows are read next: what memory already holds (edits not
    // saved win over the file) merged with what the file holds, leaving out rows deleted but not saved.
    // Rows are taken into memory only once the whole installation has been read without damage.
    const size_t n = tables_.size();
    std::vector<QSet<RowId>> owners(n);
    std::vector<std::vector<std::pair<std::unique_ptr<Row>, int>>> staged(n);
    Damage damage;
    owners[0].insert(installation);
    for (size_t t = 1; t < n; ++t) {
        TableSql& ts = *tables_[t];
        Table& table = db.tableAt(int(t));
        const QSet<RowId>& parents = owners[size_t(ts.parentIndex)];
        if (parents.isEmpty())
            continue;
        const QSet<RowId>& deleted = db.changes(int(t)).deleted;
        const int idField = ts.def->fieldIndex(u"_ID");
        const bool bounded = ts.def->name != QLatin1String("CDSet_Log");
        sqlite3_stmt* st = ts.selectByParent.get();
        QSet<RowId>& mine = owners[t];
        for (RowId p : parents) {
            ResetGuard guard{st};
            sqlite3_bind_int64(st, 1, p);
            int count = 0;
            QSet<int> ids;
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const RowId id = sqlite3_column_int64(st, 0);
                if (deleted.contains(id))
                    continue;
                if (bounded && ++count == kMaxRowsPerOwner + 1)
                    damage.add(QStringLiteral("%1: more than %2 rows under row %3")
                                   .arg(ts.def->name)
                                   .arg(kMaxRowsPerOwner)
                                   .arg(p));
                if (table.rowById(id)) {
                    ts.filePos.insert(id, sqlite3_column_int(st, 2));
                    continue;
                }
                int pos = -1;
                auto row = readRow(st, *ts.def, ts.fields, &pos, damage);
                if (bounded && idField >= 0 && !row->values[idField].isNull()) {
                    const int rowNumber = row->values[idField].toInt();
                    if (ids.contains(rowNumber))
                        damage.add(QStringLiteral("%1: two rows with _ID %2 under row %3")
                                       .arg(ts.def->name)
                                       .arg(rowNumber)
                                       .arg(p));
                    ids.insert(rowNumber);
                }
                mine.insert(id);
                staged[t].emplace_back(std::move(row), pos);
            }
            if (rc != SQLITE_DONE)
                return fail(Error::Io, sqliteMessage(db_));
        }
        for (const auto& r : table.allRows())
            if (parents.contains(r->parent))
                mine.insert(r->id);
    }
    if (damage.any()) {
        const Row* m = db.master().rowById(installation);
        const QString name = m ? m->values.value(db.master().fieldIndex(u"_NomeCliente")).toString() : QString();
        return fail(Error::Damaged, QStringLiteral("installation \"%1\" (row %2) is damaged:\n%3")
                                        .arg(name)
                                        .arg(installation)
                                        .arg(damage.text()));
    }
    for (size_t t = 1; t < n; ++t) {
        TableSql& ts = *tables_[t];
        Table& table = db.tableAt(int(t));
        for (auto& [row, pos] : staged[t]) {
            ts.filePos.insert(row->id, pos);
            table.adoptRow(std::move(row));
        }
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
    bool ok = readMaster(db, {}) && findOrphans();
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
    if (current > 0 && !loaded_.contains(current) && sql(0).filePos.contains(current) &&
        fileGeneration() != generation_) {
        // Another program saved the file since it was read: rows read now would not fit the keys in memory.
        // Read it all again with the edits laid over it; that loads the current installation too.
        return restorePending(db, pendingChanges(db));
    }
    const int loadedBefore = loadedCount();
    busy_ = true;
    bool ok = true;
    bool loadedNow = false;
    if (current > 0 && !loaded_.contains(current)) {
        // An installation not saved yet has nothing in the file; a row there under its key is someone else's.
        if (sql(0).filePos.contains(current))
            ok = loadInstallation(db, current);
        else
            loaded_.insert(current);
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
