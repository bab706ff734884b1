#pragma once
// What the transfer engine shows through the editor window: the progress dialog, the status bar, the
// enable states of the actions, the model question and the closing message.

#include "transfer/TransferObserver.h"

#include <QPointer>

namespace qor {

class TForm6;
class TSendingDlg;

class EditorTransferObserver : public TransferObserver {
public:
    explicit EditorTransferObserver(TForm6& form) : form_(form) {}

    void progressShown() override;
    void progressHidden() override;
    void progressLine(const QString& line) override;
    void progressBars(int upperMax, int upperPos, int lowerMax, int lowerPos) override;
    void transferProgress(const TransferProgress& progress) override;
    void statusText(int panel, const QString& text) override;
    void statusPicture(int panel, int picture) override;
    void actionEnabled(const QString& action, bool enabled) override;
    void actionChecked(const QString& action, bool checked) override;
    void actionImage(const QString& action, int image) override;
    void repaintRequested() override;
    void statusDecoded(const StatusImage& image) override;
    void modelQuestion(const QString& text) override;
    void connectionDialogNeeded() override;
    void transferEnded(int endCode) override;
    void closingMessage(const QString& text, MessageKind kind) override;
    bool keepPartialRead(const QString& question) override;

private:
    // The progress dialog, shown, with its stop button wired to the engine.
    TSendingDlg* dialog();

    TForm6& form_;
    QPointer<TSendingDlg> wired_;
};

} // namespace qor
