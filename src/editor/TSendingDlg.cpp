#include "editor/TSendingDlg.h"

#include "data/Database.h"
#include "data/ProgramVersion.h"
#include "data/Table.h"
#include "data/TransferFlags.h"
#include "editor/icons/Icons.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

namespace qor {

TSendingDlg::TSendingDlg(Database& db, TransferFlags& flags, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      db_(db), flags_(flags)
{
    setObjectName(QStringLiteral("TSendingDlg"));
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(editorIcon(EditorIcon::Program));
    resize(520, 380);

    auto* l = new QVBoxLayout(this);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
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
        b->setRange(0, 1);
        b->setValue(0);
        b->setFixedHeight(16);
        l->addWidget(b);
    }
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
    if (isVisible())
        return;
    list_->clear();
    upper_->setValue(0);
    lower_->setValue(0);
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
    list_->setCurrentRow(list_->count() - 1);
    list_->scrollToBottom();
    list_->repaint();
}

void TSendingDlg::setBars(int upperMax, int upperPos, int lowerMax, int lowerPos)
{
    upper_->setRange(0, std::max(1, upperMax));
    upper_->setValue(std::clamp(upperPos, 0, std::max(1, upperMax)));
    lower_->setRange(0, std::max(1, lowerMax));
    lower_->setValue(std::clamp(lowerPos, 0, std::max(1, lowerMax)));
    upper_->repaint();
    lower_->repaint();
}

void TSendingDlg::reject()
{
    if (flags_.LinkBusy)
        return; // Escape must not hide the progress of a transfer that is exchanging records
    QDialog::reject();
}

void TSendingDlg::closeEvent(QCloseEvent* event)
{
    if (flags_.LinkBusy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace qor
