#include "transfer/StepCodec.h"

namespace qor {

void addLoginAndStatusCodecs(StepCodecTable&)
{
}

} // namespace qor
