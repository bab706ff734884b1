#pragma once
// Running the real executables: panel-sim on a pseudo-terminal and qorctl against it, each in a
// private settings and data folder, and reading the database file they leave behind.

#include "common/PrivatePortName.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace qor::e2e {

QString binaryPath(const QString& name);

struct RunResult {
    int code = -1;   // exit status; -1 when the process did not finish in time
    QString out;
    QString err;
};

// A private home for the executables: settings, data folder and the program password.
class Sandbox {
public:
    Sandbox();
    bool isValid() const { return dir_.isValid(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QProcessEnvironment environment() const { return env_; }

    // Runs qorctl with --db db.cds and the arguments; bounded by timeoutMs.
    RunResult qorctl(const QStringList& args, int timeoutMs = 60000) const;
    // Runs qorctl with exactly these arguments.
    RunResult qorctlRaw(const QStringList& args, int timeoutMs = 60000) const;
    // Starts qorctl with --db db.cds and the arguments and returns at once (nullptr if it did not start).
    std::unique_ptr<QProcess> startQorctl(const QStringList& args) const;
    QString dbPath() const { return path(QStringLiteral("db.cds")); }

private:
    QTemporaryDir dir_;
    QProcessEnvironment env_;
};

// panel-sim serving a pseudo-terminal; killed when the object goes. pty() is a name of the
// pseudo-terminal private to this object, gone before the simulator goes.
class SimProcess {
public:
    SimProcess(const Sandbox& box, const QStringList& args);
    ~SimProcess();
    bool started() const { return port_ && !port_->path().isEmpty(); }
    QString pty() const { return port_ ? port_->path() : QString(); }
    quint16 relayPort() const { return relayPort_; }
    // Kills the simulator at once (SIGKILL): to the program the port disappears mid-exchange.
    void kill();
    QString errorText() const { return error_; }

private:
    QProcess proc_;
    std::unique_ptr<qor::testing::PrivatePortName> port_;
    quint16 relayPort_ = 0;
    QString error_;
};

// Every value of the installation with that _ID and of all rows nested in it, one line per value:
// "CDSet_Ingressi[3]/CDSet_X[0] _Nome=..." (positions from 0). Fields named "Table._Field" in skip
// are left out. Empty when the file or the installation cannot be opened.
QStringList installationSnapshot(const QString& dbPath, int installationId, const QSet<QString>& skip = {});

// Gives the installation values a panel keeps that differ from a new installation's defaults:
// names of inputs, outputs, users and areas, and the telephone numbers.
bool customiseInstallation(const QString& dbPath, int installationId);

// Fields, as "Table._Field", whose values a panel does not give back as they were written.
QSet<QString> fieldsThatDoNotRoundTrip();

// Lines of a that differ from the same line of b (both from installationSnapshot of the same layout).
QStringList snapshotDifferences(const QStringList& a, const QStringList& b, int maxShown = 400);

} // namespace qor::e2e
