#pragma once
// The link state behind the connection dialog and qorctl: the connection choice, the two time-outs,
// the one serial port object (created on the first confirmation of a port, kept for the run, closed
// after every transfer and reopened on demand), the cloud client, and the exchange (Transactor)
// that uses whichever the choice names.

#include "link/Transactor.h"

#include <QObject>
#include <QString>

#include <memory>

namespace qor {

class PanelTransport;
class SerialTransport;

class LinkController : public QObject {
    Q_OBJECT
public:
    explicit LinkController(QObject* parent = nullptr);
    ~LinkController() override;

    static QString remoteEntry(); // "NUOTOLINIS VALDYMAS"

    // A port name/path, the remote entry, or empty (nothing chosen).
    void setChoice(const QString& choice);
    QString choice() const { return choice_; }
    bool isCloudChoice() const { return choice_ == remoteEntry(); }

    void setSerialTimeoutMs(int ms);
    int serialTimeoutMs() const { return transactor_.serialTimeoutMs(); }
    void setCloudIntervalSeconds(int seconds);
    int cloudIntervalSeconds() const { return transactor_.cloudIntervalSeconds(); }

    bool hasPortObject() const { return serial_ != nullptr || direct_ != nullptr; }
    bool hasCloudClient() const { return cloud_ != nullptr; }
    SerialTransport* serialTransport() const { return serial_.get(); }

    // The OK action for a port: ends a cloud link first, then opens the chosen port unless it is
    // already open. On failure the port object is discarded, userMessage carries the library's error
    // text (also returned in *error) and false is returned. An empty choice opens nothing (true).
    bool openSerialChoice(QString* error = nullptr);

    // An in-process serial-kind link (a simulated panel) that stands in for the port object, for
    // every port choice; nullptr goes back to the real port.
    void setDirectSerial(std::unique_ptr<PanelTransport> link);

    void setCloudTransport(std::unique_ptr<PanelTransport> transport);
    PanelTransport* cloudTransport() const { return cloud_.get(); }
    // Disconnects and drops the cloud client.
    void endCloud();

    // End of a transfer: the serial port is closed but kept; a cloud link stays.
    void closeAfterTransfer();

    Transactor& transactor() { return transactor_; }

signals:
    void userMessage(const QString& text);
    // An exchange found no cloud client while the remote entry is chosen: the dialog's OK action
    // for the remote entry has to run.
    void cloudConnectionRequested();

private:
    void onNeedConnection();
    void syncTransport();

    Transactor transactor_;
    std::unique_ptr<SerialTransport> serial_;
    std::unique_ptr<PanelTransport> cloud_;
    std::unique_ptr<PanelTransport> direct_;
    QString choice_;
};

} // namespace qor
