#include "data/DatabaseFile.h"

#include "data/DatabaseFileInternal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <thread>

Q_LOGGING_CATEGORY(lcDbFile, "qor.data.file")

namespace qor
{

using namespace filedetail;

namespace
{

// The name others see as the holder of a lease: the OS user at this computer.
QString defaultHolder()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
#ifdef Q_OS_UNIX
    if (user.isEmpty())
        if (const passwd* pw = ::getpwuid(::geteuid()))
            user = QString::fromLocal8Bit(pw->pw_name);
#endif
    if (user.isEmpty())
        user = QStringLiteral("?");
    return user + QLatin1Char('@') + QSysInfo::machineHostName();
}

// How often held leases are renewed while the program runs; well under any sensible stale time.
constexpr int kLeaseRenewMs = 60 * 1000;

} // namespace

// The background search for rows whose owner is gone (see findOrphans).
struct DatabaseFile::OrphanCheck {
    quint64 run = 0;
    std::atomic<bool> cancel{false};
    QStringList found; // written by the thread, read once it has been joined
    std::thread thread;
};

DatabaseFile::DatabaseFile(QObject* parent)
    : QObject(parent), holder_(defaultHolder()), token_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

DatabaseFile::~DatabaseFile()
{
    close();
}

bool DatabaseFile::fail(Error e, const QString& why)
{
    error_ = e;
    errorText_ = why;
    // Whoever called shows the error; the log only keeps it for diagnosis.
    qCInfo(lcDbFile) << path_ << why;
    return false;
}

bool DatabaseFile::failFromStore()
{
    return fail(store_ ? store_->error() : Error::Io,
                store_ ? store_->errorText() : QStringLiteral("no database is open"));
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
    if (isServerLocation(path))
        return open(path);
    QString why;
    if (!createSqliteFile(path, &why))
        return fail(Error::Io, why);
    return open(path);
}

DatabaseFile::Error DatabaseFile::check(const QString& path, QString* why)
{
    if (!isServerLocation(path))
        return checkSqliteFile(path, why);
    StoreError e = StoreError::None;
    QString text;
    auto store = openPostgresStorage(path, &e, &text);
    if (why)
        *why = text;
    return store ? StoreError::None : e;
}

bool DatabaseFile::open(const QString& path)
{
    close();
    error_ = Error::None;
    errorText_.clear();
    StoreError e = StoreError::None;
    QString why;
    auto store = isServerLocation(path) ? openPostgresStorage(path, &e, &why) : openSqliteStorage(path, &e, &why);
    if (!store)
        return fail(e, why);
    return attach(std::move(store));
}

bool DatabaseFile::attach(std::unique_ptr<Storage> store)
{
    store_ = std::move(store);
    path_ = store_->location();
    prepareTables();
    if (!fileGeneration(generation_)) {
        const Error e = error_;
        const QString why = errorText_;
        close();
        return fail(e, why);
    }
    if (isShared()) {
        leaseTimer_ = new QTimer(this);
        leaseTimer_->setInterval(kLeaseRenewMs);
        connect(leaseTimer_, &QTimer::timeout, this, [this] {
            if (store_ && !leased_.isEmpty() && !store_->inTransaction())
                store_->renewLeases(leased_, token_);
        });
        leaseTimer_->start();
    }
    return true;
}

bool DatabaseFile::fileGeneration(qint64& out)
{
    if (!store_)
        return fail(Error::Io, QStringLiteral("no database file is open"));
    return store_->generation(out) || failFromStore();
}

bool DatabaseFile::inWriteSession() const
{
    return store_ && store_->inTransaction();
}

bool DatabaseFile::beginWriteSession(int waitMs)
{
    if (!isOpen())
        return fail(Error::Io, QStringLiteral("no database file is open"));
    if (inWriteSession())
        return true;
    if (!store_->begin(waitMs))
        return failFromStore();
    // What is loaded from now on is what the save will build on.
    if (!fileGeneration(generation_)) {
        store_->rollback();
        return false;
    }
    return true;
}

bool DatabaseFile::checkGeneration()
{
    qint64 now = 0;
    if (!fileGeneration(now))
        return false;
    if (now == generation_)
        return true;
    return fail(Error::Conflict, QStringLiteral("another program saved the file since it was read "
                                                "(save %1, now %2)")
                                     .arg(generation_)
                                     .arg(now));
}

