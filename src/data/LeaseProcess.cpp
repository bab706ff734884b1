#include "data/LeaseProcess.h"

#include "data/Storage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

namespace qor
{

namespace
{

// The machine id is not to be shown to others as it is; a hash of it tells computers apart just as well.
QString machineKey()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        return {};
    return QString::fromLatin1(QCryptographicHash::hash("qor lease " + id, QCryptographicHash::Sha256).toHex().left(32));
}

bool bothAndDiffer(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && a != b;
}

} // namespace

LeaseProcess LeaseProcess::current(const QString& token)
{
    LeaseProcess p;
    p.token = token;
    p.host = QSysInfo::machineHostName();
    p.machine = machineKey();
    p.boot = QString::fromLatin1(QSysInfo::bootUniqueId());
    p.pid = qint64(::getpid());
    p.program = QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                             : QString();
    if (p.program.isEmpty())
        p.program = QStringLiteral("?");
    return p;
}

QString LeaseProcess::toText() const
{
    const QJsonObject o{{QStringLiteral("token"), token},   {QStringLiteral("host"), host},
                        {QStringLiteral("machine"), machine}, {QStringLiteral("boot"), boot},
                        {QStringLiteral("pid"), pid},       {QStringLiteral("program"), program}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

LeaseProcess LeaseProcess::fromText(const QString& text)
{
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    LeaseProcess p;
    p.token = o.value(QStringLiteral("token")).toString();
    p.host = o.value(QStringLiteral("host")).toString();
    p.machine = o.value(QStringLiteral("machine")).toString();
    p.boot = o.value(QStringLiteral("boot")).toString();
    p.pid = o.value(QStringLiteral("pid")).toInteger();
    p.program = o.value(QStringLiteral("program")).toString().left(64);
    return p;
}

bool LeaseProcess::goneFromThisComputer() const
{
    if (!isValid() || host != QSysInfo::machineHostName())
        return false;
    // Two computers may share a host name; their machine ids tell them apart where both have one.
    if (bothAndDiffer(machine, machineKey()))
        return false;
    // Restarted since: nothing of that run is left.
    if (bothAndDiffer(boot, QString::fromLatin1(QSysInfo::bootUniqueId())))
        return true;
    if (pid > std::numeric_limits<pid_t>::max())
        return false;
    // A process id given to another process since keeps the lease until it is stale: never taken wrongly.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

QString leaseHolderText(const InstallationState& held, const QString& unknown)
{
    QString text = held.leaseHolder.isEmpty() ? unknown : held.leaseHolder;
    if (held.leasePid > 0 && !held.leaseProgram.isEmpty())
        text += QStringLiteral(" (%1, pid %2)").arg(held.leaseProgram).arg(held.leasePid);
    return text;
}

} // namespace qor
