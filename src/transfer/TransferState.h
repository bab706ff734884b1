#pragma once
// What the step driver publishes about itself: whether a transfer runs and where it stands, which of
// the window's commands it allows, the connection picture, the link and panel texts of the status
// bar. The engine sends it to its observer whenever it differs from what it sent last, and only
// then; each front end maps it onto its own controls.

#include "transfer/ProtocolTypes.h"

#include <QString>

namespace qor {

enum class ConnectionPicture : quint8 { Disconnected, Connected };

// How the panel's model compares with the open installation's, after a complete status image.
enum class PanelModelMatch : quint8 {
    NotChecked, // nothing said in this transfer: the window keeps what it shows
    Same,
    Different,  // a different model, or one the user is being asked about
};

// The commands a transfer forbids while it exchanges records, by what they do.
struct TransferCommands {
    bool openRegister = true;
    bool readPage = true;
    bool writePage = true;
    bool readAll = true;
    bool writeAll = true;
    bool readEventLog = true;
    bool viewEventLog = true;
    bool exitProgram = true;

    bool operator==(const TransferCommands&) const = default;
};

// What the last complete status image of this transfer said about the panel.
struct PanelIdentity {
    bool known = false;     // false until a status image has been read in this transfer
    QString version;        // the version line
    QString modelId;        // "ID:<n>"
    QString modelName;      // the model's name, "Nepatvirtinta" for an unconfirmed model, else empty
    PanelModelMatch match = PanelModelMatch::NotChecked;

    bool operator==(const PanelIdentity&) const = default;
};

struct TransferState {
    bool running = false;
    Direction direction = Direction::Read;
    int stepNumber = 0;  // N of "step N of M" (0 between steps that exchange nothing, and when idle)
    int stepCount = 0;   // M
    bool loggedIn = false;
    bool liveStatus = false; // the status is read again and again until released
    TransferCommands allowed;
    ConnectionPicture connection = ConnectionPicture::Disconnected;
    PanelIdentity panel;

    // The link line of the status bar.
    QString linkText() const { return loggedIn ? QStringLiteral("PRISIJUNGES") : QStringLiteral("ATSIJUNGES"); }

    bool operator==(const TransferState&) const = default;
};

} // namespace qor
