/*
 * Runs "send changes" as a state machine driven by the transactor's transactDone signal. start()
 * checks the image and plans the differing blocks, send() puts out the exchange for the current
 * phase, and onTransactDone() judges each reply and moves phase_ and index_ on. The run goes
 * through the login, then every status record, then for each planned block a Write followed by a
 * ReadBack that must match the bytes sent. image_ is kept in step with what the panel is known to
 * hold. finish() returns to Idle, closes the link and emits finished().
 */
#include "transfer/ChangeWriter.h"

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "link/LinkController.h"
#include "transfer/LoginStatusCodec.h"
#include "transfer/StepCodec.h"
#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcChanges, "qor.transfer.changes", QtInfoMsg)

namespace qor {

ChangeWriter::ChangeWriter(Database& db, LinkController& link, QObject* parent)
    : QObject(parent), db_(db), link_(link), exchange_(link.transactor())
{
    // Every completion of the shared transactor arrives here, including exchanges this writer did
    // not send. An Idle phase_ is what tells those apart.
    connect(&link_.transactor(), &Transactor::transactDone, this, &ChangeWriter::onTransactDone);
}

ChangeWriter::~ChangeWriter() = default;

QString ChangeWriter::noImageText()
{
    return QStringLiteral("Pakeitimu issiusti negalima: nera centrales duomenu kopijos.\r\n"
                          "Palyginkite su centrale arba irasykite visus nustatymus.");
}

QString ChangeWriter::otherPanelText()
{
    return QStringLiteral("Pakeitimu issiusti negalima: prisijungta centrale ne ta, kurios kopija saugoma\r\n"
                          "(kitas modelis arba programines irangos versija).\r\n"
                          "Palyginkite su centrale arba irasykite visus nustatymus.");
}

QString ChangeWriter::damagedImageText()
{
    return QStringLiteral("Pakeitimu issiusti negalima: centrales duomenu kopija sugadinta.\r\n"
                          "Palyginkite su centrale arba irasykite visus nustatymus.");
}

QString ChangeWriter::noChangesText() { return QStringLiteral("Pakeitimu nera"); }
QString ChangeWriter::verifyFailedText()
{
    return QStringLiteral("Patikrinimas nepavyko: centrale grazino kitus duomenis");
}
QString ChangeWriter::cancelledText() { return QStringLiteral("Nutraukta"); }

bool ChangeWriter::start(const PanelImage& image)
{
    if (running())
        return false;
    // All run state is reset before any check, so message() and blocks() after a refused start
    // describe this call and not the previous run.
    message_.clear();
    verified_ = 0;
    index_ = 0;
    exchangesDone_ = 0;
    cancelled_ = false;
    imageChanged_ = false;
    image_ = image;
    blocks_.clear();
    QString why;
    if (image.isEmpty()) {
        message_ = noImageText();
        return false;
    }
    if (!panelImageUsable(db_, image, &why)) {
        message_ = damagedImageText();
        return false;
    }
    auto planned = changedBlocks(db_, image, &why);
    if (!planned) {
        message_ = why;
        return false;
    }
    blocks_ = *planned;
    if (blocks_.isEmpty()) {
        message_ = noChangesText();
        // phase_ stays Idle and finished is emitted on a later event-loop pass, after start() has
        // returned true, so no handler runs inside start().
        QTimer::singleShot(0, this, [this] { emit finished(true); });
        return true;
    }
    qCInfo(lcChanges) << blocks_.size() << "blocks differ from the panel image";
    phase_ = Phase::Login;
    // Retries are counted per exchange. They are reset before the first send and again after every
    // step that moves on.
    exchange_.resetRetries();
    send();
    return true;
}

void ChangeWriter::cancel()
{
    if (running())
        cancelled_ = true;
}

void ChangeWriter::send()
{
    switch (phase_) {
    case Phase::Login: exchange_.send(stepNumber(Step::Login), 0, loginData(db_), Direction::Read); break;
    case Phase::Status:
        // A status read asks for record index_ and carries a single zero byte.
        exchange_.send(stepNumber(Step::Status), quint8(index_), QByteArray(1, '\0'), Direction::Read);
        break;
    case Phase::Write: {
        const PlannedBlock& b = blocks_[index_];
        exchange_.send(b.step, quint8(b.record), b.data, Direction::Write);
        break;
    }
    case Phase::ReadBack: {
        const PlannedBlock& b = blocks_[index_];
        exchange_.send(b.step, quint8(b.record), QByteArray(1, '\0'), Direction::Read);
        break;
    }
    case Phase::Idle: break;
    }
}

QString ChangeWriter::endText(EndCode code) const
{
    return TransferEngine::endMessage(code, link_.isCloudChoice());
}

void ChangeWriter::retryOrFail()
{
    // When another attempt is allowed, send() repeats the same phase and index_, so the same
    // record goes out again.
    if (exchange_.retryAfterNoReply()) {
        send();
        return;
    }
    finish(false, endText(EndCode::NoAnswer));
}

void ChangeWriter::onTransactDone(quint8 transactResult)
{
    if (phase_ == Phase::Idle)
        return; // an exchange of someone else
    // A cancel takes effect only here, once the exchange in flight has completed, and its reply is
    // not looked at.
    if (cancelled_) {
        finish(false, cancelledText());
        return;
    }
    const QByteArray& reply = exchange_.reply();
    const StepResult r = exchange_.stepResult(transactResult);
    // A missing reply is retried in every phase before that phase's own checks run.
    if (r == StepResult::NoReply)
        return retryOrFail();
    switch (phase_) {
    case Phase::Login: {
        switch (r) {
        case StepResult::Ok: break;
        case StepResult::KeypadInUse: return finish(false, endText(EndCode::KeypadInUse));
        case StepResult::RemoteDisabled: return finish(false, endText(EndCode::RemoteDisabled));
        case StepResult::WrongData: return finish(false, endText(EndCode::WrongData));
        // Any other login result ends the run as refused.
        default: return finish(false, endText(EndCode::Refused)); // a login without writes too
        }
        reportProgress(stepNumber(Step::Login), 1, 1);
        phase_ = Phase::Status;
        index_ = 0;
        break;
    }
    case Phase::Status: {
        CodecContext ctx{db_, 0, directionNumber(Direction::Read), exchange_.blockImage()};
        ctx.status = &status_;
        const StepCodec& codec = stepCodecs()[stepNumber(Step::Status)];
        // The codec decodes into status_ through ctx. A missing decoder or a failed decode ends
        // the run.
        if (r != StepResult::Ok || !codec.decode || !codec.decode(ctx, index_, reply))
            return finish(false, endText(EndCode::Refused));
        reportProgress(stepNumber(Step::Status), index_ + 1, StatusImage::kRecords);
        if (++index_ < StatusImage::kRecords)
            break;
        // The identity is checked once, after the last status record and before any write, so a
        // panel with another identity is never written.
        if (!image_.sameIdentity(statusModelId(status_), status_.decoded.versionLine))
            return finish(false, otherPanelText());
        phase_ = Phase::Write;
        index_ = 0;
        break;
    }
    case Phase::Write: {
        const PlannedBlock& b = blocks_[index_];
        // From here the panel may hold the new bytes: until they are checked the image knows nothing.
        image_.blocks.remove({b.step, b.record});
        // From here on the caller has to store image(), even if the run then fails, because it no
        // longer holds this block.
        imageChanged_ = true;
        if (r != StepResult::Ok)
            return finish(false, endText(EndCode::Refused));
        reportProgress(b.step, 1, 2);
        phase_ = Phase::ReadBack;
        break;
    }
    case Phase::ReadBack: {
        const PlannedBlock& b = blocks_[index_];
        if (r != StepResult::Ok)
            return finish(false, endText(EndCode::Refused));
        // The read-back must match what was sent, as blockBytesEqual judges it. A mismatch names
        // the step and the record counted from 1.
        if (!blockBytesEqual(b.step, b.data, reply))
            return finish(false, verifyFailedText() + QStringLiteral(": ") + stepLabel(b.step)
                                     + QString::number(b.record + 1));
        // Only a checked block goes back into the image, holding the bytes that were sent.
        image_.blocks.insert({b.step, b.record}, b.data);
        ++verified_;
        reportProgress(b.step, 2, 2);
        emit progressLine(stepLabel(b.step) + QString::number(b.record + 1) + QStringLiteral("  ........Ok"));
        // After the last block's read-back the run succeeds. Otherwise the next block is written.
        if (++index_ >= blocks_.size())
            return finish(true, endText(EndCode::Done));
        phase_ = Phase::Write;
        break;
    }
    case Phase::Idle: return;
    }
    // Reached only after a step that moves on, because every failure returns earlier.
    exchange_.resetRetries();
    send();
}

void ChangeWriter::reportProgress(int step, int record, int records)
{
    ++exchangesDone_;
    const int blocks = int(blocks_.size());
    // The total counts one login, each status record, and a write plus a read-back for every
    // block.
    const int total = 1 + StatusImage::kRecords + 2 * blocks;
    TransferProgress p;
    p.step = step;
    p.caption = TransferEngine::stepCaption(step);
    if (phase_ == Phase::Write || phase_ == Phase::ReadBack)
        p.caption += u' ' + QString::number(blocks_[index_].record + 1);
    p.record = record;
    p.records = records;
    p.stepCount = 2 + blocks;
    // The login is step 1, the status step 2, and block i is step 3 + i, which matches stepCount =
    // 2 + blocks.
    p.stepNumber = phase_ == Phase::Login ? 1 : phase_ == Phase::Status ? 2 : 3 + index_;
    // The division is an integer one: after 5 of 12 exchanges percent is 41.
    p.percent = std::clamp(exchangesDone_ * 100 / total, 0, 100);
    p.writing = true;
    emit progress(p);
}

void ChangeWriter::finish(bool ok, const QString& text)
{
    phase_ = Phase::Idle;
    message_ = text;
    if (ok) {
        // Only a successful run stamps the image time. A failed run keeps the old time while still
        // losing the blocks it left unchecked.
        image_.time = QDateTime::currentDateTimeUtc();
        imageChanged_ = true;
    }
    // The link is closed on every ending through finish, including cancel, refusal and no answer.
    link_.closeAfterTransfer();
    qCInfo(lcChanges) << "send changes ended:" << ok << verified_ << "of" << blocks_.size() << "blocks";
    emit finished(ok);
}

} // namespace qor
