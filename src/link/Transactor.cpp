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
    clock_.start();
}

Transactor::~Transactor() = default;

void Transactor::setTransport(PanelTransport* transport)
{
    if (transport_ == transport)
        return;
    if (transport_)
        disconnect(transport_, nullptr, this, nullptr);
    transport_ = transport;
    pending_.clear();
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

void Transactor::cancel()
{
    if (phase_ == Phase::Idle)
        return;
    timer_.stop();
    ++sequence_; // a result already queued is not delivered
    phase_ = Phase::Idle;
    rx_.clear();
}

void Transactor::startSerial()
{
    phase_ = Phase::Serial;
    if (!transport_->isOpen() && !transport_->open()) {
        qCInfo(lcLink) << "cannot reopen the port:" << transport_->errorText();
        finish(result::NotSent);
        return;
    }
    // Whatever is still queued belongs to an exchange that has ended.
    transport_->purgeInput();
    rx_.clear();
    noteSent();
    if (transport_->send(request_) <= 0) {
        qCInfo(lcLink) << "nothing sent:" << transport_->errorText();
        pending_.removeLast();
        finish(result::NotSent);
        return;
    }
    timer_.start(serialTimeoutMs_ + wireTimeMs(request_.size()));
}

void Transactor::startCloud()
{
    phase_ = Phase::Cloud;
    noteSent();
    if (transport_->send(CloudEnvelope(request_)) <= 0) {
        pending_.removeLast();
        qCInfo(lcLink) << "nothing sent to the relay:" << transport_->errorText();
        finish(result::NotSent);
        return;
    }
    timer_.start(cloudTimeoutMs_);
}

int Transactor::lateWindowMs() const
{
    const int wait = transport_ && transport_->kind() == PanelTransport::Kind::Cloud ? cloudTimeoutMs_
                                                                                       : serialTimeoutMs_;
    return std::max(2000, 4 * wait);
}

void Transactor::noteSent()
{
    const qint64 now = clock_.elapsed();
    // A reply later than this is not waited for any more; a bound keeps the list short.
    const qint64 window = lateWindowMs();
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const Pending& p) { return now - p.sentMs > window; }),
                   pending_.end());
    constexpr int MaxPending = 16;
    if (pending_.size() >= MaxPending)
        pending_.remove(0, pending_.size() - MaxPending + 1);
    if (pending_.isEmpty() || pending_.last().frame != request_)
        droppedOwnKey_.clear(); // a new request, not a retry
    pending_.append({request_, quint8(request_[4]), quint8(quint8(request_[3]) & 0x7F), now});
}

bool Transactor::expectsStatusReply(const QByteArray& request)
{
    return (quint8(request[3]) & 0x80) != 0 || quint8(request[4]) == 0; // a write, or the login
}

bool Transactor::isShortReply(const QByteArray& f)
{
    return f.size() == frame::ShortReplySize && quint8(f[4]) == 0x00;
}

Transactor::Fit Transactor::classify(const QByteArray& reply) const
{
    if (isShortReply(reply)) {
        // A status reply names no record. It is what a write and the login get: while an earlier
        // such request still waits for its reply, a status reply is taken as that one's.
        const bool earlier = std::any_of(pending_.cbegin(), pending_.cend(), [&](const Pending& p) {
            return p.frame != request_ && expectsStatusReply(p.frame);
        });
        return earlier ? Fit::Late : Fit::Answer;
    }
    const quint8 command2 = quint8(reply[4]);
    const quint8 record = quint8(reply[3]) & 0x7F;
    // An earlier request (not a retry of this one) waiting for a reply with these names.
    const bool earlier = std::any_of(pending_.cbegin(), pending_.cend(), [&](const Pending& p) {
        return p.frame != request_ && p.command2 == command2 && p.record == record;
    });
    const bool mine = command2 == quint8(request_[4]) && record == (quint8(request_[3]) & 0x7F);
    if (mine)
        // Event-log pages share their names: the earlier page's late copy comes first.
        return earlier ? Fit::Late : Fit::Answer;
    return earlier ? Fit::Late : Fit::Foreign;
}

