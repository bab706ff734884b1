/*
 * Runs a transfer as a timer-driven state machine over a list of entries: StartTransfer fixes the
 * list and direction, scheduleTick arms the next tick, Timer1Timer takes the entry at stepPos_ and
 * RunStep either sends one record through the exchange or settles it at once. When the transactor
 * reports, onTransactDone decodes through finishStep and hands the result to handleResult, which
 * advances recordIndex_ and stepPos_ or writes an end code at the list head so the next tick calls
 * endTransfer. Start and stop requests that arrive while an exchange is out are kept pending and
 * applied after its result. The observer sees state only through publish, which sends changes
 * alone.
 */
#include "transfer/TransferEngine.h"

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/TransferFlags.h"
#include "link/PanelTransport.h"
#include "link/LinkController.h"
#include "link/Transactor.h"
#include "transfer/LoginStatusCodec.h"
#include "transfer/TransferObserver.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcEngine, "qor.transfer.engine", QtInfoMsg)

namespace qor {

namespace {

// The upper progress bar's maximum; handleGeneric passes the step number itself as its position.
constexpr int kUpperBarMax = stepNumber(kLastStep);
// Byte size of the event log image held in logImage_, which codecs reach through
// CodecContext::logImage.
constexpr int kLogImageSize = 1001 * 9;

// Steps a list names but the driver passes over: the event log on a write (the panel only gives it),
// the PSTN and 4+2 blocks while the installation's model is unknown.
bool skippedStep(quint8 step, Direction direction, bool knownModel)
{
    // The event log is only ever read, so on a write it is passed over whatever the model.
    if (isStep(step, Step::EventLog))
        return direction == Direction::Write;
    // Without a model in 1..kModelCount these two blocks are passed over in both directions.
    if (isStep(step, Step::Pstn) || isStep(step, Step::ContactId42))
        return !knownModel;
    return false;
}

} // namespace

TransferEngine::TransferEngine(Database& db, LinkController& link, TransferFlags& flags, QObject* parent)
    : QObject(parent)
    , db_(db)
    , link_(link)
    , flags_(flags)
    , codecs_(&stepCodecs())
    , exchange_(link.transactor())
    , logImage_(kLogImageSize, '\0')
{
    // Single-shot because each tick is armed again by scheduleTick; a repeating timer would fire
    // while an exchange is still out.
    tickTimer_.setSingleShot(true);
    connect(&tickTimer_, &QTimer::timeout, this, &TransferEngine::Timer1Timer);
    Transactor& tr = link_.transactor();
    connect(&tr, &Transactor::transactDone, this, &TransferEngine::onTransactDone);
    connect(&tr, &Transactor::retriesReset, this, [this] { exchange_.resetRetries(); });
    // Transactor lines reach the observer only while one is set; without one they are dropped.
    connect(&tr, &Transactor::progressLine, this, [this](const QString& line) {
        if (observer_)
            observer_->progressLine(line);
    });
}

TransferEngine::~TransferEngine() = default;

bool TransferEngine::LinkBusy() const { return flags_.LinkBusy; }
// Kept in the shared TransferFlags rather than in the engine; endTransfer clears LinkBusy but
// leaves MessageListSent set, so a vocabulary sent once stays marked across later transfers.
bool TransferEngine::MessageListSent() const { return flags_.MessageListSent; }

void TransferEngine::setLinkBusy(bool busy) { flags_.LinkBusy = busy; }

// ---------------------------------------------------------------------------------------------
// Starting and stopping

bool TransferEngine::requireConnection()
{
    // An empty choice means no connection has been picked yet: the observer is asked for the
    // dialog and nothing starts.
    if (!link_.choice().isEmpty())
        return true;
    if (observer_)
        observer_->connectionDialogNeeded();
    return false;
}

bool TransferEngine::StartTransfer(TransferList type, Direction direction)
{
    if (!requireConnection())
        return false;
    // A connection is chosen but neither a port object nor a cloud client exists yet; the call
    // returns true without starting anything.
    if (!link_.hasPortObject() && !link_.hasCloudClient())
        return true;
    QVector<quint8> list = transferStepList(type);
    if (list.isEmpty())
        return false; // a type without a list starts nothing
    // Only the latest request is kept: a second start during the same exchange replaces the first,
    // and it also cancels a pending stop.
    if (state_ == State::Exchanging) {
        // The exchange in progress finishes first; the start follows once its result is handled.
        pendingStart_ = std::make_pair(type, direction);
        pendingStop_ = false;
        return true;
    }
    // Example: Inputs run after an earlier transfer already sent the vocabulary loses that step,
    // so its list goes straight from 40 to 57.
    if (flags_.MessageListSent && listDropsVocabularyWhenSent(type))
        list.removeAll(stepNumber(Step::Vocabulary));
    // A start while TickPending or AwaitingAnswer replaces the list but keeps the progress plan,
    // the panel data and the snapshot from the first start.
    const bool restart = state_ != State::Idle;
    pauseBeforeTickMs_ = 0;
    stepList_ = list;
    stepPos_ = 0;
    direction_ = direction;
    list_ = type;
    qCDebug(lcEngine) << "start type" << transferListNumber(type) << "direction" << directionNumber(direction_);
    if (!restart) {
        planProgress();
        panel_ = {}; // nothing is known of the panel that answers this time
        // A read changes the tables record by record: what they held is kept aside until the read
        // has completed, so one that does not can be undone.
        const bool readsBlocks = std::any_of(list.cbegin(), list.cend(), [](quint8 e) { return isBlockStep(e); });
        // The snapshot is taken only for a read that changes block tables and is not a live-status
        // run; settlePartialRead later restores or drops it.
        if (direction_ == Direction::Read && readsBlocks && !connectChecked_)
            snapshot_.take(db_);
        else
            snapshot_.clear();
    }
    scheduleTick();
    publish();
    return true;
}

void TransferEngine::stopTransfer()
{
    if (state_ == State::Idle)
        return;
    if (state_ == State::Exchanging) {
        link_.transactor().cancel();
        // Failure positions are kept 1-based for the closing message, hence the +1 on the 0-based
        // record.
        failStep_ = exchange_.step();
        failRecord_ = exchange_.record() + 1;
    } else if (stepPos_ < stepList_.size() && isStep(stepList_[stepPos_])) {
        failStep_ = stepList_[stepPos_];
        failRecord_ = recordIndex_ + 1;
    }
    pendingStart_.reset();
    pendingStop_ = false;
    // A failure already noted, such as a lost link, keeps its kind; the user's stop only fills an
    // empty slot.
    if (failure_ == Failure::None)
        failure_ = Failure::Stopped;
    qCInfo(lcEngine) << "stopped by the user at step" << failStep_ << "record" << failRecord_;
    endTransfer(endNumber(EndCode::Stopped));
}

// stepNumberAt_ maps each list position to the 1-based ordinal of its step among those shown, 0
// for entries not shown. Example, Phones {0,1,30,31,63} read with a known model: plannedSteps_ =
// {0,1,30,31}, stepNumberAt_ = {1,2,3,4,0}, plannedRecords_ = 1+7+3+1 = 12, since entry 63 is the
// end of the list and not a step.
void TransferEngine::planProgress()
{
    plannedSteps_.clear();
    stepNumberAt_.fill(0, stepList_.size());
    plannedRecords_ = 0;
    doneRecords_ = 0;
    completedDataSteps_ = 0;
    anyAnswer_ = false;
    tablesTouched_ = false;
    failure_ = Failure::None;
    failStep_ = 0;
    failRecord_ = 0;
    endDetail_.clear();
    const int model = configurationModel();
    const bool knownModel = model >= 1 && model <= kModelCount;
    for (int i = 0; i < stepList_.size(); ++i) {
        const quint8 e = stepList_[i];
        if (!isStep(e) || skippedStep(e, direction_, knownModel))
            continue;
        plannedSteps_ << e;
        stepNumberAt_[i] = int(plannedSteps_.size());
        plannedRecords_ += stepInfo(e).records;
    }
    clock_.start();
}

void TransferEngine::reportProgress(int step, int record, int records)
{
    // Live status reports nothing, because its list repeats forever and has no percentage.
    if (!observer_ || connectChecked_)
        return;
    TransferProgress p;
    p.step = step;
    p.caption = stepCaption(step);
    p.record = record;
    p.records = records;
    p.stepNumber = stepPos_ < stepNumberAt_.size() ? stepNumberAt_[stepPos_] : 0;
    p.stepCount = int(plannedSteps_.size());
    p.writing = direction_ == Direction::Write;
    // Integer percent of records done: 6 of 12 gives 50; the clamp covers counts pushed past the
    // plan by endStepAfterThisRecord.
    if (plannedRecords_ > 0)
        p.percent = std::clamp(doneRecords_ * 100 / plannedRecords_, 0, 100);
    const qint64 elapsed = clock_.elapsed();
    if (doneRecords_ > 8) { // after the login and the status: the blocks set the pace
        // Linear estimate from the average time per record, rounded up to whole seconds: 100
        // planned, 20 done after 10000 ms gives 80*10000/20 = 40000 ms, so 40 s.
        const qint64 left = qint64(plannedRecords_ - doneRecords_) * elapsed / doneRecords_;
        p.secondsLeft = int(std::max<qint64>(0, (left + 999) / 1000));
    }
    observer_->transferProgress(p);
}

void TransferEngine::noteFailure(quint8 entry, quint8 transactResult)
{
    (void)entry;
    // Only the first failure counts; later results cannot overwrite it.
    if (failure_ != Failure::None)
        return;
    if (transactResult != result::NoReply && transactResult != result::NotSent)
        return; // the panel answered: the closing message says what it answered
    // anyAnswer_ tells a link that answered and then fell silent apart from one that never
    // answered at all.
    failure_ = anyAnswer_ ? Failure::LinkLost : Failure::NoAnswerAtLogin;
    failStep_ = exchange_.step();
    failRecord_ = exchange_.record() + 1;
}

void TransferEngine::settlePartialRead(quint8 entry)
{
    if (!snapshot_.isTaken())
        return;
    // Only an ended read that already decoded into the tables asks; a completed read, or one that
    // failed before any decode, just drops the snapshot. Without an observer the answer counts as
    // no and the tables are restored.
    if (entry != kEndOfList && tablesTouched_) {
        const bool keep = observer_ && observer_->keepPartialRead(partialReadQuestionText());
        qCInfo(lcEngine) << (keep ? "partial read kept" : "partial read undone");
        if (!keep)
            snapshot_.restore(db_);
    }
    snapshot_.clear();
}

void TransferEngine::stopTimer()
{
    // An exchange cannot be cut off here: the stop waits for its result and also cancels any
    // pending start.
    if (state_ == State::Exchanging) {
        pendingStop_ = true;
        pendingStart_.reset();
        return;
    }
    tickTimer_.stop();
    state_ = State::Idle;
    publish();
}

void TransferEngine::releaseConnect()
{
    connectChecked_ = false;
    stopTimer();
    // Runs through StartTransfer, so during an exchange this becomes a pending start that replaces
    // the pending stop just set by stopTimer.
    StartTransfer(TransferList::Disconnect, Direction::Read);
}

void TransferEngine::scheduleTick()
{
    state_ = State::TickPending;
    // Each scheduling bumps the sequence, so a posted call from an earlier scheduling sees a newer
    // value and does nothing.
    const quint64 tick = ++tickSequence_;
    // The pause set by the status handling applies to one tick only, since exchange clears it: a
    // 700 ms pause against a 0 ms interval gives a 700 ms wait.
    const int delay = std::max(tickIntervalMs_, std::exchange(pauseBeforeTickMs_, 0));
    if (delay > 0) {
        tickTimer_.start(delay);
        return;
    }
    // At once, but from the event loop: a posted call runs before the windows repaint what the last
    // record changed (their repaints are posted with a lower priority, and a zero timer would wait
    // for them), so the next request is on the line while they paint.
    tickTimer_.stop();
    QMetaObject::invokeMethod(
        this,
        [this, tick] {
            // The call runs only if nothing ticked, stopped or rearmed the timer since it was
            // posted.
            if (tick == tickSequence_ && state_ == State::TickPending && !tickTimer_.isActive())
                Timer1Timer();
        },
        Qt::QueuedConnection);
}

void TransferEngine::applyPendingCommands()
{
    // The stop is applied first, so a start that follows begins from Idle and plans its progress
    // afresh.
    if (pendingStop_) {
        pendingStop_ = false;
        tickTimer_.stop();
        state_ = State::Idle;
    }
    if (pendingStart_) {
        const auto [type, direction] = *pendingStart_;
        pendingStart_.reset();
        StartTransfer(type, direction);
    }
}

void TransferEngine::answerModelQuestion(bool yes)
{
    // Any answer outside the question is ignored; a refusal writes the Refused end code, so the
    // next tick ends the transfer.
    if (state_ != State::AwaitingAnswer)
        return;
    if (yes)
        modelMismatchAccepted_ = true;
    else
        setEndCode(EndCode::Refused);
    scheduleTick();
}

// ---------------------------------------------------------------------------------------------
// The tick

void TransferEngine::showExchanging()
{
    // Nothing that starts another transfer or changes the installation while records go out; the
    // program can still be left (until the panel has accepted the login).
    const bool exit = allowed_.exitProgram;
    // Every command is turned off except exitProgram, which keeps its previous value until
    // showLoggedIn clears it on an accepted login.
    allowed_ = TransferCommands{false, false, false, false, false, false, false, exit};
    connection_ = ConnectionPicture::Connected;
    publish();
}

TransferState TransferEngine::currentState() const
{
    TransferState s;
    s.running = state_ != State::Idle;
    s.direction = direction_;
    // Walks back from stepPos_ to the nearest shown step: in Phones, once step 31 is done stepPos_
    // points at 63 (ordinal 0), so 4 of 4 is reported.
    if (s.running) {
        // The step running, or the last one that ran while the list passes over skipped entries.
        for (int i = std::min<int>(stepPos_, int(stepNumberAt_.size()) - 1); i >= 0 && s.stepNumber == 0; --i)
            s.stepNumber = stepNumberAt_[i];
        s.stepCount = int(plannedSteps_.size());
    }
    s.loggedIn = linkActive_;
    s.liveStatus = connectChecked_;
    s.allowed = allowed_;
    s.connection = connection_;
    s.panel = panel_;
    return s;
}

void TransferEngine::publish()
{
    if (!observer_)
        return;
    TransferState now = currentState();
    if (now == published_)
        return;
    // The observer gets the new state together with the one it replaces, so it can react to the
    // fields that changed.
    const TransferState before = std::exchange(published_, std::move(now));
    observer_->transferStateChanged(published_, before);
}

void TransferEngine::Timer1Timer()
{
    // A timeout or posted call that arrives after a stop, an end or the start of an exchange is
    // ignored.
    if (state_ != State::TickPending)
        return;
    tickTimer_.stop();
    if (!link_.hasPortObject() && !link_.hasCloudClient()) {
        // The link object went away (a port that could not be reopened was discarded): the transfer
        // cannot go on, and it must not hang with the actions disabled.
        qCWarning(lcEngine) << "no link object; the transfer ends";
        // The position is noted only when nothing failed before and the entry is a real step, so
        // the closing message names the record that was due.
        if (failure_ == Failure::None && stepPos_ < stepList_.size() && isStep(stepList_[stepPos_])) {
            failure_ = anyAnswer_ ? Failure::LinkLost : Failure::NoAnswerAtLogin;
            failStep_ = stepList_[stepPos_];
            failRecord_ = recordIndex_ + 1;
        }
        endTransfer(endNumber(EndCode::NoAnswer));
        return;
    }
    showExchanging();

    if (stepPos_ >= stepList_.size()) {
        endTransfer(kEndOfList); // a list always ends with 63; this only guards the index
        return;
    }
    const quint8 e = stepList_[stepPos_];
    // End entries come from the list's own close or from setEndCode, which writes its code at the
    // list head.
    if (isEndEntry(e)) {
        endTransfer(e);
        return;
    }
    // Advances without touching recordIndex_, unlike the skipped-step branch below, because no
    // record of a real step was due.
    if (!isStep(e)) { // never in a list; skip it rather than run off the step table
        ++stepPos_;
        scheduleTick();
        return;
    }

    const int model = configurationModel();
    if (skippedStep(e, direction_, model >= 1 && model <= kModelCount)) {
        ++stepPos_;
        recordIndex_ = 0;
        scheduleTick();
        return;
    }

    // Marks the start of a full status cycle; handleStatus measures it to pace live status.
    if (isStep(e, Step::Status) && recordIndex_ == 0)
        statusCycle_.start();
    const bool alwaysRead = isStep(e, Step::Login) || isStep(e, Step::Status);
    const Direction dir = alwaysRead ? Direction::Read : direction_;
    // The login always sends record 0 and both it and the status are read whatever the transfer's
    // direction.
    const quint8 record = isStep(e, Step::Login) ? 0 : recordIndex_;
    StepResult result = StepResult::Ok;
    // true means an exchange is out and onTransactDone finishes the tick; false means result is
    // already known and is handled at once.
    if (RunStep(e, record, dir, &result))
        return; // the rest of the tick runs when the exchange reports
    handleResult(e, result);
}

void TransferEngine::onTransactDone(quint8 transactResult)
{
    // Results that arrive while the engine is not Exchanging, for instance after a stop, change
    // nothing.
    if (state_ != State::Exchanging)
        return; // an exchange the engine did not start
    const StepResult result = finishStep(transactResult);
    state_ = State::TickPending; // the tick resumes where it left off
    // lastTransact_ lets setEndCode inside handleResult tell a silent link from a refusal; it goes
    // back to Good afterwards, so a later refusal, such as a declined model question, is not taken
    // for a lost link.
    lastTransact_ = transactResult;
    if (transactResult != result::NoReply && transactResult != result::NotSent)
        anyAnswer_ = true;
    handleResult(quint8(exchange_.step()), result);
    lastTransact_ = result::Good;
    if (pendingStart_ || pendingStop_)
        applyPendingCommands();
}

// ---------------------------------------------------------------------------------------------
// RunStep: one record of a step

int TransferEngine::configurationModel() const
{
    Table& master = db_.master();
    const int pos = master.current();
    // 0 when the master table has no current row; values 1..kModelCount count as a known model
    // everywhere in the engine.
    return pos < 0 ? 0 : ModelIndex(master.text(pos, u"_TipoCentrale"));
}

CodecContext TransferEngine::codecContext(Direction direction)
{
    CodecContext ctx{db_, configurationModel(), directionNumber(direction), exchange_.blockImage()};
    ctx.logImage = &logImage_;
    ctx.status = &status_;
    return ctx;
}

bool TransferEngine::RunStep(int step, quint8 recordIndex, Direction direction, StepResult* result)
{
    *result = StepResult::Ok;
    if (!isStep(step))
        return false;
    const StepInfo& info = stepInfo(step);
    const StepCodec& codec = (*codecs_)[size_t(step)];
    QByteArray data;

    if (isStep(step, Step::Login)) {
        // The login request is built from the database and is always a read, whatever the caller
        // passed.
        data = loginData(db_);
        direction = Direction::Read;
    } else if (isStep(step, Step::Status)) {
        data = QByteArray(1, '\0');
        direction = Direction::Read;
    } else if (direction == Direction::Write) {
        switch (info.write) {
        case WriteKind::NoExchange:
            return false; // counts as done
        case WriteKind::ReadOnly:
            return false; // the driver never gets here: the step is skipped on a write
        case WriteKind::ZeroBytes:
            // These steps send zeroes of the table's size and never consult the codec.
            data = QByteArray(info.writeSize, '\0');
            break;
        default: {
            CodecContext ctx = codecContext(direction);
            // The buffer comes pre-zeroed at the model's size, so a codec writes only the bytes it
            // knows and the rest go as zero.
            data = QByteArray(stepWriteSize(step, ctx.model), '\0');
            // A step without an encoder fails the same way as a refused build and ends the
            // transfer through handleGeneric.
            if (!codec.encode || !codec.encode(ctx, recordIndex, data)) {
                qCWarning(lcEngine) << "step" << step << "record" << recordIndex << "could not be built";
                *result = StepResult::Failed;
                return false;
            }
            break;
        }
        }
    } else if (isStep(step, Step::EventLog)) {
        // An event log read asks for one page per record, the page number being the record index.
        data = QByteArray(1, char(recordIndex)); // the page
    } else {
        data = QByteArray(1, '\0');
    }

    state_ = State::Exchanging;
    exchange_.send(step, recordIndex, data, direction);
    return true;
}

StepResult TransferEngine::finishStep(quint8 transactResult)
{
    const int step = exchange_.step();
    const quint8 recordIndex = exchange_.record();
    const Direction direction = exchange_.direction();
    const QByteArray& reply = exchange_.reply();
    StepResult r = exchange_.stepResult(transactResult);
    if (isStep(step, Step::Login)) {
        if (transactResult == result::Good) {
            // Only a Good transaction changes the login picture; full read and write rights are
            // granted only on Ok.
            if (loginAccepted(r))
                showLoggedIn(r == StepResult::Ok);
            else
                showLoggedOut();
            publish();
        }
        return r;
    }
    if (isStep(step, Step::Status)) {
        if (r == StepResult::Ok) {
            CodecContext ctx = codecContext(Direction::Read);
            const StepCodec& codec = (*codecs_)[size_t(step)];
            // The status decoder fills status_ through the context; a decode failure turns the
            // result to Failed, which handleStatus ends as refused.
            if (!codec.decode || !codec.decode(ctx, recordIndex, reply))
                r = StepResult::Failed;
        }
        return r;
    }
    if (r == StepResult::Ok && blockHook_)
        blockHook_(step, recordIndex, direction, direction == Direction::Write ? exchange_.data() : reply);
    if (r == StepResult::Ok && direction == Direction::Read) {
        const StepCodec& codec = (*codecs_)[size_t(step)];
        CodecContext ctx = codecContext(Direction::Read);
        // Set before decoding, so even a decode that fails leaves the tables marked as changed and
        // the partial-read question is asked.
        tablesTouched_ = true;
        if (!codec.decode || !codec.decode(ctx, recordIndex, reply)) {
            qCWarning(lcEngine) << "step" << step << "record" << recordIndex << "could not be decoded";
            return StepResult::Failed;
        }
        // Example: the event log has 143 records and the decoder stops after record 9. pagesRead_
        // becomes 10, doneRecords_ gains 133 and recordIndex_ becomes 142, so handleGeneric's
        // increment reaches 143 and the step completes showing 10 / 10.
        if (ctx.endStepAfterThisRecord) {
            // The rest of the step is known to be empty: it counts as done.
            const int records = stepInfo(step).records;
            pagesRead_ = recordIndex + 1;
            doneRecords_ += records - pagesRead_;
            recordIndex_ = quint8(records - 1);
        }
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// The driver's handling of a step result

void TransferEngine::handleResult(quint8 entry, StepResult result)
{
    // Login and status have their own outcome tables; every other step shares handleGeneric's.
    // Afterwards a new tick is armed only if the state is still TickPending.
    if (isStep(entry, Step::Login))
        handleLogin(result);
    else if (isStep(entry, Step::Status))
        handleStatus(result);
    else
        handleGeneric(entry, result);

    // The model question stops the timer; an ended transfer has stopped it already.
    if (state_ == State::TickPending)
        scheduleTick();
}

void TransferEngine::setEndCode(EndCode code)
{
    // Noted first, while lastTransact_ still holds the transaction that led here.
    noteFailure(endNumber(code), lastTransact_);
    // The head of the list is overwritten and stepPos_ reset, so the next tick meets the end code
    // first and calls endTransfer with it.
    if (stepList_.isEmpty())
        stepList_.append(endNumber(code));
    else
        stepList_[0] = endNumber(code);
    stepPos_ = 0;
}

void TransferEngine::retryOrGiveUp()
{
    // When the retries are used up the transfer ends with NoAnswer; otherwise stepPos_ and
    // recordIndex_ stay, so the same record is sent again.
    if (!exchange_.retryAfterNoReply())
        setEndCode(EndCode::NoAnswer);
    // otherwise the same record is tried again at the next tick
}

void TransferEngine::handleLogin(StepResult result)
{
    using R = StepResult;
    switch (result) {
    case R::Ok:
        // The login is one record: it counts toward progress and moves the list on to the status.
        ++doneRecords_;
        reportProgress(stepNumber(Step::Login), 1, 1);
        ++stepPos_;
        linkActive_ = true;
        exchange_.resetRetries();
        break;
    case R::Refused: setEndCode(EndCode::Refused); exchange_.resetRetries(); break;
    case R::NotSentAtLogin: setEndCode(EndCode::NoAnswer); exchange_.resetRetries(); break;
    case R::KeypadInUse: setEndCode(EndCode::KeypadInUse); exchange_.resetRetries(); break;
    case R::RemoteDisabled: setEndCode(EndCode::RemoteDisabled); exchange_.resetRetries(); break;
    case R::WrongData: setEndCode(EndCode::WrongData); exchange_.resetRetries(); break;
    case R::NoReply: retryOrGiveUp(); break;
    default: setEndCode(EndCode::NoAnswer); break; // logged in without read/write all, or a bad reply
    }
}

void TransferEngine::handleStatus(StepResult result)
{
    using R = StepResult;
    switch (result) {
    case R::Ok:
        exchange_.resetRetries();
        // Status records are counted up to StatusImage::kRecords; the image is published only once
        // all have arrived.
        ++recordIndex_;
        setLinkBusy(true);
        ++doneRecords_;
        reportProgress(stepNumber(Step::Status), recordIndex_, StatusImage::kRecords);
        if (recordIndex_ >= StatusImage::kRecords) {
            recordIndex_ = 0;
            if (connectChecked_) {
                // Example: a 1000 ms status period with a cycle that took 300 ms waits 700 ms
                // before the next read; a cycle longer than the period waits only the tick
                // interval.
                stepPos_ = 0; // live status: read the status again and again, at the status pace
                pauseBeforeTickMs_ = int(std::max<qint64>(0, statusPeriodMs_ - statusCycle_.elapsed()));
            } else
                ++stepPos_;
            showStatusDecoded();
            emit statusRead();
        }
        break;
    case R::Refused: setEndCode(EndCode::Refused); exchange_.resetRetries(); break;
    case R::KeypadInUse: setEndCode(EndCode::KeypadInUse); break;
    case R::RemoteDisabled: setEndCode(EndCode::RemoteDisabled); break;
    case R::NoReply: retryOrGiveUp(); break;
    default: setEndCode(EndCode::Refused); break;
    }
}

void TransferEngine::showStatusDecoded()
{
    // What the decoded image changes in the main window; the status panel draws the rest.
    showLoggedIn(false);
    panelModelId_ = statusModelId(status_);
    panel_.known = true;
    panel_.version = status_.decoded.versionLine;
    panel_.modelId = QStringLiteral("ID:") + QString::number(panelModelId_);
    // Ids 0, 1 and 2 get a name; any other id leaves the name empty.
    if (panelModelId_ == 0)
        panel_.modelName = QStringLiteral("Nepatvirtinta");
    else if (panelModelId_ == 1 || panelModelId_ == 2)
        panel_.modelName = modelText(panelModelId_);
    else
        panel_.modelName.clear();
    // The state is published before the question, so the panel data is shown while it is asked.
    const bool ask = comparePanelModel();
    publish();
    if (observer_)
        observer_->statusDecoded(status_);
    if (!ask)
        return;
    // The engine waits in AwaitingAnswer with no tick armed; answerModelQuestion is the only way
    // out.
    tickTimer_.stop();
    state_ = State::AwaitingAnswer;
    if (observer_)
        observer_->modelQuestion(modelQuestionText()); // may answer at once
    else
        answerModelQuestion(false);
}

bool TransferEngine::comparePanelModel()
{
    const int c = configurationModel();
    const bool known = c >= 1 && c <= kModelCount;
    // Example: configuration model 2 with a panel reporting 1 asks the question unless a mismatch
    // was already accepted in this transfer; an id above kModelCount never asks and leaves match
    // as it was.
    if (panelModelId_ == 0) {
        // An unconfirmed model: asked about when the installation's is known; the picture stays.
        if (!known || modelMismatchAccepted_)
            return false;
        panel_.match = PanelModelMatch::Different;
        return true;
    }
    if (panelModelId_ > kModelCount)
        return false;
    if (panelModelId_ != c && !modelMismatchAccepted_) {
        panel_.match = PanelModelMatch::Different;
        return true;
    }
    panel_.match = panelModelId_ == c ? PanelModelMatch::Same : PanelModelMatch::Different;
    return false;
}

void TransferEngine::handleGeneric(quint8 step, StepResult result)
{
    const StepInfo& info = stepInfo(step);
    switch (result) {
    case StepResult::Ok: {
        exchange_.resetRetries();
        ++recordIndex_;
        setLinkBusy(true);
        ++doneRecords_;
        if (observer_)
            observer_->progressShown();
        // The lower bar shows records of this step; the event log replaces them with pages once
        // the log ends early.
        int lowerPos = recordIndex_;
        int lowerMax = info.records;
        QString line = QString::fromLatin1(info.label) + QString::number(recordIndex_);
        if (isStep(step, Step::EventLog)) {
            // Pages read of pages expected; when the log ends early, the pages it really had.
            if (pagesRead_ > 0 && recordIndex_ >= info.records)
                lowerPos = lowerMax = pagesRead_;
            line = QString::fromLatin1(info.label) + QString::number(lowerPos) + QStringLiteral(" / ")
                   + QString::number(lowerMax);
        }
        reportProgress(step, lowerPos, lowerMax);
        // The last record of a step moves the list on and resets the per-step counters; the
        // vocabulary step also sets the shared flag that lets later lists drop it.
        if (recordIndex_ >= info.records) {
            line += QStringLiteral("  ........Ok");
            ++stepPos_;
            recordIndex_ = 0;
            pagesRead_ = 0;
            ++completedDataSteps_;
            if (isStep(step, Step::Vocabulary))
                flags_.MessageListSent = true;
        }
        if (observer_) {
            observer_->progressLine(line);
            observer_->progressBars(kUpperBarMax, step, lowerMax, lowerPos);
        }
        break;
    }
    case StepResult::Refused:
        setEndCode(EndCode::Refused);
        exchange_.resetRetries();
        break;
    case StepResult::NoReply:
        retryOrGiveUp();
        break;
    default: {
        // The vocabulary and the network blocks end with the bad-data message, the others as refused.
        const bool badData = step >= stepNumber(Step::Vocabulary) && step <= stepNumber(Step::Priorities);
        setEndCode(badData ? EndCode::BadData : EndCode::Refused);
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Login effects and the end of a transfer

void TransferEngine::showLoggedIn(bool fullAccess)
{
    // Event log commands are withdrawn while logged in; showLoggedOut gives them back.
    linkActive_ = true;
    allowed_.exitProgram = false;
    if (fullAccess) {
        allowed_.readAll = true;
        allowed_.writeAll = true;
    }
    allowed_.viewEventLog = false;
    allowed_.readEventLog = false;
}

void TransferEngine::showLoggedOut()
{
    linkActive_ = false;
    allowed_.openRegister = true;
    allowed_.exitProgram = true;
    allowed_.viewEventLog = true;
    allowed_.readEventLog = true;
}

void TransferEngine::endTransfer(quint8 entry)
{
    // Built first, while the failure position and step state are still intact.
    endDetail_ = buildEndDetail(entry);
    tickTimer_.stop();
    state_ = State::Idle;
    if (observer_)
        observer_->progressHidden();
    direction_ = Direction::Read;
    stepPos_ = 0;
    recordIndex_ = 0;
    // The order matters: the link is closed and every flag reset before the observer hears of the
    // end, so its handlers see an idle engine.
    link_.closeAfterTransfer();
    setLinkBusy(false);
    linkActive_ = false;
    connectChecked_ = false;
    modelMismatchAccepted_ = false;
    exchange_.resetRetries();
    // Read before the commands are reset, so the closing message is worded for a cloud or a direct
    // link.
    const bool cloud = link_.isCloudChoice();
    allowed_ = TransferCommands{};
    connection_ = ConnectionPicture::Disconnected;
    publish();
    if (observer_) {
        observer_->transferEnded(entry);
        QString text = endMessage(entry, cloud);
        if (!endDetail_.isEmpty())
            text += QStringLiteral("\r\n") + endDetail_;
        observer_->closingMessage(text, entry == endNumber(EndCode::Done) ? MessageKind::Information : MessageKind::Warning);
    }
    // Runs after the closing message, so a partial-read question comes after the reason for the
    // end has been shown.
    settlePartialRead(entry);
    qCDebug(lcEngine) << "transfer ended with" << entry;
    emit transferFinished(entry);
}

} // namespace qor
