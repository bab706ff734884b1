#pragma once
// What the transfer engine tells the windows. The desktop program implements it with the progress
// dialog, the status bar, the actions and message boxes; qorctl with stdout and stderr. Every call
// has an empty default so an observer implements only what it shows.

#include "transfer/TransferState.h"

#include <QString>

namespace qor {

struct StatusImage;

enum class MessageKind { Information, Warning };

// Where a transfer stands, after every record that completed.
struct TransferProgress {
    int step = 0;         // the step of the record (0..62)
    QString caption;      // the step's caption ("Nustatymai: Moduliai", "Prisijungimas", ...)
    int record = 0;       // records of the step done
    int records = 0;      // records of the step; the event log: pages expected
    int stepNumber = 0;   // N of "step N of M", from 1
    int stepCount = 0;    // M: the steps of the list that exchange records
    int percent = 0;      // of all records of the list
    int secondsLeft = -1; // estimated from the exchanges so far; -1 while too early to say
    bool writing = false;
};

class TransferObserver {
public:
    virtual ~TransferObserver() = default;

    // Progress dialog: shown (cleared if it was hidden) when a record of a progress step is done,
    // hidden when the transfer ends.
    virtual void progressShown() {}
    virtual void progressHidden() {}
    // A line appended to the progress list; the new line becomes the selected one.
    virtual void progressLine(const QString& line) { (void)line; }
    virtual void progressBars(int upperMax, int upperPos, int lowerMax, int lowerPos)
    {
        (void)upperMax; (void)upperPos; (void)lowerMax; (void)lowerPos;
    }
    // The overall position (all records of the list), the current step and the time left.
    virtual void transferProgress(const TransferProgress& progress) { (void)progress; }

    // The engine's state differs from the one published before (`before`; a default TransferState
    // for the first call). Nothing is published while nothing changes, so an observer may redraw
    // whatever differs without checking.
    virtual void transferStateChanged(const TransferState& state, const TransferState& before)
    {
        (void)state;
        (void)before;
    }

    // A complete status image has been read and decoded (after the 7th status record).
    virtual void statusDecoded(const StatusImage& image) { (void)image; }

    // The panel reports another model than the open configuration. The engine waits (no ticks run)
    // until TransferEngine::answerModelQuestion() is called, now or later.
    virtual void modelQuestion(const QString& text) = 0;

    // No connection has been chosen: the connection dialog should be shown.
    virtual void connectionDialogNeeded() {}

    // The transfer has ended: `endCode` is 63 for a normal end, else 250..255. The editor re-enables
    // itself and redraws its active page here, before the closing message arrives.
    virtual void transferEnded(int endCode) { (void)endCode; }
    // The one closing message of a transfer.
    virtual void closingMessage(const QString& text, MessageKind kind) = 0;
    // After the closing message of a read that did not complete: the tables hold part of what the
    // panel has. True keeps the values read; false puts the installation back as it was before.
    virtual bool keepPartialRead(const QString& question)
    {
        (void)question;
        return false;
    }
};

} // namespace qor
