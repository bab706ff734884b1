// The database with a large register: N installations of model 3, each with a full event log of 1,001
// rows, in an SQLite file and (with --server) on a PostgreSQL server. Measures, in a fresh process per
// register size: opening the register (its list, as the register reads it), opening one installation,
// saving after one field was edited, and the peak memory of the client.
// Goals: open an installation < 150 ms, that save < 300 ms (file) / < 150 ms (server), client memory
// < 300 MB (file) / < 100 MB (server), none growing with N.
//
// usage: bench_database [--server] [--server-only] [--at URI] [N ...]   (default: 100 1000)
//   --server       also on a throwaway local PostgreSQL cluster (started and stopped by the bench)
//   --server-only  only the server
//   --at URI       only the server at URI, an empty database there filled with the first N installations
//                  and kept for the next run (which measures what it finds there)
//   --keep DIR     the files in DIR (register-N.cds), built when missing and kept for the next run

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/FieldRules.h"
#include "data/LocalTimeZone.h"
#include "data/NewInstallation.h"
#include "data/Register.h"
#include "data/Settings.h"
#include "data/TransferFlags.h"
#include "link/LinkController.h"
#include "panel-sim/FactoryImage.h"
#include "panel-sim/SimDirectTransport.h"
#include "panel-sim/SimPanel.h"
#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferObserver.h"
#include "server/PgTestCluster.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace qor;

namespace
{

constexpr int kLogRows = 1001;

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

long peakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// One installation with its defaults and a full event log, saved.
bool saveFirstInstallation(const QString& location)
{
    Database db;
    DatabaseFile file;
    if (!file.create(location) || !file.loadMaster(db))
        return false;
    Table& m = db.master();
    const int pos = m.append();
    m.setValue(pos, u"_ID", 1);
    AddDataSet(db, 3);
    m.setValue(m.current(), u"_NomeCliente", QStringLiteral("Klientas 1"));
    Table& log = db.table(u"CDSet_Log");
    db.beginBulk();
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 1; i <= kLogRows; ++i) {
        const int p = log.appendWithId(i);
        const QDateTime when = start.addSecs(i * 37);
        log.setValue(p, u"_IDEvento", i % 64);
        log.setValue(p, u"_Arg", i % 128);
        log.setValue(p, u"_Categoria1", QStringLiteral("Aliarmas"));
        log.setValue(p, u"_IDEvento1", QStringLiteral("ALIARMAS ZONOJE %1").arg(i % 64));
        log.setValue(p, u"_Arg1", QStringLiteral("ZONA %1 (-,-,-,-)").arg(i % 64));
        log.setValue(p, u"_Data1", when.date());
        log.setValue(p, u"_Ora1", when.time());
        log.setValue(p, u"_Reading1", QStringLiteral("Nuskaityta"));
        log.setValue(p, u"_DataOra1", when);
        log.setValue(p, u"_Reading", true);
    }
    db.endBulk();
    return file.save(db);
}

// The columns of a bulk copy of a table's rows, k.i installations on from the source row t: every
// stored field, as a column list and the values taken; the copies of the installation's own row get
// the next _IDs and customer names of their own.
struct CopyColumns {
    QString names;
    QString picks;
};
CopyColumns copyColumns(const TableDef& def)
{
    CopyColumns c;
    for (const FieldDef& f : def.fields) {
        if (f.type == FieldType::Nested)
            continue;
        c.names += QStringLiteral(", \"%1\"").arg(f.name);
        if (def.parent.isEmpty() && f.name == QLatin1String("_ID"))
            c.picks += QStringLiteral(", t.\"_ID\" + k.i");
        else if (def.parent.isEmpty() && f.name == QLatin1String("_NomeCliente"))
            c.picks += QStringLiteral(", 'Klientas ' || (k.i + 1)");
        else
            c.picks += QStringLiteral(", t.\"%1\"").arg(f.name);
    }
    return c;
}

