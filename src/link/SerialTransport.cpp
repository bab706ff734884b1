/*
 * Drives a panel over a Qt serial port with fixed line settings. It hands on raw input as it
 * arrives and turns device loss into a queued close plus connectionLost. The port name is stored
 * first and applied only by the next open(). The free functions supply the connection list and the
 * entry that selects the cloud relay.
 */
#include "link/SerialTransport.h"

#include "link/LinkErrorTexts.h"
#include "link/LinkLog.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace qor {

QString remoteControlEntry()
{
    return QStringLiteral("NUOTOLINIS VALDYMAS");
}

QStringList serialPortList()
{
    // Builds the list with an empty entry first, then the sorted system paths, then the remote
    // entry. For example: "", "/dev/ttyS0", "/dev/ttyUSB0", "NUOTOLINIS VALDYMAS".
    QStringList ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        ports << info.systemLocation();
    std::sort(ports.begin(), ports.end());
    ports.prepend(QString());
    ports << remoteControlEntry();
    return ports;
}

SerialTransport::SerialTransport(QObject* parent) : PanelTransport(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, &SerialTransport::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialTransport::onError);
}

SerialTransport::~SerialTransport()
{
    close();
}

bool SerialTransport::open()
{
    // An open port is kept as is, so a name set since the last open takes effect only after
    // close().
    if (port_.isOpen())
        return true;
    error_.clear();
    port_.setPortName(name_);
    port_.setBaudRate(BaudRate);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    // Caps Qt's internal read buffer at InputQueueSize (128) bytes.
    port_.setReadBufferSize(InputQueueSize);
    // An empty name is refused before Qt is asked, and the user gets the no-port text instead of
    // Qt's error.
    if (name_.isEmpty() || !port_.open(QIODevice::ReadWrite)) {
        error_ = name_.isEmpty() ? noPortNameText() : serialPortErrorText(port_.error());
        qCInfo(lcLink) << "open" << name_ << "failed:" << port_.errorString();
        // The error is cleared so a later errorOccurred check or open starts from NoError.
        port_.clearError();
        return false;
    }
    // A pseudo-terminal has no modem lines: failing to raise them is not an error.
    port_.setDataTerminalReady(true);
    port_.setRequestToSend(true);
    // Drops anything buffered from before this open, so the first exchange reads only its own
    // reply.
    port_.clear(QSerialPort::AllDirections);
    port_.clearError();
    return true;
}

void SerialTransport::close()
{
    if (!port_.isOpen())
        return;
    // Pending bytes are discarded and the modem lines lowered before the device is released.
    port_.clear(QSerialPort::AllDirections);
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.close();
    port_.clearError();
}

void SerialTransport::purgeInput()
{
    if (port_.isOpen())
        port_.clear(QSerialPort::Input);
}

bool SerialTransport::readPending()
{
    if (!port_.isOpen())
        return false;
    // A zero wait polls the device: bytes waiting there are read and readyRead runs now.
    arrived_ = false;
    // A zero wait returns at once. If bytes are waiting, readyRead fires inside it and onReadyRead
    // sets arrived_.
    port_.waitForReadyRead(0);
    // Fallback for data Qt already buffered without a new readyRead: it is read and emitted here
    // instead.
    if (!arrived_ && port_.bytesAvailable() > 0)
        onReadyRead();
    return arrived_;
}

qint64 SerialTransport::send(const QByteArray& bytes)
{
    if (!port_.isOpen()) {
        error_ = portNotOpenText();
        return 0;
    }
    const qint64 written = port_.write(bytes);
    if (written <= 0) {
        // A failed write sets the user text from the port's error and reports 0, which the
        // Transactor treats as nothing sent.
        error_ = serialPortErrorText(port_.error());
        qCInfo(lcLink) << "write to" << name_ << "failed:" << port_.errorString();
        return 0;
    }
    // Pushes the written bytes to the device now rather than on the next event loop turn.
    port_.flush();
    return written;
}

void SerialTransport::onReadyRead()
{
    const QByteArray bytes = port_.readAll();
    if (bytes.isEmpty())
        return;
    arrived_ = true;
    emit bytesArrived(bytes);
}

void SerialTransport::onError(QSerialPort::SerialPortError error)
{
    // Only errors that mean the device failed are acted on. Open, permission and time-out errors
    // are left to the calls that caused them.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError
        && error != QSerialPort::WriteError)
        return;
    if (!port_.isOpen())
        return;
    // The device went away (unplugged adapter, closed pseudo-terminal): close it so the next
    // exchange reopens by name and finds out.
    error_ = serialPortErrorText(error);
    qCInfo(lcLink) << "port" << name_ << "lost:" << port_.errorString();
    // The close runs later from the event loop instead of inside the port's own errorOccurred
    // emission. The lambda checks isOpen again because close() may have run in between.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!port_.isOpen())
                return;
            port_.close();
            port_.clearError();
            emit connectionLost(error_);
        },
        Qt::QueuedConnection);
}

} // namespace qor
