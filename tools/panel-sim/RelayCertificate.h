#pragma once
// A throw-away certificate authority and a server certificate for the simulated relay, made on the
// spot so that tests and the demo exercise real certificate verification without shipping keys.

#include <QByteArray>
#include <QString>
#include <optional>

namespace qor {

struct RelayCertificate {
    QByteArray caPem;   // self-signed authority the client is told to trust
    QByteArray certPem; // server certificate for localhost and 127.0.0.1, signed by the authority
    QByteArray keyPem;  // the server certificate's private key (unencrypted PEM)

    // Writes ca.pem, cert.pem and key.pem into dir; false with *error set when a file fails.
    bool writeTo(const QString& dir, QString* error = nullptr) const;
};

// Makes a fresh authority and a server certificate for the given alternative names (OpenSSL's
// "DNS:name,IP:address" form), valid from an hour ago for validDays days.
std::optional<RelayCertificate> makeRelayCertificate(const QString& altNames = QStringLiteral("DNS:localhost,IP:127.0.0.1"),
                                                     int validDays = 2, QString* error = nullptr);

} // namespace qor
