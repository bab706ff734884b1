// The editor window's handlers of the clock, the activity picture, the event log and the link lists.

#include "data/Database.h"
#include "data/Edits.h"
#include "data/Table.h"
#include "editor/DataGrid.h"
#include "editor/EventLogView.h"
#include "editor/Messages.h"
#include "editor/TForm1.h"
#include "editor/TForm6.h"
#include "editor/TableModel.h"
#include "editor/icons/Icons.h"
#include "transfer/TransferEngine.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QTimeEdit>

namespace qor {

// ---------------------------------------------------------------------------------------------
// Timers

void TForm6::onClockTick()
{
    const MiscPage& misc = pages_.misc;
    if (!misc.clock)
        return; // the pages are not built yet
    // The date and time fields follow the current time only while the Misc page is current and its
    // now check is ticked; otherwise whatever was entered stays. The clock label is updated on
    // every tick regardless.
    if (pageControl_->currentIndex() == PageMisc && misc.now->isChecked()) {
        misc.date->setDate(QDate::currentDate());
        misc.time->setTime(QTime::currentTime());
    }
    misc.clock->setText(QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat));
}

// The frame advances only while the link is active, so the picture stays on its last frame once
// the link drops. The index wraps: with four frames, frame 3 is followed by frame 0.
void TForm6::onActivityTick()
{
    if (!engine_.LinkActive())
        return;
    const auto& frames = activityFrames();
    activityFrame_ = (activityFrame_ + 1) % int(frames.size());
    activityPicture_->setPixmap(frames[activityFrame_]);
}

void TForm6::onDebugToggled(bool on)
{
    // Only checking the item shows the monitor; unchecking it leaves the monitor as it is, and
    // nothing happens when no monitor was set.
    if (on && frameMonitor_) {
        frameMonitor_->show();
        frameMonitor_->raise();
    }
}

// ---------------------------------------------------------------------------------------------
// Event log

void TForm6::onEventsPopup(const QPoint& pos)
{
    DataGrid* g = pages_.events.log;
    if (!g)
        return;
    // A right-click on a cell makes that cell current first, so the filter caption names the
    // clicked cell. A click outside every cell keeps the previous current cell.
    const QModelIndex at = g->indexAt(pos);
    if (at.isValid())
        g->setCurrentIndex(at);
    const QModelIndex cur = g->currentIndex();
    // Filtering needs at least one row in the view and a current cell beyond the first two
    // columns; columns 0 and 1 never offer it.
    const bool usable = logView_ && logView_->rowCount() > 0 && cur.isValid() && cur.column() > 1;
    filterMenu_->setEnabled(usable);
    if (usable)
        setFilterCaption(QStringLiteral("RUSIUOTI PAGAL... ") + cur.data().toString());
    // pos is in viewport coordinates, so it is mapped from the viewport to global coordinates.
    eventsPopup_->popup(g->viewport()->mapToGlobal(pos));
}

void TForm6::onFilterByCell()
{
    DataGrid* g = pages_.events.log;
    if (!g || !logView_)
        return;
    const QModelIndex cur = g->currentIndex();
    if (!cur.isValid())
        return;
    // The filter uses the current cell's column and its displayed text.
    logView_->filterByCell(cur.column(), cur.data().toString());
}

void TForm6::onClearFilter()
{
    // Clearing also drops any sort applied to the log view.
    if (logView_)
        logView_->clearFilterAndSort();
    // No filter: the filter action names no cell any more.
    setFilterCaption(QStringLiteral("RUSIUOTI PAGAL..."));
}

void TForm6::setFilterCaption(const QString& caption)
{
    // The icon text is set too: derived from the text, it would lose the "..." on the toolbar.
    QAction* filter = action(QStringLiteral("Action11"));
    filter->setText(caption);
    filter->setIconText(caption);
}

