#pragma once
// Steps 0 (login) and 1 (live status): the pieces the engine calls around Transact.

#include "transfer/ProtocolTypes.h"

#include <QByteArray>

namespace qor {

class Database;

// The 6-byte login DATA: the characters of the open installation's remote-management code from
// byte 0, zero bytes after it (six zeros for an empty code or no open installation).
QByteArray loginData(Database& db);

// Step 0's result from the Transact result and, for result 4, the first reply byte (the answer):
// 0x00 -> Ok, 0x01 -> LoggedInLimited, 0x80 -> Refused, 0x81 -> KeypadInUse, 0x82 -> RemoteDisabled,
// 0x83 -> WrongData, any other answer -> Refused; Transact 5 -> NotSentAtLogin, 8 -> RemoteDisabled,
// 10 -> NoReply, anything else -> Failed.
StepResult loginResult(quint8 transactResult, quint8 answer);
// Whether a login step result means the panel accepted the link.
inline bool loginAccepted(StepResult r) { return r == StepResult::Ok || r == StepResult::LoggedInLimited; }

// Step 1's result from the Transact result: 4 -> Ok, 5 -> Refused, 7 -> KeypadInUse,
// 8 -> RemoteDisabled, 10 -> NoReply, else Failed.
StepResult statusResult(quint8 transactResult);

// The same results as the panel's reply codes (0, 1, 2, 3, 6, 7, 8, 9, 10), as logs and tables of
// cases write them.
inline quint8 loginStepResult(quint8 transactResult, quint8 answer)
{
    return resultNumber(loginResult(transactResult, answer));
}
inline quint8 statusStepResult(quint8 transactResult) { return resultNumber(statusResult(transactResult)); }
inline bool loginAccepted(quint8 code) { return loginAccepted(static_cast<StepResult>(code)); }

} // namespace qor
