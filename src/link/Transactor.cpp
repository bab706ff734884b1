#include "link/Transactor.h"

#include "link/FrameMonitor.h"
#include "link/LinkLog.h"
#include "link/PanelTransport.h"

#include <algorithm>

namespace qor {

namespace {

constexpr int BitsPerByte = 10; // start + 8 data + stop
constexpr int BaudRate = 19200;

// Time the line needs to carry `bytes`; the first reply byte cannot come earlier.
int wireTimeMs(qsizetype bytes)
{
    return int((bytes * BitsPerByte * 1000 + BaudRate - 1) / BaudRate);
}

} // namespace

Transactor::Transactor(QObject* parent) : QObject(parent), replyData_(frame::ReplyDataSize, '\0')
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Transactor::onTimeout);
}

Transactor::~Transactor() = default;

void Transactor::setTransport(PanelTransport* transport)
{
    if (transport_ == transport)
        return;
    if (transport_)
        disconnect(transport_, nullptr, this, nullptr);
    transport_ = transport;
    surplus_.clear();
    if (transport_) {
        connect(transport_, &PanelTransport::bytesArrived, this, &Transactor::onBytes);
        connect(transport_, &PanelTransport::envelopeArrived, this, &Transactor::onEnvelope);
    }
    if (phase_ == Phase::Serial || phase_ == Phase::Cloud) {
        qCInfo(lcLink) << "link changed during an exchange";
        finish(result::NoReply);
    }
}

void Transactor::setSerialTimeoutMs(int ms)
{
    serialTimeoutMs_ = std::max(1, ms);
}

void Transactor::setCloudIntervalSeconds(int seconds)
{
    cloudIntervalSeconds_ = std::max(1, seconds);
    cloudTimeoutMs_ = cloudIntervalSeconds_ * 1000;
}

void Transactor::setCloudTimeoutMs(int ms)
{
    cloudTimeoutMs_ = std::max(1, ms);
}

void Transactor::setFrameMonitor(FrameMonitor* monitor)
{
    monitor_ = monitor;
}

bool Transactor::monitorVisible() const
{
    return monitor_ && monitor_->isVisible();
}

void Transactor::dump(const QByteArray& bytes, int count, DumpKind kind, bool withComputedChecksum)
{
    if (!monitorVisible())
        return;
    QStringList lines = DumpFrame(bytes, count, kind);
    if (withComputedChecksum && count >= 1)
        lines << computedChecksumLine(bytes, count);
    monitor_->append(lines);
}

quint8 Transactor::shortReplyResult(quint8 code, quint16 command)
{
    switch (code) {
    case 0x00:
        return result::Good;
    case 0x01:
    case 0x80:
        return result::Refused;
    case 0x81:
        return command == 1 ? result::KeypadInUse : result::Good;
    case 0x82:
        return result::RemoteDisabled;
    default:
        return result::BadReply;
    }
}

void Transactor::Transact(quint16 command, quint8 recordIndex, const QByteArray& data, quint8 direction)
{
    if (phase_ != Phase::Idle) {
        // The caller broke the one-exchange-at-a-time rule; answer it without disturbing the
        // exchange in flight.
        qCWarning(lcLink) << "Transact while an exchange is in flight";
        QMetaObject::invokeMethod(
            this, [this] { emit transactDone(result::NotSent); }, Qt::QueuedConnection);
        return;
    }
    ++sequence_;
    command_ = command;
    recordIndex_ = recordIndex;
    pendingRetriesReset_ = false;
    pendingNeedConnection_ = false;
    pendingProgressLine_.clear();
    request_ = BuildFrame(command, recordIndex, direction, data);
    dump(request_, int(request_.size()), DumpKind::Sent);

    if (!transport_) {
        pendingNeedConnection_ = true;
        finish(result::NotSent);
        return;
    }
    if (transport_->kind() == PanelTransport::Kind::Cloud)
        startCloud();
    else
        startSerial();
}

void Transactor::startSerial()
{
    phase_ = Phase::Serial;
    if (!transport_->isOpen() && !transport_->open()) {
        qCInfo(lcLink) << "cannot reopen the port:" << transport_->errorText();
        surplus_.clear();
        finish(result::NotSent);
        return;
    }
    // Late bytes of an earlier exchange must not be taken for this reply; bytes that came with the
    // previous reply after its end are the start of this one.
    transport_->purgeInput();
    rx_ = surplus_;
    surplus_.clear();
    if (transport_->send(request_) <= 0) {
        qCInfo(lcLink) << "nothing sent:" << transport_->errorText();
        finish(result::NotSent);
        return;
    }
    if (serialReplyComplete()) {
        finishSerial();
        return;
    }
    timer_.start(serialTimeoutMs_ + wireTimeMs(request_.size()));
}

