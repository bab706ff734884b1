// Rules of the input and output grids.

#include "data/Database.h"
#include "data/Table.h"
#include "data/ValueLists.h"
#include "editor/CellPainter.h"
#include "editor/GridEditing.h"
#include "editor/GridFamilies.h"
#include "editor/TableModel.h"
#include "editor/TextCatalogue.h"

namespace qor
{

namespace
{

// Models 1, 2, 4 and 5 have only four areas. On them, area columns 5 to 8 are neither drawn as
// check boxes nor editable.
bool fourAreaModel(int model)
{
    return model == 1 || model == 2 || model == 4 || model == 5;
}

// ---------------------------------------------------------------------------------------------
// What the input and output grids share: the tables each tab follows, the phone columns titled
// with the phone book's names, the four message columns, and ticks that copy to the selected rows.

class PointRules : public FamilyRules
{
  public:
    // The tab decides which tables the grid watches and, in the subclasses, how the name column
    // looks.
    enum class Tab { Messages, Functions, Phones, Other };

    // The input or output side: its expansion modules and its phone columns.
    struct Side {
        // modules is the expansion table watched on the functions tab. phonePrefix is the field
        // prefix whose columns 1..8 take phone book titles. Both pointers must outlive the rules;
        // the subclasses pass string literals.
        const char16_t* modules;
        const char16_t* phonePrefix;
    };

    PointRules(Database& db, Tab tab, const Side& side) : FamilyRules(db), tab_(tab), side_(side) {}

    QVector<Table*> watchedTables() const override
    {
        switch (tab_) {
        case Tab::Messages:
            return {&db_.table(u"CDSet_Messaggi")};
        case Tab::Functions:
            return {&db_.table(side_.modules), &db_.table(u"CDSet_Tastiere")};
        case Tab::Phones:
            return {&db_.table(u"CDSet_Phone")};
        case Tab::Other:
            return {};
        }
        // Reached only for a value outside the enum.
        return {};
    }

    std::optional<QString> headerText(int column) const override
    {
        if (const int n = numbered(column, side_.phonePrefix, 1, 8))
            return phoneTitle(n);
        return std::nullopt;
    }

    bool toggle(int pos, int column) override
    {
        // editKind is virtual, so the subclass's row rules decide whether this cell can be ticked
        // at all.
        if (editKind(pos, column) != EditKind::Toggle)
            return false;
        // The tick goes to the other selected rows too (those that can take it: the data layer's guard).
        const QString f = field(column);
        // The new value is the negation of pos's own value, and that same value goes to each other
        // selected row, but only when at least two rows are selected. For example, ticking a
        // cleared cell with rows 3, 4 and 7 selected sets the cell on all three.
        return store(pos, f, !table().boolValue(pos, f), otherSelected(pos, true));
    }

  protected:
    // Message n (1..4) of the column, 0 for another column.
    int message(int column) const { return numbered(column, u"_Msg", 1, 4); }
    // A message column: a pick list showing the vocabulary word.
    void messageLook(CellLook& l, int pos, int n) const
    {
        l.kind = CellKind::PickList;
        l.text = messageWord(table(), pos, n);
    }
    QStringList messageChoices(int column) const
    {
        // A column's own choice callback takes precedence over the vocabulary words.
        return columnDef(column).choiceSource ? columnDef(column).choiceSource() : vocabularyWords();
    }
    // The edit of the columns both sides have: none on the number and name, a matched word on a message.
    std::optional<EditKind> sharedEditKind(int column) const
    {
        const QString f = field(column);
        // _ID and _Nome are never edited on either side, and a message column is a matched
        // drop-down. nullopt leaves the decision to the subclass.
        if (f == u"_ID" || f == u"_Nome")
            return EditKind::None;
        if (message(column))
            return EditKind::Matched;
        return std::nullopt;
    }

    Tab tab_;

