// The panel image's bookkeeping table in the database file: kept per installation beside the program
// tables, created on first use in files that lack it, gone with its installation, read with bounds.
#include "DatabaseFileTestSupport.h"

#include "data/DatabaseFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

namespace
{

// Builds on NewFileFixture and saves two installations (models 3 and 7) to the file, so both have
// master rows and row IDs before any image is stored.
struct PanelImageFile : NewFileFixture {
    void SetUp() override
    {
        NewFileFixture::SetUp();
        // Stops here if the base setup failed, because an ASSERT there returns only from the base
        // SetUp.
        ASSERT_FALSE(HasFatalFailure());
        addInstallation(db, 3, QStringLiteral("Pirmas"));
        addInstallation(db, 7, QStringLiteral("Antras"));
        ASSERT_TRUE(file.save(db));
    }

    // Two blocks keyed by pairs. The second block is 128 zero bytes followed by one fill byte, so
    // images made with different fills differ in content.
    static PanelImage sample(char fill)
    {
        PanelImage image;
        image.blocks.insert({29, 0}, QByteArray(64, fill));
        image.blocks.insert({24, 15}, QByteArray(128, '\0') + QByteArray(1, fill));
        image.model = 3;
        image.firmware = QStringLiteral("Ver. FW: 1.02 HW: 2");
        image.time = QDateTime(QDate(2026, 12, 13), QTime(2, 40, 5), Qt::UTC);
        return image;
    }
};

} // namespace

TEST_F(PanelImageFile, ImageIsKeptPerInstallationAndTheFileStaysReadable)
{
    const RowId first = db.master().rowId(0);
    const RowId second = db.master().rowId(1);
    EXPECT_TRUE(storedImage(file, first).isEmpty()) << "a file made before the table has no image";
    // Nothing has created the bookkeeping table yet.
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM sqlite_master WHERE name='__panel_image'"), "0");

    // The first image save creates the table in a file that lacks it.
    ASSERT_TRUE(file.savePanelImage(first, sample('a'))) << file.errorText().toStdString();
    ASSERT_TRUE(file.savePanelImage(second, sample('b')));
    PanelImage replaced = sample('c');
    replaced.blocks.remove({24, 15});
    // Saving again for the same installation replaces its image: after reopening, only replaced's
    // single block comes back.
    ASSERT_TRUE(file.savePanelImage(first, replaced));
    qint64 saves = 0;
    // The save counter is read before closing, so it can be compared after the reopen.
    ASSERT_TRUE(file.fileGeneration(saves));
    file.close();

    // The program tables are as they were; the bookkeeping table is plain SQL for other tools.
    EXPECT_EQ(sqlScalar(path, "SELECT count(*) FROM __panel_image WHERE installation=(SELECT __row FROM "
                              "CDSet_Vardex WHERE _ID=2)"),
              "2");
    // The file passes the check with the extra table in it.
    EXPECT_EQ(DatabaseFile::check(path), DatabaseFile::Error::None);
    Database again;
    DatabaseFile reopened;
    ASSERT_TRUE(reopened.open(path)) << reopened.errorText().toStdString();
    ASSERT_TRUE(reopened.loadMaster(again));
    qint64 savesNow = 0;
    ASSERT_TRUE(reopened.fileGeneration(savesNow));
    EXPECT_EQ(savesNow, saves) << "storing an image is not a save of the installations";
    const PanelImage back = storedImage(reopened, first);
    EXPECT_EQ(back.blocks, replaced.blocks);
    EXPECT_EQ(back.model, 3);
    EXPECT_EQ(back.firmware, replaced.firmware);
    EXPECT_EQ(back.time, replaced.time);
    EXPECT_EQ(storedImage(reopened, second).blocks, sample('b').blocks);

    // Deleting an installation deletes its image, and only its.
    ASSERT_TRUE(again.master().remove(0));
    // Master row 0 was removed before this save; saving drops that installation's image and keeps
    // the other's two blocks.
    ASSERT_TRUE(reopened.save(again));
    EXPECT_TRUE(storedImage(reopened, first).isEmpty());
    EXPECT_EQ(storedImage(reopened, second).blocks.size(), 2);
}

TEST_F(PanelImageFile, ADamagedTableIsReadWithinBounds)
{
    const RowId first = db.master().rowId(0);
    ASSERT_TRUE(file.savePanelImage(first, sample('a')));
    // Damages the step-29 row directly with SQL, giving it a blob of a million zero bytes and an
    // out-of-range model.
    ASSERT_TRUE(sqlExec(path, QStringLiteral("UPDATE __panel_image SET bytes=zeroblob(1000000), model=99999999 "
                                             "WHERE step=29")));
    const PanelImage image = storedImage(file, first);
    ASSERT_EQ(image.blocks.size(), 2);
    // The block is cut to at most 1025 bytes, yet stays longer than 255 bytes.
    EXPECT_LE(image.blocks.value({29, 0}).size(), 1025) << "an overlong block is cut, never read whole";
    EXPECT_GT(image.blocks.value({29, 0}).size(), 255) << "and stays too long for the image checks to accept";
}
