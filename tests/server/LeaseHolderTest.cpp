// Who holds an installation on a server: the holder is recorded with the program and its process and is
// always said, in words where an old lease does not say it; a lease left by a program that is gone from
// this computer (qorctl killed in the middle of a transfer) is taken over at once, one of a program that
// still runs or of another computer is not.
#include <gtest/gtest.h>

#include "PgTestCluster.h"
#include "data/DatabaseFileTestSupport.h"
#include "e2e/E2eSupport.h"

#include "data/DatabaseFile.h"
#include "data/Register.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace qor;
using namespace qor::testing;

namespace
{

struct LeaseFixture : ::testing::Test {
    PgTestCluster* cluster = nullptr;
    QString uri;
    QString dbName;
    RowId first = 0; // the installation every person opens

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        QOR_REQUIRE_PG_CLUSTER(c);
        cluster = c;
        uri = cluster->newDatabase();
        ASSERT_FALSE(uri.isEmpty());
        dbName = PgTestCluster::databaseOf(uri);
        Database db;
        DatabaseFile file;
        ASSERT_TRUE(file.create(uri)) << file.errorText().toStdString();
        ASSERT_TRUE(file.loadMaster(db));
        addInstallation(db, 3, QStringLiteral("Pirmas"));
        ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();
        first = db.master().rowId(0);
    }

    QString sql(const QString& text) { return cluster->scalar(dbName, text); }
    QString leaseColumn(const char* column)
    {
        return sql(QStringLiteral("SELECT \"%1\" FROM \"__installation\" WHERE \"installation\" = %2")
                       .arg(QLatin1String(column))
                       .arg(first));
    }

    // One person's program with the installation opened for editing.
    struct Person {
        QTemporaryDir dir;
        Settings settings{dir.filePath(QStringLiteral("settings.ini"))};
        Database db;
        std::unique_ptr<Register> reg;
        Person(const QString& uri, const QString& name)
        {
            settings.ensureFirstRun(1920, 1080);
            reg = std::make_unique<Register>(db, settings);
            reg->file().setHolderName(name);
            EXPECT_TRUE(reg->openFile(uri)) << reg->errorText().toStdString();
            EXPECT_TRUE(reg->openInstallation(0)) << reg->errorText().toStdString();
        }
        QString readOnlyReason() { return reg->readOnlyReason(0); }
    };
};

// A pseudo-terminal nobody answers on: a transfer over it waits, holding its installation.
struct SilentLine {
    int master = -1;
    QString path;
    SilentLine()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            path = QString::fromLocal8Bit(::ptsname(master));
    }
    ~SilentLine()
    {
        if (master >= 0)
            ::close(master);
    }
    // True once the other end has sent something, within the bound.
    bool waitForRequest(int ms)
    {
        pollfd p{master, POLLIN, 0};
        return ::poll(&p, 1, ms) == 1 && (p.revents & POLLIN);
    }
};

} // namespace

TEST_F(LeaseFixture, WhoHoldsAnInstallationIsAlwaysSaid)
{
    Person alice(uri, QStringLiteral("alice@laptop"));
    EXPECT_TRUE(alice.readOnlyReason().isEmpty());
    // The lease records the program and the process that took it.
    const QJsonObject process = QJsonDocument::fromJson(leaseColumn("lease_process").toUtf8()).object();
    EXPECT_EQ(process.value(QStringLiteral("pid")).toInteger(), qint64(::getpid()));
    EXPECT_EQ(process.value(QStringLiteral("token")).toString(), leaseColumn("lease_token"));
    const QString program = process.value(QStringLiteral("program")).toString();
    EXPECT_FALSE(program.isEmpty());
    const QString holder = QStringLiteral("alice@laptop (%1, pid %2)").arg(program).arg(::getpid());

    struct Case {
        const char* name;
        const char* change; // run on the lease before Bob opens the installation
        QString lithuanian; // what Bob's register says holds it
        QString english;    // what qorctl says
    };
    const Case cases[] = {
        {"as recorded", nullptr, QStringLiteral("Atidare: %1, nuo ").arg(holder), holder + QStringLiteral(" has this installation open since 20")},
        {"a process record of another lease",
         "UPDATE \"__installation\" SET \"lease_process\" = replace(\"lease_process\", \"lease_token\", 'other')",
         QStringLiteral("Atidare: alice@laptop, nuo 20"), QStringLiteral("alice@laptop has this installation open since 20")},
        {"an older lease without holder or time",
         "UPDATE \"__installation\" SET \"lease_holder\" = NULL, \"lease_since\" = NULL, \"lease_process\" = NULL",
         kHeldByText.arg(kUnknownHolderText, kUnknownTimeText),
         QStringLiteral("someone (the lease does not say who) has this installation open since a time it does not say")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.change) {
            ASSERT_TRUE(cluster->exec(QString::fromLatin1(c.change), dbName));
        }
        Person bob(uri, QStringLiteral("bob@office"));
        const QString reason = bob.readOnlyReason();
        EXPECT_TRUE(reason.startsWith(c.lithuanian)) << reason.toStdString();

        // Bob's edit is refused naming the holder the same way.
        bob.db.master().setValue(0, u"_Nota", QStringLiteral("bob was here"));
        EXPECT_FALSE(bob.reg->save());
        EXPECT_TRUE(bob.reg->errorText().contains(c.lithuanian)) << bob.reg->errorText().toStdString();

        e2e::Sandbox box;
        const e2e::RunResult r = box.qorctlRaw({QStringLiteral("--db"), uri, QStringLiteral("set"),
                                                QStringLiteral("--installation"), QString::number(first),
                                                QStringLiteral("_NomeCliente=QORCTL")});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("qorctl: ") + c.english)) << r.err.toStdString();
    }
}

