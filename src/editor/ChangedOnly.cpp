#include "editor/ChangedOnly.h"

#include "editor/DataGrid.h"
#include "editor/TForm6.h"

#include <QAction>
#include <QToolBar>

namespace qor {

ChangedOnlyToggle::ChangedOnlyToggle(TForm6& form)
    : QObject(&form), form_(form), toggle_(new QAction(&form))
{
    setObjectName(QStringLiteral("ChangedOnlyToggle"));
    toggle_->setObjectName(QStringLiteral("ActionChangedOnly"));
    toggle_->setText(QStringLiteral("Tik pakeisti"));
    toggle_->setToolTip(QStringLiteral("RODYTI TIK PAKEISTAS EILUTES"));
    toggle_->setCheckable(true);
    connect(toggle_, &QAction::toggled, this, &ChangedOnlyToggle::apply);
    if (QToolBar* bar = form_.toolBar()) {
        bar->addAction(toggle_);
        if (QWidget* w = bar->widgetForAction(toggle_))
            w->setAccessibleName(QStringLiteral("Tik pakeisti"));
    }
}

void ChangedOnlyToggle::apply()
{
    const bool on = toggle_->isChecked();
    for (DataGrid* grid : form_.findChildren<DataGrid*>())
        if (grid->changedOnly() != on)
            grid->setChangedOnly(on);
}

} // namespace qor
