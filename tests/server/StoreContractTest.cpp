// The database contract, run against both back ends (an SQLite file and a PostgreSQL server): what a save
// writes is what a reopen gives back field by field; a save writes only what changed; installations load
// on demand and unsaved edits survive switching; a deleted installation leaves no row behind; panel images
// are kept per installation; edits made on an older state are laid over a newer one; bookkeeping that
// cannot be read (a renamed column, a server's missing save counter) is an error with its reason.
#include "PgTestCluster.h"
#include "data/DatabaseFileTestSupport.h"

#include "data/DatabaseFile.h"

#include <QTemporaryDir>
#include <limits>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

namespace
{

enum class Backend { File, Server };

struct StoreContract : ::testing::TestWithParam<Backend> {
    QTemporaryDir dir;
    QString location;
    PgTestCluster* cluster = nullptr;
    Database db;
    DatabaseFile file;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (GetParam() == Backend::Server) {
            QOR_REQUIRE_PG_CLUSTER(c);
            cluster = c;
            location = cluster->newDatabase();
            ASSERT_FALSE(location.isEmpty());
        } else {
            location = dir.filePath(QStringLiteral("KVardex.cds"));
        }
        ASSERT_TRUE(file.create(location)) << file.errorText().toStdString();
        ASSERT_TRUE(file.loadMaster(db));
    }

    // SQL on the store behind the program's back, as another tool would run it.
    QStringList column(const QString& sql)
    {
        return cluster ? cluster->column(PgTestCluster::databaseOf(location), sql) : sqlColumn(location, sql);
    }
    QString scalar(const QString& sql)
    {
        const QStringList c = column(sql);
        return c.isEmpty() ? QString() : c.front();
    }
    bool exec(const QString& sql)
    {
        return cluster ? cluster->exec(sql, PgTestCluster::databaseOf(location)) : sqlExec(location, sql);
    }

    void buildTwo() { addTwoInstallations(db); }

    // Reopens the store in a database of its own; the first program goes first unless it stays, as a second
    // user's would (on a server it holds what it has open).
    std::unique_ptr<OpenedStore> reopen(bool keepFirst = false)
    {
        if (!keepFirst)
            file.close();
        return openStore(location);
    }
};

// What only a server keeps in tables of its own.
struct ServerStoreContract : StoreContract {
};

} // namespace

TEST_P(StoreContract, SaveAndReopenGiveBackEveryTableFieldByField)
{
    buildTwo();
    const QList<QStringList> before = dumpAll(db);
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
    // The layout other tools read: one row per installation with a NULL owner, positions from 0.
    EXPECT_EQ(scalar("SELECT count(*) FROM \"CDSet_Vardex\" WHERE \"__parent\" IS NULL"), "2");
    EXPECT_EQ(column("SELECT \"_Nome\" FROM \"CDSet_Ingressi\" WHERE \"__parent\"=(SELECT \"__row\" FROM "
                     "\"CDSet_Vardex\" WHERE \"_ID\"=1) ORDER BY \"__pos\" LIMIT 3"),
              (QStringList{"FRONT 1", "ZONA 1", "ZONA 2"}));
}

TEST_P(StoreContract, SaveWritesOnlyWhatChangedAndKeepsPositions)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    // Another tool changes a row the program does not touch: a changes-only save must leave it alone.
    ASSERT_TRUE(exec("UPDATE \"CDSet_Utenti\" SET \"_Nome\"='OUTSIDE' WHERE \"_ID\"=5"));

    ASSERT_TRUE(file.openInstallation(db, 0));
    Table& inputs = db.table(u"CDSet_Ingressi");
    inputs.setValue(3, u"_Nome", QStringLiteral("EDITED"));
    inputs.remove(1);
    Table& log = db.table(u"CDSet_Log");
    log.appendWithId(9);
    log.setValue(log.current(), u"_DataOra1", QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();

    EXPECT_EQ(column("SELECT DISTINCT \"_Nome\" FROM \"CDSet_Utenti\" WHERE \"_ID\"=5"), QStringList{"OUTSIDE"});
    const QString inst1 = "WHERE \"__parent\"=(SELECT \"__row\" FROM \"CDSet_Vardex\" WHERE \"_ID\"=1) ";
    EXPECT_EQ(column("SELECT \"_Nome\" FROM \"CDSet_Ingressi\" " + inst1 + "ORDER BY \"__pos\" LIMIT 3"),
              (QStringList{"FRONT 1", "ZONA 2", "EDITED"}));
    EXPECT_EQ(column("SELECT coalesce(CAST(\"_ID\" AS TEXT),'-') FROM \"CDSet_Log\" " + inst1 + "ORDER BY \"__pos\""),
              (QStringList{"4", "9", "3", "2", "1"}));
    auto r = reopen();
    r->file.openInstallation(r->db, 0);
    EXPECT_EQ(dumpInstallation(r->db, 0), dumpInstallation(db, 0));
}