void Transactor::settle(const QByteArray& reply, Fit fit)
{
    if (fit == Fit::Answer) {
        // One reply answers one attempt; another attempt of the same request may still answer late.
        // When the frame equals one dropped before as an earlier request's, that one was ours too.
        const bool seenBefore = !droppedOwnKey_.isEmpty() && droppedOwnKey_ == reply;
        for (qsizetype i = 0; i < pending_.size();) {
            if (pending_[i].frame == request_) {
                pending_.remove(i);
                if (!seenBefore)
                    return;
            } else {
                ++i;
            }
        }
        return;
    }
    const bool shortReply = isShortReply(reply);
    const quint8 command2 = quint8(reply[4]);
    const quint8 record = quint8(reply[3]) & 0x7F;
    for (qsizetype i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        const bool owner = shortReply ? expectsStatusReply(p.frame) && p.frame != request_
                                      : p.command2 == command2 && p.record == record
                                            && (fit != Fit::Late || p.frame != request_);
        if (owner) {
            pending_.remove(i);
            break;
        }
    }
    if (fit == Fit::Late && !shortReply && command2 == quint8(request_[4])
        && record == (quint8(request_[3]) & 0x7F))
        droppedOwnKey_ = reply;
}

namespace {

enum class FrameAt { Whole, Partial, None };

// What starts at `at`: a whole valid frame of at most 72 bytes (its length in *length), the
// beginning of one, or nothing a reply can be.
FrameAt frameAt(const QByteArray& bytes, qsizetype at, int* length)
{
    const qsizetype left = bytes.size() - at;
    if (left <= 0 || quint8(bytes[at]) != frame::Stx)
        return FrameAt::None;
    if (left < 3)
        return FrameAt::Partial;
    const int n = quint8(bytes[at + 2]) + frame::Overhead;
    if (n > frame::MaxReply)
        return FrameAt::None;
    if (left < n)
        return FrameAt::Partial;
    *length = n;
    return isValidFrame(bytes.mid(at, n)) ? FrameAt::Whole : FrameAt::None;
}

// What a log line says of a reply: its step, record and length, never its DATA.
QString replyNames(const QByteArray& reply)
{
    if (reply.size() < frame::HeaderSize)
        return QStringLiteral("%1 bytes").arg(reply.size());
    return QStringLiteral("step %1 record %2, %3 bytes")
        .arg(quint8(reply[4]))
        .arg(quint8(reply[3]) & 0x7F)
        .arg(reply.size());
}

} // namespace

void Transactor::scanSerial()
{
    while (phase_ == Phase::Serial && !rx_.isEmpty()) {
        int length = 0;
        const FrameAt at = frameAt(rx_, 0, &length);
        if (at == FrameAt::Partial)
            return;
        if (at == FrameAt::None) {
            // Bytes that start no reply: the tail of an earlier reply cut by the purge, or noise.
            // They are passed over only when a reply starts after them; else the time-out judges.
            qsizetype next = -1;
            for (qsizetype i = 1; i < rx_.size() && next < 0; ++i) {
                int n = 0;
                if (quint8(rx_[i]) == frame::Stx && frameAt(rx_, i, &n) != FrameAt::None)
                    next = i;
            }
            if (next < 0) {
                if (rx_.size() >= frame::MaxReply) {
                    dump(rx_, frame::MaxReply, DumpKind::Received, true);
                    finish(result::BadReply);
                }
                return;
            }
            rx_.remove(0, next);
            continue;
        }
        const QByteArray reply = rx_.left(length);
        const Fit fit = classify(reply);
        settle(reply, fit);
        // A reply's DATA may hold codes (the user block, the credentials): its names and length are logged.
        if (fit == Fit::Late) {
            qCDebug(lcLink).noquote() << "late reply dropped:" << replyNames(reply);
            rx_.remove(0, length);
            continue;
        }
        if (fit == Fit::Foreign) {
            qCInfo(lcLink).noquote() << "reply does not answer the request:" << replyNames(reply);
            dump(reply, length, DumpKind::Received, true);
            finish(result::BadReply);
            return;
        }
        settleRest(length);
        finishSerial(reply);
        return;
    }
}