bool DatabaseFile::readKeyFloors()
{
    std::vector<RowId> keys;
    if (!store_->maxKeys(keys))
        return failFromStore();
    keyFloor_ = std::move(keys);
    return true;
}

void DatabaseFile::deferKeyFloors(Database& db)
{
    keyFloor_.clear();
    db.setBeforeFirstNewKey([this, &db] { ensureKeyFloors(db); });
}

bool DatabaseFile::ensureKeyFloors(Database& db)
{
    if (!keyFloor_.empty() || !store_)
        return true;
    db.setBeforeFirstNewKey({});
    const bool read = readKeyFloors();
    if (!read) {
        // What memory has seen stands in; a new row's key that someone else holds after all is then
        // found at the save, whose edits are laid over the newer state (Conflict).
        qCWarning(lcDbFile) << "the keys in use could not be read:" << errorText_;
        keyFloor_.resize(tables_.size());
        for (size_t t = 0; t < tables_.size(); ++t)
            keyFloor_[t] = db.rowIdFloor(int(t));
    }
    for (auto& t : tables_)
        db.raiseRowIdFloor(t->index, keyFloor_[size_t(t->index)]);
    return read;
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
        ts->orderColumn = orderColumn(defs[i]);
        ts->orderField = defs[i].fieldIndex(ts->orderColumn);
        tables_.push_back(std::move(ts));
    }
    for (auto& ts : tables_)
        if (ts->parentIndex >= 0)
            tables_[size_t(ts->parentIndex)]->children.push_back(ts->index);
    registerFields_.clear();
    for (const QString& name : registerFieldNames()) {
        const int f = defs[0].fieldIndex(name);
        if (f < 0)
            unknownSchemaName(defs[0].name, name);
        registerFields_.push_back(f);
    }
    std::sort(registerFields_.begin(), registerFields_.end());
    return true;
}

const QStringList& DatabaseFile::registerFieldNames()
{
    // The register list's columns and what the register window shows of the selected installation.
    static const QStringList names{QStringLiteral("_ID"),           QStringLiteral("_NomeCliente"),
                                   QStringLiteral("_TelTelegestione"), QStringLiteral("_PswTeleGestione"),
                                   QStringLiteral("_IDCentrale"),    QStringLiteral("_TipoCentrale"),
                                   QStringLiteral("_IndirizzoCliente"), QStringLiteral("_Nota")};
    return names;
}


void DatabaseFile::close()
{
    stopOrphanCheck();
    historyNotes_.clear();
    adoptedHistory_.clear();
    for (auto& c : connections_)
        QObject::disconnect(c);
    connections_.clear();
    if (followed_) {
        followed_->setRowCompleter({});
        followed_->setBeforeFirstNewKey({});
        followed_->setEditGuard({});
    }
    followed_ = nullptr;
    summaryOnly_.clear();
    damaged_.clear();
    refused_ = 0;
    if (store_ && !leased_.isEmpty()) {
        if (store_->inTransaction())
            store_->rollback();
        store_->releaseLeases(leased_, token_);
    }
    delete leaseTimer_;
    leaseTimer_ = nullptr;
    tables_.clear();
    store_.reset();
    path_.clear();
    loaded_.clear();
    leased_.clear();
    heldElsewhere_.clear();
    refusedBy_ = {};
    takenOver_ = {};
    baseVersion_.clear();
    generation_ = 0;
}

InstallationState DatabaseFile::takeTakenOverLease()
{
    return std::exchange(takenOver_, InstallationState());
}

QString DatabaseFile::readOnlyReason(RowId installation) const
{
    const auto it = heldElsewhere_.constFind(installation);
    if (it == heldElsewhere_.cend())
        return {};
    return heldByText(*it) + QStringLiteral("; it is read-only here");
}

// ---- a shared server: versions and leases ----------------------------------------------------------------

void DatabaseFile::readVersions()
{
    if (!isShared())
        return;
    QHash<RowId, qint64> now;
    if (!store_->versions(now))
        return;
    // Installations in memory keep the version they were read at: their edits build on that.
    QSet<RowId> keep = loaded_;
    if (followed_)
        keep += dirtyInstallations(*followed_);
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!keep.contains(it.key()) || !baseVersion_.contains(it.key()))
            baseVersion_.insert(it.key(), it.value());
}

