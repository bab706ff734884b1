#pragma once
// One request/reply exchange with the panel (Transact), without blocking the thread: the request is
// sent and the result comes later as transactDone(result).
//
//   Idle --Transact--> [no transport]  ------------------------------> result 5 (+ needConnection)
//                      [serial] reopen/purge/send --bytes--> collecting --complete or TIME OUT--> result
//                      [cloud]  envelope sent --envelope or INTERVAL TIME--> result
//   Every path ends in exactly one queued transactDone; nothing is emitted inside Transact itself.
//
// A reply belongs to the request it answers. Input is purged before each request, so nothing of an
// ended exchange is glued to the next reply, and a serial frame is taken only when its COMMAND2 and
// record (the low seven bits of COMMAND1) are the request's and it is as long as its DATALENGTH says;
// an 8-byte status reply (COMMAND2 0x00) names no record and answers any request. A frame that
// answers an earlier request still waiting for its reply (one that timed out) is a late reply: it is
// dropped and the wait goes on; a status reply is taken as late while an earlier write or login
// waits for one. Any other frame that does not fit is a bad reply (6).
//
// Results: 4 good reply (ReplyData holds its DATA), 2 refused (0x01, 0x80), 7 keypad in use on the
// status step (0x81), 8 remote access not enabled (0x82), 6 bad frame / wrong data / unknown code,
// 5 nothing sent or (cloud) a reply that answers another request, 10 no reply.

#include "link/Frame.h"
#include "link/PanelTransport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

namespace qor {

class FrameMonitor;

namespace result {
constexpr quint8 Good = 4;
constexpr quint8 Refused = 2;
constexpr quint8 KeypadInUse = 7;
constexpr quint8 RemoteDisabled = 8;
constexpr quint8 BadReply = 6;
constexpr quint8 NotSent = 5;
constexpr quint8 NoReply = 10;
} // namespace result

class Transactor : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultSerialTimeoutMs = 170;
    static constexpr int DefaultCloudIntervalSeconds = 5;

    explicit Transactor(QObject* parent = nullptr);
    ~Transactor() override;

    // Not owned; nullptr means no link object exists. Changing it during an exchange ends that
    // exchange with "no reply".
    void setTransport(PanelTransport* transport);
    PanelTransport* transport() const { return transport_; }

    void setSerialTimeoutMs(int ms);
    int serialTimeoutMs() const { return serialTimeoutMs_; }
    void setCloudIntervalSeconds(int seconds);
    int cloudIntervalSeconds() const { return cloudIntervalSeconds_; }
    // The cloud wait in milliseconds; setCloudIntervalSeconds sets it too. Tests shorten it here.
    void setCloudTimeoutMs(int ms);
    void setFrameMonitor(FrameMonitor* monitor);

    void Transact(quint16 command, quint8 recordIndex, const QByteArray& data, quint8 direction);
    // Ends the exchange in flight without a result (the user stopped the transfer). Its reply, if it
    // still comes, is dropped like any late reply.
    void cancel();
    // DATA of the last good reply; always 128 bytes.
    const QByteArray& ReplyData() const { return replyData_; }
    bool busy() const { return phase_ != Phase::Idle; }

    // Maps the status code of an 8-byte reply with COMMAND2 0x00 to a result.
    static quint8 shortReplyResult(quint8 code, quint16 command);

signals:
    void transactDone(quint8 result);
    void retriesReset();
    void progressLine(const QString& line);
    void needConnection();

private:
    enum class Phase { Idle, Serial, Cloud, Finishing };
    enum class Fit { Answer, Late, Foreign };

    // A request sent whose reply has not been seen yet.
    struct Pending {
        QByteArray frame;
        quint8 command2;
        quint8 record;
        qint64 sentMs;
    };

    void startSerial();
    void startCloud();
    void onBytes(const QByteArray& bytes);
    void onEnvelope(const QByteArray& envelope);
    void onTimeout();
    void noteSent();
    int lateWindowMs() const;
    Fit classify(const QByteArray& reply) const;
    static bool isShortReply(const QByteArray& frame);
    static bool expectsStatusReply(const QByteArray& request);
    void settle(const QByteArray& reply, Fit fit);
    void scanSerial();
    void settleRest(qsizetype from);
    void finishSerial(const QByteArray& reply);
    void serialTimedOut();
    void finish(quint8 result);
    void deliver(quint64 sequence);
    void dump(const QByteArray& bytes, int count, DumpKind kind, bool withComputedChecksum = false);
    bool monitorVisible() const;

    QPointer<PanelTransport> transport_;
    QPointer<FrameMonitor> monitor_;
    QTimer timer_;
    int serialTimeoutMs_ = DefaultSerialTimeoutMs;
    int cloudIntervalSeconds_ = DefaultCloudIntervalSeconds;
    int cloudTimeoutMs_ = DefaultCloudIntervalSeconds * 1000;

    Phase phase_ = Phase::Idle;
    quint64 sequence_ = 0;
    quint16 command_ = 0;
    quint8 recordIndex_ = 0;
    QByteArray request_;
    QByteArray rx_; // serial bytes of this exchange not yet taken or dropped
    QByteArray replyData_;
    QVector<Pending> pending_;
    QByteArray droppedOwnKey_; // the last frame dropped as late that carried this request's key
    QElapsedTimer clock_;

    // What deliver() emits once the event loop runs.
    quint8 pendingResult_ = 0;
    bool pendingRetriesReset_ = false;
    bool pendingNeedConnection_ = false;
    QString pendingProgressLine_;
};

} // namespace qor
