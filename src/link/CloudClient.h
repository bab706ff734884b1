#pragma once
// The link to a panel through the cloud relay (TWebSockets): a TLS WebSocket addressed to one panel
// by its 32-character identifier. Each request envelope goes out as Base64 text in one message; the
// panel's reply envelope comes back the same way, whole or in two halves. Everything runs on the
// calling thread's event loop: open() only starts the attempt and connected()/failed() tell the end.

#include "link/PanelTransport.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QTimer>

#include <optional>

class QWebSocket;
class QSslSocket;

namespace qor {

// Turns the relay's messages into reply envelopes: each message is Base64 text of a whole 263-byte
// envelope or of one of its two halves. Text that is not Base64, a block longer than an envelope and
// two halves that do not make one are dropped.
class RelayEnvelopeAssembler {
public:
    // The complete envelope this message finishes, if any.
    std::optional<QByteArray> take(const QByteArray& text);
    void clear() { m_firstHalf.clear(); }
    bool hasFirstHalf() const { return !m_firstHalf.isEmpty(); }

private:
    QByteArray m_firstHalf; // first part of a reply envelope split in two messages
};

class CloudClient : public PanelTransport {
    Q_OBJECT
public:
    // Connection state as the link reports it; the values between occur only while connecting or closing.
    enum State : quint8 { Connecting = 1, Connected = 2, Closing = 3, Disconnected = 4 };

    static constexpr quint16 kDefaultPort = 443;
    static constexpr int kIdentifierLength = 32;
    static constexpr int kEnvelopeSize = 263;
    static constexpr int kDefaultConnectTimeoutMs = 20000;
    // Largest message (and frame) taken from the relay. A reply envelope is 352 characters of
    // Base64; anything beyond this bound ends the session instead of filling memory.
    static constexpr int kMaxIncomingMessageBytes = 4096;

    explicit CloudClient(QObject* parent = nullptr);
    ~CloudClient() override;

    void setHost(const QString& host) { m_host = host; }
    QString host() const { return m_host; }
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }
    // Host named in the Origin header; the relay host when empty.
    void setOriginHost(const QString& origin) { m_origin = origin; }
    void setCentralId(const QString& id) { m_centralId = id; }
    QString centralId() const { return m_centralId; }
    void setCredentials(const QString& installerCode, const QString& remoteCode);
    QByteArray credential() const { return m_credential; }
    // PEM file of the only authorities trusted for the relay; empty = the system trust store.
    void setCaFile(const QString& path) { m_caFile = path; }
    QString caFile() const { return m_caFile; }
    // Bound on one connection attempt (TCP, TLS and upgrade together).
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }

    // installer + ":" + remote as UTF-16 big-endian; the single byte 0x00 when either code is empty.
    static QByteArray cloudCredential(const QString& installerCode, const QString& remoteCode);
    // The upgrade request to wss://host:port/ws/admin?centralID=id with the relay's headers; the
    // WebSocket key, version, Host, Upgrade and Connection lines are added by the WebSocket layer.
    static QNetworkRequest upgradeRequest(const QString& host, quint16 port, const QString& centralId,
                                          const QString& originHost, const QByteArray& credential);

    Kind kind() const override { return Kind::Cloud; }
    State state() const { return m_state; }
    bool isOpen() const override { return m_state == Connected; }
    // Starts connecting and returns true; the outcome arrives as connected() or failed(). Returns false
    // without any network activity when the attempt cannot start (no host, unreadable CA file).
    bool open() override;
    // Ends the connection if there is one; no message is given for a close we asked for.
    void close() override;
    void purgeInput() override;
    // Sends one 263-byte envelope as Base64 text; returns the bytes the WebSocket took (0 = nothing).
    qint64 send(const QByteArray& envelope) override;
    QString errorText() const override { return m_error; }

    // Runs the event loop until the pending attempt ends or ms pass; true when connected.
    bool waitConnected(int ms);
    // Whether the TCP socket under the link has Nagle's algorithm switched off.
    bool lowDelay() const;

    // Texts the user must see (the same words the program has always shown).
    static QString offlineText();
    static QString handshakeRefusedText();
    static QString sessionEndedText();
    static QString certificateRefusedText();
    static QString oversizeMessageText();

signals:
    void connected();
    void failed(const QString& reason);
    void stateChanged(quint8 state);
    // A text for the user; never shown here, the owner decides how.
    void userMessage(const QString& text);

private:
    void setState(State s);
    void finishAttempt(const QString& reason);
    void onConnected();
    void onDisconnected();
    void onError();
    void onSslErrors(const QList<QSslError>& errors);
    void onPayload(const QByteArray& text);
    void onTextMessage(const QString& message);
    void hookSocket();
    QString socketErrorText() const;
    void dropSocket();

    QString m_host;
    quint16 m_port = kDefaultPort;
    QString m_origin;
    QString m_centralId;
    QByteArray m_credential = QByteArray(1, '\0');
    QString m_caFile;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;

    State m_state = Disconnected;
    QString m_error;
    QString m_sslError;      // set when the server's certificate was refused in this attempt
    bool m_tlsUp = false;    // the TLS session of this attempt was established
    bool m_closingByUs = false;
    RelayEnvelopeAssembler m_assembler;
    QTimer m_connectTimer;
    QWebSocket* m_ws = nullptr; // child of this object; replaced on every attempt
    QPointer<QSslSocket> m_socket; // the TLS socket inside m_ws, when reachable
};

} // namespace qor
