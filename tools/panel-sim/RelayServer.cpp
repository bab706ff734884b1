/*
 * A local TLS WebSocket relay that sits in front of a SimPanel. A QSslServer accepts and encrypts
 * each TCP connection. inspect() then peeks at the HTTP upgrade request without consuming it and
 * has decide() judge it. Accepted sockets go to a QWebSocketServer, which performs the handshake
 * from the still-unread bytes; refused ones get an HTTP error and are closed. Each text message
 * from a client is Base64-decoded, checked as an envelope, and its request frame is passed to the
 * panel. The reply is wrapped in an envelope and sent back whole or in two pieces. Every upgrade
 * and forwarded frame is recorded so tests can inspect them.
 */
#include "panel-sim/RelayServer.h"

#include "link/Frame.h"
#include "panel-sim/SimPanel.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

namespace qor {

Q_LOGGING_CATEGORY(lcRelay, "qor.sim.relay")

namespace {

// A request whose header block has not ended within this many bytes is refused with 431.
constexpr int kMaxUpgradeBytes = 16384;
// Split point for the Halves mode: the first message carries bytes 0 to 131 of the decoded
// envelope, the second carries the rest.
constexpr int kFirstHalf = 132;
const QByteArray kHeaderEnd = QByteArrayLiteral("\r\n\r\n");

// The first line is kept as the request line. Each later line is split at its first colon, so
// "Host: a:b" gives name "Host" and value "a:b". Lines with no colon, or with a colon at position
// 0, are skipped. Repeated names are all kept in order, which lets headerCount see duplicates.
RelayUpgrade parseUpgrade(const QByteArray& head)
{
    RelayUpgrade up;
    const QList<QByteArray> lines = head.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (i == 0) {
            up.requestLine = line;
            continue;
        }
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        up.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return up;
}

// Any status not listed here is sent with the phrase "Forbidden".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    default: return "Forbidden";
    }
}

} // namespace

QByteArray RelayUpgrade::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

int RelayUpgrade::headerCount(const QByteArray& name) const
{
    int n = 0;
    for (const auto& h : headers)
        n += h.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return n;
}

QString RelayServer::modeName(Mode mode)
{
    switch (mode) {
    case Mode::Whole: return QStringLiteral("whole");
    case Mode::Halves: return QStringLiteral("halves");
    case Mode::CentralNull: return QStringLiteral("central-null");
    case Mode::Oversize: return QStringLiteral("oversize");
    }
    return {};
}

std::optional<RelayServer::Mode> RelayServer::modeFromName(const QString& name)
{
    // Matches only the exact lower-case names modeName produces; "Whole" or "halves " give
    // nullopt.
    for (Mode m : {Mode::Whole, Mode::Halves, Mode::CentralNull, Mode::Oversize})
        if (modeName(m) == name)
            return m;
    return std::nullopt;
}

RelayServer::RelayServer(QObject* parent) : QObject(parent) {}

RelayServer::~RelayServer()
{
    stop();
}

bool RelayServer::startFromFiles(const QString& certFile, const QString& keyFile, quint16 port, QString* error)
{
    QFile cert(certFile);
    QFile key(keyFile);
    if (!cert.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(certFile, cert.errorString());
        return false;
    }
    if (!key.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(keyFile, key.errorString());
        return false;
    }
    return start(cert.readAll(), key.readAll(), port, error);
}

