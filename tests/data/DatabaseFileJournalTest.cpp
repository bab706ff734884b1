// The recovery journal: edits not yet saved are written beside the file shortly after they happen; after
// a crash the next run can lay them over the file again (still unsaved) or throw them away.
#include "DatabaseFileTestSupport.h"

#include "data/RecoveryJournal.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

namespace
{

struct Session {
    Database db;
    DatabaseFile file;
    RecoveryJournal journal{db, file};
    explicit Session(const QString& path)
    {
        EXPECT_TRUE(file.open(path)) << file.errorText().toStdString();
        EXPECT_TRUE(file.loadMaster(db));
        journal.setDelay(10);
    }
};

struct JournalFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("KVardex.cds"));
    QString journalPath = RecoveryJournal::journalPathFor(path);
    QList<QStringList> saved;   // the file's content
    QList<QStringList> unsaved; // what the crashed run showed

    void SetUp() override
    {
        Database db;
        DatabaseFile file;
        ASSERT_TRUE(file.create(path));
        ASSERT_TRUE(file.loadMaster(db));
        addInstallation(db, 3, QStringLiteral("Pirmas"));
        addInstallation(db, 4, QStringLiteral("Antras"));
        addInstallation(db, 1, QStringLiteral("Trecias"));
        ASSERT_TRUE(file.save(db));
        saved = dumpAll(db);
    }

    QList<QStringList> fileContent() const
    {
        Session s(path);
        return dumpAll(s.db);
    }

    // A run that edits in several installations, journals the edits and ends without saving.
    void crashedRun()
    {
        Session s(path);
        s.journal.start();
        Table& m = s.db.master();
        m.setValue(0, u"_NomeCliente", QStringLiteral("Pervadintas"));
        s.db.table(u"CDSet_Ingressi").setValue(2, u"_Nome", QStringLiteral("EDITED"));
        s.db.table(u"CDSet_Utenti").remove(5);
        addUnusualValues(s.db, 7);
        m.remove(1); // an installation never loaded
        addInstallation(s.db, 5, QStringLiteral("Naujas"));
        // Journalled shortly after the changes, without anything asking for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(journalPath); }, 5000));
        s.db.table(u"CDSet_Phone").setValue(0, u"_Nome", QStringLiteral("LAST EDIT"));
        ASSERT_TRUE(s.journal.writeNow());
        unsaved = dumpAll(s.db);
        ASSERT_EQ(unsaved.size(), 3);
    }
};

} // namespace

TEST_F(JournalFixture, OfferedAfterACrashAndAppliedGivesBackTheUnsavedEdits)
{
    crashedRun();
    ASSERT_EQ(fileContent(), saved) << "nothing reached the file";

    Session s(path);
    ASSERT_TRUE(s.journal.hasJournal());
    ASSERT_TRUE(s.journal.applyJournal(s.db));
    EXPECT_TRUE(s.db.hasChanges()) << "restored edits stay unsaved";
    EXPECT_EQ(dumpAll(s.db), unsaved);

    // Saved, they are in the file and the journal goes.
    s.journal.start();
    ASSERT_TRUE(s.file.save(s.db));
    ASSERT_TRUE(s.journal.writeNow());
    EXPECT_FALSE(QFile::exists(journalPath));
    EXPECT_EQ(fileContent(), unsaved);
}

TEST_F(JournalFixture, RefusedTheJournalIsRemovedAndTheFileStaysAsSaved)
{
    crashedRun();
    Session s(path);
    ASSERT_TRUE(s.journal.hasJournal());
    s.journal.discardJournal();
    EXPECT_FALSE(s.journal.hasJournal());
    EXPECT_EQ(dumpAll(s.db), saved);
    EXPECT_FALSE(s.db.hasChanges());
}

TEST_F(JournalFixture, AJournalOlderThanTheFileIsLaidOverTheNewerFile)
{
    crashedRun();
    {
        Session other(path); // another run saves something else first
        other.db.master().setValue(2, u"_NomeCliente", QStringLiteral("Kitas"));
        ASSERT_TRUE(other.file.save(other.db));
    }
    Session s(path);
    ASSERT_TRUE(s.journal.hasJournal());
    ASSERT_TRUE(s.journal.applyJournal(s.db)) << s.file.errorText().toStdString();
    QStringList names;
    for (int i = 0; i < s.db.master().count(); ++i)
        names << s.db.master().text(i, u"_ID") + QLatin1Char(':') + s.db.master().text(i, u"_NomeCliente");
    EXPECT_EQ(names, (QStringList{QStringLiteral("1:Pervadintas"), QStringLiteral("3:Kitas"),
                                  QStringLiteral("4:Naujas")}));
    ASSERT_TRUE(s.file.save(s.db));
    EXPECT_EQ(fileContent().size(), 3);

    // A journal that cannot be read is not applied and changes nothing.
    QFile garbage(journalPath);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a journal");
    garbage.close();
    EXPECT_FALSE(s.journal.applyJournal(s.db));
}

TEST_F(JournalFixture, NothingUnsavedMeansNoJournal)
{
    Session s(path);
    s.journal.start();
    s.db.master().setValue(0, u"_Nota", QStringLiteral("x"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(journalPath); }, 5000));
    ASSERT_TRUE(s.file.save(s.db));
    ASSERT_TRUE(s.journal.writeNow());
    EXPECT_FALSE(QFile::exists(journalPath));
}

TEST_F(JournalFixture, ADamagedJournalIsRefusedWithoutTrustingItsSizes)
{
    // A journal whose counts and lengths promise gigabytes that are not there (found by fuzzing), a
    // string longer than the file, and a value of a type no table holds.
    const QByteArray cases[] = {
        QByteArray::fromBase64("UU9SSgAAAAEAAAAAAAAAAQAAAAIEAAABAAAAAQAAAAAAAAAAAAAAAAAAAQAAAAQAAAACADUAOAAzADkAMQA2AAAAAQAAAAUAAAAA"
                               "AAAAAwEAAAAFAAAAAAAAAAM="),
        QByteArray::fromHex("514f524a00000002000000000000000100000000000000010000000100000000000000000000000100000000000000000000000000000001"
                            "000000010000000a007fffffff0041"),
        QByteArray::fromHex("514f524a00000002000000000000000100000000000000010000000100000000000000000000000100000000000000000000000000000001"
                            "000000010000004000"),
    };
    for (const QByteArray& bytes : cases) {
        QFile f(journalPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        Session s(path);
        EXPECT_FALSE(s.journal.applyJournal(s.db));
        EXPECT_EQ(dumpAll(s.db), saved);
    }
}
