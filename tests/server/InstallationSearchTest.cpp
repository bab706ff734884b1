// Finding installations by a field's value, on both back ends: one statement to the store finds the
// installation's own fields and nested rows at any depth, values compare as the program shows them,
// and installations held in memory are searched as the user sees them (edits not saved, deletions).
#include "PgTestCluster.h"
#include "common/QtPrinters.h"
#include "data/DatabaseFileTestSupport.h"
#include "e2e/E2eSupport.h"

#include "data/DatabaseFile.h"
#include "data/InstallationSearch.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

namespace
{

enum class Backend { File, Server };

constexpr const char* kNumber = "0123456789";

struct InstallationSearch : ::testing::TestWithParam<Backend> {
    QTemporaryDir dir;
    QString location;
    std::unique_ptr<OpenedStore> store;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (GetParam() == Backend::Server) {
            QOR_REQUIRE_PG_CLUSTER(cluster);
            location = cluster->newDatabase();
            ASSERT_FALSE(location.isEmpty());
        } else {
            location = dir.filePath(QStringLiteral("KVardex.cds"));
        }
        Database db;
        DatabaseFile file;
        ASSERT_TRUE(file.create(location)) << file.errorText().toStdString();
        ASSERT_TRUE(file.loadMaster(db));
        // 1: model 3, the number as its remote-management number and in two phone rows.
        addInstallation(db, 3, QStringLiteral("Pirmas"));
        Table& m = db.master();
        m.setValue(m.current(), u"_TelTelegestione", QString::fromLatin1(kNumber));
        Table& phones = db.table(u"CDSet_Phone");
        phones.setValue(phones.findById(2), u"_Tel", QString::fromLatin1(kNumber));
        phones.setValue(phones.findById(5), u"_Tel", QString::fromLatin1(kNumber));
        Table& outputs = db.table(u"CDSet_Uscite");
        outputs.setValue(outputs.findById(1), u"_FunzioneUscita", QStringLiteral("Telefono linijos dingimas"));
        m.setValue(m.current(), u"_IndirizzoCliente", QStringLiteral("Vilniaus g. 1"));
        // 2: model 7, the number in one phone row, a partition's input named.
        addInstallation(db, 7, QStringLiteral("Antras"));
        phones.setValue(phones.findById(1), u"_Tel", QString::fromLatin1(kNumber));
        Table& partitions = db.table(u"CDSet_Parziali");
        partitions.setCurrent(partitions.findById(1));
        Table& zones = db.table(u"CDSet_Zone");
        zones.setValue(zones.findById(3), u"_Nome", QStringLiteral("Durys"));
        db.table(u"CDSet_ParVari").setValue(0, u"_Lunghezza_codici", 1);
        // 3: model 3, another number; the output function as model 7's list would not offer it.
        addInstallation(db, 3, QStringLiteral("Trecias"));
        m.setValue(m.current(), u"_TelTelegestione", QStringLiteral("0987"));
        m.setValue(m.current(), u"_IndirizzoCliente", QStringLiteral("Kauno g. 2"));
        ASSERT_TRUE(file.save(db)) << file.errorText().toStdString();
        file.close();
        store = openStore(location);
    }

    // "ID:path,path" per installation found.
    QStringList find(const QString& assignment)
    {
        QString why;
        const auto search = parseFieldSearch(assignment, &why);
        EXPECT_TRUE(search.has_value()) << why.toStdString();
        if (!search)
            return {QStringLiteral("refused: ") + why};
        QList<FoundInstallation> found;
        EXPECT_TRUE(findInstallations(store->file, store->db, *search, found, &why)) << why.toStdString();
        QStringList out;
        for (const FoundInstallation& f : found) {
            QStringList paths;
            for (const FoundPlace& p : f.places)
                paths << p.path;
            out << QStringLiteral("%1:%2").arg(f.id).arg(paths.join(u','));
        }
        return out;
    }
};

} // namespace

