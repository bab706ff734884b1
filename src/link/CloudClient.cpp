/*
 * Connects to one panel through the cloud relay over a TLS WebSocket and turns relay messages into
 * reply envelopes. open() builds a fresh socket with a TLS configuration and size bounds, sends
 * the request from upgradeRequest() with the credential from cloudCredential(), and arms the
 * attempt timer. onConnected(), onError(), onDisconnected() and that timer end the attempt, and
 * each failure of a started attempt goes through finishAttempt(), which drops the socket and emits
 * failed(). Once connected, send() writes each envelope as Base64 text, and incoming text or
 * binary messages pass through RelayEnvelopeAssembler before envelopeArrived() fires. m_tlsUp and
 * m_sslError are reset for each attempt and decide which text a failure shows.
 */
#include "link/CloudClient.h"

#include "link/LinkErrorTexts.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>

namespace qor {

Q_LOGGING_CATEGORY(lcCloud, "qor.link.cloud")

namespace {
// Exact text the relay sends when the requested panel is not on it; onTextMessage compares whole
// messages against it.
const QString kCentralNull = QStringLiteral("central is null");
// Time a close handshake started by retireSocket may take before the socket is aborted and deleted
// anyway.
constexpr int kCloseBoundMs = 5000;
void retireSocket(QWebSocket* ws);
} // namespace

CloudClient::CloudClient(QObject* parent) : PanelTransport(parent)
{
    m_connectTimer.setSingleShot(true);
    // The timer bounds the whole attempt; the Connecting check ignores a timeout that arrives
    // after the attempt has already ended another way.
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        if (m_state == Connecting)
            finishAttempt(connectTimedOutText());
    });
}

CloudClient::~CloudClient()
{
    if (m_ws) {
        // Detaching first keeps the socket's late signals away from this object while it is
        // destroyed; retireSocket then lets a live session close on its own.
        m_ws->disconnect(this);
        retireSocket(m_ws);
    }
}

QString CloudClient::offlineText()
{
    return QStringLiteral("System offline");
}

QString CloudClient::handshakeRefusedText()
{
    // Used by onError when the TLS session came up but the connection still failed.
    return QStringLiteral("no match handshake...Sistema neatsako !!!\r\nBandykite dar karta ...\r\n"
                          "Jei problema neissisprende, patikrinkite ar centrale prijungta prie tinklo\r\n"
                          "Patikrinkite ar prijungta prie Cloud serviso");
}

QString CloudClient::sessionEndedText()
{
    // Shown by onDisconnected when an established session ends without close(), unless the close
    // code says a message was too big.
    return QStringLiteral("Baigesi prisijungimo laikas prie Cloud...!!\n\r"
                          "Pries atnaujinima, prisijunkite prie Cloud serviso");
}

QString CloudClient::certificateRefusedText()
{
    // Put before the certificate error texts gathered by onSslErrors when the attempt failed on
    // them.
    return QStringLiteral("Nepavyko patikrinti Cloud serverio sertifikato !!!");
}

QString CloudClient::oversizeMessageText()
{
    // The bound comes from kMaxIncomingMessageBytes, so the text follows it: with 4096 it names
    // 4096 bytes.
    return QStringLiteral("Cloud serveris atsiunte ilgesni nei %1 baitu pranesima; rysys nutrauktas.")
        .arg(kMaxIncomingMessageBytes);
}

