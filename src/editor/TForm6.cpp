/*
 * The main editor window: the constructor builds actions, menus, toolbar, status bar, pages and
 * shortcuts in that order, then texts, layout, saved geometry and two timers. Actions and pages
 * route transfers through startTransfer, which commits typed edits and hands a TransferList and a
 * direction to the TransferEngine. The current tab decides, through kPageLists, which list a page
 * action sends, and, through applyPageRules, which actions are enabled. The register, dialogs and
 * frame monitor are handed in afterwards by setters and may stay null. ShutdownEditor runs once on
 * close, stores settings, saves the register and ends the program.
 */
#include "editor/TForm6.h"

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/Register.h"
#include "data/Settings.h"
#include "data/Table.h"
#include "data/ValueLists.h"
#include "editor/BoundControls.h"
#include "editor/DataGrid.h"
#include "editor/EditorTransferObserver.h"
#include "editor/EventLogView.h"
#include "editor/EditHistory.h"
#include "editor/EditorFollowers.h"
#include "editor/GridFamilies.h"
#include "editor/Messages.h"
#include "editor/MultiRowTabs.h"
#include "editor/ObjectNames.h"
#include "editor/PageKit.h"
#include "editor/ReportActions.h"
#include "editor/TComSet.h"
#include "editor/TForm1.h"
#include "editor/TSendingDlg.h"
#include "editor/icons/Icons.h"
#include "register/SaveRefused.h"
#include "transfer/TransferEngine.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Used only for the warning when the save at exit fails.
Q_LOGGING_CATEGORY(lcEditor, "qor.editor")

