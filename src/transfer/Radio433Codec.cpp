#include "transfer/StepCodec.h"

namespace qor {

void addRadio433Codecs(StepCodecTable&)
{
}

} // namespace qor
