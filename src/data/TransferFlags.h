#pragma once
// Flags of the transfer engine that other parts read. The engine owns and sets them; the field rules
// and the register read or clear them through a reference to the one shared instance.

namespace qor {

struct TransferFlags {
    // A transfer is exchanging records: panel data is arriving, so the user-code warnings stay quiet.
    bool LinkBusy = false;
    // The vocabulary block went to or came from the panel in this run; cleared when a word changes
    // or another installation is opened, so the next transfer sends the vocabulary again.
    bool MessageListSent = false;
};

} // namespace qor
