#include "transfer/StepCodec.h"

namespace qor {

void addGeneralCodecs(StepCodecTable&)
{
}

} // namespace qor
