/*
 * Holds the link dialog. Its combo offers an empty "no link" entry, serial ports and the remote
 * entry. A port choice shows the timeout slider, and the remote entry shows the interval slider
 * and the relay and credential fields. Slider moves go to the LinkController at once, not only on
 * OK. OK stores the choice and settings, then either opens the serial port directly or starts the
 * CloudConnector, whose started, userMessage and finished signals drive a wait window and merge
 * the attempt's messages into one warning. Settings are also stored when the dialog is destroyed,
 * and the timeout is kept under the key "BaudRate".
 */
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
#include "register/Prompter.h"
#include "register/WaitWindow.h"

#include <QComboBox>
#include <QFileInfo>
#include <QIntValidator>
#include <QScreen>
#include <QShowEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <utility>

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
    // Any device path can be typed; a typed path is not added to the list.
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    label->setBuddy(combo_);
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
    // The timeout is in milliseconds, from 90 to 600 in steps of 10.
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
    // The interval is in seconds, from 1 to 10.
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
    // The three credential edits are bound to fields of the master table. ConnectClick reads the
    // credentials back from the table, not from the edits.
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
    // Where the relay is.
    relayHost_ = new QLineEdit(defaultRelayHost());
    relayHost_->setObjectName(QStringLiteral("EditCloudUrl"));
    relayPort_ = new QLineEdit(QStringLiteral("443"));
    relayPort_->setObjectName(QStringLiteral("EditCloudPort"));
    relayPort_->setMaxLength(5);
    // The validator accepts 1 to 65535, but endpoint() still maps empty or out-of-range text to
    // 443.
    relayPort_->setValidator(new QIntValidator(1, 65535, relayPort_));
    caFile_ = new QLineEdit;
    caFile_->setObjectName(QStringLiteral("EditCloudCaFile"));
    caFile_->setPlaceholderText(QStringLiteral("(sistemos sertifikatai)"));
    auto* browse = new QPushButton(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("ButtonCloudCaFile"));
    browse->setAccessibleName(QStringLiteral("Pasirinkti CA faila"));
    browse->setToolTip(QStringLiteral("Pasirinkti CA faila"));
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    auto* caRow = new QHBoxLayout;
    caRow->addWidget(caFile_, 1);
    caRow->addWidget(browse);
    const struct { const char* name; const char* caption; QLineEdit* edit; } relayRows[] = {
        {"LabelCloudUrl", "URL", relayHost_},
        {"LabelCloudPort", "PORT", relayPort_},
        {"LabelCloudCaFile", "CA FAILAS", caFile_},
    };
    for (const auto& r : relayRows) {
        auto* caption = new QLabel(QString::fromLatin1(r.caption));
        caption->setObjectName(QString::fromLatin1(r.name));
        caption->setBuddy(r.edit);
        if (r.edit == caFile_)
            rl->addRow(caption, caRow);
        else
            rl->addRow(caption, r.edit);
    }
    connect(browse, &QPushButton::clicked, this, &TComSet::chooseCaFile);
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
    // With a fixed size the dialog follows the layout's size hint, so hiding a group box shrinks
    // the window.
    l->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for the whole caption, with room for the title bar's icon and buttons.
    l->addStrut(fontMetrics().horizontalAdvance(windowTitle()) + 160);

    connect(combo_, &QComboBox::currentIndexChanged, this, &TComSet::ComboBox1Change);
    // Typed text re-evaluates the choice too, so a typed device path shows the timeout box.
    connect(combo_, &QComboBox::editTextChanged, this, &TComSet::ComboBox1Change);
    connect(timeout_, &QSlider::valueChanged, this, &TComSet::updateTimeoutLabel);
    connect(interval_, &QSlider::valueChanged, this, &TComSet::updateIntervalLabel);
    connect(ok_, &QPushButton::clicked, this, &TComSet::ConnectClick);
    // Cancel only hides the dialog, so the choices and the connector survive for the next show.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::hide);

    connect(&connector_, &CloudConnector::userMessage, this, &TComSet::onConnectorMessage);
    // Each attempt starts with an empty message list.
    connect(&connector_, &CloudConnector::started, this, [this] {
        attemptMessages_.clear();
        showSplash(QStringLiteral("Jungiasi..."));
    });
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
        // The stored timeout is used only when the key exists and holds an integer; otherwise the
        // default is written. The slider clamps the value, so a stored 9600 becomes 600.
        const int stored = settings_->value(QStringLiteral("BaudRate")).toInt(&ok);
        if (ok && settings_->contains(QStringLiteral("BaudRate")))
            timeout_->setValue(stored);
        else
            settings_->setBaudRate(timeout_->value());
        // The defaults for missing keys come from the edits as they are now, so the port falls
        // back to 443. The CA file has no fallback.
        CloudEndpoint ep = endpoint();
        ep.host = settings_->value(QStringLiteral("CloudUrl"), ep.host).toString();
        ep.port = quint16(settings_->value(QStringLiteral("CloudPort"), ep.port).toUInt());
        ep.caFile = settings_->value(QStringLiteral("CloudCaFile")).toString();
        setEndpoint(ep);
        const QString last = settings_->value(QStringLiteral("Port")).toString();
        // A remembered port is selected even when the system no longer lists it, because
        // selectChoice inserts it.
        if (!last.isEmpty())
            selectChoice(last);
    }
    // This repeats the update because setValue emits nothing when the stored value equals the
    // default.
    updateTimeoutLabel();
    // Called explicitly so the group boxes and the OK button match the first choice even if no
    // change signal fired.
    ComboBox1Change();
}

