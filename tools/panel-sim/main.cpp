// panel-sim: a simulated panel on a pseudo-terminal. The first line of output is "PTY <path>"; the
// program opens that path as its serial port. With --relay-port a simulated cloud relay serves the
// same panel and the second line is "RELAY <port>". Serves until killed or sent SIGTERM/SIGINT.

#include "data/ProgramVersion.h"
#include "panel-sim/FactoryImage.h"
#include "panel-sim/PtySimServer.h"
#include "panel-sim/RelayOptions.h"
#include "panel-sim/RelayServer.h"
#include "panel-sim/SimPanel.h"
#include "panel-sim/WornImage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <limits>
#include <optional>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler writes to signalPipe[1] and the event loop watches signalPipe[0], so the quit
// happens outside the handler.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // The handler does nothing but a one-byte write(), which may be called from a signal handler;
    // a failed write is ignored.
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

// The model id is a nibble of the status image; the event log holds at most 1001 events.
constexpr int kMinModel = 0;
// A model id fills one nibble, hence 0..15.
constexpr int kMaxModel = 15;
constexpr int kMaxEvents = 1001;

// The option's value as a whole number within [min, max]; nothing after a message naming the option,
// the range and what was given.
std::optional<int> rangedOption(const QCommandLineParser& parser, const QCommandLineOption& opt, int min, int max,
                                const char* note)
{
    bool ok = false;
    const QString text = parser.value(opt);
    // Empty or non-numeric text fails toInt, so an option without a number is rejected just like
    // one out of range.
    const int v = text.toInt(&ok);
    if (ok && v >= min && v <= max)
        return v;
    // The note goes right after the range, before the quoted value that was given.
    std::fprintf(stderr, "panel-sim: --%s must be a whole number from %d to %d%s, not \"%s\"\n",
                 qPrintable(opt.names().constFirst()), min, max, note, qPrintable(text));
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("panel-sim"));
    QCoreApplication::setApplicationVersion(qor::versionNumberText());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated alarm panel on a pseudo-terminal"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption modelOpt(QStringLiteral("model"), QStringLiteral("Model id in the status image (0..15; 1..7 are the known models)."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption eventsOpt(QStringLiteral("events"), QStringLiteral("Events in the log (0..1001)."),
                                       QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption loginOpt(QStringLiteral("login"),
                                      QStringLiteral("Remote-management code the login must present."),
                                      QStringLiteral("CODE"));
    const QCommandLineOption silentOpt(QStringLiteral("silent"), QStringLiteral("Ignore the first K requests."),
                                       QStringLiteral("K"));
    const QCommandLineOption wireOpt(QStringLiteral("wire-time"),
                                     QStringLiteral("Deliver replies at the speed of a 19200-baud line."));
    const QCommandLineOption modeOpt(QStringLiteral("mode"),
                                     QStringLiteral("Failure mode, e.g. silent, shortReply(0x81), truncated(4)."),
                                     QStringLiteral("NAME"));
    const QCommandLineOption memoryOpt(
        QStringLiteral("memory"),
        QStringLiteral("What the memory holds: factory (a new panel) or worn (a panel in the field: users renamed, "
                       "4-digit codes, names at full length, reserved bytes set; models 1..7)."),
        QStringLiteral("KIND"), QStringLiteral("factory"));
    parser.addOptions({modelOpt, eventsOpt, loginOpt, silentOpt, wireOpt, modeOpt, memoryOpt});
    qor::addRelayOptions(parser);
    parser.process(app);

    qor::SimPanel panel;
    // Bad arguments exit with 2 and failures to set up the panel or the pseudo-terminal exit with
    // 1; each check runs before anything is started.
    const auto model = rangedOption(parser, modelOpt, kMinModel, kMaxModel,
                                    " (1 to 7 are the known models with their factory programming)");
    if (!model)
        return 2;
    panel.setModelId(*model);
    const auto events = rangedOption(parser, eventsOpt, 0, kMaxEvents, "");
    if (!events)
        return 2;
    // With worn memory, seedWornPanel replaces this log with encoded sample events of the same
    // count.
    panel.setEventCount(*events);
    const QString memory = parser.value(memoryOpt);
    if (memory != u"factory" && memory != u"worn") {
        std::fprintf(stderr, "panel-sim: --memory must be factory or worn, not \"%s\"\n", qPrintable(memory));
        return 2;
    }
    // A panel of a known model starts with the factory programming of that model, or with what years
    // in the field left in it.
    QString seedError;
    // seedWornPanel only succeeds for models 1..7, so --memory worn with any other model exits
    // with 1 and seedError's message.
    const bool seeded = memory == u"worn" ? qor::seedWornPanel(panel, *model, *events, &seedError)
                                          : qor::seedFactoryPanel(panel, *model, *events, &seedError);
    if (!seeded) {
        std::fprintf(stderr, "panel-sim: %s\n", qPrintable(seedError));
        return 1;
    }
    if (parser.isSet(loginOpt))
        panel.setLoginCode(parser.value(loginOpt));
    if (parser.isSet(modeOpt)) {
        const auto mode = qor::SimFailureMode::fromName(parser.value(modeOpt));
        if (!mode) {
            std::fprintf(stderr, "panel-sim: unknown --mode %s\n", qPrintable(parser.value(modeOpt)));
            return 2;
        }
        panel.setFailureMode(*mode);
    }
    // --silent is applied after --mode and replaces it, so when both are given the panel ignores
    // the first K requests and then answers normally.
    if (parser.isSet(silentOpt)) {
        const auto k = rangedOption(parser, silentOpt, 0, std::numeric_limits<int>::max(), "");
        if (!k)
            return 2;
        panel.setFailureMode(qor::SimFailureMode::silentFirst(*k));
    }

    qor::PtySimServer server(&panel);
    // Set before start() so the first reply already runs at the emulated line speed.
    server.setWireTimeEmulation(parser.isSet(wireOpt));
    if (!server.start()) {
        std::fprintf(stderr, "panel-sim: %s\n", qPrintable(server.errorText()));
        return 1;
    }

    qor::RelayServer relay;
    QString relayLine;
    // relayLine is either the line to print once started, left empty when no relay was asked for,
    // or the error text.
    if (!qor::startRelayFromOptions(parser, relay, panel, &relayLine)) {
        std::fprintf(stderr, "panel-sim: %s\n", qPrintable(relayLine));
        return 2;
    }

    // If the socket pair cannot be made, no handler is installed and SIGTERM and SIGINT keep their
    // default action of ending the process.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        // Quitting returns from app.exec(), so main returns normally and its local servers are
        // destroyed in order.
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        struct sigaction sa{};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        // SA_RESTART resumes system calls interrupted by the signal instead of failing them.
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
    }

    // The lines are printed only once the server and relay are running, so a reader can open the
    // path as soon as it sees it; the flush matters because stdout to a pipe is block-buffered.
    std::printf("PTY %s\n", qPrintable(server.slavePath()));
    if (!relayLine.isEmpty())
        std::printf("%s\n", qPrintable(relayLine));
    std::fflush(stdout);
    return app.exec();
}
