// Read-all through the desktop program's own transfer path: the main window (offscreen unless a
// display is given), its progress dialog shown, the real serial transport, and the simulator as a
// program of its own (a real panel does not wait for the window's painting) on a pseudo-terminal held
// to the speed of a 19200-baud line. Reports the total time against the
// wire time of every byte exchanged, and the longest stall of the event loop, measured by a 1 ms
// timer that notes how late it fires, from the start of the transfer until the editor has shown the
// closing message and redrawn its pages. Goals: total <= 1.05 x wire, no stall over 16 ms (a frame).
//
//   bench_gui_transfer [--runs N] [--shots DIR]
//   --shots DIR saves pictures of the progress dialog mid-transfer and of the main window at the end,
//   then runs one more read that is stopped with the dialog's button and pictures the dialog as the
//   stop is pressed.

#include "GuiBenchSupport.h"
#include "transfer/StepTable.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kModel = 3;
constexpr qint64 kSettleMs = 500; // after the closing message: the pages redraw in this time

// A 1 ms timer that notes how late each of its ticks comes.
class StallMeter : public QObject {
public:
    struct Stall {
        double ms;
        double atMs; // since the start
    };

    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const double late = double(now - last_) / 1e6 - 1.0;
            last_ = now;
            if (late > 5.0)
                stalls_.push_back({late, double(now) / 1e6});
        });
    }
    void start()
    {
        stalls_.clear();
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void stop() { timer_.stop(); }
    const std::vector<Stall>& stalls() const { return stalls_; }
    double longest(double fromMs = 0) const
    {
        double m = 0;
        for (const Stall& s : stalls_)
            if (s.atMs >= fromMs)
                m = std::max(m, s.ms);
        return m;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    std::vector<Stall> stalls_;
};

} // namespace

int main(int argc, char** argv)
{
    const auto app = qor::bench::guiApplication(argc, argv);
    int runs = 3;
    QString shots;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--shots"))
            shots = args[i + 1];
    }

    qor::bench::BenchPrompter prompts;
    qor::ScopedPrompter scoped(&prompts);
    qor::bench::WireBench bench(kModel);
    if (!bench.setUp("bench_gui_transfer", qor::bench::WireBench::MasterRow::ModelAndCustomer,
                     QStringLiteral(QOR_PANEL_SIM_PATH)))
        return 1;
    qor::bench::EditorWindow window(bench);
    qor::TransferEngine& engine = window.engine;
    auto& form = window.form;
    auto& sending = window.sending;
    bench.link.setChoice(bench.port());
    form->show();
    form->PageControl()->setCurrentIndex(qor::TForm6::PageUsers);
    QApplication::processEvents();

    qor::bench::WireCount count(bench);
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        bench.tap->listen([&](const QByteArray& f, bool request) {
            if (request && quint8(f[4]) == 24 && (quint8(f[3]) & 0x7F) == 5)
                sending->grab().save(QDir(shots).filePath(QStringLiteral("progress-mid-transfer.png")));
        });
    }

    std::printf("read-all through the main window, model %d, 19200-baud wire timing; goals: ratio <= 1.05, "
                "longest stall <= 16 ms\n",
                kModel);
    StallMeter meter;
    int failures = 0;
    for (int r = 0; r < runs; ++r) {
        count.reset();
        // Where the time goes: from a reply's last byte to the next request is the program's turn.
        std::vector<double> turns;
        QElapsedTimer sinceReply;
        const int turnTap = bench.tap->listen([&](const QByteArray&, bool request) {
            if (!request) {
                sinceReply.start();
            } else if (sinceReply.isValid()) {
                turns.push_back(double(sinceReply.nsecsElapsed()) / 1e6);
                sinceReply.invalidate();
            }
        });
        prompts.lastMessage.clear();
        QEventLoop loop;
        double endMs = 0;
        QElapsedTimer t;
        auto done = QObject::connect(&engine, &qor::TransferEngine::transferFinished, &loop, [&] {
            endMs = double(t.nsecsElapsed()) / 1e6;
            // The event loop keeps running while the pages redraw after the closing message.
            QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit);
        });
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        meter.start();
        t.start();
        form->action(QStringLiteral("Action5"))->trigger();
        loop.exec();
        meter.stop();
        QObject::disconnect(done);
        const double wire = count.wireMs();
        std::printf("run %d: %4d exchanges, %6lld bytes: %8.1f ms total, %8.1f ms wire time, ratio %.3f; "
                    "longest stall %.1f ms (%.1f ms from the end on), stalls over 16 ms: %d  [%s]\n",
                    r + 1, count.frames, static_cast<long long>(count.bytes), endMs, wire, wire > 0 ? endMs / wire : 0.0,
                    meter.longest(), meter.longest(endMs - 1),
                    int(std::count_if(meter.stalls().begin(), meter.stalls().end(),
                                      [](const StallMeter::Stall& s) { return s.ms > 16; })),
                    qPrintable(prompts.lastMessage.split(QStringLiteral("\r\n")).join(u' ')));
        bench.tap->unlisten(turnTap);
        if (!turns.empty()) {
            std::sort(turns.begin(), turns.end());
            double sum = 0;
            for (double d : turns)
                sum += d;
            std::printf("        the program's turns (last reply byte to next request): %zu, %.1f ms in all, "
                        "median %.2f ms, 90th %.2f ms, longest %.1f ms\n",
                        turns.size(), sum, turns[turns.size() / 2], turns[turns.size() * 9 / 10], turns.back());
        }
        std::vector<StallMeter::Stall> worst = meter.stalls();
        std::sort(worst.begin(), worst.end(), [](const auto& a, const auto& b) { return a.ms > b.ms; });
        for (size_t i = 0; i < std::min<size_t>(3, worst.size()); ++i)
            std::printf("        stall %.1f ms at %.0f ms\n", worst[i].ms, worst[i].atMs);
        failures += prompts.lastMessage != QLatin1String("Atlikta");
    }
    if (!shots.isEmpty()) {
        form->grab().save(QDir(shots).filePath(QStringLiteral("main-after-read.png")));
        // A read stopped with the button while the users block is read.
        QEventLoop loop;
        auto done = QObject::connect(&engine, &qor::TransferEngine::transferFinished, &loop, &QEventLoop::quit);
        bool pressed = false;
        const int stop = bench.tap->listen([&](const QByteArray& f, bool request) {
            if (!request || pressed || quint8(f[4]) != 24 || (quint8(f[3]) & 0x7F) != 9)
                return;
            pressed = true;
            QTimer::singleShot(0, sending.get(), [&] {
                sending->grab().save(QDir(shots).filePath(QStringLiteral("progress-at-stop.png")));
                sending->stopButton()->click();
            });
        });
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        form->action(QStringLiteral("Action5"))->trigger();
        loop.exec();
        QObject::disconnect(done);
        bench.tap->unlisten(stop);
        std::printf("stopped read: [%s]\n", qPrintable(prompts.lastMessage.split(QStringLiteral("\r\n")).join(u'|')));
        form->grab().save(QDir(shots).filePath(QStringLiteral("main-after-stop.png")));
    }
    return failures == 0 ? 0 : 1;
}
