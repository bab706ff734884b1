#include "transfer/StepCodec.h"

namespace qor {

void addTimerCodecs(StepCodecTable&)
{
}

} // namespace qor
