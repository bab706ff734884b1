// qorctl through the simulated cloud relay of panel-sim (TLS WebSocket on 127.0.0.1 with a test
// authority): the same panel is written through the relay and read back over its serial line.
// (An offline panel and an untrusted relay are covered by CloudEndToEndTest.)

#include "E2eSupport.h"

#include <gtest/gtest.h>

using namespace qor::e2e;

namespace {

// The same id is given to the simulator as --central-id and written into _Net_IDCode of both
// installations, so qorctl and the simulated relay name the same panel.
const QString kCentralId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

QStringList lines(const QString& text)
{
    // SkipEmptyParts drops the empty piece after the final newline, so last() is the last line
    // printed.
    return text.split(u'\n', Qt::SkipEmptyParts);
}

class CloudE2eTest : public ::testing::Test {
protected:
    // Port 0 leaves the choice of port to the simulator. SimProcess reads the port from the RELAY
    // line the simulator prints, and relayPort() gives it to cloud(). --make-cert puts the test
    // authority under certs in the sandbox, where cloud() points --cafile. The credential pair
    // 111111:222222 matches the _PswInstallatore and _PswTeleGestione values written into each
    // installation below.
    void start(const QString& relayMode)
    {
        ASSERT_TRUE(box.isValid());
        sim = std::make_unique<SimProcess>(
            box, QStringList{QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--relay-port"),
                             QStringLiteral("0"), QStringLiteral("--central-id"), kCentralId,
                             QStringLiteral("--make-cert"), box.path(QStringLiteral("certs")),
                             QStringLiteral("--relay-credential"), QStringLiteral("111111:222222"),
                             QStringLiteral("--relay-mode"), relayMode});
        ASSERT_TRUE(sim->started()) << qPrintable(sim->errorText());
        // Installation 1 is the one written through the relay, and installation 2 receives the
        // serial read. Both need the relay id and codes so either can be linked.
        for (int i = 0; i < 2; ++i) {
            RunResult r = box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")});
            ASSERT_EQ(r.code, 0) << qPrintable(r.err);
            r = box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QString::number(i + 1),
                            QStringLiteral("_Net_IDCode=") + kCentralId, QStringLiteral("_PswInstallatore=111111"),
                            QStringLiteral("_PswTeleGestione=222222")});
            ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        }
    }

    // This is valid only after start(), since it dereferences sim for the relay port.
    QStringList cloud() const
    {
        return {QStringLiteral("--link"), QStringLiteral("cloud"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                QStringLiteral("--port"), QString::number(sim->relayPort()), QStringLiteral("--interval"),
                QStringLiteral("2"), QStringLiteral("--cafile"), box.path(QStringLiteral("certs/ca.pem"))};
    }

    Sandbox box;
    std::unique_ptr<SimProcess> sim;
};

TEST_F(CloudE2eTest, WriteAllThroughTheRelayReadsBackOverTheSerialLine)
{
    start(QStringLiteral("halves")); // every reply envelope arrives in two messages
    // The file is edited directly before write-all, so the values sent differ from a new
    // installation's defaults and an unchanged default read back cannot pass for a transferred
    // value.
    ASSERT_TRUE(customiseInstallation(box.dbPath(), 1));

    const RunResult w = box.qorctl(QStringList{QStringLiteral("write-all"), QStringLiteral("--installation"),
                                               QStringLiteral("1")} + cloud());
    ASSERT_EQ(w.code, 0) << qPrintable(w.err);
    EXPECT_EQ(lines(w.out).last(), QStringLiteral("Atlikta"));

    // Installation 2 is filled only from the serial line, so a value matches installation 1 only
    // if it went through the relay write and came back through the serial read.
    const RunResult r = box.qorctl({QStringLiteral("read-all"), QStringLiteral("--installation"), QStringLiteral("2"),
                                    QStringLiteral("--link"), sim->pty(), QStringLiteral("--timeout"), QStringLiteral("100")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);

    const QSet<QString> skip = fieldsThatDoNotRoundTrip();
    // Both snapshots come from the same file and the same model, so lines correspond by position
    // and snapshotDifferences can pair them index by index.
    const QStringList diffs =
        snapshotDifferences(installationSnapshot(box.dbPath(), 1, skip), installationSnapshot(box.dbPath(), 2, skip));
    EXPECT_TRUE(diffs.isEmpty()) << qPrintable(diffs.join(u'\n'));
}

TEST_F(CloudE2eTest, StatusThroughTheRelay)
{
    start(QStringLiteral("whole"));
    const RunResult r = box.qorctl(QStringList{QStringLiteral("status"), QStringLiteral("--installation"),
                                               QStringLiteral("1")} + cloud());
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(lines(r.out).contains(QStringLiteral("ID:3 MODEL BRISKPLUS"))) << qPrintable(r.out);
    EXPECT_EQ(lines(r.out).last(), QStringLiteral("Atlikta"));
}

} // namespace
