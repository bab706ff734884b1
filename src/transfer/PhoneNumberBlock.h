#pragma once
// The telephone number block shared by the voice/SMS phone book (step 30) and the Contact ID receivers
// (step 33): 8 numbers of 16 bytes in records 0 and 1, their dialling prefixes in record 2.

#include <QByteArray>

namespace qor {

class Table;

namespace codec {

inline constexpr int kPhoneNumberRecords = 3;

// Builds write record 0, 1 or 2 (64 zero bytes on entry) from the table's rows by position.
void encodePhoneNumbers(const Table& t, int record, QByteArray& data);
// Maps the whole 192-byte block into the table's rows by position.
bool decodePhoneNumbers(Table& t, const QByteArray& block);

} // namespace codec
} // namespace qor
