#pragma once
// What the 433 MHz and the 868 MHz wireless device blocks share: four steps in a row over the band's
// device table, names in 16-byte entries, a type byte per device, a levels byte per device, and five
// input numbers per device in 8-byte entries. Only the table, the record counts, the type names and
// how input texts follow the numbers differ between the bands.

#include "transfer/StepCodec.h"

#include <QString>

namespace qor::codec
{

// How the input texts follow the numbers read.
struct RadioInputNaming {
    QString (*inputName)(int type, int n);
    bool clearWhenOutOfRange; // a number of 0 or past the inputs clears the text (868 MHz)
};

struct RadioBand {
    const char16_t* devices; // the band's device table
    int nameRecords;         // 64-byte records of each block; the rows a block holds follow from them
    int typeRecords;
    int levelRecords;
    int inputRecords;
    const char* const* typeNames; // _NomeDevice of types 0..9
    int clearInputs;              // input texts an empty slot (type byte 0) loses
    RadioInputNaming naming;
};

// For the blocks the panel alone reports: a write sends the zero-filled record.
bool sendZeros(CodecContext&, int, QByteArray&);

// Steps firstStep .. firstStep+3: names, enrolled types and levels (the panel's: a write sends zeros),
// and the inputs of the device contacts. The band must outlive the table.
void addRadioDeviceCodecs(StepCodecTable& t, int firstStep, const RadioBand& band);

} // namespace qor::codec
