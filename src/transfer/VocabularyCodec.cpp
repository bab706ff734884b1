#include "transfer/StepCodec.h"

namespace qor {

void addVocabularyCodecs(StepCodecTable&)
{
}

} // namespace qor