TEST_P(StoreContract, InstallationsLoadOnDemandAndUnsavedEditsSurviveSwitching)
{
    buildTwo();
    addInstallation(db, 1, QStringLiteral("Trecias"));
    ASSERT_TRUE(file.save(db));

    auto r = reopen();
    EXPECT_EQ(r->file.loadedCount(), 1);
    r->db.master().setCurrent(1);
    EXPECT_TRUE(r->file.isLoaded(r->db.master().rowId(1)));
    EXPECT_EQ(r->file.loadedCount(), 1) << "the clean installation left behind is dropped";
    r->db.table(u"CDSet_Utenti").setValue(0, u"_Nome", QStringLiteral("NOT SAVED YET"));
    ASSERT_TRUE(r->file.openInstallation(r->db, 2));
    EXPECT_EQ(r->file.loadedCount(), 2);
    ASSERT_TRUE(r->file.openInstallation(r->db, 1));
    EXPECT_EQ(r->db.table(u"CDSet_Utenti").text(0, u"_Nome"), QStringLiteral("NOT SAVED YET"));
    ASSERT_TRUE(r->file.openInstallation(r->db, 2));
    r->db.table(u"CDSet_Phone").appendWithId(9);
    ASSERT_TRUE(r->file.save(r->db)) << r->file.errorText().toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM \"CDSet_Phone\""), "25");
    EXPECT_EQ(scalar("SELECT count(*) FROM \"CDSet_Utenti\" WHERE \"_Nome\"='NOT SAVED YET'"), "1");
}

TEST_P(StoreContract, DeletingAnInstallationNotLoadedLeavesNoRowBehind)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    PanelImage image;
    image.blocks.insert({29, 0}, QByteArray(64, 'x'));
    ASSERT_TRUE(file.savePanelImage(db.master().rowId(1), image)) << file.errorText().toStdString();

    auto r = reopen();
    ASSERT_FALSE(r->file.isLoaded(r->db.master().rowId(1)));
    ASSERT_TRUE(r->db.master().remove(1));
    ASSERT_TRUE(r->file.save(r->db)) << r->file.errorText().toStdString();
    EXPECT_EQ(column("SELECT \"_ID\" FROM \"CDSet_Vardex\""), QStringList{"1"});
    EXPECT_EQ(scalar("SELECT count(*) FROM \"CDSet_Log\""), "4");
    EXPECT_EQ(scalar("SELECT count(*) FROM \"__panel_image\""), "0");
    EXPECT_EQ(column("SELECT DISTINCT \"installation\" FROM \"__history\""),
              QStringList{QString::number(r->db.master().rowId(0))})
        << "the history goes with its installation";
    for (const TableDef& def : schemaTables()) {
        if (def.parent.isEmpty())
            continue;
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"__parent\" NOT IN (SELECT \"__row\" FROM \"%2\")")
                             .arg(def.name, def.parent)),
                  "0")
            << def.name.toStdString();
    }
}

