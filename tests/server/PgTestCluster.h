#pragma once
// A throwaway PostgreSQL cluster for the tests of the server back end: initdb into a temporary folder, the
// server on a free port of 127.0.0.1 with its Unix socket in that folder, started once per test program and
// stopped when it ends. As root, the server runs as "nobody" (PostgreSQL refuses to run as root). The server
// is started through setpriv --pdeathsig, so that it dies with the test program even when that crashes.
// Every wait is bounded. Without the PostgreSQL programs the tests fail and say so: scripts/deps installs
// them. The benchmarks use it too, with settings of their own (extraSettings).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <libpq-fe.h>
#include <memory>
#include <pwd.h>
#include <csignal>
#include <unistd.h>

namespace qor::testing
{

class PgTestCluster
{
  public:
    // The cluster of this test program, started on first use; nullptr with the reason in *why.
    static PgTestCluster* instance(QString* why, const QStringList& extraSettings = {})
    {
        static std::unique_ptr<PgTestCluster> cluster;
        static QString failure;
        static bool tried = false;
        if (!tried) {
            tried = true;
            auto c = std::make_unique<PgTestCluster>();
            c->extra_ = extraSettings;
            if (c->start(&failure))
                cluster = std::move(c);
        }
        *why = failure;
        return cluster.get();
    }

    ~PgTestCluster() { stop(); }

    // A new empty database on the cluster, and its address.
    QString newDatabase(const QString& user = QStringLiteral("qor"))
    {
        const QString name = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        if (!exec(QStringLiteral("CREATE DATABASE \"%1\" OWNER \"%2\"").arg(name, user)))
            return {};
        return uri(name, user);
    }
    QString uri(const QString& database, const QString& user = QStringLiteral("qor")) const
    {
        return QStringLiteral("postgresql://%1@localhost:%2/%3?host=%4").arg(user).arg(port_).arg(database, socketDir());
    }
    // Over TCP, where the cluster asks for a password.
    QString tcpUri(const QString& database, const QString& user) const
    {
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user).arg(port_).arg(database);
    }
    QString socketDir() const { return dir_->path(); }
    int port() const { return port_; }