void Transactor::startCloud()
{
    phase_ = Phase::Cloud;
    if (transport_->send(CloudEnvelope(request_)) <= 0) {
        qCInfo(lcLink) << "nothing sent to the relay:" << transport_->errorText();
        finish(result::NotSent);
        return;
    }
    timer_.start(cloudTimeoutMs_);
}

bool Transactor::serialReplyComplete() const
{
    if (rx_.size() >= frame::MaxReply)
        return true;
    if (rx_.size() < 3)
        return false;
    return rx_.size() >= quint8(rx_[2]) + frame::Overhead;
}

void Transactor::onBytes(const QByteArray& bytes)
{
    if (phase_ != Phase::Serial)
        return; // stale: nobody is waiting for them
    rx_.append(bytes);
    if (serialReplyComplete())
        finishSerial();
    else
        timer_.start(serialTimeoutMs_);
}

void Transactor::onEnvelope(const QByteArray& envelope)
{
    if (phase_ != Phase::Cloud)
        return;
    timer_.stop();
    const QByteArray reply = replyFrameFromEnvelope(envelope);
    const int count = int(reply.size());
    dump(reply, count, DumpKind::Received);

    const bool matches = isValidFrame(reply) && quint8(reply[4]) == (command_ & 0xFF)
                         && (quint8(reply[3]) & 0x7F) == recordIndex_;
    if (matches) {
        // Only the announced DATA is replaced; the rest of ReplyData keeps earlier bytes.
        const int n = std::min({int(quint8(reply[2])), count - frame::Overhead, frame::ReplyDataSize});
        std::copy_n(reply.constBegin() + frame::HeaderSize, n, replyData_.begin());
        pendingRetriesReset_ = true;
        finish(result::Good);
        return;
    }
    if (count == frame::ShortReplySize && quint8(reply[4]) == 0x00) {
        const quint8 code = quint8(reply[5]);
        pendingRetriesReset_ = code == 0x00;
        finish(shortReplyResult(code, command_));
        return;
    }
    finish(result::NotSent);
}

void Transactor::onTimeout()
{
    if (phase_ == Phase::Serial) {
        finishSerial();
    } else if (phase_ == Phase::Cloud) {
        pendingProgressLine_ = QStringLiteral("retry to send...");
        finish(result::NoReply);
    }
}

void Transactor::finishSerial()
{
    timer_.stop();
    int count = int(std::min<qsizetype>(rx_.size(), frame::MaxReply));
    if (count >= 3)
        count = std::min(count, quint8(rx_[2]) + frame::Overhead);
    surplus_ = rx_.mid(count);
    rx_.truncate(count);
    dump(rx_, count, DumpKind::Received, true);

    if (count == 0) {
        finish(result::NoReply);
        return;
    }
    if (!isValidFrame(rx_, count)) {
        finish(result::BadReply);
        return;
    }
    replyData_.fill('\0');
    // DATALENGTH may claim more than arrived: copy only DATA bytes really received.
    const int n = std::min({int(quint8(rx_[2])), count - frame::Overhead, frame::ReplyDataSize});
    std::copy_n(rx_.constBegin() + frame::HeaderSize, n, replyData_.begin());

    if (count == frame::ShortReplySize && quint8(rx_[4]) == 0x00) {
        const quint8 code = quint8(rx_[5]);
        pendingRetriesReset_ = code == 0x00;
        finish(shortReplyResult(code, command_));
        return;
    }
    finish(result::Good);
}

void Transactor::finish(quint8 resultCode)
{
    timer_.stop();
    phase_ = Phase::Finishing;
    pendingResult_ = resultCode;
    const quint64 sequence = sequence_;
    QMetaObject::invokeMethod(
        this, [this, sequence] { deliver(sequence); }, Qt::QueuedConnection);
}

void Transactor::deliver(quint64 sequence)
{
    if (sequence != sequence_ || phase_ != Phase::Finishing)
        return;
    phase_ = Phase::Idle;
    if (pendingNeedConnection_)
        emit needConnection();
    if (!pendingProgressLine_.isEmpty())
        emit progressLine(pendingProgressLine_);
    if (pendingRetriesReset_)
        emit retriesReset();
    emit transactDone(pendingResult_);
}

} // namespace qor
