/*
 * Connects a PanelTransport directly to an in-process SimPanel. send() asks the panel
 * synchronously and always delivers the reply later, either through a queued call or a late-reply
 * timer. generation_ and openCount_ are captured when a reply is scheduled and compared again when
 * it would be emitted, so purges and closes drop replies that belong to an earlier state.
 */
#include "panel-sim/SimDirectTransport.h"

#include "link/Frame.h"
#include "panel-sim/SimPanel.h"

#include <QTimer>

namespace qor {

SimDirectTransport::SimDirectTransport(SimPanel* panel, Kind kind, QObject* parent)
    : PanelTransport(parent), panel_(panel), kind_(kind)
{
}

bool SimDirectTransport::open()
{
    // Unavailability is the only reason opening fails; open() does not reset any counter.
    if (!available_) {
        error_ = QStringLiteral("No such file or directory");
        return false;
    }
    open_ = true;
    return true;
}

void SimDirectTransport::close()
{
    open_ = false;
    // Both counters move, so queued and late replies from before the close are lost.
    ++openCount_;
    ++generation_;
}

void SimDirectTransport::purgeInput()
{
    // Only queued replies are dropped; late replies check openCount_ and survive a purge.
    ++generation_;
}

void SimDirectTransport::setAvailable(bool available)
{
    available_ = available;
    if (!available_ && open_) {
        close();
        emit connectionLost(QStringLiteral("No such file or directory"));
    }
}

qint64 SimDirectTransport::send(const QByteArray& bytes)
{
    // Returns 0 without counting the send when closed or when the panel has been destroyed.
    if (!open_ || !panel_) {
        error_ = QStringLiteral("Not open");
        return 0;
    }
    ++sentCount_;
    if (kind_ == Kind::Serial) {
        const QByteArray reply = panel_->handleRequest(bytes);
        if (!reply.isEmpty())
            deliver(generation_, reply, false);
        return bytes.size();
    }
    // Cloud: the request frame sits in the envelope just as a reply frame does.
    const QByteArray reply = panel_->handleRequest(replyFrameFromEnvelope(bytes));
    if (reply.isEmpty())
        return bytes.size();
    const QByteArray envelope = CloudEnvelope(reply);
    deliver(generation_, envelope, true);
    return bytes.size();
}

void SimDirectTransport::deliver(quint64 generation, const QByteArray& payload, bool envelope)
{
    // A panel destroyed between send() and now gives no delay.
    const int delayMs = panel_ ? panel_->failureMode().replyDelayMs() : 0;
    if (delayMs > 0) {
        // A late reply is still on its way when the next purge comes: only closing the link loses it.
        ++pending_;
        const quint64 openCount = openCount_;
        QTimer::singleShot(delayMs, this, [this, openCount, payload, envelope] {
            // Decremented even when the reply is then dropped, so pendingReplies() counts down to
            // zero in every case.
            --pending_;
            if (openCount != openCount_ || !open_)
                return;
            if (envelope)
                emit envelopeArrived(payload);
            else
                emit bytesArrived(payload);
        });
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, generation, payload, envelope] {
            // Example: send() and then purgeInput() before the event loop runs gives generation 0
            // against generation_ 1, so the reply is dropped.
            if (generation != generation_ || !open_)
                return;
            if (envelope)
                emit envelopeArrived(payload);
            else
                emit bytesArrived(payload);
        },
        Qt::QueuedConnection);
}

} // namespace qor
