/*
 * The window of the frame monitor: a monospaced list that starts with the lines the monitor
 * already holds, grows on each linesAppended signal and empties on each cleared signal. Showing
 * and hiding the window switch the monitor's visible flag, and a double click on the list asks the
 * monitor to clear, which empties the list through that same signal.
 */
#include "editor/TForm1.h"

#include "link/FrameMonitor.h"

#include <QEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace qor {

TForm1::TForm1(FrameMonitor& monitor, QWidget* parent) : QWidget(parent, Qt::Window), monitor_(monitor)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Debug"));
    resize(560, 640);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setUniformItemSizes(true);
    QFont mono = list_->font();
    mono.setFamily(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    list_->setFont(mono);
    l->addWidget(list_);
    list_->addItems(monitor_.lines());

    connect(&monitor_, &FrameMonitor::linesAppended, this, [this](const QStringList& lines) {
        list_->addItems(lines);
        list_->scrollToBottom();
        // Forces an immediate paint while the window is shown; a hidden window leaves the paint to
        // Qt's normal update.
        if (isVisible())
            list_->repaint();
    });
    // The double click clears the monitor, not the list; the list empties only when this signal
    // follows.
    connect(&monitor_, &FrameMonitor::cleared, list_, &QListWidget::clear);
    // Mouse events reach the viewport rather than the list widget, so the filter must be installed
    // there.
    list_->viewport()->installEventFilter(this);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    monitor_.setVisible(true);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        monitor_.clear();
        // Returning true consumes the double click, so the list does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    monitor_.setVisible(false);
}

} // namespace qor
