// The cloud client against the simulated relay: the upgrade request, TLS verification, refusals,
// reply envelopes whole and in halves, and the ways a session ends.

#include "RelayFixture.h"

#include "link/Frame.h"
#include "link/LinkErrorTexts.h"

#include <QSignalSpy>
#include <QUrlQuery>

namespace qor::test {
namespace {

// Writes each UTF-16 code unit high byte first until the terminating zero, giving an expected
// credential built without cloudCredential; for example u"12" gives the bytes 00 31 00 32.
QByteArray utf16be(const char16_t* text)
{
    QByteArray out;
    for (const char16_t* p = text; *p; ++p) {
        out.append(char(*p >> 8));
        out.append(char(*p & 0xFF));
    }
    return out;
}

// One credential expectation: the installer and remote codes passed in, and the exact bytes
// cloudCredential must return.
struct CredentialCase {
    QString installer;
    QString remote;
    QByteArray expected;
};

// cloudCredential joins the installer and remote codes with a colon and encodes the result as
// UTF-16 big-endian. "12" and "3" make the four characters "12:3", which is 8 bytes. U+0104
// becomes 01 04, so the encoding is not Latin-1. If either code is empty, the credential is a
// single zero byte.
TEST(CloudCredential, IsUtf16BigEndianOrOneZeroByte)
{
    const QByteArray zero(1, '\0');
    const CredentialCase cases[] = {
        {QStringLiteral("12"), QStringLiteral("3"), QByteArray("\0" "1" "\0" "2" "\0" ":" "\0" "3", 8)},
        {kInstallerCode, kRemoteCode, utf16be(u"591846:583916")},
        {QString(QChar(0x0104)), QStringLiteral("z"), QByteArray("\x01\x04\0:\0z", 6)},
        {QString(), kRemoteCode, zero},
        {kInstallerCode, QString(), zero},
        {QString(), QString(), zero},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudClient::cloudCredential(c.installer, c.remote), c.expected)
            << c.installer.toStdString() << ":" << c.remote.toStdString();
}

TEST(CloudUpgradeRequest, AddressesThePanelAndCarriesTheRelayHeaders)
{
    const QByteArray cred = CloudClient::cloudCredential(QStringLiteral("1"), QStringLiteral("2"));
    const QNetworkRequest r = CloudClient::upgradeRequest(QStringLiteral("relay.example"), 443, kCentralId,
                                                          QStringLiteral("origin.example"), cred);
    EXPECT_EQ(r.url().scheme(), QStringLiteral("wss"));
    EXPECT_EQ(r.url().host(), QStringLiteral("relay.example"));
    EXPECT_EQ(r.url().port(), 443);
    EXPECT_EQ(r.url().path(), QStringLiteral("/ws/admin"));
    EXPECT_EQ(r.url().query(), QStringLiteral("centralID=") + kCentralId);
    EXPECT_EQ(r.rawHeader("Pragma"), "no-cache");
    EXPECT_EQ(r.rawHeader("Cache-Control"), "no-cache");
    EXPECT_EQ(r.rawHeader("Origin"), "wss://origin.example");
    EXPECT_EQ(r.rawHeader("Authorization"), "Basic " + cred.toBase64());

    // With an empty origin, Origin falls back to the relay host; the 8443 port does not appear in
    // it.
    const QNetworkRequest noOrigin =
        CloudClient::upgradeRequest(QStringLiteral("relay.example"), 8443, kCentralId, QString(), cred);
    EXPECT_EQ(noOrigin.rawHeader("Origin"), "wss://relay.example");
}

using CloudClientTest = RelayFixture;

// The relay records every upgrade it sees. After one connect there is exactly one, answered with
// 101. Host carries the relay's port, while Origin is the host alone and is sent once.
// Sec-WebSocket-Key must decode to 16 bytes, as the WebSocket handshake requires. lowDelay reports
// true once the client is connected.
TEST_F(CloudClientTest, RelaySeesTheUpgradeHeadersAndNagleIsOff)
{
    auto c = makeClient();
    EXPECT_EQ(c->state(), CloudClient::Disconnected);
    ASSERT_TRUE(connectClient(*c)) << c->errorText().toStdString();
    EXPECT_EQ(c->state(), CloudClient::Connected);
    EXPECT_TRUE(c->lowDelay());

    ASSERT_EQ(relay.upgrades().size(), 1);
    const RelayUpgrade& up = relay.upgrades().first();
    EXPECT_EQ(up.status, 101);
    EXPECT_EQ(up.requestLine, "GET /ws/admin?centralID=" + kCentralId.toLatin1() + " HTTP/1.1");
    EXPECT_EQ(up.header("Pragma"), "no-cache");
    EXPECT_EQ(up.header("Cache-Control"), "no-cache");
    EXPECT_EQ(up.header("Host"), "127.0.0.1:" + QByteArray::number(relay.port()));
    EXPECT_EQ(up.header("Upgrade").toLower(), "websocket");
    EXPECT_EQ(up.header("Connection").toLower(), "upgrade");
    EXPECT_EQ(up.header("Sec-WebSocket-Version"), "13");
    EXPECT_EQ(QByteArray::fromBase64(up.header("Sec-WebSocket-Key")).size(), 16);
    EXPECT_EQ(up.headerCount("Origin"), 1);
    EXPECT_EQ(up.header("Origin"), "wss://127.0.0.1");
    EXPECT_EQ(up.header("Authorization"), "Basic " + utf16be(u"591846:583916").toBase64());
}

// The relay is set to expect the one-zero-byte credential, and the client is given an empty
// installer code. "AA==" is the Base64 of that single zero byte.
TEST_F(CloudClientTest, EmptyCodeSendsTheSingleZeroByteCredential)
{
    relay.setCredential(QByteArray(1, '\0'));
    auto c = makeClient(QString(), kRemoteCode);
    ASSERT_TRUE(connectClient(*c)) << c->errorText().toStdString();
    EXPECT_EQ(relay.upgrades().last().header("Authorization"), "Basic AA==");
}

// One refused upgrade: a label for the trace, the panel id and installer code the client uses, and
// the HTTP status the relay must answer with.
struct RefusalCase {
    const char* name;
    QString centralId;
    QString installer;
    int status;
};

// A wrong code (401) and an unknown panel (404) end the same way. failed and userMessage are each
// emitted once with the handshake-refused text, the client is Disconnected, and the relay keeps no
// client.
TEST_F(CloudClientTest, RefusedUpgradeEndsDisconnectedWithTheNoMatchMessage)
{
    const RefusalCase cases[] = {
        {"wrong code", kCentralId, QStringLiteral("000000"), 401},
        {"unknown panel", QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"), kInstallerCode, 404},
    };
    for (const auto& rc : cases) {
        SCOPED_TRACE(rc.name);
        auto c = makeClient(rc.installer);
        c->setCentralId(rc.centralId);
        QSignalSpy messages(c.get(), &CloudClient::userMessage);
        QSignalSpy failed(c.get(), &CloudClient::failed);
        EXPECT_FALSE(connectClient(*c));
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(c->state(), CloudClient::Disconnected);
        EXPECT_EQ(c->errorText(), CloudClient::handshakeRefusedText());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first().first().toString(), CloudClient::handshakeRefusedText());
        EXPECT_EQ(relay.upgrades().last().status, rc.status);
        EXPECT_EQ(relay.clientCount(), 0);
    }
}

// Both trust choices fail the TLS handshake, so the relay records no upgrade at all. errorText
// only has to start with the certificate-refused text, since more detail may follow it.
TEST_F(CloudClientTest, UntrustedCertificateIsRefusedBeforeTheUpgrade)
{
    // Another authority, and no CA file at all (the system store does not know the test authority).
    const auto other = makeRelayCertificate();
    ASSERT_TRUE(other.has_value());
    QTemporaryDir dir;
    ASSERT_TRUE(other->writeTo(dir.path()));

    // An empty CA file leaves the client on the system store; the other path trusts only the newly
    // made authority, which did not sign the relay's certificate.
    for (const QString& caFile : {QString(), dir.filePath(QStringLiteral("ca.pem"))}) {
        SCOPED_TRACE(caFile.isEmpty() ? "system trust store" : "another authority");
        auto c = makeClient();
        c->setCaFile(caFile);
        QSignalSpy messages(c.get(), &CloudClient::userMessage);
        EXPECT_FALSE(connectClient(*c));
        EXPECT_EQ(c->state(), CloudClient::Disconnected);
        EXPECT_TRUE(c->errorText().startsWith(CloudClient::certificateRefusedText())) << c->errorText().toStdString();
        EXPECT_EQ(messages.size(), 1);
    }
    EXPECT_TRUE(relay.upgrades().isEmpty());
}

// The relay is restarted with a certificate made for another DNS name. The client trusts that
// certificate's CA, so only the host name mismatch can refuse it.
TEST_F(CloudClientTest, CertificateForAnotherHostIsRefused)
{
    const auto elsewhere = makeRelayCertificate(QStringLiteral("DNS:relay.invalid"));
    ASSERT_TRUE(elsewhere.has_value());
    QTemporaryDir dir;
    ASSERT_TRUE(elsewhere->writeTo(dir.path()));
    ASSERT_TRUE(relay.start(elsewhere->certPem, elsewhere->keyPem));

    auto c = makeClient();
    c->setCaFile(dir.filePath(QStringLiteral("ca.pem")));
    // The port is read again after start, so the client follows the restarted relay.
    c->setPort(relay.port());
    EXPECT_FALSE(connectClient(*c));
    EXPECT_TRUE(c->errorText().startsWith(CloudClient::certificateRefusedText())) << c->errorText().toStdString();
    EXPECT_TRUE(relay.upgrades().isEmpty());
}

// open() fails at once when the CA file cannot be read, and the relay counts no connection.
TEST_F(CloudClientTest, UnreadableCaFileStopsBeforeAnyNetworkActivity)
{
    auto c = makeClient();
    c->setCaFile(QStringLiteral("no-such-ca.pem"));
    EXPECT_FALSE(c->open());
    EXPECT_EQ(c->state(), CloudClient::Disconnected);
    EXPECT_FALSE(c->errorText().isEmpty());
    EXPECT_EQ(relay.connectionCount(), 0);
}

// send returns 0 both before connecting and for an envelope cut to 262 bytes; only the whole
// envelope on an open session gives a positive count.
TEST_F(CloudClientTest, NothingIsSentWhileDisconnectedOrForAWrongSize)
{
    auto c = makeClient();
    const QByteArray env = CloudEnvelope(BuildFrame(24, 0, 0, QByteArray(1, '\0')));
    EXPECT_EQ(c->send(env), 0);
    ASSERT_TRUE(connectClient(*c));
    EXPECT_EQ(c->send(env.left(262)), 0);
    EXPECT_GT(c->send(env), 0);
}

// A reply envelope arrives as one message or as two halves; either way exactly one envelope, the
// one the relay made, reaches the exchange.
TEST_F(CloudClientTest, ReplyEnvelopeWholeOrInHalvesArrivesOnce)
{
    // "relay halves" makes the relay split its reply itself, while "panel halves mode" puts the
    // simulated panel in its halves failure mode. Either way the client must deliver one whole
    // envelope.
    struct Case {
        const char* name;
        RelayServer::Mode relayMode;
        SimFailureMode panelMode;
    };
    const Case cases[] = {
        {"whole", RelayServer::Mode::Whole, SimFailureMode::none()},
        {"relay halves", RelayServer::Mode::Halves, SimFailureMode::none()},
        {"panel halves mode", RelayServer::Mode::Whole, SimFailureMode::halves()},
    };
    auto c = makeClient();
    ASSERT_TRUE(connectClient(*c));
    QSignalSpy arrived(c.get(), &PanelTransport::envelopeArrived);
    QSignalSpy sent(&relay, &RelayServer::replySent);
    // The same client serves all three cases; the spies are cleared each round, so every round
    // counts only its own envelope.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        relay.setMode(tc.relayMode);
        panel.setFailureMode(tc.panelMode);
        arrived.clear();
        sent.clear();
        ASSERT_GT(c->send(CloudEnvelope(BuildFrame(24, 3, 0, QByteArray(1, '\0')))), 0);
        ASSERT_TRUE(arrived.wait(kWaitMs));
        ASSERT_EQ(sent.size(), 1);
        const QByteArray env = arrived.first().first().toByteArray();
        EXPECT_EQ(env, sent.first().first().toByteArray());
        const QByteArray reply = replyFrameFromEnvelope(env);
        ASSERT_TRUE(isValidFrame(reply));
        // The reply echoes the 24 passed to BuildFrame in byte 4, and the 3 in the low seven bits
        // of byte 3, with the top bit masked off.
        EXPECT_EQ(quint8(reply[4]), 24);
        EXPECT_EQ(quint8(reply[3]) & 0x7F, 3);
        EXPECT_EQ(reply.mid(frame::HeaderSize, quint8(reply[2])), panel.record(24, 3));
    }
    // Three forwarded frames, one per case, so no request was sent twice.
    EXPECT_EQ(relay.forwardedFrames().size(), 3);
}

// The 263-byte envelope splits into 132 and 131 bytes, each sent as its own Base64 text message;
// the client decodes both and joins them in arrival order into the original bytes.
TEST_F(CloudClientTest, HalvesOf132And131BytesAreJoinedInArrivalOrder)
{
    auto c = makeClient();
    ASSERT_TRUE(connectClient(*c));
    QSignalSpy arrived(c.get(), &PanelTransport::envelopeArrived);
    const QByteArray env = CloudEnvelope(SimPanel::makeFrame(0x05, 24, QByteArray(64, 'x')));
    ASSERT_EQ(env.size(), 263);

    relay.sendText(QString::fromLatin1(env.left(132).toBase64()));
    relay.sendText(QString::fromLatin1(env.mid(132).toBase64()));
    ASSERT_TRUE(arrived.wait(kWaitMs));
    EXPECT_EQ(arrived.first().first().toByteArray(), env);

    // Text that is not Base64 is dropped and does not disturb the next envelope.
    arrived.clear();
    // A message that is not Base64 yields no envelope, and the envelope after it still arrives
    // alone and intact.
    relay.sendText(QStringLiteral("not base64 !"));
    relay.sendText(QString::fromLatin1(env.toBase64()));
    ASSERT_TRUE(arrived.wait(kWaitMs));
    EXPECT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived.first().first().toByteArray(), env);
}

