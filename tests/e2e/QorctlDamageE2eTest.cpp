// qorctl on a file that is not all well: one damaged installation among sound ones, a file another program
// holds locked, a file another tool left in WAL mode, and a copy run a second time.
#include "e2e/E2eSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace qor::e2e;

namespace
{

const QString kId = QStringLiteral("--installation");

QStringList lines(const QString& text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// Runs SQL on the file as another tool would; the connection stays open (and its locks held) until the
// object goes.
class OtherTool
{
  public:
    explicit OtherTool(const QString& path)
    {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~OtherTool() { sqlite3_close_v2(db_); }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    QString scalar(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        QString out;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Three model-1 installations; installation 1 then gets a value of the wrong kind in one of its users.
class QorctlDamage : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(box.isValid());
        for (const char* name : {"Pirmas", "Antras", "Trecias"}) {
            const RunResult r = box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("1"),
                                            QStringLiteral("--name"), QString::fromLatin1(name)});
            ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        }
        OtherTool tool(box.dbPath());
        ASSERT_TRUE(tool.exec("UPDATE CDSet_Utenti SET _Grp5 = 'abc' WHERE __row = (SELECT MIN(__row) FROM CDSet_Utenti "
                              "WHERE __parent = (SELECT __row FROM CDSet_Vardex WHERE _ID = 1))"));
    }
    RunResult run(const QStringList& args) const { return box.qorctl(args); }
    Sandbox box;
};

} // namespace

