#pragma once
// The step driver (TComSet's step timer): runs a transfer's step list one record per tick and ends
// every transfer with exactly one message. A tick never blocks: it starts one exchange, and the next
// tick is scheduled as soon as that exchange has reported its result.
//
//            StartTransfer                        tick: entry 0..62 needs an exchange
//   [Idle] ───────────────> [TickPending] ───────────────────────────────────> [Exchanging]
//     ^                       ^   │  │ tick: skipped step / write without exchange   │
//     │                       │   │  └──────────────┐ (handled at once)               │ transactDone:
//     │   answerModelQuestion │   │                 v                                  │ step result,
//     │   (Yes, or No = 254)  │   │           [TickPending]                            │ driver logic
//     │                       │   │ tick: entry 63 or end code 250..255                │
//     │                 [AwaitingAnswer] <── model differs after the 7th status ───────┤
//     │                                │ record (the question is out, no tick runs)    │
//     └────── endTransfer <────────────┴───────────────────────────────────────────────┘
//
// An end code is written over StepList[0] with StepPos 0, so the tick after it ends the transfer.
// StartTransfer or stopTimer() arriving while an exchange is out are held until its result has been
// handled, so a step is never cut off half-way; when both arrive, the later one wins.
//
// stopTransfer() (the user's stop) is the exception: from any running state it ends the exchange
// in flight at once and ends the transfer with EndStopped. The closing message of a transfer that
// did not complete names, on a second line, where it stopped; a read that did not complete is undone
// unless the observer keeps it (the installation was saved aside when the read started).
//
// The windows learn the rest through TransferState: the engine publishes it to the observer at the
// moments it changes (a tick that sends records, a login, a status image, the end), and never
// publishes the same state twice, so a live status poll that finds nothing new draws nothing.

#include "transfer/ExchangeSequencer.h"
#include "transfer/ProtocolTypes.h"
#include "transfer/ReadSnapshot.h"
#include "transfer/StepCodec.h"
#include "transfer/StepTable.h"
#include "transfer/StatusImage.h"
#include "transfer/TransferState.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>
#include <functional>
#include <optional>

namespace qor {

class Database;
class LinkController;
class TransferObserver;
struct TransferFlags;

class TransferEngine : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, TickPending, Exchanging, AwaitingAnswer };

    // The end codes as the numbers transferFinished() carries; EndStopped only ends a transfer the
    // user stopped.
    static constexpr quint8 EndStopped = endNumber(EndCode::Stopped);
    static constexpr quint8 EndKeypadInUse = endNumber(EndCode::KeypadInUse);
    static constexpr quint8 EndWrongData = endNumber(EndCode::WrongData);
    static constexpr quint8 EndRemoteDisabled = endNumber(EndCode::RemoteDisabled);
    static constexpr quint8 EndNoAnswer = endNumber(EndCode::NoAnswer);
    static constexpr quint8 EndRefused = endNumber(EndCode::Refused);
    static constexpr quint8 EndBadData = endNumber(EndCode::BadData);

    TransferEngine(Database& db, LinkController& link, TransferFlags& flags, QObject* parent = nullptr);
    ~TransferEngine() override;

    void setObserver(TransferObserver* observer) { observer_ = observer; }
    // Codecs used by RunStep; the program's own table unless a test gives another (not owned).
    void setCodecs(const StepCodecTable* codecs) { codecs_ = codecs; }
    // Called after every record of steps 2..62 that the panel accepted: the DATA sent for a write, the
    // reply DATA for a read (before it is decoded). The panel image is built from it.
    using BlockHook = std::function<void(int step, int record, Direction direction, const QByteArray& bytes)>;
    void setBlockHook(BlockHook hook) { blockHook_ = std::move(hook); }
    // Delay between the end of one record and the next tick. 0 = as soon as the event loop runs.
    void setTickIntervalMs(int ms) { tickIntervalMs_ = ms; }
    // Live status: a complete status image starts at most once per this many milliseconds (the
    // records of one image still follow each other at the tick interval). An unchanging panel needs
    // no more, and the program rests between images. 0 = read again at once.
    static constexpr int DefaultStatusPeriodMs = 1000;
    void setStatusPeriodMs(int ms) { statusPeriodMs_ = ms; }
    int statusPeriodMs() const { return statusPeriodMs_; }

    // Loads the step list of `list` and starts the step timer. False when no connection is chosen (the
    // connection dialog is asked for) or the value names no list; true otherwise, also when no link
    // object exists and nothing starts.
    bool StartTransfer(TransferList list, Direction direction);
    // The same with the direction as qorctl and the frames number it (0 read, any other a write).
    bool StartTransfer(TransferList list, quint8 direction)
    {
        return StartTransfer(list, directionFromNumber(direction));
    }
    // StartTransfer's first check on its own: false, with the connection dialog asked for, when no
    // connection is chosen.
    bool requireConnection();
    // The driver tick. Normally run by the step timer; public so the timer's owner can drive it.
    void Timer1Timer();
    // Stops the step timer without ending the transfer (the connect action being released).
    void stopTimer();
    // The connect action: while checked the status step is read again and again.
    void setConnectChecked(bool checked) { connectChecked_ = checked; }
    bool connectChecked() const { return connectChecked_; }
    // Releases the connect action: stops the timer and runs the list 63, 63 (ends with "Atlikta").
    void releaseConnect();
    // The user's answer to the model question (Yes continues, No ends the transfer with 254).
    void answerModelQuestion(bool yes);
    // The user's stop: ends the exchange in flight and the transfer, with its own closing message.
    void stopTransfer();

    // Starts one record of a step. Returns true when an exchange went out (its result comes back
    // through the transactor); false when the step finished at once with *result.
    bool RunStep(int step, quint8 recordIndex, Direction direction, StepResult* result);

    // Driver state.
    State state() const { return state_; }
    bool running() const { return state_ != State::Idle; }
    const QVector<quint8>& StepList() const { return stepList_; }
    quint16 StepPos() const { return stepPos_; }
    quint8 RecordIndex() const { return recordIndex_; }
    Direction direction() const { return direction_; }
    // The list started last.
    TransferList transferList() const { return list_; }
    int RetriesLeft() const { return exchange_.retriesLeft(); }
    bool LinkActive() const { return linkActive_; }
    bool ModelMismatchAccepted() const { return modelMismatchAccepted_; }
    int PanelModelId() const { return panelModelId_; }
    bool LinkBusy() const;
    bool MessageListSent() const;

    // What the engine last published to its observer.
    const TransferState& publishedState() const { return published_; }

    const StatusImage& statusImage() const { return status_; }
    const QByteArray& logImage() const { return logImage_; }

    // The closing message of an end entry (63, 249..255); `cloud` chooses the wording of 253.
    static QString endMessage(quint8 entry, bool cloud);
    static QString endMessage(EndCode code, bool cloud) { return endMessage(endNumber(code), cloud); }
    static QString modelQuestionText();
    static QString partialReadQuestionText();
    // A step as the progress shows it: its label without the trailing colon, or the login and
    // status names for steps 0 and 1.
    static QString stepCaption(int step);
    // The second line of the closing message of a transfer that did not complete (empty for one
    // that did): where the link was lost, or no answer at login, or where the user stopped; for a
    // write also how many blocks reached the panel.
    const QString& endDetail() const { return endDetail_; }

