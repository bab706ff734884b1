// Whole transfers through the cloud: the step driver over the cloud client and the simulated relay.
// The codecs of steps 2..62 accept everything, so only the link's part of the outcome is seen.

#include "RelayFixture.h"

#include "common/TransferRun.h"
#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/TransferFlags.h"
#include "link/CloudConnector.h"
#include "link/LinkController.h"
#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferObserver.h"

#include <QSignalSpy>

namespace qor::test {
namespace {

// Records what the engine reports. The fixture stores the same model in the master row and in the
// panel, so any model question fails the test.
struct Recorder : TransferObserver {
    QStringList lines;
    QStringList messages;
    void progressLine(const QString& line) override { lines << line; }
    void modelQuestion(const QString&) override { ADD_FAILURE() << "unexpected model question"; }
    void closingMessage(const QString& text, MessageKind) override { messages << text; }
};

class CloudTransferTest : public RelayFixture {
protected:
    void SetUp() override
    {
        RelayFixture::SetUp();
        // One master row with _ID 1, panel model 3 and the remote code; the simulated panel is
        // given the same model and login code below.
        Table& m = db.master();
        const int pos = m.append();
        m.setValue(pos, u"_ID", 1);
        m.setValue(pos, u"_TipoCentrale", modelText(3));
        m.setValue(pos, u"_PswTeleGestione", kRemoteCode);
        panel.setModelId(3);
        panel.setLoginCode(kRemoteCode);

        link.setChoice(LinkController::remoteEntry());
        link.setCloudIntervalSeconds(1);
        connector.setEndpoint({QStringLiteral("127.0.0.1"), relay.port(), QString(), testCertificate().caFile()});
        // The cloud connection is completed before the engine exists, so the engine is built on a
        // link that already has the cloud client.
        connector.connectRemote(kCentralId, kInstallerCode, kRemoteCode);
        ASSERT_TRUE(connector.waitFinished(kWaitMs));

        engine = std::make_unique<TransferEngine>(db, link, flags);
        engine->setCodecs(&codecs);
        engine->setObserver(&observer);
    }

    // Returns the end code from the shared transfer helper; a transfer that ran every step ends
    // with 63.
    int run(TransferList type, quint8 direction) { return qor::testing::runTransfer(*engine, type, direction, kWaitMs); }

    // Counts the retry lines among all progress lines of the test, across every run.
    int retryLines() const { return int(observer.lines.count(QStringLiteral("retry to send..."))); }

    Database db;
    TransferFlags flags;
    LinkController link;
    CloudConnector connector{link};
    StepCodecTable codecs = qor::testing::acceptAllCodecs();
    Recorder observer;
    std::unique_ptr<TransferEngine> engine;
};

TEST_F(CloudTransferTest, UsersTabReadAndOutputsTabWriteCompleteWholeAndInHalves)
{
    for (const auto mode : {RelayServer::Mode::Whole, RelayServer::Mode::Halves}) {
        SCOPED_TRACE(RelayServer::modeName(mode).toStdString());
        relay.setMode(mode);
        // Cleared for each relay mode, so each pass compares only its own two closing messages.
        observer.messages.clear();
        EXPECT_EQ(run(TransferList::Users, 0), 63);
        EXPECT_EQ(run(TransferList::Outputs, 1), 63);
        // Each completed transfer closes with one "Atlikta" message.
        EXPECT_EQ(observer.messages, (QStringList{QStringLiteral("Atlikta"), QStringLiteral("Atlikta")}));
    }
    EXPECT_EQ(retryLines(), 0);
    // A transfer's end does not end the cloud connection.
    ASSERT_NE(connector.client(), nullptr);
    EXPECT_TRUE(connector.client()->isOpen());
}

TEST_F(CloudTransferTest, OfflinePanelEndsWithTheCloudNoAnswerMessage)
{
    // In this mode the relay answers as if the panel were offline.
    relay.setMode(RelayServer::Mode::CentralNull);
    QSignalSpy userMessages(&connector, &CloudConnector::userMessage);
    EXPECT_EQ(run(TransferList::Users, 0), TransferEngine::EndNoAnswer);
    // The no-answer end message in its cloud form, followed by the line about the panel not
    // answering at login.
    EXPECT_EQ(observer.messages, QStringList{TransferEngine::endMessage(TransferEngine::EndNoAnswer, true)
                                             + QStringLiteral("\r\ncentrale neatsake prisijungiant")});
    EXPECT_TRUE(observer.messages.first().startsWith(QStringLiteral("Sistema neatsako !!!")));
    EXPECT_EQ(retryLines(), 1); // the link is closed after the first silence, so the retry sends nothing
    // The client's offline notice comes out of the connector exactly once.
    ASSERT_EQ(userMessages.size(), 1);
    EXPECT_EQ(userMessages.first().first().toString(), CloudClient::offlineText());
}

TEST_F(CloudTransferTest, SilentPanelIsTriedFiveTimesThenTheCloudNoAnswerMessage)
{
    // The panel never answers, yet the connection itself stays up.
    panel.setFailureMode(SimFailureMode::silent());
    EXPECT_EQ(run(TransferList::Users, 0), TransferEngine::EndNoAnswer);
    // Unlike the offline case, the link stays open, so every attempt is actually sent: five retry
    // lines in all.
    EXPECT_EQ(retryLines(), 5);
    EXPECT_EQ(observer.messages, QStringList{TransferEngine::endMessage(TransferEngine::EndNoAnswer, true)
                                             + QStringLiteral("\r\ncentrale neatsake prisijungiant")});
    EXPECT_TRUE(connector.client()->isOpen());
}

TEST_F(CloudTransferTest, ReplyForAnotherRecordEndsTheTransferAsRefused)
{
    panel.setFailureMode(SimFailureMode::wrongRecord());
    // The login answer is accepted (its record index is 0 either way); step 1 then gets replies
    // for another record, which are not accepted (result 5, refused).
    const int end = run(TransferList::Users, 0);
    // A reply for the wrong record is a refusal, not silence, so it triggers no retry.
    EXPECT_EQ(end, TransferEngine::EndRefused);
    EXPECT_EQ(retryLines(), 0);
}

} // namespace
} // namespace qor::test
