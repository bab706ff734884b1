#pragma once
// Serves a SimPanel on a pseudo-terminal, so the program's real serial transport can talk to it:
// the program opens slavePath() as its port. With wire-time emulation on, a reply starts only after
// the request would have crossed a 19200-baud line and its bytes leave no faster than that line
// carries them (10 bits per byte).

#include "panel-sim/SimFrameStream.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QVector>

#include <memory>

namespace qor {

class SimPanel;

class PtySimServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 ByteTimeNs = 10LL * 1'000'000'000LL / 19200;

    explicit PtySimServer(SimPanel* panel, QObject* parent = nullptr);
    ~PtySimServer() override;

    bool start();
    // Closes the pseudo-terminal: to the program the port disappears.
    void stop();
    bool isRunning() const { return master_ >= 0; }
    QString slavePath() const { return slavePath_; }
    QString errorText() const { return error_; }

    // Replies queued or being written (late replies wait here).
    int pendingReplies() const { return int(out_.size()); }

    void setWireTimeEmulation(bool on) { wireTime_ = on; }
    bool wireTimeEmulation() const { return wireTime_; }

signals:
    // The last byte of a reply has been written.
    void replyWritten(const QByteArray& reply);

private:
    void onReadable();
    void queueReply(const QByteArray& reply, qint64 requestFirstByteNs, int requestBytes);
    void pump();
    void fail(const QString& what);

    QPointer<SimPanel> panel_;
    int master_ = -1;
    int slave_ = -1; // held open so the master never reads EIO while no client has the port open
    QString slavePath_;
    QString error_;
    bool wireTime_ = false;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    QTimer pacer_;
    QElapsedTimer clock_;
    SimFrameStream stream_;

    struct Outgoing {
        QByteArray reply;
        QVector<qint64> dueNs; // per byte: not written before this time
        int written = 0;
    };
    QVector<Outgoing> out_;
};

} // namespace qor
