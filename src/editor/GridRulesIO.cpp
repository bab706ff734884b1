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

bool fourAreaModel(int model)
{
    return model == 1 || model == 2 || model == 4 || model == 5;
}

// ---------------------------------------------------------------------------------------------
// Inputs: messages (DBGrid10), functions and types (DBGrid15), phones (DBGrid11), areas (DBGrid26).

class InputRules : public FamilyRules
{
  public:
    InputRules(Database& db, families::InputGrid grid) : FamilyRules(db), grid_(grid) {}

    QVector<Table*> watchedTables() const override
    {
        switch (grid_) {
        case families::InputGrid::Messages:
            return {&db_.table(u"CDSet_Messaggi")};
        case families::InputGrid::Functions:
            return {&db_.table(u"CDSet_ExpIngressi"), &db_.table(u"CDSet_Tastiere")};
        case families::InputGrid::Phones:
            return {&db_.table(u"CDSet_Phone")};
        case families::InputGrid::Areas:
            return {};
        }
        return {};
    }

    std::optional<QString> headerText(int column) const override
    {
        if (const int n = numbered(column, u"_TipoChiamataTel", 1, 8))
            return phoneTitle(n);
        return std::nullopt;
    }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        Table& t = table();
        const QString f = field(column);
        if (f == u"_Nome" && grid_ == families::InputGrid::Functions) {
            l.kind = CellKind::IconText;
            l.icon = inputIcon(db_, modelNumber(), pos + 1);
            l.text = messages(t, pos);
        } else if (const int n = numbered(column, u"_Msg", 1, 4)) {
            l.kind = CellKind::PickList;
            l.text = messageWord(t, pos, n);
        } else if (f == u"_TipoIngresso") {
            const QColor band = zoneBand(db_, modelNumber(), pos + 1);
            if (band.isValid()) {
                l.kind = CellKind::Filled;
                l.background = band;
                l.foreground = Qt::black;
            }
        } else if (const int area = numbered(column, u"_Pz", 1, 8)) {
            if (area >= 5 && fourAreaModel(modelNumber())) {
                l = CellLook{}; // not a check box on these models
            } else {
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
        const QString f = field(column);
        if (f == u"_ID" || f == u"_Nome")
            return EditKind::None;
        if (numbered(column, u"_Msg", 1, 4))
            return EditKind::Matched;
        if (const int n = numbered(column, u"_Pz", 1, 8)) {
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
        if (numbered(column, u"_Msg", 1, 4))
            return columnDef(column).choiceSource ? columnDef(column).choiceSource() : vocabularyWords();
        if (f == u"_TipoIngresso") {
            const QStringList list = InputTypeListFor(db_, modelNumber(), pos + 1);
            // A zone held by a lower input offers only what it has.
            return list.isEmpty() ? QStringList{table().text(pos, u"_TipoIngresso")} : list;
        }
        if (f == u"_LinkUser") {
            Table& users = db_.table(u"CDSet_Utenti");
            QStringList names;
            for (int i = 0; i < users.count(); ++i)
                names << users.text(i, u"_Nome");
            return names;
        }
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
        if (editKind(pos, column) == EditKind::None)
            return false;
        Table& t = table();
        const QString f = field(column);
        if (const int n = numbered(column, u"_Msg", 1, 4))
            return commitMessage(pos, column, n, v, true);
        if (f == u"_TipoIngresso") {
            const bool ok = store(pos, f, v);
            pairZones(db_, modelNumber(), pos + 1);
            return ok;
        }
        if (f == u"_FuncIngresso") {
            // The function decides whether the areas can be ticked (the field rule sets _EnablePzX).
            const bool ok = store(pos, f, v);
            CopyBooleanToSelectedRows(t, selection(), pos, u"_EnablePzX");
            ApplyToSelectedRows(t, selection(), pos, f);
            return ok;
        }
        if (f == u"_LinkUser") {
            // The rule takes the linked user's number from the users' current row.
            Table& users = db_.table(u"CDSet_Utenti");
            for (int i = 0; i < users.count(); ++i)
                if (users.text(i, u"_Nome") == v.toString()) {
                    users.setCurrent(i);
                    break;
                }
            const bool ok = store(pos, f, v);
            const QVector<int> sel = selection();
            if (sel.size() > 1)
                copyToRows(t, sel, pos, f, t.value(pos, f), u"_EnablePzX");
            return ok;
        }
        return storeAndApply(pos, column, v);
    }

    bool toggle(int pos, int column) override
    {
        if (editKind(pos, column) != EditKind::Toggle)
            return false;
        Table& t = table();
        const QString f = field(column);
        const bool ok = store(pos, f, !t.boolValue(pos, f));
        CopyBooleanToSelectedRows(t, selection(), pos, f,
                                  numbered(column, u"_Pz", 1, 8) ? u"_EnablePzX" : u"");
        return ok;
    }

  private:
    families::InputGrid grid_;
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
        for (int v = 200; v >= -200; v -= 10)
            out << QString::number(v);
        return out;
    }

    EditKind editKind(int pos, int column) const override
    {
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
        return storeAndApply(pos, column, MatchComboItem(steps(), v.toString()));
    }
};

// ---------------------------------------------------------------------------------------------
// Outputs: messages (DBGrid16), functions (DBGrid27), phones (DBGrid29), the list of the links
// page (DBGrid45).

class OutputRules : public FamilyRules
{
  public:
    OutputRules(Database& db, families::OutputGrid grid) : FamilyRules(db), grid_(grid) {}