  private:
    Side side_;
};

// The areas grid maps to Tab::Other, so it watches no tables.
PointRules::Tab inputTab(families::InputGrid grid)
{
    switch (grid) {
    case families::InputGrid::Messages: return PointRules::Tab::Messages;
    case families::InputGrid::Functions: return PointRules::Tab::Functions;
    case families::InputGrid::Phones: return PointRules::Tab::Phones;
    case families::InputGrid::Areas: break;
    }
    return PointRules::Tab::Other;
}

PointRules::Tab outputTab(families::OutputGrid grid)
{
    switch (grid) {
    case families::OutputGrid::Messages: return PointRules::Tab::Messages;
    case families::OutputGrid::Functions: return PointRules::Tab::Functions;
    case families::OutputGrid::Phones: return PointRules::Tab::Phones;
    case families::OutputGrid::List: break;
    }
    return PointRules::Tab::Other;
}

// ---------------------------------------------------------------------------------------------
// Inputs: messages, functions and types, phones, areas.

class InputRules : public PointRules
{
  public:
    // Inputs watch CDSet_ExpIngressi on the functions tab and title their _TipoChiamataTel1..8
    // columns from the phone book.
    InputRules(Database& db, families::InputGrid grid)
        : PointRules(db, inputTab(grid), {u"CDSet_ExpIngressi", u"_TipoChiamataTel"})
    {
    }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        Table& t = table();
        const QString f = field(column);
        // On the functions tab the name cell shows the icon for the 1-based input number, followed
        // by the input's message texts instead of _Nome.
        if (f == u"_Nome" && tab_ == Tab::Functions) {
            l.kind = CellKind::IconText;
            l.icon = inputIcon(db_, modelNumber(), pos + 1);
            l.text = messages(t, pos);
        } else if (const int n = message(column)) {
            messageLook(l, pos, n);
        } else if (f == u"_TipoIngresso") {
            // zoneBand is asked for the 1-based input number. An invalid colour keeps the base
            // look.
            const QColor band = zoneBand(db_, modelNumber(), pos + 1);
            if (band.isValid()) {
                l.kind = CellKind::Filled;
                l.background = band;
                l.foreground = Qt::black;
            }
        } else if (const int area = numbered(column, u"_Pz", 1, 8)) {
            if (area >= 5 && fourAreaModel(modelNumber())) {
                // On four-area models, area 5 and above becomes an empty plain cell, losing its
                // text as well.
                l = CellLook{}; // not a check box on these models
            } else {
                // Otherwise the tick is drawn enabled only when the row's _EnablePzX is set.
                l.enabled = t.boolValue(pos, u"_EnablePzX");
            }
        } else if (f == u"_LinkUser" && !t.boolValue(pos, u"_EnablePzX")) {
            l.kind = CellKind::Filled;
            l.background = gridcolours::buttonFace();
        }
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        if (const std::optional<EditKind> shared = sharedEditKind(column))
            return *shared;
        const QString f = field(column);
        if (const int n = numbered(column, u"_Pz", 1, 8)) {
            // Either condition locks the area tick: the row's _EnablePzX is cleared, or the area
            // is 5..8 on a four-area model.
            if (!table().boolValue(pos, u"_EnablePzX") || (n >= 5 && fourAreaModel(modelNumber())))
                return EditKind::None;
            return EditKind::Toggle;
        }
        if (f == u"_LinkUser")
            return table().boolValue(pos, u"_EnablePzX") ? EditKind::List : EditKind::None;
        return GridRules::editKind(pos, column);
    }

    QStringList choices(int pos, int column) const override
    {
        const QString f = field(column);
        if (message(column))
            return messageChoices(column);
        if (f == u"_TipoIngresso") {
            const QStringList list = InputTypeListFor(db_, modelNumber(), pos + 1);
            // A zone held by a lower input offers only what it has.
            return list.isEmpty() ? QStringList{table().text(pos, u"_TipoIngresso")} : list;
        }
        if (f == u"_LinkUser") {
            // User names are listed in table order, one per CDSet_Utenti row, duplicates included.
            Table& users = db_.table(u"CDSet_Utenti");
            QStringList names;
            for (int i = 0; i < users.count(); ++i)
                names << users.text(i, u"_Nome");
            return names;
        }
        // These ranges apply only when the column defines no choices of its own: _ImpulsiIngresso
        // offers 1 to 100, _TimeInIngresso 0 to 240, and _CicliEsclusione 0 to 10.
        if (!columnDef(column).choiceSource && columnDef(column).choices.isEmpty()) {
            if (f == u"_ImpulsiIngresso")
                return catalogue::numberTexts(1, 100);
            if (f == u"_TimeInIngresso")
                return catalogue::numberTexts(0, 240);
            if (f == u"_CicliEsclusione")
                return catalogue::numberTexts(0, 10);
        }
        return GridRules::choices(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        // editKind is checked first, so a locked area or linked-user cell stores nothing even when
        // a value arrives.
        if (editKind(pos, column) == EditKind::None)
            return false;
        const QString f = field(column);
        if (const int n = message(column))
            return commitMessage(pos, column, n, v, true);
        // The zone pairing follows a type; a function carries whether the areas can be ticked; a
        // linked user's number follows the name (all in the data layer's edit).
        if (f == u"_TipoIngresso")
            return store(pos, f, v);
        // _LinkUser is copied to the other rows only when more than one row is selected.
        if (f == u"_LinkUser")
            return store(pos, f, v, otherSelected(pos, true));
        // Any other editable column is stored and copied to the other selected rows.
        return storeAndApply(pos, column, v);
    }
};

// ---------------------------------------------------------------------------------------------
// Resistance adjustment (DBGrid44).

class AdaptationRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    static QStringList steps()
    {
        QStringList out;
        // 41 steps from 200 down to -200 in tens, so the drop-down starts at the highest value.
        for (int v = 200; v >= -200; v -= 10)
            out << QString::number(v);
        return out;
    }