namespace qor {

namespace {

// Pixel widths of the eight status panels; panel 7 takes its width only as a minimum and stretches
// to fill the bar.
constexpr int kPanelWidths[TForm6::StatusPanelCount] = {200, 25, 150, 150, 50, 25, 25, 50};
// Caption colour of the current tab of every tab control.
const QColor kHighlight(0x1f, 0x4e, 0xa8);

} // namespace

TForm6::TForm6(Database& db, Settings& settings, TransferEngine& engine, QWidget* parent)
    : QMainWindow(parent), db_(db), settings_(settings), engine_(engine),
      observer_(std::make_unique<EditorTransferObserver>(*this))
{
    setObjectName(QStringLiteral("TForm6"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(font().pointSize());
    setFont(tahoma);
    resize(1124, 698);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // The engine holds a raw pointer to the observer; the destructor clears it before observer_ is
    // destroyed with the members.
    engine_.setObserver(observer_.get());

    // Actions come first: the menus, toolbar and pages look them up by name, and action() returns
    // null for a name not yet registered.
    createActions();
    createMenus();
    installReportActions(*this);
    createToolBar();
    createStatusBar();
    createPages();
    createShortcuts();

    // 1. Texts first: nothing is fitted or painted before the captions are final.
    ApplyTextCatalogue(*this);
    // Runs after the catalogue so grids and drop-downs are fitted to their final captions.
    applyInitialLayout();
    // 8. The position and size of the last run.
    readGeometry();
    // 9. The program icon.
    setWindowIcon(editorIcon(EditorIcon::Program));
    // 10.
    RepaintEditor();

    // The clock ticks each second and the activity picture every 500 ms, both for the life of the
    // window.
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &TForm6::onClockTick);
    clockTimer_->start();
    activityTimer_ = new QTimer(this);
    activityTimer_->setInterval(500);
    connect(activityTimer_, &QTimer::timeout, this, &TForm6::onActivityTick);
    activityTimer_->start();

    // The tab's currentChanged is connected in createPages but fires only on changes, so the rules
    // for the first page are applied here once.
    applyPageRules();
}

TForm6::~TForm6()
{
    // A running transfer's timer is stopped before the observer is detached, so no further step
    // reaches this window.
    if (engine_.running())
        engine_.stopTimer();
    engine_.setObserver(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Creation

QAction* TForm6::addNamedAction(const QString& name)
{
    // Actions are owned by the window and registered under their object name for action().
    auto* a = new QAction(this);
    a->setObjectName(name);
    actions_.insert(name, a);
    return a;
}

QAction* TForm6::action(const QString& name) const
{
    // Yields null for an unknown name; the callers in this window dereference the result directly,
    // so every name they use must be created in createActions.
    return actions_.value(name, nullptr);
}

DataGrid* TForm6::grid(const QString& name) const
{
    // Searches all descendants by object name and returns the first match, or null.
    return findChild<DataGrid*>(name);
}

void TForm6::createActions()
{
    // The actions that carry an icon; each is created and registered under its name.
    const struct { const char* name; EditorIcon icon; } withIcons[] = {
        {"Action1", EditorIcon::Register},    {"Action20", EditorIcon::Save},
        {"Action18", EditorIcon::ReadPage},   {"Action8", EditorIcon::WritePage},
        {"Action5", EditorIcon::ReadAll},     {"Action6", EditorIcon::WriteAll},
        {"Action4", EditorIcon::Connect},     {"Action7", EditorIcon::Exit},
        {"Action13", EditorIcon::RefreshLog}, {"Action11", EditorIcon::Filter},
        {"Action12", EditorIcon::ClearFilter}, {"Action16", EditorIcon::Select},
        {"Action22", EditorIcon::ExportCsv},  {"Action2", EditorIcon::Add},
        {"Action3", EditorIcon::Remove},      {"Action24_temp_recv", EditorIcon::TestRead},
        {"Action24_temp_send", EditorIcon::TestWrite},
    };
    for (const auto& a : withIcons)
        addNamedAction(QString::fromLatin1(a.name))->setIcon(editorIcon(a.icon));
    // The log view the transfers disable; it has no place of its own on this window.
    addNamedAction(QStringLiteral("Action19"))->setVisible(false);

    action(QStringLiteral("Action18"))->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
    action(QStringLiteral("Action8"))->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Q));
    action(QStringLiteral("Action5"))->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    action(QStringLiteral("Action6"))->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    // The checked state of Action4 is the live status mode; onAction4 and applyPageRules keep it
    // in step with the engine.
    action(QStringLiteral("Action4"))->setCheckable(true);
    action(QStringLiteral("Action16"))->setCheckable(true);
    action(QStringLiteral("Action24_temp_recv"))->setVisible(false);
    action(QStringLiteral("Action24_temp_send"))->setVisible(false);
    action(QStringLiteral("Action2"))->setEnabled(false);
    action(QStringLiteral("Action3"))->setEnabled(false);

    // Edits are committed first so the register sees them; the register window is only brought
    // forward when one was handed in.
    connect(action(QStringLiteral("Action1")), &QAction::triggered, this, [this] {
        // The register saves, and opens other installations over this one.
        commitEditing();
        emit registerRequested();
        if (registerWindow_) {
            registerWindow_->show();
            registerWindow_->raise();
            registerWindow_->activateWindow();
        }
    });
    connect(action(QStringLiteral("Action20")), &QAction::triggered, this, [this] {
        commitEditing();
        // The edit history is marked saved only when the save, or the resolution of its refusal,
        // succeeds.
        if (register_ && saveResolvingRefusal(this, *register_) && editHistory_)
            editHistory_->saved();
    });
    // Direction 0 reads the current page and 1 writes it.
    connect(action(QStringLiteral("Action18")), &QAction::triggered, this, [this] { onPageTransfer(0); });
    connect(action(QStringLiteral("Action8")), &QAction::triggered, this, [this] { onPageTransfer(1); });
    connect(action(QStringLiteral("Action5")), &QAction::triggered, this, &TForm6::onReceiveAll);
    connect(action(QStringLiteral("Action6")), &QAction::triggered, this, [this] {
        // Writing everything is refused on the event log page.
        if (pageControl_->currentIndex() == PageEvents)
            return;
        commitEditing();
        // The write starts only when sendAllowed agrees.
        if (sendAllowed())
            startTransfer(TransferList::WriteAll, 1);
    });
    connect(action(QStringLiteral("Action4")), &QAction::triggered, this, &TForm6::onAction4);
    connect(action(QStringLiteral("Action7")), &QAction::triggered, this, &QWidget::close);
    connect(action(QStringLiteral("Action13")), &QAction::triggered, this,
            [this] { startTransfer(TransferList::EventLog, 0); });
    connect(action(QStringLiteral("Action11")), &QAction::triggered, this, &TForm6::onFilterByCell);
    connect(action(QStringLiteral("Action12")), &QAction::triggered, this, &TForm6::onClearFilter);
    // Connected to toggled, so a programmatic setChecked also runs the handler.
    connect(action(QStringLiteral("Action16")), &QAction::toggled, this, &TForm6::onSelectionToggle);
    connect(action(QStringLiteral("Action22")), &QAction::triggered, this, &TForm6::ExportLogToCsv);
    connect(action(QStringLiteral("Action2")), &QAction::triggered, this, &TForm6::onLinkAdd);
    connect(action(QStringLiteral("Action3")), &QAction::triggered, this, &TForm6::onLinkRemove);
    connect(action(QStringLiteral("Action24_temp_recv")), &QAction::triggered, this,
            [this] { startTransfer(TransferList::Devices868Read, 0); });
    connect(action(QStringLiteral("Action24_temp_send")), &QAction::triggered, this,
            [this] { startTransfer(TransferList::Devices868Write, 1); });
}

void TForm6::createMenus()
{
    // Menus start with empty captions; ApplyTextCatalogue fills them.
    fileMenu_ = menuBar()->addMenu(QString());
    fileMenu_->setObjectName(QStringLiteral("MenuFile"));
    fileMenu_->addAction(action(QStringLiteral("Action1")));
    fileMenu_->addAction(action(QStringLiteral("Action22")));
    for (const char* hidden : {"Print1", "PrintSetup1"}) {
        // chopped(1) drops the trailing digit, so "Print1" is captioned "Print" and "PrintSetup1"
        // "PrintSetup"; both stay hidden.
        QAction* a = fileMenu_->addAction(QString::fromLatin1(hidden).chopped(1));
        a->setObjectName(QString::fromLatin1(hidden));
        a->setVisible(false);
    }
    fileMenu_->addSeparator();
    fileMenu_->addAction(action(QStringLiteral("Action7")));

    comMenu_ = menuBar()->addMenu(QString());
    comMenu_->setObjectName(QStringLiteral("MenuCom"));
    QAction* setup = comMenu_->addAction(QString());
    setup->setObjectName(QStringLiteral("Setup1"));
    connect(setup, &QAction::triggered, this, &TForm6::showConnectionDialog);

    transferMenu_ = menuBar()->addMenu(QString());
    transferMenu_->setObjectName(QStringLiteral("MenuTransfers"));
    for (const char* a : {"Action5", "Action6", "Action18", "Action8"})
        transferMenu_->addAction(action(QString::fromLatin1(a)));

    // The debug item stays off the menu bar until Ctrl+Shift+F8 shows it; toggling it runs
    // onDebugToggled.
    debugItem_ = menuBar()->addAction(QString());
    debugItem_->setObjectName(QStringLiteral("Debug1"));
    debugItem_->setCheckable(true);
    debugItem_->setVisible(false);
    connect(debugItem_, &QAction::toggled, this, &TForm6::onDebugToggled);

    // The event log's popup, holding the filter submenu and the selection, refresh and export
    // actions.
    eventsPopup_ = new QMenu(this);
    eventsPopup_->setObjectName(QStringLiteral("PopupMenuEvents"));
    filterMenu_ = eventsPopup_->addMenu(QString());
    filterMenu_->setObjectName(QStringLiteral("MenuFilters"));
    filterMenu_->addAction(action(QStringLiteral("Action11")));
    filterMenu_->addAction(action(QStringLiteral("Action12")));
    for (const char* a : {"Action16", "Action13", "Action22"})
        eventsPopup_->addAction(action(QString::fromLatin1(a)));
}

void TForm6::createToolBar()
{
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    // A fixed, vertical toolbar docked on the right edge of the window.
    toolBar_->setOrientation(Qt::Vertical);
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->setFixedWidth(28);
    toolBar_->setToolTip(QStringLiteral(" "));
    toolBar_->setStyleSheet(QStringLiteral("QToolBar { border: 1px outset #a0a0a0; spacing: 2px; padding: 1px; }"));
    for (const char* a : {"Action1", "Action20", "Action18", "Action8", "Action5", "Action6", "Action4", "Action7",
                          "Action24_temp_recv", "Action24_temp_send"}) {
        QAction* act = action(QString::fromLatin1(a));
        toolBar_->addAction(act);
        // Each tool button is filtered so eventFilter can swallow its tool tips while the window
        // is disabled.
        if (QWidget* w = toolBar_->widgetForAction(act))
            w->installEventFilter(this);
    }
    addToolBar(Qt::RightToolBarArea, toolBar_);
}

void TForm6::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // Panel i gets width kPanelWidths[i]; all but panel 7 are fixed, and panel 7 alone gets
    // stretch 1 in the bar.
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* l = new QLabel;
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(kPanelWidths[i]);
        if (i != 7)
            l->setFixedWidth(kPanelWidths[i]);
        // Panels 1 and 5 hold pictures, centred.
        if (i == 1 || i == 5)
            l->setAlignment(Qt::AlignCenter);
        statusPanels_[i] = l;
        bar->addWidget(l, i == 7 ? 1 : 0);
    }
    // 2. The two pictures, inset in panels 1 and 5.
    activityPicture_ = statusPanels_[1];
    activityPicture_->setContentsMargins(0, 0, 0, 0);
    activityPicture_->setPixmap(activityFrames().first());
    modelPictureLabel_ = statusPanels_[5];
    // modelPictureLabel_ must be set before this call, which paints into it.
    setModelPicture(14);
    statusPanels_[0]->setText(QStringLiteral("ATSIJUNGES"));
    statusPanels_[2]->setText(QStringLiteral("Ver."));
    bar->setMinimumHeight(30);
}

