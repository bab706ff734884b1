#pragma once
// Which pages, grid columns and control groups of the editor a panel model has. The register computes
// it when an installation is opened (adaptationFor(model index)) and the editor applies it to its own
// controls: the items are named by content here, their widgets belong to the editor.
//
// A Keep entry leaves the item as it is (the table has blank cells for some models and for index 0).

#include <QString>

#include <array>

namespace qor {

// Shown/hidden or enabled/disabled; Keep = leave it in its current state.
enum class Adapt : qint8 { Keep, On, Off };

// Items whose visibility depends on the model.
enum class EditorItem : int {
    Radio433Page,           // first-family wireless device page, in the radio tab and in the status panel
    NetAddressGroup,        // _Net_LocalIPAddress .. _Net_DNS2, _Net_DHCP
    PrefixColumns,          // _PrefixPSTN, _PrefixGSM of the receivers grid and of the telephone book grid
    PriorityTab,            // communication channel priorities _Net_Priority1 .. _Net_Priority4
    PstnTab,                // PSTN parameters (main page 14: its tab itself is never offered)
    ContactIdEventsPage,    // page 1 ("IVYKIAI CID") of the Contact ID tab's page control
    PhoneParamsPage,        // "SKAMBINIMO NUSTATYMAI" page of the telephone tab
    PhoneConfirmColumns,    // telephone book _ConfermaRisposta, _AccessoDiretto
    PhoneTelProgColumn,     // telephone book _TelProg
    PhoneResetColumn,       // telephone book _ResetAutomatico
    PhoneTelColumn,         // telephone book _Tel
    CallResetGroup,         // _PswReset
    RingsAndDelayGroups,    // _SquilliRisposta and _DelayEventi
    AnsweringMachineGroup,  // _PSTN_SkypSegretery
    HandsFreeGroup,         // _VivaVoce
    PstnLineFailureGroup,   // _BLKPSTN
    CodeLengthChoice,       // _Lunghezza_codici
    DtmfAmplitudeGroup,     // _IDC_AmpImpulso
    PriorityGroups,         // voice priority group and Contact ID priority group
    Partitions5to8,         // _Pz5.._Pz8 of the users grid and the inputs' partition grid, local and remote
                            // squawk boxes 5..8, remote control key groups of partitions 5..8
    AccountCodes5to8,       // _ContactID_IDImp5 .. _ContactID_IDImp8 with their labels
    InputSirenColumn,       // inputs grid _AttSirIngresso
    InputAutoExColumn,      // inputs grid _AutoEx
    WiringPicturePanel,     // wiring picture panel of the inputs' function page and its splitter
    ContactIdTelColumns,    // Contact ID report grid _Tel2 .. _Tel8
    Count
};

// Controls whose enable state depends on the model.
enum class EditorControl : int {
    AcceptCalls,         // _AccettaChiamate
    PassingRing,         // _SquilloPassante
    RestoreDelay,        // _IDC_RitardoRipristino
    ShowZones,           // _VisualizzaZone
    HandsFree,           // _VivaVoce
    Count
};

struct EditorAdaptation {
    int model = 0; // model index 0..7 the adaptation was made for
    std::array<Adapt, size_t(EditorItem::Count)> visible{};
    std::array<Adapt, size_t(EditorControl::Count)> enabled{};
    // The inputs' partition columns 5..8 take part in column fitting with a minimum of 16 pixels.
    bool partitionColumnsMinWidth16 = false;
    // Title of the vocabulary grid's _Messaggio column; empty = keep the current one.
    QString vocabularyTitle;

    Adapt visibility(EditorItem item) const { return visible[size_t(item)]; }
    Adapt enable(EditorControl control) const { return enabled[size_t(control)]; }
};

// The adaptation of the editor to model index 1..7; any other index gets the index-0 column (an
// installation whose model text matches no model). A column that becomes visible takes the width of its
// left neighbour of the same kind (partition columns 5..8 that of the partition 4 column); the editor
// does that when it applies the table.
EditorAdaptation adaptationFor(int model);

} // namespace qor
