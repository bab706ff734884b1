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

Q_LOGGING_CATEGORY(lcEngine, "qor.transfer.engine", QtInfoMsg)

namespace qor {

namespace {

constexpr int kRetries = 5;
constexpr int kUpperBarMax = 62;
constexpr int kLogImageSize = 1001 * 9;
constexpr int kBlockImageSize = 64 * 64;

// Actions the tick disables while records are exchanged, and the end of a transfer re-enables.
const char* const kTransferActions[] = {"Action1", "Action13", "Action19", "Action5",
                                        "Action6", "Action8", "Action18"};

// Maps a Transact result for steps 2..62.
quint8 genericResult(quint8 transactResult)
{
    switch (transactResult) {
    case result::Good: return 0;
    case result::NotSent: return 2;
    case result::NoReply: return 10;
    default: return 6;
    }
}

} // namespace

TransferEngine::TransferEngine(Database& db, LinkController& link, TransferFlags& flags, QObject* parent)
    : QObject(parent)
    , db_(db)
    , link_(link)
    , flags_(flags)
    , codecs_(&stepCodecs())
    , blockImage_(kBlockImageSize, '\0')
    , logImage_(kLogImageSize, '\0')
{
    tickTimer_.setSingleShot(true);
    connect(&tickTimer_, &QTimer::timeout, this, &TransferEngine::Timer1Timer);
    Transactor& tr = link_.transactor();
    connect(&tr, &Transactor::transactDone, this, &TransferEngine::onTransactDone);
    connect(&tr, &Transactor::retriesReset, this, [this] { retriesLeft_ = kRetries; });
    connect(&tr, &Transactor::progressLine, this, [this](const QString& line) {
        if (observer_)
            observer_->progressLine(line);
    });
}

TransferEngine::~TransferEngine() = default;

bool TransferEngine::LinkBusy() const { return flags_.LinkBusy; }
bool TransferEngine::MessageListSent() const { return flags_.MessageListSent; }

void TransferEngine::setLinkBusy(bool busy) { flags_.LinkBusy = busy; }

QString TransferEngine::modelQuestionText()
{
    return QStringLiteral("ISPEJIMAS, NAUDOJAMA KITA KONFIGURACIJA\r\nPASIRINKITE PRIES TESDAMI?");
}

QString TransferEngine::partialReadQuestionText()
{
    return QStringLiteral("Nuskaityta tik dalis duomenu.\r\nPalikti nuskaitytas reiksmes?");
}

QString TransferEngine::stepCaption(int step)
{
    if (step == 0)
        return QStringLiteral("Prisijungimas");
    if (step == 1)
        return QStringLiteral("Busena");
    QString caption = stepLabel(step).trimmed();
    while (caption.endsWith(u':'))
        caption.chop(1);
    return caption;
}

QString TransferEngine::endMessage(quint8 entry, bool cloud)
{
    switch (entry) {
    case kEndOfList: return QStringLiteral("Atlikta");
    case EndStopped: return QStringLiteral("Nutraukta");
    case EndKeypadInUse: return QStringLiteral("Ispejimas, vartotojas naudojasi klaviatura");
    case EndWrongData: return QStringLiteral("Neteisingi duomenys");
    case EndRemoteDisabled:
        return QStringLiteral("Ispejimas, neijungtas nuotolinis prisijungimas\r\narba nera prieigos");
    case EndNoAnswer:
        if (cloud)
            return QStringLiteral("Sistema neatsako !!!\r\nBandykite dar karta ...\r\n"
                                  "Jei problema neissisprende, patikrinkite ar centrale prijungta prie tinklo\r\n"
                                  "Patikrinkite ar prijungta prie Cloud serviso");
        return QStringLiteral("Centrale neatsako !!!\r\n1) Patikrinkite prisijungima.\r\n"
                              "2) Padidinkite prisijungimo laika.\r\n3) Ijunkite nuotoline prieiga centraleje.\r\n"
                              "4) Atsijunkite nuo sistemos nustatymu.");
    case EndRefused: return QStringLiteral("Centrale neatsako!!!\r\nNepavyko prisijungti.");
    case EndBadData: return QStringLiteral("Neteisingi duomenys ....");
    default: return {};
    }
}

// ---------------------------------------------------------------------------------------------
// Starting and stopping

bool TransferEngine::requireConnection()
{
    if (!link_.choice().isEmpty())
        return true;
    if (observer_)
        observer_->connectionDialogNeeded();
    return false;
}

bool TransferEngine::StartTransfer(TransferList type, quint8 direction)
{
    if (!requireConnection())
        return false;
    if (!link_.hasPortObject() && !link_.hasCloudClient())
        return true;
    QVector<quint8> list = transferStepList(type);
    if (list.isEmpty())
        return false; // a type without a list starts nothing
    if (state_ == State::Exchanging) {
        // The exchange in progress finishes first; the start follows once its result is handled.
        pendingStart_ = std::make_pair(type, direction);
        pendingStop_ = false;
        return true;
    }
    if (flags_.MessageListSent && listDropsVocabularyWhenSent(type))
        list.removeAll(quint8(52));
    const bool restart = state_ != State::Idle;
    stepList_ = list;
    stepPos_ = 0;
    direction_ = direction ? 1 : 0;
    qCDebug(lcEngine) << "start type" << transferListNumber(type) << "direction" << direction_;
    if (!restart) {
        planProgress();
        // A read changes the tables record by record: what they held is kept aside until the read
        // has completed, so one that does not can be undone.
        const bool readsBlocks = std::any_of(list.cbegin(), list.cend(), [](quint8 e) { return e >= 2 && e <= 62; });
        if (direction_ == 0 && readsBlocks && !connectChecked_)
            snapshot_.take(db_);
        else
            snapshot_.clear();
    }
    scheduleTick();
    return true;
}

void TransferEngine::stopTransfer()
{
    if (state_ == State::Idle)
        return;
    if (state_ == State::Exchanging) {
        link_.transactor().cancel();
        failStep_ = exchStep_;
        failRecord_ = exchRecord_ + 1;
    } else if (stepPos_ < stepList_.size() && stepList_[stepPos_] <= 62) {
        failStep_ = stepList_[stepPos_];
        failRecord_ = recordIndex_ + 1;
    }
    pendingStart_.reset();
    pendingStop_ = false;
    if (failure_ == Failure::None)
        failure_ = Failure::Stopped;
    qCInfo(lcEngine) << "stopped by the user at step" << failStep_ << "record" << failRecord_;
    endTransfer(EndStopped);
}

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
        if (e > 62 || (e == 50 && direction_ == 1) || ((e == 48 || e == 49) && !knownModel))
            continue;
        plannedSteps_ << e;
        stepNumberAt_[i] = int(plannedSteps_.size());
        plannedRecords_ += stepInfo(e).records;
    }
    clock_.start();
}

