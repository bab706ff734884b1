#pragma once
// The connection dialog: a serial port or the cloud relay ("NUOTOLINIS VALDYMAS"), the serial
// time-out (stored as "BaudRate"), the cloud reply interval, and the installation's codes and panel
// identifier for remote control. OK opens the chosen link.

#include "link/CloudConnector.h"

#include <QDialog>
#include <functional>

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

    // Where the relay is: asked each time a remote connection starts (the main window's hidden box).
    void setEndpointProvider(std::function<CloudEndpoint()> provider) { endpoint_ = std::move(provider); }
    CloudConnector& cloudConnector() { return connector_; }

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
    void onConnectorFinished(bool connected);
    void showSplash(const QString& text);
    void closeSplash();

    LinkController& link_;
    Database& db_;
    Settings* settings_;
    CloudConnector connector_;
    std::function<CloudEndpoint()> endpoint_;

    QComboBox* combo_;
    QGroupBox* timeoutBox_;
    QGroupBox* intervalBox_;
    QGroupBox* remoteBox_;
    QLabel* timeoutLabel_;
    QLabel* intervalLabel_;
    QSlider* timeout_;
    QSlider* interval_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool splashShown_ = false;
};

} // namespace qor
