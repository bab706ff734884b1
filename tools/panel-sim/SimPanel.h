#pragma once
// A simulated alarm panel: takes one request frame, returns the reply bytes a panel would send.
// It remembers every record written to it (reads return what writes stored, else a seeded image),
// checks the login code of step 0, serves the 7 status records of step 1 with its model id and the
// event-log pages of step 50, and can misbehave in the ways of SimFailureMode. Transports (the
// pseudo-terminal server, the in-process link, the relay) carry the bytes.

#include "panel-sim/SimFailureMode.h"

#include <QByteArray>
#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QVector>

#include <functional>
#include <optional>

namespace qor {

Q_DECLARE_LOGGING_CATEGORY(lcSim)

class SimPanel : public QObject {
    Q_OBJECT
public:
    // The bytes a read of (step, record) returns while nothing has been written there.
    using SeedFunction = std::function<QByteArray(int step, int record)>;

    static constexpr int StatusRecords = 7;
    static constexpr int StatusModelOffset = 60;
    static constexpr int EventSize = 9;
    static constexpr int EventsPerPage = 7;
    static constexpr int EventPages = 143;
    static constexpr int EventCapacity = 1001;
    static constexpr int LoginAccepted = 0x00;
    static constexpr int LoginRefused = 0x80;

    explicit SimPanel(QObject* parent = nullptr);

    void setFailureMode(const SimFailureMode& mode); // also restarts the silentFirst count
    SimFailureMode failureMode() const { return mode_; }

    // The remote-management code the login must present; without one every code is accepted.
    void setLoginCode(const QString& code) { loginCode_ = code; }
    void clearLoginCode() { loginCode_.reset(); }

    void setModelId(int id) { modelId_ = id; }
    int modelId() const { return modelId_; }

    // Fills the event memory with `count` (0..1001) synthetic events with valid dates.
    void setEventCount(int count);
    // The raw event memory, 1001 events of 9 bytes (shorter images are padded with empty events).
    void setEventLog(const QByteArray& image);
    const QByteArray& eventLog() const { return eventLog_; }

    void setSeedFunction(SeedFunction seed);
    // 64 zero bytes (36 for the user codes of step 28); step 1 a plausible status image.
    static QByteArray defaultSeed(int step, int record);
    // A recognisable pattern, distinct for every step, record and offset.
    static QByteArray patternSeed(int step, int record);

    // What a read of the record returns now: the stored record, else the seed.
    QByteArray record(int step, int record) const;
    void setRecord(int step, int record, const QByteArray& bytes);
    bool hasStoredRecord(int step, int record) const;
    const QHash<int, QVector<QByteArray>>& memory() const { return memory_; }
    void clearMemory() { memory_.clear(); }

    // One request in, the reply bytes out (empty: no reply). The transports hold the reply back
    // failureMode().replyDelayMs() before sending it.
    QByteArray handleRequest(const QByteArray& request);

    // The frame log: every request received, well-formed or not (the oldest are dropped beyond a
    // bound so a long demo run does not grow without end).
    const QVector<QByteArray>& receivedFrames() const { return received_; }
    int requestCount() const { return requestCount_; }
    int malformedCount() const { return malformedCount_; }
    void clearLog();

    // A reply frame with any COMMAND1/COMMAND2 and DATA (up to 255 bytes).
    static QByteArray makeFrame(quint8 command1, quint8 command2, const QByteArray& data);
    static QByteArray makeShortReply(quint8 code, quint8 command1 = 0);

signals:
    void frameReceived(const QByteArray& request);
    void malformedRequest(const QByteArray& request);
    void replied(const QByteArray& reply);

private:
    QByteArray answer(quint8 command1, quint8 step, const QByteArray& data);
    QByteArray readReply(quint8 command1, quint8 step, int recordIndex);
    QByteArray distort(const QByteArray& reply, quint8 command1, quint8 step, int recordIndex);
    void logReceived(const QByteArray& request);

    SimFailureMode mode_;
    int silentLeft_ = 0;
    QByteArray held_; // lateJoined: the reply that waits for the next request
    std::optional<QString> loginCode_;
    int modelId_ = 1;
    QByteArray eventLog_;
    SeedFunction seed_;
    QHash<int, QVector<QByteArray>> memory_;
    QVector<QByteArray> received_;
    int requestCount_ = 0;
    int malformedCount_ = 0;
};

} // namespace qor