void TransferEngine::reportProgress(int step, int record, int records)
{
    if (!observer_ || connectChecked_)
        return;
    TransferProgress p;
    p.step = step;
    p.caption = stepCaption(step);
    p.record = record;
    p.records = records;
    p.stepNumber = stepPos_ < stepNumberAt_.size() ? stepNumberAt_[stepPos_] : 0;
    p.stepCount = int(plannedSteps_.size());
    p.writing = direction_ == 1;
    if (plannedRecords_ > 0)
        p.percent = std::clamp(doneRecords_ * 100 / plannedRecords_, 0, 100);
    const qint64 elapsed = clock_.elapsed();
    if (doneRecords_ > 8) { // after the login and the status: the blocks set the pace
        const qint64 left = qint64(plannedRecords_ - doneRecords_) * elapsed / doneRecords_;
        p.secondsLeft = int(std::max<qint64>(0, (left + 999) / 1000));
    }
    observer_->transferProgress(p);
}

void TransferEngine::noteFailure(quint8 entry, quint8 transactResult)
{
    (void)entry;
    if (failure_ != Failure::None)
        return;
    if (transactResult != result::NoReply && transactResult != result::NotSent)
        return; // the panel answered: the closing message says what it answered
    failure_ = anyAnswer_ ? Failure::LinkLost : Failure::NoAnswerAtLogin;
    failStep_ = exchStep_;
    failRecord_ = exchRecord_ + 1;
}

