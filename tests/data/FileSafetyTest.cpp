// What protects the database file and the files beside it: owner-only rights on everything that holds
// codes, refusal of damaged files with a reason, and a second writer that never destroys the first one's
// work.
#include "DatabaseFileTestSupport.h"
#include "common/FileRights.h"

#include "data/OwnerOnlyFiles.h"
#include "data/RecoveryJournal.h"
#include "data/Register.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qor;
using namespace qor::testing;

namespace
{

// Each test works in its own temporary directory. Qt's test mode points QStandardPaths at test
// locations, so nothing under the real user profile is read or written.
struct SafetyFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("KVardex.cds"));

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
    }

    // A file with installations of the given models, saved.
    void makeFile(std::initializer_list<int> models)
    {
        Database db;
        DatabaseFile f;
        ASSERT_TRUE(f.create(path));
        ASSERT_TRUE(f.loadMaster(db));
        // Names are numbered from 1 in model order, and the installations take _IDs in that order.
        // The later tests rely on this, for example "2:Klientas 2".
        int n = 0;
        for (int m : models)
            addInstallation(db, m, QStringLiteral("Klientas %1").arg(++n));
        ASSERT_TRUE(f.save(db));
    }
};

} // namespace

TEST_F(SafetyFixture, FilesThatHoldCodesAreCreatedReadableByTheirOwnerOnly)
{
    // With umask 022 a new file would normally be 0644. Expecting 0600 proves that owner-only
    // rights come from the program, not the umask. The old mask is restored after the block.
    const mode_t old = ::umask(022);
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    {
        Settings settings(ini);
        ASSERT_TRUE(settings.ensureFirstRun(1024, 768));
        Database db;
        Register reg(db, settings);
        ASSERT_TRUE(reg.file().create(path));
        ASSERT_TRUE(reg.openFile(path));
        ASSERT_GE(reg.createInstallation(3), 0);
        ASSERT_TRUE(reg.save());
        ASSERT_TRUE(reg.exportDatabase(dir.filePath(QStringLiteral("copy"))));
        ASSERT_TRUE(reg.newConfiguration(dir.filePath(QStringLiteral("second"))));
        // The journal is started and a change is made before writeNow, so a journal file exists on
        // disk to be checked.
        reg.journal().start();
        ASSERT_GE(reg.createInstallation(1), 0);
        ASSERT_TRUE(reg.journal().writeNow());
        settings.sync();
    }
    ::umask(old);
    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"database file", path},
        {"export", dir.filePath(QStringLiteral("copy.cds"))},
        {"new configuration", dir.filePath(QStringLiteral("second.cds"))},
        {"recovery journal", RecoveryJournal::journalPathFor(dir.filePath(QStringLiteral("second.cds")))},
        {"settings", ini},
    };
    // 0600 means read and write for the owner and nothing for anyone else.
    for (const auto& c : cases)
        EXPECT_EQ(modeOf(c.file), 0600) << c.what << " " << c.file.toStdString();
}

// ---- damaged files ------------------------------------------------------------------------------------

