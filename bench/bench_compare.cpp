// "Send changes" and "compare" of a model-3 installation through the real serial transport, against the
// simulated panel on a pseudo-terminal held to the speed of a 19200-baud line. Prints the time of a full
// write-all, of send-changes after one general parameter changed (goal: under 5% of the write-all), and
// of a compare next to a plain read-all (goal: at most 100 ms more), with the time of the comparison
// itself (scratch copy, differences) measured apart; then send-changes of one edit against a worn panel
// (the simulator's memory as a panel in the field holds it).

#include "BenchSupport.h"
#include "panel-sim/WornImage.h"
#include "transfer/ChangeWriter.h"
#include "transfer/PanelComparer.h"
#include "transfer/PanelImageRecorder.h"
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

constexpr int kModel = 3;
constexpr int kBoundMs = 600000;

struct QuietObserver : qor::TransferObserver {
    qor::TransferEngine* engine = nullptr;
    void modelQuestion(const QString&) override { engine->answerModelQuestion(true); }
    void closingMessage(const QString&, qor::MessageKind) override {}
};

template <typename Signal, typename Sender>
double timed(Sender* sender, Signal signal, const std::function<bool()>& start)
{
    QEventLoop loop;
    auto c = QObject::connect(sender, signal, &loop, [&loop] { loop.quit(); });
    QTimer::singleShot(kBoundMs, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    if (start())
        loop.exec();
    QObject::disconnect(c);
    return double(t.nsecsElapsed()) / 1e6;
}

// A transfer of the installation with the panel image it leaves; its time, or a negative one when the
// transfer left no complete image.
double recordedTransfer(qor::Database& db, qor::LinkController& link, qor::TransferFlags& flags,
                        qor::TransferList list, quint8 direction, qor::PanelImage& image)
{
    qor::TransferEngine engine(db, link, flags);
    QuietObserver observer;
    observer.engine = &engine;
    engine.setObserver(&observer);
    qor::PanelImageRecorder recorder;
    recorder.attach(engine);
    const double ms = timed(&engine, &qor::TransferEngine::transferFinished,
                            [&] { return engine.StartTransfer(list, direction); });
    if (!recorder.complete())
        return -1;
    image = recorder.image();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.debug=false\nqor.*.info=false"));

    qor::bench::WireBench bench(kModel);
    if (!bench.setUp("bench_compare"))
        return 1;
    qor::Database& db = bench.db;
    qor::TransferFlags& flags = bench.flags;
    qor::LinkController& link = bench.link;

    qor::PanelImage image;
    const double writeAllMs = recordedTransfer(db, link, flags, qor::TransferList::WriteAll, 1, image);
    if (writeAllMs < 0)
        return 1;
    qor::PanelImage afterRead; // the write's image is the one send-changes starts from
    const double readAllMs = recordedTransfer(db, link, flags, qor::TransferList::ReadAll, 0, afterRead);

    qor::Table& general = db.table(u"CDSet_ParVari");
    general.setValue(0, u"_TempoSirena", general.intValue(0, u"_TempoSirena") + 1);
    qor::ChangeWriter writer(db, link);
    const double changesMs =
        timed(&writer, &qor::ChangeWriter::finished, [&] { return writer.start(image); });

    qor::PanelComparer comparer(db, link);
    QuietObserver observer;
    comparer.setObserver(&observer);
    const double compareMs = timed(&comparer, &qor::PanelComparer::finished, [&] {
        const bool started = comparer.start();
        observer.engine = &comparer.engine(); // the question comes after the status, long after this
        return started;
    });
    QElapsedTimer t;
    t.start();
    {
        qor::ScratchInstallation scratch(db);
        (void)qor::differences(db, scratch.db());
    }
    const double diffMs = double(t.nsecsElapsed()) / 1e6;

    std::printf("write-all      %9.1f ms\n", writeAllMs);
    std::printf("send changes   %9.1f ms  %d block(s) = %.2f%% of write-all (goal < 5%%)  [%s]\n", changesMs,
                writer.blocksWritten(), 100.0 * changesMs / writeAllMs, qPrintable(writer.message()));
    std::printf("read-all       %9.1f ms\n", readAllMs);
    std::printf("compare        %9.1f ms  = read-all %+.1f ms (goal < +100 ms); copy+differences alone %.1f ms, "
                "%lld difference(s)\n",
                compareMs, compareMs - readAllMs, diffMs, static_cast<long long>(comparer.differences().size()));
    for (int i = 0; i < std::min<qsizetype>(5, comparer.differences().size()); ++i)
        std::printf("  %s\n", qPrintable(comparer.differences()[i].line()));

    // The same one change against a panel as found in the field (renamed users, four-digit codes, bytes
    // the program never writes set): the image comes from a read-all of that panel.
    QString error;
    if (!qor::seedWornPanel(bench.panel, kModel, 0, &error)) {
        std::fprintf(stderr, "bench_compare: %s\n", qPrintable(error));
        return 1;
    }
    qor::PanelImage worn;
    if (recordedTransfer(db, link, flags, qor::TransferList::ReadAll, 0, worn) < 0)
        return 1;
    general.setValue(0, u"_TempoSirena", general.intValue(0, u"_TempoSirena") + 1);
    qor::ChangeWriter wornWriter(db, link);
    const double wornMs = timed(&wornWriter, &qor::ChangeWriter::finished, [&] { return wornWriter.start(worn); });
    std::printf("worn panel     %9.1f ms  %d block(s) = %.2f%% of write-all (goal < 5%%)  [%s]\n", wornMs,
                wornWriter.blocksWritten(), 100.0 * wornMs / writeAllMs, qPrintable(wornWriter.message()));
    return writer.blocksWritten() == 1 && comparer.succeeded() && wornWriter.blocksWritten() <= 3 ? 0 : 1;
}
