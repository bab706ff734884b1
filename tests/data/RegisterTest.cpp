// The register's operations on the database: start-up, create, delete, import, export, new configuration
// and the journal question.
#include "DatabaseFileTestSupport.h"

#include "data/ModelProfile.h"
#include "data/Register.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

namespace
{

// Temporary directory, a settings file inside it, a database and a register bound to both. path is
// the register file the tests create and open.
struct RegisterFixture : ::testing::Test {
    QTemporaryDir dir;
    // settings is built from dir, which is declared above it, so the member order matters.
    Settings settings{dir.filePath(QStringLiteral("settings.ini"))};
    Database db;
    // The register is built in SetUp, after test mode and the first-run settings are in place.
    std::unique_ptr<Register> reg;
    QString path = dir.filePath(QStringLiteral("KVardex.cds"));

    void SetUp() override
    {
        // Test mode points the standard locations at test directories.
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(settings.ensureFirstRun(1920, 1080));
        reg = std::make_unique<Register>(db, settings);
    }

    // A register file with installations of the given models, saved.
    void makeFile(const QString& p, std::initializer_list<int> models)
    {
        // The installations are built in a separate database and saved, so the fixture's db stays
        // empty until startup.
        Database other;
        DatabaseFile f;
        ASSERT_TRUE(f.create(p));
        ASSERT_TRUE(f.loadMaster(other));
        int n = 0;
        for (int m : models)
            addInstallation(other, m, QStringLiteral("Klientas %1").arg(++n));
        ASSERT_TRUE(f.save(other));
    }

    void startWith(const QString& p)
    {
        // Records the path in the settings and expects startup to open it.
        settings.setDatabase(p);
        ASSERT_EQ(reg->openAtStartup(), Register::StartupResult::Opened) << reg->errorText().toStdString();
    }

    QStringList customers()
    {
        QStringList out;
        for (int i = 0; i < db.master().count(); ++i)
            out << db.master().text(i, u"_NomeCliente");
        return out;
    }
};

} // namespace

