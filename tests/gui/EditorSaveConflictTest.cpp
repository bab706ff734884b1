// The save action of the editor when another program saved the same file meanwhile: nothing of either
// program's work is lost and the user is told.
#include "EditorTestSupport.h"

#include "data/DatabaseFile.h"
#include "data/Register.h"

using namespace qor;
using namespace qor::editortest;

namespace
{

class SaveConflictTest : public EditorFixture {
protected:
    QString path() const { return dir.filePath(QStringLiteral("KVardex.cds")); }

    // Saves the fixture's installation into a file of its own and opens it through a register.
    void useFile()
    {
        DatabaseFile file;
        ASSERT_TRUE(file.create(path()));
        ASSERT_TRUE(file.save(db));
        ASSERT_TRUE(settings->ensureFirstRun(1024, 768));
        reg = std::make_unique<Register>(db, *settings);
        ASSERT_TRUE(reg->openFile(path()));
        form->setRegister(reg.get());
    }

    std::unique_ptr<Register> reg;
};

} // namespace

TEST_F(SaveConflictTest, BothProgramsEditsAreKeptAndTheUserIsTold)
{
    useFile();
    db.master().setValue(0, u"_NomeCliente", QStringLiteral("Redaktorius"));
    {
        // qorctl or a second desktop program saves another field of the same installation.
        Database other;
        DatabaseFile file;
        ASSERT_TRUE(file.open(path()));
        ASSERT_TRUE(file.loadMaster(other));
        other.table(u"CDSet_Utenti").setValue(0, u"_Nome", QStringLiteral("KITAS"));
        ASSERT_TRUE(file.save(other));
    }
    action("Action20")->trigger();
    ASSERT_EQ(prompts.texts(), QStringList{kFileChangedText});
    EXPECT_EQ(prompts.messages.front().kind, Prompter::Kind::Warning);
    EXPECT_FALSE(db.hasChanges());

    Database check;
    DatabaseFile file;
    ASSERT_TRUE(file.open(path()));
    ASSERT_TRUE(file.loadMaster(check));
    EXPECT_EQ(check.master().text(0, u"_NomeCliente"), QStringLiteral("Redaktorius"));
    EXPECT_EQ(check.table(u"CDSet_Utenti").text(0, u"_Nome"), QStringLiteral("KITAS"));
}

TEST_F(SaveConflictTest, ASecondSaveMeanwhileIsToldInTheUsersTermsAndTheEditsStay)
{
    useFile();
    db.master().setValue(0, u"_NomeCliente", QStringLiteral("Redaktorius"));
    auto otherSaves = [this](const QString& name) {
        Database other;
        DatabaseFile file;
        ASSERT_TRUE(file.open(path()));
        ASSERT_TRUE(file.loadMaster(other));
        other.table(u"CDSet_Utenti").setValue(0, u"_Nome", name);
        ASSERT_TRUE(file.save(other));
    };
    otherSaves(QStringLiteral("KITAS"));
    // qorctl saves again while this program reads the file anew to lay its edits over the first save.
    bool again = false;
    const QMetaObject::Connection hook = QObject::connect(&db, &Database::bulkFinished, &db, [&] {
        if (!again) {
            again = true;
            otherSaves(QStringLiteral("TRECIAS"));
        }
    });
    action("Action20")->trigger();
    QObject::disconnect(hook);
    ASSERT_TRUE(again);
    ASSERT_EQ(prompts.texts(), QStringList{kSavedMeanwhileText});
    EXPECT_EQ(prompts.messages.front().kind, Prompter::Kind::Warning);
    EXPECT_TRUE(db.hasChanges());

    // Saving again, as the message says, keeps the work of both programs.
    prompts.messages.clear();
    action("Action20")->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{kFileChangedText});
    EXPECT_FALSE(db.hasChanges());
    Database check;
    DatabaseFile file;
    ASSERT_TRUE(file.open(path()));
    ASSERT_TRUE(file.loadMaster(check));
    EXPECT_EQ(check.master().text(0, u"_NomeCliente"), QStringLiteral("Redaktorius"));
    EXPECT_EQ(check.table(u"CDSet_Utenti").text(0, u"_Nome"), QStringLiteral("TRECIAS"));
}
