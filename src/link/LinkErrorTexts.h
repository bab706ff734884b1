#pragma once
// What the user is told when the serial port or the connection to the cloud relay fails: the program's
// own words for the socket, serial port and certificate error codes, so no English library text ends up
// in a message box. The library's own text goes to the log only.

#include <QAbstractSocket>
#include <QSerialPort>
#include <QSslError>
#include <QString>

namespace qor {

QString socketErrorText(QAbstractSocket::SocketError error);
QString serialPortErrorText(QSerialPort::SerialPortError error);
QString certificateErrorText(QSslError::SslError error);

// A connection to the relay that got no answer within its time.
QString connectTimedOutText();
// A port chosen by an empty name, and a write on a port that is not open.
QString noPortNameText();
QString portNotOpenText();
// The trust file for the relay's certificate holds no certificate.
QString noCertificateInFileText(const QString& path);

} // namespace qor
