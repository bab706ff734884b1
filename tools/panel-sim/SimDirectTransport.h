#pragma once
// An in-process link straight to a SimPanel, for engine tests that need no pseudo-terminal. As a
// serial link it hands the reply bytes back; as a cloud link it unwraps the request envelope and
// returns the reply as one whole envelope (joining halves is the cloud client's work, tested against
// the relay). Replies always arrive later through the event loop, never inside send().

#include "link/PanelTransport.h"

#include <QPointer>

namespace qor {

class SimPanel;

class SimDirectTransport : public PanelTransport {
    Q_OBJECT
public:
    explicit SimDirectTransport(SimPanel* panel, Kind kind = Kind::Serial, QObject* parent = nullptr);

    Kind kind() const override { return kind_; }
    bool isOpen() const override { return open_; }
    bool open() override;
    void close() override;
    void purgeInput() override;
    qint64 send(const QByteArray& bytes) override;
    QString errorText() const override { return error_; }

    // An unavailable link cannot be opened; making an open link unavailable closes it and reports
    // the connection lost, as an unplugged adapter does.
    void setAvailable(bool available);
    int sentCount() const { return sentCount_; }
    // Late replies (failure mode late(ms)) not delivered yet.
    int pendingReplies() const { return pending_; }

private:
    void deliver(quint64 generation, const QByteArray& payload, bool envelope);

    QPointer<SimPanel> panel_;
    Kind kind_;
    bool open_ = true;
    bool available_ = true;
    quint64 generation_ = 0; // bumped by purge/close: replies queued before are dropped
    quint64 openCount_ = 0;  // bumped by close: late replies of an earlier connection are lost
    int pending_ = 0;
    int sentCount_ = 0;
    QString error_;
};

} // namespace qor
