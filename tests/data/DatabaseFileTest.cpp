// The database file: what a save writes is what a reopen gives back, field by field; the layout other
// tools read; only changes are written; installations load on demand without losing unsaved edits;
// files that are not ours are refused and left untouched.
#include "DatabaseFileTestSupport.h"

#include "data/DatabaseFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

namespace
{

struct FileFixture : NewFileFixture {
    void buildTwo() { addTwoInstallations(db); }
};

} // namespace

TEST_F(FileFixture, SaveAndReopenGiveBackEveryTableOfTwoInstallationsFieldByField)
{
    buildTwo();
    const QList<QStringList> before = dumpAll(db);
    ASSERT_EQ(before.size(), 2);
    ASSERT_GT(before[0].size(), 1000) << "the fixture should hold a full installation";
    ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();
    EXPECT_FALSE(db.hasChanges());

    auto r = reopen();
    ASSERT_EQ(r->db.master().count(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList after = dumpInstallation(r->db, i);
        ASSERT_EQ(after.size(), before[i].size()) << "installation " << i;
        for (int line = 0; line < after.size(); ++line)
            ASSERT_EQ(after[line].toStdString(), before[i][line].toStdString()) << "installation " << i;
    }
    // The unusual values survive with their types (spot checks of what the dump compared).
    r->file.openInstallation(r->db, 0);
    Table& log = r->db.table(u"CDSet_Log");
    ASSERT_EQ(log.count(), 4);
    EXPECT_TRUE(log.value(0, u"_DataOra1").isNull()) << "the undated event sorts first";
    EXPECT_EQ(log.intValue(1, u"_ID"), 3);
    EXPECT_EQ(log.value(1, u"_Reading"), QVariant(true));
    EXPECT_EQ(log.value(2, u"_Reading"), QVariant());
    EXPECT_EQ(r->db.table(u"CDSet_Ingressi").text(0, u"_Nome"), QStringLiteral("FRONT 1"));
}

TEST_F(FileFixture, FileLayoutIsTheOneOtherToolsRead)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    // One table per schema table; the bookkeeping tables beside them are "__"-prefixed (here the history
    // the save wrote).
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE '\\_\\_%' "
                              "ESCAPE '\\'"),
              "39");
    EXPECT_EQ(sqlColumn(path, "SELECT name FROM sqlite_master WHERE type='table' AND name LIKE '\\_\\_%' ESCAPE '\\'"),
              QStringList{"__history"});
    EXPECT_EQ(sqlColumn(path,
                        "SELECT _Nome FROM CDSet_Ingressi WHERE __parent=(SELECT __row FROM CDSet_Vardex "
                        "WHERE _ID=1) ORDER BY __pos LIMIT 3"),
              (QStringList{"FRONT 1", "ZONA 1", "ZONA 2"}));
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM CDSet_Vardex WHERE __parent IS NULL"), "2");
    EXPECT_EQ(sqlColumn(path, "SELECT __pos FROM CDSet_Vardex ORDER BY _ID"), (QStringList{"0", "1"}));
    // Encodings: booleans 0/1, dates, times and date-times as ISO text, empty as NULL.
    const QString log = "FROM CDSet_Log WHERE __parent=(SELECT __row FROM CDSet_Vardex WHERE _ID=2) ";
    EXPECT_EQ(sqlColumn(path, "SELECT ifnull(_Reading,'NULL') " + log + "ORDER BY __pos"),
              (QStringList{"NULL", "1", "NULL", "0"}));
    EXPECT_EQ(sqlScalar(path, "SELECT _DataOra1 " + log + "AND _ID=1"), "2023-12-31T22:00:02");
    EXPECT_EQ(sqlScalar(path, "SELECT _Data1 " + log + "AND _ID=1"), "2023-12-30");
    EXPECT_EQ(sqlScalar(path, "SELECT _Ora1 " + log + "AND _ID=1"), "01:30:15");
    EXPECT_EQ(sqlScalar(path, "SELECT typeof(_ID) || typeof(_Reading) || typeof(_Arg1) " + log + "AND _ID=3"),
              "integerintegertext");
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM pragma_index_list('CDSet_Log')"), "1");
}

