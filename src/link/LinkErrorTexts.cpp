/*
 * Turns Qt socket, serial port and SSL certificate error codes into sentences for the user.
 * Related codes share one sentence. Any code without its own sentence falls through to a general
 * one for its kind. The fixed texts are also returned by small functions so other link code
 * reports the same words.
 */
#include "link/LinkErrorTexts.h"

namespace qor {

QString socketErrorText(QAbstractSocket::SocketError error)
{
    // The socket and serial switches name every enumerator and have no default. With the usual
    // switch warning, the compiler then flags a new Qt error code that has not been given a case.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("Serveris atmete prisijungima");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("Serveris nutrauke rysi");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("Serveris nerastas (patikrinkite adresa)");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("Neleidziama jungtis prie tinklo");
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("Nepakanka sistemos istekliu rysiui");
    case QAbstractSocket::SocketTimeoutError:
        // A socket time-out gives the same sentence as the relay's own connection timer, so the
        // user sees one message for both.
        return connectTimedOutText();
    case QAbstractSocket::NetworkError:
        return QStringLiteral("Tinklo klaida (patikrinkite tinklo rysi)");
    case QAbstractSocket::AddressInUseError:
    // Both address errors share one text. The user cannot act differently on either.
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("Tinklo adresas neprieinamas");
    case QAbstractSocket::UnsupportedSocketOperationError:
        return QStringLiteral("Sistema nepalaiko sio rysio");
    // All six proxy errors collapse into one proxy message.
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        return QStringLiteral("Tarpinio serverio (proxy) klaida");
    // Handshake, internal and user-data SSL failures are all reported as a failed secure
    // connection. Certificate details come from certificateErrorText instead.
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return QStringLiteral("Nepavyko uzmegzti saugaus rysio su serveriu");
    // These codes have no specific advice and take the general connection-failure text after the
    // switch.
    case QAbstractSocket::DatagramTooLargeError:
    case QAbstractSocket::OperationError:
    case QAbstractSocket::TemporaryError:
    case QAbstractSocket::UnfinishedSocketOperationError:
    case QAbstractSocket::UnknownSocketError:
        break;
    }
    // The general fallback, reached by the listed break cases and by any value outside the
    // enumeration.
    return QStringLiteral("Nepavyko prisijungti prie serverio");
}

QString serialPortErrorText(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("Prievadas nerastas");
    case QSerialPort::PermissionError:
        return QStringLiteral("Prievadas uzimtas arba neleidziama jo naudoti");
    case QSerialPort::OpenError:
        // OpenError is read as a port that is already open. A port held by another program usually
        // surfaces as PermissionError above.
        return QStringLiteral("Prievadas jau atidarytas");
    case QSerialPort::NotOpenError:
        // Shares its text with the check in SerialTransport::send, so a closed port reads the same
        // whichever path reports it.
        return portNotOpenText();
    case QSerialPort::WriteError:
        return QStringLiteral("Nepavyko rasyti i prievada");
    case QSerialPort::ReadError:
        return QStringLiteral("Nepavyko skaityti is prievado");
    case QSerialPort::ResourceError:
        // ResourceError is what SerialTransport::onError treats as the device vanishing. The text
        // points the user at the cable or adapter.
        return QStringLiteral("Prievadas dingo (atjungtas kabelis ar adapteris?)");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("Prievadas nepalaiko sios operacijos");
    case QSerialPort::TimeoutError:
        return QStringLiteral("Baigesi prievado laukimo laikas");
    // NoError also yields the general port text, so a caller that passes an unset error still gets
    // a non-empty message.
    case QSerialPort::NoError:
    case QSerialPort::UnknownError:
        break;
    }
    return QStringLiteral("Prievado klaida");
}

QString certificateErrorText(QSslError::SslError error)
{
    // Unlike the two switches above, this one has a default. Every SslError not listed, including
    // ones Qt may add, gets the general certificate text.
    switch (error) {
    case QSslError::CertificateExpired:
        return QStringLiteral("Serverio sertifikato galiojimas baigesi");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("Serverio sertifikatas dar negalioja");
    case QSslError::SelfSignedCertificate:
    // A self-signed leaf and a self-signed certificate in the chain give the same user text.
    case QSslError::SelfSignedCertificateInChain:
        return QStringLiteral("Serverio sertifikatas pasirasytas paciu savimi, juo nepasitikima");
    // Every case where no trusted issuer could be found or checked maps to one "issuer not
    // trusted" text.
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
        return QStringLiteral("Serverio sertifikato isdavejas nepatikimas");
    case QSslError::HostNameMismatch:
        return QStringLiteral("Serverio sertifikatas isduotas kitam adresui");
    case QSslError::CertificateRevoked:
        return QStringLiteral("Serverio sertifikatas atsauktas");
    case QSslError::CertificateSignatureFailed:
    // Signature and issuer-key decoding failures are shown as one bad-signature message.
    case QSslError::UnableToDecryptCertificateSignature:
    case QSslError::UnableToDecodeIssuerPublicKey:
        return QStringLiteral("Serverio sertifikato parasas netinkamas");
    case QSslError::NoPeerCertificate:
        return QStringLiteral("Serveris nepateike sertifikato");
    case QSslError::CertificateBlacklisted:
        return QStringLiteral("Serverio sertifikatas uzblokuotas");
    default:
        break;
    }
    return QStringLiteral("Serverio sertifikatas netinkamas");
}

QString connectTimedOutText()
{
    return QStringLiteral("Baigesi prisijungimo laikas: serveris neatsako");
}

QString noPortNameText()
{
    return QStringLiteral("Nepasirinktas prievadas");
}

QString portNotOpenText()
{
    return QStringLiteral("Prievadas neatidarytas");
}

QString noCertificateInFileText(const QString& path)
{
    // The path is placed into the %1 slot as given, for example the full path of the trust file.
    return QStringLiteral("Faile %1 nerasta sertifikatu").arg(path);
}

} // namespace qor
