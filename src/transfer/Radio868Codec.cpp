#include "transfer/StepCodec.h"

namespace qor {

void addRadio868Codecs(StepCodecTable&)
{
}

} // namespace qor
