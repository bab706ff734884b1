// The OK action for the remote-control entry: data checks before any network activity, the outcome
// messages, and how a remote connection ends when another link is chosen.

#include "RelayFixture.h"

#include "link/CloudConnector.h"
#include "link/LinkController.h"

#include <QSignalSpy>

namespace qor::test {
namespace {

class CloudConnectorTest : public RelayFixture {
protected:
    void SetUp() override
    {
        RelayFixture::SetUp();
        // The endpoint holds the relay's loopback address and port, an empty third field and the
        // run's CA file, so the connector reaches the simulated relay rather than any real host.
        connector.setEndpoint({QStringLiteral("127.0.0.1"), relay.port(), QString(), testCertificate().caFile()});
        // Each test starts with the remote-control entry chosen, the state the OK action runs in.
        link.setChoice(LinkController::remoteEntry());
    }

    // Collects the first argument of each recorded emission as text, in emission order, so a whole
    // message sequence can be compared at once.
    QStringList messagesOf(const QSignalSpy& spy) const
    {
        QStringList out;
        for (const auto& args : spy)
            out << args.first().toString();
        return out;
    }

    LinkController link;
    // Declared after link, so by member order link is already constructed when the connector takes
    // it.
    CloudConnector connector{link};
};

struct IncompleteCase {
    const char* name;
    QString centralId;
    QString installer;
    QString remote;
};

TEST_F(CloudConnectorTest, IncompleteDataIsRefusedWithoutAnyConnection)
{
    // kCentralId has 32 characters, so one too few and one too many are both refused, as is either
    // code left empty.
    const IncompleteCase cases[] = {
        {"31-character identifier", kCentralId.left(31), kInstallerCode, kRemoteCode},
        {"33-character identifier", kCentralId + QLatin1Char('0'), kInstallerCode, kRemoteCode},
        {"no installer code", kCentralId, QString(), kRemoteCode},
        {"no remote code", kCentralId, kInstallerCode, QString()},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The spies are made inside the loop so each case counts only its own emissions.
        QSignalSpy messages(&connector, &CloudConnector::userMessage);
        QSignalSpy finished(&connector, &CloudConnector::finished);
        connector.connectRemote(tc.centralId, tc.installer, tc.remote);
        EXPECT_TRUE(finished.isEmpty()); // the outcome is always reported later
        ASSERT_TRUE(finished.wait(kWaitMs));
        EXPECT_FALSE(finished.first().first().toBool());
        EXPECT_EQ(messagesOf(messages), QStringList{CloudConnector::incompleteDataText()});
        // A refused attempt still leaves a client object, but it never leaves the Disconnected
        // state.
        ASSERT_NE(connector.client(), nullptr);
        EXPECT_EQ(connector.client()->state(), CloudClient::Disconnected);
    }
    // Checked after all four cases: no refusal ever reached the relay.
    EXPECT_EQ(relay.connectionCount(), 0);
}

TEST_F(CloudConnectorTest, ConnectsAndBecomesTheLinkOfTheExchange)
{
    QSignalSpy started(&connector, &CloudConnector::started);
    QSignalSpy messages(&connector, &CloudConnector::userMessage);
    connector.connectRemote(kCentralId, kInstallerCode, kRemoteCode);
    // busy() is already true before any event runs and turns false only once the outcome is in.
    EXPECT_TRUE(connector.busy());
    ASSERT_TRUE(connector.waitFinished(kWaitMs));
    EXPECT_FALSE(connector.busy());
    EXPECT_EQ(started.size(), 1);
    // Success produces no user message at all.
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_TRUE(link.hasCloudClient());
    // Success installs the connector's client as the transport of the link's transactor.
    EXPECT_EQ(link.transactor().transport(), connector.client());
    EXPECT_TRUE(connector.client()->isOpen());
}

TEST_F(CloudConnectorTest, RefusedConnectionSaysWhyAndDisconnected)
{
    QSignalSpy messages(&connector, &CloudConnector::userMessage);
    // The relay's credential is derived from the fixture's installer and remote codes, so a
    // different installer code makes the handshake fail.
    connector.connectRemote(kCentralId, QStringLiteral("000000"), kRemoteCode);
    EXPECT_FALSE(connector.waitFinished(kWaitMs));
    // The handshake reason comes first and the disconnected notice second.
    EXPECT_EQ(messagesOf(messages),
              (QStringList{CloudClient::handshakeRefusedText(), CloudConnector::disconnectedText()}));
    EXPECT_FALSE(connector.client()->isOpen());
}

TEST_F(CloudConnectorTest, ANewRemoteConnectionEndsThePreviousOne)
{
    connector.connectRemote(kCentralId, kInstallerCode, kRemoteCode);
    ASSERT_TRUE(connector.waitFinished(kWaitMs));
    connector.connectRemote(kCentralId, kInstallerCode, kRemoteCode);
    ASSERT_TRUE(connector.waitFinished(kWaitMs));
    // Both attempts were upgraded by the relay, but once the first connection's close has been
    // processed only one client is left; that close happens later, hence the waitFor.
    EXPECT_EQ(relay.upgrades().size(), 2);
    EXPECT_TRUE(waitFor([&] { return relay.clientCount() == 1; }));
}

TEST_F(CloudConnectorTest, ChoosingAPortEndsTheRemoteConnection)
{
    connector.connectRemote(kCentralId, kInstallerCode, kRemoteCode);
    ASSERT_TRUE(connector.waitFinished(kWaitMs));
    ASSERT_EQ(relay.clientCount(), 1);

    // Choosing a port drops the cloud client even when that port then fails to open.
    link.setChoice(QStringLiteral("/dev/qor-no-such-port"));
    EXPECT_FALSE(link.openSerialChoice()); // the port itself does not exist
    EXPECT_FALSE(link.hasCloudClient());
    EXPECT_EQ(connector.client(), nullptr);
    EXPECT_TRUE(waitFor([&] { return relay.clientCount() == 0; }));
}

} // namespace
} // namespace qor::test