TComSet::~TComSet()
{
    // Edits made without pressing OK are stored as well, and a wait window still up is closed.
    storeSettings();
    closeSplash();
}

void TComSet::storeSettings()
{
    if (!settings_)
        return;
    settings_->setBaudRate(timeout_->value());
    const CloudEndpoint ep = endpoint();
    settings_->setValue(QStringLiteral("CloudUrl"), ep.host);
    settings_->setValue(QStringLiteral("CloudPort"), ep.port);
    settings_->setValue(QStringLiteral("CloudCaFile"), ep.caFile);
}

CloudEndpoint TComSet::endpoint() const
{
    // An empty host gives the default relay host. A port that is not a number, is 0, or is above
    // 65535 gives 443, so "" becomes 443 and "8443" stays 8443.
    CloudEndpoint ep;
    ep.host = relayHost_->text().trimmed();
    if (ep.host.isEmpty())
        ep.host = defaultRelayHost();
    bool ok = false;
    const uint port = relayPort_->text().trimmed().toUInt(&ok);
    ep.port = ok && port > 0 && port <= 65535 ? quint16(port) : 443;
    ep.caFile = caFile_->text().trimmed();
    return ep;
}

void TComSet::setEndpoint(const CloudEndpoint& endpoint)
{
    relayHost_->setText(endpoint.host);
    // A zero port is shown as 443.
    relayPort_->setText(QString::number(endpoint.port ? endpoint.port : 443));
    caFile_->setText(endpoint.caFile);
}

void TComSet::chooseCaFile()
{
    const QString path = prompter().openFileName(this, QStringLiteral("CA FAILAS"),
                                                 QStringLiteral("PEM (*.pem *.crt *.cer);;* (*)"));
    if (!path.isEmpty())
        caFile_->setText(path);
}

void TComSet::refreshPorts()
{
    // The current text is saved before the list is rebuilt, so it can be chosen again afterwards.
    const QString keep = combo_->currentText();
    {
        // Signals are blocked so clearing and refilling the list does not run ComboBox1Change on
        // passing choices.
        const QSignalBlocker block(combo_);
        combo_->clear();
        QStringList entries = serialPortList();
        // The first entry is always the empty "no link" choice, and OK on it clears the link.
        if (entries.isEmpty() || !entries.first().isEmpty())
            entries.prepend(QString());
        // Ports offered before that the system does not list (the simulator's pseudo-terminal) stay
        // offered while they exist, whatever was chosen in between.
        if (!entries.contains(LinkController::remoteEntry()))
            entries << LinkController::remoteEntry();
        // Remembered ports go in just before the remote entry, and only while their device file
        // exists.
        for (const QString& p : std::as_const(otherPorts_))
            if (!entries.contains(p) && QFileInfo::exists(p))
                entries.insert(entries.indexOf(LinkController::remoteEntry()), p);
        combo_->addItems(entries);
        combo_->setCurrentIndex(0);
    }
    // A typed or remembered path the system does not list stays the choice.
    selectChoice(keep);
}

