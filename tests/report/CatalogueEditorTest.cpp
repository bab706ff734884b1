// The field catalogue held against the editor window as built: every field a page shows is on that
// page with that caption in the catalogue, and the models that show it are the ones whose adaptation
// leaves it visible.

#include "gui/EditorTestSupport.h"
#include "report/FieldPlaces.h"

#include "data/EditorAdaptation.h"
#include "data/FieldCatalogue.h"
#include "data/Schema.h"
#include "editor/BoundControls.h"
#include "editor/DataGrid.h"
#include "editor/ObjectNames.h"
#include "editor/TableModel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QStackedWidget>
#include <QTabWidget>

using namespace qor;
using namespace qor::editortest;

namespace {

using CatalogueAgainstEditor = EditorFixture;

// Whether the widget is shown once its page is chosen: nothing on the way up is hidden (pages of a
// stack are hidden until chosen, and so is the 868 MHz settings box until a device with settings is)
// and no tab on the way is taken away.
bool shownIn(const QWidget* w, const QWidget* top)
{
    for (const QWidget* x = w; x && x != top; x = x->parentWidget()) {
        const auto* stack = qobject_cast<const QStackedWidget*>(x->parentWidget());
        const bool chosenLater = stack || x->objectName() == objectName::Device868Box;
        if (x->isHidden() && !chosenLater)
            return false;
        const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs) {
            const int i = tabs->indexOf(const_cast<QWidget*>(x));
            if (i >= 0 && !tabs->isTabVisible(i))
                return false;
        }
    }
    return true;
}

TEST_F(CatalogueAgainstEditor, PlacesCaptionsAndModelsAreTheWindows)
{
    QHash<QString, int> models;
    for (int m = 1; m <= kModelCount; ++m) {
        form->applyInstallation(adaptationFor(m));
        for (const DataGrid* grid : form->findChildren<DataGrid*>()) {
            const TableModel* model = grid->tableModel();
            if (!model || !shownIn(grid, form.get()))
                continue;
            for (int c = 0; c < model->columns().size(); ++c)
                if (!model->columns()[c].field.isEmpty() && !grid->isColumnHidden(c))
                    models[model->table().name() + u'.' + model->columns()[c].field] |= 1 << m;
        }
        for (const FieldBinding* b : form->findChildren<FieldBinding*>())
            if (b->widget() && shownIn(b->widget(), form.get()))
                models[b->table().name() + u'.' + b->fieldName()] |= 1 << m;
    }

    const FieldPlaces places(*form);
    for (const FieldInfo& info : fieldCatalogue()) {
        SCOPED_TRACE((info.table + u'.' + info.field).toStdString());
        const FieldPlace place = places.place(info.table, info.field);
        if (place.pageIndex < 0) {
            EXPECT_FALSE(info.onPage()) << "no page shows it";
            continue;
        }
        EXPECT_EQ(info.place(), place.page);
        EXPECT_EQ(info.caption, place.caption);
        EXPECT_EQ(info.models, models.value(info.table + u'.' + info.field));
    }
}

// The fixed choices of a radio group are the catalogue's, in order, so the report and qorctl read a
// stored position as the editor shows it.
TEST_F(CatalogueAgainstEditor, RadioGroupsOfferTheCataloguesChoices)
{
    int groups = 0;
    for (const FieldBinding* b : form->findChildren<FieldBinding*>()) {
        const auto* box = qobject_cast<const QGroupBox*>(b->widget());
        const auto* buttons = box ? box->findChild<QButtonGroup*>(box->objectName() + QStringLiteral("Buttons")) : nullptr;
        if (!buttons || buttons->buttons().isEmpty())
            continue;
        SCOPED_TRACE(box->objectName().toStdString());
        const FieldInfo* info = fieldInfo(b->table().name(), b->fieldName());
        ASSERT_NE(info, nullptr);
        QStringList shown;
        for (int i = 0; buttons->button(i); ++i)
            shown << buttons->button(i)->text();
        EXPECT_EQ(info->choices(3), shown);
        ++groups;
    }
    EXPECT_GT(groups, 0);
}

} // namespace
