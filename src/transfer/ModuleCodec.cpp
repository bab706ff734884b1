#include "transfer/StepCodec.h"

namespace qor {

void addModuleCodecs(StepCodecTable&)
{
}

} // namespace qor
