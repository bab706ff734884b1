#include "transfer/StepCodec.h"

namespace qor {

void addOutputCodecs(StepCodecTable&)
{
}

} // namespace qor
