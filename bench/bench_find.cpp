// Finding installations by a field's value in a large register: N installations of model 3 (default
// 10,000) in an SQLite file and (with --server) on a throwaway local PostgreSQL server, a few of them
// holding the number searched for. Measures the search as the register window and qorctl find run it
// (the installations listed once, then one statement per search), three runs each: min / median / max,
// with the load average. Goal: under a second for 10,000 installations on the server.
//
// usage: bench_find [--server] [--server-only] [N]

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/InstallationSearch.h"
#include "data/LocalTimeZone.h"
#include "data/NewInstallation.h"
#include "server/PgTestCluster.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace qor;

namespace
{

// Milliseconds on the steady clock since t0, as a double so that fractions of a millisecond show
// in the timings.
double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Reads the first three fields of /proc/loadavg (the 1, 5 and 15 minute averages); where that file
// cannot be opened it gives "?".
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("?");
}

// Makes the one real installation through the store's own code, at a file path or a server URI
// alike: master row with _ID 1, the data set of model 3, and the name "Klientas 1". Every other
// installation is later copied from this one.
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
    return file.save(db);
}

// Copies of the first installation, made by the store itself: every key shifted by the installation's
// key range so that the nesting stays intact; then the number searched for in a few of them.
QStringList copyStatements(const std::function<qint64(const QString&)>& scalar, int n, bool server)
{
    QStringList out;
    for (const TableDef& def : schemaTables()) {
        // s is the highest row key the table holds for the first installation and becomes the
        // shift per copy; sp is the same for the parent table, so that a copy's __parent points
        // into the matching copy of its parent. Example: zone rows 1..8 under parent row 1 give
        // copy k the rows 8k+1..8k+8 with parent 1+k.
        const qint64 s = scalar(QStringLiteral("SELECT coalesce(max(\"__row\"), 0) FROM \"%1\"").arg(def.name));
        const qint64 sp = def.parent.isEmpty()
                              ? 0
                              : scalar(QStringLiteral("SELECT coalesce(max(\"__row\"), 0) FROM \"%1\"").arg(def.parent));
        // A table the first installation leaves empty gets no copies, and with n of 1 there is
        // nothing to copy.
        if (s == 0 || n <= 1)
            continue;
        QString cols, picks;
        for (const FieldDef& f : def.fields) {
            // Nested fields are left out of the column list and take no value here.
            if (f.type == FieldType::Nested)
                continue;
            cols += QStringLiteral(", \"%1\"").arg(f.name);
            // In the master table copy k gets _ID 1+k and the name "Klientas k+1", so the names
            // run from Klientas 1 to Klientas n and "klientas 5000" has one match at the default
            // size.
            if (def.parent.isEmpty() && f.name == QLatin1String("_ID"))
                picks += QStringLiteral(", t.\"_ID\" + k.i");
            else if (def.parent.isEmpty() && f.name == QLatin1String("_NomeCliente"))
                picks += QStringLiteral(", 'Klientas ' || (k.i + 1)");
            else
                picks += QStringLiteral(", t.\"%1\"").arg(f.name);
        }
        // The copy index k.i runs from 1 to n-1: on the server from generate_series, in SQLite
        // from a recursive CTE named k that is put before the INSERT.
        const QString series = server ? QStringLiteral("generate_series(1, %1) AS k(i)").arg(n - 1)
                                      : QStringLiteral("k");
        const QString with = server ? QString()
                                    : QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                                                     "WHERE i < %1) ")
                                          .arg(n - 1);
        // The WHERE clause takes the source rows only from the first installation's key range.
        out << QStringLiteral("%1INSERT INTO \"%2\" (\"__row\", \"__parent\", \"__pos\"%3) SELECT t.\"__row\" + k.i * %4, "
                              "t.\"__parent\" + k.i * %5, t.\"__pos\"%6 FROM \"%2\" t, %7 WHERE t.\"__row\" <= %4")
                   .arg(with, def.name, cols)
                   .arg(s)
                   .arg(sp)
                   .arg(picks, series);
    }
    // Ten installations report to the number, others' phone books hold it in a row or two.
    out << QStringLiteral("UPDATE \"CDSet_Vardex\" SET \"_TelTelegestione\" = '0123456789' WHERE \"_ID\" % 1000 = 7")
        << QStringLiteral("UPDATE \"CDSet_Phone\" SET \"_Tel\" = '0123456789' WHERE \"__row\" % 997 = 3")
        << QStringLiteral("UPDATE \"CDSet_Zone\" SET \"_Nome\" = 'DURYS' WHERE \"__row\" % 4999 = 11");
    return out;
}

// Saves the first installation through the store, then opens the same file with plain SQLite and
// runs every copy statement inside one transaction.
bool buildFile(const QString& path, int n)
{
    if (!saveFirstInstallation(path))
        return false;
    sqlite3* raw = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &raw) != SQLITE_OK)
        return false;
    // Any failure gives 0, which copyStatements reads as an empty table and skips.
    auto scalar = [raw](const QString& sql) {
        sqlite3_stmt* st = nullptr;
        qint64 v = 0;
        if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    // The statements are joined with ';' into one script, and sqlite3_exec runs them in order
    // between BEGIN and COMMIT.
    const QString sql = QStringLiteral("BEGIN;") + copyStatements(scalar, n, false).join(u';') + QStringLiteral(";COMMIT;");
    const bool ok = sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "build: %s\n", sqlite3_errmsg(raw));
    sqlite3_close(raw);
    return ok;
}