void TForm6::createPages()
{
    // One kit serves every page builder; its panelRules point into pages_, so the rules gathered
    // while building stay with this window.
    PageKit kit(db_, *this);
    kit.panelRules = &pages_.panelRules;
    // Nineteen captions take two or three rows; every tab stays on screen.
    auto* mainTabs = new MultiRowTabWidget;
    mainTabs->setWindowWidePageKeys(true);
    pageControl_ = mainTabs;
    pageControl_->setObjectName(objectName::MainTabs);
    setCentralWidget(pageControl_);

    // The pages are built in tab order.
    pages_.users = buildUsersPage(kit);
    pages_.inputs = buildInputsPage(kit);
    pages_.outputs = buildOutputsPage(kit);
    QWidget* modules = buildModulesPage(kit);
    QWidget* phones = buildPhonesPage(kit);
    pages_.misc = buildMiscPage(kit);
    pages_.areas = buildAreasPage(kit);
    pages_.groups = buildGroupsPage(kit);
    pages_.wireless = buildWirelessPage(kit);
    QWidget* systemEvents = buildSystemEventsPage(kit);
    pages_.contactId = buildContactIdPage(kit);
    pages_.timers = buildTimersPage(kit);
    QWidget* armingBlock = buildArmingBlockPage(kit);
    pages_.status = buildStatusPage(kit);
    QWidget* pstn = buildPstnPage(kit);
    pages_.events = buildEventsPage(kit);
    pages_.network = buildNetworkPage(kit);
    QWidget* words = buildWordsPage(kit);
    QWidget* priority = buildPriorityPage(kit);
    // This order is the tab order, and tab indices are compared with the Page constants in
    // applyPageRules, pageTransferList and setTabVisible, so the two must match.
    QWidget* pages[PageCount] = {
        pages_.users.content,   pages_.inputs.content,    pages_.outputs.content, modules,
        phones,                 pages_.misc.content,      pages_.areas.content,   pages_.groups.content,
        pages_.wireless.content, systemEvents,            pages_.contactId.content, pages_.timers.content,
        armingBlock,            pages_.status.content,    pstn,                   pages_.events.content,
        pages_.network.content, words,                    priority};
    for (int i = 0; i < PageCount; ++i) {
        // A page keeps a name it already has, else it is named TabSheet<i>; the wrapping scroll
        // area is always named TabSheet<i>.
        pages[i]->setObjectName(pages[i]->objectName().isEmpty() ? QStringLiteral("TabSheet%1").arg(i)
                                                                  : pages[i]->objectName());
        // A page larger than the window scrolls instead of making the window larger than the screen.
        auto* sheet = new QScrollArea;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(i));
        sheet->setFrameShape(QFrame::NoFrame);
        sheet->setWidgetResizable(true);
        sheet->setWidget(pages[i]);
        // Captions stay empty here; the catalogue sets them later.
        pageControl_->addTab(sheet, pageIcon(i), QString());
    }
    device800View_ = pages_.wireless.view868;
    logView_ = pages_.events.view;
    // The rules, followers and panel rules are installed on the finished pages, then the edit
    // history.
    installGridRules(*this);
    installEditorFollowers(*this);
    installPanelRules(*this);
    editHistory_ = installEditHistory(*this);

    connect(pageControl_, &QTabWidget::currentChanged, this, &TForm6::applyPageRules);

    // Wireless: a new sub-tab shows the blank settings panel under an empty caption.
    const WirelessPage& wireless = pages_.wireless;
    // The page struct is copied into the lambda; it holds only the widget pointers it needs.
    connect(wireless.tabs, &QTabWidget::currentChanged, this, [wireless] {
        wireless.device868Panels->setCurrentIndex(0);
        wireless.device868Box->setTitle(QString());
    });
    // 868 MHz: the one device table shows the two ranges of the sub-tab.
    auto applyRanges = [this, sub = wireless.tabs868, view = wireless.view868] {
        const int page = sub->currentIndex();
        // The table pointer is captured by the predicate, which the view calls with a row
        // position.
        Table* t = &db_.table(u"CDSet_DeviceRadio800");
        view->setPredicate([t, page](int pos) {
            const int id = t->intValue(pos, u"_ID");
            switch (page) {
            case 0: return (id >= 1 && id <= 20) || (id >= 57 && id <= 76);
            case 1: return (id >= 21 && id <= 24) || (id >= 77 && id <= 80);
            default: return (id >= 25 && id <= 56) || id >= 81;
            }
        });
    };
    connect(wireless.tabs868, &QTabWidget::currentChanged, this, applyRanges);
    // Applied once so the first sub-tab is filtered before any change.
    applyRanges();
    connect(pages_.contactId.tabs, &QTabWidget::currentChanged, this,
            [numbers = pages_.contactId.numbers] { numbers->viewport()->update(); });

    // The days grid offers the log export too.
    DataGrid* days = pages_.timers.days;
    // The days grid's context menu lists its own actions, here only the log export.
    days->setContextMenuPolicy(Qt::ActionsContextMenu);
    days->addAction(action(QStringLiteral("Action22")));
    // The event log: title clicks sort, the popup filters.
    DataGrid* log = pages_.events.log;
    log->horizontalHeader()->setSectionsClickable(true);
    // A header click toggles the view's sort on that column.
    connect(log->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [view = pages_.events.view](int column) { view->ToggleSortIndex(column); });
    connect(log, &QWidget::customContextMenuRequested, this, &TForm6::onEventsPopup);

    // Link lists: the add and remove actions follow the selections.
    const OutputsPage& outputs = pages_.outputs;
    // All eight link grids re-evaluate the add and remove actions when their selection changes.
    for (DataGrid* g : {pages_.areas.all, pages_.areas.linked, pages_.groups.all, pages_.groups.linked,
                        outputs.inputs.all, outputs.inputs.linked, outputs.users.all, outputs.users.linked})
        connect(g->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm6::updateLinkActions);
    // Another area or group clears the selections of its link grids.
    for (const LinkPage& p : {pages_.areas, pages_.groups})
        connect(p.owners, &DataGrid::rowActivated, this, [this, all = p.all, linked = p.linked] {
            all->clearSelection();
            linked->clearSelection();
            updateLinkActions();
        });

    // Output associations: the output's function decides which link panel shows.
    auto updatePanels = [this, outputs] {
        Table& table = db_.table(u"CDSet_Uscite");
        const int model = ModelIndex(db_.master().currentValue(u"_TipoCentrale").toString());
        const int code = valueList(9, model).codeOf(table.currentValue(u"_FunzioneUscita").toString());
        const bool many = outputs.list->selectedPositions().size() > 1;
        outputs.inputs.panel->setVisible(!many && code == 'I');
        outputs.users.panel->setVisible(!many && (code == 'U' || code == 'W'));
        const QString name = table.currentValue(u"_Nome").toString();
        outputs.inputs.allBox->setTitle(name);
        outputs.users.allBox->setTitle(name);
        updateLinkActions();
    };
    // Re-run when the current output or the master row moves, when the function field of an output
    // changes, on a view reset of either table and on a selection change in the output list.
    connect(&db_, &Database::currentChanged, this, [this, updatePanels](Table* t, int) {
        if (t == &db_.table(u"CDSet_Uscite") || t == &db_.master())
            updatePanels();
    });
    connect(&db_, &Database::valueChanged, this, [this, updatePanels](Table* t, int, int field) {
        Table& outputTable = db_.table(u"CDSet_Uscite");
        // Other fields of the outputs table change nothing here.
        if (t == &outputTable && field == outputTable.requireField(u"_FunzioneUscita"))
            updatePanels();
    });
    connect(&db_, &Database::viewReset, this, [this, updatePanels](Table* t) {
        if (t == &db_.table(u"CDSet_Uscite") || t == &db_.master())
            updatePanels();
    });
    connect(outputs.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, updatePanels);
    // The panels match the starting row before any signal.
    updatePanels();
}

