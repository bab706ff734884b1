#pragma once
// Where frame dumps go. The monitor window shows these lines; frames are dumped only while the
// monitor is visible, so the link checks isVisible() before building the text.

#include <QObject>
#include <QStringList>

namespace qor {

class FrameMonitor : public QObject {
    Q_OBJECT
public:
    explicit FrameMonitor(QObject* parent = nullptr);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    void append(const QStringList& lines);
    const QStringList& lines() const { return lines_; }
    void clear();

signals:
    void linesAppended(const QStringList& lines);
    void cleared();
    void visibleChanged(bool visible);

private:
    QStringList lines_;
    bool visible_ = false;
};

} // namespace qor