void Transactor::settleRest(qsizetype from)
{
    // Copies that came in the same read as the answer are accounted for, then dropped with it.
    qsizetype at = from;
    int length = 0;
    while (frameAt(rx_, at, &length) == FrameAt::Whole) {
        const QByteArray f = rx_.mid(at, length);
        for (qsizetype i = 0; i < pending_.size(); ++i) {
            const Pending& p = pending_[i];
            const bool owner = isShortReply(f) ? expectsStatusReply(p.frame)
                                               : p.command2 == quint8(f[4]) && p.record == (quint8(f[3]) & 0x7F);
            if (owner) {
                pending_.remove(i);
                break;
            }
        }
        at += length;
    }
}

void Transactor::onBytes(const QByteArray& bytes)
{
    if (phase_ != Phase::Serial)
        return; // stale: nobody is waiting for them
    rx_.append(bytes);
    // The inter-byte time-out counts from the last byte received.
    timer_.start(serialTimeoutMs_);
    scanSerial();
}

void Transactor::onEnvelope(const QByteArray& envelope)
{
    if (phase_ != Phase::Cloud)
        return;
    const QByteArray reply = replyFrameFromEnvelope(envelope);
    const int count = int(reply.size());
    dump(reply, count, DumpKind::Received);

    const bool valid = isValidFrame(reply);
    const Fit fit = valid && !isShortReply(reply) ? classify(reply) : Fit::Foreign;
    if (fit == Fit::Late) {
        // The reply to an earlier request that timed out: this request's reply may still come.
        settle(reply, fit);
        qCDebug(lcLink) << "late envelope dropped";
        return;
    }
    const bool matches = valid && quint8(reply[4]) == (command_ & 0xFF)
                         && (quint8(reply[3]) & 0x7F) == recordIndex_;
    if (matches) {
        settle(reply, Fit::Answer);
        // Only the announced DATA is replaced; the rest of ReplyData keeps earlier bytes.
        const int n = std::min({int(quint8(reply[2])), count - frame::Overhead, frame::ReplyDataSize});
        std::copy_n(reply.constBegin() + frame::HeaderSize, n, replyData_.begin());
        pendingRetriesReset_ = true;
        finish(result::Good);
        return;
    }
    if (count == frame::ShortReplySize && quint8(reply[4]) == 0x00) {
        settle(reply, Fit::Answer);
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
        // Bytes that reached the port while the event loop was busy are not a silence.
        if (transport_ && transport_->readPending())
            return;
        serialTimedOut();
    } else if (phase_ == Phase::Cloud) {
        pendingProgressLine_ = QStringLiteral("retry to send...");
        finish(result::NoReply);
    }
}

void Transactor::serialTimedOut()
{
    const int count = int(std::min<qsizetype>(rx_.size(), frame::MaxReply));
    dump(rx_, count, DumpKind::Received, true);
    // Nothing at all is a silence; anything that did not make a reply in time is a bad one
    // (a frame shorter than its DATALENGTH, a wrong checksum, noise).
    finish(count == 0 ? result::NoReply : result::BadReply);
}

void Transactor::finishSerial(const QByteArray& reply)
{
    timer_.stop();
    const int count = int(reply.size());
    dump(reply, count, DumpKind::Received, true);
    replyData_.fill('\0');
    const int n = std::min(int(quint8(reply[2])), frame::ReplyDataSize);
    std::copy_n(reply.constBegin() + frame::HeaderSize, n, replyData_.begin());

    if (isShortReply(reply)) {
        const quint8 code = quint8(reply[5]);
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
