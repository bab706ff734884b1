/*
 * Supplies the per-grid editing rules. FamilyRules holds helpers that the families share, working
 * through db_. They read numbered fields from column names, resolve message words through the
 * vocabulary table, and store a value to a row and, when asked, to the other selected rows.
 * makeGridRules maps a grid's object name to a family factory. installGridRules walks the form's
 * grids and attaches rules to each grid with a known name. It then switches the link lists to
 * toggle selection and the 4+2 grids to multi-select, so the pages and their grids must exist
 * before it runs.
 */
#include "editor/GridFamilies.h"

#include "data/Database.h"
#include "data/Table.h"
#include "editor/DataGrid.h"
#include "editor/GridEditing.h"
#include "editor/ObjectNames.h"
#include "editor/TForm6.h"
#include "editor/TableModel.h"

#include <QHash>

namespace qor
{

// ---------------------------------------------------------------------------------------------
// FamilyRules

int FamilyRules::numbered(int column, QStringView prefix, int from, int to) const
{
    // A return of 0 means no match. For example, with prefix "_Msg" and range 1..4, "_Msg3" gives
    // 3, while "_Msg9", "_MsgX" or another prefix give 0.
    const QString f = field(column);
    if (!f.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = QStringView(f).mid(prefix.size()).toInt(&ok);
    return ok && n >= from && n <= to ? n : 0;
}

QString FamilyRules::messageWord(const Table& t, int pos, int n) const
{
    // The stored word is the fallback when _IMsgn is missing, null or outside the vocabulary.
    // Otherwise the vocabulary's current word is shown, so renaming a word shows up in every row
    // that indexes it.
    const QString stored = t.text(pos, QStringLiteral("_Msg%1").arg(n));
    const QVariant index = t.value(pos, QStringLiteral("_IMsg%1").arg(n));
    if (!index.isValid() || index.isNull())
        return stored;
    // The index names the word record index + 1, i.e. position index.
    Table& words = db_.table(u"CDSet_Messaggi");
    const int w = index.toInt();
    if (w < 0 || w >= words.count())
        return stored;
    return words.text(w, u"_Messaggio");
}

QString FamilyRules::messages(const Table& t, int pos)
{
    QStringList parts;
    // All four words are joined with single spaces, empty ones included. For example, "A", "",
    // "B", "" give "A  B ".
    for (int n = 1; n <= 4; ++n)
        parts << t.text(pos, QStringLiteral("_Msg%1").arg(n));
    return parts.join(QLatin1Char(' '));
}

QString FamilyRules::nameAndMessages(const Table& t, int pos)
{
    return t.text(pos, u"_Nome") + QLatin1Char(' ') + messages(t, pos);
}

QString FamilyRules::phoneTitle(int n) const
{
    Table& phones = db_.table(u"CDSet_Phone");
    return n >= 1 && n <= phones.count() ? phones.text(n - 1, u"_Nome") : QString();
}

QStringList FamilyRules::vocabularyWords() const
{
    Table& words = db_.table(u"CDSet_Messaggi");
    QStringList out;
    for (int i = 0; i < words.count(); ++i)
        out << words.text(i, u"_Messaggio");
    return out;
}

// Stores the matched word in _Msgn and, when the word is in the list, its position in _IMsgn. With
// copy set, both values also go to the other selected rows. The result is true if either store
// succeeded; the index store sits left of || so it runs even after a failed word store.
bool FamilyRules::commitMessage(int pos, int column, int n, const QVariant& typed, bool copy)
{
    // The window's column refills its word list as the editor opens; a bare model reads the table.
    const QStringList words = columnDef(column).choiceSource ? choices(pos, column) : vocabularyWords();
    const QString word = MatchComboItem(words, typed.toString());
    const QString msg = QStringLiteral("_Msg%1").arg(n);
    const QString imsg = QStringLiteral("_IMsg%1").arg(n);
    bool ok = store(pos, msg, word, copy ? otherSelected(pos) : QVector<int>{});
    // With an empty word list the word is empty, indexOf gives -1, and no index is stored.
    const int index = words.indexOf(word);
    if (index >= 0)
        ok = store(pos, imsg, index, copy ? otherSelected(pos, true) : QVector<int>{}) || ok;
    return ok;
}

bool FamilyRules::storeAndApply(int pos, int column, const QVariant& v)
{
    // A column with no stored field refuses the edit. Otherwise the value is converted by fromText
    // for that column and stored to this row and the other selected rows.
    const int f = fieldIndex(column);
    if (f < 0)
        return false;
    return store(pos, f, fromText(column, v), otherSelected(pos));
}

// ---------------------------------------------------------------------------------------------
// The families by grid

std::unique_ptr<GridRules> makeGridRules(const QString& name, Database& db)
{
    using namespace families;
    namespace n = objectName;
    using Maker = std::function<std::unique_ptr<GridRules>(Database&)>;
    // The table is built on the first call and kept. Several names share one factory; for example,
    // every module, keypad and reader grid uses the same family. Only the first 868 MHz grid's
    // name is listed.
    static const QHash<QString, Maker> makers = {
        {n::InputMessagesGrid, [](Database& d) { return inputs(d, InputGrid::Messages); }},
        {n::InputFunctionsGrid, [](Database& d) { return inputs(d, InputGrid::Functions); }},
        {n::InputPhonesGrid, [](Database& d) { return inputs(d, InputGrid::Phones); }},
        {n::InputAreasGrid, [](Database& d) { return inputs(d, InputGrid::Areas); }},
        {n::InputAdaptationGrid, adaptation},
        {n::OutputMessagesGrid, [](Database& d) { return outputs(d, OutputGrid::Messages); }},
        {n::OutputFunctionsGrid, [](Database& d) { return outputs(d, OutputGrid::Functions); }},
        {n::OutputPhonesGrid, [](Database& d) { return outputs(d, OutputGrid::Phones); }},
        {n::OutputListGrid, [](Database& d) { return outputs(d, OutputGrid::List); }},
        {n::UsersGrid, users},
        {n::ModuleInputsGrid, modules},
        {n::ModuleOutputsGrid, modules},
        {n::ModuleGsmGrid, modules},
        {n::ModuleRadioGrid, modules},
        {n::ModuleIpGrid, modules},
        {n::KeypadsGrid, modules},
        {n::ReadersGrid, modules},
        {n::ReaderLedsGrid, modules},
        {n::AreaAllInputsGrid, [](Database& d) { return links(d, LinkGrid::AllInputs); }},
        {n::AreaInputsGrid, [](Database& d) { return links(d, LinkGrid::AreaInputs); }},
        {n::OutputAllInputsGrid, [](Database& d) { return links(d, LinkGrid::AllInputs); }},
        {n::OutputLinkedInputsGrid, [](Database& d) { return links(d, LinkGrid::LinkedInputs); }},
        {n::OutputAllUsersGrid, [](Database& d) { return links(d, LinkGrid::AllUsers); }},
        {n::OutputLinkedUsersGrid, [](Database& d) { return links(d, LinkGrid::LinkedUsers); }},
        {n::GroupAllAreasGrid, [](Database& d) { return links(d, LinkGrid::AllAreas); }},
        {n::GroupAreasGrid, [](Database& d) { return links(d, LinkGrid::LinkedAreas); }},
        {n::AreasGrid, areasAndGroups},
        {n::GroupsGrid, areasAndGroups},
        {n::Radio433Grid, radio433},
        {n::Radio868Grids[0], radio868},
        {n::ContactIdNumbersGrid, contactIdNumbers},
        {n::ContactIdEventsGrid, contactIdEvents},
        {n::FourTwoZonesGrid, fourTwoCodes},
        {n::FourTwoUsersGrid, fourTwoCodes},
        {n::FourTwoEventsGrid, fourTwoCodes},
        {n::SystemEventsGrid, systemEvents},
        {n::TimerDaysGrid, timers},
        {n::TimersGrid, timers},
        {n::TimerExclusionsGrid, timers},
        {n::TimerUsersGrid, timers},
        {n::TimerAreasGrid, timers},
        {n::TimerOutputsGrid, timers},
        {n::PhoneBookGrid, phoneBook},
        {n::EventLogGrid, eventLog},
    };
    const auto it = makers.find(name);
    return it == makers.end() ? nullptr : (*it)(db);
}

void installGridRules(TForm6& form)
{
    Database& db = form.database();
    for (DataGrid* g : form.findChildren<DataGrid*>()) {
        // The 868 MHz grids share one model; its rules are given once, through the first grid.
        const QString name = g->objectName();
        if (name == objectName::Radio868Grids[1] || name == objectName::Radio868Grids[2])
            continue;
        // A grid whose name has no family gets no setRules call.
        if (std::unique_ptr<GridRules> r = makeGridRules(name, db))
            g->setRules(std::move(r));
    }
    // The link lists: a click toggles a row's selection.
    const EditorPages& pages = form.pages();
    const OutputsPage& outputs = pages.outputs;
    // The eight link grids are dereferenced directly, so each one must exist on its page by now.
    for (DataGrid* g : {pages.areas.all, pages.areas.linked, outputs.inputs.all, outputs.inputs.linked,
                        outputs.users.all, outputs.users.linked, pages.groups.all, pages.groups.linked})
        g->setToggleSelection(true);
    // A choice on one of the 4+2 grids goes to all its selected rows.
    namespace n = objectName;
    // A name that the form does not resolve to a grid is skipped.
    for (QLatin1StringView name : {n::FourTwoZonesGrid, n::FourTwoUsersGrid, n::FourTwoEventsGrid})
        if (DataGrid* g = form.grid(name))
            g->setMultiSelect(true);
}

} // namespace qor