void TForm6::createShortcuts()
{
    // Each shortcut is Ctrl+Shift plus the key and works anywhere in this window.
    auto add = [this](Qt::Key key, auto handler) {
        auto* s = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | key), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    // Ctrl+Shift+F8 shows or hides the debug menu item.
    add(Qt::Key_F8, [this] { debugItem_->setVisible(!debugItem_->isVisible()); });
    // Ctrl+Shift+F10 shows or hides the two test actions, each flipped on its own.
    add(Qt::Key_F10, [this] {
        for (const char* a : {"Action24_temp_recv", "Action24_temp_send"}) {
            QAction* act = action(QString::fromLatin1(a));
            act->setVisible(!act->isVisible());
        }
    });
}

void TForm6::applyInitialLayout()
{
    // 3 and 4: the grids take their design widths and fill their space; drop-downs fit their items.
    fitAllGrids();
    // Every drop-down in the window is widened to fit its items.
    for (QComboBox* c : findChildren<QComboBox*>())
        FitDropDownWidth(c);
    // 5. The date page's pickers start at now.
    pages_.misc.date->setDate(QDate::currentDate());
    pages_.misc.time->setTime(QTime::currentTime());
    // 6. Every tab control starts on its first page, highlighted.
    for (QTabWidget* tabs : findChildren<QTabWidget*>()) {
        tabs->setCurrentIndex(0);
        highlightActiveTab(tabs);
    }
    // 7. PSTN page and the CID events sub-tab stay hidden.
    pageControl_->setTabVisible(PagePstn, false);
    pages_.contactId.tabs->setTabVisible(1, false);
}

