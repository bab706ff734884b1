// Write-all and read-all of a model-3 installation through the transfer engine and the real serial
// transport, against the simulated panel on a pseudo-terminal held to the speed of a 19200-baud line.
// Prints, for each, the total time divided by the wire time of every byte exchanged (requests and
// replies, 10 bits per byte). Goal: at most 1.3.

#include "BenchSupport.h"
#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferObserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>

namespace {

// The model passed to WireBench when it builds the simulated installation and panel for both
// transfers.
constexpr int kModel = 3;
using qor::bench::kByteMs;

// Stands in for the user: every model question is answered yes at once, so a mismatch never stalls
// the transfer, and the last closing message is kept. engine must be set before a transfer starts,
// since modelQuestion calls through it.
struct QuietObserver : qor::TransferObserver {
    QString message;
    int questions = 0;
    qor::TransferEngine* engine = nullptr;
    void modelQuestion(const QString&) override
    {
        ++questions;
        engine->answerModelQuestion(true);
    }
    void closingMessage(const QString& text, qor::MessageKind) override { message = text; }
};

struct Run {
    double ms = 0;
    qint64 bytes = 0;
    int frames = 0;
    QString message;
};

// Times one transfer from StartTransfer until transferFinished. The bytes and frames are read from
// a WireCount built on the panel just before the start. When StartTransfer refuses, the loop never
// runs and the elapsed time stays near zero.
Run runOnce(qor::TransferEngine& engine, QuietObserver& observer, qor::SimPanel& panel,
            qor::TransferList type, quint8 direction)
{
    Run run;
    const qor::bench::WireCount count(panel);
    QEventLoop loop;
    auto done = QObject::connect(&engine, &qor::TransferEngine::transferFinished, &loop, &QEventLoop::quit);
    // A ten-minute cap (600000 ms), so a transfer that never finishes still lets the bench print
    // and exit.
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    if (engine.StartTransfer(type, direction))
        loop.exec();
    run.ms = double(t.nsecsElapsed()) / 1e6;
    run.message = observer.message;
    run.bytes = count.bytes;
    run.frames = count.frames;
    // The connection is dropped before the loop goes away, so the next run's transferFinished only
    // quits that run's own loop.
    QObject::disconnect(done);
    return run;
}

void report(const char* what, const Run& r)
{
    // Wire time is the byte count times the time of one byte on the line; at about 0.52 ms a byte,
    // 2000 bytes give about 1042 ms. A run that moved no bytes reports a ratio of 0 instead of
    // dividing by zero.
    const double wire = double(r.bytes) * kByteMs;
    std::printf("%-9s %4d exchanges, %6lld bytes: %8.1f ms total, %8.1f ms wire time, ratio %.3f (goal <= 1.3)  [%s]\n",
                what, r.frames, static_cast<long long>(r.bytes), r.ms, wire, wire > 0 ? r.ms / wire : 0.0,
                qPrintable(r.message));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Debug and info output of the qor categories is turned off, so logging neither adds to the
    // measured time nor breaks up the report lines.
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.debug=false\nqor.*.info=false"));

    qor::bench::WireBench bench(kModel);
    if (!bench.setUp("bench_transfer"))
        return 1;
    qor::SimPanel& panel = bench.panel;
    qor::TransferEngine engine(bench.db, bench.link, bench.flags);
    QuietObserver observer;
    observer.engine = &engine;
    engine.setObserver(&observer);

    // Direction 1 writes the whole installation first; the read-all that follows, with direction
    // 0, then reads it back from the same panel.
    const Run write = runOnce(engine, observer, panel, qor::TransferList::WriteAll, 1);
    report("write-all", write);
    const Run read = runOnce(engine, observer, panel, qor::TransferList::ReadAll, 0);
    report("read-all", read);
    Run both;
    both.ms = write.ms + read.ms;
    both.bytes = write.bytes + read.bytes;
    both.frames = write.frames + read.frames;
    both.message = QStringLiteral("both");
    report("together", both);
    // Exit 0 only when both transfers closed with the message "Atlikta"; any other closing
    // message, including one from a refused start, gives 1.
    return write.message == QLatin1String("Atlikta") && read.message == QLatin1String("Atlikta") ? 0 : 1;
}