TEST_P(StoreContract, TheHistoryGoesBackToAnEntryWithEveryRowOfThen)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    const RowId first = db.master().rowId(0);
    ASSERT_TRUE(file.openInstallation(db, 0));
    const QStringList atFirst = dumpInstallation(db, 0);
    db.master().setValue(0, u"_NomeCliente", QStringLiteral("Pakeistas"));
    Table& areas = db.table(u"CDSet_Parziali");
    areas.remove(areas.findById(2));
    Table& log = db.table(u"CDSet_Log");
    log.setValue(log.appendWithId(8), u"_Arg1", QStringLiteral("naujas"));
    ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();
    ASSERT_NE(dumpInstallation(db, 0), atFirst);

    ASSERT_TRUE(file.restoreInstallation(db, first, 1)) << file.errorText().toStdString();
    ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();
    auto r = reopen();
    const int pos = r->db.master().positionOf(first);
    ASSERT_TRUE(r->file.openInstallation(r->db, pos));
    EXPECT_EQ(dumpInstallation(r->db, pos), atFirst);
    std::vector<HistoryEntry> entries;
    ASSERT_TRUE(r->file.readHistory(first, 0, std::numeric_limits<qint64>::max(), false, entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, historykind::kCreate);
    EXPECT_EQ(entries[2].kind, historykind::kRestore);
    // On a server the login is named beside the person.
    EXPECT_EQ(entries[2].who.contains(QStringLiteral("(login ")), GetParam() == Backend::Server)
        << entries[2].who.toStdString();
}

TEST_P(StoreContract, PanelImagesAreKeptPerInstallation)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    PanelImage a;
    a.blocks.insert({29, 0}, QByteArray(64, 'a'));
    a.blocks.insert({24, 15}, QByteArray(128, '\0') + QByteArray(1, 'a'));
    a.model = 3;
    a.firmware = QStringLiteral("Ver. FW: 1.02 HW: 2");
    a.time = QDateTime(QDate(2026, 12, 13), QTime(2, 40, 5), Qt::UTC);
    PanelImage b = a;
    b.blocks.remove({24, 15});
    b.model = 7;
    ASSERT_TRUE(file.savePanelImage(db.master().rowId(0), a)) << file.errorText().toStdString();
    ASSERT_TRUE(file.savePanelImage(db.master().rowId(1), b));
    auto r = reopen();
    const PanelImage ra = storedImage(r->file, r->db.master().rowId(0));
    const PanelImage rb = storedImage(r->file, r->db.master().rowId(1));
    EXPECT_EQ(ra.blocks, a.blocks);
    EXPECT_EQ(ra.firmware, a.firmware);
    EXPECT_EQ(ra.time, a.time);
    EXPECT_EQ(rb.blocks, b.blocks);
    EXPECT_EQ(rb.model, 7);
}

// Templates are shared by everyone using the store, one per name; a store laid out before them has none.
TEST_P(StoreContract, TemplatesAreSharedOnePerName)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    std::vector<TemplateRecord> none;
    ASSERT_TRUE(file.loadTemplates(none)) << file.errorText().toStdString();
    EXPECT_TRUE(none.empty());
    TemplateRecord t;
    t.name = QStringLiteral("Biurai 'A'");
    t.model = 3;
    t.values = R"({"CDSet_ParVari[1]._TempoSirena":120})";
    ASSERT_TRUE(file.saveTemplate(t)) << file.errorText().toStdString();
    t.values = R"({"CDSet_ParVari[1]._TempoSirena":90})";
    ASSERT_TRUE(file.saveTemplate(t));

    auto other = reopen(true);
    std::vector<TemplateRecord> seen;
    ASSERT_TRUE(other->file.loadTemplates(seen)) << other->file.errorText().toStdString();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, t.name);
    EXPECT_EQ(seen[0].model, 3);
    EXPECT_EQ(seen[0].values, t.values);
    EXPECT_FALSE(seen[0].savedBy.isEmpty());
    EXPECT_TRUE(seen[0].savedAt.isValid());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"__template\"")), QStringLiteral("1"));

    // Laid out before templates: none, and the first one saved makes the table.
    other.reset();
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE \"__template\"")));
    ASSERT_TRUE(file.loadTemplates(seen)) << file.errorText().toStdString();
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(file.saveTemplate(t)) << file.errorText().toStdString();
    ASSERT_TRUE(file.loadTemplates(seen));
    EXPECT_EQ(seen.size(), 1u);
}