void TForm6::fitAllGrids()
{
    // Each grid refits its columns to its current width; called on resize and show as well.
    for (DataGrid* g : findChildren<DataGrid*>())
        g->FitGridColumns();
}

// ---------------------------------------------------------------------------------------------
// Wiring

void TForm6::setRegister(Register* reg)
{
    // Panel 7 shows the database path; showEvent refreshes it.
    register_ = reg;
    if (register_)
        setStatusText(7, register_->databasePath());
}

void TForm6::setComSet(TComSet* dialog)
{
    comSet_ = dialog;
    // The dialog centres itself on this window when it shows.
    if (comSet_) {
        comSet_->setWindowIcon(editorIcon(EditorIcon::Program));
        comSet_->setAnchorWindow(this);
    }
}

void TForm6::setSendingDlg(TSendingDlg* dialog)
{
    sendingDlg_ = dialog;
    if (sendingDlg_)
        sendingDlg_->setWindowIcon(editorIcon(EditorIcon::Program));
}

TSendingDlg* TForm6::sendingDlg() const
{
    return sendingDlg_;
}

void TForm6::setFrameMonitor(TForm1* monitor)
{
    frameMonitor_ = monitor;
}

void TForm6::setRegisterWindow(QWidget* window)
{
    registerWindow_ = window;
    if (registerWindow_)
        registerWindow_->setWindowIcon(editorIcon(EditorIcon::Program));
}