void TForm6::onSelectionToggle(bool on)
{
    action(QStringLiteral("Action16"))
        ->setText(on ? QStringLiteral("Isjungti/Pasirinktys") : QStringLiteral("Aktyvinti/Pasirinktys"));
}

// The captions are read from the view's header in column order, so the file's columns match the
// log as shown.
bool TForm6::exportLogTo(const QString& path)
{
    if (!logView_)
        return false;
    QStringList captions;
    for (int c = 0; c < logView_->columnCount(); ++c)
        captions << logView_->headerData(c, Qt::Horizontal).toString();
    QString error;
    if (!logView_->ExportLogToCsv(path, captions, &error)) {
        showError(this, error);
        return false;
    }
    return true;
}

void TForm6::ExportLogToCsv()
{
    QString path = prompter().saveFileName(this, QString(), QDir::currentPath(), QStringLiteral("csv file (*.csv)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // ".csv" is added only when the name has no suffix: "log" becomes "log.csv", while "log.txt"
    // is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    exportLogTo(path);
}

// ---------------------------------------------------------------------------------------------
// Link lists

namespace {

// left is the grid of every item and right the grid of the linked ones; both are null on a page
// without link lists.
struct LinkPair {
    DataGrid* left = nullptr;
    DataGrid* right = nullptr;
};

} // namespace

static LinkPair activeLinks(const TForm6& form)
{
    const EditorPages& pages = form.pages();
    const int page = form.PageControl()->currentIndex();
    if (page == TForm6::PageAreas)
        return {pages.areas.all, pages.areas.linked};
    if (page == TForm6::PageGroups)
        return {pages.groups.all, pages.groups.linked};
    // The outputs page has two link panels, and the first one not hidden is used, checked in order
    // inputs, then users.
    if (page == TForm6::PageOutputs) {
        for (const OutputLinkPanel& p : {pages.outputs.inputs, pages.outputs.users})
            if (!p.panel->isHidden())
                return {p.all, p.linked};
    }
    return {};
}

void TForm6::updateLinkActions()
{
    const LinkPair p = activeLinks(*this);
    // Add is enabled only with a selection in the left grid, and Remove only with a selection in
    // the right one.
    action(QStringLiteral("Action2"))->setEnabled(p.left && p.left->selectionModel()->hasSelection());
    action(QStringLiteral("Action3"))->setEnabled(p.right && p.right->selectionModel()->hasSelection());
}

void TForm6::onLinkAdd()
{
    const LinkPair p = activeLinks(*this);
    if (!p.left || !p.right)
        return;
    Table& from = p.left->tableModel()->table();
    Table& to = p.right->tableModel()->table();
    // One EditGroup on the target table is held for the whole loop, so all the insertions fall in
    // a single group.
    EditGroup edit(database(), to.index(), -1);
    for (int pos : p.left->selectedPositions()) {
        const int id = from.intValue(pos, u"_ID");
        // Items already linked are skipped, so selecting them again adds no duplicates.
        if (to.findById(id) >= 0)
            continue;
        const QString name = from.text(pos, u"_Nome");
        if (!insertRow(to, {{to.requireField(u"_ID"), id}, {to.requireField(u"_Nome"), name}}).ok)
            break; // the table is full
    }
    p.left->clearSelection();
    updateLinkActions();
}

void TForm6::onLinkRemove()
{
    const LinkPair p = activeLinks(*this);
    if (!p.right)
        return;
    Table& to = p.right->tableModel()->table();
    // The row ids are collected before any deletion, because each deletion shifts the positions of
    // the rows after it. Each id is then resolved again, and any id no longer found is skipped.
    QVector<RowId> ids;
    for (int pos : p.right->selectedPositions())
        ids << to.rowId(pos);
    EditGroup edit(database(), to.index(), -1);
    for (RowId id : ids) {
        const int pos = to.positionOf(id);
        if (pos >= 0)
            deleteRow(to, pos);
    }
    p.right->clearSelection();
    updateLinkActions();
}

} // namespace qor