bool DatabaseFile::holdForEditing(RowId installation)
{
    error_ = Error::None;
    // An installation not saved yet is nobody else's.
    if (!store_ || !sql(0).filePos.contains(installation))
        return true;
    return takeLease(installation);
}

bool DatabaseFile::takeLease(RowId installation)
{
    if (!isShared() || installation <= 0)
        return true;
    bool taken = false;
    InstallationState held;
    if (!store_->takeLease(installation, holder_, LeaseProcess::current(token_), leaseStaleSeconds_, &taken, &held))
        return failFromStore();
    if (taken) {
        leased_.insert(installation);
        heldElsewhere_.remove(installation);
        if (held.leaseSince.isValid() || !held.leaseHolder.isEmpty()) {
            takenOver_ = held;
            qCInfo(lcDbFile) << leaseHolderText(held, QStringLiteral("?")) << "held installation" << installation
                             << "since" << held.leaseSince
                             << (held.leaseHolderGone ? "and its program is gone" : "without using it")
                             << "; the lease was taken over";
        }
        return true;
    }
    heldElsewhere_.insert(installation, held);
    return true;
}

void DatabaseFile::releaseLeases(const QSet<RowId>& installations)
{
    QSet<RowId> mine = installations & leased_;
    for (RowId r : installations)
        heldElsewhere_.remove(r);
    if (mine.isEmpty() || !store_)
        return;
    leased_ -= mine;
    if (!store_->inTransaction())
        store_->releaseLeases(mine, token_);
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

// summary: the stored row holds only the table's summary fields (Storage::readColumns).
std::unique_ptr<Row> takeRow(StoredRow& stored, const TableDef& def, Damage& damage, bool summary = false)
{
    auto row = std::make_unique<Row>();
    row->id = stored.id;
    row->parent = stored.parent;
    row->values = std::move(stored.values);
    row->summary = summary;
    if (row->id <= 0)
        damage.add(QStringLiteral("%1: row key %2 is not positive").arg(def.name).arg(row->id));
    if (def.parent.isEmpty() && stored.hasParent)
        damage.add(QStringLiteral("%1 row %2: an installation with an owner").arg(def.name).arg(row->id));
    if (!stored.misfit.isEmpty())
        for (const QString& what : stored.misfit.split(QLatin1Char('\n')))
            damage.add(what);
    return row;
}

// An installation's row for the register. What is wrong in it stays with that installation (it cannot be
// opened, the others can); only a key that cannot name it is damage of the whole file.
std::unique_ptr<Row> takeMasterRow(StoredRow& stored, const TableDef& def, Damage& fileDamage,
                                   QHash<RowId, QString>& damaged)
{
    if (stored.id <= 0)
        return takeRow(stored, def, fileDamage, true);
    Damage own;
    auto row = takeRow(stored, def, own, true);
    row->parent = 0; // an installation with an owner is listed, as damaged, with the others
    if (own.any())
        damaged.insert(row->id, own.text());
    return row;
}

} // namespace

bool DatabaseFile::failDamaged(RowId installation, const QString& found)
{
    damaged_.insert(installation, found);
    QString name;
    if (followed_) {
        const Table& master = followed_->master();
        if (const Row* m = master.rowById(installation))
            name = master.fieldValue(*m, master.fieldIndex(u"_NomeCliente")).toString();
    }
    return fail(Error::Damaged,
                QStringLiteral("installation \"%1\" (row %2) is damaged:\n%3").arg(name).arg(installation).arg(found));
}

bool DatabaseFile::completeMasterRow(const Table& master, Row& row, bool salvage)
{
    if (!summaryOnly_.contains(row.id))
        return true;
    if (!store_)
        return fail(Error::Io, QStringLiteral("no database file is open"));
    const TableDef& def = *sql(0).def;
    Damage damage;
    std::unique_ptr<Row> whole;
    if (!store_->readRow(0, row.id, [&](StoredRow& stored) { whole = takeRow(stored, def, damage); }))
        return failFromStore();
    if (damage.any() && !salvage)
        return failDamaged(row.id, damage.text());
    summaryOnly_.remove(row.id);
    // Gone from the file: nothing more to read, the other values stay empty.
    QVector<QVariant> values = whole ? std::move(whole->values) : QVector<QVariant>();
    values.resize(master.fieldCount());
    // The register's columns stay as they are in memory: they may hold edits.
    for (int f : registerFields_)
        values[f] = master.fieldValue(row, f);
    row.values = std::move(values);
    row.summary = false;
    return true;
}