TEST_F(LeaseFixture, ALeaseOfAProgramGoneFromThisComputerIsTakenOverAtOnce)
{
    struct Case {
        const char* name;
        bool kill;           // qorctl is killed while it holds the installation
        const char* change;  // then run on its lease
        bool takenOver;
    };
    const Case cases[] = {
        {"killed", true, nullptr, true},
        {"still running", false, nullptr, false},
        {"killed on a computer of the same name", true,
         "UPDATE \"__installation\" SET \"lease_process\" = "
         "jsonb_set(\"lease_process\"::jsonb, '{machine}', '\"another\"')::text",
         false},
        {"killed on another computer", true,
         "UPDATE \"__installation\" SET \"lease_process\" = "
         "jsonb_set(\"lease_process\"::jsonb, '{host}', '\"elsewhere\"')::text",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (QLatin1String(c.name).contains(QLatin1String("same name")) && QSysInfo::machineUniqueId().isEmpty())
            continue; // without a machine id, computers are told apart by their names only
        // qorctl reads the installation from a panel that never answers: it holds the installation.
        e2e::Sandbox box;
        SilentLine line;
        ASSERT_FALSE(line.path.isEmpty());
        QProcess qorctl;
        qorctl.setProcessEnvironment(box.environment());
        qorctl.start(e2e::binaryPath(QStringLiteral("qorctl")),
                     {QStringLiteral("--db"), uri, QStringLiteral("read-all"), QStringLiteral("--installation"),
                      QString::number(first), QStringLiteral("--link"), line.path, QStringLiteral("--timeout"),
                      QStringLiteral("60000")});
        ASSERT_TRUE(qorctl.waitForStarted(10000));
        ASSERT_TRUE(line.waitForRequest(30000)) << qorctl.readAllStandardError().toStdString();
        EXPECT_TRUE(leaseColumn("lease_holder").endsWith(QLatin1String("@") + QSysInfo::machineHostName()));
        if (c.kill) {
            ::kill(pid_t(qorctl.processId()), SIGKILL);
            ASSERT_TRUE(qorctl.waitForFinished(10000));
        }
        if (c.change) {
            ASSERT_TRUE(cluster->exec(QString::fromLatin1(c.change), dbName));
        }

        Person alice(uri, QStringLiteral("alice@laptop"));
        const QString reason = alice.readOnlyReason();
        const QString note = alice.reg->takeTakenOverNote();
        if (c.takenOver) {
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
            EXPECT_EQ(leaseColumn("lease_holder"), QStringLiteral("alice@laptop"));
            EXPECT_TRUE(note.contains(QLatin1String("(qorctl, pid ")) && note.contains(QLatin1String("nebeveikia")))
                << note.toStdString();
        } else {
            EXPECT_TRUE(reason.contains(QLatin1String("(qorctl, pid "))) << reason.toStdString();
            EXPECT_TRUE(note.isEmpty()) << note.toStdString();
            EXPECT_NE(leaseColumn("lease_holder"), QStringLiteral("alice@laptop"));
        }
        alice.reg.reset(); // gives the installation back, when it holds it
        if (qorctl.state() != QProcess::NotRunning) {
            qorctl.kill();
            qorctl.waitForFinished(10000);
        }
        // The next case starts from a free installation.
        ASSERT_TRUE(cluster->exec("UPDATE \"__installation\" SET \"lease_holder\" = NULL, \"lease_token\" = NULL, "
                                  "\"lease_since\" = NULL, \"lease_seen\" = NULL, \"lease_process\" = NULL",
                                  dbName));
    }
}

TEST_F(LeaseFixture, AServerLaidOutWithoutProcessRecordsGetsThemOrKeepsWorking)
{
    ASSERT_TRUE(cluster->exec("ALTER TABLE \"__installation\" DROP COLUMN \"lease_process\"", dbName));
    {
        Person alice(uri, QStringLiteral("alice@laptop"));
        EXPECT_TRUE(alice.readOnlyReason().isEmpty());
        EXPECT_TRUE(leaseColumn("lease_process").startsWith(QLatin1String("{"))) << "the column was added";
    }
    // Someone who may not change the tables works as before, without the record.
    ASSERT_TRUE(cluster->exec("ALTER TABLE \"__installation\" DROP COLUMN \"lease_process\"", dbName));
    ASSERT_TRUE(cluster->exec("CREATE ROLE lease_worker LOGIN"));
    ASSERT_TRUE(cluster->exec("GRANT ALL ON ALL TABLES IN SCHEMA public TO lease_worker", dbName));
    const QString asWorker = cluster->uri(dbName, QStringLiteral("lease_worker"));
    Person alice(asWorker, QStringLiteral("alice@laptop"));
    EXPECT_TRUE(alice.readOnlyReason().isEmpty());
    EXPECT_EQ(leaseColumn("lease_holder"), QStringLiteral("alice@laptop"));
    Person bob(asWorker, QStringLiteral("bob@office"));
    EXPECT_TRUE(bob.readOnlyReason().startsWith(QStringLiteral("Atidare: alice@laptop, nuo 20"))) << bob.readOnlyReason().toStdString();
    EXPECT_TRUE(leaseColumn("lease_process").startsWith(QLatin1String("ERROR")));
}
