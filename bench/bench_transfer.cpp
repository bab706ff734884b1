// Write-all and read-all of a model-3 installation through the transfer engine and the real serial
// transport, against the simulated panel on a pseudo-terminal held to the speed of a 19200-baud line.
// Prints, for each, the total time divided by the wire time of every byte exchanged (requests and
// replies, 10 bits per byte). Goal: at most 1.3.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/NewInstallation.h"
#include "data/TransferFlags.h"
#include "link/LinkController.h"
#include "link/PanelTransport.h"
#include "panel-sim/FactoryImage.h"
#include "panel-sim/PtySimServer.h"
#include "panel-sim/SimPanel.h"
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
constexpr double kByteMs = 10.0 * 1000.0 / 19200.0;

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

Run runOnce(qor::TransferEngine& engine, QuietObserver& observer, qor::SimPanel& panel, int type, quint8 direction)
{
    Run run;
    auto rx = QObject::connect(&panel, &qor::SimPanel::frameReceived, [&](const QByteArray& f) {
        run.bytes += f.size();
        ++run.frames;
    });
    auto tx = QObject::connect(&panel, &qor::SimPanel::replied, [&](const QByteArray& f) { run.bytes += f.size(); });
    QEventLoop loop;
    auto done = QObject::connect(&engine, &qor::TransferEngine::transferFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    if (engine.StartTransfer(type, direction))
        loop.exec();
    run.ms = double(t.nsecsElapsed()) / 1e6;
    run.message = observer.message;
    QObject::disconnect(rx);
    QObject::disconnect(tx);
    QObject::disconnect(done);
    return run;
}

void report(const char* what, const Run& r)
{
    const double wire = double(r.bytes) * kByteMs;
    std::printf("%-9s %4d exchanges, %6lld bytes: %8.1f ms total, %8.1f ms wire time, ratio %.3f (goal <= 1.3)  [%s]\n",
                what, r.frames, static_cast<long long>(r.bytes), r.ms, wire, wire > 0 ? r.ms / wire : 0.0,
                qPrintable(r.message));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qor.*.debug=false\nqor.*.info=false"));

    qor::SimPanel panel;
    QString error;
    if (!qor::seedFactoryPanel(panel, kModel, 0, &error)) {
        std::fprintf(stderr, "bench_transfer: %s\n", qPrintable(error));
        return 1;
    }
    qor::PtySimServer server(&panel);
    server.setWireTimeEmulation(true);
    if (!server.start()) {
        std::fprintf(stderr, "bench_transfer: %s\n", qPrintable(server.errorText()));
        return 1;
    }

    qor::Database db;
    qor::TransferFlags flags;
    qor::FieldRules rules(db, flags);
    db.setRules(&rules);
    qor::Table& master = db.master();
    master.setValue(master.append(), u"_ID", 1);
    if (!qor::AddDataSet(db, kModel)) {
        std::fprintf(stderr, "bench_transfer: no defaults for model %d\n", kModel);
        return 1;
    }

    qor::LinkController link;
    link.setChoice(server.slavePath());
    if (!link.openSerialChoice(&error)) {
        std::fprintf(stderr, "bench_transfer: %s\n", qPrintable(error));
        return 1;
    }
    qor::TransferEngine engine(db, link, flags);
    QuietObserver observer;
    observer.engine = &engine;
    engine.setObserver(&observer);

    const Run write = runOnce(engine, observer, panel, qor::WriteAllType, 1);
    report("write-all", write);
    const Run read = runOnce(engine, observer, panel, qor::ReadAllType, 0);
    report("read-all", read);
    Run both;
    both.ms = write.ms + read.ms;
    both.bytes = write.bytes + read.bytes;
    both.frames = write.frames + read.frames;
    both.message = QStringLiteral("both");
    report("together", both);
    db.setRules(nullptr);
    return write.message == QLatin1String("Atlikta") && read.message == QLatin1String("Atlikta") ? 0 : 1;
}
