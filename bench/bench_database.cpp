// The database file with a large register: N installations of model 3, each with a full event log of
// 1,001 rows. Measures, in a fresh process per register size: opening the file (installations and the
// current one), opening one installation, saving after one field was edited, and the peak memory.
// Goals: open an installation < 150 ms, that save < 300 ms, memory < 300 MB, none growing with N.
//
// usage: bench_database [N ...]   (default: 100 1000)

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/FieldRules.h"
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

// One installation with its defaults and a full event log, saved; then copied N-1 times inside SQLite in
// one transaction, shifting every key by the installation's key range so the nesting stays intact.
bool buildRegister(const QString& path, int n)
{
    Database db;
    DatabaseFile file;
    if (!file.create(path) || !file.loadMaster(db))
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
    if (!file.save(db))
        return false;
    file.close();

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
        QString cols;
        QString picks;
        for (const FieldDef& f : def.fields) {
            if (f.type == FieldType::Nested)
                continue;
            cols += QStringLiteral(", \"%1\"").arg(f.name);
            if (def.parent.isEmpty() && f.name == QLatin1String("_ID"))
                picks += QStringLiteral(", t._ID + k.i");
            else if (def.parent.isEmpty() && f.name == QLatin1String("_NomeCliente"))
                picks += QStringLiteral(", 'Klientas ' || (k.i + 1)");
            else
                picks += QStringLiteral(", t.\"%1\"").arg(f.name);
        }
        const qint64 s = span.value(def.name);
        const qint64 sp = def.parent.isEmpty() ? 0 : span.value(def.parent);
        if (s == 0)
            continue;
        sql += QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                              "INSERT INTO \"%2\" (__row, __parent, __pos%3) "
                              "SELECT t.__row + k.i * %4, t.__parent + k.i * %5, t.__pos%6 FROM \"%2\" t, k "
                              "WHERE t.__row <= %4;")
                   .arg(n - 1)
                   .arg(def.name, cols)
                   .arg(s)
                   .arg(sp)
                   .arg(picks);
    }
    sql += QStringLiteral("COMMIT;");
    const bool ok =
        n <= 1 || sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "build: %s\n", sqlite3_errmsg(raw));
    sqlite3_close(raw);
    return ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs in a process of its own, so that the peak memory is this register's only.
int measure(const QString& path, int n)
{
    using clock = std::chrono::steady_clock;
    const long rssBefore = peakRssKb();
    Database db;
    DatabaseFile file;
    auto t0 = clock::now();
    if (!file.open(path) || !file.loadMaster(db)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(file.errorText()));
        return 1;
    }
    const double openMs = msSince(t0);

    std::vector<double> opens;
    std::vector<double> saves;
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
        inputs.setValue(3, u"_Nome", QStringLiteral("EDIT %1").arg(pick));
        t0 = clock::now();
        if (!file.save(db)) {
            std::fprintf(stderr, "save: %s\n", qPrintable(file.errorText()));
            return 1;
        }
        saves.push_back(msSince(t0));
    }
    const double fileMb = QFileInfo(path).size() / 1048576.0;
    std::printf(
        "%6d installations  file %7.1f MB | open file %7.1f ms | open installation median %6.1f ms, max "
        "%6.1f ms"
        " | save after one edit median %6.1f ms, max %6.1f ms | peak memory %6.1f MB (%.1f MB at start)\n",
        n, fileMb, openMs, median(opens), *std::max_element(opens.begin(), opens.end()), median(saves),
        *std::max_element(saves.begin(), saves.end()), peakRssKb() / 1024.0, rssBefore / 1024.0);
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
    if (engine.StartTransfer(ReadAllType, 0))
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.debug=false\nqor.*.info=false"));
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(2, atoi(argv[i])));
    if (sizes.empty())
        sizes = {100, 1000};
    QTemporaryDir dir;
    int rc = 0;
    for (int n : sizes) {
        const QString path = dir.filePath(QStringLiteral("register-%1.cds").arg(n));
        const auto t0 = std::chrono::steady_clock::now();
        if (runInChild([&] { return buildRegister(path, n) ? 0 : 1; }) != 0) {
            std::fprintf(stderr, "bench_database: building a register of %d failed\n", n);
            return 1;
        }
        std::printf("built a register of %d installations in %.1f s\n", n, msSince(t0) / 1000.0);
        rc |= runInChild([&] { return measure(path, n); });
        rc |= runInChild([&] { return measureReadAll(path, n); });
        QFile::remove(path);
    }
    return rc;
}