void TForm6::setStatusPanel(QWidget* panel)
{
    // A null panel is ignored; otherwise the panel joins the layout of the status page's content.
    QWidget* host = pages_.status.content;
    if (!panel)
        return;
    host->layout()->addWidget(panel);
}

// ---------------------------------------------------------------------------------------------
// Status bar

void TForm6::setStatusText(int panel, const QString& text)
{
    // Out-of-range panels and the picture panels 1 and 5 are silently ignored.
    if (panel < 0 || panel >= StatusPanelCount || panel == 1 || panel == 5)
        return;
    statusPanels_[panel]->setText(text);
    // Only panel 7 stretches and may cut its text, so only it repeats the text as a tool tip.
    statusPanels_[panel]->setToolTip(panel == 7 ? text : QString());
}

QString TForm6::statusText(int panel) const
{
    if (panel < 0 || panel >= StatusPanelCount)
        return {};
    // For panels 1 and 5 this is empty, since QLabel::setPixmap clears a label's text.
    return statusPanels_[panel]->text();
}

void TForm6::setModelPicture(int picture)
{
    modelPicture_ = picture;
    // The picture index is kept in modelPicture_ and drawn at size 20.
    modelPictureLabel_->setPixmap(qor::modelPicture(picture, 20));
}

// ---------------------------------------------------------------------------------------------
// Pages

