#pragma once
// "Compare with the panel": a read-all into a scratch copy of the open installation, run by an engine
// of its own over the same link, so the installation is never touched whatever the end. After
// "Atlikta" the differences and the panel image of the read are ready. One comparer makes one
// compare: the copy and its engine exist from construction, so observers can hold the engine.

#include "transfer/PanelCompare.h"
#include "transfer/PanelImageRecorder.h"

#include <QObject>
#include <memory>

namespace qor {

class LinkController;
class TransferEngine;
class TransferObserver;

class PanelComparer : public QObject {
    Q_OBJECT
public:
    PanelComparer(Database& db, LinkController& link, QObject* parent = nullptr);
    ~PanelComparer() override;

    // The engine that reads (for the observer's model question and progress).
    TransferEngine& engine() { return *engine_; }
    void setObserver(TransferObserver* observer);
    void setTickIntervalMs(int ms);

    // Starts the read into the copy of the installation that was under the master's cursor when this
    // was made; false when it did not start (or has run already).
    bool start();
    // The user's stop: the read ends at once (finished() with the engine's stop code) and nothing is kept.
    void cancel();

    bool succeeded() const { return succeeded_; }
    const QList<Difference>& differences() const { return differences_; }
    // The image of the read (valid after success).
    const PanelImage& image() const { return recorder_.image(); }
    // The panel's copy, for showing values or taking them.
    Database* panelCopy() { return scratch_ ? &scratch_->db() : nullptr; }

signals:
    // The read's end code (63 "Atlikta", else the engine's other end codes).
    void finished(int endCode);

private:
    Database& db_;
    std::unique_ptr<ScratchInstallation> scratch_;
    std::unique_ptr<TransferEngine> engine_;
    PanelImageRecorder recorder_;
    bool started_ = false;
    bool succeeded_ = false;
    QList<Difference> differences_;
};

} // namespace qor
