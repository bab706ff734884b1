#pragma once
// What the transfer engine shows through the editor window: the progress dialog, the status bar, the
// enable states of the actions, the model question and the closing message.

#include "transfer/TransferObserver.h"

namespace qor {

class TForm6;

class EditorTransferObserver : public TransferObserver {
public:
    explicit EditorTransferObserver(TForm6& form) : form_(form) {}

    void progressShown() override;
    void progressHidden() override;
    void progressLine(const QString& line) override;
    void progressBars(int upperMax, int upperPos, int lowerMax, int lowerPos) override;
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

private:
    TForm6& form_;
};

} // namespace qor
