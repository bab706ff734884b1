#pragma once
// What the transfer engine shows through the editor window: the progress dialog, the status bar, the
// enable states of the actions, the model question and the closing message. The engine's published
// state is mapped here onto the window's actions, status panes and pictures.

#include "transfer/TransferObserver.h"

#include <QMetaObject>

namespace qor {

class TForm6;
class TSendingDlg;
class TransferEngine;

class EditorTransferObserver : public TransferObserver {
public:
    // The observer of the window's own engine, or of another engine that runs through the same
    // window (a compare reads with an engine of its own): the stop button and the model question's
    // answer go to that engine.
    explicit EditorTransferObserver(TForm6& form);
    EditorTransferObserver(TForm6& form, TransferEngine& engine);
    ~EditorTransferObserver() override;

    void progressShown() override;
    void progressHidden() override;
    void progressLine(const QString& line) override;
    void progressBars(int upperMax, int upperPos, int lowerMax, int lowerPos) override;
    void transferProgress(const TransferProgress& progress) override;
    void transferStateChanged(const TransferState& state, const TransferState& before) override;
    void statusDecoded(const StatusImage& image) override;
    void modelQuestion(const QString& text) override;
    void connectionDialogNeeded() override;
    void transferEnded(int endCode) override;
    void closingMessage(const QString& text, MessageKind kind) override;
    bool keepPartialRead(const QString& question) override;

protected:
    TForm6& form() const { return form_; }

private:
    // The progress dialog, with its stop button wired to this engine while the transfer runs.
    TSendingDlg* dialog();

    TForm6& form_;
    TransferEngine& engine_;
    QMetaObject::Connection stopWiring_;
};

} // namespace qor
