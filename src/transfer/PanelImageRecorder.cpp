/*
 * Records one panel image from an engine: kept block bytes by step and record, model and firmware
 * from the status read, and the end.
 */
#include "transfer/PanelImageRecorder.h"

#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"

namespace qor {

bool PanelImageRecorder::keepsStep(int step)
{
    // Leaves out the login and status (0 and 1) and step 50, the event log.
    return step >= 2 && step < kStepCount && step != 50;
}

void PanelImageRecorder::reset()
{
    image_ = PanelImage();
    complete_ = false;
}

void PanelImageRecorder::attach(TransferEngine& engine)
{
    engine.setBlockHook([this](int step, int record, Direction, const QByteArray& bytes) {
        if (keepsStep(step))
            image_.blocks.insert({step, record}, bytes);
    });
    connect(&engine, &TransferEngine::statusRead, this, [this, e = &engine] {
        image_.model = statusModelId(e->statusImage());
        image_.firmware = e->statusImage().decoded.versionLine;
    });
    connect(&engine, &TransferEngine::transferFinished, this, [this](int endCode) {
        // Complete only on the end of the list with at least one kept block; the time is stamped
        // at any end.
        complete_ = endCode == kEndOfList && !image_.blocks.isEmpty();
        image_.time = QDateTime::currentDateTimeUtc();
    });
}

} // namespace qor
