// What happens to unsaved changes when the workspace goes: the desktop program's data module writes
// them, qorctl's session leaves the file as its commands saved it.
#include "core/DataModule.h"
#include "core/Workspace.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;

namespace {

struct WorkspaceExitTest : ::testing::Test {
    QTemporaryDir dir;
    Settings settings{dir.filePath(QStringLiteral("settings.ini"))};

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(dir.isValid());
    }

    // A new empty database file.
    QString newFile(const QString& name)
    {
        const QString path = dir.filePath(name);
        Workspace maker(settings, Workspace::OnExit::LeaveUnsaved);
        EXPECT_TRUE(maker.registry().file().create(path)) << maker.errorText().toStdString();
        return path;
    }

    // Opens the file and adds an installation without saving it.
    static void addUnsaved(Register& reg, const QString& path)
    {
        ASSERT_TRUE(reg.openFile(path)) << reg.errorText().toStdString();
        ASSERT_GE(reg.createInstallation(1), 0) << reg.errorText().toStdString();
        ASSERT_TRUE(reg.database().hasChanges());
    }

    int installationsOnDisk(const QString& path)
    {
        Workspace reader(settings, Workspace::OnExit::LeaveUnsaved);
        EXPECT_TRUE(reader.registry().openFile(path)) << reader.errorText().toStdString();
        return reader.installationCount();
    }
};

TEST_F(WorkspaceExitTest, UnsavedChangesAreWrittenOnlyWhenAskedFor)
{
    const struct {
        const char* name;
        Workspace::OnExit onExit;
        int onDisk;
    } cases[] = {{"save.cds", Workspace::OnExit::SaveChanges, 1}, {"leave.cds", Workspace::OnExit::LeaveUnsaved, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = newFile(QString::fromLatin1(c.name));
        {
            Workspace w(settings, c.onExit);
            addUnsaved(w.registry(), path);
        }
        EXPECT_EQ(installationsOnDisk(path), c.onDisk);
    }
}

TEST_F(WorkspaceExitTest, DataModuleSavesOnExit)
{
    const QString path = newFile(QStringLiteral("KVardex.cds"));
    {
        TDM dm(settings);
        addUnsaved(dm.registry(), path);
    }
    EXPECT_EQ(installationsOnDisk(path), 1);
}

} // namespace
