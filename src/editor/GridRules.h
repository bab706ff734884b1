#pragma once
// How the cells of one grid family look and what editing them does. A grid's model asks its rules for
// every cell: the look (plain, pick-list button, check glyph, crossed out, gauge, icon and text...),
// the text shown, whether and how the cell is edited (typed, chosen from a list, toggled by a click)
// and what a chosen value does to the row and to the other selected rows. Rules decide by the
// column's field and the row's data, never by the column's number, so hiding or reordering columns
// changes nothing.
//
// The base class is the plain behaviour every grid without particular rules has: booleans are
// check boxes toggled by a click, value-list fields and fixed choices are drop-downs, other fields
// are typed in, and a change is stored as the user's (the field rules run).

#include "data/ModelProfile.h"

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace qor
{

class Database;
class Table;
class TableModel;
struct GridColumn;

enum class CellKind : quint8 {
    Plain,       // the base colouring and the text
    PickList,    // a button face with a size grip: the value is chosen from a list
    Check,       // the check-box glyph (DrawCheckBoxCell)
    Crossed,     // a channel or value the row cannot have
    Gauge,       // a level bar with its label
    IconText,    // a status icon in the square at the left, the text at left + 32
    Filled,      // a plain fill in `background` with the text at (left + 5, top + 2)
    Blank,       // an empty button-face cell
    ArrowButton, // a scroll-right arrow button with the text (868 MHz device type)
    CloseGlyph,  // the window-close glyph inside the cell when checked, nothing otherwise
};

struct CellLook {
    CellKind kind = CellKind::Plain;
    QString text{};       // what the cell shows (empty for glyphs)
    bool enabled = true;  // check glyphs: disabled is grey with a cross
    bool checked = false; // check and close glyphs
    bool bold = false;
    bool strike = false;
    bool focusRect = false; // a focus rectangle while the cell is focused
    bool keepBase = false;  // when focused, the base colouring wins over this look (event log)
    bool readOnly = false;  // the column is read-only: the base colouring greys it
    QColor background{};    // invalid: the base colouring decides
    QColor foreground{};
    int icon = -1;   // status icon index (IconText)
    int percent = 0; // gauge fill 0..100
};

// What clicking or typing in a cell does.
enum class EditKind : quint8 {
    None,    // nothing: read-only
    Typed,   // typed in a line edit
    List,    // chosen from a drop-down of `choices`
    Matched, // chosen from a drop-down that also takes typed text, matched to an item (MatchComboItem)
    Toggle,  // a check glyph toggled by a click or the space bar
};

class GridRules
{
  public:
    explicit GridRules(Database& db);
    virtual ~GridRules();
    GridRules(const GridRules&) = delete;
    GridRules& operator=(const GridRules&) = delete;

    void attach(TableModel* model) { model_ = model; }
    TableModel* model() const { return model_; }
    Database& database() const { return db_; }

    // The grid's selected rows (table positions), supplied by the grid that shows the model.
    void setSelectionSource(std::function<QVector<int>()> source) { selection_ = std::move(source); }
    QVector<int> selectedPositions() const { return selection_ ? selection_() : QVector<int>{}; }

    // Painting.
    virtual CellLook look(int pos, int column) const;
    // A column title that replaces the caption while painting; nullopt keeps the caption.
    virtual std::optional<QString> headerText(int column) const;
    // Selected rows of link grids are painted in this colour (invalid: the framework's highlight
    // for rows that are part of a multi-selection).
    virtual QColor selectionColour() const { return {}; }
    // Read-only columns get the read-only background.
    virtual bool readOnlyLook(int column) const;

    // Editing.
    virtual EditKind editKind(int pos, int column) const;
    virtual QStringList choices(int pos, int column) const;
    // An edit mask for typed cells ("999999;_"); empty for none.
    virtual QString inputMask(int pos, int column) const;
    // A value chosen or typed for the cell; false when nothing was stored.
    virtual bool commit(int pos, int column, const QVariant& value);
    // A click on a toggle cell; false when nothing changed.
    virtual bool toggle(int pos, int column);
    // Whether the grid lets the user select several rows while this column is focused.
    virtual bool multiSelectWith(int column) const;

    // Tables whose changes can change what this grid shows (names, titles, icons); the model
    // repaints when they change.
    virtual QVector<Table*> watchedTables() const { return {}; }

  protected:
    Table& table() const;
    QString field(int column) const;
    const GridColumn& columnDef(int column) const;
    int fieldIndex(int column) const;
    QVariant value(int pos, int column) const;
    // The model number 1..7 of the open installation (0 when none matches) and its profile.
    int modelNumber() const;
    ModelProfile profile() const;
    // The look of the column's value as the base class paints it.
    CellLook baseLook(int pos, int column) const;
    // Stores value into the field of row pos as the user's edit (data/Edits.h: the field rules and
    // what the change does to other rows run), and into otherRows as well.
    bool store(int pos, QStringView field, const QVariant& value, const QVector<int>& otherRows = {}) const;
    bool store(int pos, int field, const QVariant& value, const QVector<int>& otherRows = {}) const;
    // The grid's selected rows other than pos; with `several`, none unless more than one row is selected.
    QVector<int> otherSelected(int pos, bool several = false) const;
    // Typed or chosen text turned into the field's type (a number for integer fields).
    QVariant fromText(int column, const QVariant& value) const;

    Database& db_;
    TableModel* model_ = nullptr;
    std::function<QVector<int>()> selection_;
};

} // namespace qor

Q_DECLARE_METATYPE(qor::CellLook)
