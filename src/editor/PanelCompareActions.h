#pragma once
// "Palyginti su centrale" and "Issiusti pakeitimus" in the editor window's menu "Siusti/Gauti" and on
// its toolbar, and the panel image they work from: every transfer of the window that ends "Atlikta"
// adds the blocks it exchanged to the open installation's image in the database file.
//
// A compare reads the whole panel into a copy of the installation with the progress dialog (its stop
// button ends the read; the installation is never touched), keeps the image of the read and shows the
// differences. The choices made there are carried out in this order: the values to send go into a copy
// of the panel's values, which is sent as "send changes" sends the installation (so only their blocks
// are written, and nothing the user left goes out); once that has succeeded, or when nothing is to be
// sent, the values to take go into the installation through the field rules, as typed values do.
// "Send changes" refuses with a message and writes nothing without a usable image or when another
// panel answers.

#include "transfer/PanelCompare.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;

namespace qor {

class ChangeWriter;
class Database;
class DatabaseFile;
class DifferenceDialog;
class EditorTransferObserver;
class LinkController;
class PanelComparer;
class PanelImageRecorder;
class TForm6;
struct PanelImage;

class PanelCompareActions : public QObject {
    Q_OBJECT
public:
    // A child of the window; adds the two actions to its transfer menu and its toolbar.
    PanelCompareActions(TForm6& form, LinkController& link, DatabaseFile& file);
    ~PanelCompareActions() override;

    QAction* compareAction() const { return compare_; }
    QAction* sendChangesAction() const { return send_; }
    // The dialog of the last compare while it is open, and the differences it shows.
    DifferenceDialog* differenceDialog() const;
    QList<Difference> differences() const;
    // A compare or a send is under way (its dialogs are up).
    bool busy() const;

    // What the two actions run. False when nothing started: the window is busy, no link is chosen
    // (the connection dialog is shown), or the send refused (its message was shown).
    bool compare();
    bool sendChanges();

    static QString equalText();
    static QString unchangedText();

signals:
    // The compare's read ended; on success the differences are shown (or that there are none).
    void compareFinished(bool ok);
    // A send ended (the action's, or the one the dialog's choices started) and its message was shown.
    void sendFinished(bool ok);
    // The dialog's choices have been carried out as far as they go, or the dialog was closed.
    void choicesDone();

private:
    void keepPanelImage();
    void onCompareFinished();
    void onDialogFinished(int result);
    void takeChosen(const QList<int>& taken);
    // Sends what `source` holds where it differs from `image`; `then` runs with the outcome after
    // the message. False when it refused at once (the message was shown).
    bool startSend(Database& source, const PanelImage& image, std::function<void(bool)> then);
    void storeImage(const PanelImage& image, bool merge);
    bool linkReady();
    qint64 installationRow() const;

    TForm6& form_;
    LinkController& link_;
    DatabaseFile& file_;
    QAction* compare_;
    QAction* send_;
    PanelImageRecorder* recorder_;
    std::unique_ptr<PanelComparer> comparer_;
    std::unique_ptr<EditorTransferObserver> observer_;
    std::unique_ptr<ChangeWriter> writer_;
    QPointer<DifferenceDialog> dialog_;
};

} // namespace qor
