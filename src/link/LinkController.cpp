/*
 * Keeps the connection choice, owns the serial port object, the simulated direct link and the
 * cloud client, and points the Transactor at the link the choice names. Every change to the choice
 * or to a link ends in syncTransport, which picks the Transactor's transport. When an exchange
 * finds no transport, the Transactor's needConnection signal leads back here. Then either a cloud
 * connection is requested or the chosen port is opened.
 */
#include "link/LinkController.h"

#include "link/LinkLog.h"
#include "link/SerialTransport.h"

namespace qor {

LinkController::LinkController(QObject* parent) : QObject(parent)
{
    // The Transactor raises needConnection after an exchange ended NotSent because no transport
    // was set.
    connect(&transactor_, &Transactor::needConnection, this, &LinkController::onNeedConnection);
}

LinkController::~LinkController()
{
    // The exchange must not keep pointers to the links destroyed below.
    transactor_.setTransport(nullptr);
}

QString LinkController::remoteEntry()
{
    return remoteControlEntry();
}

void LinkController::setChoice(const QString& choice)
{
    choice_ = choice;
    // A reopen before the next request uses the current choice.
    if (serial_ && !isCloudChoice() && !choice_.isEmpty())
        serial_->setPortName(choice_);
    syncTransport();
}

void LinkController::setSerialTimeoutMs(int ms)
{
    transactor_.setSerialTimeoutMs(ms);
}

void LinkController::setCloudIntervalSeconds(int seconds)
{
    transactor_.setCloudIntervalSeconds(seconds);
}

bool LinkController::openSerialChoice(QString* error)
{
    if (error)
        error->clear();
    if (choice_.isEmpty())
        return true;
    // A cloud choice is not opened here; it returns false without ending the cloud link.
    if (isCloudChoice())
        return false;
    endCloud();
    // A simulated link stands in for every port choice, so the real port is neither created nor
    // opened.
    if (direct_) {
        syncTransport();
        return true;
    }
    if (serial_ && serial_->isOpen())
        return true;
    if (!serial_)
        serial_ = std::make_unique<SerialTransport>();
    serial_->setPortName(choice_);
    if (!serial_->open()) {
        const QString text = serial_->errorText();
        // The Transactor is detached before the port object is destroyed, so it keeps no pointer
        // to it.
        transactor_.setTransport(nullptr);
        serial_.reset();
        syncTransport();
        if (error)
            *error = text;
        emit userMessage(text);
        return false;
    }
    syncTransport();
    return true;
}

void LinkController::setDirectSerial(std::unique_ptr<PanelTransport> link)
{
    // The Transactor is detached only when the old direct link is its current transport, before
    // that link is destroyed.
    if (direct_ && transactor_.transport() == direct_.get())
        transactor_.setTransport(nullptr);
    direct_ = std::move(link);
    syncTransport();
}

void LinkController::setCloudTransport(std::unique_ptr<PanelTransport> transport)
{
    endCloud();
    cloud_ = std::move(transport);
    syncTransport();
}

void LinkController::endCloud()
{
    if (!cloud_)
        return;
    if (transactor_.transport() == cloud_.get())
        transactor_.setTransport(nullptr);
    cloud_->close();
    // Deferred: endCloud may run inside a signal of the client itself.
    cloud_.release()->deleteLater();
    syncTransport();
}

void LinkController::closeAfterTransfer()
{
    if (serial_)
        serial_->close();
    if (direct_)
        direct_->close();
}

void LinkController::onNeedConnection()
{
    // The dialog's OK action for the remote entry has to create the cloud client. For a port
    // choice, a failed open is reported through userMessage.
    if (isCloudChoice()) {
        emit cloudConnectionRequested();
        return;
    }
    openSerialChoice();
}

void LinkController::syncTransport()
{
    // Maps the choice to a link. The remote entry selects cloud_, and a port name selects direct_
    // if set, else serial_. Empty selects nothing. Any of these may be null. Replacing the
    // transport mid-exchange ends that exchange with NoReply.
    PanelTransport* wanted = nullptr;
    if (isCloudChoice())
        wanted = cloud_.get();
    else if (!choice_.isEmpty())
        wanted = direct_ ? direct_.get() : serial_.get();
    transactor_.setTransport(wanted);
}

} // namespace qor