// In CentralNull mode the relay answers the request so that the client shows the offline text,
// closes the link itself and delivers no envelope.
TEST_F(CloudClientTest, CentralIsNullClosesTheLinkAndSaysSystemOffline)
{
    auto c = makeClient();
    ASSERT_TRUE(connectClient(*c));
    QSignalSpy messages(c.get(), &CloudClient::userMessage);
    QSignalSpy arrived(c.get(), &PanelTransport::envelopeArrived);
    relay.setMode(RelayServer::Mode::CentralNull);
    ASSERT_GT(c->send(CloudEnvelope(BuildFrame(0, 0, 0, QByteArray(6, '1')))), 0);
    ASSERT_TRUE(messages.wait(kWaitMs));
    EXPECT_EQ(messages.first().first().toString(), CloudClient::offlineText());
    EXPECT_EQ(c->state(), CloudClient::Disconnected);
    EXPECT_TRUE(waitFor([&] { return relay.clientCount() == 0; }));
    EXPECT_EQ(arrived.size(), 0);
    EXPECT_EQ(messages.size(), 1); // closing it ourselves is not the relay ending the session
}

// When the relay closes the session, connectionLost fires and the session-ended text is emitted
// once; afterwards send refuses with 0.
TEST_F(CloudClientTest, RelayEndingTheSessionGivesTheSessionEndedMessage)
{
    auto c = makeClient();
    ASSERT_TRUE(connectClient(*c));
    QSignalSpy messages(c.get(), &CloudClient::userMessage);
    QSignalSpy lost(c.get(), &PanelTransport::connectionLost);
    relay.closeClients();
    ASSERT_TRUE(lost.wait(kWaitMs));
    EXPECT_EQ(c->state(), CloudClient::Disconnected);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().first().toString(), CloudClient::sessionEndedText());
    EXPECT_EQ(c->send(CloudEnvelope(BuildFrame(1, 0, 0, QByteArray(1, '\0')))), 0);
}

