/*
 * Answers request frames from a memory of written records that falls back to a seed function, then
 * bends the answer by the failure mode. handleRequest logs every request and rejects malformed
 * ones. It then applies the modes that replace the answer outright (silent, silentFirst,
 * shortReply), builds the normal answer in answer() and passes it through distort(). For
 * lateJoined it holds that answer back until the next request. setFailureMode drops any held reply
 * and restarts the silentFirst count, so a new mode never inherits the old one's state.
 */
#include "panel-sim/SimPanel.h"

#include "link/Frame.h"

#include <QDateTime>

#include <algorithm>

namespace qor {

Q_LOGGING_CATEGORY(lcSim, "qor.sim", QtInfoMsg)

namespace {

constexpr int LoginStep = 0;
constexpr int StatusStep = 1;
constexpr int UserCodeStep = 28;
constexpr int EventLogStep = 50;
constexpr int RecordSize = 64;
constexpr int UserCodeRecordSize = 36;
constexpr int LoginCodeSize = 6;
constexpr int MaxLoggedFrames = 100000;

} // namespace

// The event memory starts as 1001 × 9 = 9009 zero bytes, that is, no events.
SimPanel::SimPanel(QObject* parent)
    : QObject(parent), eventLog_(EventCapacity * EventSize, '\0'), seed_(&SimPanel::defaultSeed)
{
}

void SimPanel::setFailureMode(const SimFailureMode& mode)
{
    mode_ = mode;
    held_.clear();
    silentLeft_ = mode.kind == SimFailureMode::Kind::SilentFirst ? mode.arg : 0;
}

void SimPanel::setEventCount(int count)
{
    count = std::clamp(count, 0, EventCapacity);
    eventLog_.fill('\0');
    const QDateTime start(QDate(2024, 3, 1), QTime(8, 0, 0));
    static const quint8 codes[] = {1, 2, 3, 5, 6, 9, 12, 20, 37, 91};
    for (int k = 0; k < count; ++k) {
        // Event k is dated k × 37 minutes plus 13 seconds after the start, e.g. k = 2 gives
        // 09:14:13 on the same day.
        const QDateTime when = start.addSecs(qint64(k) * 37 * 60 + 13);
        char* e = eventLog_.data() + k * EventSize;
        // The codes repeat every 10 events, and bytes 1 and 8 cycle through 1..4.
        e[0] = char(codes[k % std::size(codes)]);
        e[1] = char(1 + k % 4);
        e[2] = char(when.time().hour());
        e[3] = char(when.time().minute());
        e[4] = char(when.date().day());
        e[5] = char(when.date().month());
        e[6] = char(when.date().year() - 2000);
        e[7] = char(when.time().second());
        e[8] = char(1 + k % 4);
    }
}

void SimPanel::setEventLog(const QByteArray& image)
{
    // Longer images are cut and shorter ones zero-padded, so the memory is always exactly 9009
    // bytes and the page reads in answer() stay in range.
    eventLog_ = image.left(EventCapacity * EventSize);
    eventLog_.append(QByteArray(EventCapacity * EventSize - eventLog_.size(), '\0'));
}

void SimPanel::setSeedFunction(SeedFunction seed)
{
    // An empty function restores defaultSeed, so seed_ is never empty when record() calls it.
    seed_ = seed ? std::move(seed) : SeedFunction(&SimPanel::defaultSeed);
}

QByteArray SimPanel::defaultSeed(int step, int record)
{
    if (step == UserCodeStep)
        return QByteArray(UserCodeRecordSize, '\0');
    QByteArray bytes(RecordSize, '\0');
    if (step == StatusStep && record == 0) {
        bytes.replace(11, 8, "SIM GSM ");
        bytes.replace(50, 8, "1.001.00"); // firmware and hardware versions
        bytes[58] = char(0x54);           // GSM level 4, battery level 5, mains present
    } else if (step == StatusStep && record == 1) {
        bytes.fill(char(0xFF)); // no 433 MHz devices enrolled
    }
    return bytes;
}

QByteArray SimPanel::patternSeed(int step, int record)
{
    QByteArray bytes(step == UserCodeStep ? UserCodeRecordSize : RecordSize, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((step * 31 + record * 7 + i * 3 + 1) & 0xFF);
    return bytes;
}

QByteArray SimPanel::record(int step, int recordIndex) const
{
    const auto it = memory_.constFind(step);
    // resize() fills gaps with null arrays, so a null entry means never written and falls through
    // to the seed.
    if (it != memory_.cend() && recordIndex < it->size() && !it->at(recordIndex).isNull())
        return it->at(recordIndex);
    QByteArray bytes = seed_(step, recordIndex);
    // The model id goes into the low nibble of byte 60 of status record 0, whatever the seed
    // function returns, but not into a stored record.
    if (step == StatusStep && recordIndex == 0 && bytes.size() > StatusModelOffset)
        bytes[StatusModelOffset] = char(modelId_ & 0x0F);
    return bytes;
}

void SimPanel::setRecord(int step, int recordIndex, const QByteArray& bytes)
{
    QVector<QByteArray>& records = memory_[step];
    if (records.size() <= recordIndex)
        records.resize(recordIndex + 1);
    // A null argument is stored as an empty non-null array, so the record still counts as written.
    records[recordIndex] = bytes.isNull() ? QByteArray("") : bytes;
}

bool SimPanel::hasStoredRecord(int step, int recordIndex) const
{
    const auto it = memory_.constFind(step);
    return it != memory_.cend() && recordIndex < it->size() && !it->at(recordIndex).isNull();
}

void SimPanel::clearLog()
{
    received_.clear();
    requestCount_ = 0;
    malformedCount_ = 0;
}

QByteArray SimPanel::makeFrame(quint8 command1, quint8 command2, const QByteArray& data)
{
    // DATALENGTH is a single byte, so DATA is capped at 255 bytes.
    const QByteArray payload = data.left(255);
    QByteArray f;
    f.append(char(frame::Stx));
    f.append(char(frame::Address));
    f.append(char(payload.size()));
    f.append(char(command1));
    f.append(char(command2));
    f.append(payload);
    // The checksum byte is first written as 0 and replaced once FrameChecksum has seen the
    // finished frame.
    f.append(char(0));
    f.append(char(frame::EndTx));
    f[f.size() - 2] = char(FrameChecksum(f, int(f.size())));
    return f;
}

QByteArray SimPanel::makeShortReply(quint8 code, quint8 command1)
{
    // One DATA byte holding the code, so the reply is 1 + 7 = 8 bytes long.
    return makeFrame(command1, 0x00, QByteArray(1, char(code)));
}

void SimPanel::logReceived(const QByteArray& request)
{
    // When the log reaches 100000 frames the oldest 50000 are dropped at once, so trimming happens
    // rarely.
    if (received_.size() >= MaxLoggedFrames)
        received_.remove(0, MaxLoggedFrames / 2);
    received_.append(request);
    qCDebug(lcSim) << "RX" << request.toHex(' ');
}

QByteArray SimPanel::handleRequest(const QByteArray& request)
{
    logReceived(request);
    emit frameReceived(request);
    // The checksum must pass isValidFrame's check, DATALENGTH must be 1..MaxRequestData, and the
    // size must match DATALENGTH exactly, so trailing bytes after a valid frame also make it
    // malformed.
    const bool wellFormed = request.size() >= frame::Overhead + 1 && isValidFrame(request)
                            && quint8(request[2]) >= 1 && quint8(request[2]) <= frame::MaxRequestData
                            && request.size() == quint8(request[2]) + frame::Overhead;
    if (!wellFormed) {
        ++malformedCount_;
        qCInfo(lcSim) << "malformed request, not answered:" << request.toHex(' ');
        emit malformedRequest(request);
        return {};
    }
    // Only well-formed requests are counted, including those that a silent mode then leaves
    // unanswered.
    ++requestCount_;
    const auto command1 = quint8(request[3]);
    const auto step = quint8(request[4]);
    // The low 7 bits of COMMAND1 are the record index; the top bit marks a write (see answer()).
    const int recordIndex = command1 & 0x7F;
    const QByteArray data = request.mid(frame::HeaderSize, quint8(request[2]));

    // These modes return before answer(), so a write they swallow is never stored.
    switch (mode_.kind) {
    case SimFailureMode::Kind::Silent:
        return {};
    case SimFailureMode::Kind::SilentFirst:
        if (silentLeft_ > 0) {
            --silentLeft_;
            return {};
        }
        break;
    case SimFailureMode::Kind::ShortReply: {
        const QByteArray reply = makeShortReply(quint8(mode_.arg), command1);
        emit replied(reply);
        return reply;
    }
    default:
        break;
    }
    QByteArray reply = distort(answer(command1, step, data), command1, step, recordIndex);
    if (mode_.kind == SimFailureMode::Kind::LateJoined) {
        // Every other request stays unanswered until the next one; then both replies leave together.
        if (held_.isEmpty()) {
            // setFailureMode clears held_, so a mode change never releases a stale reply.
            held_ = reply;
            return {};
        }
        reply.prepend(held_);
        held_.clear();
    }
    emit replied(reply);
    return reply;
}

QByteArray SimPanel::answer(quint8 command1, quint8 step, const QByteArray& data)
{
    const int recordIndex = command1 & 0x7F;
    if (step == LoginStep) {
        bool accepted = true;
        // Both codes are cut or zero-padded to 6 bytes before comparing, e.g. the code "1234"
        // matches DATA "1234" and "1234\0\0", and only the first 6 bytes of longer DATA count.
        if (loginCode_) {
            QByteArray expected = loginCode_->toLatin1().left(LoginCodeSize);
            expected.append(QByteArray(LoginCodeSize - expected.size(), '\0'));
            QByteArray presented = data.left(LoginCodeSize);
            presented.append(QByteArray(LoginCodeSize - presented.size(), '\0'));
            accepted = presented == expected;
        }
        if (!accepted)
            qCInfo(lcSim) << "login refused";
        return makeShortReply(accepted ? LoginAccepted : LoginRefused, 0);
    }
    if (step == EventLogStep) {
        // The page number travels in DATA; COMMAND1 stays 0. Pages beyond the memory are empty.
        const int page = quint8(data[0]);
        QByteArray events = eventLog_.mid(page * EventsPerPage * EventSize, EventsPerPage * EventSize);
        events.append(QByteArray(EventsPerPage * EventSize - events.size(), '\0'));
        return makeFrame(command1, step, events);
    }
    if (command1 & 0x80) {
        // The DATA is stored exactly as sent, and the acknowledgement echoes COMMAND1 with code 0.
        setRecord(step, recordIndex, data);
        return makeShortReply(0x00, command1);
    }
    return readReply(command1, step, recordIndex);
}

QByteArray SimPanel::readReply(quint8 command1, quint8 step, int recordIndex)
{
    return makeFrame(command1, step, record(step, recordIndex));
}

QByteArray SimPanel::distort(const QByteArray& reply, quint8 command1, quint8 step, int recordIndex)
{
    switch (mode_.kind) {
    case SimFailureMode::Kind::BadChecksum: {
        QByteArray bad = reply;
        // Flipping bit 0 and then clearing bit 7 always changes the byte, e.g. 0x81 becomes 0x00
        // and 0x10 becomes 0x11.
        bad[bad.size() - 2] = char((quint8(bad[bad.size() - 2]) ^ 0x01) & 0x7F);
        return bad;
    }
    case SimFailureMode::Kind::Truncated:
        // An argument at or beyond the reply's size sends the whole reply.
        return reply.left(mode_.arg);
    case SimFailureMode::Kind::WrongRecord: {
        if (quint8(reply[4]) == 0x00)
            return reply; // a status reply names no record
        // The index wraps from 127 to 0, and the write bit of the request is kept in the new
        // COMMAND1.
        const int other = (recordIndex + 1) & 0x7F;
        return makeFrame(quint8((command1 & 0x80) | other), step, record(step, other));
    }
    case SimFailureMode::Kind::Surplus:
        // The surplus acknowledgement carries COMMAND1 0, not the request's.
        return reply + makeShortReply(0x00);
    case SimFailureMode::Kind::Overlong: {
        const int dataLength = quint8(reply[2]);
        if (dataLength < 2)
            return reply;
        // DATALENGTH keeps the full count, e.g. 64 announced but 32 sent; the checksum is
        // recomputed over the cut frame, so only the length is wrong.
        QByteArray cut = reply.left(frame::HeaderSize + dataLength / 2);
        cut.append(char(0));
        cut.append(char(frame::EndTx));
        cut[cut.size() - 2] = char(FrameChecksum(cut, int(cut.size())));
        return cut;
    }
    default:
        return reply;
    }
}

} // namespace qor
