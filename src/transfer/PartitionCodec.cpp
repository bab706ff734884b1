#include "transfer/StepCodec.h"

namespace qor {

void addPartitionCodecs(StepCodecTable&)
{
}

} // namespace qor
