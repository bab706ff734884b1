// The link state behind the connection dialog: the port object's life, the OK action, the
// cloud slot and which link the exchange uses.

#include "LinkTestSupport.h"

#include "common/PrivatePortName.h"

#include "link/LinkController.h"
#include "link/SerialTransport.h"
#include "panel-sim/PtySimServer.h"
#include "panel-sim/SimPanel.h"

#include <QSignalSpy>

using namespace qor;
using namespace qor::test;

namespace {

// Fixture with a simulator served over a pseudo-terminal and a LinkController that has no choice
// yet, so each test picks and opens the port itself. Members are destroyed in reverse order, so
// the link goes first, then the port name, then the server, and the panel the server points at
// goes last.
class Controller : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<PtySimServer>(&panel);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
        // Tests choose portName->path(), not the slave path. The tests where the port disappears
        // remove this name.
        portName = std::make_unique<qor::testing::PrivatePortName>(server->slavePath());
        ASSERT_FALSE(portName->path().isEmpty());
        // Keeps an exchange that gets no answer down to 100 ms.
        link.setSerialTimeoutMs(100);
    }

    SimPanel panel;
    std::unique_ptr<PtySimServer> server;
    std::unique_ptr<qor::testing::PrivatePortName> portName; // what the link opens
    LinkController link;
};

} // namespace

// The choices offered: no port first, the serial ports, the remote entry last; a new link holds no
// port until one is chosen and opened.
TEST(LinkChoice, TheListOffersNoPortFirstAndTheRemoteEntryLast)
{
    LinkController link;
    EXPECT_EQ(LinkController::remoteEntry(), QStringLiteral("NUOTOLINIS VALDYMAS"));
    EXPECT_FALSE(link.hasPortObject());
    EXPECT_FALSE(link.hasCloudClient());
    link.setChoice(LinkController::remoteEntry());
    EXPECT_TRUE(link.isCloudChoice());

    const QStringList ports = serialPortList();
    // Even with no serial ports at all, the list holds the empty first entry and the remote entry,
    // hence at least two.
    ASSERT_GE(ports.size(), 2);
    EXPECT_EQ(ports.first(), QString());
    EXPECT_EQ(ports.last(), QStringLiteral("NUOTOLINIS VALDYMAS"));
}

TEST(LinkChoice, EmptyChoiceOpensNothing)
{
    LinkController link;
    // Prefilled so the test shows that a successful call with no choice still clears the error
    // text.
    QString error = QStringLiteral("x");
    EXPECT_TRUE(link.openSerialChoice(&error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(link.hasPortObject());
}

// An unopenable port gives an error text that equals the one userMessage argument, and it leaves
// the transactor with no transport.
TEST(LinkChoice, UnopenablePortGivesTheLibraryTextAndDiscardsTheObject)
{
    LinkController link;
    QSignalSpy messages(&link, &LinkController::userMessage);
    link.setChoice(QStringLiteral("/dev/qor-no-such-port"));
    QString error;
    EXPECT_FALSE(link.openSerialChoice(&error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.first().first().toString(), error);
    EXPECT_FALSE(link.hasPortObject());
    EXPECT_EQ(link.transactor().transport(), nullptr);
}

TEST_F(Controller, OpenUseCloseAndReopenOnDemand)
{
    link.setChoice(portName->path());
    ASSERT_TRUE(link.openSerialChoice());
    ASSERT_TRUE(link.hasPortObject());
    SerialTransport* port = link.serialTransport();
    EXPECT_TRUE(port->isOpen());
    // Confirming the open port again leaves it as it is.
    EXPECT_TRUE(link.openSerialChoice());
    // The same pointer shows that no second port object was made.
    EXPECT_EQ(link.serialTransport(), port);

    // Command 5, record 0, direction 0: a one-byte read.
    EXPECT_EQ(transact(link.transactor(), 5, 0, readData(), 0), result::Good);
    // Closes the port but keeps the object; the next exchange reopens it by itself.
    link.closeAfterTransfer();
    EXPECT_TRUE(link.hasPortObject());
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(transact(link.transactor(), 5, 0, readData(), 0), result::Good);
    EXPECT_TRUE(port->isOpen());
}

TEST_F(Controller, NoPortObjectRunsTheOkActionAndReportsNothingSent)
{
    link.setChoice(portName->path());
    // The choice was never confirmed. The first exchange creates the port object but reports
    // NotSent, and only the second one goes through.
    EXPECT_EQ(transact(link.transactor(), 5, 0, readData(), 0), result::NotSent);
    EXPECT_TRUE(link.hasPortObject());
    EXPECT_EQ(transact(link.transactor(), 5, 0, readData(), 0), result::Good);
}

TEST_F(Controller, PortThatDisappearsBetweenTransfers)
{
    link.setChoice(portName->path());
    ASSERT_TRUE(link.openSerialChoice());
    EXPECT_EQ(transact(link.transactor(), 5, 0, readData(), 0), result::Good);
    link.closeAfterTransfer();
    // Removing the name and then the server frees the pseudo-terminal, which the next simulator
    // may get.
    portName->remove();
    server.reset();
    // The kernel hands the freed pseudo-terminal to whoever asks next, here another simulator.
    SimPanel otherPanel;
    PtySimServer other(&otherPanel);
    ASSERT_TRUE(other.start()) << other.errorText().toStdString();
    // Reopening by the removed name fails, so nothing reaches the other panel, yet the port object
    // stays.
    EXPECT_EQ(transact(link.transactor(), 5, 0, readData(), 0), result::NotSent);
    EXPECT_TRUE(link.hasPortObject());
    EXPECT_TRUE(otherPanel.receivedFrames().isEmpty());
}

TEST_F(Controller, CloudSlotFollowsTheChoice)
{
    // The controller takes ownership; the QPointer only watches for the object's deletion.
    auto owned = std::make_unique<FakeTransport>(PanelTransport::Kind::Cloud);
    QPointer<FakeTransport> cloud = owned.get();
    link.setCloudTransport(std::move(owned));
    EXPECT_TRUE(link.hasCloudClient());

    link.setChoice(LinkController::remoteEntry());
    EXPECT_EQ(link.transactor().transport(), cloud.data());

    // Confirming a port ends the cloud link.
    link.setChoice(portName->path());
    ASSERT_TRUE(link.openSerialChoice());
    EXPECT_FALSE(link.hasCloudClient());
    EXPECT_EQ(link.transactor().transport(), link.serialTransport());
    // The event loop runs for up to 5 s while waiting for the old cloud transport to be deleted,
    // so the deletion need not happen inside openSerialChoice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cloud.isNull(); }, 5000));
}

TEST(LinkChoice, RemoteEntryWithoutClientAsksForTheCloudConnection)
{
    LinkController link;
    link.setChoice(LinkController::remoteEntry());
    // The spy is created after setChoice, so it counts only what the exchange emits.
    QSignalSpy wanted(&link, &LinkController::cloudConnectionRequested);
    EXPECT_EQ(transact(link.transactor(), 5, 0, readData(), 0), result::NotSent);
    EXPECT_EQ(wanted.count(), 1);
    EXPECT_FALSE(link.hasPortObject());
}
