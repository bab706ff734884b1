#include "transfer/PanelComparer.h"

#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"

namespace qor {

PanelComparer::PanelComparer(Database& db, LinkController& link, QObject* parent)
    : QObject(parent), db_(db), link_(link)
{
}

PanelComparer::~PanelComparer() = default;

void PanelComparer::setObserver(TransferObserver* observer)
{
    observer_ = observer;
    if (engine_)
        engine_->setObserver(observer);
}

void PanelComparer::setTickIntervalMs(int ms)
{
    tickIntervalMs_ = ms;
    if (engine_)
        engine_->setTickIntervalMs(ms);
}

bool PanelComparer::start()
{
    if (engine_ && engine_->running())
        return false;
    succeeded_ = false;
    differences_.clear();
    recorder_.reset();
    engine_.reset();
    scratch_ = std::make_unique<ScratchInstallation>(db_);
    engine_ = std::make_unique<TransferEngine>(scratch_->db(), link_, scratch_->flags());
    engine_->setObserver(observer_);
    engine_->setTickIntervalMs(tickIntervalMs_);
    recorder_.attach(*engine_);
    connect(engine_.get(), &TransferEngine::transferFinished, this, [this](int endCode) {
        succeeded_ = endCode == kEndOfList && recorder_.complete();
        if (succeeded_)
            differences_ = qor::differences(db_, scratch_->db());
        emit finished(endCode);
    });
    return engine_->StartTransfer(ReadAllType, 0) && engine_->running();
}

void PanelComparer::cancel()
{
    if (!engine_ || !engine_->running())
        return;
    engine_->stopTransfer(); // ends with its own code: finished() reports it and nothing is kept
}

} // namespace qor