// One installation saved, then copied N-1 times inside SQLite in one transaction, shifting every key by
// the installation's key range so the nesting stays intact.
bool buildRegister(const QString& path, int n)
{
    if (!saveFirstInstallation(path))
        return false;
    sqlite3* raw = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &raw) != SQLITE_OK)
        return false;
    auto scalar = [raw](const QString& sql) {
        sqlite3_stmt* st = nullptr;
        qint64 v = 0;
        if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    QHash<QString, qint64> span;
    for (const TableDef& def : schemaTables())
        span.insert(def.name,
                    scalar(QStringLiteral("SELECT ifnull(max(__row), 0) FROM \"%1\"").arg(def.name)));
    QString sql = QStringLiteral("BEGIN;");
    for (const TableDef& def : schemaTables()) {
        const auto [cols, picks] = copyColumns(def);
        const qint64 s = span.value(def.name);
        const qint64 sp = def.parent.isEmpty() ? 0 : span.value(def.parent);
        if (s == 0)
            continue;
        sql += QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                              "INSERT INTO \"%2\" (__row, __parent, __pos%3) "
                              "SELECT t.__row + k.i * %4, t.__parent + k.i * %5, t.__pos%7%6 FROM \"%2\" t, k "
                              "WHERE t.__row <= %4;")
                   .arg(n - 1)
                   .arg(def.name, cols)
                   .arg(s)
                   .arg(sp)
                   .arg(picks)
                   .arg(def.parent.isEmpty() ? QStringLiteral(" + k.i") : QString());
    }
    sql += QStringLiteral("COMMIT;");
    const bool ok =
        n <= 1 || sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "build: %s\n", sqlite3_errmsg(raw));
    sqlite3_close(raw);
    return ok;
}

// The same on the server, with the copies made by the server itself (INSERT ... SELECT over
// generate_series), its foreign-key checks left out for the bulk load.
bool buildServerRegister(const QString& uri, int n)
{
    if (!saveFirstInstallation(uri))
        return false;
    PGconn* c = PQconnectdb(uri.toUtf8().constData());
    auto run = [c](const QString& sql) {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok)
            std::fprintf(stderr, "build: %s\n", PQerrorMessage(c));
        PQclear(r);
        return ok;
    };
    auto scalar = [c](const QString& sql) {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        const qint64 v = PQresultStatus(r) == PGRES_TUPLES_OK ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong() : 0;
        PQclear(r);
        return v;
    };
    bool ok = PQstatus(c) == CONNECTION_OK && run(QStringLiteral("SET session_replication_role = replica"));
    QHash<QString, qint64> span;
    for (const TableDef& def : schemaTables())
        span.insert(def.name, scalar(QStringLiteral("SELECT coalesce(max(\"__row\"), 0) FROM \"%1\"").arg(def.name)));
    for (const TableDef& def : schemaTables()) {
        const qint64 s = span.value(def.name);
        if (!ok || s == 0 || n <= 1)
            continue;
        const qint64 sp = def.parent.isEmpty() ? 0 : span.value(def.parent);
        const auto [cols, picks] = copyColumns(def);
        ok = run(QStringLiteral("INSERT INTO \"%1\" (\"__row\", \"__parent\", \"__pos\"%2) "
                                "SELECT t.\"__row\" + k.i * %3, t.\"__parent\" + k.i * %4, t.\"__pos\"%7%5 "
                                "FROM \"%1\" t, generate_series(1, %6) AS k(i) WHERE t.\"__row\" <= %3")
                     .arg(def.name, cols)
                     .arg(s)
                     .arg(sp)
                     .arg(picks)
                     .arg(n - 1)
                     // Installations stand one after the other, as the program saves them.
                     .arg(def.parent.isEmpty() ? QStringLiteral(" + k.i") : QString()));
    }
    ok = ok && run(QStringLiteral("VACUUM ANALYZE"));
    PQfinish(c);
    return ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs in a process of its own, so that the peak memory is this register's only.