// A bookkeeping column renamed by another tool is an error that names it: never read as text (SQLite takes
// an unknown double-quoted name for a string) nor as "no image"; the image stays as it was.
TEST_P(StoreContract, ARenamedPanelImageColumnIsAnErrorNamingIt)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    const RowId first = db.master().rowId(0);
    PanelImage image;
    image.blocks.insert({29, 0}, QByteArray(64, 'a'));
    image.model = 3;
    ASSERT_TRUE(file.savePanelImage(first, image)) << file.errorText().toStdString();
    for (const char* column : {"bytes", "installation", "step", "model"}) {
        SCOPED_TRACE(column);
        const QString name = QString::fromLatin1(column);
        ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE \"__panel_image\" RENAME COLUMN \"%1\" TO \"%1_old\"").arg(name)));
        PanelImage read;
        EXPECT_FALSE(file.loadPanelImage(first, read)) << "read as " << read.blocks.size() << " blocks";
        EXPECT_TRUE(read.isEmpty());
        EXPECT_TRUE(file.errorText().contains(name)) << file.errorText().toStdString();
        EXPECT_FALSE(file.savePanelImage(first, image));
        EXPECT_TRUE(file.errorText().contains(name)) << file.errorText().toStdString();
        ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE \"__panel_image\" RENAME COLUMN \"%1_old\" TO \"%1\"").arg(name)));
        EXPECT_EQ(storedImage(file, first).blocks, image.blocks);
    }
}

// The save counter tells a save whether someone else saved since. When it cannot be read, what builds on
// it fails with the reason: taken as 0, a save would think nobody saved.
// (A file's counter is in its header: BookkeepingDamage in the file tests damages that.)
TEST_P(ServerStoreContract, ASaveCounterThatCannotBeReadFailsWithItsReason)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    struct Case {
        const char* what;
        QString damage;
        QString repair; // %1: the counter as it was
        QString reason;
    };
    const Case cases[] = {
        {"the counter's row deleted", QStringLiteral("DELETE FROM \"__meta\" WHERE \"key\" = 'generation'"),
         QStringLiteral("INSERT INTO \"__meta\" VALUES ('generation', %1)"), QStringLiteral("save counter")},
        {"its column renamed", QStringLiteral("ALTER TABLE \"__meta\" RENAME COLUMN \"value\" TO \"value_old\""),
         QStringLiteral("ALTER TABLE \"__meta\" RENAME COLUMN \"value_old\" TO \"value\" -- %1"),
         QStringLiteral("value")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(file.openInstallation(db, 0));
        db.table(u"CDSet_Ingressi").setValue(0, u"_Nome", QString::fromLatin1(c.what).left(16));
        const QString was = scalar(QStringLiteral("SELECT \"value\" FROM \"__meta\" WHERE \"key\" = 'generation'"));
        ASSERT_TRUE(exec(c.damage));

        qint64 saves = -1;
        EXPECT_FALSE(file.fileGeneration(saves)) << "read as save " << saves;
        EXPECT_TRUE(file.errorText().contains(c.reason)) << file.errorText().toStdString();
        EXPECT_FALSE(file.save(db)) << "saved without knowing who saved before";
        EXPECT_TRUE(file.errorText().contains(c.reason)) << file.errorText().toStdString();
        DatabaseFile other;
        EXPECT_FALSE(other.open(location));
        EXPECT_TRUE(other.errorText().contains(c.reason)) << other.errorText().toStdString();

        ASSERT_TRUE(exec(c.repair.arg(was)));
        EXPECT_TRUE(file.save(db)) << "the edits wait for the repair: " << file.errorText().toStdString();
    }
}

