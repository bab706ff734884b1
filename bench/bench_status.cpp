// Live status through the desktop program's own path: the main window on its status page with the
// status panel, the connect action checked, the real serial transport, and the simulator as a
// program of its own on a pseudo-terminal (so that CPU and memory are the window's alone). An
// unchanging panel is polled three ways:
//   instant: the panel answers at once; the CPU the program uses, as a share of one core;
//   wire:    the panel is held to the speed of a 19200-baud line; the same share;
//   memory:  the panel answers at once and the status pace is taken off, so that many exchanges
//            pass; the growth of the resident set from after a warm-up, per 10,000 exchanges.
// Goals: instant under 25 %, wire under 5 %, the resident set flat.
//
//   bench_status [--seconds S] [--exchanges N]
//   S: length of each CPU measurement (default 20); N: exchanges of the memory measurement
//   (default 20000, after 3000 of warm-up).
// Prints one line: "status polling: instant cpu P% | wire cpu P% | rss growth B bytes per 10,000
// exchanges"; the exchange counts and rates go to stderr.

#include "GuiBenchSupport.h"
#include "status/TPannello112.h"
#include "transfer/StatusImage.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kModel = 3;
constexpr int kBoundMs = 600000;

double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

qint64 rssBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// Runs the event loop until `done` holds (checked after every exchange) or `ms` have passed.
void runUntil(qor::Transactor& tr, int ms, const std::function<bool()>& done)
{
    QEventLoop loop;
    const auto c = QObject::connect(&tr, &qor::Transactor::transactDone, &loop, [&] {
        if (done && done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
}

struct Measured {
    double cpuPercent = 0;
    int exchanges = 0;
    double seconds = 0;
    qint64 rssGrowth = 0;
};

enum class Phase { Instant, Wire, Memory };

// One phase: a fresh simulator, the link opened on it, polling started from the window's connect
// action and stopped by unchecking it.
bool runPhase(Phase phase, qor::bench::EditorWindow& window, qor::LinkController& link, int seconds,
              int memoryExchanges, Measured* out)
{
    qor::bench::SimProcess sim;
    if (QString why; !sim.start(QStringLiteral(QOR_PANEL_SIM_PATH), kModel, phase == Phase::Wire, &why)) {
        std::fprintf(stderr, "bench_status: %s\n", qPrintable(why));
        return false;
    }
    link.setChoice(sim.path());
    QString error;
    if (!link.openSerialChoice(&error)) {
        std::fprintf(stderr, "bench_status: %s\n", qPrintable(error));
        return false;
    }
    qor::TransferEngine& engine = window.engine;
    engine.setStatusPeriodMs(phase == Phase::Memory ? 0 : qor::TransferEngine::DefaultStatusPeriodMs);
    qor::Transactor& tr = link.transactor();
    int exchanges = 0;
    const auto counter = QObject::connect(&tr, &qor::Transactor::transactDone, [&] { ++exchanges; });

    QAction* connect = window.form->action(QStringLiteral("Action4"));
    connect->trigger();
    if (!engine.running()) {
        std::fprintf(stderr, "bench_status: live status did not start\n");
        return false;
    }
    bool ok = true;
    if (phase == Phase::Memory) {
        runUntil(tr, kBoundMs, [&] { return exchanges >= 3000; });
        const qint64 rss0 = rssBytes();
        const int from = exchanges;
        const double cpu0 = cpuSeconds();
        QElapsedTimer t;
        t.start();
        runUntil(tr, kBoundMs, [&] { return exchanges >= from + memoryExchanges; });
        out->seconds = double(t.nsecsElapsed()) / 1e9;
        out->cpuPercent = 100.0 * (cpuSeconds() - cpu0) / out->seconds;
        out->exchanges = exchanges - from;
        out->rssGrowth = rssBytes() - rss0;
        ok = out->exchanges >= memoryExchanges;
    } else {
        runUntil(tr, 2000, nullptr); // the first image and the pictures it draws
        const int from = exchanges;
        const double cpu0 = cpuSeconds();
        QElapsedTimer t;
        t.start();
        runUntil(tr, seconds * 1000, nullptr);
        out->seconds = double(t.nsecsElapsed()) / 1e9;
        out->cpuPercent = 100.0 * (cpuSeconds() - cpu0) / out->seconds;
        out->exchanges = exchanges - from;
        ok = out->exchanges > 0;
    }
    QObject::disconnect(counter);

    QEventLoop loop;
    const auto done = QObject::connect(&engine, &qor::TransferEngine::transferFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    connect->trigger(); // unchecked: the polling stops with "Atlikta"
    if (engine.running())
        loop.exec();
    QObject::disconnect(done);
    if (!ok)
        std::fprintf(stderr, "bench_status: the panel stopped answering\n");
    return ok && !engine.running();
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = qor::bench::guiApplication(argc, argv, QStringLiteral("\nqor.*.warning=false"));
    int seconds = 20;
    int memoryExchanges = 20000;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds"))
            seconds = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--exchanges"))
            memoryExchanges = std::max(100, args[i + 1].toInt());
    }

    qor::bench::BenchPrompter prompts;
    qor::ScopedPrompter scoped(&prompts);
    qor::Database db;
    qor::TransferFlags flags;
    qor::FieldRules rules{db, flags};
    qor::LinkController link;
    db.setRules(&rules);
    qor::Table& master = db.master();
    const int pos = master.append();
    master.setValue(pos, u"_ID", 1);
    master.setValue(pos, u"_TipoCentrale", qor::modelText(kModel));
    master.setValue(pos, u"_NomeCliente", QStringLiteral("Bandymas"));
    if (!qor::AddDataSet(db, kModel)) {
        std::fprintf(stderr, "bench_status: no defaults for model %d\n", kModel);
        return 1;
    }

    int result = 0;
    {
        qor::bench::EditorWindow window(db, link, flags);
        // The status page as the program builds it: the panel fed by every complete status image.
        auto* status = new qor::TPannello112(window.form.get());
        status->setDataSource_Ingressi(&db.table(u"CDSet_Ingressi"));
        status->setDataSource_Uscite(&db.table(u"CDSet_Uscite"));
        status->setDataSource_RadioDevice800(&db.table(u"CDSet_DeviceRadio800"));
        window.form->setStatusPanel(status);
        QObject::connect(window.form.get(), &qor::TForm6::statusImageRead, status,
                         [status](const qor::StatusImage& image) { status->showStatus(image.decoded); });
        QObject::connect(window.form.get(), &qor::TForm6::statusPageShown, status,
                         [status] { status->setUpDateFlag(true); });
        window.form->show();
        window.form->PageControl()->setCurrentIndex(qor::TForm6::PageStatus);
        QApplication::processEvents();

        Measured instant, wire, memory;
        if (runPhase(Phase::Instant, window, link, seconds, memoryExchanges, &instant) &&
            runPhase(Phase::Wire, window, link, seconds, memoryExchanges, &wire) &&
            runPhase(Phase::Memory, window, link, seconds, memoryExchanges, &memory)) {
            std::fprintf(stderr,
                         "instant: %d exchanges in %.1f s (%.1f a second); wire: %d in %.1f s (%.1f a second); "
                         "memory: %lld bytes over %d exchanges in %.1f s (%.0f a second, cpu %.1f%%, no pace)\n",
                         instant.exchanges, instant.seconds, instant.exchanges / instant.seconds, wire.exchanges,
                         wire.seconds, wire.exchanges / wire.seconds, static_cast<long long>(memory.rssGrowth),
                         memory.exchanges, memory.seconds, memory.exchanges / memory.seconds, memory.cpuPercent);
            std::printf("status polling: instant cpu %.1f%% | wire cpu %.1f%% | rss growth %lld bytes per 10,000 "
                        "exchanges\n",
                        instant.cpuPercent, wire.cpuPercent,
                        static_cast<long long>(double(memory.rssGrowth) * 10000.0 / std::max(1, memory.exchanges)));
        } else {
            result = 1;
        }
    }
    db.setRules(nullptr);
    return result;
}
