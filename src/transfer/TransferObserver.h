#pragma once
// What the transfer engine tells the windows. The desktop program implements it with the progress
// dialog, the status bar, the actions and message boxes; qorctl with stdout and stderr. Every call
// has an empty default so an observer implements only what it shows.

#include <QString>

namespace qor {

struct StatusImage;

enum class MessageKind { Information, Warning };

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

    // Main window: status bar panel texts and pictures, actions by object name ("Action1", ...).
    virtual void statusText(int panel, const QString& text) { (void)panel; (void)text; }
    virtual void statusPicture(int panel, int picture) { (void)panel; (void)picture; }
    virtual void actionEnabled(const QString& action, bool enabled) { (void)action; (void)enabled; }
    virtual void actionChecked(const QString& action, bool checked) { (void)action; (void)checked; }
    virtual void actionImage(const QString& action, int image) { (void)action; (void)image; }
    // The toolbar and the editor should repaint (login state changed).
    virtual void repaintRequested() {}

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
};

} // namespace qor
