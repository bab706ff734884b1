/*
 * Turns a panel model index into the editor's adaptation by reading one column of two constant
 * tables: one gives each item's visibility, the other each control's enable state. Each table has
 * one row per enum member, and its length is checked at compile time. adaptationFor picks the
 * column and copies each row's cell into the result's array slot for that row's enum value. It
 * then sets the partition-width flag and, for known models only, the vocabulary title.
 */
#include "data/EditorAdaptation.h"

namespace qor {
namespace {

// Single letters keep each table row readable as eight aligned cells: Y is On, N is Off, K is
// Keep.
constexpr Adapt Y = Adapt::On;
constexpr Adapt N = Adapt::Off;
constexpr Adapt K = Adapt::Keep;

// Columns: model index 1..7, then index 0 (no known model).
struct Row {
    EditorItem item;
    Adapt byModel[8];
};

// Row order need not follow the enum, since each row writes the slot of its own item.
constexpr Row kVisibility[] = {
    {EditorItem::Radio433Page,          {Y, Y, Y, Y, Y, Y, N, Y}},
    {EditorItem::NetAddressGroup,       {Y, Y, Y, Y, Y, Y, N, Y}},
    {EditorItem::PrefixColumns,         {Y, Y, Y, Y, Y, Y, N, Y}},
    {EditorItem::PriorityTab,           {Y, Y, Y, Y, Y, Y, N, Y}},
    {EditorItem::PstnTab,               {Y, Y, Y, Y, Y, Y, N, N}},
    {EditorItem::ContactIdEventsPage,   {Y, Y, Y, Y, Y, Y, Y, N}},
    {EditorItem::PhoneParamsPage,       {Y, Y, Y, Y, Y, Y, Y, Y}},
    {EditorItem::PhoneConfirmColumns,   {N, N, N, Y, Y, Y, Y, Y}},
    {EditorItem::PhoneTelProgColumn,    {N, N, N, Y, Y, Y, Y, K}},
    {EditorItem::PhoneResetColumn,      {Y, Y, Y, Y, Y, Y, Y, K}},
    {EditorItem::PhoneTelColumn,        {K, K, K, K, K, K, K, Y}},
    {EditorItem::CallResetGroup,        {N, N, N, Y, Y, Y, Y, K}},
    {EditorItem::RingsAndDelayGroups,   {N, N, N, Y, Y, Y, Y, K}},
    {EditorItem::AnsweringMachineGroup, {N, N, N, Y, Y, Y, Y, Y}},
    {EditorItem::HandsFreeGroup,        {N, N, N, Y, Y, Y, N, Y}},
    {EditorItem::PstnLineFailureGroup,  {Y, Y, Y, Y, Y, Y, N, N}},
    {EditorItem::CodeLengthChoice,      {Y, Y, Y, Y, Y, Y, Y, N}},
    {EditorItem::DtmfAmplitudeGroup,    {N, N, N, N, N, N, N, Y}},
    {EditorItem::PriorityGroups,        {N, N, N, N, N, N, N, N}},
    {EditorItem::Partitions5to8,        {N, N, Y, N, N, Y, Y, Y}},
    {EditorItem::AccountCodes5to8,      {N, N, Y, N, N, Y, Y, K}},
    {EditorItem::InputSirenColumn,      {N, Y, Y, Y, Y, Y, N, Y}},
    {EditorItem::InputAutoExColumn,     {Y, Y, Y, Y, Y, Y, Y, N}},
    {EditorItem::WiringPicturePanel,    {Y, Y, Y, Y, Y, Y, Y, N}},
    {EditorItem::ContactIdTelColumns,   {N, N, N, N, N, N, N, N}},
};
// Checks the row count, not that each item appears exactly once.
static_assert(std::size(kVisibility) == size_t(EditorItem::Count), "one row per editor item");

struct ControlRow {
    EditorControl control;
    Adapt byModel[8];
};

constexpr ControlRow kEnable[] = {
    {EditorControl::AcceptCalls,  {N, N, N, N, N, N, N, Y}},
    {EditorControl::PassingRing,  {N, N, N, N, N, N, N, Y}},
    {EditorControl::RestoreDelay, {Y, Y, Y, Y, Y, Y, Y, N}},
    {EditorControl::ShowZones,    {Y, Y, Y, Y, Y, Y, Y, Y}},
    {EditorControl::HandsFree,    {K, K, K, K, K, K, K, Y}},
};
static_assert(std::size(kEnable) == size_t(EditorControl::Count), "one row per editor control");

} // namespace

EditorAdaptation adaptationFor(int model)
{
    // Model 3 reads column 2; model 0, 8 or -1 reads column 7, and the result then records model
    // 0.
    const bool known = model >= 1 && model <= 7;
    const int column = known ? model - 1 : 7;
    EditorAdaptation a;
    a.model = known ? model : 0;
    for (const Row& r : kVisibility)
        a.visible[size_t(r.item)] = r.byModel[column];
    for (const ControlRow& r : kEnable)
        a.enabled[size_t(r.control)] = r.byModel[column];
    // Tested on the raw index, so only 3, 6 and 7 set it, and out-of-range indices never do.
    a.partitionColumnsMinWidth16 = model == 3 || model == 6 || model == 7;
    // Unknown models leave the title empty, which the editor reads as keeping its current title.
    if (known)
        a.vocabularyTitle = QStringLiteral("PAVADINIMAS");
    return a;
}

} // namespace qor
