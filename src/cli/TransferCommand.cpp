/*
 * Turns the transfer options into a TransferRequest, opens the named serial device or cloud relay
 * through RequestLink, and runs one step list on a TransferEngine inside a local event loop until
 * transferFinished. A ConsoleObserver reports progress, and an optional recorder gathers the panel
 * image. For the length of the run, StopOnSignal turns SIGINT or SIGTERM into
 * engine.stopTransfer() through a pipe, and the final end code decides the exit status.
 */
#include "cli/TransferCommand.h"

#include "cli/CliArgs.h"
#include "cli/ConsoleObserver.h"
#include "cli/ProgramTexts.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "link/CloudClient.h"
#include "link/CloudConnector.h"
#include "link/LinkController.h"
#include "link/PanelTransport.h"
#include "transfer/PanelImageRecorder.h"
#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"

#include <memory>

#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qor::cli {

namespace {

constexpr int kDefaultTimeoutMs = 170;
// Upper bound, in milliseconds, on waiting for the cloud connector to finish connecting.
constexpr int kCloudConnectBoundMs = 30000;

int badInput(const QString& text)
{
    printText(stderr, QStringLiteral("qorctl: ") + text);
    return kExitBadInput;
}

// SIGINT and SIGTERM while a transfer runs: the handler only writes a byte into a pipe; the event
// loop reads it and stops the transfer, which ends the exchange and gives the closing message.
int gStopPipe[2] = {-1, -1};

// Only async-signal-safe work happens here: one write to the non-blocking pipe, with errno saved
// and restored so the interrupted code keeps its own value.
extern "C" void onStopSignal(int)
{
    const char byte = 1;
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(gStopPipe[1], &byte, 1);
    errno = saved;
}

// Installs handlers for SIGINT and SIGTERM on construction and restores the previous ones on
// destruction; the handler and the notifier share the single global pipe.
class StopOnSignal {
public:
    explicit StopOnSignal(TransferEngine& engine)
    {
        // If the pipe cannot be made, nothing is installed and the signals keep their previous
        // handling.
        if (::pipe2(gStopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        notifier_ = std::make_unique<QSocketNotifier>(gStopPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [&engine] {
            char buffer[16];
            // The read end is drained completely, so bytes from several signals are consumed in
            // one activation before the stop is requested.
            while (::read(gStopPipe[0], buffer, sizeof buffer) > 0) {
            }
            engine.stopTransfer();
        });
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sigemptyset(&sa.sa_mask);
        // SA_RESTART resumes system calls that the signal interrupts, instead of letting them fail
        // with EINTR.
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &sa, &oldInt_);
        ::sigaction(SIGTERM, &sa, &oldTerm_);
        installed_ = true;
    }
    ~StopOnSignal()
    {
        // The old handlers are restored before the pipe closes, so a later signal no longer
        // reaches the handler that writes into it.
        if (installed_) {
            ::sigaction(SIGINT, &oldInt_, nullptr);
            ::sigaction(SIGTERM, &oldTerm_, nullptr);
        }
        notifier_.reset();
        for (int& fd : gStopPipe) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
    bool installed_ = false;
};

} // namespace

std::optional<TransferRequest> transferRequest(const CliArgs& a, QString* error)
{
    TransferRequest r;
    for (const char* required : {"type", "direction", "link"}) {
        if (!a.values.contains(QLatin1String(required))) {
            *error = QStringLiteral("--%1 is required").arg(QLatin1String(required));
            return std::nullopt;
        }
    }
    const auto type = intOption(a, QStringLiteral("type"), 0, 255, error);
    if (!type)
        return std::nullopt;
    const std::optional<TransferList> list = transferListFromNumber(*type);
    if (!list) {
        *error = QStringLiteral("type %1 has no step list").arg(*type);
        return std::nullopt;
    }
    r.type = *list;
    const QString dir = a.value(QStringLiteral("direction"));
    if (dir == QLatin1String("read"))
        r.direction = 0;
    else if (dir == QLatin1String("write"))
        r.direction = 1;
    else {
        *error = QStringLiteral("--direction must be read or write");
        return std::nullopt;
    }
    r.link = a.value(QStringLiteral("link"));
    // Only the exact word "cloud" selects the relay; anything else is taken as a device path,
    // which RequestLink::open checks.
    r.cloud = r.link == QLatin1String("cloud");
    if (r.link.isEmpty()) {
        *error = QStringLiteral("--link must name a device or cloud");
        return std::nullopt;
    }
    if (a.values.contains(QStringLiteral("timeout"))) {
        const auto t = intOption(a, QStringLiteral("timeout"), 1, 600000, error);
        if (!t)
            return std::nullopt;
        r.timeoutMs = *t;
    }
    if (a.values.contains(QStringLiteral("interval"))) {
        const auto i = intOption(a, QStringLiteral("interval"), 1, 3600, error);
        if (!i)
            return std::nullopt;
        r.intervalSeconds = *i;
    }
    if (a.values.contains(QStringLiteral("cycles"))) {
        // --cycles is refused for any list other than the status list, before its value is
        // checked.
        if (r.type != TransferList::LiveStatus) {
            *error = QStringLiteral("--cycles applies to the status list (type 100) only");
            return std::nullopt;
        }
        const auto c = intOption(a, QStringLiteral("cycles"), 1, 1000000, error);
        if (!c)
            return std::nullopt;
        r.cycles = *c;
    }
    r.acceptModelMismatch = a.flags.contains(QStringLiteral("accept-model-mismatch"));
    r.quiet = a.flags.contains(QStringLiteral("quiet"));
    const bool cloudOptions = a.values.contains(QStringLiteral("host")) || a.values.contains(QStringLiteral("port"))
                              || a.values.contains(QStringLiteral("cafile"));
    if (!r.cloud && cloudOptions) {
        *error = QStringLiteral("--host, --port and --cafile need --link cloud");
        return std::nullopt;
    }
    if (r.cloud) {
        r.host = a.value(QStringLiteral("host"));
        if (r.host.isEmpty()) {
            *error = QStringLiteral("--link cloud needs --host HOST");
            return std::nullopt;
        }
        if (a.values.contains(QStringLiteral("port"))) {
            const auto p = intOption(a, QStringLiteral("port"), 1, 65535, error);
            if (!p)
                return std::nullopt;
            r.port = quint16(*p);
        }
        // When --cafile is absent, caFile stays empty and no file is checked; when given, it must
        // name an existing regular file.
        r.caFile = a.value(QStringLiteral("cafile"));
        if (!r.caFile.isEmpty() && !QFileInfo(r.caFile).isFile()) {
            *error = QStringLiteral("CA file not found: %1").arg(r.caFile);
            return std::nullopt;
        }
    }
    return r;
}

RequestLink::RequestLink()
{
    // While the serial line opens, its failure is reported once, with the device's name.
    QObject::connect(&link_, &LinkController::userMessage, [this](const QString& text) {
        // Other link messages, including those during a cloud connection, are printed as they
        // arrive.
        if (!opening_)
            printDiagnostic(text);
    });
}

RequestLink::~RequestLink()
{
    if (connector_)
        link_.endCloud();
}

int RequestLink::open(Database& db, Settings& settings, const TransferRequest& request)
{
    // Without --timeout, the serial timeout is whatever settings.baudRate() returns when given
    // kDefaultTimeoutMs.
    link_.setSerialTimeoutMs(request.timeoutMs.value_or(settings.baudRate(kDefaultTimeoutMs)));
    link_.setCloudIntervalSeconds(request.intervalSeconds);
    if (!request.cloud) {
        if (!QFileInfo::exists(request.link))
            return badInput(QStringLiteral("no such device: %1").arg(request.link));
        link_.setChoice(request.link);
        QString error;
        // opening_ is set only around openSerialChoice, so the link's own messages are held back
        // and the error returned in error is printed once, with the device name, by badInput.
        opening_ = true;
        const bool opened = link_.openSerialChoice(&error);
        opening_ = false;
        if (!opened)
            return badInput(QStringLiteral("%1: %2").arg(request.link, error));
        return kExitOk;
    }
    Table& m = db.master();
    // The panel identifier and both codes come from the master row under the cursor, so the caller
    // must have placed the cursor on the installation.
    const int pos = m.current();
    const QString id = m.text(pos, u"_Net_IDCode");
    const QString installer = m.text(pos, u"_PswInstallatore");
    const QString remote = m.text(pos, u"_PswTeleGestione");
    if (!CloudConnector::remoteDataComplete(id, installer, remote))
        return badInput(CloudConnector::incompleteDataText());
    link_.setChoice(LinkController::remoteEntry());
    connector_ = std::make_unique<CloudConnector>(link_);
    connector_->setEndpoint(CloudEndpoint{request.host, request.port, QString(), request.caFile});
    QObject::connect(connector_.get(), &CloudConnector::userMessage,
                     [](const QString& text) { printDiagnostic(text); });
    connector_->connectRemote(id, installer, remote);
    // When waitFinished returns false, the exit status is kExitTransferFailed; the connector's
    // messages have already been printed.
    if (!connector_->waitFinished(kCloudConnectBoundMs))
        return kExitTransferFailed; // the connector has said why
    return kExitOk;
}

int runTransfer(TransferContext& ctx, const TransferRequest& request)
{
    // requestLink lives until this function returns, which keeps the link open while the event
    // loop runs.
    RequestLink requestLink;
    if (const int rc = requestLink.open(ctx.db, ctx.settings, request); rc != kExitOk)
        return rc;
    LinkController& link = requestLink.link();

    TransferEngine engine(ctx.db, link, ctx.flags);
    ConsoleObserver observer(engine, request.acceptModelMismatch);
    // --quiet takes precedence; otherwise the terminal progress form is used only when stdout is a
    // terminal, and the observer's default is kept when output is piped.
    if (request.quiet)
        observer.setProgress(ConsoleObserver::Progress::Quiet);
    else if (::isatty(STDOUT_FILENO))
        observer.setProgress(ConsoleObserver::Progress::Terminal);
    engine.setObserver(&observer);
    // Declared after the engine, it is destroyed before it, so the signal handlers are removed
    // before the engine goes.
    StopOnSignal stopOnSignal(engine);
    if (ctx.recorder)
        ctx.recorder->attach(engine);
    int statusImages = 0;
    if (request.type == TransferList::LiveStatus) {
        observer.setPrintStatus(true);
        engine.setConnectChecked(true);
        // Each complete status image counts once, and the held connection is released when the
        // count reaches --cycles. With --cycles 3 that happens after the third image, and later
        // images no longer match the count.
        QObject::connect(&engine, &TransferEngine::statusRead, &engine, [&] {
            if (++statusImages == request.cycles)
                engine.releaseConnect();
        });
    }
    QEventLoop loop;
    int endCode = -1;
    QObject::connect(&engine, &TransferEngine::transferFinished, &loop, [&](int code) {
        endCode = code;
        loop.quit();
    });
    // A start that is refused, or that leaves the engine not running, returns kExitBadInput
    // without entering the loop.
    if (!engine.StartTransfer(request.type, request.direction) || !engine.running())
        return badInput(QStringLiteral("the transfer could not start"));
    loop.exec();
    // Only kEndOfList counts as success; any other end code, including a stop by signal, gives
    // kExitTransferFailed.
    return endCode == kEndOfList ? kExitOk : kExitTransferFailed;
}

} // namespace qor::cli
