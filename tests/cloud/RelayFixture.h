#pragma once
// A simulated relay on a free local port with a certificate made for this run, the simulated panel
// behind it, and clients that trust the run's authority.

#include "link/CloudClient.h"
#include "panel-sim/RelayCertificate.h"
#include "panel-sim/RelayServer.h"
#include "panel-sim/SimPanel.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qor::test {

inline const QString kCentralId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
inline const QString kInstallerCode = QStringLiteral("591846");
inline const QString kRemoteCode = QStringLiteral("583916");
constexpr int kWaitMs = 10000; // bound on every wait; a healthy run needs a fraction of it

// One authority and server certificate for the whole test program, with its CA file on disk.
struct TestCertificate {
    RelayCertificate pem;
    QTemporaryDir dir;
    QString caFile() const { return dir.filePath(QStringLiteral("ca.pem")); }
};

inline const TestCertificate& testCertificate()
{
    static const std::unique_ptr<TestCertificate> cert = [] {
        auto c = std::make_unique<TestCertificate>();
        QString error;
        auto made = makeRelayCertificate(QStringLiteral("DNS:localhost,IP:127.0.0.1"), 2, &error);
        if (!made || !c->dir.isValid() || !made->writeTo(c->dir.path(), &error))
            qFatal("test certificate: %s", qPrintable(error));
        c->pem = *made;
        return c;
    }();
    return *cert;
}

class RelayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        relay.setCentralId(kCentralId);
        relay.setCredential(CloudClient::cloudCredential(kInstallerCode, kRemoteCode));
        relay.setPanel(&panel);
        QString error;
        ASSERT_TRUE(relay.start(testCertificate().pem.certPem, testCertificate().pem.keyPem, 0, &error))
            << error.toStdString();
    }

    std::unique_ptr<CloudClient> makeClient(const QString& installer = kInstallerCode,
                                            const QString& remote = kRemoteCode)
    {
        auto c = std::make_unique<CloudClient>();
        c->setHost(QStringLiteral("127.0.0.1"));
        c->setPort(relay.port());
        c->setCaFile(testCertificate().caFile());
        c->setCentralId(kCentralId);
        c->setCredentials(installer, remote);
        return c;
    }

    static bool connectClient(CloudClient& c) { return c.open() && c.waitConnected(kWaitMs); }

    template <typename Pred>
    static bool waitFor(Pred pred) { return QTest::qWaitFor(pred, kWaitMs); }

    SimPanel panel;
    RelayServer relay;
};

} // namespace qor::test