bool DatabaseFile::readMaster(Database& db, const QSet<RowId>& skip)
{
    TableSql& ts = sql(0);
    Table& master = db.master();
    // New rows must never take a key the file already holds, loaded or not. A server is asked when the
    // first new row is made (or a save or the journal needs them): over dozens of tables that question
    // costs more than the list itself.
    if (isShared()) {
        deferKeyFloors(db);
    } else {
        if (!readKeyFloors())
            return false;
        for (auto& t : tables_)
            db.raiseRowIdFloor(t->index, keyFloor_[size_t(t->index)]);
    }
    Damage damage;
    std::vector<std::pair<std::unique_ptr<Row>, int>> rows;
    const int idField = ts.def->fieldIndex(u"_ID");
    // Only the register's columns: the rest of a row is read when its installation is opened or edited.
    master.setSummaryFields(registerFields_);
    const bool read = store_->readColumns(0, registerFields_, [&](StoredRow& stored) {
        const int pos = stored.pos;
        rows.emplace_back(takeMasterRow(stored, *ts.def, damage, damaged_), pos);
    });
    if (!read)
        return failFromStore();
    if (damage.any())
        return fail(Error::Damaged, damage.text());
    // Two installations with one _ID (left by two programs that created installations at once): the later
    // row takes the next free number, a change saved with the next save and reported.
    repairs_.clear();
    QHash<int, RowId> owner;
    int highest = 0;
    for (const auto& [row, pos] : rows)
        highest = std::max(highest, master.fieldValue(*row, idField).toInt());
    for (auto& [row, pos] : rows) {
        if (idField < 0 || master.fieldValue(*row, idField).isNull())
            continue;
        const int id = master.fieldValue(*row, idField).toInt();
        if (!owner.contains(id)) {
            owner.insert(id, row->id);
            continue;
        }
        master.setFieldValue(*row, idField, ++highest);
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
        summaryOnly_.insert(row->id);
        master.adoptRow(std::move(row));
    }
    for (const auto& [id, what] : std::as_const(repairs_)) {
        // A repaired row is saved whole: read the rest of it first.
        if (Row* r = master.rowById(id); r && !completeMasterRow(master, *r))
            return false;
        db.markChanged(0, id, false);
        qCInfo(lcDbFile) << path_ << what; // shown among the notes
    }
    return true;
}

bool DatabaseFile::refreshMaster(Database& db)
{
    if (!isShared() || busy_ || inWriteSession() || db.inBulk())
        return true;
    error_ = Error::None;
    TableSql& ts = sql(0);
    Table& master = db.master();
    const Database::Changes& changes = db.changes(0);
    const QSet<RowId> keep = loaded_ + dirtyInstallations(db) + changes.upserted;
    std::vector<RowId> now;
    if (!store_->maxKeys(now))
        return failFromStore();
    // New rows from now on take keys above everything the server holds; keyFloor_ stays what the edits
    // made so far build on.
    for (auto& t : tables_)
        db.raiseRowIdFloor(t->index, now[size_t(t->index)]);
    Damage damage;
    std::vector<std::pair<std::unique_ptr<Row>, int>> fresh;
    QSet<RowId> seen;
    master.setSummaryFields(registerFields_);
    const bool read = store_->readColumns(0, registerFields_, [&](StoredRow& stored) {
        seen.insert(stored.id);
        if (keep.contains(stored.id) || changes.deleted.contains(stored.id))
            return;
        const int pos = stored.pos;
        fresh.emplace_back(takeMasterRow(stored, *ts.def, damage, damaged_), pos);
    });
    if (!read)
        return failFromStore();
    if (damage.any())
        return fail(Error::Damaged, damage.text());
    busy_ = true;
    bool changed = false;
    for (auto& [row, pos] : fresh) {
        ts.filePos.insert(row->id, pos);
        // The rest of a row not kept in memory may be outdated now: it is read again when needed.
        summaryOnly_.insert(row->id);
        if (Row* r = master.rowById(row->id)) {
            for (int f : registerFields_) {
                const QVariant& was = master.fieldValue(*r, f);
                const QVariant& newest = master.fieldValue(*row, f);
                if (was != newest || was.isNull() != newest.isNull()) {
                    master.setFieldValue(*r, f, newest);
                    changed = true;
                }
            }
            continue;
        }
        master.adoptRow(std::move(row));
        changed = true;
    }
    QSet<RowId> gone;
    for (const auto& r : master.allRows())
        if (!seen.contains(r->id) && ts.filePos.contains(r->id) && !keep.contains(r->id))
            gone.insert(r->id);
    master.dropRows(gone);
    for (RowId id : std::as_const(gone)) {
        ts.filePos.remove(id);
        summaryOnly_.remove(id);
        baseVersion_.remove(id);
    }
    readVersions();
    busy_ = false;
    if (changed || !gone.isEmpty()) {
        master.invalidateView();
        db.refreshView(master);
    }
    return true;
}

