/*
 * Builds and drives the progress dialog of a transfer: a step label, an overall percent bar with a
 * time-left label, a monospace list of record lines, two thin bars and a stop button. A transfer
 * calls showProgress to reset and show it, then feeds it through addLine, setBars and setProgress,
 * and ends with hideProgress. The stop button and Escape both go through requestStop, which emits
 * stopRequested at most once per showing. Closing the window is refused while the shared
 * TransferFlags report the link busy.
 */
#include "editor/TSendingDlg.h"

#include "data/Database.h"
#include "data/ProgramVersion.h"
#include "data/Table.h"
#include "data/TransferFlags.h"
#include "editor/icons/Icons.h"
#include "transfer/TransferObserver.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

TSendingDlg::TSendingDlg(Database& db, TransferFlags& flags, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      db_(db), flags_(flags)
{
    setObjectName(QStringLiteral("TSendingDlg"));
    // Application modality blocks input to every other window of the program while the dialog is
    // shown.
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(editorIcon(EditorIcon::Program));
    resize(560, 440);

    auto* l = new QVBoxLayout(this);
    stepText_ = new QLabel;
    stepText_->setObjectName(QStringLiteral("LabelStep"));
    stepText_->setTextFormat(Qt::PlainText);
    l->addWidget(stepText_);

    auto* overallRow = new QHBoxLayout;
    overall_ = new QProgressBar;
    overall_->setObjectName(QStringLiteral("ProgressBarOverall"));
    overall_->setRange(0, 100);
    overall_->setValue(0);
    overall_->setFormat(QStringLiteral("%p%"));
    overall_->setTextVisible(true);
    overall_->setAccessibleName(QStringLiteral("Eiga"));
    overallRow->addWidget(overall_, 1);
    timeLeft_ = new QLabel;
    timeLeft_->setObjectName(QStringLiteral("LabelTimeLeft"));
    timeLeft_->setTextFormat(Qt::PlainText);
    // Wide enough for the sample "liko 00:00" plus 8 pixels, so the label's width does not depend
    // on the digits it shows.
    timeLeft_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("liko 00:00")) + 8);
    timeLeft_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    overallRow->addWidget(timeLeft_);
    l->addLayout(overallRow);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    // A fixed-pitch font gives every character the same width, so text laid out in columns keeps
    // its alignment from one line to the next.
    QFont mono = list_->font();
    mono.setFamily(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    list_->setFont(mono);
    l->addWidget(list_, 1);
    upper_ = new QProgressBar;
    upper_->setObjectName(QStringLiteral("ProgressBar1"));
    upper_->setTextVisible(false);
    lower_ = new QProgressBar;
    lower_->setObjectName(QStringLiteral("ProgressBar2"));
    lower_->setTextVisible(false);
    for (QProgressBar* b : {upper_, lower_}) {
        // A range of 0 to 1 with value 0 shows an empty bar; a 0 to 0 range would make
        // QProgressBar show its busy animation instead.
        b->setRange(0, 1);
        b->setValue(0);
        b->setFixedHeight(16);
        l->addWidget(b);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    stop_ = new QPushButton(QStringLiteral("Nutraukti"));
    stop_->setObjectName(QStringLiteral("ButtonStop"));
    stop_->setAutoDefault(false);
    connect(stop_, &QPushButton::clicked, this, &TSendingDlg::requestStop);
    buttons->addWidget(stop_);
    l->addLayout(buttons);
    // The title is read from the master's current row here only; a later change of installation
    // needs another call.
    updateCaption();
}

void TSendingDlg::updateCaption()
{
    Table& m = db_.master();
    setWindowTitle(QStringLiteral("Qor for (NORA-SERIES)- ") + versionText() + QStringLiteral("   (")
                   + m.currentValue(u"_NomeCliente").toString() + QStringLiteral(")  ")
                   + m.currentValue(u"_TipoCentrale").toString());
}

void TSendingDlg::showProgress()
{
    // A dialog that is already showing keeps its lines and bars; only a hidden dialog is reset
    // before a new transfer.
    if (isVisible())
        return;
    list_->clear();
    upper_->setValue(0);
    lower_->setValue(0);
    overall_->setValue(0);
    stepText_->clear();
    timeLeft_->clear();
    // Re-arms the stop button, which requestStop disabled during the previous transfer.
    stopping_ = false;
    stop_->setEnabled(true);
    show();
    raise();
}

void TSendingDlg::hideProgress()
{
    hide();
}

void TSendingDlg::addLine(const QString& line)
{
    list_->addItem(line);
    // Selecting the last row and scrolling keeps the newest line in view.
    list_->setCurrentRow(list_->count() - 1);
    list_->scrollToBottom();
}

namespace {

// QProgressBar paints itself at once when its value changes, and with it everything else waiting to be
// painted in the dialog: inside a transfer that is painting between a reply and the next request. Set
// this way, the bar is painted with the rest, from the event loop, while the next request is on the line.
void setBar(QProgressBar* bar, int max, int value)
{
    // Skipping unchanged values avoids a repaint.
    if (bar->maximum() == max && bar->value() == value)
        return;
    bar->setUpdatesEnabled(false);
    bar->setRange(0, max);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
}

} // namespace

void TSendingDlg::setBars(int upperMax, int upperPos, int lowerMax, int lowerPos)
{
    // Each maximum is at least 1, which avoids the busy state, and each position is clamped into
    // the range; e.g. setBars(0, 5, 10, -2) gives a full upper bar (1 of 1) and an empty lower bar
    // (0 of 10).
    setBar(upper_, std::max(1, upperMax), std::clamp(upperPos, 0, std::max(1, upperMax)));
    setBar(lower_, std::max(1, lowerMax), std::clamp(lowerPos, 0, std::max(1, lowerMax)));
}

QString TSendingDlg::timeLeftText(int seconds)
{
    // A negative count means no estimate yet; the empty string clears the label.
    if (seconds < 0)
        return {};
    // Minutes are never folded into hours: 65 gives "liko 1:05" (65 / 60 = 1, 65 % 60 = 5 padded
    // to two digits), and 3600 gives "liko 60:00".
    return QStringLiteral("liko %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void TSendingDlg::setProgress(const TransferProgress& p)
{
    setBar(overall_, 100, std::clamp(p.percent, 0, 100));
    QString text = QStringLiteral("Zingsnis %1 is %2:  %3").arg(p.stepNumber).arg(p.stepCount).arg(p.caption);
    // The record counter is added only for more than one record, e.g. "  3 / 12" for record 3 of
    // 12.
    if (p.records > 1)
        text += QStringLiteral("  %1 / %2").arg(p.record).arg(p.records);
    stepText_->setText(text);
    timeLeft_->setText(timeLeftText(p.secondsLeft));
}

void TSendingDlg::requestStop()
{
    // A second click or Escape after the first emits nothing, and neither does a hidden dialog.
    if (stopping_ || !isVisible())
        return;
    stopping_ = true;
    stop_->setEnabled(false);
    emit stopRequested();
}

void TSendingDlg::reject()
{
    // The dialog is up only while a transfer runs: Escape stops the transfer rather than hiding its
    // progress; the end of the transfer hides the dialog.
    requestStop();
}

void TSendingDlg::closeEvent(QCloseEvent* event)
{
    // While records are being exchanged, the ignored event keeps the window open.
    if (flags_.LinkBusy) {
        event->ignore();
        return;
    }
    // Not through reject(), which asks for a stop.
    QDialog::done(QDialog::Rejected);
    event->accept();
}

} // namespace qor
