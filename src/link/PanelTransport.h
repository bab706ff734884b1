#pragma once
// One way of reaching a panel. The serial line delivers raw bytes as they arrive; the cloud relay
// delivers whole reply envelopes. The exchange logic (Transact) sits above and never blocks.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace qor {

class PanelTransport : public QObject {
    Q_OBJECT
public:
    enum class Kind { Serial, Cloud };

    using QObject::QObject;
    ~PanelTransport() override = default;

    virtual Kind kind() const = 0;
    virtual bool isOpen() const = 0;
    // Opens or reopens the link; on failure errorText() tells why.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Drops input that has arrived but not been read yet.
    virtual void purgeInput() = 0;
    // Hands on at once (bytesArrived, before returning) input that has reached the device but has
    // not been read yet; true when there was some. A time-out that fires while bytes wait unread
    // (a busy event loop) asks here first.
    virtual bool readPending() { return false; }
    // Sends the bytes; returns how many were accepted (0 = nothing sent).
    virtual qint64 send(const QByteArray& bytes) = 0;
    virtual QString errorText() const = 0;

signals:
    void bytesArrived(const QByteArray& bytes);       // serial: raw bytes in arrival order
    void envelopeArrived(const QByteArray& envelope); // cloud: one complete reply envelope
    void connectionLost(const QString& reason);
};

} // namespace qor
