// The cloud client's frames byte by byte, against a bare TLS peer that does the WebSocket upgrade by
// hand: masked text requests with the 2-byte length form, replies in the length forms a relay uses,
// and the answers to ping and close.

#include "RelayFixture.h"

#include "link/Frame.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace qor::test {
namespace {

// A bare TLS server that does only the WebSocket upgrade and otherwise keeps every byte the client
// sends, so tests can parse and answer frames by hand.
class RawPeer : public QObject {
public:
    bool start()
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificateChain(QSslCertificate::fromData(testCertificate().pem.certPem));
        // The run's server certificate and its EC private key; the client is not asked for a
        // certificate.
        tls.setPrivateKey(QSslKey(testCertificate().pem.keyPem, QSsl::Ec));
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(tls);
        // Only one connection is expected; onRead is called at once as well, in case bytes arrived
        // before readyRead was connected.
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            socket = qobject_cast<QSslSocket*>(server.nextPendingConnection());
            connect(socket, &QIODevice::readyRead, this, &RawPeer::onRead);
            onRead();
        });
        // Port 0 lets the system pick a free port, read back later through serverPort().
        return server.listen(QHostAddress::LocalHost, 0);
    }

    // Sends raw bytes with no framing; it needs a connection to have been accepted first.
    void send(const QByteArray& bytes) { socket->write(bytes); }

    QSslServer server;
    QSslSocket* socket = nullptr;
    QByteArray received; // what came after the upgrade request
    bool upgraded = false;

private:
    // Before the upgrade, it waits until the blank line ends the request. It then answers 101 with
    // the standard accept value, the SHA-1 of the key plus the fixed WebSocket GUID, in Base64. It
    // then drops the request, so that only frame bytes remain in received. After the upgrade it
    // just keeps appending.
    void onRead()
    {
        received += socket->readAll();
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (upgraded || end < 0)
            return;
        QByteArray key;
        for (const QByteArray& line : received.left(end).split('\n'))
            if (line.toLower().startsWith("sec-websocket-key:"))
                key = line.mid(18).trimmed();
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
        socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: " + accept + "\r\n\r\n");
        received.remove(0, end + 4);
        upgraded = true;
    }
};

// One client frame taken off the front of `bytes` (client frames are always masked).
struct ClientFrame {
    // The first byte holds FIN and the opcode; the second holds the mask bit and the 7-bit length.
    quint8 first = 0;
    quint8 second = 0;
    QByteArray payload;
};

// Returns nothing and consumes nothing until a whole masked frame is buffered, so it can be polled
// as bytes trickle in.
std::optional<ClientFrame> takeClientFrame(QByteArray& bytes)
{
    if (bytes.size() < 2)
        return std::nullopt;
    ClientFrame f{quint8(bytes[0]), quint8(bytes[1]), {}};
    int len = f.second & 0x7F;
    int at = 2;
    // 126 means the real length follows as a big-endian 16-bit number, for example 0x01 0x60
    // giving 352.
    if (len == 126) {
        if (bytes.size() < 4)
            return std::nullopt;
        len = (quint8(bytes[2]) << 8) | quint8(bytes[3]);
        at = 4;
    }
    // An unmasked frame is never taken; the frame needs its 4-byte mask and the full payload
    // present.
    if (!(f.second & 0x80) || bytes.size() < at + 4 + len)
        return std::nullopt;
    const QByteArray mask = bytes.mid(at, 4);
    for (int i = 0; i < len; ++i)
        f.payload.append(char(bytes[at + 4 + i] ^ mask[i % 4]));
    bytes.remove(0, at + 4 + len);
    return f;
}

class CloudWireTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.start());
        client.setHost(QStringLiteral("127.0.0.1"));
        client.setPort(peer.server.serverPort());
        client.setCaFile(testCertificate().caFile());
        client.setCentralId(kCentralId);
        // open() finishes only after the peer's 101 answer, so the connection is upgraded once
        // SetUp returns.
        ASSERT_TRUE(client.open() && client.waitConnected(kWaitMs)) << client.errorText().toStdString();
    }

    std::optional<ClientFrame> nextClientFrame()
    {
        std::optional<ClientFrame> f;
        // An empty result after the wait is the caller's failure to report.
        (void)QTest::qWaitFor([&] { return (f = takeClientFrame(peer.received)).has_value(); }, kWaitMs);
        return f;
    }

    RawPeer peer;
    CloudClient client;
};

