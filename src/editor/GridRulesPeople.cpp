// Rules of the users grid, the module, keypad, reader and LED grids, the link lists, and the areas
// and groups lists.

#include "data/Database.h"
#include "data/Table.h"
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
// Users (DBGrid6).

class UserRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    QVector<Table*> watchedTables() const override { return {&db_.table(u"CDSet_ParVari")}; }

    // _Lunghezza_codici: 0 six-digit codes, 1 four-digit codes.
    bool fourDigitCodes() const
    {
        Table& pv = db_.table(u"CDSet_ParVari");
        // Reads the current row, or row 0 when no row is current, since current() below 0 is
        // clamped to 0. An empty table yields false, which means six-digit codes.
        return pv.count() > 0 && pv.intValue(std::max(0, pv.current()), u"_Lunghezza_codici") == 1;
    }

    // Checks run in order: _ID keeps the base look; area columns _Pz1 to _Pz8 keep it but may be
    // disabled; group columns _Grp1 to _Grp4 keep it; every other column, _Nome and _Codice
    // included, is drawn as a pick list.
    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        if (is(column, u"_ID"))
            return l;
        // numbered gives the column's number within 1..8, or 0 for any other column. For example,
        // _Pz6 on model 2 gives n = 6, so the cell is disabled; on model 3 it stays enabled.
        if (const int n = numbered(column, u"_Pz", 1, 8)) {
            l.enabled = !(n >= 5 && fourAreaModel(modelNumber()));
            return l;
        }
        if (numbered(column, u"_Grp", 1, 4))
            return l;
        l.kind = CellKind::PickList;
        // In four-digit mode the cell shows only the first four characters of the stored code:
        // "123456" shows "1234", and any code shorter than four characters shows "----".
        if (is(column, u"_Codice") && fourDigitCodes()) {
            const QString code = table().text(pos, u"_Codice");
            l.text = code.size() < 4 ? QStringLiteral("----") : code.left(4);
        }
        return l;
    }

    // Mirrors look: an area tick that look disables cannot be edited either, so the two methods
    // must use the same n >= 5 and fourAreaModel test.
    EditKind editKind(int pos, int column) const override
    {
        if (const int n = numbered(column, u"_Pz", 1, 8))
            return n >= 5 && fourAreaModel(modelNumber()) ? EditKind::None : EditKind::Toggle;
        if (is(column, u"_Nome") || is(column, u"_Codice"))
            return EditKind::Typed;
        return GridRules::editKind(pos, column);
    }

    QString inputMask(int, int column) const override
    {
        // Only the code column has a mask. Its length follows fourDigitCodes, so it changes when
        // _Lunghezza_codici changes in CDSet_ParVari.
        if (!is(column, u"_Codice"))
            return {};
        // Every digit position must be filled; an incomplete code stays in the editor.
        return fourDigitCodes() ? QStringLiteral("9999;_") : QStringLiteral("999999;_");
    }

    // Returns false only for _Nome and _Codice, so those two columns are kept out of multi-row
    // selection; every other column takes part.
    bool multiSelectWith(int column) const override
    {
        return !is(column, u"_Nome") && !is(column, u"_Codice");
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        // _TipolUtenti is stored through storeAndApply; every other column uses the base commit.
        if (is(column, u"_TipolUtenti"))
            return storeAndApply(pos, column, v);
        return GridRules::commit(pos, column, v);
    }

    bool toggle(int pos, int column) override
    {
        // This refuses any column that is not a toggle, including the area ticks 5 to 8 that are
        // disabled on four-area models.
        if (editKind(pos, column) != EditKind::Toggle)
            return false;
        const QString f = field(column);
        // Flips the stored boolean and passes otherSelected(pos, true) to store with it.
        return store(pos, f, !table().boolValue(pos, f), otherSelected(pos, true));
    }
};

// ---------------------------------------------------------------------------------------------
// Expansion modules, keypads (DBGrid18), readers and their LEDs.

class ModuleRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    // One rules class serves the module, keypad, reader and LED grids. The LED grid is told apart
    // only by its table name.
    bool isLeds() const { return table().name() == u"CDSet_Leds"; }

    QVector<Table*> watchedTables() const override
    {
        // Only the LED grid reads other tables: the areas for its row names and the readers for
        // its header.
        if (isLeds())
            return {&db_.table(u"CDSet_Parziali"), &db_.table(u"CDSet_Prese")};
        return {};
    }

    std::optional<QString> headerText(int column) const override
    {
        // The LED grid's name column is titled with the reader it belongs to.
        if (isLeds() && is(column, u"_Nome")) {
            Table& readers = db_.table(u"CDSet_Prese");
            // With no current reader the method returns nullopt, so the default header is kept.
            if (readers.current() >= 0)
                return readers.text(readers.current(), u"_Nome");
        }
        return std::nullopt;
    }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        // Check columns are always enabled, whatever the base look says.
        if (l.kind == CellKind::Check) {
            l.enabled = true;
        } else if (is(column, u"_M1") || is(column, u"_M2")) {
            l.kind = CellKind::PickList;
        } else if (isLeds() && is(column, u"_Nome")) {
            // LED k is named after area k while the areas are all there.
            Table& areas = db_.table(u"CDSet_Parziali");
            // The suffix is added only when the area table holds exactly profile().Areas rows, and
            // pos < count keeps the read inside it. For example, with 8 of 8 areas, row 2 named
            // "Led 3" with area message "Office" shows "Led 3 (Office)".
            if (areas.count() == profile().Areas && pos < areas.count())
                l.text = table().text(pos, u"_Nome") + QStringLiteral(" (") + areas.text(pos, u"_Msg1") +
                         QLatin1Char(')');
        }
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        // The keypad macro columns _M1 and _M2 use a drop-down list. Its choices come from
        // KeypadMacroChoices for the current model, and the chosen value is committed through
        // storeAndApply.
        if (is(column, u"_M1") || is(column, u"_M2"))
            return EditKind::List;
        return GridRules::editKind(pos, column);
    }

    QStringList choices(int pos, int column) const override
    {
        if (is(column, u"_M1") || is(column, u"_M2"))
            return KeypadMacroChoices(db_, modelNumber());
        return GridRules::choices(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        if (is(column, u"_M1") || is(column, u"_M2"))
            return storeAndApply(pos, column, v);
        return GridRules::commit(pos, column, v);
    }

    bool toggle(int pos, int column) override
    {
        // Unlike the user grid, only this row's value is flipped; no other selected rows are
        // passed to store.
        if (editKind(pos, column) != EditKind::Toggle)
            return false;
        // Sounds and the enable tick, the first keypad and the row's number follow in the data layer's edit.
        const QString f = field(column);
        return store(pos, f, !table().boolValue(pos, f));
    }
};

// ---------------------------------------------------------------------------------------------
// Link lists of the areas, groups and output links pages.

class LinkRules : public FamilyRules
{
  public:
    // One class serves every link list, and grid_ picks the list's behaviour.
    LinkRules(Database& db, families::LinkGrid grid) : FamilyRules(db), grid_(grid) {}

    bool leftHand() const
    {
        using families::LinkGrid;
        // AllInputs, AllUsers and AllAreas count as left-hand lists and get a green selection
        // colour; every other grid gets red.
        return grid_ == LinkGrid::AllInputs || grid_ == LinkGrid::AllUsers || grid_ == LinkGrid::AllAreas;
    }

    QColor selectionColour() const override { return leftHand() ? QColor(0, 128, 0) : QColor(255, 0, 0); }

    bool readOnlyLook(int column) const override { return is(column, u"_ID"); }

    QVector<Table*> watchedTables() const override
    {
        using families::LinkGrid;
        // Each linked list watches the table whose names it shows. LinkedAreas also watches
        // CDSet_Group, which titles its header, and AreaInputs watches CDSet_Parziali for its
        // header. The all-record lists watch nothing.
        switch (grid_) {
        case LinkGrid::LinkedInputs:
            return {&db_.table(u"CDSet_Ingressi")};
        case LinkGrid::LinkedUsers:
            return {&db_.table(u"CDSet_Utenti")};
        case LinkGrid::LinkedAreas:
            return {&db_.table(u"CDSet_Parziali"), &db_.table(u"CDSet_Group")};
        case LinkGrid::AreaInputs:
            return {&db_.table(u"CDSet_Parziali")};
        default:
            return {};
        }
    }

    // "name (message)" of the current row of an owner table.
    QString ownerTitle(QStringView owner) const
    {
        Table& t = db_.table(owner);
        const int c = t.current();
        // With no current owner row the title is an empty string, not nullopt, so the header is
        // blanked instead of falling back to the default.
        if (c < 0)
            return {};
        return t.text(c, u"_Nome") + QStringLiteral(" (") + t.text(c, u"_Msg1") + QLatin1Char(')');
    }

