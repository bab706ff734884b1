/*
 * Builds a checkable toolbar action whose toggled signal sets or clears the changed-only filter on
 * each DataGrid found among the window's children. The action is owned by the window and is added
 * to the toolbar only when the window has one. apply reads the action's checked state rather than
 * the signal's argument, so calling it again also covers grids made after the toggle.
 */
#include "editor/ChangedOnly.h"

#include "editor/CellPainter.h"
#include "editor/DataGrid.h"
#include "editor/TForm6.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

namespace qor {

namespace {

// Three grid rows, the middle one marked as a changed cell is.
QIcon changedOnlyIcon()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(90, 90, 90));
    for (int row = 0; row < 3; ++row) {
        const QRect cell(2, 2 + row * 6, 15, 5);
        p.fillRect(cell, row == 1 ? QColor(Qt::white) : QColor(210, 210, 210));
        p.drawRect(cell);
    }
    // The mark is drawn over the middle, white row, so the icon shows one changed row among
    // unchanged grey ones.
    drawChangedMark(&p, QRect(2, 8, 16, 6));
    return QIcon(pm);
}

} // namespace

ChangedOnlyToggle::ChangedOnlyToggle(TForm6& form)
    : QObject(&form), form_(form), toggle_(new QAction(&form))
{
    setObjectName(QStringLiteral("ChangedOnlyToggle"));
    toggle_->setObjectName(QStringLiteral("ActionChangedOnly"));
    toggle_->setText(QStringLiteral("Tik pakeisti"));
    toggle_->setToolTip(QStringLiteral("RODYTI TIK PAKEISTAS EILUTES"));
    toggle_->setCheckable(true);
    toggle_->setIcon(changedOnlyIcon());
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
