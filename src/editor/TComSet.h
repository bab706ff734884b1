#pragma once
// The connection dialog: a serial port or the cloud relay ("NUOTOLINIS VALDYMAS"), the serial
// time-out (stored as "BaudRate"), the cloud reply interval, the installation's codes and panel
// identifier for remote control, and where the relay is (host, port, and the CA file of a relay with a
// private authority). OK opens the chosen link.
//
// The port list is editable: any device path can be typed (a USB adapter, a pseudo-terminal,
// /dev/serial/by-id/...). The last choice, the relay's host, port and CA file are kept in the settings
// ("Port", "CloudUrl", "CloudPort", "CloudCaFile").

#include "link/CloudConnector.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace qor {

class Database;
class LinkController;
class Settings;

class TComSet : public QDialog {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 170;
    static constexpr int DefaultIntervalSeconds = 5;

    // `settings` may be null (no "BaudRate" is read or written).
    TComSet(LinkController& link, Database& db, Settings* settings, QWidget* parent = nullptr);
    ~TComSet() override; // writes "BaudRate"

    // The window the dialog is centred on, whenever it shows or its layout changes.
    void setAnchorWindow(QWidget* window) { anchor_ = window; }
    CloudConnector& cloudConnector() { return connector_; }

    // The relay as the remote fields give it (port 443 and the default host when they are empty).
    CloudEndpoint endpoint() const;
    void setEndpoint(const CloudEndpoint& endpoint);

    // Rebuilds the connection list: an empty entry, the serial ports, the remote entry. The choice is kept
    // when it is still offered.
    void refreshPorts();
    // Selects an entry of the list (added when it is a port the list does not know, e.g. a pseudo-terminal).
    void selectChoice(const QString& choice);
    QString choice() const;

    int timeoutMs() const;
    int intervalSeconds() const;

    // The choice changed: which groups show.
    void ComboBox1Change();
    // The OK action.
    void ConnectClick();

    QComboBox* connectionList() const { return combo_; }
    QSlider* timeoutSlider() const { return timeout_; }
    QSlider* intervalSlider() const { return interval_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateTimeoutLabel();
    void updateIntervalLabel();
    void onConnectorMessage(const QString& text);
    void onConnectorFinished(bool connected);
    void showSplash(const QString& text);
    void closeSplash();
    void recentre();
    void storeSettings();
    void chooseCaFile();

    LinkController& link_;
    Database& db_;
    Settings* settings_;
    CloudConnector connector_;
    QPointer<QWidget> anchor_;
    QStringList attemptMessages_; // what a remote attempt reported, shown once when it ends
    QStringList otherPorts_;      // chosen ports the system list does not show (pseudo-terminals)

    QComboBox* combo_;
    QGroupBox* timeoutBox_;
    QGroupBox* intervalBox_;
    QGroupBox* remoteBox_;
    QLabel* timeoutLabel_;
    QLabel* intervalLabel_;
    QSlider* timeout_;
    QSlider* interval_;
    QLineEdit* relayHost_;
    QLineEdit* relayPort_;
    QLineEdit* caFile_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool splashShown_ = false;
};

} // namespace qor
