#include "transfer/StepCodec.h"

namespace qor {

void addContactIdCodecs(StepCodecTable&)
{
}

} // namespace qor
