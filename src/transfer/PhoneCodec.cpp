#include "transfer/StepCodec.h"

namespace qor {

void addPhoneCodecs(StepCodecTable&)
{
}

} // namespace qor
