#include "transfer/StepCodec.h"

namespace qor {

void addUserCodecs(StepCodecTable&)
{
}

} // namespace qor