void TForm6::highlightActiveTab(QTabWidget* tabs)
{
    // The other tabs take no colour of their own: they are painted with the palette of the moment, so a
    // window that was disabled when this ran does not leave them grey.
    QTabBar* bar = tabs->tabBar();
    // The current tab gets kHighlight and every other tab an invalid colour, which means the
    // palette's default.
    for (int i = 0; i < tabs->count(); ++i)
        bar->setTabTextColor(i, i == tabs->currentIndex() ? kHighlight : QColor());
}

void TForm6::applyPageRules()
{
    highlightActiveTab(pageControl_);
    const int page = pageControl_->currentIndex();
    QAction* connectAction = action(QStringLiteral("Action4"));
    const char* transfers[] = {"Action5", "Action6", "Action8", "Action18"};
    // The status page enables only Action4 and disables all page and whole transfers.
    if (page == PageStatus) {
        connectAction->setEnabled(true);
        for (const char* a : transfers)
            action(QString::fromLatin1(a))->setEnabled(false);
        emit statusPageShown();
    } else if (page == PageEvents) {
        connectAction->setEnabled(false);
        for (const char* a : transfers)
            action(QString::fromLatin1(a))->setEnabled(false);
    } else {
        connectAction->setEnabled(false);
        for (const char* a : transfers)
            action(QString::fromLatin1(a))->setEnabled(true);
        // Leaving the status page stops live status polling.
        if (connectAction->isChecked() || engine_.connectChecked()) {
            connectAction->setChecked(false);
            // setChecked does not emit triggered, to which Action4 is connected, so onAction4 is
            // called directly.
            onAction4(false);
        }
    }
    updateLinkActions();
    if (QWidget* shown = pageControl_->currentWidget())
        shown->update();
}

void TForm6::RepaintEditor()
{
    // Schedules repaints of the tabs, every group box and splitter, and the window itself.
    pageControl_->update();
    for (QGroupBox* b : findChildren<QGroupBox*>())
        b->update();
    for (QSplitter* s : findChildren<QSplitter*>())
        s->update();
    update();
}

// ---------------------------------------------------------------------------------------------
// Transfers

namespace {

// Pairs a page with the transfer list its page actions send.
struct PageList {
    TForm6::Page page;
    TransferList list;
};

// The status and event pages have no list of their own.
constexpr PageList kPageLists[] = {
    {TForm6::PageUsers, TransferList::Users},
    {TForm6::PageInputs, TransferList::Inputs},
    {TForm6::PageOutputs, TransferList::Outputs},
    {TForm6::PageModules, TransferList::Modules},
    {TForm6::PagePhones, TransferList::Phones},
    {TForm6::PageMisc, TransferList::Misc},
    {TForm6::PageAreas, TransferList::Areas},
    {TForm6::PageGroups, TransferList::Groups},
    {TForm6::PageWireless, TransferList::Wireless},
    {TForm6::PageSystemEvents, TransferList::SystemEvents},
    {TForm6::PageContactId, TransferList::ContactId},
    {TForm6::PageTimers, TransferList::Timers},
    {TForm6::PageArmingBlock, TransferList::ArmingBlock},
    {TForm6::PagePstn, TransferList::Pstn},
    {TForm6::PageNetwork, TransferList::Network},
    {TForm6::PageWords, TransferList::Words},
    {TForm6::PagePriority, TransferList::Priority},
};

} // namespace

std::optional<TransferList> TForm6::pageTransferList(int page)
{
    // Linear search; the status and event pages, and any index not listed such as -1, give
    // nullopt.
    for (const PageList& p : kPageLists)
        if (p.page == page)
            return p.list;
    return std::nullopt;
}

void TForm6::commitEditing()
{
    // Open cell editors in every grid are committed, then the edits still pending elsewhere in the
    // window.
    for (DataGrid* g : findChildren<DataGrid*>())
        g->commitOpenEditor();
    commitPendingEdits(this);
}

