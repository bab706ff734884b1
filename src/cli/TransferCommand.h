#pragma once
// qorctl's transfer command: opens the link the options name, runs one step list through the
// transfer engine and reports as the engine's observer.

#include "link/LinkController.h"
#include "transfer/StepTable.h"

#include <QString>
#include <memory>
#include <optional>

namespace qor {
class CloudConnector;
class Database;
class PanelImageRecorder;
class Settings;
struct TransferFlags;
}

namespace qor::cli {

struct CliArgs;

struct TransferRequest {
    TransferList type = TransferList::Users;
    quint8 direction = 0;   // 0 read, 1 write
    QString link;           // a serial device path, or "cloud"
    bool cloud = false;
    std::optional<int> timeoutMs; // serial TIME OUT; the "BaudRate" setting when not given
    int intervalSeconds = 5;      // cloud INTERVAL TIME
    bool acceptModelMismatch = false;
    bool quiet = false;     // only the closing message
    int cycles = 1;         // complete status images of the status list
    QString host;
    quint16 port = 443;
    QString caFile;
};

// Checks the transfer options; nothing (and *error) on bad usage.
std::optional<TransferRequest> transferRequest(const CliArgs& a, QString* error);

// The link a request names, for every command that talks to the panel: the serial device opened, or
// the relay connected with the panel identifier and codes of the installation under the master's
// cursor. A cloud link is ended when this goes.
class RequestLink {
public:
    RequestLink();
    ~RequestLink();
    RequestLink(const RequestLink&) = delete;
    RequestLink& operator=(const RequestLink&) = delete;

    // 0 when the link is ready; else the exit status after the message on stderr: kExitBadInput when
    // the link cannot be set up from what was given (no such device, a port that does not open,
    // incomplete panel data), kExitTransferFailed when the relay did not connect.
    int open(Database& db, Settings& settings, const TransferRequest& request);

    LinkController& link() { return link_; }

private:
    LinkController link_;
    std::unique_ptr<CloudConnector> connector_;
    bool opening_ = false;
};

struct TransferContext {
    Database& db;
    TransferFlags& flags;
    Settings& settings;
    PanelImageRecorder* recorder = nullptr; // gathers the panel image of the transfer when given
};

// Runs the transfer on the open installation; returns 0 for "Atlikta", 1 for any other end (also a
// transfer stopped by SIGINT or SIGTERM), 2 when the link could not be set up from what was given (no
// such device, incomplete panel data). A read that does not end with "Atlikta" leaves the tables as
// they were before it.
int runTransfer(TransferContext& ctx, const TransferRequest& request);

} // namespace qor::cli
