#pragma once
// What the page builders share: the tables, and small makers of grids, boxes and bound controls that
// give every child the object name the window and the tests look it up by.

#include "editor/EditorPages.h"
#include "editor/TableModel.h"

#include <QString>
#include <QVector>

#include <utility>

class QAbstractItemModel;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QWidget;

namespace qor {

class Database;
class DataGrid;
class Table;
class TForm6;

struct GridOptions {
    bool idColumn = true;             // every grid starts with _ID unless said otherwise
    QString idCaption = QStringLiteral("N\u00b0");
    int idWidth = 30; // room for three digits (the vocabulary runs to 187)
    bool multiSelect = false;
    bool readOnly = false;
};

class PageKit {
public:
    PageKit(Database& database, TForm6& editor) : db(database), form(editor) {}

    Database& db;
    TForm6& form;
    // Where the controls the panel rules act on are gathered; none when not given.
    PanelRuleControls* panelRules = nullptr;

    Table& table(const QString& name) const;
    Table& master() const;
    Table& parVari() const;

    TableModel* model(const QString& table, QVector<GridColumn> columns, const GridOptions& options = {}) const;
    // A grid of the model, shown through `view` when given (a proxy over the model).
    DataGrid* grid(const QString& name, TableModel* model, QAbstractItemModel* view = nullptr,
                   const GridOptions& options = {}) const;
    DataGrid* grid(const QString& name, const QString& table, QVector<GridColumn> columns,
                   const GridOptions& options = {}) const;

    QTabWidget* tabs(const QString& name) const;
    QGroupBox* box(const QString& name, const QString& title) const;
    QLabel* label(const QString& name, const QString& text) const;
    QCheckBox* check(const QString& name, const QString& caption, Table& table, const QString& field) const;
    // A check box whose caption reads ON or OFF once the panel rules are installed; what it is for
    // moves to a label beside it.
    QCheckBox* onOffCheck(const QString& name, const QString& caption, Table& table, const QString& field) const;
    QLineEdit* edit(const QString& name, Table& table, const QString& field, bool password = false) const;
    QComboBox* combo(const QString& name, Table& table, const QString& field, const QStringList& items) const;
    QSpinBox* spin(const QString& name, Table& table, const QString& field, int min, int max) const;
    // A radio group box; its items come from the text catalogue (or `items` when given here).
    QGroupBox* radio(const QString& name, const QString& title, Table& table, const QString& field,
                     const QStringList& items = {}, int columns = 1) const;
    // A radio group box that lets go of the focus once a choice is made.
    QGroupBox* focusReleasingRadio(const QString& name, const QString& title, Table& table, const QString& field,
                                   const QStringList& items = {}, int columns = 1) const;
    QSplitter* splitter(Qt::Orientation orientation, const QString& name) const;
    // The words a message column offers, refilled from the vocabulary table each time an editor opens.
    std::function<QStringList()> vocabulary() const;
    // Gives every column whose field starts with "_Msg" the vocabulary.
    void offerVocabulary(QVector<GridColumn>& columns) const;

    // Columns field<from>..field<to>, captioned in turn by `captions`, all of one width.
    static QVector<GridColumn> numberedColumns(const QString& field, int from, int to, const QStringList& captions,
                                               int width);
    // A labelled row in a form grid: label at column 0, control at column 1.
    static void row(QGridLayout* grid, int row, QWidget* label, QWidget* control);
    // A box holding one widget.
    QGroupBox* boxed(const QString& name, const QString& title, QWidget* content) const;

private:
    std::pair<QGroupBox*, QButtonGroup*> radioBox(const QString& name, const QString& title, Table& table,
                                                  const QString& field, const QStringList& items, int columns) const;
};

// Builders of the pages, one per main tab; each returns the page's content, and with it the controls
// the window wires when it has any.
UsersPage buildUsersPage(PageKit& kit);
InputsPage buildInputsPage(PageKit& kit);
OutputsPage buildOutputsPage(PageKit& kit);
QWidget* buildModulesPage(PageKit& kit);
QWidget* buildPhonesPage(PageKit& kit);
MiscPage buildMiscPage(PageKit& kit);
LinkPage buildAreasPage(PageKit& kit);
LinkPage buildGroupsPage(PageKit& kit);
WirelessPage buildWirelessPage(PageKit& kit);
QWidget* buildSystemEventsPage(PageKit& kit);
ContactIdPage buildContactIdPage(PageKit& kit);
TimersPage buildTimersPage(PageKit& kit);
QWidget* buildArmingBlockPage(PageKit& kit);
StatusPage buildStatusPage(PageKit& kit);
QWidget* buildPstnPage(PageKit& kit);
EventsPage buildEventsPage(PageKit& kit);
NetworkPage buildNetworkPage(PageKit& kit);
QWidget* buildWordsPage(PageKit& kit);
QWidget* buildPriorityPage(PageKit& kit);

} // namespace qor

class QStackedWidget;

namespace qor {
// The add and remove buttons (Action2, Action3) between two link grids.
QWidget* linkButtons(PageKit& kit, const QString& name);
// The settings panels of the 868 MHz device types 1..9, added after the blank panel.
void addDevice868Panels(PageKit& kit, QStackedWidget* stack);
} // namespace qor
