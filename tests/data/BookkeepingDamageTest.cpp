// Damage to what the file keeps beside the program tables: a panel image table that cannot be read and a
// save counter that cannot be read fail with SQLite's reason, never read as "no image" or as save 0.
#include "DatabaseFileTestSupport.h"

#include "data/DatabaseFile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

namespace
{

struct BookkeepingDamage : NewFileFixture {
    void SetUp() override
    {
        NewFileFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        addInstallation(db, 3, QStringLiteral("Pirmas"));
        ASSERT_TRUE(file.save(db));
        image.blocks.insert({29, 0}, QByteArray(64, 'a'));
        image.model = 3;
        ASSERT_TRUE(file.savePanelImage(db.master().rowId(0), image)) << file.errorText().toStdString();
    }

    // Overwrites bytes of the file as a failing disk or another tool would.
    bool overwrite(qint64 offset, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::ReadWrite) && f.seek(offset) && f.write(bytes) == bytes.size();
    }

    PanelImage image;
};

} // namespace

TEST_F(BookkeepingDamage, ADamagedPanelImageTableIsAnErrorNotAMissingImage)
{
    const RowId first = db.master().rowId(0);
    const qint64 pageSize = sqlScalar(path, QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 root =
        sqlScalar(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='__panel_image'")).toLongLong();
    ASSERT_GT(pageSize, 0);
    ASSERT_GT(root, 1);
    file.close();
    ASSERT_TRUE(overwrite((root - 1) * pageSize, QByteArray(int(pageSize), '\xff')));

    // The program tables are whole: the file opens and its installations are there.
    auto r = reopen();
    ASSERT_EQ(r->db.master().count(), 1);
    PanelImage read;
    read.blocks.insert({1, 1}, QByteArray("left over"));
    EXPECT_FALSE(r->file.loadPanelImage(first, read)) << "a damaged table read as no image";
    EXPECT_TRUE(read.isEmpty()) << "nothing of a failed read is handed on";
    EXPECT_TRUE(r->file.errorText().contains(QStringLiteral("malformed"))) << r->file.errorText().toStdString();
    EXPECT_TRUE(r->file.errorText().contains(QStringLiteral("__panel_image"))) << r->file.errorText().toStdString();
}

TEST_F(BookkeepingDamage, ASaveCounterThatCannotBeReadIsAnErrorNotSaveZero)
{
    qint64 saves = 0;
    ASSERT_TRUE(file.fileGeneration(saves)) << file.errorText().toStdString();
    ASSERT_GT(saves, 0);
    // The header no longer says SQLite; a new change counter makes the open connection read it again.
    ASSERT_TRUE(overwrite(0, QByteArray("not a database\0\0", 16)));
    ASSERT_TRUE(overwrite(24, QByteArray("\x7f\x7f\x7f\x7f", 4)));

    qint64 now = -1;
    EXPECT_FALSE(file.fileGeneration(now)) << "read as save " << now;
    EXPECT_EQ(now, -1) << "nothing of a failed read is handed on";
    EXPECT_TRUE(file.errorText().contains(QStringLiteral("not a database"))) << file.errorText().toStdString();
    // Restoring unsaved edits builds on the counter: it fails with the reason too.
    EXPECT_FALSE(file.restorePending(db, file.pendingChanges(db)));
    EXPECT_TRUE(file.errorText().contains(QStringLiteral("not a database"))) << file.errorText().toStdString();
}
