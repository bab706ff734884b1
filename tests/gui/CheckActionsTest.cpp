// The programming check in the editor window: "Patikrinti" lists the findings by page and leads to a
// finding's field, and a write of everything or a send of changes asks first when there are findings.

#include "GridTestSupport.h"

#include "common/FakePrompter.h"
#include "editor/CheckActions.h"
#include "register/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

using namespace qor;
using namespace qor::gridtest;

namespace {

class CheckActionsTest : public GridFixture {
protected:
    void SetUp() override
    {
        open(3);
        actions = new CheckActions(*form, db);
        form->resize(1024, 768);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->PageControl()->setCurrentIndex(TForm6::PageNetwork);
        // Own codes, then one fault: user 2 shares user 1's code.
        Table& m = db.master();
        m.setValue(0, u"_PswInstallatore", QStringLiteral("591803"));
        m.setValue(0, u"_PswTeleGestione", QStringLiteral("830264"));
        m.setValue(0, u"_PswReset", QStringLiteral("740152"));
        Table& users = table(u"CDSet_Utenti");
        const int two = users.findById(2);
        users.setValue(two, u"_TipolUtenti", QStringLiteral("Savinikas"));
        users.setValue(two, u"_Pz1", true);
        users.setValue(two, u"_Codice", users.text(users.findById(1), u"_Codice"));
    }

    qor::testing::FakePrompter prompts;
    ScopedPrompter scoped{&prompts};
    CheckActions* actions = nullptr;
};

TEST_F(CheckActionsTest, FindingsAreListedByPageAndEnterShowsTheField)
{
    QMenu* menu = form->transferMenu();
    ASSERT_TRUE(menu && menu->actions().contains(actions->checkAction()));
    actions->checkAction()->trigger();
    CheckDialog* dialog = actions->dialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(dialog->findingCount(), 1);
    QTreeWidget* list = dialog->list();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("VARTOTOJAI"));
    QTreeWidgetItem* finding = list->topLevelItem(0)->child(0);
    ASSERT_TRUE(finding);
    EXPECT_EQ(finding->text(2), QStringLiteral("KODAS"));

    list->setCurrentItem(finding);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(form->PageControl()->currentIndex(), int(TForm6::PageUsers));
    DataGrid* users = grid("DBGrid6");
    const QModelIndex at = users->currentIndex();
    EXPECT_EQ(users->tablePos(at.row()), table(u"CDSet_Utenti").findById(2));
    EXPECT_EQ(at.column(), users->tableModel()->columnOf(u"_Codice"));

    // Mended, the list says so.
    Table& u = table(u"CDSet_Utenti");
    u.setValue(u.findById(2), u"_Codice", QStringLiteral("482915"));
    dialog->refresh();
    EXPECT_EQ(dialog->findingCount(), 0);
}

TEST_F(CheckActionsTest, WriteAllAsksFirstAndGoesBackByDefault)
{
    form->PageControl()->setCurrentIndex(TForm6::PageUsers);
    // No answer given: the question's default, which is to go back. Nothing is sent.
    form->action(QStringLiteral("Action6"))->trigger();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions[0].contains(QStringLiteral("duplicate-code")) ||
                prompts.questions[0].contains(QStringLiteral("KODAS")))
        << prompts.questions[0].toStdString();
    EXPECT_TRUE(prompts.questions[0].endsWith(QStringLiteral("Vis tiek siusti i centrale?")));
    EXPECT_FALSE(engine->running());

    // Without findings nothing is asked.
    Table& u = table(u"CDSet_Utenti");
    u.setValue(u.findById(2), u"_Codice", QStringLiteral("482915"));
    prompts.questions.clear();
    EXPECT_TRUE(form->sendAllowed());
    EXPECT_TRUE(prompts.questions.isEmpty());
}

} // namespace