TEST_F(CloudWireTest, RequestIsOneMaskedTextFrameWithTheTwoByteLength)
{
    const QByteArray env = CloudEnvelope(BuildFrame(1, 0, 0, QByteArray(1, '\0')));
    ASSERT_GT(client.send(env), 0);
    // A 4-byte header, then the 4-byte mask, then the 352-byte Base64 payload.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= 4 + 4 + 352; }, kWaitMs));
    // In WebSocket terms: 0x81 is FIN plus text, 0xFE is the mask bit plus 126, and 0x0160 is 352.
    EXPECT_EQ(peer.received.left(4), QByteArray::fromHex("81FE0160"));
    const auto f = takeClientFrame(peer.received);
    ASSERT_TRUE(f.has_value());
    // The text payload is the envelope in Base64.
    EXPECT_EQ(f->payload, env.toBase64());
}

TEST_F(CloudWireTest, ReplyIsReadInTheShortAndTwoByteLengthForms)
{
    QSignalSpy arrived(&client, &PanelTransport::envelopeArrived);
    const QByteArray env = CloudEnvelope(SimPanel::makeFrame(0x00, 1, QByteArray(64, '\x11')));
    // The envelope is 264 bytes: 90 bytes give 120 Base64 characters, below 126, and the remaining
    // 174 bytes give 232.
    const QByteArray halfA = env.left(90).toBase64(); // 120 characters: the 1-byte length form
    const QByteArray halfB = env.mid(90).toBase64();  // 232 characters: the 2-byte length form

    peer.send(QByteArray::fromHex("81") + char(halfA.size()) + halfA);
    // 0x7E selects the 16-bit length; its high byte is 0 and its low byte is 232.
    peer.send(QByteArray::fromHex("817E00") + char(halfB.size()) + halfB);
    ASSERT_TRUE(arrived.wait(kWaitMs));
    // The two text frames are joined and decoded into the one envelope that was split.
    EXPECT_EQ(arrived.takeFirst().first().toByteArray(), env);
}

// The 8-byte length form for a short payload breaks the protocol's minimal-length rule: nothing is
// delivered from it, and the WebSocket layer ends the session.
TEST_F(CloudWireTest, EightByteLengthFormForAnEnvelopeDeliversNothing)
{
    QSignalSpy arrived(&client, &PanelTransport::envelopeArrived);
    QSignalSpy lost(&client, &PanelTransport::connectionLost);
    const QByteArray text = CloudEnvelope(SimPanel::makeFrame(0x00, 1, QByteArray(64, '\x11'))).toBase64();
    // 0x7F selects the 64-bit length form, here carrying 352, a length the shorter forms could
    // hold.
    peer.send(QByteArray::fromHex("817F0000000000000160") + text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(arrived.isEmpty());
    EXPECT_EQ(client.state(), CloudClient::Disconnected);
}

TEST_F(CloudWireTest, PingIsAnsweredWithPongAndCloseWithClose)
{
    QSignalSpy lost(&client, &PanelTransport::connectionLost);
    // A ping (opcode 9) with an empty payload.
    peer.send(QByteArray::fromHex("89 00"));
    auto pong = nextClientFrame();
    ASSERT_TRUE(pong.has_value());
    // 0x8A is FIN plus pong, sent with an empty payload.
    EXPECT_EQ(pong->first, 0x8A);
    EXPECT_TRUE(pong->payload.isEmpty());

    // A close frame whose 2-byte payload is status 1000, normal closure.
    peer.send(QByteArray::fromHex("88 02 03 E8"));
    auto close = nextClientFrame();
    ASSERT_TRUE(close.has_value());
    // The client echoes the close; the session counts as lost only once the peer drops the TCP
    // link.
    EXPECT_EQ(close->first, 0x88);
    peer.socket->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.isEmpty(); }, kWaitMs));
    EXPECT_EQ(lost.first().first().toString(), CloudClient::sessionEndedText());
}

} // namespace
} // namespace qor::test

