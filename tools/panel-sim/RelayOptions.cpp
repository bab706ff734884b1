/*
 * Registers panel-sim's relay options and turns them into a running RelayServer in front of a
 * SimPanel. startRelayFromOptions checks the port, panel identifier and mode first, then the
 * optional credential, then picks the certificate. It configures the relay before calling
 * startFromFiles, so the server already knows its identifier, mode, panel and credential when the
 * first connection arrives. Each refusal stops at the first bad option and leaves a one-line
 * reason in *message.
 */
#include "panel-sim/RelayOptions.h"

#include "link/CloudClient.h"
#include "panel-sim/RelayCertificate.h"
#include "panel-sim/RelayServer.h"
#include "panel-sim/SimPanel.h"

#include <QCommandLineParser>
#include <QDir>

namespace qor {

namespace {
const QString kPort = QStringLiteral("relay-port");
const QString kCert = QStringLiteral("cert");
const QString kKey = QStringLiteral("key");
const QString kMakeCert = QStringLiteral("make-cert");
const QString kCentralId = QStringLiteral("central-id");
const QString kCredential = QStringLiteral("relay-credential");
const QString kMode = QStringLiteral("relay-mode");
} // namespace

void addRelayOptions(QCommandLineParser& parser)
{
    // --relay-mode defaults to "whole", so parser.value(kMode) is never empty and modeFromName
    // always has a name to match.
    parser.addOptions({
        {kPort, QStringLiteral("Also serve a simulated cloud relay on 127.0.0.1:P (0 = any free port)."),
         QStringLiteral("P")},
        {kCert, QStringLiteral("Relay server certificate (PEM)."), QStringLiteral("FILE")},
        {kKey, QStringLiteral("Relay server private key (PEM)."), QStringLiteral("FILE")},
        {kMakeCert, QStringLiteral("Make a test authority and server certificate in DIR and use them."),
         QStringLiteral("DIR")},
        {kCentralId, QStringLiteral("Panel identifier the relay admits."), QStringLiteral("ID")},
        {kCredential, QStringLiteral("Installer and remote codes the relay requires (any when absent)."),
         QStringLiteral("INSTALLER:REMOTE")},
        {kMode, QStringLiteral("Relay answers: whole, halves, central-null or oversize."), QStringLiteral("MODE"),
         QStringLiteral("whole")},
    });
}

bool startRelayFromOptions(const QCommandLineParser& parser, RelayServer& relay, SimPanel& panel, QString* message)
{
    // Cleared first so that the "no relay asked for" return leaves *message empty, as the header
    // promises.
    message->clear();
    if (!parser.isSet(kPort))
        return true;
    bool ok = false;
    // toUInt rejects signs and letters, and the range check rejects values a quint16 cannot hold;
    // for example "70000" parses but is refused, while "0" lets the server pick a free port.
    const uint port = parser.value(kPort).toUInt(&ok);
    if (!ok || port > 65535) {
        *message = QStringLiteral("bad --relay-port");
        return false;
    }
    if (!parser.isSet(kCentralId)) {
        *message = QStringLiteral("--relay-port needs --central-id");
        return false;
    }
    const auto mode = RelayServer::modeFromName(parser.value(kMode));
    if (!mode) {
        *message = QStringLiteral("unknown --relay-mode");
        return false;
    }
    relay.setCentralId(parser.value(kCentralId));
    relay.setMode(*mode);
    relay.setPanel(&panel);
    if (parser.isSet(kCredential)) {
        const QString codes = parser.value(kCredential);
        // The split is at the first colon, so "12:34:56" gives installer "12" and remote "34:56";
        // a value with no colon is refused.
        const qsizetype colon = codes.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            *message = QStringLiteral("--relay-credential must be INSTALLER:REMOTE");
            return false;
        }
        relay.setCredential(CloudClient::cloudCredential(codes.left(colon), codes.mid(colon + 1)));
    }

    QString certFile = parser.value(kCert);
    QString keyFile = parser.value(kKey);
    // A made certificate replaces any --cert/--key given. It is valid for 30 days rather than
    // makeRelayCertificate's default of 2, and its files are written before the relay reads them
    // back.
    if (parser.isSet(kMakeCert)) {
        const QString dir = parser.value(kMakeCert);
        QString error;
        const auto made = makeRelayCertificate(QStringLiteral("DNS:localhost,IP:127.0.0.1"), 30, &error);
        if (!made || !QDir().mkpath(dir) || !made->writeTo(dir, &error)) {
            *message = QStringLiteral("cannot make the relay certificate: %1").arg(error);
            return false;
        }
        certFile = QDir(dir).filePath(QStringLiteral("cert.pem"));
        keyFile = QDir(dir).filePath(QStringLiteral("key.pem"));
    }
    // Reached with a file name missing only when --make-cert was not given.
    if (certFile.isEmpty() || keyFile.isEmpty()) {
        *message = QStringLiteral("--relay-port needs --cert and --key, or --make-cert");
        return false;
    }
    QString error;
    if (!relay.startFromFiles(certFile, keyFile, quint16(port), &error)) {
        *message = error;
        return false;
    }
    *message = QStringLiteral("RELAY %1").arg(relay.port());
    // relay.port() reports the port actually bound, so asking for port 0 still prints a usable
    // number.
    return true;
}

} // namespace qor