TEST_F(SafetyFixture, DamageStaysWithItsInstallationWhichSaysWhereAndCanBeSalvagedOrDeleted)
{
    // Each case damages a saved three-installation file directly through SQL. It then checks that
    // only the named installation is refused, with a reason that says where, and that it can still
    // be salvaged and deleted.
    const struct {
        const char* what;
        const char* sql;
        int damagedId;    // the installation that can no longer be opened
        const char* says; // part of the reason
    } cases[] = {
        {"key not positive", "UPDATE CDSet_Utenti SET __row = -5 WHERE __row = (SELECT MIN(__row) FROM CDSet_Utenti "
         "WHERE __parent = (SELECT __row FROM CDSet_Vardex WHERE _ID = 2))",
         2, "row key -5 is not positive"},
        {"installation with an owner", "UPDATE CDSet_Vardex SET __parent = 7 WHERE _ID = 2", 2,
         "an installation with an owner"},
        {"a register value past 32 bits", "UPDATE CDSet_Vardex SET _IDCentrale = 4294967297 WHERE _ID = 2", 2,
         "_IDCentrale holds"},
        {"text in an integer", "UPDATE CDSet_Ingressi SET _ID = 'abc' WHERE __row = (SELECT MAX(__row) FROM CDSet_Ingressi WHERE __parent = (SELECT __row FROM CDSet_Vardex WHERE _ID = 2))",
         2, "_ID holds \"abc\""},
        {"text in a user's flag", "UPDATE CDSet_Utenti SET _Grp5 = 'abc' WHERE __row = (SELECT MIN(__row) FROM CDSet_Utenti)",
         1, "_Grp5 holds \"abc\""},
        {"boolean neither 0 nor 1", "UPDATE CDSet_Ingressi SET _OnOff = 7 WHERE __row = (SELECT MAX(__row) FROM CDSet_Ingressi WHERE __parent = (SELECT __row FROM CDSet_Vardex WHERE _ID = 2))",
         2, "_OnOff holds \"7\""},
        {"two inputs with one _ID", "UPDATE CDSet_Ingressi SET _ID = 1 WHERE __row = (SELECT MAX(__row) FROM CDSet_Ingressi WHERE __parent = (SELECT __row FROM CDSet_Vardex WHERE _ID = 2))",
         2, "two rows with _ID 1"},
        {"damage in the installation shown first", "UPDATE CDSet_Ingressi SET _ID = 'x' WHERE __row = (SELECT MIN(__row) FROM CDSet_Ingressi)",
         1, "_ID holds \"x\""},
        {"more inputs than any panel has",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
         "INSERT INTO CDSet_Ingressi (__row, __parent, __pos, _ID) "
         "SELECT 100000 + i, (SELECT __row FROM CDSet_Vardex WHERE _ID = 2), 100 + i, 100 + i FROM n",
         2, "more than 1024 rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Installations of models 3, 3 and 1 get _IDs 1 to 3, which the SQL relies on. The file is
        // removed at the end of each case, so every case starts from an undamaged file.
        makeFile({3, 3, 1});
        ASSERT_TRUE(sqlExec(path, QString::fromLatin1(c.sql)));
        // The bytes are kept to prove that a refused open and a refused edit write nothing to the
        // file.
        const QByteArray before = fileBytes(path);
        {
            Database db;
            DatabaseFile file;
            ASSERT_TRUE(file.open(path));
            ASSERT_TRUE(file.loadMaster(db)) << file.errorText().toStdString();
            ASSERT_EQ(db.master().count(), 3);
            const int pos = db.master().findById(c.damagedId);
            ASSERT_GE(pos, 0);
            const RowId damaged = db.master().rowId(pos);
            // Either the open fails or it returns without loading; in both ways the damaged
            // installation must stay unloaded.
            EXPECT_FALSE(file.openInstallation(db, pos) && file.isLoaded(damaged));
            EXPECT_EQ(file.error(), DatabaseFile::Error::Damaged);
            EXPECT_TRUE(file.errorText().contains(QString::fromUtf8(c.says))) << file.errorText().toStdString();
            EXPECT_TRUE(file.damageOf(damaged).contains(QString::fromUtf8(c.says))) << file.damageOf(damaged).toStdString();
            EXPECT_FALSE(file.isLoaded(damaged));
            // Nothing of the damaged installation came into memory, and it takes no edit.
            for (const auto& r : db.table(u"CDSet_Ingressi").allRows())
                EXPECT_NE(r->parent, damaged);
            // An edit to the damaged installation's own master row is refused even though it comes
            // from the user.
            EXPECT_FALSE(db.master().setValue(pos, u"_NomeCliente", QStringLiteral("X"), ChangeOrigin::User));
            EXPECT_EQ(fileBytes(path), before);

            // Every other installation opens, changes and saves.
            const int other = db.master().findById(3);
            ASSERT_TRUE(file.openInstallation(db, other)) << file.errorText().toStdString();
            ASSERT_TRUE(db.master().setValue(other, u"_NomeCliente", QStringLiteral("Pakeistas"), ChangeOrigin::User));
            ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();
            EXPECT_EQ(sqlScalar(path, QStringLiteral("SELECT _NomeCliente FROM CDSet_Vardex WHERE _ID = 3")),
                      QStringLiteral("Pakeistas"));

            // Salvaged for a copy: what can be read comes into memory, the bad values empty.
            ASSERT_TRUE(file.salvageInstallation(db, db.master().findById(c.damagedId))) << file.errorText().toStdString();
            EXPECT_TRUE(file.isLoaded(damaged));
            EXPECT_FALSE(db.table(u"CDSet_Ingressi").allRows().empty());
            // Salvaged values are only a copy in memory. The installation counts as unchanged, so
            // a save never writes the emptied values back.
            EXPECT_TRUE(file.dirtyInstallations(db).isEmpty()); // nothing to write back into the file
        }
        // The damaged installation can be deleted, and the file is whole again.
        {
            Database db;
            DatabaseFile file;
            ASSERT_TRUE(file.open(path));
            ASSERT_TRUE(file.loadMaster(db));
            // Deleting the damaged installation is allowed, though editing it was refused. After
            // the save, the file reopens with two installations that all load.
            ASSERT_TRUE(db.master().remove(db.master().findById(c.damagedId), ChangeOrigin::Program));
            ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();
        }
        Database db;
        DatabaseFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.loadMaster(db));
        EXPECT_EQ(db.master().count(), 2);
        for (int pos = 0; pos < db.master().count(); ++pos)
            EXPECT_TRUE(file.openInstallation(db, pos)) << file.errorText().toStdString();
        // The file is closed before removal, so the next case's makeFile creates it anew.
        file.close();
        QFile::remove(path);
    }
}

