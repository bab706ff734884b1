#include "transfer/StepCodec.h"

namespace qor {

void addNetworkCodecs(StepCodecTable&)
{
}

} // namespace qor
