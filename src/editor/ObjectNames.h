#pragma once
// The object names of the editor's controls that code and tests look up, in one place. The names are
// what the accessibility tree and the tests know the controls by, so their texts never change; the
// code that builds a control and the code that finds it both take the name from here.

#include <QString>

#include <array>

namespace qor::objectName {

using Name = QLatin1StringView;

// Users page.
inline constexpr Name UsersGrid{"DBGrid6"};
inline constexpr Name InstallerCodeEdit{"DBEditPswInstallatore"};

// Inputs page.
inline constexpr Name InputMessagesGrid{"DBGrid10"};
inline constexpr Name InputFunctionsGrid{"DBGrid15"};
inline constexpr Name InputPhonesGrid{"DBGrid11"};
inline constexpr Name InputAreasGrid{"DBGrid26"};
inline constexpr Name InputAdaptationGrid{"DBGrid44"};
inline constexpr Name WiringBox{"GroupBoxWiring"};
inline constexpr Name WiringImage{"ImageWiring"};

// Outputs page.
inline constexpr Name OutputMessagesGrid{"DBGrid16"};
inline constexpr Name OutputFunctionsGrid{"DBGrid27"};
inline constexpr Name OutputPhonesGrid{"DBGrid29"};
inline constexpr Name OutputListGrid{"DBGrid45"};
inline constexpr Name OutputInputLinks{"PanelInLink"};
inline constexpr Name OutputAllInputsBox{"GroupBoxAllInputs"};
inline constexpr Name OutputAllInputsGrid{"DBGrid19"};
inline constexpr Name OutputLinkedInputsGrid{"DBGrid20"};
inline constexpr Name OutputUserLinks{"PanelUserLink"};
inline constexpr Name OutputAllUsersBox{"GroupBoxAllUsers"};
inline constexpr Name OutputAllUsersGrid{"DBGrid23"};
inline constexpr Name OutputLinkedUsersGrid{"DBGrid24"};

// Modules and phones pages.
inline constexpr Name ModuleInputsGrid{"DBGridExpIngressi"};
inline constexpr Name ModuleOutputsGrid{"DBGridExpUscite"};
inline constexpr Name ModuleGsmGrid{"DBGridExpGSM"};
inline constexpr Name ModuleRadioGrid{"DBGridExpRadio"};
inline constexpr Name ModuleIpGrid{"DBGridExpIP"};
inline constexpr Name KeypadsGrid{"DBGrid18"};
inline constexpr Name ReadersGrid{"DBGridPrese"};
inline constexpr Name ReaderLedsGrid{"DBGridLeds"};
inline constexpr Name PhoneBookGrid{"DBGrid3"};

// Areas and groups pages.
inline constexpr Name AreasGrid{"DBGrid4"};
inline constexpr Name AreaAllInputsGrid{"DBGrid5"};
inline constexpr Name AreaInputsGrid{"DBGrid7"};
inline constexpr Name GroupsGrid{"DBGrid25"};
inline constexpr Name GroupAllAreasGrid{"DBGrid22"};
inline constexpr Name GroupAreasGrid{"DBGrid21"};

// Wireless page: the 433 MHz grid; the three 868 MHz grids share one model, one range pair each.
inline constexpr Name WirelessTabs{"PageControlWireless"};
inline constexpr Name Radio433Grid{"DBGrid46"};
inline constexpr Name Tabs868{"PageControl868"};
inline constexpr std::array<Name, 3> Radio868Grids{Name{"DBGrid9"}, Name{"DBGrid47"}, Name{"DBGrid48"}};
inline constexpr Name Device868Box{"GroupBoxDevice800"};
inline constexpr Name Device868Panels{"Device800Panels"};

// System events, Contact ID, timers and words pages.
inline constexpr Name SystemEventsGrid{"DBGrid32"};
inline constexpr Name ContactIdTabs{"PageControlContactID"};
inline constexpr Name ContactIdNumbersGrid{"DBGrid30"};
inline constexpr Name ContactIdEventsGrid{"DBGrid31"};
inline constexpr Name FourTwoZonesGrid{"DBGrid2"};
inline constexpr Name FourTwoUsersGrid{"DBGrid39"};
inline constexpr Name FourTwoEventsGrid{"DBGrid40"};
inline constexpr Name TimerDaysGrid{"DBGrid33"};
inline constexpr Name TimersBox{"GroupBoxTimers"};
inline constexpr Name TimersGrid{"DBGrid34"};
inline constexpr Name TimerExclusionsGrid{"DBGrid35"};
inline constexpr Name TimerActionsBox{"GroupBoxTimerActions"};
inline constexpr Name TimerUsersGrid{"DBGrid36"};
inline constexpr Name TimerAreasGrid{"DBGrid37"};
inline constexpr Name TimerOutputsGrid{"DBGrid38"};
inline constexpr Name WordsGrid{"DBGrid43"};

// Status and event log pages.
inline constexpr Name StatusPageHost{"StatusPageHost"};
inline constexpr Name EventLogGrid{"DBGrid1"};

// Controls the model of the installation shows, hides or disables (besides grids above).
inline constexpr Name MainTabs{"PageControl"};
inline constexpr Name PhonesTabs{"PageControlPhones"};
inline constexpr Name ResetCodeEdit{"DBEditPswReset"};
inline constexpr Name ResetCodeLabel{"LabelResetCode"};
inline constexpr Name CodeLengthRadio{"RadioGroupCodeLength"};
inline constexpr Name SpeakerCheck{"DBCheckBoxSpeaker"};
inline constexpr Name ShowZonesCheck{"DBCheckBoxShowZones"};
inline constexpr Name AcceptCallsCheck{"DBCheckBoxAcceptCalls"};
inline constexpr Name PassRingCheck{"DBCheckBoxPassRing"};
inline constexpr Name EventDelayCombo{"DBComboBoxDelayEventi"};
inline constexpr Name EventDelayLabel{"LabelEventDelay"};
inline constexpr Name RingsCombo{"DBComboBoxSquilli"};
inline constexpr Name RingsLabel{"LabelRings"};
inline constexpr Name BlockPstnCheck{"DBCheckBoxBlkPstn"};
inline constexpr Name VoicePriorityCombo{"DBComboBoxVoicePriority"};
inline constexpr Name VoicePriorityLabel{"LabelVoiceCalls"};
inline constexpr Name ContactIdPriorityCombo{"DBComboBoxContactIdPriority"};
inline constexpr Name ContactIdPriorityLabel{"LabelAdemcoCalls"};
inline constexpr Name SkipAnswerCombo{"DBComboBoxSkypSegretery"};
inline constexpr Name SkipAnswerLabel{"LabelSkipAnswer"};
inline constexpr Name IdcPulseCombo{"DBComboBoxIdcPulse"};
inline constexpr Name IdcPulseLabel{"LabelIdcPulse"};
inline constexpr Name IdcDelayCheck{"DBCheckBoxIdcDelay"};
inline constexpr Name NetAddressBox{"GroupBoxNetAddress"};

// Controls the text catalogue fills: tab controls, fixed lists, radio groups.
inline constexpr Name InputsTabs{"PageControlInputs"};
inline constexpr Name OutputsTabs{"PageControlOutputs"};
inline constexpr Name ModulesTabs{"PageControlModules"};
inline constexpr Name MiscTabs{"PageControlMisc"};
inline constexpr Name LineTamperTypeCombo{"DBComboBoxTipoTamperLinea"};
inline constexpr Name LearningRadio{"RadioGroupLearning"};
inline constexpr Name BatteryChargeRadio{"RadioGroupBatteryCharge"};
inline constexpr Name EventNamesList{"ListBoxEventNames"};

// Numbered controls: the squawk areas, the areas of a 868 MHz remote's keys, the account codes, the
// priority groups.
inline QString squawkLocalCheck(int area) { return QStringLiteral("DBCheckBoxSqkLocal%1").arg(area); }
inline QString squawkRemoteCheck(int area) { return QStringLiteral("DBCheckBoxSqkRemote%1").arg(area); }
inline QString remoteKeyAreaCheck(int key, int area)
{
    return QStringLiteral("DBCheckBoxRemoteT%1P%2").arg(key).arg(area);
}
inline QString accountCodeEdit(int n) { return QStringLiteral("DBEditIDImp%1").arg(n); }
inline QString accountCodeLabel(int n) { return QStringLiteral("LabelIdPrg%1").arg(n); }
inline QString priorityRadio(int n) { return QStringLiteral("RadioGroupPriority%1").arg(n); }

} // namespace qor::objectName
