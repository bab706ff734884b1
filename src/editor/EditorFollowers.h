#pragma once
// What the editor window shows beside its grids and follows from their current rows: the wiring
// diagram of the current input, the settings panel of the current 868 MHz device, the captions of
// the timers page; the event log's jump to the record an event names; the users' code mask; and
// the rules of the panel pages (ON/OFF check boxes, DHCP, GPRS and cloud switches, radio groups
// that give up the focus).

namespace qor
{

class TForm6;

void installEditorFollowers(TForm6& form);
void installPanelRules(TForm6& form);

// The main page and the record the event log's event code leads to; page -1 when none.
struct EventTarget {
    int page = -1;
    const char16_t* table = nullptr; // the table whose record is made current, or none
    int position = -1;               // its position (record - 1), -1 for none
};
EventTarget eventTarget(int eventCode, int argument);

} // namespace qor