// stop() first tears down any previous servers and clients, so calling start again replaces the
// old listener. The key is tried as EC and then as RSA.
bool RelayServer::start(const QByteArray& certPem, const QByteArray& keyPem, quint16 port, QString* error)
{
    stop();
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certPem, QSsl::Pem);
    QSslKey key(keyPem, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Rsa, QSsl::Pem);
    if (chain.isEmpty() || key.isNull()) {
        if (error)
            *error = QStringLiteral("The relay certificate or key cannot be read");
        return false;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // Clients are not asked for certificates of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);

    m_tls = new QSslServer(this);
    m_tls->setSslConfiguration(tls);
    // With QSslServer this signal comes only after the TLS handshake has finished, so inspect()
    // sees decrypted bytes.
    connect(m_tls, &QTcpServer::pendingConnectionAvailable, this, &RelayServer::onEncryptedConnection);
    // Counted when the handshake starts, so connections whose TLS handshake later fails are
    // included in connectionCount().
    connect(m_tls, &QSslServer::startedEncryptionHandshake, this, [this] { ++m_connections; });
    connect(m_tls, &QSslServer::errorOccurred, this, [](QSslSocket*, QAbstractSocket::SocketError e) {
        qCDebug(lcRelay) << "TLS connection failed:" << e;
    });

    // Upgrades are validated here first and then handed over with handleConnection().
    m_ws = new QWebSocketServer(QStringLiteral("qor-relay"), QWebSocketServer::SecureMode, this);
    // The same TLS settings are given to the WebSocket server; handleConnection() then receives
    // sockets that are already encrypted.
    m_ws->setSslConfiguration(tls);
    connect(m_ws, &QWebSocketServer::newConnection, this, &RelayServer::onWebSocket);

    if (!m_tls->listen(QHostAddress::LocalHost, port)) {
        if (error)
            *error = m_tls->errorString();
        // Deletes both servers on failure, so isListening() is false and port() is 0 afterwards.
        stop();
        return false;
    }
    qCInfo(lcRelay) << "relay listening on 127.0.0.1 port" << m_tls->serverPort();
    return true;
}

void RelayServer::stop()
{
    for (QWebSocket* c : std::as_const(m_clients)) {
        // Detaching the signals first keeps the per-client disconnected handler from editing
        // m_clients while this loop walks it.
        c->disconnect(this);
        c->abort();
        c->deleteLater();
    }
    m_clients.clear();
    delete m_ws;
    m_ws = nullptr;
    delete m_tls;
    m_tls = nullptr;
}

bool RelayServer::isListening() const
{
    return m_tls && m_tls->isListening();
}

quint16 RelayServer::port() const
{
    return m_tls ? m_tls->serverPort() : 0;
}

void RelayServer::onEncryptedConnection()
{
    // Drains every pending socket in one call. The m_tls check stops the loop if a slot reached
    // from here has called stop().
    while (m_tls && m_tls->hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(m_tls->nextPendingConnection());
        if (!socket)
            continue;
        connect(socket, &QIODevice::readyRead, this, [this, socket] { inspect(socket); });
        // Called once right away because the request bytes may already be buffered, and readyRead
        // would not fire for them again.
        inspect(socket);
    }
}

void RelayServer::inspect(QSslSocket* socket)
{
    // Peeking one byte past the limit tells "still incomplete" apart from "too long". The data
    // stays in the socket because the WebSocket server must read the same request to complete the
    // handshake.
    const QByteArray seen = socket->peek(kMaxUpgradeBytes + 1);
    const int end = int(seen.indexOf(kHeaderEnd));
    if (end < 0 && seen.size() <= kMaxUpgradeBytes)
        return; // the request is not complete yet
    // From here on this socket is judged exactly once; dropping the readyRead connection stops
    // further inspections.
    socket->disconnect(this);

    // Without a terminator (the over-long case) nothing is parsed, and the status is forced to
    // 431.
    RelayUpgrade up = parseUpgrade(seen.left(end < 0 ? 0 : end));
    up.status = end < 0 ? 431 : decide(up);
    m_upgrades.append(up);
    emit upgradeInspected(up.status);

    if (up.status == 101) {
        m_ws->handleConnection(socket);
        return;
    }
    qCInfo(lcRelay) << "upgrade refused with" << up.status << up.requestLine;
    // The peeked request is discarded before the refusal is written.
    socket->readAll();
    socket->write("HTTP/1.1 " + QByteArray::number(up.status) + ' ' + reasonPhrase(up.status)
                  + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

int RelayServer::decide(const RelayUpgrade& up) const
{
    // Checks run in a fixed order, and the first failure decides the status. For example, "POST
    // /ws/admin HTTP/1.1" gives 405 even when the credential is wrong, and "GET /other HTTP/1.1"
    // gives 404 before any Authorization is looked at.
    const QList<QByteArray> parts = up.requestLine.split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.1"))
        return 400;
    if (parts[0] != "GET")
        return 405;
    // The request target is only a path and query, so a dummy scheme and host are prefixed to let
    // QUrl split it.
    const QUrl url(QStringLiteral("https://relay") + QString::fromLatin1(parts[1]));
    if (url.path() != QLatin1String("/ws/admin"))
        return 404;
    if (QUrlQuery(url).queryItemValue(QStringLiteral("centralID")) != m_centralId)
        return 404;
    const QByteArray auth = up.header("Authorization");
    if (!auth.startsWith("Basic "))
        return 401;
    // mid(6) drops the "Basic " prefix. Base64 that does not decode is always refused. With no
    // credential set, any decodable value is admitted.
    const auto given = QByteArray::fromBase64Encoding(auth.mid(6), QByteArray::AbortOnBase64DecodingErrors);
    if (!given || (!m_credential.isEmpty() && given.decoded != m_credential))
        return 401;
    return 101;
}

void RelayServer::onWebSocket()
{
    while (m_ws && m_ws->hasPendingConnections()) {
        QWebSocket* client = m_ws->nextPendingConnection();
        if (!client)
            continue;
        // Reparented to the relay so the clients are destroyed with it. The disconnected handler
        // removes each one from m_clients and deletes it.
        client->setParent(this);
        m_clients.append(client);
        connect(client, &QWebSocket::textMessageReceived, this,
                [this, client](const QString& text) { onMessage(client, text); });
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            m_clients.removeAll(client);
            client->deleteLater();
        });
        emit clientConnected();
    }
}

