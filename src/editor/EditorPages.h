#pragma once
// What the page builders hand back: each page's content and the controls of it that the window and
// its followers wire, as typed pointers. Nothing is found by its name afterwards, so a control that
// is renamed or missing shows at compile time instead of leaving a rule unconnected.

#include <QVector>

#include <array>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace qor {

class DataGrid;
class LogFilterProxy;
class RowFilterProxy;
class WiringView;

struct UsersPage {
    QWidget* content = nullptr;
    DataGrid* users = nullptr;
    QLineEdit* installerCode = nullptr;
};

struct InputsPage {
    QWidget* content = nullptr;
    WiringView* wiring = nullptr; // the diagram of the current input
    QGroupBox* wiringBox = nullptr;
};

// One of the outputs page's two link panels: all records at the left, the linked ones at the right.
struct OutputLinkPanel {
    QGroupBox* panel = nullptr;
    QGroupBox* allBox = nullptr;
    DataGrid* all = nullptr;
    DataGrid* linked = nullptr;
};

struct OutputsPage {
    QWidget* content = nullptr;
    DataGrid* list = nullptr; // the outputs of the associations tab
    OutputLinkPanel inputs;
    OutputLinkPanel users;
};

// Areas (inputs linked to an area) and groups (areas linked to a group).
struct LinkPage {
    QWidget* content = nullptr;
    DataGrid* owners = nullptr;
    DataGrid* all = nullptr;
    DataGrid* linked = nullptr;
};

struct WirelessPage {
    QWidget* content = nullptr;
    QTabWidget* tabs = nullptr;
    QTabWidget* tabs868 = nullptr;
    std::array<DataGrid*, 3> grids868{}; // one per sub-tab, all over view868
    RowFilterProxy* view868 = nullptr;
    QGroupBox* device868Box = nullptr;
    QStackedWidget* device868Panels = nullptr;
};

struct ContactIdPage {
    QWidget* content = nullptr;
    QTabWidget* tabs = nullptr;
    DataGrid* numbers = nullptr;
};

struct TimersPage {
    QWidget* content = nullptr;
    DataGrid* days = nullptr;
    QGroupBox* timersBox = nullptr;
    QGroupBox* actionsBox = nullptr;
};

struct EventsPage {
    QWidget* content = nullptr;
    DataGrid* log = nullptr;
    LogFilterProxy* view = nullptr;
};

struct StatusPage {
    QWidget* content = nullptr; // the live status panel goes in here
};

struct MiscPage {
    QWidget* content = nullptr;
    QDateEdit* date = nullptr;
    QTimeEdit* time = nullptr;
    QCheckBox* now = nullptr; // the pickers follow the computer's clock
    QLabel* clock = nullptr;
};

// A check box and the controls it enables.
struct Switch {
    QCheckBox* box = nullptr;
    QVector<QWidget*> controls;
};

struct NetworkPage {
    QWidget* content = nullptr;
    Switch dhcp; // the addresses, typed only while DHCP is off
    Switch gprs;
    Switch cloud;
};

// What the panel rules act on across the pages, gathered by the page kit as the controls are made.
struct PanelRuleControls {
    QVector<QCheckBox*> onOffBoxes;          // their caption reads ON or OFF
    QVector<QButtonGroup*> focusReleasing;   // radio groups that let go of the focus after a choice
};

// The pages the window wires beyond their own content.
struct EditorPages {
    UsersPage users;
    InputsPage inputs;
    OutputsPage outputs;
    LinkPage areas;
    LinkPage groups;
    WirelessPage wireless;
    ContactIdPage contactId;
    TimersPage timers;
    MiscPage misc;
    StatusPage status;
    EventsPage events;
    NetworkPage network;
    PanelRuleControls panelRules;
};

} // namespace qor
