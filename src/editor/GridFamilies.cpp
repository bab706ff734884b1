#include "editor/GridFamilies.h"

#include "data/Database.h"
#include "data/Table.h"
#include "editor/DataGrid.h"
#include "editor/GridEditing.h"
#include "editor/TForm6.h"
#include "editor/TableModel.h"

#include <QHash>

namespace qor
{

// ---------------------------------------------------------------------------------------------
// FamilyRules

int FamilyRules::numbered(int column, QStringView prefix, int from, int to) const
{
    const QString f = field(column);
    if (!f.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = QStringView(f).mid(prefix.size()).toInt(&ok);
    return ok && n >= from && n <= to ? n : 0;
}

QString FamilyRules::messageWord(const Table& t, int pos, int n) const
{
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

bool FamilyRules::commitMessage(int pos, int column, int n, const QVariant& typed, bool copy)
{
    // The window's column refills its word list as the editor opens; a bare model reads the table.
    const QStringList words = columnDef(column).choiceSource ? choices(pos, column) : vocabularyWords();
    const QString word = MatchComboItem(words, typed.toString());
    const QString msg = QStringLiteral("_Msg%1").arg(n);
    const QString imsg = QStringLiteral("_IMsg%1").arg(n);
    bool ok = store(pos, msg, word);
    if (copy)
        ApplyToSelectedRows(table(), selection(), pos, msg);
    const int index = words.indexOf(word);
    if (index >= 0) {
        ok = store(pos, imsg, index) || ok;
        if (copy)
            CopyIntegerToSelectedRows(table(), selection(), pos, imsg);
    }
    return ok;
}

bool FamilyRules::storeAndApply(int pos, int column, const QVariant& v)
{
    const int f = fieldIndex(column);
    if (f < 0)
        return false;
    const bool ok = table().setValue(pos, f, fromText(column, v), ChangeOrigin::User);
    ApplyToSelectedRows(table(), selection(), pos, field(column));
    return ok;
}

// ---------------------------------------------------------------------------------------------
// The families by grid

std::unique_ptr<GridRules> makeGridRules(const QString& name, Database& db)
{
    using namespace families;
    using Maker = std::function<std::unique_ptr<GridRules>(Database&)>;
    static const QHash<QString, Maker> makers = {
        {QStringLiteral("DBGrid10"), [](Database& d) { return inputs(d, InputGrid::Messages); }},
        {QStringLiteral("DBGrid15"), [](Database& d) { return inputs(d, InputGrid::Functions); }},
        {QStringLiteral("DBGrid11"), [](Database& d) { return inputs(d, InputGrid::Phones); }},
        {QStringLiteral("DBGrid26"), [](Database& d) { return inputs(d, InputGrid::Areas); }},
        {QStringLiteral("DBGrid44"), adaptation},
        {QStringLiteral("DBGrid16"), [](Database& d) { return outputs(d, OutputGrid::Messages); }},
        {QStringLiteral("DBGrid27"), [](Database& d) { return outputs(d, OutputGrid::Functions); }},
        {QStringLiteral("DBGrid29"), [](Database& d) { return outputs(d, OutputGrid::Phones); }},
        {QStringLiteral("DBGrid45"), [](Database& d) { return outputs(d, OutputGrid::List); }},
        {QStringLiteral("DBGrid6"), users},
        {QStringLiteral("DBGridExpIngressi"), modules},
        {QStringLiteral("DBGridExpUscite"), modules},
        {QStringLiteral("DBGridExpGSM"), modules},
        {QStringLiteral("DBGridExpRadio"), modules},
        {QStringLiteral("DBGridExpIP"), modules},
        {QStringLiteral("DBGrid18"), modules},
        {QStringLiteral("DBGridPrese"), modules},
        {QStringLiteral("DBGridLeds"), modules},
        {QStringLiteral("DBGrid5"), [](Database& d) { return links(d, LinkGrid::AllInputs); }},
        {QStringLiteral("DBGrid7"), [](Database& d) { return links(d, LinkGrid::AreaInputs); }},
        {QStringLiteral("DBGrid19"), [](Database& d) { return links(d, LinkGrid::AllInputs); }},
        {QStringLiteral("DBGrid20"), [](Database& d) { return links(d, LinkGrid::LinkedInputs); }},
        {QStringLiteral("DBGrid23"), [](Database& d) { return links(d, LinkGrid::AllUsers); }},
        {QStringLiteral("DBGrid24"), [](Database& d) { return links(d, LinkGrid::LinkedUsers); }},
        {QStringLiteral("DBGrid22"), [](Database& d) { return links(d, LinkGrid::AllAreas); }},
        {QStringLiteral("DBGrid21"), [](Database& d) { return links(d, LinkGrid::LinkedAreas); }},
        {QStringLiteral("DBGrid4"), areasAndGroups},
        {QStringLiteral("DBGrid25"), areasAndGroups},
        {QStringLiteral("DBGrid46"), radio433},
        {QStringLiteral("DBGrid9"), radio868},
        {QStringLiteral("DBGrid30"), contactIdNumbers},
        {QStringLiteral("DBGrid31"), contactIdEvents},
        {QStringLiteral("DBGrid2"), fourTwoCodes},
        {QStringLiteral("DBGrid39"), fourTwoCodes},
        {QStringLiteral("DBGrid40"), fourTwoCodes},
        {QStringLiteral("DBGrid32"), systemEvents},
        {QStringLiteral("DBGrid33"), timers},
        {QStringLiteral("DBGrid34"), timers},
        {QStringLiteral("DBGrid35"), timers},
        {QStringLiteral("DBGrid36"), timers},
        {QStringLiteral("DBGrid37"), timers},
        {QStringLiteral("DBGrid38"), timers},
        {QStringLiteral("DBGrid3"), phoneBook},
        {QStringLiteral("DBGrid1"), eventLog},
    };
    const auto it = makers.find(name);
    return it == makers.end() ? nullptr : (*it)(db);
}

void installGridRules(TForm6& form)
{
    Database& db = form.database();
    for (DataGrid* g : form.findChildren<DataGrid*>()) {
        // The 868 MHz grids share one model; its rules are given once, through the first grid.
        if (g->objectName() == u"DBGrid47" || g->objectName() == u"DBGrid48")
            continue;
        if (std::unique_ptr<GridRules> r = makeGridRules(g->objectName(), db))
            g->setRules(std::move(r));
    }
    // The link lists: a click toggles a row's selection.
    for (const char* name :
         {"DBGrid5", "DBGrid7", "DBGrid19", "DBGrid20", "DBGrid23", "DBGrid24", "DBGrid22", "DBGrid21"})
        if (DataGrid* g = form.grid(QString::fromLatin1(name)))
            g->setToggleSelection(true);
    // A choice on one of the 4+2 grids goes to all its selected rows.
    for (const char* name : {"DBGrid2", "DBGrid39", "DBGrid40"})
        if (DataGrid* g = form.grid(QString::fromLatin1(name)))
            g->setMultiSelect(true);
}

} // namespace qor