int measure(const QString& path, int n, const QString& serverSize = {})
{
    using clock = std::chrono::steady_clock;
    const long rssBefore = peakRssKb();
    Database db;
    DatabaseFile file;
    file.setServerReadsOnOpenOnly(true); // as the register does
    file.setLoadCurrentAtOpen(false);
    auto t0 = clock::now();
    if (!file.open(path) || !file.loadMaster(db)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(file.errorText()));
        return 1;
    }
    const double openMs = msSince(t0);

    std::vector<double> opens;
    std::vector<double> saves;
    // A kept server may have lost installations to earlier runs' deletions.
    n = std::min(n, db.master().count());
    const int picks[] = {n / 2, n - 1, n / 3, 1, n / 4, (2 * n) / 3, n / 5};
    for (int pick : picks) {
        t0 = clock::now();
        if (!file.openInstallation(db, pick))
            return 1;
        opens.push_back(msSince(t0));
        if (db.table(u"CDSet_Log").count() != kLogRows) {
            std::fprintf(stderr, "installation %d has %d log rows\n", pick, db.table(u"CDSet_Log").count());
            return 1;
        }
        Table& inputs = db.table(u"CDSet_Ingressi");
        inputs.setValue(3, u"_Nome", QStringLiteral("EDIT %1 %2").arg(pick).arg(QTime::currentTime().msecsSinceStartOfDay()));
        t0 = clock::now();
        if (!file.save(db)) {
            std::fprintf(stderr, "save: %s\n", qPrintable(file.errorText()));
            return 1;
        }
        saves.push_back(msSince(t0));
    }
    // Deleting one installation with its 1,001 log rows and every nested row, never loaded.
    const int last = db.master().count() - 1;
    if (!file.openInstallation(db, 0))
        return 1;
    t0 = clock::now();
    if (!db.master().remove(last) || !file.save(db)) {
        std::fprintf(stderr, "delete: %s\n", qPrintable(file.errorText()));
        return 1;
    }
    const double deleteMs = msSince(t0);
    const QString size = serverSize.isEmpty() ? QStringLiteral("file   %1 MB").arg(QFileInfo(path).size() / 1048576.0, 7, 'f', 1)
                                              : QStringLiteral("server %1").arg(serverSize, 10);
    std::printf(
        "%6d installations  %s | open file %7.1f ms | open installation median %6.1f ms, max "
        "%6.1f ms"
        " | save after one edit median %6.1f ms, max %6.1f ms | delete one and save %6.1f ms"
        " | peak memory %6.1f MB (%.1f MB at start)\n",
        n, qPrintable(size), openMs, median(opens), *std::max_element(opens.begin(), opens.end()), median(saves),
        *std::max_element(saves.begin(), saves.end()), deleteMs, peakRssKb() / 1024.0, rssBefore / 1024.0);
    std::fflush(stdout);
    return 0;
}

struct QuietObserver : TransferObserver {
    QString message;
    TransferEngine* engine = nullptr;
    void modelQuestion(const QString&) override { engine->answerModelQuestion(true); }
    void closingMessage(const QString& text, MessageKind) override { message = text; }
};

// A read-all into one installation of the register as the desktop program does it (register, field rules,
// recovery journal), against the in-process simulated panel, then the save. Its cost must not grow with
// the number of installations in the file.
int measureReadAll(const QString& path, int n)
{
    using clock = std::chrono::steady_clock;
    QTemporaryDir home;
    Settings settings(home.filePath(QStringLiteral("settings.ini")));
    settings.ensureFirstRun(1024, 768);
    Database db;
    TransferFlags flags;
    FieldRules rules(db, flags);
    db.setRules(&rules);
    Register reg(db, settings);
    reg.setTransferFlags(&flags);
    if (!reg.openFile(path)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(reg.errorText()));
        return 1;
    }
    reg.journal().start();
    if (!reg.openInstallation(n / 2))
        return 1;
    SimPanel panel;
    QString error;
    if (!seedFactoryPanel(panel, 3, 50, &error)) {
        std::fprintf(stderr, "panel: %s\n", qPrintable(error));
        return 1;
    }
    LinkController link;
    link.setChoice(QStringLiteral("/dev/sim-panel"));
    link.setDirectSerial(std::make_unique<SimDirectTransport>(&panel));
    TransferEngine engine(db, link, flags);
    QuietObserver observer;
    observer.engine = &engine;
    engine.setObserver(&observer);
    QEventLoop loop;
    QObject::connect(&engine, &TransferEngine::transferFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    auto t0 = clock::now();
    if (engine.StartTransfer(TransferList::ReadAll, 0))
        loop.exec();
    const double readMs = msSince(t0);
    t0 = clock::now();
    const bool saved = reg.save();
    const double saveMs = msSince(t0);
    std::printf("%6d installations  read-all into one (in-process panel) %7.1f ms [%s], then save %6.1f ms%s\n", n,
                readMs, qPrintable(observer.message), saveMs, saved ? "" : " FAILED");
    std::fflush(stdout);
    db.setRules(nullptr);
    return saved && observer.message == QLatin1String("Atlikta") ? 0 : 1;
}

