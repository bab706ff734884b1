#pragma once
// One record at a time through the link's transactor, for every sequencer of records (the step
// driver and "send changes"): which record is out, what its Transact result means for its step, how
// often a record without a reply is tried again, and the block image multi-record steps gather in.

#include "transfer/ProtocolTypes.h"

#include <QByteArray>

namespace qor {

class Transactor;

class ExchangeSequencer {
public:
    // A record without a reply is sent this many times in all before the transfer gives up.
    static constexpr int kRetries = 5;
    // A block of the tables is at most this many records of this many bytes (the block image).
    static constexpr int kBlockRecordBytes = 64;
    static constexpr int kBlockRecords = 64;
    static constexpr int kBlockImageSize = kBlockRecordBytes * kBlockRecords;

    explicit ExchangeSequencer(Transactor& transactor);

    // Sends record `record` of `step`. The event log carries its page in the DATA byte, so its frame
    // names record 0. The result comes back through the transactor's transactDone.
    void send(int step, quint8 record, const QByteArray& data, Direction direction);

    // The record out (or the last one sent).
    int step() const { return step_; }
    quint8 record() const { return record_; }
    Direction direction() const { return direction_; }
    const QByteArray& data() const { return data_; }
    // The reply DATA of the last exchange.
    const QByteArray& reply() const;

    // What a Transact result means for the step out: the login's answer byte, the status's codes,
    // or for a block Good -> Ok, nothing sent -> Refused, no reply -> NoReply, anything else Failed.
    StepResult stepResult(quint8 transactResult) const;
    static StepResult blockResult(quint8 transactResult);

    // The retry-or-give-up rule: a record without a reply spends one try. True while tries are left
    // (send the same record again); false when they are spent, and the budget is full again for
    // whatever follows.
    bool retryAfterNoReply();
    // A record was answered (or a new phase begins): the full budget again.
    void resetRetries() { retriesLeft_ = kRetries; }
    int retriesLeft() const { return retriesLeft_; }

    // Multi-record steps gather here before the block is decoded; it keeps its content between steps.
    QByteArray& blockImage() { return blockImage_; }

private:
    Transactor& transactor_;
    int step_ = 0;
    quint8 record_ = 0;
    Direction direction_ = Direction::Read;
    QByteArray data_;
    int retriesLeft_ = kRetries;
    QByteArray blockImage_;
};

} // namespace qor
