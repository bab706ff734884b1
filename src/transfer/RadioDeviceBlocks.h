#pragma once
// What the 433 MHz and the 868 MHz wireless device blocks share: names in 16-byte entries, a type byte
// per device, a levels byte per device, and five input numbers per device in 8-byte entries.

#include <QByteArray>
#include <QString>

namespace qor
{

class Table;

namespace codec
{

inline constexpr int kRadioNameBytes = 16;
inline constexpr int kRadioNamesPerRecord = 4;
inline constexpr int kRadioInputBytes = 8;
inline constexpr int kRadioInputsPerRecord = 8;
inline constexpr int kRadioMaxInput = 64;

// Record p of a names block: the devices with _ID 4p+1..4p+4, the k-th of them in entry k, each as its
// characters (at most 16) and one zero byte when shorter.
void encodeRadioNames(const Table& devices, int record, QByteArray& d);
// _Nome of device row i from the nonzero bytes of entry i, for the rows the block holds.
bool decodeRadioNames(Table& devices, const QByteArray& block, int rows);

// _Tipo of the device with _ID n from block byte n-1 (0 for 10 or more), _NomeDevice from the type
// names; a byte of 0 clears the first `clearInputs` input texts.
bool decodeRadioTypes(Table& devices, const QByteArray& block, int ids, const char* const (&typeNames)[10],
                      int clearInputs);

// _Segnale (high 4 bits) and _Batt (low 4 bits) of device row i from block byte i-1.
bool decodeRadioLevels(Table& devices, const QByteArray& block, int rows);

// Record p of an inputs block: the devices with _ID 8p+1..8p+8, the k-th of them in entry k, _In1.._In5.
void encodeRadioInputs(const Table& devices, int record, QByteArray& d);

// How the input texts follow the numbers read.
struct RadioInputNaming {
    QString (*inputName)(int type, int n);
    bool clearWhenOutOfRange; // a number of 0 or past the inputs clears the text (868 MHz)
};
// _In1.._In5 of device row i from its entry; _Input<k> becomes "ZONA n (name)" when a wireless input
// numbered n exists.
bool decodeRadioInputs(Table& devices, Table& zones, const QByteArray& block, int rows,
                       const RadioInputNaming& naming);

} // namespace codec
} // namespace qor
