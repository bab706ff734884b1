#pragma once
// The gauges of the status panel: the painter shared by the GSM and battery gauges and the 868 MHz
// value columns, the gauge widget itself, and the small level bar with a centred label used by the
// 433 MHz device rows.

#include <QProgressBar>
#include <QWidget>

class QLabel;
class QPainter;

namespace qor {

// The label of the GSM and battery gauges: the text, a space, the value with one decimal.
QString gaugeLabel(const QString& text, double value);
// The label of a value cell of the 868 MHz grids: the value with one decimal, a space, "%".
QString gridGaugeLabel(double value);

// Fills the cell, then draws a rounded track and a bar of `percent` (clamped to 0..100: a GSM level
// above 4 is shown as sent in the label, but the bar stops at the track's end) and the label centred.
void paintStatusGauge(QPainter& p, const QRect& cell, double percent, const QString& label, const QPalette& palette);

class StatusGauge : public QWidget {
    Q_OBJECT
public:
    explicit StatusGauge(QWidget* parent = nullptr);

    void setGauge(double percent, const QString& text);
    double percent() const { return percent_; }
    QString label() const { return label_; }

    QSize sizeHint() const override { return {140, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double percent_ = 0;
    QString label_;
};

// A progress bar carrying a centred transparent label that starts as "...".
class LevelBar : public QProgressBar {
    Q_OBJECT
public:
    explicit LevelBar(QWidget* parent = nullptr);

    void setLevel(int position, const QString& text);
    QString labelText() const;
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
};

} // namespace qor
