#pragma once
// The process that holds an installation's lease on a server, recorded with the lease: the program and
// its process id for the people told who has the installation open, and the computer (host name, a hash
// of its machine id, the boot) so that a lease left behind by a program that no longer runs on this
// computer (killed, or the computer restarted) is known for one and taken over at once. Whether a
// process on another computer still runs cannot be known here: those leases wait until they are stale.

#include <QString>

namespace qor
{

struct InstallationState;

struct LeaseProcess {
    QString token; // the lease this describes: a record left beside another lease says nothing of it
    QString host;
    QString machine; // a hash of the machine id, never the id itself
    QString boot;
    qint64 pid = 0;
    QString program;

    // This process, for the lease with the token.
    static LeaseProcess current(const QString& token);
    // As stored beside the lease, and back; an unreadable record reads as none.
    QString toText() const;
    static LeaseProcess fromText(const QString& text);
    bool isValid() const { return pid > 0 && !host.isEmpty() && !token.isEmpty(); }
    // True only when the record says this computer, since it last started, and the process is gone.
    bool goneFromThisComputer() const;
};

// Who holds a lease as people read it: "alice@laptop (qorctl, pid 4242)"; `unknown` stands for a holder
// the lease does not name (one taken by an earlier version of the program, or written by hand).
QString leaseHolderText(const InstallationState& held, const QString& unknown);

} // namespace qor