TEST_F(FileFixture, SaveWritesOnlyWhatChangedAndKeepsPositions)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    // Another tool changes a row the program does not touch: a changes-only save must leave it alone.
    ASSERT_TRUE(sqlExec(path, "UPDATE CDSet_Utenti SET _Nome='OUTSIDE' WHERE _ID=5"));

    ASSERT_TRUE(file.openInstallation(db, 0));
    Table& inputs = db.table(u"CDSet_Ingressi");
    inputs.setValue(3, u"_Nome", QStringLiteral("EDITED"));
    inputs.remove(1); // ZONA 1: later rows move up
    Table& log = db.table(u"CDSet_Log");
    log.appendWithId(9);
    log.setValue(log.current(), u"_DataOra1", QDateTime(QDate(2000, 1, 1), QTime(0, 0))); // before the others
    ASSERT_TRUE(file.save(db));

    EXPECT_EQ(sqlColumn(path, "SELECT DISTINCT _Nome FROM CDSet_Utenti WHERE _ID=5"), QStringList{"OUTSIDE"});
    const QString inst1 = "WHERE __parent=(SELECT __row FROM CDSet_Vardex WHERE _ID=1) ";
    EXPECT_EQ(sqlColumn(path, "SELECT _Nome FROM CDSet_Ingressi " + inst1 + "ORDER BY __pos LIMIT 3"),
              (QStringList{"FRONT 1", "ZONA 2", "EDITED"}));
    EXPECT_EQ(sqlScalar(path, "SELECT group_concat(__pos) FROM (SELECT __pos FROM CDSet_Ingressi " + inst1 +
                                  "ORDER BY __pos)"),
              sqlScalar(path, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<63) "
                              "SELECT group_concat(i) FROM n"));
    EXPECT_EQ(sqlColumn(path, "SELECT ifnull(_ID,'-') FROM CDSet_Log " + inst1 + "ORDER BY __pos"),
              (QStringList{"4", "9", "3", "2", "1"}));

    auto r = reopen();
    r->file.openInstallation(r->db, 0);
    EXPECT_EQ(dumpInstallation(r->db, 0), dumpInstallation(db, 0));
}

TEST_F(FileFixture, OnlyTheCurrentInstallationIsLoadedAndUnsavedEditsSurviveSwitching)
{
    buildTwo();
    addInstallation(db, 1, QStringLiteral("Trecias"));
    ASSERT_TRUE(file.save(db));

    auto r = reopen();
    Database& db2 = r->db;
    DatabaseFile& f2 = r->file;
    EXPECT_EQ(f2.loadedCount(), 1);
    EXPECT_EQ(db2.table(u"CDSet_Ingressi").count(), 65) << "nested rows follow the master's cursor";

    // Moving the master's cursor is enough to load another installation; the clean one is dropped.
    db2.master().setCurrent(1);
    EXPECT_EQ(f2.loadedCount(), 1);
    EXPECT_TRUE(f2.isLoaded(db2.master().rowId(1)));
    EXPECT_EQ(db2.table(u"CDSet_Log").count(), 4);

    // An unsaved edit keeps its installation in memory while another is open.
    db2.table(u"CDSet_Utenti").setValue(0, u"_Nome", QStringLiteral("NOT SAVED YET"));
    ASSERT_TRUE(f2.openInstallation(db2, 2));
    EXPECT_EQ(f2.loadedCount(), 2);
    ASSERT_TRUE(f2.openInstallation(db2, 1));
    EXPECT_EQ(db2.table(u"CDSet_Utenti").text(0, u"_Nome"), QStringLiteral("NOT SAVED YET"));

    // New rows never reuse a key the file holds for an installation not loaded.
    ASSERT_TRUE(f2.openInstallation(db2, 2));
    db2.table(u"CDSet_Phone").appendWithId(9);
    ASSERT_TRUE(f2.save(db2));
    EXPECT_EQ(f2.loadedCount(), 1) << "after a save only the current installation stays";
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM CDSet_Phone"), "25");
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM CDSet_Utenti WHERE _Nome='NOT SAVED YET'"), "1");
}