    QVector<Table*> watchedTables() const override
    {
        switch (grid_) {
        case families::OutputGrid::Messages:
            return {&db_.table(u"CDSet_Messaggi")};
        case families::OutputGrid::Functions:
            return {&db_.table(u"CDSet_ExpUscite"), &db_.table(u"CDSet_Tastiere")};
        case families::OutputGrid::Phones:
            return {&db_.table(u"CDSet_Phone")};
        case families::OutputGrid::List:
            return {};
        }
        return {};
    }

    std::optional<QString> headerText(int column) const override
    {
        if (const int n = numbered(column, u"_AssociaTel", 1, 8))
            return phoneTitle(n);
        return std::nullopt;
    }

    // The links page's list of outputs is white like the lists beside it.
    bool readOnlyLook(int column) const override
    {
        return grid_ == families::OutputGrid::List ? is(column, u"_ID") : GridRules::readOnlyLook(column);
    }

    // Phones can be ticked only for the call and the multi-function outputs.
    bool callsPhones(int pos) const
    {
        const int code = valueList(9, modelNumber()).codeOf(table().text(pos, u"_FunzioneUscita"));
        return code == 'P' || code == 'W';
    }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        Table& t = table();
        const QString f = field(column);
        if (f == u"_ID")
            return l;
        if (f == u"_Nome") {
            if (grid_ == families::OutputGrid::Functions) {
                l.kind = CellKind::IconText;
                l.icon = outputIcon(db_, modelNumber(), pos + 1);
                l.text = messages(t, pos);
            } else if (grid_ == families::OutputGrid::List) {
                l.kind = CellKind::Filled;
                l.text = nameAndMessages(t, pos);
            }
            return l;
        }
        if (const int n = numbered(column, u"_Msg", 1, 4)) {
            l.kind = CellKind::PickList;
            l.text = messageWord(t, pos, n);
            return l;
        }
        if (numbered(column, u"_AssociaTel", 1, 8)) {
            l.enabled = callsPhones(pos);
            return l;
        }
        if (f == u"_AutoReset") {
            l.enabled = true;
            return l;
        }
        // Every other column from the third on looks like a pick-list button.
        if (grid_ == families::OutputGrid::Functions || grid_ == families::OutputGrid::Phones) {
            l.kind = CellKind::PickList;
            l.text = TableModel::displayText(value(pos, column), model()->fieldType(column));
        }
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        const QString f = field(column);
        if (f == u"_ID" || f == u"_Nome")
            return EditKind::None;
        if (numbered(column, u"_Msg", 1, 4))
            return EditKind::Matched;
        if (numbered(column, u"_AssociaTel", 1, 8))
            return table().boolValue(pos, u"_EnableAssociaTelx") ? EditKind::Toggle : EditKind::None;
        return GridRules::editKind(pos, column);
    }

    QStringList choices(int pos, int column) const override
    {
        if (numbered(column, u"_Msg", 1, 4))
            return columnDef(column).choiceSource ? columnDef(column).choiceSource() : vocabularyWords();
        return GridRules::choices(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        if (editKind(pos, column) == EditKind::None)
            return false;
        if (const int n = numbered(column, u"_Msg", 1, 4))
            return commitMessage(pos, column, n, v, true);
        const QString f = field(column);
        if (f == u"_FunzioneUscita" || f == u"_CondFunzionamento" || f == u"_Polarita")
            return storeAndApply(pos, column, v);
        return GridRules::commit(pos, column, v);
    }

    bool toggle(int pos, int column) override
    {
        if (editKind(pos, column) != EditKind::Toggle)
            return false;
        Table& t = table();
        const QString f = field(column);
        const bool ok = store(pos, f, !t.boolValue(pos, f));
        CopyBooleanToSelectedRows(t, selection(), pos, f,
                                  numbered(column, u"_AssociaTel", 1, 8) ? u"_EnableAssociaTelx" : u"");
        return ok;
    }

  private:
    families::OutputGrid grid_;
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
