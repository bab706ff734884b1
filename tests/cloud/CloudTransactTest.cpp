// One exchange (Transact) through the cloud client and the simulated relay: which replies are
// accepted, and what silence and an offline panel give.

#include "RelayFixture.h"

#include "link/Transactor.h"

#include <QSignalSpy>

namespace qor::test {
namespace {

class CloudTransactTest : public RelayFixture {
protected:
    void SetUp() override
    {
        RelayFixture::SetUp();
        client = makeClient();
        ASSERT_TRUE(connectClient(*client)) << client->errorText().toStdString();
        transactor.setTransport(client.get());
        transactor.setCloudIntervalSeconds(1);
    }

    // Runs one exchange and returns its result (0 when none came within the bound).
    quint8 transact(quint16 step, quint8 record, quint8 direction = 0,
                    const QByteArray& data = QByteArray(1, '\0'))
    {
        QSignalSpy done(&transactor, &Transactor::transactDone);
        transactor.Transact(step, record, data, direction);
        if (!done.wait(kWaitMs) || done.size() != 1)
            return 0;
        return quint8(done.first().first().toUInt());
    }

    std::unique_ptr<CloudClient> client;
    Transactor transactor;
};

struct ModeCase {
    SimFailureMode mode;
    quint8 result;
};

TEST_F(CloudTransactTest, PanelAnswersMapToResults)
{
    const ModeCase cases[] = {
        {SimFailureMode::none(), result::Good},
        {SimFailureMode::halves(), result::Good},
        {SimFailureMode::wrongRecord(), result::NotSent}, // a correct frame for another record
        {SimFailureMode::shortReply(0x00), result::Good},
        {SimFailureMode::shortReply(0x01), result::Refused},
        {SimFailureMode::shortReply(0x82), result::RemoteDisabled},
        {SimFailureMode::shortReply(0x83), result::BadReply},
        {SimFailureMode::badChecksum(), result::NotSent},
        {SimFailureMode::silent(), result::NoReply},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.mode.name().toStdString());
        panel.setFailureMode(tc.mode);
        EXPECT_EQ(transact(24, 3), tc.result);
    }
}

TEST_F(CloudTransactTest, MatchingReplyFillsReplyDataAndResetsRetries)
{
    QByteArray record(64, '\0');
    for (int i = 0; i < record.size(); ++i)
        record[i] = char(0xA0 + i);
    panel.setRecord(24, 5, record);
    QSignalSpy reset(&transactor, &Transactor::retriesReset);
    ASSERT_EQ(transact(24, 5), result::Good);
    EXPECT_EQ(transactor.ReplyData().left(64), record);
    EXPECT_EQ(reset.size(), 1);

    // A write is acknowledged and the panel keeps what was written.
    const QByteArray written(64, '\x5A');
    EXPECT_EQ(transact(24, 6, 1, written), result::Good);
    EXPECT_EQ(panel.record(24, 6), written);
}

TEST_F(CloudTransactTest, OfflinePanelGivesNoReplyAndTheRetryLine)
{
    relay.setMode(RelayServer::Mode::CentralNull);
    QSignalSpy lines(&transactor, &Transactor::progressLine);
    QSignalSpy messages(client.get(), &CloudClient::userMessage);
    EXPECT_EQ(transact(0, 0, 0, kRemoteCode.toLatin1()), result::NoReply);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().first().toString(), QStringLiteral("retry to send..."));
    ASSERT_GE(messages.size(), 1);
    EXPECT_EQ(messages.first().first().toString(), CloudClient::offlineText());
    // The link is gone now, so the next attempt sends nothing.
    EXPECT_EQ(transact(0, 0, 0, kRemoteCode.toLatin1()), result::NotSent);
}

} // namespace
} // namespace qor::test
