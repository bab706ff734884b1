#pragma once
// The OK action of the connection dialog for the remote-control entry, without the window: checks
// the codes and the panel identifier, replaces the cloud client of the link and connects it. The
// dialog and qorctl show what it signals (the "Jungiasi..." splash between started and finished,
// and every user message).

#include <QObject>
#include <QString>

namespace qor {

class CloudClient;
class LinkController;

// Where the relay is and which authorities vouch for it.
struct CloudEndpoint {
    QString host;
    quint16 port = 443;
    QString originHost; // empty = the host
    QString caFile;     // empty = the system trust store
};

class CloudConnector : public QObject {
    Q_OBJECT
public:
    explicit CloudConnector(LinkController& link, QObject* parent = nullptr);

    void setEndpoint(const CloudEndpoint& endpoint) { m_endpoint = endpoint; }
    const CloudEndpoint& endpoint() const { return m_endpoint; }
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }

    static QString incompleteDataText(); // "Iveskite centrales duomenis"
    static QString disconnectedText();   // "disconnected !!!!"
    // Both codes given and the identifier exactly 32 characters long.
    static bool remoteDataComplete(const QString& centralId, const QString& installerCode,
                                   const QString& remoteCode);

    // Ends any cloud link, installs a new client for this panel and starts connecting. The outcome
    // always arrives later as finished(); incomplete data is refused before any network activity.
    void connectRemote(const QString& centralId, const QString& installerCode, const QString& remoteCode);
    bool busy() const { return m_busy; }
    // The client installed by the last connectRemote (owned by the link); nullptr when none.
    CloudClient* client() const;

    // Runs the event loop until the pending attempt finishes or ms pass; true when connected.
    bool waitFinished(int ms);

signals:
    void started();
    void finished(bool connected);
    // Texts for the user, the client's own included.
    void userMessage(const QString& text);

private:
    void finish(bool connected);

    LinkController& m_link;
    CloudEndpoint m_endpoint;
    int m_connectTimeoutMs = 20000;
    bool m_busy = false;
    bool m_lastConnected = false;
};

} // namespace qor
