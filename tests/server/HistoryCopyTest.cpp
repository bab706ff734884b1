// An installation's history goes with it when qorctl copy takes it from a file to a server and back to
// another file: every entry with its changes, then one "copy" entry per copy; and the copy's history
// still brings it back to its first entry, rows deleted since included.
#include "PgTestCluster.h"
#include "data/DatabaseFileTestSupport.h"
#include "e2e/E2eSupport.h"

#include "data/DatabaseFile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace qor;
using namespace qor::testing;

namespace
{

// Per entry: id, kind, who, and its changes as "TABLE[_ID].FIELD" / "+TABLE[_ID]" / "-TABLE[_ID]".
QStringList historyText(const QString& location, int installationId)
{
    Database db;
    DatabaseFile f;
    QStringList out;
    if (!f.open(location) || !f.loadMaster(db))
        return {QStringLiteral("cannot open")};
    const int pos = db.master().findById(installationId);
    if (pos < 0)
        return {QStringLiteral("no installation")};
    std::vector<HistoryEntry> entries;
    // Entries are read from 0 up to the largest qint64, so none is left out.
    if (!f.readHistory(db.master().rowId(pos), 0, std::numeric_limits<qint64>::max(), true, entries))
        return {f.errorText()};
    for (const HistoryEntry& e : entries) {
        QStringList changes;
        for (const HistoryChange& c : e.changes) {
            const QString row = QStringLiteral("%1[%2]").arg(c.table).arg(c.rowId);
            // Value changes read TABLE[_ID].FIELD, inserted rows +TABLE[_ID], and every other op
            // -TABLE[_ID].
            changes << (c.op == HistoryChange::Op::Value    ? row + u'.' + c.field
                        : c.op == HistoryChange::Op::Insert ? u'+' + row
                                                            : u'-' + row);
        }
        // Sorting makes the comparison independent of the order in which an entry stores its
        // changes.
        changes.sort();
        // Each line starts with the entry id and kind, which the test checks as "3 copy ".
        out << QStringLiteral("%1 %2 %3: %4").arg(e.id).arg(e.kind, e.who, changes.join(u' '));
    }
    return out;
}

QStringList firstState(const QString& location, int installationId)
{
    Database db;
    DatabaseFile f;
    if (!f.open(location) || !f.loadMaster(db))
        return {};
    const int pos = db.master().findById(installationId);
    if (pos < 0 || !f.openInstallation(db, pos))
        return {};
    // The installation is rolled back to history entry 1 before it is dumped.
    if (!f.restoreInstallation(db, db.master().rowId(pos), 1))
        return {f.errorText()};
    QStringList dump = dumpInstallation(db, pos);
    // The leading table name and _ID are removed, since the copy has a different key from the
    // original.
    dump.front().remove(QRegularExpression(QStringLiteral("^CDSet_Vardex#\\d+ _ID=i:\\d+")));
    return dump;
}

} // namespace

TEST(ServerCopy, TheHistoryGoesFromFileToServerAndBack)
{
    QOR_REQUIRE_PG_CLUSTER(cluster);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.cds"));
    QStringList atFirst;
    {
        Database db;
        DatabaseFile f;
        ASSERT_TRUE(f.create(source));
        ASSERT_TRUE(f.loadMaster(db));
        addInstallation(db, 3, QStringLiteral("Pirmas"));
        ASSERT_TRUE(f.save(db));
        // The state after the first save, which restoring entry 1 must reproduce.
        atFirst = dumpInstallation(db, 0);
        atFirst.front().remove(QRegularExpression(QStringLiteral("^CDSet_Vardex#\\d+ _ID=i:\\d+")));
        Table& areas = db.table(u"CDSet_Parziali");
        // Deleting area _ID 2, adding a log row and renaming make the second save a second history
        // entry; the deleted row must come back on restore.
        areas.remove(areas.findById(2));
        Table& log = db.table(u"CDSet_Log");
        log.setValue(log.appendWithId(5), u"_Arg1", QStringLiteral("naujas"));
        db.master().setValue(0, u"_NomeCliente", QStringLiteral("Antras"));
        ASSERT_TRUE(f.save(db));
    }
    const QString server = cluster->newDatabase();
    {
        // The server holds another installation already: the copy's keys differ from the file's.
        Database db;
        DatabaseFile f;
        ASSERT_TRUE(f.create(server));
        ASSERT_TRUE(f.loadMaster(db));
        addInstallation(db, 7, QStringLiteral("Kitas"));
        // Two installations are already on the server, so the copy gets a new _ID and 1 becomes 3.
        addInstallation(db, 1, QStringLiteral("Trecias"));
        ASSERT_TRUE(f.save(db));
    }
    const QStringList onFile = historyText(source, 1);
    // Two saves give two entries.
    ASSERT_EQ(onFile.size(), 2);

    e2e::Sandbox box;
    e2e::RunResult r = box.qorctlRaw({QStringLiteral("copy"), QStringLiteral("--from"), source, QStringLiteral("--to"),
                                      server});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(r.out.trimmed(), QStringLiteral("1 -> 3"));
    const QStringList onServer = historyText(server, 3);
    ASSERT_EQ(onServer.size(), 3) << onServer.join(u'\n').toStdString();
    // The file's entries arrive unchanged, followed by one copy entry numbered 3.
    EXPECT_EQ(onServer.mid(0, 2), onFile);
    EXPECT_TRUE(onServer[2].startsWith(QStringLiteral("3 copy "))) << onServer[2].toStdString();
    // The copy entry's author names the server login.
    EXPECT_TRUE(onServer[2].contains(QStringLiteral("(login "))) << "the server names its login";

    const QString back = dir.filePath(QStringLiteral("back.cds"));
    r = box.qorctlRaw({QStringLiteral("copy"), QStringLiteral("--from"), server, QStringLiteral("--to"), back,
                       QStringLiteral("--installation"), QStringLiteral("3")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList inFile = historyText(back, 3);
    // The second copy adds entry 4 after the three from the server.
    ASSERT_EQ(inFile.size(), 4) << inFile.join(u'\n').toStdString();
    EXPECT_EQ(inFile.mid(0, 3), onServer);
    EXPECT_TRUE(inFile[3].startsWith(QStringLiteral("4 copy "))) << inFile[3].toStdString();
    const QStringList restored = firstState(back, 3);
    QStringList differ;
    // Up to six differing lines are collected to show in the failure message.
    for (qsizetype i = 0; i < std::max(restored.size(), atFirst.size()) && differ.size() < 6; ++i)
        if (restored.value(i) != atFirst.value(i))
            differ << QStringLiteral("%1: %2\n   vs %3").arg(i).arg(restored.value(i), atFirst.value(i));
    EXPECT_TRUE(differ.isEmpty() && restored.size() == atFirst.size())
        << restored.size() << " lines vs " << atFirst.size() << "\n" << differ.join(u'\n').toStdString();
}
