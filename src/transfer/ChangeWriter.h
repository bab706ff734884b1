#pragma once
// "Send changes": logs in, reads the status to learn which panel answers, writes only the blocks whose
// encoding differs from the panel image, then reads each of them back and checks it. One exchange at a
// time through the link's transactor, never blocking:
//
//   start --refused (no usable image)--> finished(false), nothing sent
//         --nothing differs------------> finished(true), nothing sent
//         --> [Login] --> [Status x7] --identity differs--> finished(false), nothing written
//                                     --> [Write i]... --> [ReadBack i]... --> finished(true)
//   A record without a reply is tried again up to 5 times; any other failure ends the run.

#include "data/PanelImage.h"
#include "transfer/ExchangeSequencer.h"
#include "transfer/PanelCompare.h"
#include "transfer/StatusImage.h"
#include "transfer/TransferObserver.h"

#include <QObject>

namespace qor {

class Database;
class LinkController;

class ChangeWriter : public QObject {
    Q_OBJECT
public:
    ChangeWriter(Database& db, LinkController& link, QObject* parent = nullptr);
    ~ChangeWriter() override;

    // Plans the blocks and starts. False (with message()) when it refuses before any exchange; true when
    // it started or when nothing differs (finished(true) then follows through the event loop).
    bool start(const PanelImage& image);
    // Ends the run after the exchange in flight; finished(false) follows.
    void cancel();

    bool running() const { return phase_ != Phase::Idle; }
    const QList<PlannedBlock>& blocks() const { return blocks_; }
    int blocksWritten() const { return verified_; }
    QString message() const { return message_; }
    // The image after the run: the blocks written and checked replace the old ones; a block whose write
    // went out unchecked is dropped, so that the next run writes it again.
    const PanelImage& image() const { return image_; }
    bool imageChanged() const { return imageChanged_; }

    static QString noImageText();
    static QString otherPanelText();
    static QString damagedImageText();
    static QString noChangesText();
    static QString verifyFailedText();
    static QString cancelledText();

signals:
    void progressLine(const QString& line);
    // After every exchange that completed: the login is step 1 of the run, the status step 2, and each
    // block a step of two records (its write and its read-back).
    void progress(const qor::TransferProgress& progress);
    void finished(bool ok);

private:
    enum class Phase { Idle, Login, Status, Write, ReadBack };

    void onTransactDone(quint8 transactResult);
    void send();
    void retryOrFail();
    // The closing message of an end code, in the wording of the link in use.
    QString endText(EndCode code) const;
    void advance();
    void finish(bool ok, const QString& text);
    void reportProgress(int step, int record, int records);

    Database& db_;
    LinkController& link_;
    ExchangeSequencer exchange_;
    Phase phase_ = Phase::Idle;
    QList<PlannedBlock> blocks_;
    int index_ = 0;     // the block or status record in flight
    int verified_ = 0;  // blocks written and read back
    int exchangesDone_ = 0;
    bool cancelled_ = false;
    QString message_;
    PanelImage image_;
    bool imageChanged_ = false;
    StatusImage status_;
};

} // namespace qor
