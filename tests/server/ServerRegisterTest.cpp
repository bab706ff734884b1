// The register on a PostgreSQL server shared by several people: the tables made on first use with a schema
// version, the password never stored; leases (read-only for the second opener, taken over when stale);
// a save on an installation someone else saved since is refused and loses nothing, also between two
// processes; the server going away in the middle of a save.
#include <gtest/gtest.h>

#include "PgTestCluster.h"
#include "data/DatabaseFileTestSupport.h"
#include "e2e/E2eSupport.h"

#include "data/DatabaseFile.h"
#include "data/Register.h"
#include "register/Prompter.h"
#include "register/SaveRefused.h"
#include "common/FakePrompter.h"

#include <QStandardPaths>
#include <QUrl>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

namespace
{

struct ServerFixture : ::testing::Test {
    PgTestCluster* cluster = nullptr;
    QString uri;
    QString dbName;

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        QOR_REQUIRE_PG_CLUSTER(c);
        cluster = c;
        uri = cluster->newDatabase();
        ASSERT_FALSE(uri.isEmpty());
        dbName = PgTestCluster::databaseOf(uri);
    }

    // The server with two installations, saved.
    void populate()
    {
        Database db;
        DatabaseFile file;
        ASSERT_TRUE(file.create(uri)) << file.errorText().toStdString();
        ASSERT_TRUE(file.loadMaster(db));
        addInstallation(db, 3, QStringLiteral("Pirmas"));
        addInstallation(db, 1, QStringLiteral("Antras"));
        ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();
    }

    QString sql(const QString& text) { return cluster->scalar(dbName, text); }

    // One person's program: settings of its own and the register on the server, with the first
    // installation opened for editing (or only selected in the list).
    struct Person {
        QTemporaryDir dir;
        Settings settings{dir.filePath(QStringLiteral("settings.ini"))};
        Database db;
        std::unique_ptr<Register> reg;
        Person(const QString& uri, const QString& name, Register::Purpose purpose = Register::Purpose::Edit)
        {
            settings.ensureFirstRun(1920, 1080);
            reg = std::make_unique<Register>(db, settings);
            reg->file().setHolderName(name);
            EXPECT_TRUE(reg->openFile(uri)) << reg->errorText().toStdString();
            if (purpose == Register::Purpose::Edit) {
                EXPECT_TRUE(reg->openInstallation(db.master().current())) << reg->errorText().toStdString();
            }
        }
        RowId current() { return db.master().rowId(db.master().current()); }
    };
};

} // namespace

