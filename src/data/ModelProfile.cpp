/*
 * Holds the per-model limits as a table with one column per model. startup() fills a profile from
 * model 6's column and then changes two values. setModel overlays another model's column, except
 * where that column says kKept. rowLimit turns a table name into the number of rows the profile
 * allows. Model texts map to indices 1.. by their position in modelList, with 0 for none or
 * unknown.
 */
#include "data/ModelProfile.h"

#include <array>

namespace qor {

namespace {

// For example, RadioDevices2 for model 1 is kKept, so a startup profile set to model 1 keeps the
// 112 taken from model 6's column.
constexpr int kKept = -1; // the model keeps the value it finds

using Column = std::array<int, kModelCount>;

// One row per profile value, one column per model 1..7.
struct ProfileRow {
    // A pointer to a ModelProfile member, so that one loop can read or write any of its values.
    int ModelProfile::*value;
    Column byModel;
};

// Column entry i belongs to model i + 1.
const ProfileRow kProfileRows[] = {
    {&ModelProfile::UserCount,         {32, 32, 64, 32, 32, 64, 64}},
    {&ModelProfile::BoardInputs,       {4, 8, 8, 4, 8, 8, 8}},
    {&ModelProfile::BoardOutputs,      {1, 2, 2, 5, 5, 5, 2}},
    {&ModelProfile::InputRows,         {64, 64, 64, 64, 64, 64, 64}},
    {&ModelProfile::MaxInputs,         {16, 32, 64, 16, 32, 64, 64}},
    {&ModelProfile::AdaptationRows,    {4, 8, 8, 4, 8, 8, 8}},
    {&ModelProfile::OutputRows,        {8, 8, 17, 8, 8, 17, 14}},
    {&ModelProfile::PhoneRows,         {8, 8, 8, 8, 8, 8, 8}},
    {&ModelProfile::InputModules,      {1, 2, 7, 1, 2, 7, 7}},
    {&ModelProfile::OutputModules,     {1, 2, 4, 1, 1, 4, 4}},
    {&ModelProfile::RadioModules,      {2, 2, 2, 2, 2, 2, 1}},
    {&ModelProfile::GsmModules,        {1, 1, 1, 1, 1, 1, 0}},
    {&ModelProfile::IpModules,         {1, 1, 1, 1, 1, 1, 0}},
    {&ModelProfile::Keypads,           {4, 4, 8, 4, 4, 8, 8}},
    {&ModelProfile::Readers,           {4, 4, 8, 4, 4, 8, 8}},
    {&ModelProfile::ReaderLedRows,     {4, 4, 8, 4, 4, 8, 8}},
    {&ModelProfile::Partitions,        {4, 4, 8, 4, 4, 8, 8}},
    {&ModelProfile::Areas,             {4, 4, 8, 4, 4, 8, 8}},
    {&ModelProfile::Groups,            {4, 4, 4, 4, 4, 4, 4}},
    {&ModelProfile::RadioDevices,      {64, 64, 64, 64, 64, 64, 64}},
    {&ModelProfile::RadioDevices2,     {kKept, 112, 112, 112, 112, 112, 112}},
    {&ModelProfile::ReceiverRows,      {8, 8, 8, 8, 8, 8, 8}},
    {&ModelProfile::ContactIdEvents,   {28, 28, 28, 28, 28, 28, 28}},
    {&ModelProfile::SystemEvents,      {23, 23, 23, 23, 23, 23, 23}},
    {&ModelProfile::Days,              {7, 7, 7, 7, 7, 7, 7}},
    {&ModelProfile::TimersPerDay,      {4, 4, 8, 4, 4, 8, 8}},
    {&ModelProfile::ExclusionPeriods,  {8, 8, 8, 8, 8, 8, 8}},
    {&ModelProfile::FourPlusTwoEvents, {15, 15, 15, 15, 15, 15, 15}},
    {&ModelProfile::Words,             {187, 187, 187, 187, 187, 187, 187}},
};

// The vocabulary's limit is fixed, whatever the model.
constexpr int kWordLimit = 187;

// The insert guard's limit of each table, from the profile.
struct LimitRow {
    // Compared with == on the view, so the name must match exactly, case included.
    QStringView table;
    int (*limit)(const ModelProfile&);
};

// Output tables allow three rows per output module plus the board's outputs: model 3 gives 4 * 3 +
// 2 = 14 and model 1 gives 1 * 3 + 1 = 4.
const LimitRow kLimits[] = {
    {u"CDSet_Ingressi", [](const ModelProfile& p) { return p.BoardInputs; }},
    // Each output module adds three outputs to the board's.
    {u"CDSet_Uscite", [](const ModelProfile& p) { return p.OutputModules * 3 + p.BoardOutputs; }},
    {u"CDSet_Time_Uscite", [](const ModelProfile& p) { return p.OutputModules * 3 + p.BoardOutputs; }},
    {u"CDSet_Utenti", [](const ModelProfile& p) { return p.UserCount; }},
    {u"CDSet_Time_Utenti", [](const ModelProfile& p) { return p.UserCount; }},
    {u"CDSet_Parziali", [](const ModelProfile& p) { return p.Partitions; }},
    {u"CDSet_Time_Parziali", [](const ModelProfile& p) { return p.Partitions; }},
    {u"CDSet_Group", [](const ModelProfile& p) { return p.Groups; }},
    {u"CDSet_Time_Day", [](const ModelProfile& p) { return p.Days; }},
    {u"CDSet_Time_Timers", [](const ModelProfile& p) { return p.TimersPerDay; }},
    {u"CDSet_Time_Esclusione_Data", [](const ModelProfile& p) { return p.ExclusionPeriods; }},
    {u"CDSet_Phone", [](const ModelProfile& p) { return p.PhoneRows; }},
    {u"CDSet_ExpIngressi", [](const ModelProfile& p) { return p.InputModules; }},
    {u"CDSet_ExpUscite", [](const ModelProfile& p) { return p.OutputModules; }},
    {u"CDSet_Prese", [](const ModelProfile& p) { return p.Readers; }},
    {u"CDSet_ExpRadio", [](const ModelProfile& p) { return p.RadioModules; }},
    {u"CDSet_ExpGSM", [](const ModelProfile& p) { return p.GsmModules; }},
    {u"CDSet_DeviceRadio", [](const ModelProfile& p) { return p.RadioDevices; }},
    {u"CDSet_DeviceRadio800", [](const ModelProfile& p) { return p.RadioDevices; }},
    {u"CDSet_ContactID", [](const ModelProfile& p) { return p.ReceiverRows; }},
    {u"CDSet_ContactID_Eventi", [](const ModelProfile& p) { return p.ContactIdEvents; }},
    {u"CDSet_Tastiere", [](const ModelProfile& p) { return p.Keypads; }},
    {u"CDSet_Messaggi", [](const ModelProfile&) { return kWordLimit; }},
};

} // namespace

const QStringList& modelList()
{
    // A model's position in the list is its index; entry 0 is empty, for no model.
    static const QStringList list{
        QString(),
        QStringLiteral("MODEL ARDEN"),
        QStringLiteral("MODEL BRISK"),
        QStringLiteral("MODEL BRISKPLUS"),
        QStringLiteral("MODEL CELTA-A"),
        QStringLiteral("MODEL CELTA-B"),
        QStringLiteral("MODEL CELTA-C"),
        QStringLiteral("MODEL CELTA-GPRS"),
    };
    return list;
}

QString modelText(int modelIndex)
{
    return modelIndex >= 1 && modelIndex <= kModelCount ? modelList().at(modelIndex) : QString();
}

int ModelIndex(const QString& modelText)
{
    // Only an exact, case-sensitive match gives an index; empty or unknown text gives 0, which
    // callers treat as no known model.
    if (modelText.isEmpty())
        return 0;
    const int i = int(modelList().indexOf(modelText));
    return i < 0 ? 0 : i;
}

ModelFamily modelFamily(int modelIndex)
{
    // Indices 1-3 form the first family and 4 up to kModelCount the second; anything else has no
    // family.
    if (modelIndex >= 1 && modelIndex <= 3)
        return ModelFamily::First;
    if (modelIndex >= 4 && modelIndex <= kModelCount)
        return ModelFamily::Second;
    return ModelFamily::None;
}

ModelProfile ModelProfile::startup()
{
    ModelProfile p;
    for (const ProfileRow& row : kProfileRows)
        p.*row.value = row.byModel[6 - 1];
    p.ContactIdEvents = 23;
    p.SystemEvents = 16;
    return p;
}

ModelProfile ModelProfile::forModel(int modelIndex)
{
    // An index outside 1..kModelCount leaves the startup profile unchanged.
    ModelProfile p = startup();
    p.setModel(modelIndex);
    return p;
}

void ModelProfile::setModel(int modelIndex)
{
    if (modelIndex < 1 || modelIndex > kModelCount)
        return;
    for (const ProfileRow& row : kProfileRows) {
        // kKept entries leave the value from the profile's earlier state, whether that came from
        // startup or from an earlier model.
        const int v = row.byModel[size_t(modelIndex - 1)];
        if (v != kKept)
            this->*row.value = v;
    }
}

int ModelProfile::rowLimit(QStringView table) const
{
    // A linear search of kLimits; a table that is not listed gets -1.
    for (const LimitRow& row : kLimits) {
        if (row.table == table)
            return row.limit(*this);
    }
    return -1;
}

} // namespace qor
