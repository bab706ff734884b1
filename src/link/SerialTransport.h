#pragma once
// The serial line to a panel (the TBlockSerial layer): 19200 baud, 8 data bits, no parity, one stop
// bit, no flow control, an input queue of 128 bytes. Bytes are handed on as they arrive; the
// exchange above decides when a reply is complete.

#include "link/PanelTransport.h"

#include <QSerialPort>
#include <QStringList>

namespace qor {

// The connection list's entry that selects the cloud relay instead of a port.
QString remoteControlEntry();

// The connection choices: an empty entry, the system's serial devices, then the remote entry.
QStringList serialPortList();

class SerialTransport : public PanelTransport {
    Q_OBJECT
public:
    static constexpr qint32 BaudRate = 19200;
    static constexpr qint64 InputQueueSize = 128;

    explicit SerialTransport(QObject* parent = nullptr);
    ~SerialTransport() override;

    // A device name ("ttyUSB0") or path ("/dev/ttyUSB0", a pseudo-terminal's path); used by the
    // next open().
    void setPortName(const QString& name) { name_ = name; }
    QString portName() const { return name_; }

    Kind kind() const override { return Kind::Serial; }
    bool isOpen() const override { return port_.isOpen(); }
    bool open() override;
    void close() override;
    void purgeInput() override;
    bool readPending() override;
    qint64 send(const QByteArray& bytes) override;
    QString errorText() const override { return error_; }

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    QString name_;
    QString error_;
    bool arrived_ = false; // set when bytes were handed on (readPending asks)
};

} // namespace qor
