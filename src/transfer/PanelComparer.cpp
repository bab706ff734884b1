/*
 * Runs one read-all into a scratch copy through its own engine; when it ends cleanly with a
 * complete recorded image, the differences against the open installation are computed before
 * finished() is emitted.
 */
#include "transfer/PanelComparer.h"

#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"

namespace qor {

PanelComparer::PanelComparer(Database& db, LinkController& link, QObject* parent)
    : QObject(parent), db_(db), scratch_(std::make_unique<ScratchInstallation>(db)),
      engine_(std::make_unique<TransferEngine>(scratch_->db(), link, scratch_->flags()))
{
    recorder_.attach(*engine_);
    // attach() connects the recorder to transferFinished before this connection, and Qt calls
    // slots in connection order, so complete() already reflects this end here.
    connect(engine_.get(), &TransferEngine::transferFinished, this, [this](int endCode) {
        succeeded_ = endCode == kEndOfList && recorder_.complete();
        if (succeeded_)
            differences_ = qor::differences(db_, scratch_->db());
        emit finished(endCode);
    });
}

PanelComparer::~PanelComparer() = default;

void PanelComparer::setObserver(TransferObserver* observer)
{
    engine_->setObserver(observer);
}

void PanelComparer::setTickIntervalMs(int ms)
{
    engine_->setTickIntervalMs(ms);
}

bool PanelComparer::start()
{
    if (started_)
        return false;
    // Set before starting, so a start that fails still cannot be retried.
    started_ = true;
    return engine_->StartTransfer(TransferList::ReadAll, 0) && engine_->running();
}

void PanelComparer::cancel()
{
    if (!engine_->running())
        return;
    engine_->stopTransfer(); // ends with its own code: finished() reports it and nothing is kept
}

} // namespace qor