TEST_P(StoreContract, EditsOnAnOlderStateAreLaidOverTheNewerOne)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    // Two programs read the same state; the first adds an installation and saves.
    auto other = reopen(true);
    addInstallation(other->db, 1, QStringLiteral("Kito"));
    ASSERT_TRUE(other->file.save(other->db)) << other->file.errorText().toStdString();
    // The second, still on the older state, adds one too: its new rows took the same keys.
    addInstallation(db, 2, QStringLiteral("Mano"));
    ASSERT_FALSE(file.save(db));
    EXPECT_EQ(file.error(), DatabaseFile::Error::Conflict);
    ASSERT_TRUE(file.restorePending(db, file.pendingChanges(db))) << file.errorText().toStdString();
    ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();

    EXPECT_EQ(column("SELECT \"_NomeCliente\" || ':' || \"_ID\" FROM \"CDSet_Vardex\" ORDER BY \"_ID\""),
              (QStringList{"Pirmas:1", "Antras:2", "Kito:3", "Mano:4"}));
    auto r = reopen();
    for (int i = 2; i < 4; ++i) {
        const int inputs = dumpInstallation(r->db, i).filter(QStringLiteral("CDSet_Ingressi#")).size();
        EXPECT_GT(inputs, 0) << "installation " << i << " has its rows";
    }
}

TEST_P(StoreContract, TheRegisterReadsItsColumnsAndNothingElseOfAMasterRowIsLost)
{
    buildTwo();
    ASSERT_TRUE(file.save(db));
    const QList<QStringList> before = dumpAll(db);
    const QString second = "WHERE \"_ID\"=2";

    // Opening reads the register's columns of every installation and the current one whole.
    auto r = reopen();
    Table& m = r->db.master();
    const RowId current = m.rowId(m.current());
    const RowId other = m.rowId(m.current() == 0 ? 1 : 0);
    const int otherPos = m.positionOf(other);
    EXPECT_TRUE(r->file.holdsWhole(current));
    EXPECT_FALSE(r->file.holdsWhole(other));
    EXPECT_EQ(m.text(otherPos, u"_NomeCliente"), QStringLiteral("Antras"));
    EXPECT_FALSE(m.text(otherPos, u"_Nota").isEmpty()) << "the register window shows the notes";

    // An edit of a row read in part, without opening it, reads the rest first and saves it whole.
    ASSERT_TRUE(m.setValue(otherPos, u"_NomeCliente", QStringLiteral("Pervadintas")));
    EXPECT_TRUE(r->file.holdsWhole(other));
    ASSERT_TRUE(r->file.save(r->db)) << r->file.errorText().toStdString();
    EXPECT_EQ(scalar("SELECT \"_NomeSistema\" FROM \"CDSet_Vardex\" " + second), QStringLiteral("Sistema \u0105\u010D\u0119 2"));

    // Others change a column the register does not show; the list follows them, and opening the
    // installation shows their value rather than one kept from before.
    if (GetParam() == Backend::Server) {
        ASSERT_TRUE(r->file.openInstallation(r->db, otherPos));
        ASSERT_TRUE(r->file.openInstallation(r->db, m.positionOf(current)));
        ASSERT_TRUE(exec("UPDATE \"CDSet_Vardex\" SET \"_NomeSistema\"='KITO', \"_NomeCliente\"='Kito' " + second));
        ASSERT_TRUE(r->file.refreshMaster(r->db)) << r->file.errorText().toStdString();
        EXPECT_EQ(m.text(m.positionOf(other), u"_NomeCliente"), QStringLiteral("Kito"));
        ASSERT_TRUE(r->file.openInstallation(r->db, m.positionOf(other)));
        EXPECT_EQ(m.currentValue(u"_NomeSistema").toString(), QStringLiteral("KITO"));
    }

    // Two installations with one _ID: the one renumbered is saved whole.
    ASSERT_TRUE(exec("UPDATE \"CDSet_Vardex\" SET \"_ID\"=1 " + second));
    r.reset(); // lets go of what it has open
    auto again = reopen();
    ASSERT_TRUE(again->file.save(again->db)) << again->file.errorText().toStdString();
    EXPECT_EQ(column("SELECT \"_ID\" FROM \"CDSet_Vardex\" ORDER BY \"_ID\""), (QStringList{"1", "2"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM \"CDSet_Vardex\" WHERE \"_NomeSistema\" IS NULL"), "0");
    const QStringList first = dumpInstallation(again->db, 0);
    EXPECT_EQ(first, before[0]);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::Values(Backend::File, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>& instance) {
                             return instance.param == Backend::File ? std::string("File") : std::string("Server");
                         });
INSTANTIATE_TEST_SUITE_P(Backends, ServerStoreContract, ::testing::Values(Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>&) { return std::string("Server"); });