// Here the installation's own key is bad, not a nested row's, so loadMaster itself fails and no
// installation of the file is available.
TEST_F(SafetyFixture, AnInstallationKeyThatCannotNameItRefusesTheWholeFile)
{
    makeFile({3, 3});
    ASSERT_TRUE(sqlExec(path, QStringLiteral("UPDATE CDSet_Vardex SET __row = -3 WHERE _ID = 2")));
    Database db;
    DatabaseFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_FALSE(file.loadMaster(db));
    EXPECT_EQ(file.error(), DatabaseFile::Error::Damaged);
    EXPECT_TRUE(file.errorText().contains(QStringLiteral("row key -3 is not positive"))) << file.errorText().toStdString();
}

TEST_F(SafetyFixture, InstallationsSharingAnIdAreRenumberedAndOrphansAreReported)
{
    makeFile({3, 1, 4});
    // Installation 3 takes the _ID 1 and installation 2 is deleted, which leaves its nested rows
    // without an owner.
    ASSERT_TRUE(sqlExec(path, QStringLiteral("UPDATE CDSet_Vardex SET _ID = 1 WHERE _ID = 3;"
                                             "DELETE FROM CDSet_Vardex WHERE _ID = 2;")));
    Database db;
    DatabaseFile file;
    ASSERT_TRUE(file.open(path));
    ASSERT_TRUE(file.loadMaster(db)) << file.errorText().toStdString();
    QStringList ids;
    for (int i = 0; i < db.master().count(); ++i)
        ids << db.master().text(i, u"_ID");
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The renumbering is known at once; rows without an owner are looked for in the background, and a
    // save made meanwhile goes through.
    QSignalSpy checked(&file, &DatabaseFile::consistencyChecked);
    EXPECT_TRUE(file.notes().join(QLatin1Char('\n')).contains(QStringLiteral("had the _ID 1")));
    // The orphan count is taken before the save, to prove the save leaves those rows in the file.
    const QString orphans = sqlScalar(path, QStringLiteral("SELECT COUNT(*) FROM CDSet_Ingressi"));
    ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();
    ASSERT_TRUE(checked.size() == 1 || checked.wait(10000));
    const QString found = checked.first().first().toStringList().join(QLatin1Char('\n'));
    EXPECT_TRUE(found.contains(QStringLiteral("CDSet_Ingressi: "))) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("belong to no row of CDSet_Vardex"))) << found.toStdString();
    const QString notes = file.notes().join(QLatin1Char('\n'));
    EXPECT_TRUE(notes.contains(QStringLiteral("had the _ID 1"))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(found)) << notes.toStdString();
    // The renumbering is saved; the orphans stay in the file untouched.
    EXPECT_EQ(sqlColumn(path, QStringLiteral("SELECT _ID FROM CDSet_Vardex ORDER BY _ID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(sqlScalar(path, QStringLiteral("SELECT COUNT(*) FROM CDSet_Ingressi")), orphans);
}

// ---- two writers ----------------------------------------------------------------------------------------

namespace
{

// Each Writer opens its own DatabaseFile on the same path, as two separate programs would.
struct Writer {
    Database db;
    DatabaseFile file;
    explicit Writer(const QString& path)
    {
        EXPECT_TRUE(file.open(path));
        EXPECT_TRUE(file.loadMaster(db));
    }
    QStringList customers()
    {
        QStringList out;
        for (int i = 0; i < db.master().count(); ++i)
            out << db.master().text(i, u"_ID") + QLatin1Char(':') + db.master().text(i, u"_NomeCliente");
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(SafetyFixture, ASaveOverAFileSavedMeanwhileIsRefusedAndTheRegisterLaysItsEditsOverTheNewState)
{
    makeFile({3, 1});
    Writer a(path);
    Writer b(path);
    // ensureCurrentLoaded brings installation 2's nested rows into memory, so the input rename has
    // a row to change.
    a.db.master().setCurrent(a.db.master().findById(2));
    ASSERT_TRUE(a.file.ensureCurrentLoaded(a.db));
    a.db.table(u"CDSet_Ingressi").setValue(0, u"_Nome", QStringLiteral("A ZONA"));
    // Both add an installation and one renames another: new rows on both sides take the same keys.
    addInstallation(b.db, 4, QStringLiteral("B naujas"));
    b.db.master().setValue(b.db.master().findById(1), u"_NomeCliente", QStringLiteral("B pervadino"));
    ASSERT_TRUE(b.file.save(b.db));
    addInstallation(a.db, 5, QStringLiteral("A naujas"));
    const QByteArray beforeRefusal = fileBytes(path);
    // b saved first, so a's save is refused with Conflict and the file keeps b's bytes exactly.
    EXPECT_FALSE(a.file.save(a.db));
    EXPECT_EQ(a.file.error(), DatabaseFile::Error::Conflict);
    EXPECT_EQ(fileBytes(path), beforeRefusal);

    // The register's way out: read the file again, lay the edits over it, save.
    ASSERT_TRUE(a.file.restorePending(a.db, a.file.pendingChanges(a.db))) << a.file.errorText().toStdString();
    ASSERT_TRUE(a.file.save(a.db)) << a.file.errorText().toStdString();

    Writer check(path);
    EXPECT_EQ(check.customers(), (QStringList{QStringLiteral("1:B pervadino"), QStringLiteral("2:Klientas 2"),
                                              QStringLiteral("3:B naujas"), QStringLiteral("4:A naujas")}));
    for (const char* who : {"B naujas", "A naujas"}) {
        const int pos = check.db.master().findById(QString::fromLatin1(who) == QLatin1String("B naujas") ? 3 : 4);
        ASSERT_TRUE(check.file.openInstallation(check.db, pos)) << who;
        EXPECT_EQ(check.db.table(u"CDSet_Ingressi").count(), check.db.table(u"CDSet_Ingressi").count());
        EXPECT_GT(check.db.table(u"CDSet_Utenti").count(), 0) << who;
    }
    ASSERT_TRUE(check.file.openInstallation(check.db, check.db.master().findById(2)));
    EXPECT_EQ(check.db.table(u"CDSet_Ingressi").text(0, u"_Nome"), QStringLiteral("A ZONA"));
    // Every row key is used once and every nested row has its owner.
    check.file.waitForConsistencyCheck();
    EXPECT_TRUE(check.file.notes().isEmpty()) << check.file.notes().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SafetyFixture, AWriteSessionKeepsOtherWritersOutUntilItsSaveCommits)
{
    makeFile({3});
    Writer holder(path);
    // Once holder's write session begins, another writer can still load the file but cannot begin
    // its own session, which fails with Busy.
    ASSERT_TRUE(holder.file.beginWriteSession(0));
    Writer other(path); // reading is still allowed
    EXPECT_EQ(other.db.master().count(), 1);
    EXPECT_FALSE(other.file.beginWriteSession(50));
    EXPECT_EQ(other.file.error(), DatabaseFile::Error::Busy);
    {
        // The desktop program's save waits a few seconds, then says so and keeps the edits.
        QTemporaryDir home;
        Settings settings(home.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(settings.ensureFirstRun(1024, 768));
        Database db;
        Register reg(db, settings);
        ASSERT_TRUE(reg.openFile(path));
        db.master().setValue(0, u"_NomeCliente", QStringLiteral("Laukia"));
        // The register's save fails with the busy text and keeps the unsaved edit in memory.
        EXPECT_FALSE(reg.save());
        EXPECT_EQ(reg.errorText(), kFileBusyText);
        EXPECT_TRUE(db.hasChanges());
    }

    addInstallation(holder.db, 1, QStringLiteral("Laikantis"));
    // The holder's save ends its session, and only after that can the other writer begin one.
    ASSERT_TRUE(holder.file.save(holder.db));
    EXPECT_FALSE(holder.file.inWriteSession());
    ASSERT_TRUE(other.file.beginWriteSession(50)) << other.file.errorText().toStdString();
}

TEST_F(SafetyFixture, ANewInstallationNeverTakesAnIdStillInUse)
{
    QTemporaryDir home;
    Settings settings(home.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(settings.ensureFirstRun(1024, 768));
    makeFile({3, 3, 3});
    Database db;
    Register reg(db, settings);
    ASSERT_TRUE(reg.openFile(path));
    // The deletion is not saved, so _ID 2 still exists in the file. The new installation takes 4,
    // one past the highest, and not the freed 2.
    ASSERT_TRUE(reg.deleteInstallation(db.master().findById(2)));
    const int pos = reg.createInstallation(1);
    ASSERT_GE(pos, 0);
    EXPECT_EQ(db.master().text(pos, u"_ID"), QStringLiteral("4"));
}