namespace
{

QString orphanNote(const QString& table, qint64 orphans, const QString& owner)
{
    return QStringLiteral("%1: %2 rows belong to no row of %3 and are not shown").arg(table).arg(orphans).arg(owner);
}

} // namespace

bool DatabaseFile::findOrphans()
{
    // Rows whose owner is gone belong to no installation and would never be shown: say so rather than
    // hide them. They stay in the file as they are.
    stopOrphanCheck();
    notes_.clear();
    for (const auto& [id, what] : std::as_const(repairs_))
        notes_ << what;
    if (!isShared()) {
        for (const QString& n : std::as_const(notes_))
            qCInfo(lcDbFile) << path_ << n;
        startOrphanCheck();
        return true;
    }
    for (auto& ts : tables_) {
        if (ts->parentIndex < 0)
            continue;
        qint64 orphans = 0;
        if (!store_->orphanCount(ts->index, orphans))
            return failFromStore();
        if (orphans > 0)
            notes_ << orphanNote(ts->def->name, orphans, tables_[size_t(ts->parentIndex)]->def->name);
    }
    // The windows and qorctl show the notes themselves.
    for (const QString& n : std::as_const(notes_))
        qCInfo(lcDbFile) << path_ << n;
    return true;
}

void DatabaseFile::startOrphanCheck()
{
    struct Job {
        int index;
        QString table;
        QString owner;
    };
    std::vector<Job> jobs;
    for (const auto& ts : tables_)
        if (ts->parentIndex >= 0)
            jobs.push_back({ts->index, ts->def->name, tables_[size_t(ts->parentIndex)]->def->name});
    auto check = std::make_unique<OrphanCheck>();
    check->run = ++orphanCheckRuns_;
    OrphanCheck* c = check.get();
    // A connection of its own, reading only: the file's own stays free for the user's work. The thread is
    // joined before this object goes, so the result can be posted to it.
    c->thread = std::thread([this, c, path = path_, jobs = std::move(jobs)] {
        StoreError e = StoreError::None;
        QString why;
        std::unique_ptr<Storage> store = openSqliteStorage(path, &e, &why);
        for (const Job& j : jobs) {
            if (!store || c->cancel)
                break;
            qint64 orphans = 0;
            if (!store->orphanCount(j.index, orphans)) {
                why = store->errorText();
                break;
            }
            if (orphans > 0)
                c->found << orphanNote(j.table, orphans, j.owner);
        }
        if (!why.isEmpty())
            qCWarning(lcDbFile) << path << "rows without an owner could not be looked for:" << why;
        store.reset();
        const quint64 run = c->run;
        QMetaObject::invokeMethod(this, [this, run] { finishOrphanCheck(run); }, Qt::QueuedConnection);
    });
    orphanCheck_ = std::move(check);
}

void DatabaseFile::finishOrphanCheck(quint64 run)
{
    if (!orphanCheck_ || orphanCheck_->run != run)
        return; // a search given up by a close or another load
    const std::unique_ptr<OrphanCheck> check = std::move(orphanCheck_);
    check->thread.join();
    notes_ += check->found;
    for (const QString& n : std::as_const(check->found))
        qCInfo(lcDbFile) << path_ << n;
    emit consistencyChecked(check->found);
}

