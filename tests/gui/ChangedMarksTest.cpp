// What differs from a new installation shows in the editor: a grid cell or bound control holding a
// changed value carries the mark and says so (with the default) to screen readers, the others do not;
// "Tik pakeisti" leaves in every grid only the rows holding a changed value, and follows new changes.

#include "GridTestSupport.h"

#include "editor/BoundControls.h"
#include "editor/CellPainter.h"
#include "editor/ChangedOnly.h"
#include "editor/DataGrid.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

using namespace qor;
using namespace qor::gridtest;

namespace {

class ChangedMarksTest : public GridFixture {
protected:
    void SetUp() override
    {
        open(3);
        toggle = new ChangedOnlyToggle(*form);
    }
    int shownRows(const char* gridName) const
    {
        DataGrid* g = grid(gridName);
        int n = 0;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            n += g->isRowHidden(r) ? 0 : 1;
        return n;
    }
    ChangedOnlyToggle* toggle = nullptr;
};

} // namespace

TEST_F(ChangedMarksTest, ChangedCellsAndControlsCarryTheMarkAndSaySo)
{
    Table& users = table(u"CDSet_Utenti");
    const QModelIndex name = cell("DBGrid6", 1, QStringLiteral("_Nome"));
    const QModelIndex other = cell("DBGrid6", 2, QStringLiteral("_Nome"));
    EXPECT_FALSE(name.data(TableModel::ChangedRole).toBool());
    const QString defaultName = users.text(1, u"_Nome");
    users.setValue(1, u"_Nome", QStringLiteral("JONAS"));
    EXPECT_TRUE(name.data(TableModel::ChangedRole).toBool());
    EXPECT_EQ(name.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Pakeista, numatyta reiksme: ") + defaultName);
    EXPECT_FALSE(other.data(TableModel::ChangedRole).toBool());
    EXPECT_TRUE(other.data(Qt::AccessibleDescriptionRole).toString().isEmpty());
    // Set back to the default: no longer changed.
    users.setValue(1, u"_Nome", defaultName);
    EXPECT_FALSE(name.data(TableModel::ChangedRole).toBool());

    // The mark is painted in the cell's upper-right corner, only on a changed cell.
    users.setValue(1, u"_Nome", QStringLiteral("JONAS"));
    DataGrid* g = grid("DBGrid6");
    auto paintCell = [&](const QModelIndex& i) {
        QImage img(60, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        QStyleOptionViewItem option;
        option.initFrom(g);
        option.rect = img.rect();
        option.widget = g;
        g->itemDelegate()->paint(&p, option, i);
        return img.pixelColor(58, 1);
    };
    EXPECT_EQ(paintCell(name), changedMarkColour());
    EXPECT_NE(paintCell(other), changedMarkColour());

    // A bound control: the installer code edit of the users' page.
    auto* installer = form->findChild<QLineEdit*>(QStringLiteral("DBEditPswInstallatore"));
    ASSERT_TRUE(installer);
    EXPECT_FALSE(installer->property(kChangedFromDefault).toBool());
    db.master().setValue(0, u"_PswInstallatore", QStringLiteral("482915"));
    EXPECT_TRUE(installer->property(kChangedFromDefault).toBool());
    EXPECT_EQ(installer->accessibleDescription(), QStringLiteral("Pakeista, numatyta reiksme: ******"))
        << "a code's default is never read out";
    auto* mark = installer->findChild<QWidget*>(QStringLiteral("ChangedMark"));
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->isHidden());
}

TEST_F(ChangedMarksTest, TikPakeistiLeavesOnlyChangedRowsInEveryGrid)
{
    const int allUsers = shownRows("DBGrid6");
    ASSERT_GT(allUsers, 2);
    table(u"CDSet_Utenti").setValue(2, u"_Nome", QStringLiteral("JONAS"));
    toggle->action()->setChecked(true);
    EXPECT_EQ(shownRows("DBGrid6"), 1);
    EXPECT_EQ(shownRows("DBGrid10"), 0) << "no input changed";
    // A change made while the filter is on shows its row once the change is done.
    Table& inputs = table(u"CDSet_Ingressi");
    inputs.setValue(4, u"_Nome", QStringLiteral("DURYS"));
    QTRY_COMPARE_WITH_TIMEOUT(shownRows("DBGrid10"), 1, 5000);
    toggle->action()->setChecked(false);
    EXPECT_EQ(shownRows("DBGrid6"), allUsers);
}
