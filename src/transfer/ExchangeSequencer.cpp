/*
 * Sends one record at a time through the transactor and remembers it, so that a later result is
 * read against the step that was out. It maps Transact results to step results and counts down the
 * tries of a record left without a reply.
 */
#include "transfer/ExchangeSequencer.h"

#include "link/Transactor.h"
#include "transfer/LoginStatusCodec.h"

namespace qor {

ExchangeSequencer::ExchangeSequencer(Transactor& transactor)
    : transactor_(transactor), blockImage_(kBlockImageSize, '\0')
{
}

void ExchangeSequencer::send(int step, quint8 record, const QByteArray& data, Direction direction)
{
    step_ = step;
    record_ = record;
    direction_ = direction;
    data_ = data;
    const quint8 frameRecord = isStep(step, Step::EventLog) ? 0 : record;
    transactor_.Transact(quint16(step), frameRecord, data, directionNumber(direction));
}

const QByteArray& ExchangeSequencer::reply() const { return transactor_.ReplyData(); }

StepResult ExchangeSequencer::blockResult(quint8 transactResult)
{
    switch (transactResult) {
    case result::Good: return StepResult::Ok;
    case result::NotSent: return StepResult::Refused;
    case result::NoReply: return StepResult::NoReply;
    default: return StepResult::Failed;
    }
}

StepResult ExchangeSequencer::stepResult(quint8 transactResult) const
{
    if (isStep(step_, Step::Login)) {
        const QByteArray& answer = reply();
        // An empty login reply is read as the answer byte 0xFF.
        return loginResult(transactResult, answer.isEmpty() ? 0xFF : quint8(answer[0]));
    }
    if (isStep(step_, Step::Status))
        return statusResult(transactResult);
    return blockResult(transactResult);
}

bool ExchangeSequencer::retryAfterNoReply()
{
    // With five tries, the first four missing replies ask for a resend; the fifth gives up and
    // refills the budget.
    if (--retriesLeft_ > 0)
        return true;
    retriesLeft_ = kRetries;
    return false;
}

} // namespace qor
