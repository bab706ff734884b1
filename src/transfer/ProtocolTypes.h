#pragma once
// The numbers of the panel's protocol under names: the steps, what a step's record came back with,
// how a transfer ended and which way it goes. The values are the wire's and qorctl's (--type, exit
// status, the end codes tests and logs show), so they never change; only the names are ours.

#include <QtGlobal>

namespace qor {

// The 63 steps. A step is COMMAND0 of its requests; a step list holds steps and, at its end, an end code.
enum class Step : quint8 {
    Login = 0,
    Status = 1,
    Modules = 2,
    InputTypes = 3,
    InputFunctions = 4,
    PartialInputs = 5,
    OutputLinks = 6,
    PhoneLinks = 7,
    InputNames = 8,
    Sirens = 9,
    EntryTime = 10,
    ExitBuzzer = 11,
    AlarmPulses = 12,
    OutputFunctions = 13,
    OutputOnTime = 14,
    OutputFunctionState = 15,
    OutputPhoneLinks = 16,
    OutputNames = 17,
    OutputUserLinks = 18,
    OutputInputLinks = 19,
    TimeOut = 20,
    AreaNames = 21,
    GroupAreas = 22,
    GroupNames = 23,
    Users = 24,
    UserAreas = 25,
    UserGroups = 26,
    UserRights = 27,
    UserCodes = 28,
    Settings = 29,
    PhoneNumbers = 30,
    ChosenNumbers = 31,
    SystemEvents = 32,
    ContactIdNumbers = 33,
    ContactIdSettings = 34,
    ContactIdEventCodes = 35,
    EventLinks = 36,
    Radio433Names = 37,
    Radio433Types = 38,
    Radio433Signal = 39,
    Radio433Links = 40,
    Radio433Connection = 41,
    Timers = 42,
    TimerAreas = 43,
    TimerUsers = 44,
    TimerOutputs = 45,
    HolidayTimers = 46,
    TimerHolidays = 47,
    Pstn = 48,
    ContactId42 = 49,
    EventLog = 50,
    Network = 51,
    Vocabulary = 52,
    Gprs = 53,
    Cms = 54,
    CmsNet = 55,
    Priorities = 56,
    Radio868Names = 57,
    Radio868Types = 58,
    Radio868Levels = 59,
    Radio868Links = 60,
    Radio868Ids = 61,
    Radio868Settings = 62,
};

inline constexpr Step kFirstBlockStep = Step::Modules; // steps from here on carry a block of the tables
inline constexpr Step kLastStep = Step::Radio868Settings;

constexpr quint8 stepNumber(Step step) { return static_cast<quint8>(step); }
// Whether a step list entry is a step (0..62) rather than an end code.
constexpr bool isStep(int entry) { return entry >= 0 && entry <= stepNumber(kLastStep); }
// Whether a step carries a block of the tables (2..62): not the login, not the status.
constexpr bool isBlockStep(int entry) { return entry >= stepNumber(kFirstBlockStep) && isStep(entry); }
constexpr bool isStep(int entry, Step step) { return entry == stepNumber(step); }

// What a record of a step came back with: the panel's reply code, or what the link made of it.
enum class StepResult : quint8 {
    Ok = 0,
    LoggedInLimited = 1, // logged in, but without read all and write all
    Refused = 2,
    NotSentAtLogin = 3,  // the login request could not be sent
    Failed = 6,          // a malformed reply, or a block the tables could not take or give
    KeypadInUse = 7,
    RemoteDisabled = 8,
    WrongData = 9,
    NoReply = 10,
};

constexpr quint8 resultNumber(StepResult r) { return static_cast<quint8>(r); }

// How a transfer ended; written over the first entry of the step list, so the next tick ends it.
enum class EndCode : quint8 {
    Done = 63,           // "Atlikta"
    Stopped = 249,       // the user stopped it
    KeypadInUse = 250,
    WrongData = 251,
    RemoteDisabled = 252,
    NoAnswer = 253,
    Refused = 254,
    BadData = 255,
};

constexpr quint8 endNumber(EndCode code) { return static_cast<quint8>(code); }
// Whether a step list entry ends the transfer.
constexpr bool isEndEntry(int entry) { return entry == endNumber(EndCode::Done) || entry >= endNumber(EndCode::KeypadInUse); }

// Which way the blocks go. The value is the frame's direction byte and qorctl's read (0) / write (1).
enum class Direction : quint8 { Read = 0, Write = 1 };

constexpr quint8 directionNumber(Direction d) { return static_cast<quint8>(d); }
// Any non-zero direction byte is a write, as the panel takes it.
constexpr Direction directionFromNumber(int number) { return number ? Direction::Write : Direction::Read; }

} // namespace qor