int runInChild(const std::function<int()>& work)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(work());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// A server of one's own: filled once, measured as often as wanted.
int measureAt(const QString& uri, int n)
{
    PGconn* c = PQconnectdb(uri.toUtf8().constData());
    // An empty database, or one the program laid out and no one filled.
    PGresult* r = PQexec(c, "SELECT to_regclass('\"__meta\"') IS NULL");
    bool empty = PQresultStatus(r) == PGRES_TUPLES_OK && QByteArray(PQgetvalue(r, 0, 0)) == "t";
    PQclear(r);
    if (!empty) {
        r = PQexec(c, "SELECT NOT EXISTS (SELECT 1 FROM \"CDSet_Vardex\")");
        empty = PQresultStatus(r) == PGRES_TUPLES_OK && QByteArray(PQgetvalue(r, 0, 0)) == "t";
        PQclear(r);
    }
    PQfinish(c);
    if (empty && runInChild([&] { return buildServerRegister(uri, n) ? 0 : 1; }) != 0) {
        std::fprintf(stderr, "bench_database: building a server register of %d at %s failed\n", n, qPrintable(uri));
        return 1;
    }
    return runInChild([&] { return measure(uri, n, QStringLiteral("at URI")); });
}

} // namespace

int main(int argc, char** argv)
{
    readLocalTimeZoneOnce(); // as the programs do
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.debug=false\nqor.*.info=false"));
    std::vector<int> sizes;
    bool server = false;
    bool fileToo = true;
    QString at;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--at") == 0 && i + 1 < argc)
            at = QString::fromLocal8Bit(argv[++i]);
        else if (qstrcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (qstrcmp(argv[i], "--server") == 0)
            server = true;
        else if (qstrcmp(argv[i], "--server-only") == 0)
            server = true, fileToo = false;
        else
            sizes.push_back(std::max(2, atoi(argv[i])));
    }
    if (sizes.empty())
        sizes = {100, 1000};
    if (!at.isEmpty())
        return measureAt(at, sizes.front());
    QTemporaryDir dir;
    int rc = 0;
    for (int n : fileToo ? sizes : std::vector<int>{}) {
        const QString name = QStringLiteral("register-%1.cds").arg(n);
        const QString path = keep.isEmpty() ? dir.filePath(name) : QDir(keep).filePath(name);
        if (!QFileInfo::exists(path)) {
            const auto t0 = std::chrono::steady_clock::now();
            if (runInChild([&] { return buildRegister(path, n) ? 0 : 1; }) != 0) {
                std::fprintf(stderr, "bench_database: building a register of %d failed\n", n);
                return 1;
            }
            std::printf("built a register of %d installations in %.1f s\n", n, msSince(t0) / 1000.0);
        }
        rc |= runInChild([&] { return measure(path, n); });
        rc |= runInChild([&] { return measureReadAll(path, n); });
        if (keep.isEmpty())
            QFile::remove(path);
    }
    if (!server)
        return rc;
    // The local server: a throwaway cluster with room for a bulk load.
    QString why;
    testing::PgTestCluster* cluster = testing::PgTestCluster::instance(
        &why, {QStringLiteral("shared_buffers=256MB"), QStringLiteral("max_wal_size=8GB"),
               QStringLiteral("maintenance_work_mem=256MB"), QStringLiteral("synchronous_commit=off")});
    if (!cluster) {
        std::fprintf(stderr, "bench_database: no PostgreSQL cluster: %s\n", qPrintable(why));
        return 1;
    }
    for (int n : sizes) {
        const QString uri = cluster->newDatabase();
        const auto t0 = std::chrono::steady_clock::now();
        if (uri.isEmpty() || runInChild([&] { return buildServerRegister(uri, n) ? 0 : 1; }) != 0) {
            std::fprintf(stderr, "bench_database: building a server register of %d failed\n", n);
            return 1;
        }
        const QString name = testing::PgTestCluster::databaseOf(uri);
        const QString size = cluster->scalar(name, QStringLiteral("SELECT pg_size_pretty(pg_database_size(current_database()))"));
        std::printf("built a server register of %d installations in %.1f s\n", n, msSince(t0) / 1000.0);
        rc |= runInChild([&] { return measure(uri, n, size); });
        rc |= runInChild([&] { return measureReadAll(uri, n); });
        cluster->exec(QStringLiteral("DROP DATABASE \"%1\"").arg(name));
    }
    return rc;
}
