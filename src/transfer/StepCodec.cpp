/*
 * Builds the codec table once, on the first call, by letting each block family write its steps
 * into a value-initialized array; a step no family fills keeps empty functions, and a later family
 * would overwrite an earlier one's step.
 */
#include "transfer/StepCodec.h"

namespace qor {

const StepCodecTable& stepCodecs()
{
    static const StepCodecTable table = [] {
        StepCodecTable t{};
        addLoginAndStatusCodecs(t);
        addModuleCodecs(t);
        addInputCodecs(t);
        addInputTimingCodecs(t);
        addOutputCodecs(t);
        addPartitionCodecs(t);
        addUserCodecs(t);
        addPhoneCodecs(t);
        addContactIdCodecs(t);
        addRadio433Codecs(t);
        addTimerCodecs(t);
        addGeneralCodecs(t);
        addEventLogCodecs(t);
        addNetworkCodecs(t);
        addVocabularyCodecs(t);
        addRadio868Codecs(t);
        return t;
    }();
    return table;
}

} // namespace qor