TEST_F(ServerFixture, TablesAreMadeOnFirstUseAndForeignOrLaterLayoutsAreRefused)
{
    populate();
    EXPECT_EQ(sql("SELECT \"value\" FROM \"__meta\" WHERE \"key\" = 'schema_version'"), "1");
    // The schema's tables and the bookkeeping: __meta, __installation, __panel_image, __history.
    EXPECT_EQ(sql("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'"), "43");
    EXPECT_EQ(sql("SELECT data_type FROM information_schema.columns WHERE table_name = 'CDSet_Log' AND "
                  "column_name = '_DataOra1'"),
              "timestamp without time zone");
    // Another tool cannot leave a row without its owner.
    EXPECT_TRUE(sql("INSERT INTO \"CDSet_Phone\" (\"__row\", \"__parent\") VALUES (999999, 999999)").startsWith("ERROR"));

    struct Case {
        const char* name;
        const char* sql; // run on a fresh database before the program opens it
        DatabaseFile::Error expected;
        const char* says;
    };
    const Case cases[] = {
        {"foreign tables", "CREATE TABLE foo (a integer)", DatabaseFile::Error::LayoutMismatch, "other tables"},
        {"later layout", nullptr, DatabaseFile::Error::LayoutMismatch, "later version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString other = cluster->newDatabase();
        const QString name = PgTestCluster::databaseOf(other);
        if (c.sql) {
            ASSERT_TRUE(cluster->exec(QString::fromLatin1(c.sql), name));
        } else {
            DatabaseFile made;
            ASSERT_TRUE(made.open(other));
            made.close();
            ASSERT_TRUE(cluster->exec("UPDATE \"__meta\" SET \"value\" = 99 WHERE \"key\" = 'schema_version'", name));
        }
        DatabaseFile f;
        EXPECT_FALSE(f.open(other));
        EXPECT_EQ(f.error(), c.expected);
        EXPECT_TRUE(f.errorText().contains(QLatin1String(c.says))) << f.errorText().toStdString();
        EXPECT_EQ(DatabaseFile::check(other), c.expected);
    }
}

TEST_F(ServerFixture, ThePasswordComesFromTheAddressOrPgpasswordAndIsNeverStored)
{
    populate();
    ASSERT_TRUE(cluster->exec("CREATE ROLE installer LOGIN PASSWORD 'ktu-2026'"));
    ASSERT_TRUE(cluster->exec("GRANT ALL ON ALL TABLES IN SCHEMA public TO installer", dbName));
    const QString tcp = cluster->tcpUri(dbName, QStringLiteral("installer"));
    const QString withPassword = QString(tcp).replace(QStringLiteral("installer@"), QStringLiteral("installer:ktu-2026@"));

    {
        DatabaseFile f;
        ASSERT_TRUE(f.open(withPassword)) << f.errorText().toStdString();
        EXPECT_FALSE(f.path().contains(QLatin1String("ktu-2026"))) << f.path().toStdString();
        EXPECT_EQ(f.path(), tcp);
    }
    {
        DatabaseFile f;
        EXPECT_FALSE(f.open(tcp)) << "no password anywhere";
        EXPECT_TRUE(f.errorText().contains(QLatin1String("password"))) << f.errorText().toStdString();
        qputenv("PGPASSWORD", "ktu-2026");
        EXPECT_TRUE(f.open(tcp)) << f.errorText().toStdString();
        qunsetenv("PGPASSWORD");
    }
    // The settings keep the address, never the password, also when one was typed into it.
    Person p(withPassword, QStringLiteral("installer@office"));
    p.settings.setDatabase(withPassword);
    p.settings.sync();
    EXPECT_EQ(p.settings.database(), tcp);
    EXPECT_FALSE(fileBytes(p.dir.filePath(QStringLiteral("settings.ini"))).contains("ktu-2026"));
}

TEST_F(ServerFixture, ASecondOpenerGetsItReadOnlyUntilTheLeaseIsStale)
{
    populate();
    // Looking takes no hold: a register open on the list, qorctl reading and copying it. Walking the list
    // reads no installation; opening one to read it reads it whole.
    Person carol(uri, QStringLiteral("carol@desk"), Register::Purpose::Read);
    Table& list = carol.db.master();
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(carol.reg->file().loadedCount(), 0);
    ASSERT_TRUE(list.setCurrent(1));
    EXPECT_EQ(list.text(1, u"_NomeCliente"), QStringLiteral("Antras"));
    EXPECT_EQ(carol.reg->file().loadedCount(), 0);
    ASSERT_TRUE(carol.reg->openInstallation(1, Register::Purpose::Read));
    EXPECT_EQ(carol.reg->file().loadedCount(), 1);
    EXPECT_GT(carol.db.table(u"CDSet_Ingressi").count(), 0);
    ASSERT_TRUE(list.setCurrent(0));
    EXPECT_EQ(carol.reg->file().loadedCount(), 0) << "the one left behind goes";
    {
        e2e::Sandbox box;
        const QTemporaryDir out;
        for (const QStringList& args : {QStringList{QStringLiteral("list")},
                                        QStringList{QStringLiteral("get"), QStringLiteral("--installation"),
                                                    QStringLiteral("1"), QStringLiteral("_NomeCliente")},
                                        QStringList{QStringLiteral("copy"), QStringLiteral("--from"), uri,
                                                    QStringLiteral("--to"), out.filePath(QStringLiteral("c.cds"))}}) {
            const e2e::RunResult r = box.qorctlRaw(QStringList{QStringLiteral("--db"), uri} + args);
            EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        }
    }
    EXPECT_EQ(sql("SELECT count(*) FROM \"__installation\" WHERE \"lease_token\" IS NOT NULL"), "0");
    Person alice(uri, QStringLiteral("alice@laptop"));
    Person bob(uri, QStringLiteral("bob@office"));
    const RowId inst = alice.current();
    ASSERT_EQ(bob.current(), inst);
    EXPECT_TRUE(alice.reg->readOnlyReason(alice.db.master().current()).isEmpty());
    const QString reason = bob.reg->readOnlyReason(bob.db.master().current());
    EXPECT_TRUE(reason.contains(QLatin1String("alice@laptop"))) << reason.toStdString();

    // Bob cannot type into it; what the program changes (a transfer, say) is kept until he saves.
    Table& bobInputs = bob.db.table(u"CDSet_Ingressi");
    const QString before = bobInputs.text(0, u"_Nome");
    EXPECT_FALSE(bobInputs.setValue(0, u"_Nome", QStringLiteral("TYPED"), ChangeOrigin::User));
    EXPECT_EQ(bobInputs.append(ChangeOrigin::User), -1);
    EXPECT_FALSE(bobInputs.remove(0, ChangeOrigin::User));
    EXPECT_EQ(bobInputs.text(0, u"_Nome"), before);
    EXPECT_TRUE(alice.db.table(u"CDSet_Ingressi").setValue(0, u"_Nome", QStringLiteral("ALICE"), ChangeOrigin::User));
    alice.db.table(u"CDSet_Ingressi").setValue(0, u"_Nome", before);
    // Bob's edit is refused with who holds it, and stays with him.
    bob.db.master().setValue(bob.db.master().current(), u"_Nota", QStringLiteral("bob was here"));
    EXPECT_FALSE(bob.reg->save());
    EXPECT_TRUE(bob.reg->errorText().contains(QLatin1String("alice@laptop"))) << bob.reg->errorText().toStdString();
    EXPECT_TRUE(bob.db.hasChanges());
    EXPECT_EQ(sql("SELECT count(*) FROM \"CDSet_Vardex\" WHERE \"_Nota\" = 'bob was here'"), "0");

    // Alice's program stops renewing (her laptop sleeps): after the set time Bob takes the lease over.
    ASSERT_TRUE(cluster->exec("UPDATE \"__installation\" SET \"lease_seen\" = now() - interval '2 hours'", dbName));
    ASSERT_TRUE(bob.reg->save()) << bob.reg->errorText().toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT \"lease_holder\" FROM \"__installation\" WHERE \"installation\" = %1").arg(inst)),
              "bob@office");
    EXPECT_EQ(sql(QStringLiteral("SELECT \"saved_by\" FROM \"__installation\" WHERE \"installation\" = %1").arg(inst)),
              "bob@office");

    // Alice wakes up and edits: refused, naming Bob, her edit kept.
    alice.db.master().setValue(alice.db.master().current(), u"_Nota", QStringLiteral("alice was here"));
    EXPECT_FALSE(alice.reg->save());
    EXPECT_TRUE(alice.reg->errorText().contains(QLatin1String("bob@office"))) << alice.reg->errorText().toStdString();
    EXPECT_EQ(alice.db.master().text(alice.db.master().current(), u"_Nota"), QStringLiteral("alice was here"));

    // Installations nobody holds stay free for both.
    ASSERT_TRUE(alice.reg->openInstallation(1));
    EXPECT_TRUE(alice.reg->readOnlyReason(1).isEmpty());
}

