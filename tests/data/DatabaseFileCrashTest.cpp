// A process killed in the middle of a save never leaves a damaged file: a child process makes a large
// change and is killed (SIGKILL) at each point of the save; the file then opens with the content of the
// last completed save.
#include "DatabaseFileTestSupport.h"

#include "data/DatabaseFile.h"

#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qor;
using namespace qor::testing;

namespace
{

// Enough rows to overflow SQLite's page cache, so that pages reach the file before the commit.
void makeLargeChange(Database& db, DatabaseFile& file)
{
    file.openInstallation(db, 0);
    Table& inputs = db.table(u"CDSet_Ingressi");
    for (int i = 0; i < inputs.count(); ++i)
        inputs.setValue(i, u"_Nome", QStringLiteral("RENAMED %1").arg(i));
    db.master().remove(1); // an installation that was never loaded
    for (int k = 0; k < 4; ++k)
        addInstallation(db, 3, QStringLiteral("New %1").arg(k));
}

struct CrashFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("KVardex.cds"));
    QList<QStringList> saved;

    void SetUp() override
    {
        Database db;
        DatabaseFile file;
        ASSERT_TRUE(file.create(path));
        ASSERT_TRUE(file.loadMaster(db));
        addInstallation(db, 3, QStringLiteral("Pirmas"));
        addUnusualValues(db, 1);
        addInstallation(db, 6, QStringLiteral("Antras"));
        ASSERT_TRUE(file.save(db));
        saved = dumpAll(db);
        // The connection is closed here, before any fork.
    }

    // Runs the large change and its save in a child process killed at the probe point; returns the
    // child's wait status.
    int saveInChildKilledAt(int point)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            Database db;
            DatabaseFile file;
            if (!file.open(path) || !file.loadMaster(db))
                _exit(3);
            makeLargeChange(db, file);
            file.setSaveProbe([point](int p) {
                if (p == point)
                    raise(SIGKILL);
            });
            _exit(file.save(db) ? 0 : 4);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }
};

} // namespace

TEST_F(CrashFixture, KilledDuringASaveTheFileKeepsThePreviousContent)
{
    // 1: transaction begun; 2: deletions done; 3: rows written; 4: just before the commit.
    for (int point : {1, 2, 3, 4}) {
        SCOPED_TRACE(point);
        const int status = saveInChildKilledAt(point);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        if (point >= 3) {
            EXPECT_TRUE(QFile::exists(path + "-journal")) << "the kill came with the save half done";
        }

        Database db;
        DatabaseFile file;
        ASSERT_TRUE(file.open(path)) << file.errorText().toStdString();
        ASSERT_TRUE(file.loadMaster(db));
        EXPECT_EQ(sqlScalar(path, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(dumpAll(db), saved);
        // And the file takes the next save as usual.
        db.master().setValue(0, u"_NomeCliente", QStringLiteral("After %1").arg(point));
        ASSERT_TRUE(file.save(db));
        EXPECT_EQ(sqlScalar(path, "SELECT _NomeCliente FROM CDSet_Vardex WHERE _ID=1"),
                  QStringLiteral("After %1").arg(point));
        db.master().setValue(0, u"_NomeCliente", QStringLiteral("Pirmas"));
        ASSERT_TRUE(file.save(db));
    }
}

TEST_F(CrashFixture, KilledRightAfterTheCommitTheFileHoldsTheNewSave)
{
    const int status = saveInChildKilledAt(5);
    ASSERT_TRUE(WIFSIGNALED(status));

    Database db;
    DatabaseFile file;
    ASSERT_TRUE(file.open(path));
    ASSERT_TRUE(file.loadMaster(db));
    EXPECT_EQ(sqlScalar(path, "PRAGMA integrity_check"), "ok");
    ASSERT_EQ(db.master().count(), 5);
    EXPECT_EQ(db.master().text(0, u"_NomeCliente"), "Pirmas");
    EXPECT_EQ(db.master().text(4, u"_NomeCliente"), "New 3");
    EXPECT_EQ(db.table(u"CDSet_Ingressi").text(1, u"_Nome"), "RENAMED 1");
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM CDSet_Vardex WHERE _NomeCliente='Antras'"), "0");
}
