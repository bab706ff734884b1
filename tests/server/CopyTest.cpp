// qorctl copy between a database file and a server, both ways: every row of the installations, the event
// log and the panel image arrive; _IDs are kept where the target has them free.
#include <gtest/gtest.h>

#include "PgTestCluster.h"
#include "data/DatabaseFileTestSupport.h"
#include "e2e/E2eSupport.h"

#include "data/DatabaseFile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

namespace
{

QMap<int, QStringList> installationsById(const QString& location)
{
    Database db;
    DatabaseFile f;
    QMap<int, QStringList> out;
    if (!f.open(location) || !f.loadMaster(db))
        return out;
    for (int i = 0; i < db.master().count(); ++i) {
        f.openInstallation(db, i);
        QStringList dump = dumpInstallation(db, i);
        // Compared by the map's key, wherever the installation stands in the list.
        dump.front().remove(QRegularExpression(QStringLiteral(" _ID=i:\\d+")));
        dump.front().remove(QRegularExpression(QStringLiteral("^CDSet_Vardex#\\d+")));
        out.insert(db.master().intValue(i, u"_ID"), dump);
    }
    return out;
}

// The first lines where two dumps differ, empty when they are equal.
std::string differences(const QStringList& a, const QStringList& b)
{
    QStringList out;
    for (int i = 0; i < std::max(a.size(), b.size()) && out.size() < 6; ++i)
        if (a.value(i) != b.value(i))
            out << QStringLiteral("%1: %2\n   vs %3").arg(i).arg(a.value(i), b.value(i));
    if (a.size() != b.size())
        out << QStringLiteral("%1 lines vs %2").arg(a.size()).arg(b.size());
    return out.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(ServerCopy, FileToServerAndBackKeepsEveryRowTheLogAndThePanelImage)
{
    QOR_REQUIRE_PG_CLUSTER(cluster);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.cds"));
    PanelImage image;
    image.blocks.insert({29, 0}, QByteArray(64, 'p'));
    image.model = 3;
    image.firmware = QStringLiteral("Ver. FW: 1.02");
    {
        Database db;
        DatabaseFile f;
        ASSERT_TRUE(f.create(source));
        ASSERT_TRUE(f.loadMaster(db));
        addInstallation(db, 3, QStringLiteral("Pirmas"));
        addUnusualValues(db, 1);
        addInstallation(db, 7, QStringLiteral("Antras"));
        ASSERT_TRUE(f.save(db));
        ASSERT_TRUE(f.savePanelImage(db.master().rowId(0), image));
    }
    // The server already has an installation with _ID 1: the copied one moves above every _ID in use.
    const QString server = cluster->newDatabase();
    {
        Database db;
        DatabaseFile f;
        ASSERT_TRUE(f.create(server));
        ASSERT_TRUE(f.loadMaster(db));
        addInstallation(db, 1, QStringLiteral("Kitas"));
        ASSERT_TRUE(f.save(db));
    }

    e2e::Sandbox box;
    e2e::RunResult r = box.qorctlRaw({QStringLiteral("copy"), QStringLiteral("--from"), source, QStringLiteral("--to"), server});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("1 -> 3\n2 -> 2"));

    const QMap<int, QStringList> original = installationsById(source);
    const QMap<int, QStringList> onServer = installationsById(server);
    ASSERT_EQ(onServer.keys(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(differences(onServer[3], original[1]), "");
    EXPECT_EQ(differences(onServer[2], original[2]), "");
    EXPECT_GT(onServer[3].filter(QStringLiteral("CDSet_Log#")).size(), 3);

    // Back to a new file, one installation only.
    const QString back = dir.filePath(QStringLiteral("back.cds"));
    r = box.qorctlRaw({QStringLiteral("copy"), QStringLiteral("--from"), server, QStringLiteral("--to"), back,
                       QStringLiteral("--installation"), QStringLiteral("3")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QMap<int, QStringList> inFile = installationsById(back);
    ASSERT_EQ(inFile.keys(), QList<int>{3});
    EXPECT_EQ(differences(inFile[3], original[1]), "");
    Database db;
    DatabaseFile f;
    ASSERT_TRUE(f.open(back));
    ASSERT_TRUE(f.loadMaster(db));
    EXPECT_EQ(storedImage(f, db.master().rowId(0)).blocks, image.blocks);

    // A source that does not exist stops before anything is written.
    r = box.qorctlRaw({QStringLiteral("copy"), QStringLiteral("--from"), dir.filePath("none.cds"), QStringLiteral("--to"), server});
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(installationsById(server).size(), 3);
}
