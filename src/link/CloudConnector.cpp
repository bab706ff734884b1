/*
 * Runs one remote connection attempt at a time. connectRemote checks the entered data, ends the
 * current cloud link, installs a new configured CloudClient in the LinkController and opens it;
 * finish() then reports the outcome once through finished(). m_busy refuses overlapping attempts
 * and a late failed(), and m_lastConnected keeps the outcome for waitFinished().
 */
#include "link/CloudConnector.h"

#include "link/CloudClient.h"
#include "link/LinkController.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace qor {

CloudConnector::CloudConnector(LinkController& link, QObject* parent) : QObject(parent), m_link(link) {}

QString CloudConnector::incompleteDataText()
{
    return QStringLiteral("Iveskite centrales duomenis");
}

QString CloudConnector::disconnectedText()
{
    return QStringLiteral("disconnected !!!!");
}

bool CloudConnector::remoteDataComplete(const QString& centralId, const QString& installerCode,
                                        const QString& remoteCode)
{
    return !installerCode.isEmpty() && !remoteCode.isEmpty()
           && centralId.size() == CloudClient::kIdentifierLength;
}

CloudClient* CloudConnector::client() const
{
    return qobject_cast<CloudClient*>(m_link.cloudTransport());
}

void CloudConnector::connectRemote(const QString& centralId, const QString& installerCode,
                                   const QString& remoteCode)
{
    if (m_busy)
        return; // one attempt at a time, as the dialog's OK button is disabled meanwhile
    m_busy = true;
    m_lastConnected = false;
    // The previous cloud link ends before its client is replaced.
    m_link.endCloud();
    emit started();

    auto client = std::make_unique<CloudClient>();
    client->setHost(m_endpoint.host);
    client->setPort(m_endpoint.port);
    client->setOriginHost(m_endpoint.originHost);
    client->setCaFile(m_endpoint.caFile);
    client->setCentralId(centralId);
    client->setCredentials(installerCode, remoteCode);
    client->setConnectTimeoutMs(m_connectTimeoutMs);
    // A plain pointer is kept for the connections below, since the unique_ptr is moved into the
    // link.
    CloudClient* c = client.get();
    // The client's texts are forwarded unchanged, so the dialog sees them through this connector.
    connect(c, &CloudClient::userMessage, this, &CloudConnector::userMessage);
    m_link.setCloudTransport(std::move(client));

    // finished() is deferred with a zero timer, so even an early refusal arrives after
    // connectRemote returns and the caller has been able to connect to it.
    auto finishLater = [this] { QTimer::singleShot(0, this, [this] { finish(false); }); };
    // Incomplete data still installs the new client, but no socket is opened.
    if (!remoteDataComplete(centralId, installerCode, remoteCode)) {
        emit userMessage(incompleteDataText());
        finishLater();
        return;
    }
    connect(c, &CloudClient::connected, this, [this] { finish(true); });
    connect(c, &CloudClient::failed, this, [this] {
        // Once finish() has run, a later failed() adds no message.
        if (!m_busy)
            return;
        emit userMessage(disconnectedText());
        finish(false);
    });
    // When open() cannot start, both the client's reason and the disconnected text are given.
    if (!c->open()) {
        emit userMessage(c->errorText());
        emit userMessage(disconnectedText());
        finishLater();
    }
}

void CloudConnector::finish(bool connected)
{
    // Only the first outcome of an attempt counts; later calls return at once.
    if (!m_busy)
        return;
    m_busy = false;
    m_lastConnected = connected;
    emit finished(connected);
}

bool CloudConnector::waitFinished(int ms)
{
    if (m_busy) {
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &CloudConnector::finished, &loop, &QEventLoop::quit);
        bound.start(ms);
        loop.exec();
    }
    // True only when no attempt is pending and the last one connected; a timeout leaves m_busy set
    // and gives false.
    return !m_busy && m_lastConnected;
}

} // namespace qor