QString TransferEngine::buildEndDetail(quint8 entry) const
{
    if (entry == kEndOfList)
        return {};
    QStringList parts;
    const QString where = stepCaption(failStep_) + u' ' + QString::number(failRecord_);
    switch (failure_) {
    case Failure::LinkLost: parts << QStringLiteral("rysys nutruko: ") + where; break;
    case Failure::NoAnswerAtLogin: parts << QStringLiteral("centrale neatsake prisijungiant"); break;
    case Failure::Stopped: parts << QStringLiteral("nutraukta: ") + where; break;
    case Failure::None: break;
    }
    if (direction_ == 1) {
        const int blocks = int(std::count_if(plannedSteps_.cbegin(), plannedSteps_.cend(),
                                             [](quint8 e) { return e >= 2; }));
        parts << QStringLiteral("i centrale irasyta: %1 is %2 bloku").arg(completedDataSteps_).arg(blocks);
    }
    return parts.join(QStringLiteral("; "));
}

void TransferEngine::settlePartialRead(quint8 entry)
{
    if (!snapshot_.isTaken())
        return;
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
    if (state_ == State::Exchanging) {
        pendingStop_ = true;
        pendingStart_.reset();
        return;
    }
    tickTimer_.stop();
    state_ = State::Idle;
}

void TransferEngine::releaseConnect()
{
    connectChecked_ = false;
    stopTimer();
    StartTransfer(TransferList::Disconnect, 0);
}

void TransferEngine::scheduleTick()
{
    state_ = State::TickPending;
    tickTimer_.start(tickIntervalMs_);
}

void TransferEngine::applyPendingCommands()
{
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
    if (state_ != State::AwaitingAnswer)
        return;
    if (yes)
        modelMismatchAccepted_ = true;
    else
        setEndCode(EndRefused);
    scheduleTick();
}

// ---------------------------------------------------------------------------------------------
// The tick

void TransferEngine::disableTransferActions()
{
    if (!observer_)
        return;
    for (const char* a : kTransferActions)
        observer_->actionEnabled(QString::fromLatin1(a), false);
    observer_->actionImage(QStringLiteral("Action4"), 7);
}

void TransferEngine::Timer1Timer()
{
    if (state_ != State::TickPending)
        return;
    tickTimer_.stop();
    if (!link_.hasPortObject() && !link_.hasCloudClient()) {
        // The link object went away (a port that could not be reopened was discarded): the transfer
        // cannot go on, and it must not hang with the actions disabled.
        qCWarning(lcEngine) << "no link object; the transfer ends";
        if (failure_ == Failure::None && stepPos_ < stepList_.size() && stepList_[stepPos_] <= 62) {
            failure_ = anyAnswer_ ? Failure::LinkLost : Failure::NoAnswerAtLogin;
            failStep_ = stepList_[stepPos_];
            failRecord_ = recordIndex_ + 1;
        }
        endTransfer(EndNoAnswer);
        return;
    }
    disableTransferActions();

    if (stepPos_ >= stepList_.size()) {
        endTransfer(kEndOfList); // a list always ends with 63; this only guards the index
        return;
    }
    const quint8 e = stepList_[stepPos_];
    if (e == kEndOfList || e >= EndKeypadInUse) {
        endTransfer(e);
        return;
    }
    if (e > 62) { // never in a list; skip it rather than run off the step table
        ++stepPos_;
        scheduleTick();
        return;
    }

    const int model = configurationModel();
    if (e == 50 && direction_ == 1) {
        ++stepPos_;
        recordIndex_ = 0;
        scheduleTick();
        return;
    }
    if ((e == 48 || e == 49) && (model < 1 || model > kModelCount)) {
        ++stepPos_;
        recordIndex_ = 0;
        scheduleTick();
        return;
    }

    const quint8 dir = (e == 0 || e == 1) ? 0 : direction_;
    const quint8 record = e == 0 ? 0 : recordIndex_;
    quint8 result = 0;
    if (RunStep(e, record, dir, &result))
        return; // the rest of the tick runs when the exchange reports
    handleResult(e, result);
}