void DatabaseFile::waitForConsistencyCheck()
{
    if (orphanCheck_)
        finishOrphanCheck(orphanCheck_->run);
}

void DatabaseFile::stopOrphanCheck()
{
    if (!orphanCheck_)
        return;
    orphanCheck_->cancel = true;
    orphanCheck_->thread.join();
    orphanCheck_.reset();
}

bool DatabaseFile::loadInstallation(Database& db, RowId installation, bool salvage)
{
    // The owners, table by table, whose nested rows are read next: what memory already holds (edits not
    // saved win over the file) merged with what the file holds, leaving out rows deleted but not saved.
    // Rows are taken into memory only once the whole installation has been read without damage.
    const size_t n = tables_.size();
    std::vector<QSet<RowId>> owners(n);
    std::vector<std::vector<std::pair<std::unique_ptr<Row>, int>>> staged(n);
    Damage damage;
    if (Row* m = db.master().rowById(installation); m && !completeMasterRow(db.master(), *m, salvage))
        return false;
    owners[0].insert(installation);
    // Nesting level by level (owners come before their nested tables in schema order), every table of a
    // level read in one request: a server answers a level in one round trip.
    std::vector<int> level(n, 0);
    std::vector<int> idField(n, -1);
    std::vector<char> bounded(n, 1);
    for (size_t t = 1; t < n; ++t) {
        level[t] = level[size_t(tables_[t]->parentIndex)] + 1;
        idField[t] = tables_[t]->def->fieldIndex(u"_ID");
        bounded[t] = tables_[t]->def->name != QLatin1String("CDSet_Log");
    }
    std::vector<QHash<RowId, int>> counts(n);
    std::vector<QHash<RowId, QSet<int>>> ids(n);
    auto take = [&](int tableIndex, StoredRow& stored) {
        const size_t t = size_t(tableIndex);
        TableSql& ts = *tables_[t];
        const RowId id = stored.id;
        const RowId p = stored.parent;
        if (db.changes(tableIndex).deleted.contains(id))
            return;
        // A salvage keeps what can be kept: a row too many, without a key or repeating an _ID is left out.
        if (bounded[t] && ++counts[t][p] > kMaxRowsPerOwner) {
            if (counts[t][p] == kMaxRowsPerOwner + 1)
                damage.add(QStringLiteral("%1: more than %2 rows under row %3").arg(ts.def->name).arg(kMaxRowsPerOwner).arg(p));
            if (salvage)
                return;
        }
        if (db.tableAt(tableIndex).rowById(id)) {
            ts.filePos.insert(id, stored.pos);
            return;
        }
        const int pos = stored.pos;
        auto row = takeRow(stored, *ts.def, damage);
        if (salvage && row->id <= 0)
            return;
        if (bounded[t] && idField[t] >= 0 && !row->values[idField[t]].isNull()) {
            const int rowNumber = row->values[idField[t]].toInt();
            QSet<int>& seen = ids[t][p];
            if (seen.contains(rowNumber)) {
                damage.add(QStringLiteral("%1: two rows with _ID %2 under row %3").arg(ts.def->name).arg(rowNumber).arg(p));
                if (salvage)
                    return;
            }
            seen.insert(rowNumber);
        }
        owners[t].insert(id);
        staged[t].emplace_back(std::move(row), pos);
    };
    for (int depth = 1;; ++depth) {
        std::vector<Storage::ChildRead> reads;
        bool deeper = false;
        for (size_t t = 1; t < n; ++t) {
            deeper = deeper || level[t] >= depth;
            const QSet<RowId>& parents = owners[size_t(tables_[t]->parentIndex)];
            if (level[t] == depth && !parents.isEmpty())
                reads.push_back({int(t), std::vector<RowId>(parents.begin(), parents.end())});
        }
        if (!deeper)
            break;
        if (!store_->readChildTables(reads, take))
            return failFromStore();
        for (const Storage::ChildRead& r : reads) {
            const size_t t = size_t(r.table);
            const QSet<RowId>& parents = owners[size_t(tables_[t]->parentIndex)];
            for (const auto& row : db.tableAt(r.table).allRows())
                if (parents.contains(row->parent))
                    owners[t].insert(row->id);
        }
    }
    if (damage.any()) {
        if (!salvage)
            return failDamaged(installation, damage.text());
        // What the master row's summary already showed stays named with the rest.
        const QString before = damaged_.value(installation);
        damaged_.insert(installation, before.isEmpty() || damage.text().contains(before)
                                          ? damage.text()
                                          : before + QLatin1Char('\n') + damage.text());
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
    releaseLeases(drop);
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
    summaryOnly_.clear();
    for (auto& ts : tables_)
        ts->filePos.clear();
    baseVersion_.clear();
    damaged_.clear();
    bool ok = readMaster(db, {}) && findOrphans();
    readVersions();
    busy_ = false;
    follow(db);
    // A damaged installation under the cursor stays unread; the file opens for the others.
    if (ok && !settleCursor(db, !readsOnOpenOnly() && loadCurrentAtOpen_))
        ok = error_ == Error::Damaged;
    // The views learn of the new rows; that is no move of the cursor, so nothing more is read.
    busy_ = true;
    for (int t = 0; t < db.tableCount(); ++t)
        db.refreshView(db.tableAt(t));
    busy_ = false;
    return ok;
}

void DatabaseFile::follow(Database& db)
{
    if (followed_ == &db)
        return;
    for (auto& c : connections_)
        QObject::disconnect(c);
    connections_.clear();
    if (followed_) {
        followed_->setRowCompleter({});
        followed_->setBeforeFirstNewKey({});
        followed_->setEditGuard({});
    }
    followed_ = &db;
    Table* master = &db.master();
    // What someone else has open is read-only here: the user's edits in it are refused.
    // So is a damaged installation, read only to be copied out.
    db.setEditGuard([this](const Table& table, RowId row) {
        if ((heldElsewhere_.isEmpty() && damaged_.isEmpty()) || !followed_)
            return true;
        const RowId installation = installationOf(*followed_, table.index(), row);
        return !heldElsewhere_.contains(installation) && !damaged_.contains(installation);
    });
    // A master row is whole before it becomes current or changes.
    db.setRowCompleter([this, master](Table& table, Row& row) {
        if (&table == master && summaryOnly_.contains(row.id) && !completeMasterRow(*master, row))
            qCWarning(lcDbFile) << "installation" << row.id << "could not be read whole:" << errorText_;
    });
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
    settleCursor(*followed_, !readsOnOpenOnly());
}

bool DatabaseFile::ensureCurrentLoaded(Database& db)
{
    return settleCursor(db, true);
}

bool DatabaseFile::settleCursor(Database& db, bool readCurrent)
{
    if (!isOpen() || busy_)
        return isOpen();
    Table& master = db.master();
    const int cur = master.current();
    const RowId current = cur >= 0 ? master.rowId(cur) : 0;
    readCurrent = readCurrent && current > 0 && !loaded_.contains(current);
    const bool inFile = readCurrent && sql(0).filePos.contains(current);
    qint64 now = generation_;
    if (inFile && !fileGeneration(now))
        return false;
    if (inFile && now != generation_) {
        if (isShared() && !db.hasChanges()) {
            // On a server others save all the time. Nothing here builds on the old state: take the new
            // key floors and read the installation as it is now.
            generation_ = now;
            if (!readKeyFloors())
                return false;
            for (auto& t : tables_)
                db.raiseRowIdFloor(t->index, keyFloor_[size_t(t->index)]);
            readVersions();
        } else {
            // Another program saved the file since it was read: rows read now would not fit the keys in
            // memory. Read it all again with the edits laid over it; that loads the current installation too.
            return restorePending(db, pendingChanges(db));
        }
    }
    const int loadedBefore = loadedCount();
    busy_ = true;
    bool ok = true;
    bool loadedNow = false;
    if (readCurrent) {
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

bool DatabaseFile::salvageInstallation(Database& db, int masterPos)
{
    Table& master = db.master();
    if (masterPos < 0 || masterPos >= master.count())
        return false;
    master.setCurrent(masterPos);
    const RowId installation = master.rowId(masterPos);
    if (!damaged_.contains(installation) || loaded_.contains(installation))
        return ensureCurrentLoaded(db);
    busy_ = true;
    const bool ok = loadInstallation(db, installation, true);
    busy_ = false;
    for (int t = 1; t < db.tableCount(); ++t)
        db.refreshView(db.tableAt(t));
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
