/*
 * Serves a SimPanel over a pseudo-terminal pair whose slave end stays open. onReadable drains the
 * non-blocking master, stamps each chunk on clock_, and feeds it to SimFrameStream. Every piece is
 * handed to the panel, and replies to complete pieces are queued with a due time per byte. pump
 * writes whatever bytes are due. It re-arms pacer_ for the next due byte, or enables the write
 * notifier when the master cannot take more. start must succeed before anything is served; stop
 * closes both ends and drops queued replies.
 */
#include "panel-sim/PtySimServer.h"

#include "panel-sim/SimPanel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace qor {

PtySimServer::PtySimServer(SimPanel* panel, QObject* parent) : QObject(parent), panel_(panel)
{
    // A single-shot timer that pump re-arms with the wait until the next due byte.
    pacer_.setSingleShot(true);
    pacer_.setTimerType(Qt::PreciseTimer);
    connect(&pacer_, &QTimer::timeout, this, &PtySimServer::pump);
    // Request timestamps and reply due times are both measured on this one clock.
    clock_.start();
}

PtySimServer::~PtySimServer()
{
    stop();
}

void PtySimServer::fail(const QString& what)
{
    // errno is read here, so fail must be called straight after the failing call.
    error_ = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    stop();
}

bool PtySimServer::start()
{
    // Calling start again while running changes nothing.
    if (isRunning())
        return true;
    error_.clear();
    // The master is non-blocking, so the read loop ends once the master is drained and a full
    // buffer makes write return EAGAIN.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0) {
        fail(QStringLiteral("posix_openpt"));
        return false;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        fail(QStringLiteral("grantpt/unlockpt"));
        return false;
    }
    char name[256] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        fail(QStringLiteral("ptsname"));
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        fail(QStringLiteral("open ") + slavePath_);
        return false;
    }
    // Raw from the start, so nothing written before the program configures the port is echoed.
    termios tio{};
    // The slave is set to raw mode at 19200 baud; if tcgetattr fails, it is left as it was.
    if (::tcgetattr(slave_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B19200);
        ::tcsetattr(slave_, TCSANOW, &tio);
    }
    readNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this, &PtySimServer::onReadable);
    writeNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Write);
    // The write notifier stays off until a write would block or comes up short.
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_.get(), &QSocketNotifier::activated, this, &PtySimServer::pump);
    return true;
}

void PtySimServer::stop()
{
    pacer_.stop();
    // The notifiers are destroyed before the descriptors close, so none is left watching a closed
    // descriptor.
    readNotifier_.reset();
    writeNotifier_.reset();
    // Queued replies are dropped without emitting replyWritten.
    out_.clear();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = -1;
    master_ = -1;
}

void PtySimServer::onReadable()
{
    char buffer[4096];
    // Reading continues until read returns 0 or -1, which includes EAGAIN once the master is
    // empty.
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        const qint64 now = clock_.nsecsElapsed();
        const auto pieces = stream_.feed(QByteArray(buffer, int(n)), now);
        for (const SimFrameStream::Piece& piece : pieces) {
            // panel_ is a QPointer: once the panel is destroyed, incoming pieces are dropped.
            if (!panel_)
                continue;
            // Incomplete pieces are passed on too, so the panel logs them as malformed.
            const QByteArray reply = panel_->handleRequest(piece.bytes);
            // A reply to an incomplete piece is discarded.
            if (piece.complete && !reply.isEmpty())
                queueReply(reply, piece.firstByteNs, int(piece.bytes.size()));
        }
    }
    pump();
}

void PtySimServer::queueReply(const QByteArray& reply, qint64 requestFirstByteNs, int requestBytes)
{
    Outgoing o;
    o.reply = reply;
    o.dueNs.resize(reply.size());
    // The failure mode's delay is converted from milliseconds to nanoseconds.
    const qint64 delayNs = panel_ ? qint64(panel_->failureMode().replyDelayMs()) * 1'000'000 : 0;
    if (wireTime_) {
        // ByteTimeNs is 10e9 / 19200 = 520833 ns. An 8-byte request whose first byte came at T,
        // with no delay, gives t = T + 4166664. Reply byte i then falls due at t + (i + 1) *
        // 520833.
        qint64 t = requestFirstByteNs + requestBytes * ByteTimeNs + delayNs;
        // A reply never starts before the last byte of the reply queued ahead of it.
        if (!out_.isEmpty())
            t = std::max(t, out_.last().dueNs.last());
        for (qsizetype i = 0; i < reply.size(); ++i)
            o.dueNs[i] = t + (i + 1) * ByteTimeNs;
    } else if (delayNs > 0) {
        o.dueNs.fill(clock_.nsecsElapsed() + delayNs);
    }
    out_.append(std::move(o));
}

void PtySimServer::pump()
{
    if (master_ < 0)
        return;
    writeNotifier_->setEnabled(false);
    while (!out_.isEmpty()) {
        Outgoing& o = out_.first();
        const qint64 now = clock_.nsecsElapsed();
        // due advances past every byte whose time has come, starting after those already written.
        int due = o.written;
        while (due < o.reply.size() && o.dueNs[due] <= now)
            ++due;
        if (due > o.written) {
            const ssize_t n = ::write(master_, o.reply.constData() + o.written, size_t(due - o.written));
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR) {
                    writeNotifier_->setEnabled(true);
                    return;
                }
                error_ = QStringLiteral("write: ") + QString::fromLocal8Bit(std::strerror(errno));
                // Not from inside the notifier's own signal.
                QMetaObject::invokeMethod(this, &PtySimServer::stop, Qt::QueuedConnection);
                return;
            }
            o.written += int(n);
            // A short write leaves the rest for when the master is writable again.
            if (o.written < due) {
                writeNotifier_->setEnabled(true);
                return;
            }
        }
        // A finished reply is removed before replyWritten is emitted, and the loop moves on to the
        // next reply.
        if (o.written == o.reply.size()) {
            const QByteArray done = o.reply;
            out_.removeFirst();
            emit replyWritten(done);
            continue;
        }
        const qint64 waitNs = o.dueNs[o.written] - clock_.nsecsElapsed();
        // The wait is rounded up to whole milliseconds, so 520833 ns becomes 1 ms and a negative
        // wait becomes 0.
        pacer_.start(int(std::max<qint64>(0, (waitNs + 999'999) / 1'000'000)));
        return;
    }
}

} // namespace qor
