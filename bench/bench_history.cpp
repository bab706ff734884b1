// The history of one model-3 installation in a database file: what an entry costs in the file for a
// one-field edit and for a read-all (the first, from a factory panel over the defaults, and one more of
// the same panel), and with 1,000 entries the time to list them, to show the difference of the first and
// the last, and to restore the first (undoing every later entry). Three runs; min/median/max.
// Goals: < 2 KB per one-field edit; < 100 ms to list, to show a difference and to restore.
//
// usage: bench_history [ENTRIES]   (default 1000)

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/FieldRules.h"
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
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <sqlite3.h>
#include <vector>

using namespace qor;

namespace
{

using Clock = std::chrono::steady_clock;

// Milliseconds since t0 as a fraction, read from the steady clock so that changes to the wall
// clock cannot skew a timing.
double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Stands in for the user during a transfer. It answers yes to any model question through engine,
// so engine must be set before the transfer starts. It keeps the closing message's text so the
// caller can judge success by it.
struct QuietObserver : TransferObserver {
    QString message;
    TransferEngine* engine = nullptr;
    void modelQuestion(const QString&) override { engine->answerModelQuestion(true); }
    void closingMessage(const QString& text, MessageKind) override { message = text; }
};

// The bytes the history's rows hold (text and numbers as stored), and the file's size.
qint64 historyBytes(const QString& path)
{
    // Returns -1 if the file cannot be opened or the query fails. A table with no rows sums to SQL
    // NULL, which sqlite3_column_int64 reads as 0.
    sqlite3* db = nullptr;
    qint64 out = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // Each row counts the stored lengths of its four text or blob columns, plus a flat 24.
        if (sqlite3_prepare_v2(db,
                               "SELECT sum(length(data) + length(who) + length(kind) + length(time) + 24) FROM __history",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_int64(st, 0);
        // Finalizing or closing a null handle is a no-op in SQLite, so these run on every path.
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return out;
}

// The figures of one run. ok is set only at the very end of runOnce, so any early return leaves it
// false, and main stops at the first such run.
struct Run {
    double editEntry = 0;     // bytes of one one-field entry
    double editFile = 0;      // file growth per one-field save, over all of them
    double readEntry = 0;     // bytes of the first read-all's entry
    double readFile = 0;      // file growth of that save
    int readValues = 0;
    double againEntry = 0;    // a second read-all of the same panel
    double listMs = 0;
    double differenceMs = 0;
    int differenceLines = 0;
    double restoreMs = 0;
    int restoreChanges = 0;
    bool ok = false;
};

// Runs one read-all against the simulated panel through a direct transport. It blocks in a local
// event loop until transferFinished or 600,000 ms (ten minutes). Only the closing message's text
// decides success, so a timeout gives false.
bool readAll(Database& db, TransferFlags& flags, SimPanel& panel)
{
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
    // If StartTransfer refuses, the loop is skipped and the message stays empty, which also gives
    // false.
    if (engine.StartTransfer(TransferList::ReadAll, 0))
        loop.exec();
    return observer.message == QLatin1String("Atlikta");
}

Run runOnce(int entries)
{
    Run out;
    // The file and settings live in this directory, which is removed when the run returns, so
    // every run starts from an empty file.
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("KVardex.cds"));
    Settings settings(home.filePath(QStringLiteral("settings.ini")));
    settings.ensureFirstRun(1024, 768);
    Database db;
    TransferFlags flags;
    FieldRules rules(db, flags);
    db.setRules(&rules);
    {
        // Scoped so that this DatabaseFile is destroyed once the file exists, before the Register
        // opens the same path.
        DatabaseFile made;
        if (!made.create(path))
            return out;
    }
    Register reg(db, settings);
    reg.setTransferFlags(&flags);
    if (!reg.openFile(path) || reg.createInstallation(3) < 0 || !reg.save()) {
        std::fprintf(stderr, "bench_history: %s\n", qPrintable(reg.errorText()));
        return out;
    }
    Table& master = db.master();
    // The master's current row is the installation just created, so all history calls below are
    // keyed by its row id.
    const RowId installation = master.rowId(master.current());
    DatabaseFile& file = reg.file();

    // Read-all from a factory panel, then again.
    SimPanel panel;
    QString error;
    if (!seedFactoryPanel(panel, 3, 50, &error))
        return out;
    // Both size figures are taken before the read-all, so the differences below count only its
    // save.
    qint64 bytes = historyBytes(path);
    qint64 size = QFileInfo(path).size();
    if (!readAll(db, flags, panel))
        return out;
    // Must come before the save so that the entry that save writes is marked as a read-all.
    file.noteHistory(installation, historykind::kReadAll);
    if (!reg.save())
        return out;
    out.readEntry = double(historyBytes(path) - bytes);
    out.readFile = double(QFileInfo(path).size() - size);
    std::vector<HistoryEntry> last;
    file.readHistory(installation, 2, 2, false, last);
    // The changeCount of the entry fetched with both bounds at 2 is reported as the number of
    // values the read-all changed. It is 0 if nothing came back.
    out.readValues = last.empty() ? 0 : last.front().changeCount;
    bytes = historyBytes(path);
    if (!readAll(db, flags, panel))
        return out;
    file.noteHistory(installation, historykind::kReadAll);
    if (!reg.save())
        return out;
    out.againEntry = double(historyBytes(path) - bytes);

    // One field per save, up to the number of entries.
    bytes = historyBytes(path);
    size = QFileInfo(path).size();
    // Creation and the two read-alls already made three entries, so this many saves bring the
    // total to entries. With the minimum of 10 that is 7 edits.
    const int edits = entries - 3;
    for (int i = 0; i < edits; ++i) {
        // A different name each time gives every save a change to record.
        master.setValue(master.current(), u"_NomeCliente", QStringLiteral("Klientas %1").arg(i));
        if (!reg.save())
            return out;
    }
    out.editEntry = double(historyBytes(path) - bytes) / edits;
    out.editFile = double(QFileInfo(path).size() - size) / edits;

    auto t0 = Clock::now();
    std::vector<HistoryEntry> list;
    // The bounds 0 and the largest qint64 take in every entry. Any count other than entries fails
    // the run.
    if (!file.readHistory(installation, 0, std::numeric_limits<qint64>::max(), false, list) ||
        int(list.size()) != entries)
        return out;
    out.listMs = msSince(t0);

    t0 = Clock::now();
    std::vector<HistoryChange> difference;
    // The difference of the last entry and the first. Its line count is printed with the timing.
    if (!file.historyDifference(installation, entries, 1, difference))
        return out;
    out.differenceLines = countLines(difference);
    out.differenceMs = msSince(t0);

    t0 = Clock::now();
    ChangeSet made;
    // Restoring entry 1 undoes every later entry. made collects the changes applied, and their
    // count is printed.
    if (!file.restoreInstallation(db, installation, 1, &made))
        return out;
    out.restoreMs = msSince(t0);
    out.restoreChanges = int(made.changes().size());
    // rules was declared after db and so is destroyed first. Clearing db's pointer to it here
    // comes before that.
    db.setRules(nullptr);
    out.ok = true;
    return out;
}

// The copy is sorted, so the median is the element at size/2, which is the second of 3 runs. v
// must not be empty.
QString spread(std::vector<double> v, const char* format)
{
    std::sort(v.begin(), v.end());
    const auto f = [format](double x) { return QString::asprintf(format, x); };
    return QStringLiteral("%1/%2/%3").arg(f(v.front()), f(v[v.size() / 2]), f(v.back()));
}

// The first three space-separated fields of /proc/loadavg, or "?" when the file cannot be read
// (off Linux, for example).
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Turns off the info and debug output of the qor categories, so that only the printed figures
    // remain.
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.info=false\nqor.*.debug=false"));
    // A value below 10, or text that toInt turns into 0, is raised to 10.
    const int entries = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    std::vector<Run> runs;
    const QString loadBefore = loadAverage();
    for (int i = 0; i < 3; ++i) {
        runs.push_back(runOnce(entries));
        if (!runs.back().ok) {
            std::fprintf(stderr, "bench_history: run %d failed\n", i + 1);
            return 1;
        }
    }
    // Gathers one member of every run through a pointer to member, for spread.
    auto col = [&runs](double Run::*m) {
        std::vector<double> v;
        for (const Run& r : runs)
            v.push_back(r.*m);
        return v;
    };
    // The counts printed beside the timings come from the first run only.
    const Run& r = runs.front();
    std::printf("history of a model-3 installation in a file, min/median/max of 3 runs (load %s before, %s after)\n",
                qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("  one-field edit: entry %s B, file growth %s B per save (over %d saves)   goal < 2048 B\n",
                qPrintable(spread(col(&Run::editEntry), "%.0f")), qPrintable(spread(col(&Run::editFile), "%.0f")),
                entries - 3);
    // Divides a copy of each value by 1024, so the read-all figures print in KB.
    auto kb = [](std::vector<double> v) {
        for (double& x : v)
            x /= 1024;
        return v;
    };
    std::printf("  read-all, factory panel over the defaults (%d values changed): entry %s KB, file growth %s KB\n",
                r.readValues, qPrintable(spread(kb(col(&Run::readEntry)), "%.1f")),
                qPrintable(spread(kb(col(&Run::readFile)), "%.1f")));
    std::printf("  read-all again, same panel: entry %s B\n", qPrintable(spread(col(&Run::againEntry), "%.0f")));
    std::printf("  %d entries: list %s ms; difference of the first and the last (%d values) %s ms; restore the "
                "first (%d changes) %s ms   goal < 100 ms each\n",
                entries, qPrintable(spread(col(&Run::listMs), "%.1f")), r.differenceLines,
                qPrintable(spread(col(&Run::differenceMs), "%.1f")), r.restoreChanges,
                qPrintable(spread(col(&Run::restoreMs), "%.1f")));
    return 0;
}
