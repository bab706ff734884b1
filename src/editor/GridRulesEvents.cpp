// Rules of the Contact ID grids, the system events, the timers page, the phone book and the event
// log.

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

// ---------------------------------------------------------------------------------------------
// Contact ID numbers (DBGrid30): the encoding is chosen on the main numbers only.

class ContactIdNumberRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    // Only table positions 0, 2, 4 and 6 carry an encoding choice. On the rows between them the
    // coding column is plain text and cannot be edited.
    static bool codedRow(int pos) { return pos == 0 || pos == 2 || pos == 4 || pos == 6; }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        // baseLook may already have turned the cell into a pick list through editKind, so the face
        // is reset to plain on the uncoded rows.
        if (is(column, u"_FPT_Cod") && !codedRow(pos))
            l.kind = CellKind::Plain;
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        if (is(column, u"_FPT_Cod"))
            return codedRow(pos) ? EditKind::List : EditKind::None;
        return GridRules::editKind(pos, column);
    }

    QStringList choices(int pos, int column) const override
    {
        return is(column, u"_FPT_Cod") ? catalogue::contactIdCodingItems() : GridRules::choices(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        // The codedRow check is repeated here, so a commit that reaches an uncoded row stores
        // nothing.
        if (is(column, u"_FPT_Cod"))
            return codedRow(pos) && storeAndApply(pos, column, v);
        return GridRules::commit(pos, column, v);
    }
};

// ---------------------------------------------------------------------------------------------
// Contact ID events (DBGrid31).

class ContactIdEventRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    // Records 1, 5, 22, 23 (and 24 on model 7) report nothing the user can choose.
    bool applies(int pos) const
    {
        // Records are numbered from 1, so position 0 is record 1. Position 23 (record 24) is
        // blocked only when the model number is 7.
        const int r = pos + 1;
        return !(r == 1 || r == 5 || r == 22 || r == 23 || (r == 24 && modelNumber() == 7));
    }

    static QStringList codes()
    {
        QStringList out;
        // 900 entries: the three-digit numbers from 100 to 999, in ascending order.
        for (int c = 100; c <= 999; ++c)
            out << QString::number(c);
        return out;
    }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        const bool phone = numbered(column, u"_Tel", 1, 8) != 0;
        // On a record that does not apply, the phone, code and name columns all become empty
        // button-face cells. Only the name cell carries a fixed text.
        if (!applies(pos) && (phone || is(column, u"_CodiceIDC") || is(column, u"_Nome"))) {
            CellLook blank{CellKind::Blank};
            if (is(column, u"_Nome"))
                blank.text = QStringLiteral("Nera");
            return blank;
        }
        if (is(column, u"_CodiceIDC"))
            l.kind = CellKind::PickList;
        else if (phone)
            l.enabled = true;
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        if (is(column, u"_CodiceIDC"))
            return applies(pos) ? EditKind::List : EditKind::None;
        // numbered returns 0 for any other column, so only _Tel1.._Tel8 become toggles, and only
        // on records that apply. The base toggle then flips them.
        if (numbered(column, u"_Tel", 1, 8))
            return applies(pos) ? EditKind::Toggle : EditKind::None;
        // _Nome stays read-only on every row, whatever the column definition says.
        if (is(column, u"_Nome"))
            return EditKind::None;
        return GridRules::editKind(pos, column);
    }

    QStringList choices(int pos, int column) const override
    {
        return is(column, u"_CodiceIDC") ? codes() : GridRules::choices(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        if (is(column, u"_CodiceIDC"))
            return applies(pos) && storeAndApply(pos, column, v);
        return GridRules::commit(pos, column, v);
    }
};

// ---------------------------------------------------------------------------------------------
// 4+2 codes (DBGrid2 zones, DBGrid39 users, DBGrid40 events): two hexadecimal digits.

class FourTwoRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    // The same set of code fields serves all three 4+2 grids. A field in the set is a list even
    // when its column is defined read-only.
    static bool codeField(QStringView f)
    {
        return f == u"_FPT_AllZona" || f == u"_FPT_RipAllZona" || f == u"_FPT_CodEscZona" ||
               f == u"_FPT_Ins" || f == u"_FPT_Dis" || f == u"_Code";
    }

    static QStringList codes()
    {
        QStringList out;
        // 256 codes from "00" to "FF". arg pads each number to two digits in base 16 and toUpper
        // makes the letters capital, so 10 becomes "0A".
        for (int c = 0; c < 256; ++c)
            out << QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        return out;
    }

    EditKind editKind(int pos, int column) const override
    {
        if (codeField(field(column)))
            return EditKind::List;
        return GridRules::editKind(pos, column);
    }

    QStringList choices(int pos, int column) const override
    {
        return codeField(field(column)) ? codes() : GridRules::choices(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        if (codeField(field(column)))
            return storeAndApply(pos, column, v);
        return GridRules::commit(pos, column, v);
    }
};

// ---------------------------------------------------------------------------------------------
// System events (DBGrid32).

class SystemEventRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    // The phone columns take their titles from CDSet_Phone, so the grid repaints when that table
    // changes.
    QVector<Table*> watchedTables() const override { return {&db_.table(u"CDSet_Phone")}; }

    std::optional<QString> headerText(int column) const override
    {
        // Phone column _TelN takes the title of phone book entry N. Every other column keeps its
        // caption.
        if (const int n = numbered(column, u"_Tel", 1, 8))
            return phoneTitle(n);
        return std::nullopt;
    }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        // r is the 1-based record. On model 7, records 15 and 16 are struck through, both in the
        // name column and in every phone column.
        const int r = pos + 1;
        const bool model7Blocked = modelNumber() == 7 && (r == 15 || r == 16);
        if (is(column, u"_Nome")) {
            l.strike = model7Blocked;
            return l;
        }
        if (!numbered(column, u"_Tel", 1, 8))
            return l;
        l.kind = CellKind::PickList;
        l.bold = true;
        // The stored text is compared exactly, so only the texts "Call" and "Call + SMS" count as
        // calls.
        const QString v = table().text(pos, field(column));
        const bool calls = v == u"Call" || v == u"Call + SMS";
        // Calls the panel does not make for these events are shown struck through.
        if ((r >= 19 && r <= 23 && calls) || model7Blocked) {
            // For example, record 20 set to "Call" is red and struck through, while the same
            // record with any other choice keeps the bold pick-list look.
            l.foreground = QColor(255, 0, 0);
            l.strike = true;
        }
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        if (is(column, u"_Nome"))
            return EditKind::None;
        return GridRules::editKind(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        // A phone choice is stored and copied to the other selected rows. Other columns go through
        // the base commit and stay on this row.
        if (numbered(column, u"_Tel", 1, 8))
            return storeAndApply(pos, column, v);
        return GridRules::commit(pos, column, v);
    }
};

// ---------------------------------------------------------------------------------------------
// Timers page: days (DBGrid33), timers (DBGrid34), exclusion dates (DBGrid35), actions (DBGrid36..38).

class TimerRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    // One rule class serves the whole timers page, so the grid is told apart by the attached
    // table's name and not by the column.
    bool actionGrid() const
    {
        const QString n = table().name();
        return n == u"CDSet_Time_Utenti" || n == u"CDSet_Time_Parziali" || n == u"CDSet_Time_Uscite";
    }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        // Exclusion date columns _DataEscusione1.._DataEscusione8 paint the close glyph and keep
        // the checked state baseLook set.
        if (numbered(column, u"_DataEscusione", 1, 8)) {
            l.kind = CellKind::CloseGlyph;
        } else if (actionGrid() && is(column, u"_Nome")) {
            l.kind = CellKind::PickList;
        }
        return l;
    }

    EditKind editKind(int pos, int column) const override
    {
        const QString n = table().name();
        // On the timers table the name is fixed. On the days and exclusion-date tables it follows
        // the base rules.
        if (n == u"CDSet_Time_Timers" && is(column, u"_Nome"))
            return EditKind::None;
        if (actionGrid()) {
            if (is(column, u"_OnOff"))
                return table().isEmpty() ? EditKind::None : EditKind::List;
            return EditKind::None;
        }
        return GridRules::editKind(pos, column);
    }

    bool commit(int pos, int column, const QVariant& v) override
    {
        if (actionGrid() && is(column, u"_OnOff"))
            return storeAndApply(pos, column, v);
        return GridRules::commit(pos, column, v);
    }
};

// ---------------------------------------------------------------------------------------------
// Phone book (DBGrid3): a toggled row keeps its number (the data layer's edit).

class PhoneBookRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;
};

// ---------------------------------------------------------------------------------------------
// Event log (DBGrid1).

class EventLogRules : public FamilyRules
{
  public:
    using FamilyRules::FamilyRules;

    // Categories 1 to 4 map to fixed colours. Any other category gives an invalid colour, which
    // look replaces with white.
    static QColor categoryColour(int category)
    {
        switch (category) {
        case 1:
            return QColor(0, 255, 0);
        case 2:
            return QColor(255, 43, 43);
        case 3:
            return QColor(255, 255, 0);
        case 4:
            return QColor(0, 128, 192);
        default:
            return {};
        }
    }

    // Log columns never get the read-only background, even when they are defined read-only.
    bool readOnlyLook(int) const override { return false; }

    CellLook look(int pos, int column) const override
    {
        CellLook l = baseLook(pos, column);
        Table& t = table();
        l.kind = CellKind::Filled;
        // keepBase lets a focused cell keep the base colouring instead of this fill.
        l.keepBase = true;
        if (is(column, u"_ColorEvent")) {
            l.background = categoryColour(t.intValue(pos, u"_Categoria"));
            if (!l.background.isValid())
                l.background = Qt::white;
            l.foreground = Qt::black;
            return l;
        }
        l.bold = true;
        // Rows flagged _Log_ColorRowDate are shaded grey (209, 209, 209) and the others are white.
        // Every row uses bold black text.
        l.background = t.boolValue(pos, u"_Log_ColorRowDate") ? QColor(209, 209, 209) : QColor(Qt::white);
        l.foreground = Qt::black;
        return l;
    }

    // No log cell is editable, so the base commit and toggle always return false here.
    EditKind editKind(int, int) const override { return EditKind::None; }
};

} // namespace

namespace families
{

// Each factory returns a new rule object. It must be attached to a model before any other call,
// because the helpers read through the model.
std::unique_ptr<GridRules> contactIdNumbers(Database& db)
{
    return std::make_unique<ContactIdNumberRules>(db);
}

std::unique_ptr<GridRules> contactIdEvents(Database& db)
{
    return std::make_unique<ContactIdEventRules>(db);
}

std::unique_ptr<GridRules> fourTwoCodes(Database& db)
{
    return std::make_unique<FourTwoRules>(db);
}

std::unique_ptr<GridRules> systemEvents(Database& db)
{
    return std::make_unique<SystemEventRules>(db);
}

std::unique_ptr<GridRules> timers(Database& db)
{
    return std::make_unique<TimerRules>(db);
}

std::unique_ptr<GridRules> phoneBook(Database& db)
{
    return std::make_unique<PhoneBookRules>(db);
}

std::unique_ptr<GridRules> eventLog(Database& db)
{
    return std::make_unique<EventLogRules>(db);
}

} // namespace families

} // namespace qor