TEST_F(RegisterFixture, StartupOpensTheRecordedFile)
{
    makeFile(path, {3, 7});
    startWith(path);
    EXPECT_EQ(customers(), (QStringList{"Klientas 1", "Klientas 2"}));
    EXPECT_EQ(reg->databasePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(settings.database(), reg->databasePath());
    // Only the list is read at start: an installation is read when it is opened.
    const RowId first = db.master().rowId(db.master().current());
    // Startup loads only the master list; the installation's tables fill when openInstallation
    // reads it.
    EXPECT_FALSE(reg->file().isLoaded(first));
    EXPECT_EQ(db.table(u"CDSet_Ingressi").count(), 0);
    ASSERT_TRUE(reg->openInstallation(db.master().current()));
    EXPECT_TRUE(reg->file().isLoaded(first));
    EXPECT_GT(db.table(u"CDSet_Ingressi").count(), 0);
}

TEST_F(RegisterFixture, StartupWithoutTheFileCreatesATemporaryDatabase)
{
    // The recorded file does not exist.
    settings.setDatabase(dir.filePath(QStringLiteral("gone.cds")));
    ASSERT_EQ(reg->openAtStartup(), Register::StartupResult::CreatedTemporary)
        << reg->errorText().toStdString();
    const QFileInfo created(reg->databasePath());
    EXPECT_TRUE(created.isFile());
    // The temporary file name is KVardexTemp followed by a number.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^KVardexTemp\\d+\\.cds$")).match(created.fileName()).hasMatch());
    // The temporary file is put in the default database directory.
    EXPECT_EQ(created.absolutePath(), QFileInfo(Settings::defaultDatabasePath()).absolutePath());
    EXPECT_EQ(settings.database(), reg->databasePath());
    EXPECT_EQ(db.master().count(), 0);
    // Closed before removal, so the file can be deleted.
    reg->file().close();
    QFile::remove(created.absoluteFilePath());

    // An earlier temporary database is never overwritten, whichever number comes up.
    for (int n = 0; n < 100; ++n) {
        // Fills KVardexTemp0 to KVardexTemp99, so the first free number is 100.
        QFile f(dir.filePath(QStringLiteral("KVardexTemp%1.cds").arg(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Register::temporaryDatabasePath(dir.path()),
              dir.filePath(QStringLiteral("KVardexTemp100.cds")));
}

TEST_F(RegisterFixture, AnUnreadableFileAtStartupEndsWithTheMessageAndStaysUntouched)
{
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a database file, just some text\n");
    junk.close();
    // A snapshot of the file's bytes, to prove startup leaves them as they were.
    const QByteArray bytes = fileBytes(path);
    settings.setDatabase(path);

    EXPECT_EQ(reg->openAtStartup(), Register::StartupResult::Unreadable);
    EXPECT_EQ(reg->errorText(), "Netinkama duomenu baze... pasalinkite byla *.cds");
    EXPECT_EQ(fileBytes(path), bytes);
    // No temporary or other KVardex file was created beside it.
    EXPECT_EQ(QDir(dir.path()).entryList({"KVardex*"}, QDir::Files), QStringList{"KVardex.cds"});
    // The recorded path is kept.
    EXPECT_EQ(settings.database(), path);
}

TEST_F(RegisterFixture, CreateAndDeleteInstallations)
{
    makeFile(path, {});
    startWith(path);
    // Models 0 and 8 are refused with -1.
    EXPECT_EQ(reg->createInstallation(0), -1);
    EXPECT_EQ(reg->createInstallation(8), -1);
    for (int model : {1, 3, 7}) {
        const int pos = reg->createInstallation(model);
        ASSERT_GE(pos, 0);
        EXPECT_EQ(db.master().current(), pos);
        // The _ID equals the count after each creation: 1, 2, then 3.
        EXPECT_EQ(db.master().intValue(pos, u"_ID"), db.master().count());
        EXPECT_EQ(db.master().text(pos, u"_TipoCentrale"), modelText(model));
        EXPECT_GT(db.table(u"CDSet_Ingressi").count(), 0);
    }
    // Creation changes only memory; the file still has no master rows.
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM CDSet_Vardex"), "0") << "written only when saved";
    ASSERT_TRUE(reg->save());
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM CDSet_Vardex"), "3");

    // Deletes position 1 (_ID 2). The cursor moves to the next row, which now has _ID 3 at
    // position 1.
    ASSERT_TRUE(reg->deleteInstallation(1));
    EXPECT_EQ(db.master().current(), 1) << "the cursor stands on the next installation";
    EXPECT_EQ(db.master().intValue(1, u"_ID"), 3);
    ASSERT_TRUE(reg->save());
    // IDs are not renumbered after a delete; ordered by __pos, 1 and 3 remain.
    EXPECT_EQ(sqlColumn(path, "SELECT _ID FROM CDSet_Vardex ORDER BY __pos"), (QStringList{"1", "3"}));
    // findInstallation maps _ID 3 to position 1.
    EXPECT_EQ(reg->findInstallation(3), 1);

    // Position 5 does not exist, so deletion fails with the error text.
    EXPECT_FALSE(reg->deleteInstallation(5));
    EXPECT_EQ(reg->errorText(), "Nepasirinkti nustatymai");
}

TEST_F(RegisterFixture, ImportOfAForeignFileIsRefusedAndTheDatabaseStaysUsable)
{
    makeFile(path, {3});
    startWith(path);
    const QString foreign = dir.filePath(QStringLiteral("foreign.cds"));
    // The foreign file has a CDSet_Vardex table with a single column and one row.
    ASSERT_TRUE(
        sqlExec(foreign, "CREATE TABLE CDSet_Vardex(_ID INTEGER); INSERT INTO CDSet_Vardex VALUES(1);"));
    const QByteArray foreignBytes = fileBytes(foreign);

    EXPECT_FALSE(reg->importDatabase(foreign));
    EXPECT_EQ(reg->errorText(), "Katalogas neatitinka pagal duomenu lentele");
    // A missing file is refused too, and the foreign file's bytes are unchanged.
    EXPECT_FALSE(reg->importDatabase(dir.filePath(QStringLiteral("nowhere.cds"))));
    EXPECT_EQ(fileBytes(foreign), foreignBytes);
    EXPECT_EQ(reg->databasePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(settings.database(), path);

    // Still the same database, still editable and savable.
    EXPECT_EQ(customers(), QStringList{"Klientas 1"});
    // The current database still opens, edits and saves after both refusals.
    ASSERT_TRUE(reg->openInstallation(0));
    db.table(u"CDSet_Ingressi").setValue(0, u"_Nome", QStringLiteral("PO IMPORTO"));
    ASSERT_TRUE(reg->save());
    EXPECT_EQ(sqlScalar(path, "SELECT _Nome FROM CDSet_Ingressi WHERE _ID=1"), "PO IMPORTO");
}

TEST_F(RegisterFixture, ImportSavesTheCurrentFileThenSwitchesToTheChosenOne)
{
    makeFile(path, {3});
    const QString other = dir.filePath(QStringLiteral("other.cds"));
    makeFile(other, {1, 4});
    startWith(path);
    // An unsaved change that the import must save to the old file first.
    db.master().setValue(0, u"_NomeCliente", QStringLiteral("Neissaugotas"));

    ASSERT_TRUE(reg->importDatabase(other)) << reg->errorText().toStdString();
    // The old file holds the change saved before the register switched files.
    EXPECT_EQ(sqlScalar(path, "SELECT _NomeCliente FROM CDSet_Vardex"), "Neissaugotas");
    EXPECT_EQ(customers(), (QStringList{"Klientas 1", "Klientas 2"}));
    EXPECT_EQ(reg->databasePath(), QFileInfo(other).absoluteFilePath());
    EXPECT_EQ(settings.database(), reg->databasePath());
}

TEST_F(RegisterFixture, ExportCopiesTheFileAsItIsOnDisk)
{
    // withCdsSuffix appends .cds unless the name already ends in lowercase .cds. The match is
    // case-sensitive, so copy.CDS becomes copy.CDS.cds.
    const struct {
        const char* chosen;
        const char* written;
    } names[] = {{"copy", "copy.cds"},
                 {"copy.cds", "copy.cds"},
                 {"copy.CDS", "copy.CDS.cds"},
                 {"a.cdsx", "a.cdsx.cds"}};
    for (const auto& n : names)
        EXPECT_EQ(Register::withCdsSuffix(QString::fromLatin1(n.chosen)), QString::fromLatin1(n.written));

    makeFile(path, {3});
    startWith(path);
    db.master().setValue(0, u"_NomeCliente", QStringLiteral("Neissaugotas"));
    const QString target = dir.filePath(QStringLiteral("Kopija.CDS"));
    // A file already at the suffixed target name, which the export overwrites.
    QFile existing(target + ".cds");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old content");
    existing.close();

    ASSERT_TRUE(reg->exportDatabase(target)) << reg->errorText().toStdString();
    // The copy is byte-identical to the file on disk, so the unsaved customer name does not appear
    // in it.
    EXPECT_EQ(fileBytes(target + ".cds"), fileBytes(path));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(sqlScalar(target + ".cds", "SELECT _NomeCliente FROM CDSet_Vardex"), "Klientas 1");
    EXPECT_TRUE(db.hasChanges()) << "exporting saves nothing";

    // No file on disk: nothing happens.
    QFile::remove(path);
    // With no source file, the export fails and writes nothing.
    EXPECT_FALSE(reg->exportDatabase(dir.filePath(QStringLiteral("never"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("never.cds"))));
}

TEST_F(RegisterFixture, NewConfigurationSavesTheOldFileAndSwitchesToAnEmptyOne)
{
    makeFile(path, {3, 5});
    startWith(path);
    // An unsaved change on master row 1, which the switch must save first.
    db.master().setValue(1, u"_NomeCliente", QStringLiteral("Neissaugotas"));

    // The name without a suffix gets .cds appended.
    ASSERT_TRUE(reg->newConfiguration(dir.filePath(QStringLiteral("Naujas"))));
    const QString created = dir.filePath(QStringLiteral("Naujas.cds"));
    EXPECT_EQ(reg->databasePath(), QFileInfo(created).absoluteFilePath());
    EXPECT_EQ(settings.database(), reg->databasePath());
    EXPECT_EQ(db.master().count(), 0);
    EXPECT_EQ(sqlScalar(created, "SELECT count(*) FROM CDSet_Vardex"), "0");
    EXPECT_EQ(sqlColumn(path, "SELECT _NomeCliente FROM CDSet_Vardex ORDER BY __pos"),
              (QStringList{"Klientas 1", "Neissaugotas"}));

    // The new empty file accepts a new installation and saves it.
    ASSERT_GE(reg->createInstallation(2), 0);
    ASSERT_TRUE(reg->save());
    EXPECT_EQ(sqlScalar(created, "SELECT count(*) FROM CDSet_Vardex"), "1");
}

TEST_F(RegisterFixture, TheJournalQuestionComesBeforeAnyJournalling)
{
    makeFile(path, {3});
    // The journal path is derived from the file's absolute path.
    const QString journal = RecoveryJournal::journalPathFor(QFileInfo(path).absoluteFilePath());
    {
        // A first register in its own scope opens the file, writes a journal immediately and is
        // destroyed without saving, which leaves the journal behind.
        Database crashed;
        Register before(crashed, settings);
        settings.setDatabase(path);
        ASSERT_EQ(before.openAtStartup(), Register::StartupResult::Opened);
        EXPECT_FALSE(before.hasJournal());
        crashed.master().setValue(0, u"_NomeCliente", QStringLiteral("Is zurnalo"));
        ASSERT_TRUE(before.journal().writeNow());
    } // ends without saving

    startWith(path);
    ASSERT_TRUE(reg->hasJournal());
    const QByteArray kept = fileBytes(journal);
    // A change made before the journal question is answered schedules no journal write and leaves
    // the journal's bytes as they were.
    db.master().setValue(0, u"_Nota", QStringLiteral("before the answer"));
    EXPECT_FALSE(reg->journal().isWatching()) << "no journal write is scheduled before the answer";
    EXPECT_EQ(fileBytes(journal), kept);

    // Applying the journal restores the crashed session's customer name and clears hasJournal.
    ASSERT_TRUE(reg->applyJournal());
    EXPECT_FALSE(reg->hasJournal());
    EXPECT_EQ(customers(), QStringList{"Is zurnalo"});
    ASSERT_TRUE(reg->save());
    // Saving removes the journal file.
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(sqlScalar(path, "SELECT _NomeCliente FROM CDSet_Vardex"), "Is zurnalo");
}
