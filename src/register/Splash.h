#pragma once
// The start-up splash: shown for 1.5 s, then faded out in 51 steps of opacity (254, 249, ... 4, -1) on
// a 1 ms timer. The step below 0 hands over to the password dialog (faded()) and hides the splash.

#include <QTimer>
#include <QWidget>

class QLabel;

namespace qor {

class Splash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 1500;
    static constexpr int kStartLevel = 254;
    static constexpr int kStep = 5;

    explicit Splash(QWidget* parent = nullptr);

    int fadeLevel() const { return level_; }
    int fadeTicks() const { return ticks_; }

signals:
    // The fade is over: the password dialog is due.
    void faded();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    QTimer delay_;
    QTimer fade_;
    QLabel* version_ = nullptr;
    int level_ = kStartLevel;
    int ticks_ = 0;
};

} // namespace qor
