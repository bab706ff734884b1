#include "transfer/StepCodec.h"

namespace qor {

void addInputTimingCodecs(StepCodecTable&)
{
}

} // namespace qor