TEST_P(InstallationSearch, FindsTheValueWhereverTheProgramShowsIt)
{
    const struct {
        const char* assignment;
        QStringList expected;
    } cases[] = {
        {"_TelTelegestione=0123456789", {"1:_TelTelegestione"}},
        {"CDSet_Phone._Tel=0123456789", {"1:CDSet_Phone[2]._Tel,CDSet_Phone[5]._Tel", "2:CDSet_Phone[1]._Tel"}},
        // The table by its nested field, the field by its caption, surrounding blanks.
        {"_Phone._Tel= 0123456789 ", {"1:CDSet_Phone[2]._Tel,CDSet_Phone[5]._Tel", "2:CDSet_Phone[1]._Tel"}},
        {"NUMERIAI=0123456789", {"1:CDSet_Phone[2]._Tel,CDSet_Phone[5]._Tel", "2:CDSet_Phone[1]._Tel"}},
        // A whole text, letters in either case; part of a text is not the value.
        {"_nomecliente=ANTRAS", {"2:_NomeCliente"}},
        {"_NomeCliente=Antr", {}},
        // Two levels down.
        {"CDSet_Zone._Nome=durys", {"2:CDSet_Parziali[1].CDSet_Zone[3]._Nome"}},
        // A choice by its text, an integer choice by its text or the number it stores.
        {"CDSet_Uscite._FunzioneUscita=telefono linijos dingimas", {"1:CDSet_Uscite[1]._FunzioneUscita"}},
        {"CDSet_ParVari._Lunghezza_codici=xxxx", {"2:CDSet_ParVari[1]._Lunghezza_codici"}},
        {"CDSet_ParVari._Lunghezza_codici=1", {"2:CDSet_ParVari[1]._Lunghezza_codici"}},
        // Nothing held.
        {"_IndirizzoCliente=", {"2:_IndirizzoCliente"}},
        {"_TelTelegestione=5555", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(QString::fromLatin1(c.assignment)), c.expected) << c.assignment;
}

TEST_P(InstallationSearch, InstallationsInMemoryAreSearchedAsTheUserSeesThem)
{
    Database& db = store->db;
    // An unsaved edit in one installation, an unsaved deletion of another's phone row, a new one not saved.
    ASSERT_TRUE(store->file.openInstallation(db, 2));
    db.master().setValue(2, u"_TelTelegestione", QString::fromLatin1(kNumber));
    ASSERT_TRUE(store->file.openInstallation(db, 1));
    Table& phones = db.table(u"CDSet_Phone");
    ASSERT_TRUE(phones.remove(phones.findById(1)));
    addInstallation(db, 5, QStringLiteral("Ketvirtas"));
    db.table(u"CDSet_Phone").setValue(0, u"_Tel", QString::fromLatin1(kNumber));

    EXPECT_EQ(find(QStringLiteral("_TelTelegestione=0123456789")), (QStringList{"1:_TelTelegestione", "3:_TelTelegestione"}));
    EXPECT_EQ(find(QStringLiteral("CDSet_Phone._Tel=0123456789")),
              (QStringList{"1:CDSet_Phone[2]._Tel,CDSet_Phone[5]._Tel", "4:CDSet_Phone[1]._Tel"}));

    // A deleted installation is gone from the answer before the deletion is saved.
    ASSERT_TRUE(db.master().remove(0));
    EXPECT_EQ(find(QStringLiteral("_TelTelegestione=0123456789")), QStringList{"3:_TelTelegestione"});
}

TEST_P(InstallationSearch, QorctlFindAnswersTheSameFromEitherStore)
{
    e2e::Sandbox box;
    e2e::RunResult r = box.qorctlRaw({QStringLiteral("--db"), location, QStringLiteral("find"),
                                      QStringLiteral("CDSet_Phone._Tel=0123456789")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("1\tPirmas\tCDSet_Phone[2]._Tel, CDSet_Phone[5]._Tel\n2\tAntras\tCDSet_Phone[1]._Tel\n"));
    r = box.qorctlRaw({QStringLiteral("--db"), location, QStringLiteral("find"), QStringLiteral("_TelTelegestione=1")});
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, InstallationSearch, ::testing::Values(Backend::File, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>& i) {
                             return i.param == Backend::File ? "File" : "Server";
                         });
