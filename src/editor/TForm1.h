#pragma once
// The frame monitor window: every frame sent and received, dumped line by line while the window is
// visible. A double click on the list clears it.

#include <QWidget>

class QListWidget;

namespace qor {

class FrameMonitor;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(FrameMonitor& monitor, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    FrameMonitor& monitor() const { return monitor_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameMonitor& monitor_;
    QListWidget* list_;
};

} // namespace qor