    std::optional<QString> headerText(int column) const override
    {
        if (!is(column, u"_Nome"))
            return std::nullopt;
        // Only the _Nome column of the AreaInputs and LinkedAreas grids gets an owner title.
        if (grid_ == families::LinkGrid::AreaInputs)
            return ownerTitle(u"CDSet_Parziali");
        if (grid_ == families::LinkGrid::LinkedAreas)
            return ownerTitle(u"CDSet_Group");
        return std::nullopt;
    }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        if (!is(column, u"_Nome"))
            return l;
        using families::LinkGrid;
        Table& t = table();
        // A linked row holds only the number of its source record.
        auto source = [&](QStringView name) -> std::pair<Table*, int> {
            Table& s = db_.table(name);
            const int r = t.intValue(pos, u"_ID");
            // _ID is one-based: ID 3 maps to row 2 of the source. Zero, a negative value, or a
            // value above the source row count gives -1, and the cell keeps its base text.
            return {&s, r >= 1 && r <= s.count() ? r - 1 : -1};
        };
        // AllUsers and AreaInputs fall to the default case and keep the base text.
        switch (grid_) {
        case LinkGrid::AllInputs:
            l.text = nameAndMessages(t, pos);
            break;
        case LinkGrid::AllAreas:
            l.text = t.text(pos, u"_Msg1");
            break;
        case LinkGrid::LinkedInputs: {
            const auto [s, p] = source(u"CDSet_Ingressi");
            if (p >= 0)
                l.text = nameAndMessages(*s, p);
            break;
        }
        case LinkGrid::LinkedUsers: {
            const auto [s, p] = source(u"CDSet_Utenti");
            if (p >= 0)
                l.text = s->text(p, u"_Nome");
            break;
        }
        case LinkGrid::LinkedAreas: {
            const auto [s, p] = source(u"CDSet_Parziali");
            if (p >= 0)
                l.text = s->text(p, u"_Msg1");
            break;
        }
        default:
            break;
        }
        return l;
    }

    // Every cell of every link list is read-only through this grid.
    EditKind editKind(int, int) const override { return EditKind::None; }

  private:
    families::LinkGrid grid_;
};

// ---------------------------------------------------------------------------------------------
// Areas (DBGrid4) and groups (DBGrid25).

class AreaRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    QVector<Table*> watchedTables() const override { return {&db_.table(u"CDSet_Messaggi")}; }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        if (is(column, u"_Msg1")) {
            l.kind = CellKind::PickList;
            // The message column shows messageWord for message 1 instead of the raw stored value.
            l.text = messageWord(table(), pos, 1);
        } else if (is(column, u"_TempoUscita")) {
            l.kind = CellKind::PickList;
        }
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        if (is(column, u"_Msg1"))
            return EditKind::Matched;
        if (is(column, u"_TempoUscita"))
            return EditKind::List;
        return GridRules::editKind(pos, column);
    }

    QStringList choices(int pos, int column) const override
    {
        // A choiceSource in the column definition takes precedence; without one, the vocabulary
        // words are offered.
        if (is(column, u"_Msg1"))
            return columnDef(column).choiceSource ? columnDef(column).choiceSource() : vocabularyWords();
        if (is(column, u"_TempoUscita"))
            return catalogue::numberTexts(0, 240, 199);
        return GridRules::choices(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        // The message is committed through commitMessage as message 1, with its last argument
        // false.
        if (is(column, u"_Msg1"))
            return commitMessage(pos, column, 1, v, false);
        return GridRules::commit(pos, column, v);
    }
};

} // namespace

namespace families
{

std::unique_ptr<GridRules> users(Database& db)
{
    // Each factory returns a new rules object bound to db; the caller owns it through the
    // unique_ptr.
    return std::make_unique<UserRules>(db);
}

std::unique_ptr<GridRules> modules(Database& db)
{
    return std::make_unique<ModuleRules>(db);
}

std::unique_ptr<GridRules> links(Database& db, LinkGrid grid)
{
    return std::make_unique<LinkRules>(db, grid);
}

std::unique_ptr<GridRules> areasAndGroups(Database& db)
{
    return std::make_unique<AreaRules>(db);
}

} // namespace families

} // namespace qor