void RelayServer::onMessage(QWebSocket* client, const QString& text)
{
    // Both this mode and Oversize answer without looking at what the client sent.
    if (m_mode == Mode::CentralNull) {
        client->sendTextMessage(QStringLiteral("central is null"));
        return;
    }
    if (m_mode == Mode::Oversize) {
        // Valid Base64 all through, so only its size can give it away.
        client->sendTextMessage(QString(qMax(0, m_oversizeBytes), QLatin1Char('A')));
        return;
    }
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& env = decoded.decoded;
    // The size is checked first; the index reads up to env[262] rely on the short-circuit to stay
    // in bounds. The fixed bytes at 0, 2, 4 and 262 must match, and EnvelopeSum must equal the
    // big-endian 16-bit value held in bytes 260 and 261.
    if (!decoded || env.size() != frame::EnvelopeSize || quint8(env[0]) != 0x02 || quint8(env[2]) != 0xFF
        || quint8(env[4]) != 0x63 || quint8(env[262]) != 0x03
        || EnvelopeSum(env) != quint16((quint8(env[260]) << 8) | quint8(env[261]))) {
        qCWarning(lcRelay) << "malformed envelope ignored," << env.size() << "bytes";
        return;
    }
    // The frame length comes from byte 7 of the envelope plus frame::Overhead, taken from
    // EnvelopeFrameOffset onward.
    const QByteArray request = env.mid(frame::EnvelopeFrameOffset, quint8(env[7]) + frame::Overhead);
    // Recorded before the panel is consulted, so forwardedFrames() lists the request even when no
    // panel is set or the panel stays silent.
    m_forwarded.append(request);
    emit requestForwarded(request);
    if (!m_panel)
        return;
    const QByteArray reply = m_panel->handleRequest(request);
    // An empty reply, as in the panel's silent modes, leaves the client waiting with no message.
    if (reply.isEmpty())
        return;
    const QByteArray out = CloudEnvelope(reply);
    // Either the relay's own Halves mode or the panel's halves failure mode splits the reply. Each
    // piece is Base64-encoded separately, so the client must decode both and join them.
    if (m_mode == Mode::Halves || m_panel->failureMode().kind == SimFailureMode::Kind::Halves) {
        client->sendTextMessage(QString::fromLatin1(out.left(kFirstHalf).toBase64()));
        client->sendTextMessage(QString::fromLatin1(out.mid(kFirstHalf).toBase64()));
    } else {
        client->sendTextMessage(QString::fromLatin1(out.toBase64()));
    }
    // Emitted with the whole decoded envelope, whichever way it was split on the wire.
    emit replySent(out);
}

void RelayServer::closeClients()
{
    for (QWebSocket* c : std::as_const(m_clients))
        c->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("session ended"));
}

void RelayServer::sendText(const QString& text)
{
    for (QWebSocket* c : std::as_const(m_clients))
        c->sendTextMessage(text);
}

} // namespace qor