TEST_F(ServerFixture, TwoProcessesSavingOneInstallationOneIsRefusedAndNothingIsLost)
{
    populate();
    Person alice(uri, QStringLiteral("alice@laptop"));
    const int pos = alice.db.master().current();
    const int id = alice.db.master().intValue(pos, u"_ID");
    alice.db.table(u"CDSet_Ingressi").setValue(2, u"_Nome", QStringLiteral("ALICE"));

    e2e::Sandbox box;
    auto set = [&](const QString& assignment) {
        return box.qorctlRaw({QStringLiteral("--db"), uri, QStringLiteral("set"), QStringLiteral("--installation"),
                              QString::number(id), assignment});
    };
    // Alice has it open: the other process stops before changing anything, and says who has it.
    e2e::RunResult r = set(QStringLiteral("_NomeCliente=FROM QORCTL"));
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("alice@laptop"))) << r.err.toStdString();

    // Her lease goes stale; the other process takes it over and saves.
    ASSERT_TRUE(cluster->exec("UPDATE \"__installation\" SET \"lease_seen\" = now() - interval '2 hours'", dbName));
    r = set(QStringLiteral("_NomeCliente=FROM QORCTL"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // Alice's save is refused: someone saved the installation since she opened it.
    EXPECT_FALSE(alice.reg->save());
    EXPECT_TRUE(alice.reg->errorText().startsWith(kInstallationOutdatedText)) << alice.reg->errorText().toStdString();
    // Nothing is lost: the other save is on the server, hers is in memory and in the journal.
    EXPECT_EQ(sql(QStringLiteral("SELECT \"_NomeCliente\" FROM \"CDSet_Vardex\" WHERE \"_ID\" = %1").arg(id)),
              "FROM QORCTL");
    EXPECT_EQ(alice.db.table(u"CDSet_Ingressi").text(2, u"_Nome"), QStringLiteral("ALICE"));
    ASSERT_TRUE(alice.reg->journal().writeNow());
    EXPECT_TRUE(QFile::exists(alice.reg->journal().journalPath()));
    EXPECT_TRUE(QFileInfo(alice.reg->journal().journalPath()).fileName().startsWith(QLatin1String("server-")));
}

TEST_F(ServerFixture, ARefusedSaveIsLaidOverTheNewestStateOrSavedAsACopy)
{
    enum class Choice { Reapply, Copy };
    for (Choice choice : {Choice::Reapply, Choice::Copy}) {
        SCOPED_TRACE(choice == Choice::Reapply ? "reapply" : "copy");
        uri = cluster->newDatabase();
        dbName = PgTestCluster::databaseOf(uri);
        populate();
        // Alice edits two inputs; Bob takes her stale lease, edits another input and the system name, saves
        // and closes.
        Person alice(uri, QStringLiteral("alice@laptop"));
        const RowId inst = alice.current();
        Table& inputs = alice.db.table(u"CDSet_Ingressi");
        inputs.setValue(2, u"_Nome", QStringLiteral("ALICE"));
        inputs.setValue(4, u"_Nome", QStringLiteral("ALICE TOO"));
        {
            Person bob(uri, QStringLiteral("bob@office"));
            ASSERT_EQ(bob.current(), inst);
            bob.db.table(u"CDSet_Ingressi").setValue(3, u"_Nome", QStringLiteral("BOB"));
            bob.db.master().setValue(bob.db.master().current(), u"_NomeSistema", QStringLiteral("BOBO"));
            ASSERT_TRUE(cluster->exec("UPDATE \"__installation\" SET \"lease_seen\" = now() - interval '2 hours'", dbName));
            ASSERT_TRUE(bob.reg->save()) << bob.reg->errorText().toStdString();
        }
        ASSERT_FALSE(alice.reg->save());
        ASSERT_EQ(alice.reg->lastRefusal(), Register::Refusal::Outdated);
        const QString inputsOf = QStringLiteral("SELECT string_agg(\"_Nome\", ',' ORDER BY \"__pos\") FROM "
                                                "\"CDSet_Ingressi\" WHERE \"__pos\" BETWEEN 2 AND 4 AND \"__parent\" = ");
        if (choice == Choice::Reapply) {
            ASSERT_TRUE(alice.reg->reloadAndReapply()) << alice.reg->errorText().toStdString();
            // Her rows over the newest state: Bob's row and his system name stay.
            EXPECT_EQ(sql(inputsOf + QString::number(inst)), "ALICE,BOB,ALICE TOO");
            EXPECT_EQ(sql(QStringLiteral("SELECT \"_NomeSistema\" FROM \"CDSet_Vardex\" WHERE \"__row\" = %1").arg(inst)),
                      "BOBO");
            EXPECT_EQ(sql("SELECT count(*) FROM \"CDSet_Vardex\""), "2");
        } else {
            const int id = alice.reg->saveAsCopy();
            ASSERT_EQ(id, 3) << alice.reg->errorText().toStdString();
            // Bob's installation as he saved it; hers whole, as she had it, under the next _ID.
            EXPECT_EQ(sql(inputsOf + QString::number(inst)), "ZONA 3,BOB,ZONA 5");
            const QString copy = sql("SELECT \"__row\" FROM \"CDSet_Vardex\" WHERE \"_ID\" = 3");
            EXPECT_EQ(sql(inputsOf + copy), "ALICE,ZONA 4,ALICE TOO");
            EXPECT_EQ(sql("SELECT count(*) FROM \"CDSet_Ingressi\" WHERE \"__parent\" = " + copy),
                      sql(QStringLiteral("SELECT count(*) FROM \"CDSet_Ingressi\" WHERE \"__parent\" = %1").arg(inst)));
            EXPECT_EQ(sql("SELECT \"_NomeCliente\" FROM \"CDSet_Vardex\" WHERE \"_ID\" = 3"), "Pirmas");
            EXPECT_EQ(alice.db.master().intValue(alice.db.master().current(), u"_ID"), 3);
        }
        EXPECT_FALSE(alice.db.hasChanges());
    }
}

TEST_F(ServerFixture, TheUserIsAskedWhatBecomesOfRefusedEdits)
{
    populate();
    Person alice(uri, QStringLiteral("alice@laptop"));
    Person bob(uri, QStringLiteral("bob@office"));
    FakePrompter prompts;
    ScopedPrompter scoped(&prompts);

    // Alice holds it: Bob may only keep his edits or save them as a copy.
    bob.db.table(u"CDSet_Ingressi").setValue(0, u"_Nome", QStringLiteral("BOB"));
    EXPECT_FALSE(saveResolvingRefusal(nullptr, *bob.reg));
    EXPECT_EQ(prompts.offered, (QStringList{kCopyChoiceText, kKeepChoiceText}));
    EXPECT_TRUE(prompts.questions.back().contains(QLatin1String("alice@laptop")));
    EXPECT_TRUE(bob.db.hasChanges());
    prompts.choices = {kCopyChoiceText};
    EXPECT_TRUE(saveResolvingRefusal(nullptr, *bob.reg));
    EXPECT_EQ(prompts.texts().back(), kSavedAsCopyText.arg(3));
    EXPECT_EQ(sql("SELECT count(*) FROM \"CDSet_Ingressi\" WHERE \"_Nome\" = 'BOB'"), "1");

    // Bob saved nothing of hers; now someone saves hers behind her back: she may lay hers over theirs.
    alice.db.table(u"CDSet_Ingressi").setValue(1, u"_Nome", QStringLiteral("ALICE"));
    ASSERT_TRUE(cluster->exec("UPDATE \"__installation\" SET \"version\" = \"version\" + 1, \"saved_by\" = 'carol'",
                              dbName));
    prompts.choices = {kReapplyChoiceText};
    EXPECT_TRUE(saveResolvingRefusal(nullptr, *alice.reg));
    EXPECT_EQ(prompts.offered, (QStringList{kReapplyChoiceText, kCopyChoiceText, kKeepChoiceText}));
    EXPECT_TRUE(prompts.questions.back().contains(QLatin1String("carol")));
    EXPECT_EQ(prompts.texts().back(), kReappliedText);
    EXPECT_EQ(sql("SELECT count(*) FROM \"CDSet_Ingressi\" WHERE \"_Nome\" = 'ALICE'"), "1");
}

TEST_F(ServerFixture, TheServerGoingAwayMidSaveRollsBackAndKeepsTheEdits)
{
    populate();
    Person alice(uri, QStringLiteral("alice@laptop"));
    Table& inputs = alice.db.table(u"CDSet_Ingressi");
    inputs.setValue(1, u"_Nome", QStringLiteral("HALF"));
    inputs.setValue(5, u"_Nome", QStringLiteral("WRITTEN"));
    const QString generation = sql("SELECT \"value\" FROM \"__meta\" WHERE \"key\" = 'generation'");
    alice.reg->file().setSaveProbe([this](int point) {
        if (point == 3)
            cluster->kill();
    });
    EXPECT_FALSE(alice.reg->save());
    alice.reg->file().setSaveProbe({});
    EXPECT_TRUE(alice.db.hasChanges());
    ASSERT_TRUE(alice.reg->journal().writeNow());
    EXPECT_TRUE(QFile::exists(alice.reg->journal().journalPath()));

    QString why;
    ASSERT_TRUE(cluster->restart(&why)) << why.toStdString();
    // Nothing of the interrupted save reached the server.
    EXPECT_EQ(sql("SELECT count(*) FROM \"CDSet_Ingressi\" WHERE \"_Nome\" IN ('HALF', 'WRITTEN')"), "0");
    EXPECT_EQ(sql("SELECT \"value\" FROM \"__meta\" WHERE \"key\" = 'generation'"), generation);
    // The next save reconnects and writes everything.
    ASSERT_TRUE(alice.reg->save()) << alice.reg->errorText().toStdString();
    EXPECT_EQ(sql("SELECT count(*) FROM \"CDSet_Ingressi\" WHERE \"_Nome\" IN ('HALF', 'WRITTEN')"), "2");
    EXPECT_FALSE(QFile::exists(alice.reg->journal().journalPath()));
}

TEST_F(ServerFixture, OpeningAnInstallationWhileTheServerIsAwayFailsAndTheNextOpenReconnects)
{
    populate();
    Person alice(uri, QStringLiteral("alice@laptop"), Register::Purpose::Read);
    cluster->kill();
    EXPECT_FALSE(alice.reg->openInstallation(1, Register::Purpose::Read));
    EXPECT_FALSE(alice.reg->errorText().isEmpty());
    EXPECT_EQ(alice.db.table(u"CDSet_Ingressi").count(), 0) << "nothing half read is kept";
    QString why;
    ASSERT_TRUE(cluster->restart(&why)) << why.toStdString();
    ASSERT_TRUE(alice.reg->openInstallation(1, Register::Purpose::Read)) << alice.reg->errorText().toStdString();
    EXPECT_GT(alice.db.table(u"CDSet_Ingressi").count(), 0);
}

TEST_F(ServerFixture, TheListFollowsOthersWithoutTouchingWhatIsOpen)
{
    populate();
    Person alice(uri, QStringLiteral("alice@laptop"));
    Person bob(uri, QStringLiteral("bob@office"));
    // Alice works in the first installation; Bob adds one, renames the second and saves.
    Table& am = alice.db.master();
    am.setValue(am.current(), u"_Nota", QStringLiteral("alice, unsaved"));
    alice.db.table(u"CDSet_Ingressi").setValue(0, u"_Nome", QStringLiteral("ALICE"));
    ASSERT_TRUE(bob.reg->openInstallation(1));
    Table& bm = bob.db.master();
    bm.setValue(1, u"_NomeCliente", QStringLiteral("Pervadintas"));
    ASSERT_GE(bob.reg->createInstallation(5), 0);
    bm.setValue(bm.current(), u"_NomeCliente", QStringLiteral("Bobo naujas"));
    ASSERT_TRUE(bob.reg->save()) << bob.reg->errorText().toStdString();

    const RowId open = alice.current();
    ASSERT_TRUE(alice.reg->refreshList()) << alice.reg->file().errorText().toStdString();
    QStringList names;
    for (int i = 0; i < am.count(); ++i)
        names << am.text(i, u"_NomeCliente");
    EXPECT_EQ(names, (QStringList{"Pirmas", "Pervadintas", "Bobo naujas"}));
    EXPECT_EQ(alice.current(), open) << "the open installation stays current";
    EXPECT_EQ(am.text(am.current(), u"_Nota"), QStringLiteral("alice, unsaved"));
    EXPECT_EQ(alice.db.table(u"CDSet_Ingressi").text(0, u"_Nome"), QStringLiteral("ALICE"));

    // Bob deletes his new one; Alice's list follows, and her save still goes through.
    bm.setCurrent(2);
    ASSERT_TRUE(bob.reg->deleteInstallation(2));
    ASSERT_TRUE(bob.reg->save()) << bob.reg->errorText().toStdString();
    ASSERT_TRUE(alice.reg->refreshList());
    EXPECT_EQ(am.count(), 2);
    ASSERT_TRUE(alice.reg->save()) << alice.reg->errorText().toStdString();
    EXPECT_EQ(sql("SELECT count(*) FROM \"CDSet_Vardex\" WHERE \"_Nota\" = 'alice, unsaved'"), "1");
    EXPECT_EQ(sql("SELECT count(*) FROM \"CDSet_Vardex\" WHERE \"_NomeCliente\" = 'Pervadintas'"), "1");
}

TEST_F(ServerFixture, ASocketDirectoryAsHostStaysInTheSettingAndInWhatIsShown)
{
    populate();
    const QString socketHost = QString::fromLatin1(QUrl::toPercentEncoding(cluster->socketDir()));
    auto onSocket = [&](const QString& userInfo, const QString& database) {
        // Put together, not with arg(): the escaped host holds "%2F".
        return QStringLiteral("postgresql://") + userInfo + QLatin1Char('@') + socketHost + QLatin1Char(':') +
               QString::number(cluster->port()) + QLatin1Char('/') + database;
    };
    const QString address = onSocket(QStringLiteral("qor"), dbName);

    // The desktop program opens it at start-up and keeps it, less the password typed into it.
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    settings.ensureFirstRun(1920, 1080);
    settings.setValue(QStringLiteral("DATABASE"), onSocket(QStringLiteral("qor:typed-secret"), dbName));
    Database db;
    {
        Register reg(db, settings);
        ASSERT_EQ(reg.openAtStartup(), Register::StartupResult::Opened) << reg.errorText().toStdString();
        EXPECT_EQ(reg.databasePath(), address);
        EXPECT_EQ(reg.journal().journalPath(), RecoveryJournal::journalPathFor(address));
    }
    EXPECT_EQ(settings.database(), address);
    Register again(db, settings);
    EXPECT_EQ(again.openAtStartup(), Register::StartupResult::Opened) << again.errorText().toStdString();

    // qorctl tells two databases behind one socket apart and names the one it cannot open.
    const QString other = PgTestCluster::databaseOf(cluster->newDatabase());
    e2e::Sandbox box;
    e2e::RunResult r = box.qorctlRaw({QStringLiteral("copy"), QStringLiteral("--from"), address, QStringLiteral("--to"),
                                      onSocket(QStringLiteral("qor"), other)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(cluster->scalar(other, QStringLiteral("SELECT count(*) FROM \"CDSet_Vardex\"")), "2");
    r = box.qorctlRaw({QStringLiteral("copy"), QStringLiteral("--from"), address, QStringLiteral("--to"),
                       onSocket(QStringLiteral("qor:typed-secret"), QStringLiteral("no_such_db"))});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("qorctl: ") + onSocket(QStringLiteral("qor"), QStringLiteral("no_such_db")) +
                                 QStringLiteral(": ")))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("typed-secret")));
}