QByteArray CloudClient::cloudCredential(const QString& installerCode, const QString& remoteCode)
{
    // Either code empty gives one zero byte, the same value m_credential starts with.
    if (installerCode.isEmpty() || remoteCode.isEmpty())
        return QByteArray(1, '\0');
    const QString text = installerCode + QLatin1Char(':') + remoteCode;
    QByteArray out;
    out.reserve(text.size() * 2);
    // Each UTF-16 unit becomes two bytes, high byte first: "1:2" (units 0x0031, 0x003A, 0x0032)
    // gives the six bytes 00 31 00 3A 00 32.
    for (const QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

QNetworkRequest CloudClient::upgradeRequest(const QString& host, quint16 port, const QString& centralId,
                                            const QString& originHost, const QByteArray& credential)
{
    QUrl url;
    // The scheme is always wss, so the link is TLS whatever port is set.
    url.setScheme(QStringLiteral("wss"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QStringLiteral("/ws/admin"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("centralID"), centralId);
    url.setQuery(query);

    QNetworkRequest request(url);
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Cache-Control", "no-cache");
    // The Origin falls back to the relay host when no origin host was set, and always carries the
    // wss scheme.
    request.setRawHeader("Origin", "wss://" + (originHost.isEmpty() ? host : originHost).toUtf8());
    // The credential bytes go out Base64-encoded after "Basic ".
    request.setRawHeader("Authorization", "Basic " + credential.toBase64());
    return request;
}

void CloudClient::setCredentials(const QString& installerCode, const QString& remoteCode)
{
    m_credential = cloudCredential(installerCode, remoteCode);
}

void CloudClient::setState(State s)
{
    // Repeating the current state emits nothing, so stateChanged() fires only on real transitions.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(quint8(s));
}

bool CloudClient::open()
{
    // An attempt under way or a live link is kept and reported as started; the caller then waits
    // on the signals already pending.
    if (m_state == Connecting || m_state == Connected)
        return true;
    // Cleared before the checks so a false return leaves only this call's reason in errorText().
    m_error.clear();
    if (m_host.isEmpty()) {
        m_error = QStringLiteral("Cloud host is not set");
        return false;
    }

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // TLS 1.2 or later and a verified peer certificate are required on every attempt.
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_caFile.isEmpty()) {
        // Only the named authorities are trusted then, not the system store.
        const auto cas = QSslCertificate::fromPath(m_caFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        // A file that yields no certificate stops the attempt here, before any socket is created,
        // with a text naming the file.
        if (cas.isEmpty()) {
            m_error = noCertificateInFileText(m_caFile);
            return false;
        }
        tls.setCaCertificates(cas);
    }

    // Any socket left from an earlier attempt is aborted and released before m_ws takes the new
    // one, so its signals no longer reach this client.
    dropSocket();
    m_ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_ws->setSslConfiguration(tls);
    // The WebSocket layer checks these before it buffers a frame's payload; past them it closes
    // the session with the close code 1009 (message too big).
    m_ws->setMaxAllowedIncomingFrameSize(kMaxIncomingMessageBytes);
    m_ws->setMaxAllowedIncomingMessageSize(kMaxIncomingMessageBytes);
    connect(m_ws, &QWebSocket::connected, this, &CloudClient::onConnected);
    connect(m_ws, &QWebSocket::disconnected, this, &CloudClient::onDisconnected);
    // qOverload picks the error signal that carries a SocketError; onError takes no arguments and
    // reads the cause from the state this client recorded.
    connect(m_ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &CloudClient::onError);
    connect(m_ws, &QWebSocket::sslErrors, this, &CloudClient::onSslErrors);
    connect(m_ws, &QWebSocket::textMessageReceived, this, &CloudClient::onTextMessage);
    // A relay that sends the Base64 text in a binary message is read the same way.
    connect(m_ws, &QWebSocket::binaryMessageReceived, this, &CloudClient::onPayload);

    // The attempt's flags start clean so onError judges only what happens in this attempt: a
    // certificate refusal or a TLS session reached.
    m_sslError.clear();
    m_tlsUp = false;
    m_closingByUs = false;
    m_assembler.clear();
    setState(Connecting);
    // Started before the socket opens so one bound covers the TCP, TLS and upgrade steps together.
    m_connectTimer.start(m_connectTimeoutMs);
    qCDebug(lcCloud) << "connecting to" << m_host << m_port;
    m_ws->open(upgradeRequest(m_host, m_port, m_centralId, m_origin, m_credential));
    hookSocket();
    return true;
}

// The WebSocket layer keeps its TCP socket to itself; reach it to switch Nagle off and to learn
// whether a failure came after the TLS session was up (then the upgrade itself was refused).
void CloudClient::hookSocket()
{
    // findChild returns the first QSslSocket child; m_socket is a QPointer, so it reads null once
    // that socket is deleted.
    QSslSocket* socket = m_ws ? m_ws->findChild<QSslSocket*>() : nullptr;
    m_socket = socket;
    if (!socket) {
        qCWarning(lcCloud) << "TLS socket not reachable; Nagle's algorithm stays on";
        return;
    }
    // onError later uses this flag to tell a failure after TLS was up from a network failure.
    connect(socket, &QSslSocket::encrypted, this, [this] { m_tlsUp = true; });
    // The option is set on each TCP connect, with the socket itself as the context so the lambda
    // goes away with it.
    connect(socket, &QAbstractSocket::connected, socket,
            [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
}

bool CloudClient::lowDelay() const
{
    // False both when no socket was reached and when the option reads back as anything but 1.
    return m_socket && m_socket->socketOption(QAbstractSocket::LowDelayOption).toInt() == 1;
}

void CloudClient::dropSocket()
{
    if (!m_ws)
        return;
    // Disconnecting first keeps the abort's own signals from re-entering onError or
    // onDisconnected; deleteLater is needed because this can run inside a handler of the socket's
    // own signals.
    m_ws->disconnect(this);
    m_ws->abort();
    m_ws->deleteLater();
    m_ws = nullptr;
    m_socket = nullptr;
}

// Ends a socket's session: a live one is closed with the close handshake, which finishes on its
// own even if this client goes away meanwhile (the socket removes itself once the server answers,
// or after a bound); anything else is dropped at once.
namespace {
void retireSocket(QWebSocket* ws)
{
    // Only a connected socket gets a close handshake; one still opening or already closing is
    // aborted.
    if (ws->state() == QAbstractSocket::ConnectedState) {
        // Taking the socket out of this client's children keeps it alive past the client's
        // destruction until the close finishes.
        ws->setParent(nullptr);
        // The usual end: the socket deletes itself once the server answers the close.
        QObject::connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
        // The socket is the timer's context, so the bound is cancelled if the socket is already
        // gone; otherwise it aborts after 5000 ms.
        QTimer::singleShot(kCloseBoundMs, ws, [ws] {
            ws->abort();
            ws->deleteLater();
        });
        ws->close();
    } else {
        ws->abort();
        ws->deleteLater();
    }
}
} // namespace

void CloudClient::close()
{
    // The timer stops and a half-received reply is dropped before the socket goes, so nothing from
    // this session completes later.
    m_connectTimer.stop();
    m_assembler.clear();
    if (m_ws) {
        m_closingByUs = true;
        m_ws->disconnect(this);
        retireSocket(m_ws);
        m_ws = nullptr;
        m_socket = nullptr;
    }
    // The state ends Disconnected even when no socket existed, and no userMessage is emitted for
    // this close.
    setState(Disconnected);
}

void CloudClient::purgeInput()
{
    // Clears only the assembler's pending first half.
    m_assembler.clear();
}

qint64 CloudClient::send(const QByteArray& envelope)
{
    // Sending needs both the Connected state and a socket; otherwise 0 is returned and errorText()
    // gives the reason.
    if (m_state != Connected || !m_ws) {
        m_error = QStringLiteral("Not connected to the cloud relay");
        return 0;
    }
    // Only exactly 263 bytes go out; anything else is logged by size and refused without touching
    // m_error.
    if (envelope.size() != kEnvelopeSize) {
        qCWarning(lcCloud) << "refusing an envelope of" << envelope.size() << "bytes";
        return 0;
    }
    // A 263-byte envelope becomes 352 Base64 characters in one text message.
    const qint64 written = m_ws->sendTextMessage(QString::fromLatin1(envelope.toBase64()));
    // A zero or negative count from the socket is reported as 0.
    return written > 0 ? written : 0;
}

bool CloudClient::waitConnected(int ms)
{
    // Only a pending attempt is waited for; in any other state the current isOpen() is returned at
    // once.
    if (m_state == Connecting) {
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        // Timeout, connected() or failed() each end the local loop.
        connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &CloudClient::connected, &loop, &QEventLoop::quit);
        connect(this, &CloudClient::failed, &loop, &QEventLoop::quit);
        bound.start(ms);
        loop.exec();
    }
    // A timeout leaves the state Connecting, so the result is false while the attempt itself may
    // still go on.
    return isOpen();
}

void CloudClient::finishAttempt(const QString& reason)
{
    // The state is settled before the signals, so handlers of userMessage and failed already see a
    // closed client whose errorText() holds the reason.
    m_connectTimer.stop();
    m_error = reason;
    dropSocket();
    setState(Disconnected);
    qCInfo(lcCloud) << "connection attempt failed:" << reason;
    emit userMessage(reason);
    emit failed(reason);
}

void CloudClient::onConnected()
{
    // The attempt timer stops first so a late timeout cannot end a link that is up.
    m_connectTimer.stop();
    setState(Connected);
    qCDebug(lcCloud) << "connected; no delay:" << lowDelay();
    emit connected();
}

void CloudClient::onError()
{
    if (m_state != Connecting)
        return; // an established link reports its end through disconnected()
    QString reason;
    // The cause is chosen in order: a certificate refusal gathered by onSslErrors, then a failure
    // after TLS came up, else the socket's error.
    if (!m_sslError.isEmpty())
        reason = certificateRefusedText() + QStringLiteral("\r\n") + m_sslError;
    else if (m_tlsUp)
        reason = handshakeRefusedText();
    else
        reason = socketErrorText();
    qCDebug(lcCloud) << "error while connecting:" << (m_ws ? m_ws->errorString() : QString());
    finishAttempt(reason);
}

// The program's words for the error of a failed connection; the socket library's own text goes to the
// log. The WebSocket layer reports the error before its TLS socket has taken it over from the TCP
// socket below, so look there too.
QString CloudClient::socketErrorText() const
{
    // UnknownSocketError stands for no layer having reported anything yet.
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    QString detail;
    if (m_socket) {
        // The TLS socket is searched first, then its child sockets; the first with a known error
        // supplies it.
        QList<QAbstractSocket*> layers{m_socket.data()};
        layers += m_socket->findChildren<QAbstractSocket*>();
        for (const QAbstractSocket* s : layers)
            if (s->error() != QAbstractSocket::UnknownSocketError) {
                error = s->error();
                detail = s->errorString();
                break;
            }
    }
    // Only when no layer knows an error is the WebSocket's own error taken.
    if (error == QAbstractSocket::UnknownSocketError && m_ws) {
        error = m_ws->error();
        detail = m_ws->errorString();
    }
    qCInfo(lcCloud) << "socket error" << error << detail;
    // Only the program's text for the error kind is returned; the library's detail goes to the log
    // alone.
    return qor::socketErrorText(error);
}

void CloudClient::onSslErrors(const QList<QSslError>& errors)
{
    QStringList texts;
    // Each error is logged, but a text given by several errors is kept once.
    for (const QSslError& e : errors) {
        qCInfo(lcCloud) << "certificate:" << e.errorString();
        const QString text = certificateErrorText(e.error());
        if (!texts.contains(text))
            texts << text;
    }
    // Stays set for the rest of the attempt and makes onError report a certificate refusal.
    m_sslError = texts.join(QStringLiteral("\r\n"));
}

void CloudClient::onDisconnected()
{
    // A close before the link came up is a failed attempt and goes through onError's choice of
    // text.
    if (m_state == Connecting) {
        onError();
        return;
    }
    // After close() or a failed attempt the state is already Disconnected, so nothing more
    // happens.
    if (m_state != Connected)
        return;
    // The close code is read before dropSocket releases m_ws.
    const bool tooBig = m_ws && m_ws->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData;
    dropSocket();
    setState(Disconnected);
    m_assembler.clear();
    if (m_closingByUs)
        return;
    // Close code 1009, given when an incoming message passed the 4096-byte bound, gets its own
    // text; any other end gives the session-ended text.
    m_error = tooBig ? oversizeMessageText() : sessionEndedText();
    if (tooBig)
        qCWarning(lcCloud) << "the relay sent a message over" << kMaxIncomingMessageBytes << "bytes";
    emit userMessage(m_error);
    emit connectionLost(m_error);
}

void CloudClient::onTextMessage(const QString& message)
{
    // Only this exact text is recognised; anything else is treated as Base64 envelope data.
    if (message == kCentralNull) {
        // The panel is not on the relay: give up this connection; the pending request times out.
        close();
        // No failed() or connectionLost() is emitted here; only userMessage carries the offline
        // text, and errorText() holds it after close().
        m_error = offlineText();
        emit userMessage(m_error);
        return;
    }
    // Text and binary messages then share onPayload.
    onPayload(message.toLatin1());
}

void CloudClient::onPayload(const QByteArray& text)
{
    // envelopeArrived fires only once a whole envelope is assembled.
    if (const auto envelope = m_assembler.take(text))
        emit envelopeArrived(*envelope);
}

std::optional<QByteArray> RelayEnvelopeAssembler::take(const QByteArray& text)
{
    // With AbortOnBase64DecodingErrors any stray character fails the whole message instead of
    // being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        // A damaged envelope's text still decodes in part to DATA that may hold codes: only its size.
        qCWarning(lcCloud) << "ignoring a message of" << text.size() << "bytes that is not Base64";
        return std::nullopt;
    }
    const QByteArray& block = decoded.decoded;
    if (block.size() == CloudClient::kEnvelopeSize) {
        // A whole envelope also discards any stored half, so a lone half never joins a later
        // reply.
        m_firstHalf.clear();
        return block;
    }
    if (block.size() > CloudClient::kEnvelopeSize) {
        qCWarning(lcCloud) << "ignoring an oversized block of" << block.size() << "bytes";
        return std::nullopt;
    }
    // The first short block is held, and nothing is returned until a second one arrives.
    if (m_firstHalf.isEmpty()) {
        m_firstHalf = block;
        return std::nullopt;
    }
    QByteArray joined = m_firstHalf + block;
    // The stored half is cleared whether or not the pair fits: 131 and 132 bytes join to 263 and
    // are returned, 131 and 131 make 262 and are dropped.
    m_firstHalf.clear();
    if (joined.size() != CloudClient::kEnvelopeSize) {
        qCWarning(lcCloud) << "dropping two halves that make" << joined.size() << "bytes";
        return std::nullopt;
    }
    return joined;
}

} // namespace qor
