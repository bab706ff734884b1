#pragma once
// Steps 0 (login) and 1 (live status): the pieces the engine calls around Transact.

#include <QByteArray>

namespace qor {

class Database;

// The 6-byte login DATA: the characters of the open installation's remote-management code from
// byte 0, zero bytes after it (six zeros for an empty code or no open installation).
QByteArray loginData(Database& db);

// Step 0's result from the Transact result and, for result 4, the first reply byte (the answer):
// 0x00 -> 0 logged in, 0x01 -> 1 logged in without read/write all, 0x80 -> 2, 0x81 -> 7, 0x82 -> 8,
// 0x83 -> 9, any other answer -> 2; Transact 5 -> 3, 8 -> 8, 10 -> 10, anything else -> 6.
quint8 loginStepResult(quint8 transactResult, quint8 answer);
// Whether a login step result means the panel accepted the link (0 or 1).
inline bool loginAccepted(quint8 stepResult) { return stepResult == 0 || stepResult == 1; }

// Step 1's result from the Transact result: 4 -> 0, 5 -> 2, 7 -> 7, 8 -> 8, 10 -> 10, else 6.
quint8 statusStepResult(quint8 transactResult);

} // namespace qor
