#pragma once
// The simulated cloud relay: a TLS WebSocket server on 127.0.0.1 that admits one panel identifier
// with one credential, hands every request frame it receives in an envelope to the simulated panel
// and sends the reply envelope back, whole or in two halves; or says "central is null" when the
// panel is offline. The panel's own failure modes (silence, another record, ...) pass through.
//
// The upgrade request is inspected before the WebSocket layer sees it, so a wrong path, identifier
// or credential is refused with an HTTP error status instead of "101 Switching Protocols".

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <optional>

class QSslServer;
class QSslSocket;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace qor {

class SimPanel;

// One upgrade request as the relay received it.
struct RelayUpgrade {
    QByteArray requestLine;                        // "GET /ws/admin?centralID=... HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers;  // in arrival order, names as sent
    int status = 0;                                // 101 when accepted, else the refusal status

    // The value of the first header with this name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    int headerCount(const QByteArray& name) const;
};

class RelayServer : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Whole,       // the reply envelope in one message
        Halves,      // the reply envelope as 132 and then 131 decoded bytes (also the panel's halves mode)
        CentralNull, // the panel is not on the relay: "central is null"
        Oversize,    // every request is answered by one text message of oversizeBytes() characters
    };
    static QString modeName(Mode mode);
    static std::optional<Mode> modeFromName(const QString& name);

    explicit RelayServer(QObject* parent = nullptr);
    ~RelayServer() override;

    // Listens on 127.0.0.1 (port 0 = any free port) with the given PEM certificate and key.
    bool start(const QByteArray& certPem, const QByteArray& keyPem, quint16 port = 0, QString* error = nullptr);
    bool startFromFiles(const QString& certFile, const QString& keyFile, quint16 port = 0,
                        QString* error = nullptr);
    void stop();
    bool isListening() const;
    quint16 port() const;

    // The one panel the relay knows, and the credential bytes its Authorization must carry
    // (empty = any credential is admitted).
    void setCentralId(const QString& id) { m_centralId = id; }
    QString centralId() const { return m_centralId; }
    void setCredential(const QByteArray& credential) { m_credential = credential; }
    // The panel behind the relay (not owned); without one every request stays unanswered.
    void setPanel(SimPanel* panel) { m_panel = panel; }
    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    // Size of the message the Oversize mode sends (default 8 MiB).
    void setOversizeBytes(int bytes) { m_oversizeBytes = bytes; }
    int oversizeBytes() const { return m_oversizeBytes; }

    const QList<RelayUpgrade>& upgrades() const { return m_upgrades; }
    // Request frames handed to the panel, in order.
    const QList<QByteArray>& forwardedFrames() const { return m_forwarded; }
    int clientCount() const { return int(m_clients.size()); }
    // TCP connections that reached the relay at all, admitted or not.
    int connectionCount() const { return m_connections; }

    // Server side ends every session with a close frame (as when the relay drops the session).
    void closeClients();
    // Sends a raw text message to every client.
    void sendText(const QString& text);

signals:
    void upgradeInspected(int status);
    void clientConnected();
    void requestForwarded(const QByteArray& frame);
    void replySent(const QByteArray& envelope);

private:
    void onEncryptedConnection();
    void inspect(QSslSocket* socket);
    int decide(const RelayUpgrade& upgrade) const;
    void onWebSocket();
    void onMessage(QWebSocket* client, const QString& text);

    QSslServer* m_tls = nullptr;
    QWebSocketServer* m_ws = nullptr;
    QString m_centralId;
    QByteArray m_credential;
    QPointer<SimPanel> m_panel;
    Mode m_mode = Mode::Whole;
    int m_oversizeBytes = 8 * 1024 * 1024;
    QList<RelayUpgrade> m_upgrades;
    QList<QByteArray> m_forwarded;
    QList<QWebSocket*> m_clients;
    int m_connections = 0;
};

} // namespace qor
