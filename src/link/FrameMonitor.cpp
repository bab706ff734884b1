/*
 * Stores the frame dump lines and the monitor's visibility flag, and emits a signal on each change
 * so the window can follow.
 */
#include "link/FrameMonitor.h"

namespace qor {

FrameMonitor::FrameMonitor(QObject* parent) : QObject(parent) {}

void FrameMonitor::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    emit visibleChanged(visible_);
}

void FrameMonitor::append(const QStringList& lines)
{
    // An empty batch is ignored, so listeners never receive an empty linesAppended.
    if (lines.isEmpty())
        return;
    lines_ += lines;
    emit linesAppended(lines);
}

void FrameMonitor::clear()
{
    lines_.clear();
    emit cleared();
}

} // namespace qor
