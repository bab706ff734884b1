// Ctrl+F in the editor: a caption or a value typed finds its field on whatever page holds it, hit after
// hit; codes are never found by their value.

#include "GridTestSupport.h"

#include "editor/FieldFinder.h"

#include <QLineEdit>
#include <QTest>

using namespace qor;
using namespace qor::gridtest;

namespace {

class FieldFinderTest : public GridFixture {
protected:
    void SetUp() override
    {
        open(3);
        finder = new FieldFinder(*form, db);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->PageControl()->setCurrentIndex(TForm6::PageNetwork);
    }
    bool search(const QString& text)
    {
        finder->input()->setText(text);
        return finder->findNext();
    }
    FieldFinder* finder = nullptr;
};

TEST_F(FieldFinderTest, CaptionsAndValuesLeadToTheirFieldsOneHitAfterAnother)
{
    // A caption on another page.
    ASSERT_TRUE(search(QStringLiteral("sirenos trukme")));
    EXPECT_EQ(form->PageControl()->currentIndex(), int(TForm6::PageMisc));

    // A value: the user named JONAS, on the users' grid.
    Table& users = table(u"CDSet_Utenti");
    users.setValue(users.findById(2), u"_Nome", QStringLiteral("JONAS"));
    users.setValue(users.findById(5), u"_Nome", QStringLiteral("JONAS SENIS"));
    ASSERT_TRUE(search(QStringLiteral("jonas")));
    EXPECT_EQ(finder->hitCount(), 2);
    EXPECT_EQ(form->PageControl()->currentIndex(), int(TForm6::PageUsers));
    DataGrid* grid = this->grid("DBGrid6");
    EXPECT_EQ(grid->tablePos(grid->currentIndex().row()), users.findById(2));
    EXPECT_TRUE(finder->findNext());
    EXPECT_EQ(grid->tablePos(grid->currentIndex().row()), users.findById(5));
    EXPECT_TRUE(finder->findNext()) << "round again";
    EXPECT_EQ(grid->tablePos(grid->currentIndex().row()), users.findById(2));

    // A code is no value to find; nothing at all is nothing.
    EXPECT_TRUE(FieldFinder::find(db, users.text(0, u"_Codice")).isEmpty());
    EXPECT_FALSE(search(QStringLiteral("no such thing anywhere")));
}

} // namespace