    EditKind editKind(int pos, int column) const override
    {
        // _Adattamento also accepts typed text, which commit matches to a step.
        if (is(column, u"_Adattamento"))
            return EditKind::Matched;
        if (is(column, u"_Nome"))
            return EditKind::None;
        return GridRules::editKind(pos, column);
    }

    QStringList choices(int pos, int column) const override
    {
        return is(column, u"_Adattamento") ? steps() : GridRules::choices(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        if (!is(column, u"_Adattamento"))
            return GridRules::commit(pos, column, v);
        // Typed text is matched to the step list by MatchComboItem before it is stored and copied
        // to the selected rows.
        return storeAndApply(pos, column, MatchComboItem(steps(), v.toString()));
    }
};

// ---------------------------------------------------------------------------------------------
// Outputs: messages, functions, phones, and the list of the associations tab.

class OutputRules : public PointRules
{
  public:
    // list_ marks the associations tab's list. Outputs watch CDSet_ExpUscite and title
    // _AssociaTel1..8 from the phone book.
    OutputRules(Database& db, families::OutputGrid grid)
        : PointRules(db, outputTab(grid),
                     {u"CDSet_ExpUscite", u"_AssociaTel"}),
          list_(grid == families::OutputGrid::List)
    {
    }

    // The links page's list of outputs is white like the lists beside it.
    bool readOnlyLook(int column) const override
    {
        // On the list, only _ID gets the read-only background. The other columns stay white even
        // when they are read-only.
        return list_ ? is(column, u"_ID") : GridRules::readOnlyLook(column);
    }

    // Phones can be ticked only for the call and the multi-function outputs.
    bool callsPhones(int pos) const
    {
        // The output's _FunzioneUscita text is turned into a code through value list 9 for the
        // current model. Only codes 'P' and 'W' enable the phone ticks.
        const int code = valueList(9, modelNumber()).codeOf(table().text(pos, u"_FunzioneUscita"));
        return code == 'P' || code == 'W';
    }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        Table& t = table();
        const QString f = field(column);
        // _ID keeps the base look on every tab.
        if (f == u"_ID")
            return l;
        if (f == u"_Nome") {
            if (tab_ == Tab::Functions) {
                l.kind = CellKind::IconText;
                l.icon = outputIcon(db_, modelNumber(), pos + 1);
                l.text = messages(t, pos);
            } else if (list_) {
                l.kind = CellKind::Filled;
                l.text = nameAndMessages(t, pos);
            }
            return l;
        }
        if (const int n = message(column)) {
            messageLook(l, pos, n);
            return l;
        }
        if (numbered(column, u"_AssociaTel", 1, 8)) {
            // The drawn enabled state follows the output's function. Whether the tick can be
            // edited is decided separately by editKind from _EnableAssociaTelx.
            l.enabled = callsPhones(pos);
            return l;
        }
        if (f == u"_AutoReset") {
            // _AutoReset ticks are always drawn enabled, which overrides the read-only state
            // baseLook took from the column.
            l.enabled = true;
            return l;
        }
        // Every other column from the third on looks like a pick-list button.
        if (tab_ == Tab::Functions || tab_ == Tab::Phones) {
            l.kind = CellKind::PickList;
            // The text is rebuilt from the raw value and field type, the same text baseLook would
            // show, on the pick-list face.
            l.text = TableModel::displayText(value(pos, column), model()->fieldType(column));
        }
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        if (const std::optional<EditKind> shared = sharedEditKind(column))
            return *shared;
        if (numbered(column, u"_AssociaTel", 1, 8))
            return table().boolValue(pos, u"_EnableAssociaTelx") ? EditKind::Toggle : EditKind::None;
        return GridRules::editKind(pos, column);
    }

    QStringList choices(int pos, int column) const override
    {
        if (message(column))
            return messageChoices(column);
        return GridRules::choices(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        // A cell whose edit kind is None stores nothing, for example a phone tick on a row without
        // _EnableAssociaTelx.
        if (editKind(pos, column) == EditKind::None)
            return false;
        if (const int n = message(column))
            return commitMessage(pos, column, n, v, true);
        const QString f = field(column);
        // These three fields are copied to the other selected rows. Other fields go through the
        // base commit and stay on this row.
        if (f == u"_FunzioneUscita" || f == u"_CondFunzionamento" || f == u"_Polarita")
            return storeAndApply(pos, column, v);
        return GridRules::commit(pos, column, v);
    }

  private:
    bool list_;
};

} // namespace

namespace families
{

std::unique_ptr<GridRules> inputs(Database& db, InputGrid grid)
{
    return std::make_unique<InputRules>(db, grid);
}

std::unique_ptr<GridRules> adaptation(Database& db)
{
    return std::make_unique<AdaptationRules>(db);
}

std::unique_ptr<GridRules> outputs(Database& db, OutputGrid grid)
{
    return std::make_unique<OutputRules>(db, grid);
}

} // namespace families

} // namespace qor