signals:
    // After the closing message of a transfer has been given.
    void transferFinished(int endCode);
    // After every complete status image (7 records).
    void statusRead();

private:
    void scheduleTick();
    void onTransactDone(quint8 result);
    StepResult finishStep(quint8 transactResult);
    void handleResult(quint8 entry, StepResult result);
    void handleLogin(StepResult result);
    void handleStatus(StepResult result);
    void handleGeneric(quint8 step, StepResult result);
    void retryOrGiveUp();
    void setEndCode(EndCode code);
    void showStatusDecoded();
    bool comparePanelModel();
    void endTransfer(quint8 entry);
    void applyPendingCommands();
    void showExchanging();
    void showLoggedIn(bool fullAccess);
    void showLoggedOut();
    TransferState currentState() const;
    void publish();
    int configurationModel() const;
    void planProgress();
    void reportProgress(int step, int record, int records);
    void noteFailure(quint8 entry, quint8 transactResult);
    QString buildEndDetail(quint8 entry) const;
    void settlePartialRead(quint8 entry);
    CodecContext codecContext(Direction direction);
    void setLinkBusy(bool busy);

    Database& db_;
    LinkController& link_;
    TransferFlags& flags_;
    TransferObserver* observer_ = nullptr;
    const StepCodecTable* codecs_ = nullptr;

    QTimer tickTimer_;
    int tickIntervalMs_ = 0;
    int statusPeriodMs_ = DefaultStatusPeriodMs;
    QElapsedTimer statusCycle_; // since the first record of the status image being read
    int pauseBeforeTickMs_ = 0; // once, before the next tick: the rest of the status period
    quint64 tickSequence_ = 0;  // a tick posted for an earlier schedule does not run
    State state_ = State::Idle;

    QVector<quint8> stepList_;
    quint16 stepPos_ = 0;
    quint8 recordIndex_ = 0;
    Direction direction_ = Direction::Read;
    TransferList list_ = TransferList::LiveStatus;
    bool linkActive_ = false;
    bool modelMismatchAccepted_ = false;
    int panelModelId_ = 0;
    bool connectChecked_ = false;

    // The record in flight, the retries and the block image.
    ExchangeSequencer exchange_;
    BlockHook blockHook_;

    // Commands that arrived while an exchange was out.
    std::optional<std::pair<TransferList, Direction>> pendingStart_;
    bool pendingStop_ = false;

    // What the progress and the closing message report.
    enum class Failure { None, LinkLost, NoAnswerAtLogin, Stopped };
    QVector<quint8> plannedSteps_; // the list's steps that exchange records, in order
    QVector<int> stepNumberAt_;    // list position -> N of "step N of M" (0: not counted)
    int pagesRead_ = 0;            // event log: pages really read when the log ended early
    quint8 lastTransact_ = 4;      // the Transact result being handled (result::Good between them)
    int plannedRecords_ = 0;
    int doneRecords_ = 0;
    int completedDataSteps_ = 0; // steps 2..62 whose every record is done
    bool anyAnswer_ = false;     // some exchange of this transfer was answered
    bool tablesTouched_ = false; // a read decoded (or tried to decode) a block into the tables
    Failure failure_ = Failure::None;
    int failStep_ = 0;
    int failRecord_ = 0;
    QString endDetail_;
    QElapsedTimer clock_;
    ReadSnapshot snapshot_;

    QByteArray logImage_;
    StatusImage status_;

    // What the state publishes besides the driver's own variables.
    TransferCommands allowed_;
    ConnectionPicture connection_ = ConnectionPicture::Disconnected;
    PanelIdentity panel_;
    TransferState published_;
};

} // namespace qor
