#include "editor/TComSet.h"

#include "data/Database.h"
#include "data/NewInstallation.h"
#include "data/ProgramVersion.h"
#include "data/Settings.h"
#include "data/Table.h"
#include "editor/BoundControls.h"
#include "editor/Messages.h"
#include "editor/icons/Icons.h"
#include "link/LinkController.h"
#include "link/SerialTransport.h"
#include "register/WaitWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

namespace qor {

TComSet::TComSet(LinkController& link, Database& db, Settings* settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      link_(link), db_(db), settings_(settings), connector_(link)
{
    setObjectName(QStringLiteral("TComSet"));
    setWindowTitle(QStringLiteral("Qor for (NORA-SERIES)- ") + versionText());
    setWindowIcon(editorIcon(EditorIcon::Program));

    auto* l = new QVBoxLayout(this);
    auto* choiceRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Sujungimas"));
    label->setObjectName(QStringLiteral("Label1"));
    combo_ = new QComboBox;
    combo_->setObjectName(QStringLiteral("ComboBox1"));
    combo_->setMinimumWidth(220);
    choiceRow->addWidget(label);
    choiceRow->addWidget(combo_, 1);
    l->addLayout(choiceRow);

    timeoutBox_ = new QGroupBox;
    timeoutBox_->setObjectName(QStringLiteral("GroupBoxTimeOut"));
    auto* tl = new QVBoxLayout(timeoutBox_);
    timeoutLabel_ = new QLabel;
    timeoutLabel_->setObjectName(QStringLiteral("LabelTimeOut"));
    timeout_ = new QSlider(Qt::Horizontal);
    timeout_->setObjectName(QStringLiteral("TrackBar1"));
    timeout_->setRange(90, 600);
    timeout_->setSingleStep(10);
    timeout_->setPageStep(10);
    timeout_->setTickInterval(10);
    timeout_->setTickPosition(QSlider::TicksBelow);
    timeout_->setValue(DefaultTimeoutMs);
    tl->addWidget(timeoutLabel_);
    tl->addWidget(timeout_);
    l->addWidget(timeoutBox_);

    intervalBox_ = new QGroupBox;
    intervalBox_->setObjectName(QStringLiteral("GroupBoxInterval"));
    auto* il = new QVBoxLayout(intervalBox_);
    intervalLabel_ = new QLabel;
    intervalLabel_->setObjectName(QStringLiteral("LabelInterval"));
    interval_ = new QSlider(Qt::Horizontal);
    interval_->setObjectName(QStringLiteral("TrackBar2"));
    interval_->setRange(1, 10);
    interval_->setSingleStep(1);
    interval_->setPageStep(1);
    interval_->setTickInterval(1);
    interval_->setTickPosition(QSlider::TicksBelow);
    interval_->setValue(DefaultIntervalSeconds);
    il->addWidget(intervalLabel_);
    il->addWidget(interval_);
    l->addWidget(intervalBox_);

    remoteBox_ = new QGroupBox;
    remoteBox_->setObjectName(QStringLiteral("GroupBoxRemote"));
    auto* rl = new QFormLayout(remoteBox_);
    Table& master = db_.master();
    auto* installer = new QLineEdit;
    installer->setObjectName(QStringLiteral("EditPswInstallatore"));
    bindLineEdit(installer, db_, master, QStringLiteral("_PswInstallatore"));
    auto* remote = new QLineEdit;
    remote->setObjectName(QStringLiteral("EditPswTeleGestione"));
    bindLineEdit(remote, db_, master, QStringLiteral("_PswTeleGestione"));
    auto* uid = new QLineEdit;
    uid->setObjectName(QStringLiteral("EditIDCode"));
    bindLineEdit(uid, db_, master, QStringLiteral("_Net_IDCode"));
    uid->setMaxLength(32);
    uid->setMinimumWidth(280);
    // The identifier is typed in upper case.
    connect(uid, &QLineEdit::textEdited, uid, [uid](const QString& t) {
        const int cursor = uid->cursorPosition();
        uid->setText(t.toUpper());
        uid->setCursorPosition(cursor);
    });
    rl->addRow(QStringLiteral("INZINIERIAUS KODAS"), installer);
    rl->addRow(QStringLiteral("ADMINISTRATORIAUS KODAS"), remote);
    rl->addRow(QStringLiteral("UID:"), uid);
    l->addWidget(remoteBox_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(QStringLiteral("OK"));
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("CANC"));
    cancel_->setObjectName(QStringLiteral("CANC"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(combo_, &QComboBox::currentIndexChanged, this, &TComSet::ComboBox1Change);
    connect(timeout_, &QSlider::valueChanged, this, &TComSet::updateTimeoutLabel);
    connect(interval_, &QSlider::valueChanged, this, &TComSet::updateIntervalLabel);
    connect(ok_, &QPushButton::clicked, this, &TComSet::ConnectClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::hide);

    connect(&connector_, &CloudConnector::userMessage, this, [this](const QString& t) { showWarning(this, t); });
    connect(&connector_, &CloudConnector::started, this, [this] { showSplash(QStringLiteral("Jungiasi...")); });
    connect(&connector_, &CloudConnector::finished, this, &TComSet::onConnectorFinished);
    connect(&link_, &LinkController::userMessage, this, [this](const QString& t) { showWarning(this, t); });
    // An exchange found no cloud client for the remote entry: the OK action connects it.
    connect(&link_, &LinkController::cloudConnectionRequested, this, &TComSet::ConnectClick);

    refreshPorts();
    updateTimeoutLabel();
    updateIntervalLabel();
    link_.setCloudIntervalSeconds(interval_->value());

    if (settings_) {
        bool ok = false;
        const int stored = settings_->value(QStringLiteral("BaudRate")).toInt(&ok);
        if (ok && settings_->contains(QStringLiteral("BaudRate")))
            timeout_->setValue(stored);
        else
            settings_->setBaudRate(timeout_->value());
    }
    updateTimeoutLabel();
    ComboBox1Change();
}

TComSet::~TComSet()
{
    if (settings_)
        settings_->setBaudRate(timeout_->value());
    closeSplash();
}

void TComSet::refreshPorts()
{
    const QString keep = combo_->currentText();
    const QSignalBlocker block(combo_);
    combo_->clear();
    QStringList entries = serialPortList();
    if (entries.isEmpty() || !entries.first().isEmpty())
        entries.prepend(QString());
    if (!entries.contains(LinkController::remoteEntry()))
        entries << LinkController::remoteEntry();
    combo_->addItems(entries);
    const int i = combo_->findText(keep);
    combo_->setCurrentIndex(i >= 0 ? i : 0);
}

void TComSet::selectChoice(const QString& choice)
{
    int i = combo_->findText(choice);
    if (i < 0) {
        // A port the system list does not show (a pseudo-terminal): offered before the remote entry.
        i = std::max(1, combo_->count() - 1);
        combo_->insertItem(i, choice);
    }
    combo_->setCurrentIndex(i);
}

QString TComSet::choice() const
{
    return combo_->currentText();
}

int TComSet::timeoutMs() const
{
    return timeout_->value();
}

int TComSet::intervalSeconds() const
{
    return interval_->value();
}

void TComSet::ComboBox1Change()
{
    const QString c = combo_->currentText();
    const bool remote = c == LinkController::remoteEntry();
    const bool port = !c.isEmpty() && !remote;
    remoteBox_->setVisible(remote);
    intervalBox_->setVisible(remote);
    timeoutBox_->setVisible(port);
    ok_->setEnabled(true);
}

void TComSet::updateTimeoutLabel()
{
    timeoutLabel_->setText(QStringLiteral("TIME OUT:  ") + QString::number(timeout_->value()) + QStringLiteral(" ms"));
    link_.setSerialTimeoutMs(timeout_->value());
}

void TComSet::updateIntervalLabel()
{
    intervalLabel_->setText(QStringLiteral("INTERVAL TIME:  ") + QString::number(interval_->value())
                            + QStringLiteral(" sec."));
    link_.setCloudIntervalSeconds(interval_->value());
}

void TComSet::ConnectClick()
{
    commitPendingEdits(this);
    const QString c = combo_->currentText();
    if (c.isEmpty()) {
        link_.setChoice(QString());
        hide();
        return;
    }
    if (connector_.busy())
        return;
    ok_->setEnabled(false);
    link_.setChoice(c);
    if (c != LinkController::remoteEntry()) {
        // openSerialChoice ends a cloud link first; its failure arrives as the link's user message.
        if (link_.openSerialChoice())
            hide();
        ok_->setEnabled(true);
        return;
    }
    CloudEndpoint ep = endpoint_ ? endpoint_() : CloudEndpoint{};
    if (ep.host.isEmpty())
        ep.host = defaultRelayHost();
    connector_.setEndpoint(ep);
    Table& m = db_.master();
    connector_.connectRemote(m.currentValue(u"_Net_IDCode").toString(),
                             m.currentValue(u"_PswInstallatore").toString(),
                             m.currentValue(u"_PswTeleGestione").toString());
}

void TComSet::onConnectorFinished(bool connected)
{
    if (connected)
        hide();
    closeSplash();
    ok_->setEnabled(true);
}

void TComSet::showSplash(const QString& text)
{
    splashShown_ = WaitWindow::show(parentWidget() ? parentWidget() : this, text);
}

void TComSet::closeSplash()
{
    if (splashShown_)
        WaitWindow::close();
    splashShown_ = false;
}

void TComSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    refreshBindings(this);
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
}

} // namespace qor
