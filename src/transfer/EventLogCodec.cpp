#include "transfer/StepCodec.h"

namespace qor {

void addEventLogCodecs(StepCodecTable&)
{
}

} // namespace qor