// The relay's messages are bounded: one at the bound is only dropped as no envelope, one past it
// (from a few bytes over to megabytes) ends the session with its own message, before it is buffered.
TEST_F(CloudClientTest, OversizeRelayMessageClosesTheSessionWithItsOwnMessage)
{
    // A message of exactly kMaxIncomingMessageBytes is only dropped: the session stays Connected,
    // no loss is signalled, and the next envelope still arrives.
    auto c = makeClient();
    ASSERT_TRUE(connectClient(*c));
    QSignalSpy lost(c.get(), &PanelTransport::connectionLost);
    QSignalSpy arrived(c.get(), &PanelTransport::envelopeArrived);
    const QByteArray env = CloudEnvelope(SimPanel::makeFrame(0x05, 24, QByteArray(64, 'x')));
    relay.sendText(QString(CloudClient::kMaxIncomingMessageBytes, QLatin1Char('A')));
    relay.sendText(QString::fromLatin1(env.toBase64()));
    ASSERT_TRUE(arrived.wait(kWaitMs));
    EXPECT_EQ(c->state(), CloudClient::Connected);
    EXPECT_TRUE(lost.isEmpty());

    // One byte over the bound and 8 MiB must both end the session. The first round leaves the
    // client disconnected, so later rounds connect again before switching the relay to Oversize.
    for (const int size : {CloudClient::kMaxIncomingMessageBytes + 1, 8 * 1024 * 1024}) {
        SCOPED_TRACE(size);
        if (!c->isOpen()) {
            ASSERT_TRUE(connectClient(*c));
        }
        lost.clear();
        arrived.clear();
        QSignalSpy messages(c.get(), &CloudClient::userMessage);
        relay.setMode(RelayServer::Mode::Oversize);
        relay.setOversizeBytes(size);
        ASSERT_GT(c->send(CloudEnvelope(BuildFrame(24, 0, 0, QByteArray(1, '\0')))), 0);
        ASSERT_TRUE(lost.wait(kWaitMs));
        // connectionLost, the single userMessage and errorText all carry the oversize text, and no
        // envelope reaches the exchange.
        EXPECT_EQ(lost.first().first().toString(), CloudClient::oversizeMessageText());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first().first().toString(), CloudClient::oversizeMessageText());
        EXPECT_EQ(c->state(), CloudClient::Disconnected);
        EXPECT_EQ(c->errorText(), CloudClient::oversizeMessageText());
        EXPECT_TRUE(arrived.isEmpty());
        EXPECT_TRUE(waitFor([&] { return relay.clientCount() == 0; }));
        // Whole mode is restored so the reconnect in the next round gets normal replies.
        relay.setMode(RelayServer::Mode::Whole);
    }
}

