#include "transfer/StepCodec.h"

namespace qor {

void addInputCodecs(StepCodecTable&)
{
}

} // namespace qor
