#pragma once
// The ways the simulated panel can misbehave. Every named mode is listed once in simFailureModes(),
// so a test that loops over it covers a new mode as soon as it is added.

#include <QString>
#include <QVector>

#include <optional>

namespace qor {

struct SimFailureMode {
    enum class Kind {
        None,        // answers as a panel does
        Silent,      // never answers
        SilentFirst, // ignores the first `arg` requests, then answers
        ShortReply,  // answers every request with the 8-byte status reply `arg`
        BadChecksum, // the reply's CHKSUM is wrong
        Truncated,   // only the first `arg` bytes of the reply are sent
        WrongRecord, // the reply is the one for the next record index
        Halves,      // relay only: the reply envelope comes as two messages
        Surplus,     // an extra 8-byte acknowledgement follows the reply at once
        Overlong,    // DATALENGTH announces the full record, only half of its bytes are sent
        Late,        // every reply leaves `arg` ms late (after the program's time-out)
        LateJoined,  // a reply is held back until the next request, then both replies leave in one burst
    };

    Kind kind = Kind::None;
    int arg = 0;

    static SimFailureMode none() { return {}; }
    static SimFailureMode silent() { return {Kind::Silent, 0}; }
    static SimFailureMode silentFirst(int k) { return {Kind::SilentFirst, k}; }
    static SimFailureMode shortReply(int code) { return {Kind::ShortReply, code}; }
    static SimFailureMode badChecksum() { return {Kind::BadChecksum, 0}; }
    static SimFailureMode truncated(int bytes) { return {Kind::Truncated, bytes}; }
    static SimFailureMode wrongRecord() { return {Kind::WrongRecord, 0}; }
    static SimFailureMode halves() { return {Kind::Halves, 0}; }
    static SimFailureMode surplus() { return {Kind::Surplus, 0}; }
    static SimFailureMode overlong() { return {Kind::Overlong, 0}; }
    static SimFailureMode late(int ms) { return {Kind::Late, ms}; }
    static SimFailureMode lateJoined() { return {Kind::LateJoined, 0}; }

    // How long the transports hold a reply back before its first byte leaves.
    int replyDelayMs() const { return kind == Kind::Late ? arg : 0; }

    // "none", "silent", "silentFirst(3)", "shortReply(0x81)", "truncated(4)", "late(250)", ...
    QString name() const;
    // Parses name(); also accepts decimal arguments. Nothing for an unknown name.
    static std::optional<SimFailureMode> fromName(const QString& name);

    friend bool operator==(const SimFailureMode& a, const SimFailureMode& b)
    {
        return a.kind == b.kind && a.arg == b.arg;
    }
};

// Every named mode, each argument the tests need included.
const QVector<SimFailureMode>& simFailureModes();

} // namespace qor