// The client's own close() emits no userMessage and the relay drops the client. A second connect
// performs a second upgrade, and destroying the connected client also ends the session.
TEST_F(CloudClientTest, OwnCloseEndsTheSessionQuietlyAndCanReconnect)
{
    auto c = makeClient();
    ASSERT_TRUE(connectClient(*c));
    QSignalSpy messages(c.get(), &CloudClient::userMessage);
    c->close();
    EXPECT_EQ(c->state(), CloudClient::Disconnected);
    EXPECT_TRUE(waitFor([&] { return relay.clientCount() == 0; }));
    EXPECT_TRUE(messages.isEmpty());

    ASSERT_TRUE(connectClient(*c));
    EXPECT_EQ(relay.upgrades().size(), 2);
    c.reset(); // destroying a connected client also closes the session
    EXPECT_TRUE(waitFor([&] { return relay.clientCount() == 0; }));
}

// The relay is stopped but its port is kept, so the connection attempt is refused. errorText must
// equal the program's own text for ConnectionRefusedError, and failed is emitted once.
TEST_F(CloudClientTest, UnreachableRelayFailsWithTheProgramsTextForARefusal)
{
    const quint16 port = relay.port();
    relay.stop();
    auto c = makeClient();
    c->setPort(port);
    QSignalSpy failed(c.get(), &CloudClient::failed);
    EXPECT_FALSE(connectClient(*c));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(c->errorText(), socketErrorText(QAbstractSocket::ConnectionRefusedError));
    EXPECT_EQ(c->state(), CloudClient::Disconnected);
}

} // namespace
} // namespace qor::test
