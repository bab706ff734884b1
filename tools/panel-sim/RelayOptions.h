#pragma once
// panel-sim's options for the simulated relay beside the pseudo-terminal:
//   --relay-port P (0 = any free port)  --central-id ID  --cert FILE --key FILE | --make-cert DIR
//   [--relay-credential INSTALLER:REMOTE] [--relay-mode whole|halves|central-null]
// Without --relay-port no relay is started.

#include <QString>

class QCommandLineParser;

namespace qor {

class RelayServer;
class SimPanel;

void addRelayOptions(QCommandLineParser& parser);

// Starts the relay the options ask for, in front of `panel`. Returns false with *message the error;
// true with *message "RELAY <port>" when a relay listens, or empty when none was asked for.
bool startRelayFromOptions(const QCommandLineParser& parser, RelayServer& relay, SimPanel& panel,
                           QString* message);

} // namespace qor