TEST_F(FileFixture, DeletingAnInstallationNotLoadedRemovesEveryNestedRow)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    const QString firstInputs = sqlScalar(path, "SELECT count(*) FROM CDSet_Ingressi WHERE __parent=(SELECT "
                                                "__row FROM CDSet_Vardex WHERE _ID=1)");

    auto r = reopen();
    ASSERT_EQ(r->db.master().current(), 0);
    ASSERT_FALSE(r->file.isLoaded(r->db.master().rowId(1))) << "the second installation stays in the file";
    ASSERT_TRUE(r->db.master().remove(1));
    EXPECT_EQ(r->db.master().current(), 0);
    ASSERT_TRUE(r->file.save(r->db));

    EXPECT_EQ(sqlColumn(path, "SELECT _ID FROM CDSet_Vardex"), QStringList{"1"});
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM CDSet_Ingressi"), firstInputs);
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM CDSet_Log"), "4");
    // No row anywhere whose owner is gone, down to the timers' nested tables.
    for (const TableDef& def : schemaTables()) {
        if (def.parent.isEmpty())
            continue;
        EXPECT_EQ(sqlScalar(path, QStringLiteral(
                                      "SELECT count(*) FROM %1 WHERE __parent NOT IN (SELECT __row FROM %2)")
                                      .arg(def.name, def.parent)),
                  "0")
            << def.name.toStdString();
    }

    // Deleting the open one moves the cursor to the next, which the remaining ones keep their _ID for.
    auto again = reopen();
    again->db.beginBulk();
    again->db.master().remove(0);
    again->db.endBulk();
    ASSERT_TRUE(again->file.save(again->db));
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM CDSet_Vardex"), "0");
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM CDSet_Time_Uscite"), "0");
}

TEST_F(FileFixture, FilesThatAreNotOursAreRefusedAndLeftUntouched)
{
    struct Case {
        const char* name;
        QByteArray content; // written as the file, unless sql is given
        const char* sql;
        DatabaseFile::Error expected;
    };
    const Case cases[] = {
        {"text", "not a database at all\n", nullptr, DatabaseFile::Error::NotADatabase},
        {"garbage header", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x7f'), nullptr,
         DatabaseFile::Error::NotADatabase},
        {"empty", QByteArray(), nullptr, DatabaseFile::Error::LayoutMismatch},
        {"foreign", {}, "CREATE TABLE foo(a INTEGER);", DatabaseFile::Error::LayoutMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = dir.filePath(QString::fromLatin1(c.name) + ".cds");
        if (c.sql) {
            ASSERT_TRUE(sqlExec(p, QString::fromLatin1(c.sql)));
        } else {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const QByteArray bytes = fileBytes(p);
        DatabaseFile other;
        EXPECT_FALSE(other.open(p));
        EXPECT_EQ(other.error(), c.expected) << other.errorText().toStdString();
        EXPECT_EQ(DatabaseFile::check(p), c.expected);
        EXPECT_FALSE(other.isOpen());
        EXPECT_EQ(fileBytes(p), bytes);
        EXPECT_FALSE(QFile::exists(p + "-journal"));
    }

    // A copy of our file with one column less is not ours either.
    buildTwo();
    ASSERT_TRUE(file.save(db));
    const QString cut = dir.filePath("cut.cds");
    ASSERT_TRUE(QFile::copy(path, cut));
    ASSERT_TRUE(sqlExec(cut, "ALTER TABLE CDSet_Phone DROP COLUMN _Ev8"));
    EXPECT_EQ(DatabaseFile::check(cut), DatabaseFile::Error::LayoutMismatch);
    EXPECT_EQ(DatabaseFile::check(path), DatabaseFile::Error::None);
}

TEST_F(FileFixture, CreateReplacesAnExistingFileAndIgnoresItsStaleJournal)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    file.close();
    // A rollback journal of the old file must not be played into the new one.
    QFile stale(path + "-journal");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(512, 'j'));
    stale.close();

    ASSERT_TRUE(file.create(path));
    Database fresh;
    ASSERT_TRUE(file.loadMaster(fresh));
    EXPECT_EQ(fresh.master().count(), 0);
    EXPECT_EQ(sqlScalar(path, "PRAGMA integrity_check"), "ok");
}