void TComSet::selectChoice(const QString& choice)
{
    int i = combo_->findText(choice, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) {
        // A port the system list does not show (a pseudo-terminal): offered before the remote entry.
        i = std::max(1, combo_->count() - 1);
        combo_->insertItem(i, choice);
        if (!choice.isEmpty() && !otherPorts_.contains(choice))
            otherPorts_ << choice;
    }
    combo_->setCurrentIndex(i);
    // The edit text is set as well, so the field shows exactly the choice.
    combo_->setEditText(choice);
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
    // isVisibleTo works while the dialog is hidden. When the boxes already match the choice, only
    // the OK button's state changes, with no relayout or recentring.
    if (remoteBox_->isVisibleTo(this) == remote && intervalBox_->isVisibleTo(this) == remote
        && timeoutBox_->isVisibleTo(this) == port) {
        ok_->setEnabled(!connector_.busy());
        return;
    }
    remoteBox_->setVisible(remote);
    intervalBox_->setVisible(remote);
    timeoutBox_->setVisible(port);
    ok_->setEnabled(!connector_.busy());
    // The new size now, and the same centre as before.
    layout()->activate();
    if (isVisible())
        recentre();
}

void TComSet::updateTimeoutLabel()
{
    timeoutLabel_->setText(QStringLiteral("TIME OUT:  ") + QString::number(timeout_->value()) + QStringLiteral(" ms"));
    // Each slider move reaches the link at once.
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
    // Pending edits are committed so the credential fields reach the table before they are read
    // below.
    commitPendingEdits(this);
    const QString c = combo_->currentText();
    if (c.isEmpty()) {
        link_.setChoice(QString());
        hide();
        return;
    }
    // OK does nothing more while an attempt is under way.
    if (connector_.busy())
        return;
    if (settings_)
        settings_->setValue(QStringLiteral("Port"), c);
    storeSettings();
    // OK stays disabled during the attempt. The serial path enables it again at once, and the
    // remote path in onConnectorFinished.
    ok_->setEnabled(false);
    link_.setChoice(c);
    if (c != LinkController::remoteEntry()) {
        // openSerialChoice ends a cloud link first; its failure arrives as the link's user message.
        if (link_.openSerialChoice())
            hide();
        ok_->setEnabled(true);
        return;
    }
    // The endpoint is read fresh from the edits for each attempt.
    connector_.setEndpoint(endpoint());
    Table& m = db_.master();
    connector_.connectRemote(m.currentValue(u"_Net_IDCode").toString(),
                             m.currentValue(u"_PswInstallatore").toString(),
                             m.currentValue(u"_PswTeleGestione").toString());
}

void TComSet::onConnectorMessage(const QString& text)
{
    if (!connector_.busy()) {
        showWarning(this, text); // the link ended later: said at once
        return;
    }
    // While an attempt runs, its messages are collected and repeats are dropped.
    if (!attemptMessages_.contains(text))
        attemptMessages_ << text;
}

void TComSet::onConnectorFinished(bool connected)
{
    if (connected)
        hide();
    closeSplash();
    ok_->setEnabled(true);
    // exchange empties the list for the next attempt.
    QStringList said = std::exchange(attemptMessages_, {});
    if (said.isEmpty())
        return;
    // One box per attempt: the reason, and where the relay was, rather than the reason and then
    // a bare "disconnected !!!!".
    if (said.size() > 1)
        said.removeAll(CloudConnector::disconnectedText());
    // The server line is left out when the data were incomplete.
    if (!said.contains(CloudConnector::incompleteDataText())) {
        const CloudEndpoint ep = connector_.endpoint();
        said << QStringLiteral("Serveris: ") + ep.host + QLatin1Char(':') + QString::number(ep.port);
    }
    showWarning(this, said.join(QStringLiteral("\r\n")));
}

void TComSet::showSplash(const QString& text)
{
    // Owned by this dialog, which stays on top: the wait window is kept above it, centred on it.
    splashShown_ = WaitWindow::show(this, text);
}

void TComSet::closeSplash()
{
    // The wait window is closed only when showSplash reported it as shown.
    if (splashShown_)
        WaitWindow::close();
    splashShown_ = false;
}

void TComSet::showEvent(QShowEvent* event)
{
    // A USB adapter plugged in since the last time is offered too.
    if (!event->spontaneous())
        refreshPorts();
    QDialog::showEvent(event);
    refreshBindings(this);
    recentre();
}

void TComSet::recentre()
{
    // The dialog is centred on anchor_ if set, else on its parent when visible, else on its
    // screen's available area. Without a valid area it stays where it is.
    QWidget* on = anchor_ ? anchor_.data() : parentWidget();
    QRect area;
    if (on && on->isVisible())
        area = on->frameGeometry();
    else if (QScreen* s = screen())
        area = s->availableGeometry();
    if (!area.isValid())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

} // namespace qor