bool TForm6::startTransfer(TransferList list, int direction)
{
    // What is being typed belongs to the tables before the engine reads them.
    commitEditing();
    // The sending dialog's caption is brought up to date before the engine starts.
    if (sendingDlg_)
        sendingDlg_->updateCaption();
    // Direction is narrowed to quint8; the engine's answer tells onAction4 whether polling began.
    return engine_.StartTransfer(list, quint8(direction));
}

void TForm6::onPageTransfer(int direction)
{
    const int page = pageControl_->currentIndex();
    // Page actions do nothing on the event log page.
    if (page == PageEvents)
        return;
    if (const std::optional<TransferList> list = pageTransferList(page)) {
        startTransfer(*list, direction);
        return;
    }
    // The status page starts nothing, but its actions still ask for a connection when none is chosen.
    commitEditing();
    if (sendingDlg_)
        sendingDlg_->updateCaption();
    engine_.requireConnection();
}

void TForm6::onReceiveAll()
{
    if (pageControl_->currentIndex() == PageEvents)
        return;
    // Yes overwrites every setting shown: a warning, not a mere question.
    if (prompter().askWarning(this, QStringLiteral("Pakeisti esamus nustatymus ?"), Prompter::Buttons::YesNo))
        startTransfer(TransferList::ReadAll, 0);
}

void TForm6::onAction4(bool on)
{
    if (on) {
        // The engine's flag is set before the start; when the start fails both the flag and the
        // check are undone, so the action never shows checked without polling.
        engine_.setConnectChecked(true);
        if (!startTransfer(TransferList::LiveStatus, 0)) {
            engine_.setConnectChecked(false);
            action(QStringLiteral("Action4"))->setChecked(false);
        }
        return;
    }
    // Stops the step timer, then runs the list that ends with "Atlikta".
    engine_.releaseConnect();
}

void TForm6::showConnectionDialog()
{
    // Without a dialog handed in, the menu item does nothing.
    if (!comSet_)
        return;
    comSet_->show(); // centred on this window by the dialog itself
    comSet_->raise();
    comSet_->activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Window events and closing

void TForm6::ShutdownEditor()
{
    // The flag makes any later call, such as another close, return at once.
    if (shutDown_)
        return;
    shutDown_ = true;
    commitEditing();
    lists_.clear();
    // Settings are written only when they exist.
    if (settings_.exists()) {
        if (register_)
            settings_.setDatabase(register_->databasePath());
        // The frame's position (what move() takes back) and the client area's size (what resize() takes
        // back): the window opens where it was left, however tall the title bar is.
        const QPoint at = pos();
        // The arguments go top, left, height, width.
        settings_.setGeometry(at.y(), at.x(), height(), width());
        // Without a dialog the fixed value 180 is written.
        settings_.setBaudRate(comSet_ ? comSet_->timeoutMs() : 180);
        settings_.sync();
    }
    // A failed save is logged and then resolved with the user in the same way the save action does
    // it.
    if (register_ && !register_->save()) {
        qCWarning(lcEditor) << "saving at exit failed:" << register_->errorText();
        // Said, and when a server refused it asked what becomes of the edits, as the save action does.
        // What stays unsaved is in the recovery journal, offered at the next start.
        resolveFailedSave(this, *register_);
    }
    // An exit handler, when set, replaces QCoreApplication::exit; either gets code 0.
    if (exitHandler_)
        exitHandler_(0);
    else
        QCoreApplication::exit(0);
}

void TForm6::closeEvent(QCloseEvent* event)
{
    ShutdownEditor();
    // Closing is always accepted.
    event->accept();
}

void TForm6::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The window is placed again with its frame on every resize, then repainted and its grids
    // refitted.
    placeAgainWithItsFrame();
    RepaintEditor();
    fitAllGrids();
}

void TForm6::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The window is kept within the screen each time it shows.
    keepOnScreen();
    if (QWindow* w = windowHandle())
        w->installEventFilter(this); // its expose events tell when the frame is there
    if (register_)
        setStatusText(7, register_->databasePath());
    fitAllGrids();
}

bool TForm6::eventFilter(QObject* watched, QEvent* event)
{
    // The toolbar's hints show only while this window takes input (the register disables it).
    if (event->type() == QEvent::ToolTip && !isEnabled())
        return true;
    // Expose events of the window handle place the window again once the frame exists.
    if (event->type() == QEvent::Expose && watched == windowHandle())
        placeAgainWithItsFrame();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace qor