TEST_F(QorctlDamage, OneDamagedInstallationLeavesTheOthersWorkingAndCanBeCopiedOutOrDeleted)
{
    // The list shows all three; the damage is said beside it, without advice to delete the file.
    RunResult r = run({QStringLiteral("list")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(lines(r.out).size(), 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("installation 1 is damaged"))) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("_Grp5 holds \"abc\""))) << qPrintable(r.err);
    EXPECT_FALSE(r.err.contains(QStringLiteral("pasalinkite byla"))) << qPrintable(r.err);
    r = run({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0);
    const QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(list.size(), 3);
    EXPECT_TRUE(list[0][QStringLiteral("damaged")].toString().contains(QStringLiteral("_Grp5")));
    EXPECT_TRUE(list[1][QStringLiteral("damaged")].isUndefined());

    // The others read, change and save.
    r = run({QStringLiteral("get"), kId, QStringLiteral("2"), QStringLiteral("_NomeCliente")});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("Antras\n"));
    r = run({QStringLiteral("set"), kId, QStringLiteral("3"), QStringLiteral("CDSet_Utenti[1]._Nome=JONAS")});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);

    // The damaged one cannot be opened, and says why and what can be done.
    r = run({QStringLiteral("get"), kId, QStringLiteral("1"), QStringLiteral("_NomeCliente")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("pazeisti"))) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("_Grp5 holds \"abc\""))) << qPrintable(r.err);
    EXPECT_FALSE(r.err.contains(QStringLiteral("pasalinkite byla"))) << qPrintable(r.err);

    // Copies: a sound one, then the damaged one salvaged with its damaged value reported and left empty.
    const QString target = box.path(QStringLiteral("copy.cds"));
    r = run({QStringLiteral("copy"), QStringLiteral("--from"), box.dbPath(), QStringLiteral("--to"), target, kId, QStringLiteral("3")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("3 -> 3\n"));
    r = run({QStringLiteral("copy"), QStringLiteral("--from"), box.dbPath(), QStringLiteral("--to"), target, kId, QStringLiteral("1")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("1 -> 1\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("installation 1 is damaged"))) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("_Grp5 holds \"abc\""))) << qPrintable(r.err);
    {
        OtherTool copy(target);
        EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM CDSet_Vardex"), QStringLiteral("2"));
        // The damaged value is left empty; the user row itself is there.
        EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM CDSet_Utenti WHERE typeof(_Grp5) = 'text'"), QStringLiteral("0"));
        EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM CDSet_Utenti WHERE __parent = (SELECT __row FROM CDSet_Vardex WHERE _ID = 1)"),
                  OtherTool(box.dbPath()).scalar("SELECT COUNT(*) FROM CDSet_Utenti WHERE __parent = "
                                                 "(SELECT __row FROM CDSet_Vardex WHERE _ID = 1)"));
    }
    r = box.qorctlRaw({QStringLiteral("--db"), target, QStringLiteral("get"), kId, QStringLiteral("1"), QStringLiteral("_NomeCliente")});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);

    // Deleting it needs none of its rows.
    r = run({QStringLiteral("delete"), kId, QStringLiteral("1")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    r = run({QStringLiteral("list")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(lines(r.out).size(), 2);
    EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err);
}

TEST_F(QorctlDamage, ACopyRunAgainCopiesOnlyWhatTheTargetLacks)
{
    const QString target = box.path(QStringLiteral("again.cds"));
    const QStringList copy{QStringLiteral("copy"), QStringLiteral("--from"), box.dbPath(), QStringLiteral("--to"), target};
    // The first run stops short: only installation 2 is copied.
    RunResult r = run(copy + QStringList{kId, QStringLiteral("2")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // The whole copy then adds the others once, and a third run adds nothing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        r = run(copy);
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        EXPECT_EQ(lines(r.out), (QStringList{QStringLiteral("1 -> 1"), QStringLiteral("2 -> 2"), QStringLiteral("3 -> 3")}));
        OtherTool t(target);
        EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM CDSet_Vardex"), QStringLiteral("3"));
        EXPECT_EQ(t.scalar("SELECT group_concat(_NomeCliente) FROM (SELECT _NomeCliente FROM CDSet_Vardex ORDER BY _ID)"),
                  QStringLiteral("Pirmas,Antras,Trecias"));
    }
    EXPECT_TRUE(r.err.contains(QStringLiteral("installation 2 was already in the target"))) << qPrintable(r.err);
    // A changed installation is another one: it is copied.
    ASSERT_EQ(run({QStringLiteral("set"), kId, QStringLiteral("2"), QStringLiteral("CDSet_Ingressi[1]._Nome=DURYS")}).code, 0);
    r = run(copy + QStringList{kId, QStringLiteral("2")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("2 -> 4\n"));
}

TEST_F(QorctlDamage, ABusyFileIsSaidToBeBusyAtOnceAndWaitedFor)
{
    struct Case {
        const char* what;
        const char* lock; // how the other program holds the file
        QStringList args;
    };
    const Case cases[] = {
        // A writer behind a writer: told at once, without the file's read wait first.
        {"set behind a writer", "BEGIN IMMEDIATE",
         {QStringLiteral("set"), kId, QStringLiteral("2"), QStringLiteral("_Nota=Laukta")}},
        // A reader kept out while another program writes: told, never called unreadable.
        {"list behind an exclusive lock", "BEGIN EXCLUSIVE", {QStringLiteral("list")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OtherTool other(box.dbPath());
        ASSERT_TRUE(other.exec(c.lock));
        ASSERT_TRUE(other.exec("UPDATE CDSet_Vardex SET _Nota = 'kita' WHERE _ID = 3"));
        auto p = box.startQorctl(c.args);
        ASSERT_TRUE(p);
        // The notice comes while the lock is still held.
        QString err;
        QElapsedTimer waited;
        waited.start();
        while (!err.contains(QStringLiteral("laukiama, kol kita programa baigs")) && waited.elapsed() < 30000 &&
               p->state() != QProcess::NotRunning) {
            p->waitForReadyRead(200);
            err += QString::fromUtf8(p->readAllStandardError());
        }
        EXPECT_TRUE(err.contains(QStringLiteral("laukiama, kol kita programa baigs"))) << qPrintable(err);
        EXPECT_EQ(p->state(), QProcess::Running) << "it waits rather than giving up";
        ASSERT_TRUE(other.exec("COMMIT"));
        ASSERT_TRUE(p->waitForFinished(60000));
        err += QString::fromUtf8(p->readAllStandardError());
        EXPECT_EQ(p->exitCode(), 0) << qPrintable(err);
        EXPECT_FALSE(err.contains(QStringLiteral("Netinkama"))) << qPrintable(err);
    }
    const RunResult r = run({QStringLiteral("get"), kId, QStringLiteral("2"), QStringLiteral("_Nota")});
    EXPECT_EQ(r.out, QStringLiteral("Laukta\n"));
}

TEST_F(QorctlDamage, ReadingLeavesAFileInWalModeAsItWas)
{
    {
        OtherTool tool(box.dbPath());
        ASSERT_EQ(tool.scalar("PRAGMA journal_mode=WAL"), QStringLiteral("wal"));
    }
    for (const QStringList& args : {QStringList{QStringLiteral("list")},
                                    QStringList{QStringLiteral("get"), kId, QStringLiteral("2"), QStringLiteral("_NomeCliente")}}) {
        const RunResult r = run(args);
        EXPECT_EQ(r.code, 0) << qPrintable(r.err);
        OtherTool tool(box.dbPath());
        EXPECT_EQ(tool.scalar("PRAGMA journal_mode"), QStringLiteral("wal")) << qPrintable(args.join(u' '));
    }
    // A save takes the file back to a rollback journal, so that the file alone holds every save.
    ASSERT_EQ(run({QStringLiteral("set"), kId, QStringLiteral("2"), QStringLiteral("_Nota=X")}).code, 0);
    OtherTool tool(box.dbPath());
    EXPECT_EQ(tool.scalar("PRAGMA journal_mode"), QStringLiteral("delete"));
}
