/*
 * Paints a rounded percentage bar with a centred label: grid cells call paintStatusGauge directly,
 * and the StatusGauge widget calls it with its own rect. LevelBar is a fixed-size progress bar
 * with a label laid over it.
 */
#include "status/StatusGauge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace qor {

namespace {

const QColor kTrack(235, 235, 235);
const QColor kBar(132, 193, 255);
constexpr qreal kRadius = 3;

} // namespace

// Text, a space and one decimal, e.g. 12.5 with "Signal" gives "Signal 12.5".
QString gaugeLabel(const QString& text, double value)
{
    return text + u' ' + QString::number(value, 'f', 1);
}

QString gridGaugeLabel(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" %");
}

void paintStatusGauge(QPainter& p, const QRect& cell, double percent, const QString& label, const QPalette& palette)
{
    p.save();
    p.fillRect(cell, palette.color(QPalette::Base));
    const QRect r = cell.adjusted(1, 1, -1, -1);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kTrack);
    p.drawRoundedRect(QRectF(r), kRadius, kRadius);
    const double shown = std::clamp(percent, 0.0, 100.0);
    // The width is truncated: 50 % of a 70 pixel track gives 35.
    const int barWidth = int(shown / 100.0 * r.width());
    if (barWidth > 0) {
        const QRect bar(r.left(), r.top(), barWidth, r.height());
        p.setBrush(kBar);
        p.drawRoundedRect(QRectF(bar), kRadius, kRadius);
        // A bar that has not reached the end stops square.
        if (barWidth > 3 && barWidth < r.width())
            p.fillRect(QRect(bar.right() - 2, bar.top(), 3, bar.height()), kBar);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont f = p.font();
    // The font is 70 % of the cell height, at least 8 pixels: an 18 pixel cell gives 12.
    f.setPixelSize(std::max(8, int(cell.height() * 0.7)));
    p.setFont(f);
    p.setPen(palette.color(QPalette::Shadow));
    // The label is elided so it never runs past the track.
    const QString shownLabel = p.fontMetrics().elidedText(label, Qt::ElideRight, r.width());
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, shownLabel);
    p.restore();
}

StatusGauge::StatusGauge(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(60, 18);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusGauge::setGauge(double percent, const QString& text)
{
    // Live status sets the gauge at every image: one that shows the same is not drawn again.
    const QString label = gaugeLabel(text, percent);
    // Repaints only when the value or the label differs from what is shown.
    if (percent == percent_ && label == label_)
        return;
    percent_ = percent;
    label_ = label;
    update();
}

void StatusGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintStatusGauge(p, rect(), percent_, label_, palette());
}

LevelBar::LevelBar(QWidget* parent)
    : QProgressBar(parent)
    , label_(new QLabel(QStringLiteral("..."), this))
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    setFixedSize(48, 15);
    label_->setAlignment(Qt::AlignCenter);
    // The label is drawn over the bar and lets mouse events through to it.
    label_->setAttribute(Qt::WA_TranslucentBackground);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = label_->font();
    f.setPixelSize(10);
    label_->setFont(f);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(label_);
}

void LevelBar::setLevel(int position, const QString& text)
{
    // Positions are clamped to the bar's 0..100 range.
    setValue(std::clamp(position, 0, 100));
    label_->setText(text);
}

QString LevelBar::labelText() const
{
    return label_->text();
}

} // namespace qor