void TransferEngine::onTransactDone(quint8 transactResult)
{
    if (state_ != State::Exchanging)
        return; // an exchange the engine did not start
    const quint8 result = finishStep(exchStep_, exchRecord_, exchDirection_, transactResult);
    state_ = State::TickPending; // the tick resumes where it left off
    lastTransact_ = transactResult;
    if (transactResult != result::NoReply && transactResult != result::NotSent)
        anyAnswer_ = true;
    handleResult(quint8(exchStep_), result);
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
    return pos < 0 ? 0 : ModelIndex(master.text(pos, u"_TipoCentrale"));
}

CodecContext TransferEngine::codecContext(quint8 direction)
{
    CodecContext ctx{db_, configurationModel(), direction, blockImage_};
    ctx.logImage = &logImage_;
    ctx.status = &status_;
    return ctx;
}

bool TransferEngine::RunStep(int step, quint8 recordIndex, quint8 direction, quint8* result)
{
    *result = 0;
    if (step < 0 || step > 62)
        return false;
    const StepInfo& info = stepInfo(step);
    const StepCodec& codec = (*codecs_)[size_t(step)];
    QByteArray data;
    quint8 frameRecord = recordIndex;

    if (step == 0) {
        data = loginData(db_);
        direction = 0;
    } else if (step == 1) {
        data = QByteArray(1, '\0');
        direction = 0;
    } else if (direction == 1) {
        switch (info.write) {
        case WriteKind::NoExchange:
            return false; // counts as done
        case WriteKind::ReadOnly:
            return false; // the driver never gets here: the step is skipped on a write
        case WriteKind::ZeroBytes:
            data = QByteArray(info.writeSize, '\0');
            break;
        default: {
            CodecContext ctx = codecContext(direction);
            data = QByteArray(stepWriteSize(step, ctx.model), '\0');
            if (!codec.encode || !codec.encode(ctx, recordIndex, data)) {
                qCWarning(lcEngine) << "step" << step << "record" << recordIndex << "could not be built";
                *result = 6;
                return false;
            }
            break;
        }
        }
    } else if (step == 50) {
        // The event log carries its page in the DATA byte, not in COMMAND1.
        data = QByteArray(1, char(recordIndex));
        frameRecord = 0;
    } else {
        data = QByteArray(1, '\0');
    }

    exchStep_ = step;
    exchRecord_ = recordIndex;
    exchDirection_ = direction;
    exchData_ = data;
    state_ = State::Exchanging;
    link_.transactor().Transact(quint16(step), frameRecord, data, direction);
    return true;
}