    // Runs SQL on the maintenance database as the superuser.
    bool exec(const QString& sql, const QString& database = QStringLiteral("postgres"))
    {
        PGconn* c = PQconnectdb(uri(database).toUtf8().constData());
        bool ok = PQstatus(c) == CONNECTION_OK;
        if (ok) {
            PGresult* r = PQexec(c, sql.toUtf8().constData());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            if (!ok)
                qWarning("%s", PQerrorMessage(c));
            PQclear(r);
        }
        PQfinish(c);
        return ok;
    }
    // The first column of the result's rows, NULL as "NULL".
    QStringList column(const QString& database, const QString& sql)
    {
        QStringList out;
        PGconn* c = PQconnectdb(uri(database).toUtf8().constData());
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            for (int i = 0; i < PQntuples(r); ++i)
                out << (PQgetisnull(r, i, 0) ? QStringLiteral("NULL") : QString::fromUtf8(PQgetvalue(r, i, 0)));
        } else {
            out << QStringLiteral("ERROR ") + QString::fromUtf8(PQerrorMessage(c));
        }
        PQclear(r);
        PQfinish(c);
        return out;
    }
    QString scalar(const QString& database, const QString& sql)
    {
        const QStringList c = column(database, sql);
        return c.isEmpty() ? QString() : c.front();
    }
    static QString databaseOf(const QString& uri)
    {
        const QString path = uri.section(QLatin1Char('/'), 3).section(QLatin1Char('?'), 0, 0);
        return path;
    }

    // Stops the server at once (as a crash of the server machine would) and starts it again.
    void kill()
    {
        if (server_) {
            server_->kill();
            server_->waitForFinished(10000);
            server_.reset();
        }
    }
    bool restart(QString* why)
    {
        kill();
        // The killed server's processes leave within moments; until then a new one refuses to start.
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (launch(why))
                return true;
            QThread::msleep(500);
        }
        return false;
    }

  private:
    static QString binDir()
    {
        const QByteArray env = qgetenv("QOR_PG_BIN");
        if (!env.isEmpty())
            return QString::fromLocal8Bit(env);
        QDir versions(QStringLiteral("/usr/lib/postgresql"));
        QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        for (auto it = found.crbegin(); it != found.crend(); ++it)
            if (QFileInfo::exists(versions.filePath(*it + QStringLiteral("/bin/postgres"))))
                return versions.filePath(*it + QStringLiteral("/bin"));
        return {};
    }

    // The command as the user the server runs as.
    QStringList asServerUser(const QStringList& command) const
    {
        QStringList full{QStringLiteral("--pdeathsig"), QStringLiteral("KILL")};
        if (::geteuid() == 0)
            full << QStringLiteral("--reuid=nobody") << QStringLiteral("--regid=nogroup") << QStringLiteral("--clear-groups");
        return full + command;
    }

    bool run(const QStringList& command, QString* why)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("setpriv"), asServerUser(command));
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *why = QStringLiteral("%1 failed: %2").arg(command.front(), QString::fromLocal8Bit(p.readAll()).right(2000));
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        return true;
    }

    bool start(QString* why)
    {
        bin_ = binDir();
        if (bin_.isEmpty()) {
            *why = QStringLiteral("the PostgreSQL server programs are not installed (scripts/deps installs them, "
                                  "or set QOR_PG_BIN)");
            return false;
        }
        dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qor-pg-XXXXXX"));
        if (!dir_->isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("nobody");
            if (!pw || ::chown(QFile::encodeName(dir_->path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
                *why = QStringLiteral("cannot give the temporary folder to nobody");
                return false;
            }
        }
        QFile pw(dir_->filePath(QStringLiteral("pw")));
        if (!pw.open(QIODevice::WriteOnly) || pw.write("secret-for-tests\n") < 0)
            return false;
        pw.close();
        pw.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        // Trust on the Unix socket (reachable only through the temporary folder), a password over TCP.
        if (!run({bin_ + QStringLiteral("/initdb"), QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), QStringLiteral("qor"),
                  QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                  QStringLiteral("--pwfile=") + pw.fileName(), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                 why))
            return false;
        QFile::remove(pw.fileName());
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            *why = QStringLiteral("no free port");
            return false;
        }
        port_ = probe.serverPort();
        probe.close();
        return launch(why);
    }

    bool launch(QString* why)
    {
        server_ = std::make_unique<QProcess>();
        server_->setProcessChannelMode(QProcess::MergedChannels);
        server_->setStandardOutputFile(dir_->filePath(QStringLiteral("server.log")), QIODevice::Append);
        server_->start(QStringLiteral("setpriv"),
                       asServerUser(QStringList{bin_ + QStringLiteral("/postgres"), QStringLiteral("-D"), dataDir(), QStringLiteral("-p"),
                                     QString::number(port_), QStringLiteral("-k"), socketDir(), QStringLiteral("-c"),
                                     QStringLiteral("listen_addresses=127.0.0.1"), QStringLiteral("-c"), QStringLiteral("fsync=off"),
                                     QStringLiteral("-c"), QStringLiteral("full_page_writes=off"), QStringLiteral("-c"),
                                     QStringLiteral("max_connections=40")} + extraArgs()));
        if (!server_->waitForStarted(10000)) {
            *why = QStringLiteral("the server did not start");
            return false;
        }
        const QByteArray conninfo = uri(QStringLiteral("postgres")).toUtf8();
        for (int i = 0; i < 300; ++i) { // up to 30 s
            if (PQping(conninfo.constData()) == PQPING_OK)
                return true;
            if (server_->state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        QFile log(dir_->filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        *why = QStringLiteral("the server did not answer: %1").arg(QString::fromLocal8Bit(log.readAll()).right(2000));
        kill();
        return false;
    }

    void stop()
    {
        if (!server_)
            return;
        ::kill(pid_t(server_->processId()), SIGINT); // a fast shutdown: clients are sent away
        if (!server_->waitForFinished(10000))
            kill();
        server_.reset();
    }

    QString dataDir() const { return dir_->filePath(QStringLiteral("data")); }
    QStringList extraArgs() const
    {
        QStringList out;
        for (const QString& e : extra_)
            out << QStringLiteral("-c") << e;
        return out;
    }

    QStringList extra_;
    QString bin_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> server_;
    int port_ = 0;
};

// In a test (after <gtest/gtest.h>): the cluster, or a failure that says why there is none.
#define QOR_REQUIRE_PG_CLUSTER(var)                                                                                    \
    QString var##Why;                                                                                                  \
    auto* var = ::qor::testing::PgTestCluster::instance(&var##Why);                                                    \
    ASSERT_NE(var, nullptr) << "PostgreSQL test cluster: " << var##Why.toStdString()

} // namespace qor::testing
