// F1 in the editor: the focused field's caption, page, meaning and where it is kept, from the catalogue,
// for a grid's current cell and for a bound control alike.

#include "GridTestSupport.h"

#include "editor/FieldHelp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

using namespace qor;
using namespace qor::gridtest;

namespace {

class FieldHelpTest : public GridFixture {
protected:
    void SetUp() override
    {
        open(3);
        help = new FieldHelp(*form);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->PageControl()->setCurrentIndex(TForm6::PageUsers);
    }
    QString shown() const
    {
        auto* text = help->window() ? help->window()->findChild<QLabel*>(QStringLiteral("LabelFieldHelp")) : nullptr;
        return text && help->window()->isVisible() ? text->text() : QString();
    }
    FieldHelp* help = nullptr;
};

TEST_F(FieldHelpTest, F1ExplainsTheFocusedCellOrControl)
{
    // Nothing focused that is a field: no window.
    form->PageControl()->tabBar()->setFocus();
    EXPECT_FALSE(help->showHelp());

    DataGrid* users = grid("DBGrid6");
    users->setFocus();
    users->setCurrentIndex(cell("DBGrid6", 1, QStringLiteral("_Codice")));
    QTest::keyClick(users, Qt::Key_F1);
    const QString code = shown();
    EXPECT_TRUE(code.startsWith(QStringLiteral("KODAS\nPuslapis: VARTOTOJAI"))) << code.toStdString();
    EXPECT_TRUE(code.contains(QStringLiteral("Siunciama i centrale (zingsnis 28)."))) << code.toStdString();
    EXPECT_TRUE(code.contains(QStringLiteral("******"))) << "a code says how it is shown";

    users->setCurrentIndex(cell("DBGrid6", 1, QStringLiteral("_TipolUtenti")));
    QTest::keyClick(users, Qt::Key_F1);
    EXPECT_TRUE(shown().contains(QStringLiteral("Galimos reiksmes: Nera, "))) << shown().toStdString();

    auto* installer = form->findChild<QLineEdit*>(QStringLiteral("DBEditPswInstallatore"));
    ASSERT_TRUE(installer);
    installer->setFocus();
    QTest::keyClick(installer, Qt::Key_F1);
    EXPECT_TRUE(shown().startsWith(QStringLiteral("INZINIERIAUS KODAS"))) << shown().toStdString();
}

} // namespace

TEST_F(FieldHelpTest, TheLineUnderThePagesAndTheTooltipsSayWhatTheFieldMeans)
{
    QLabel* line = help->line();
    ASSERT_TRUE(line);
    DataGrid* users = grid("DBGrid6");
    users->setFocus();
    users->setCurrentIndex(cell("DBGrid6", 1, QStringLiteral("_Nome")));
    QTRY_VERIFY_WITH_TIMEOUT(line->text().startsWith(QStringLiteral("VARDAS: Vartotojo vardas, iki 16")), 5000);
    // The current cell moves within the focused grid: the line follows.
    users->setCurrentIndex(cell("DBGrid6", 1, QStringLiteral("_Codice")));
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("KODAS: "))) << line->text().toStdString();
    EXPECT_EQ(cell("DBGrid6", 1, QStringLiteral("_Codice")).data(Qt::ToolTipRole).toString(), line->text());

    auto* installer = form->findChild<QLineEdit*>(QStringLiteral("DBEditPswInstallatore"));
    ASSERT_TRUE(installer);
    installer->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(line->text().startsWith(QStringLiteral("INZINIERIAUS KODAS: ")), 5000);
    EXPECT_EQ(installer->toolTip(), line->text());
    // The line is a bar of its own, under the pages, clear of the status bar's panels.
    EXPECT_GE(line->mapTo(form.get(), QPoint()).y(), form->PageControl()->geometry().bottom());
    EXPECT_LT(line->mapTo(form.get(), QPoint()).y(), form->statusBar()->geometry().top());
    // ... and as wide as the window, so its words can be read.
    EXPECT_TRUE(line->isVisible());
    EXPECT_GT(line->width(), form->width() / 2) << line->width();
}