quint8 TransferEngine::finishStep(int step, quint8 recordIndex, quint8 direction, quint8 transactResult)
{
    const QByteArray& reply = link_.transactor().ReplyData();
    if (step == 0) {
        const quint8 answer = reply.isEmpty() ? 0xFF : quint8(reply[0]);
        const quint8 r = loginStepResult(transactResult, answer);
        if (transactResult == result::Good) {
            if (loginAccepted(r))
                showLoggedIn(r == 0);
            else
                showLoggedOut();
        }
        return r;
    }
    if (step == 1) {
        quint8 r = statusStepResult(transactResult);
        if (r == 0) {
            CodecContext ctx = codecContext(0);
            const StepCodec& codec = (*codecs_)[1];
            if (!codec.decode || !codec.decode(ctx, recordIndex, reply))
                r = 6;
        }
        return r;
    }
    quint8 r = genericResult(transactResult);
    if (r == 0)
        reportBlock(step, recordIndex, direction, reply);
    if (r == 0 && direction == 0) {
        const StepCodec& codec = (*codecs_)[size_t(step)];
        CodecContext ctx = codecContext(0);
        tablesTouched_ = true;
        if (!codec.decode || !codec.decode(ctx, recordIndex, reply)) {
            qCWarning(lcEngine) << "step" << step << "record" << recordIndex << "could not be decoded";
            return 6;
        }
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

void TransferEngine::reportBlock(int step, quint8 recordIndex, quint8 direction, const QByteArray& reply)
{
    if (blockHook_)
        blockHook_(step, recordIndex, direction, direction == 1 ? exchData_ : reply);
}

// ---------------------------------------------------------------------------------------------
// The driver's handling of a step result

void TransferEngine::handleResult(quint8 entry, quint8 result)
{
    if (entry == 0)
        handleLogin(result);
    else if (entry == 1)
        handleStatus(result);
    else
        handleGeneric(entry, result);

    // The model question stops the timer; an ended transfer has stopped it already.
    if (state_ == State::TickPending)
        scheduleTick();
}

void TransferEngine::setEndCode(quint8 code)
{
    noteFailure(code, lastTransact_);
    if (stepList_.isEmpty())
        stepList_.append(code);
    else
        stepList_[0] = code;
    stepPos_ = 0;
}

void TransferEngine::retryOrGiveUp()
{
    --retriesLeft_;
    if (retriesLeft_ <= 0) {
        setEndCode(EndNoAnswer);
        retriesLeft_ = kRetries;
    }
    // otherwise the same record is tried again at the next tick
}

void TransferEngine::handleLogin(quint8 result)
{
    switch (result & 0x7F) {
    case 0:
        ++doneRecords_;
        reportProgress(0, 1, 1);
        ++stepPos_;
        linkActive_ = true;
        retriesLeft_ = kRetries;
        break;
    case 2: setEndCode(EndRefused); retriesLeft_ = kRetries; break;
    case 3: setEndCode(EndNoAnswer); retriesLeft_ = kRetries; break;
    case 7: setEndCode(EndKeypadInUse); retriesLeft_ = kRetries; break;
    case 8: setEndCode(EndRemoteDisabled); retriesLeft_ = kRetries; break;
    case 9: setEndCode(EndWrongData); retriesLeft_ = kRetries; break;
    case 10: retryOrGiveUp(); break;
    default: setEndCode(EndNoAnswer); break;
    }
}

void TransferEngine::handleStatus(quint8 result)
{
    switch (result & 0x7F) {
    case 0:
        retriesLeft_ = kRetries;
        ++recordIndex_;
        setLinkBusy(true);
        ++doneRecords_;
        reportProgress(1, recordIndex_, StatusImage::kRecords);
        if (recordIndex_ >= StatusImage::kRecords) {
            recordIndex_ = 0;
            if (connectChecked_)
                stepPos_ = 0; // live status: read the status again and again
            else
                ++stepPos_;
            showStatusDecoded();
            checkPanelModel();
            emit statusRead();
        }
        break;
    case 2: setEndCode(EndRefused); retriesLeft_ = kRetries; break;
    case 7: setEndCode(EndKeypadInUse); break;
    case 8: setEndCode(EndRemoteDisabled); break;
    case 10: retryOrGiveUp(); break;
    default: setEndCode(EndRefused); break;
    }
}

void TransferEngine::showStatusDecoded()
{
    // What the decoded image changes in the main window; the status panel draws the rest.
    showLoggedIn(false);
    if (observer_) {
        observer_->statusText(2, status_.decoded.versionLine);
        observer_->statusDecoded(status_);
    }
}

void TransferEngine::checkPanelModel()
{
    panelModelId_ = statusModelId(status_);
    if (observer_) {
        observer_->statusText(4, QStringLiteral("ID:") + QString::number(panelModelId_));
        QString name;
        if (panelModelId_ == 0)
            name = QStringLiteral("Nepatvirtinta");
        else if (panelModelId_ == 1 || panelModelId_ == 2)
            name = modelText(panelModelId_);
        observer_->statusText(3, name);
    }
    const int c = configurationModel();
    const bool known = c >= 1 && c <= kModelCount;
    bool ask = false;
    if (panelModelId_ == 0) {
        ask = known && !modelMismatchAccepted_;
    } else if (panelModelId_ <= kModelCount) {
        if (panelModelId_ != c && !modelMismatchAccepted_)
            ask = true;
        else if (observer_)
            observer_->statusPicture(5, panelModelId_ == c ? 15 : 16);
    }
    if (!ask)
        return;
    tickTimer_.stop();
    state_ = State::AwaitingAnswer;
    if (observer_) {
        observer_->statusPicture(5, 16);
        observer_->modelQuestion(modelQuestionText()); // may answer at once
    } else {
        answerModelQuestion(false);
    }
}

void TransferEngine::handleGeneric(quint8 step, quint8 result)
{
    const StepInfo& info = stepInfo(step);
    switch (result) {
    case 0: {
        retriesLeft_ = kRetries;
        ++recordIndex_;
        setLinkBusy(true);
        ++doneRecords_;
        if (observer_)
            observer_->progressShown();
        int lowerPos = recordIndex_;
        int lowerMax = info.records;
        QString line = QString::fromLatin1(info.label) + QString::number(recordIndex_);
        if (step == 50) {
            // Pages read of pages expected; when the log ends early, the pages it really had.
            if (pagesRead_ > 0 && recordIndex_ >= info.records)
                lowerPos = lowerMax = pagesRead_;
            line = QString::fromLatin1(info.label) + QString::number(lowerPos) + QStringLiteral(" / ")
                   + QString::number(lowerMax);
        }
        reportProgress(step, lowerPos, lowerMax);
        if (recordIndex_ >= info.records) {
            line += QStringLiteral("  ........Ok");
            ++stepPos_;
            recordIndex_ = 0;
            pagesRead_ = 0;
            ++completedDataSteps_;
            if (step == 52)
                flags_.MessageListSent = true;
        }
        if (observer_) {
            observer_->progressLine(line);
            observer_->progressBars(kUpperBarMax, step, lowerMax, lowerPos);
        }
        break;
    }
    case 2:
        setEndCode(EndRefused);
        retriesLeft_ = kRetries;
        break;
    case 10:
        retryOrGiveUp();
        break;
    default:
        setEndCode(step >= 52 && step <= 56 ? EndBadData : EndRefused);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Login effects and the end of a transfer

void TransferEngine::showLoggedIn(bool enableTransfers)
{
    linkActive_ = true;
    if (!observer_)
        return;
    observer_->actionEnabled(QStringLiteral("Action7"), false);
    observer_->statusText(0, QStringLiteral("PRISIJUNGES"));
    observer_->repaintRequested();
    if (enableTransfers) {
        observer_->actionEnabled(QStringLiteral("Action5"), true);
        observer_->actionEnabled(QStringLiteral("Action6"), true);
    }
    observer_->actionEnabled(QStringLiteral("Action19"), false);
    observer_->actionEnabled(QStringLiteral("Action13"), false);
}

void TransferEngine::showLoggedOut()
{
    linkActive_ = false;
    if (!observer_)
        return;
    observer_->actionEnabled(QStringLiteral("Action1"), true);
    observer_->actionEnabled(QStringLiteral("Action7"), true);
    observer_->statusText(0, QStringLiteral("ATSIJUNGES"));
    observer_->repaintRequested();
    observer_->actionEnabled(QStringLiteral("Action19"), true);
    observer_->actionEnabled(QStringLiteral("Action13"), true);
}

void TransferEngine::endTransfer(quint8 entry)
{
    endDetail_ = buildEndDetail(entry);
    tickTimer_.stop();
    state_ = State::Idle;
    if (observer_)
        observer_->progressHidden();
    direction_ = 0;
    stepPos_ = 0;
    recordIndex_ = 0;
    link_.closeAfterTransfer();
    setLinkBusy(false);
    linkActive_ = false;
    connectChecked_ = false;
    modelMismatchAccepted_ = false;
    retriesLeft_ = kRetries;
    const bool cloud = link_.isCloudChoice();
    if (observer_) {
        for (const char* a : kTransferActions)
            observer_->actionEnabled(QString::fromLatin1(a), true);
        observer_->actionEnabled(QStringLiteral("Action7"), true);
        observer_->actionChecked(QStringLiteral("Action4"), false);
        observer_->statusText(0, QStringLiteral("ATSIJUNGES"));
        observer_->transferEnded(entry);
        observer_->actionImage(QStringLiteral("Action4"), 8);
        QString text = endMessage(entry, cloud);
        if (!endDetail_.isEmpty())
            text += QStringLiteral("\r\n") + endDetail_;
        observer_->closingMessage(text, entry == kEndOfList ? MessageKind::Information : MessageKind::Warning);
    }
    settlePartialRead(entry);
    qCDebug(lcEngine) << "transfer ended with" << entry;
    emit transferFinished(entry);
}

} // namespace qor