bool buildServer(const QString& uri, int n)
{
    if (!saveFirstInstallation(uri))
        return false;
    PGconn* c = PQconnectdb(uri.toUtf8().constData());
    // Counts both a command and a query as success, and prints the server's error text otherwise.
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
        // As in the file build, a failed query gives 0.
        const qint64 v = PQresultStatus(r) == PGRES_TUPLES_OK ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong() : 0;
        PQclear(r);
        return v;
    };
    // For this session the replica role keeps triggers, foreign-key checks included, from firing
    // while the copies go in.
    bool ok = PQstatus(c) == CONNECTION_OK && run(QStringLiteral("SET session_replication_role = replica"));
    // Once one statement fails, none of the later ones are sent.
    for (const QString& sql : copyStatements(scalar, n, true))
        ok = ok && run(sql);
    // Refreshes the planner's statistics for the grown tables before any search is timed.
    ok = ok && run(QStringLiteral("VACUUM ANALYZE"));
    PQfinish(c);
    return ok;
}

// In a process of its own: the register listed as the programs list it, then each search three times.
int measure(const QString& location, int n, const char* where)
{
    using clock = std::chrono::steady_clock;
    Database db;
    DatabaseFile file;
    file.setServerReadsOnOpenOnly(true); // as the register does
    // The time covers both opening and listing the installations, as the register window does on
    // start.
    auto t0 = clock::now();
    if (!file.open(location) || !file.loadMaster(db)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(file.errorText()));
        return 1;
    }
    const double openMs = msSince(t0);
    std::printf("%6d installations  %-6s | listed in %7.1f ms | load average %s\n", n, where, openMs,
                qPrintable(loadAverage()));
    // The first three searches look for the values planted by the UPDATE statements; the last one
    // matches a single customer name.
    for (const char* assignment :
         {"_TelTelegestione=0123456789", "CDSet_Phone._Tel=0123456789", "CDSet_Zone._Nome=durys", "_NomeCliente=klientas 5000"}) {
        QString why;
        const auto search = parseFieldSearch(QString::fromLatin1(assignment), &why);
        if (!search) {
            std::fprintf(stderr, "%s: %s\n", assignment, qPrintable(why));
            return 1;
        }
        std::vector<double> runs;
        QList<FoundInstallation> found;
        for (int run = 0; run < 3; ++run) {
            t0 = clock::now();
            if (!findInstallations(file, db, *search, found, &why)) {
                std::fprintf(stderr, "%s: %s\n", assignment, qPrintable(why));
                return 1;
            }
            runs.push_back(msSince(t0));
        }
        // With three runs, after the sort runs[1] is the median.
        std::sort(runs.begin(), runs.end());
        // The count of installations comes from the last of the three runs.
        std::printf("    find %-30s %4lld installations | min %7.1f ms  median %7.1f ms  max %7.1f ms\n", assignment,
                    static_cast<long long>(found.size()), runs[0], runs[1], runs[2]);
    }
    std::printf("    load average after: %s\n", qPrintable(loadAverage()));
    std::fflush(stdout);
    return 0;
}

// Runs the work in a forked child and hands back its exit code, or 1 if it did not exit normally.
// Stdout is flushed first so that buffered text is not printed twice, once by each process. The
// child leaves through _exit, which skips the exit handlers and static destructors of its copy of
// the parent.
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

} // namespace

int main(int argc, char** argv)
{
    readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    // Hides the program's debug and info logging so that only the timings are printed.
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.debug=false\nqor.*.info=false"));
    int n = 10000;
    bool server = false;
    bool fileToo = true;
    // Any argument that is not a flag is taken as N and raised to at least 2. A non-number reads
    // as 0 and so also becomes 2.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--server") == 0)
            server = true;
        else if (qstrcmp(argv[i], "--server-only") == 0)
            server = true, fileToo = false;
        else
            n = std::max(2, atoi(argv[i]));
    }
    // The temporary directory holds the register file and is removed when main returns.
    QTemporaryDir dir;
    int rc = 0;
    if (fileToo) {
        const QString path = dir.filePath(QStringLiteral("register.cds"));
        const auto t0 = std::chrono::steady_clock::now();
        // The printed build time includes the fork and the saving of the first installation.
        if (runInChild([&] { return buildFile(path, n) ? 0 : 1; }) != 0)
            return 1;
        std::printf("built a register of %d installations in %.1f s\n", n, msSince(t0) / 1000.0);
        // Results are or-ed together, so the program returns 1 if either measure fails.
        rc |= runInChild([&] { return measure(path, n, "file"); });
    }
    if (!server)
        return rc;
    QString why;
    // The server settings give the bulk build room: larger buffers and WAL, and commits that do
    // not wait for the disk.
    testing::PgTestCluster* cluster = testing::PgTestCluster::instance(
        &why, {QStringLiteral("shared_buffers=256MB"), QStringLiteral("max_wal_size=8GB"),
               QStringLiteral("maintenance_work_mem=256MB"), QStringLiteral("synchronous_commit=off")});
    if (!cluster) {
        std::fprintf(stderr, "bench_find: no PostgreSQL cluster: %s\n", qPrintable(why));
        return 1;
    }
    // Each run builds into a new database of its own; an empty URI means none could be made.
    const QString uri = cluster->newDatabase();
    const auto t0 = std::chrono::steady_clock::now();
    if (uri.isEmpty() || runInChild([&] { return buildServer(uri, n) ? 0 : 1; }) != 0) {
        std::fprintf(stderr, "bench_find: building a server register of %d failed\n", n);
        return 1;
    }
    std::printf("built a server register of %d installations in %.1f s\n", n, msSince(t0) / 1000.0);
    rc |= runInChild([&] { return measure(uri, n, "server"); });
    // The database is dropped only after a successful build and measure, since every failure
    // before this point returns early.
    cluster->exec(QStringLiteral("DROP DATABASE \"%1\"").arg(testing::PgTestCluster::databaseOf(uri)));
    return rc;
}
