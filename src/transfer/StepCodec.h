#pragma once
// The codec of every transfer step: how a record's request DATA is built from the tables (write) and
// how a reply's DATA is mapped into the tables (read). Codecs are plain functions of (bytes, tables);
// they never talk to the link. The engine (RunStep) calls them around each Transact.

#include <QByteArray>
#include <array>
#include <functional>

namespace qor {

class Database;
struct StatusImage;

// What a codec may use besides the tables.
struct CodecContext {
    Database& db;
    int model = 0;         // ModelIndex of the open installation: 1..7, 0 when unknown
    quint8 direction = 0;  // 0 read from the panel, 1 write to the panel
    // Records of multi-record steps gather here at record * 64 (step 28: record * 36) before the whole
    // block is decoded; it keeps its content between steps.
    QByteArray& blockImage;
    // The event records of the panel's log (1001 x 9 bytes), kept for the whole run.
    QByteArray* logImage = nullptr;
    // Set by a codec to complete its step after the current record (the event log's last useful page).
    bool endStepAfterThisRecord = false;
    // Where step 1 gathers and decodes the live status; step 1 fails without it.
    StatusImage* status = nullptr;
};

struct StepCodec {
    // Builds the request DATA of record `record` for a write. The engine passes `data` already sized to
    // the step's write size and zero-filled. Returns false on a table or conversion failure (step result 6).
    std::function<bool(CodecContext&, int record, QByteArray& data)> encode;
    // Maps the reply DATA (128 bytes) of record `record` of a read into the tables.
    // Returns false on a table or conversion failure (step result 6).
    std::function<bool(CodecContext&, int record, const QByteArray& reply)> decode;
};

using StepCodecTable = std::array<StepCodec, 63>;

// The codecs of all steps; a step without a codec has empty functions.
const StepCodecTable& stepCodecs();

// Each block family fills in its steps.
void addLoginAndStatusCodecs(StepCodecTable& t);   // steps 0, 1
void addModuleCodecs(StepCodecTable& t);           // step 2
void addInputCodecs(StepCodecTable& t);            // steps 3..9
void addInputTimingCodecs(StepCodecTable& t);      // steps 10..12
void addOutputCodecs(StepCodecTable& t);           // steps 13..18
void addPartitionCodecs(StepCodecTable& t);        // steps 19..23
void addUserCodecs(StepCodecTable& t);             // steps 24..28
void addPhoneCodecs(StepCodecTable& t);            // steps 30..32
void addContactIdCodecs(StepCodecTable& t);        // steps 33..36, 49
void addRadio433Codecs(StepCodecTable& t);         // steps 37..41
void addTimerCodecs(StepCodecTable& t);            // steps 42..47
void addGeneralCodecs(StepCodecTable& t);          // steps 29, 48
void addEventLogCodecs(StepCodecTable& t);         // step 50
void addNetworkCodecs(StepCodecTable& t);          // steps 51, 53..56
void addVocabularyCodecs(StepCodecTable& t);       // step 52
void addRadio868Codecs(StepCodecTable& t);         // steps 57..62

} // namespace qor
