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
    // qorctl or a second desktop program saves the first user's name in the same file.
    void anotherProgramSaves(const QString& userName)
    {
        Database other;
        DatabaseFile file;
        ASSERT_TRUE(file.open(path()));
        ASSERT_TRUE(file.loadMaster(other));
        other.table(u"CDSet_Utenti").setValue(0, u"_Nome", userName);
        ASSERT_TRUE(file.save(other));
    }
};

} // namespace

TEST_F(SaveConflictTest, BothProgramsEditsAreKeptAndTheUserIsTold)
{
    useFile();
    db.master().setValue(0, u"_NomeCliente", QStringLiteral("Redaktorius"));
    anotherProgramSaves(QStringLiteral("KITAS"));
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
    anotherProgramSaves(QStringLiteral("KITAS"));
    // qorctl saves again while this program reads the file anew to lay its edits over the first save.
    bool again = false;
    const QMetaObject::Connection hook = QObject::connect(&db, &Database::bulkFinished, &db, [&] {
        if (!again) {
            again = true;
            anotherProgramSaves(QStringLiteral("TRECIAS"));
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
