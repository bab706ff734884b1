#pragma once
// The main editor window: the 19 pages of the open installation's tables, the menus and the right-hand
// toolbar that start transfers, the eight-panel status bar, and the window's own settings.
//
// Created after the data module and the connection dialog; the program shows it when installations
// exist. Closing it (ShutdownEditor) writes the settings and the database file and ends the program.

#include "editor/EditorPages.h"
#include "editor/TextCatalogue.h"
#include "register/EditorHost.h"
#include "transfer/StepTable.h"

#include <QHash>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;

namespace qor {

class DataGrid;
class Database;
class EditorTransferObserver;
class LogFilterProxy;
class Register;
class RowFilterProxy;
class Settings;
class TComSet;
class TForm1;
class TSendingDlg;
class EditHistory;
class TransferEngine;
struct StatusImage;

class TForm6 : public QMainWindow, public EditorHost {
    Q_OBJECT
public:
    enum Page {
        PageUsers = 0, PageInputs, PageOutputs, PageModules, PagePhones, PageMisc, PageAreas, PageGroups,
        PageWireless, PageSystemEvents, PageContactId, PageTimers, PageArmingBlock, PageStatus, PagePstn,
        PageEvents, PageNetwork, PageWords, PagePriority, PageCount
    };
    static constexpr int StatusPanelCount = 8;

    TForm6(Database& db, Settings& settings, TransferEngine& engine, QWidget* parent = nullptr);
    ~TForm6() override;

    // Wiring of the long-lived objects (none is owned).
    void setRegister(Register* reg);          // the save action and the database path
    void setComSet(TComSet* dialog);          // Com > Setup, the "BaudRate" written at close
    void setSendingDlg(TSendingDlg* dialog);  // progress of transfers
    void setFrameMonitor(TForm1* monitor);    // shown by the hidden "Debug" item
    void setRegisterWindow(QWidget* window);  // shown by Action1
    // Puts the live status panel on page 13.
    void setStatusPanel(QWidget* panel);
    // What closing does after the settings and the file: QCoreApplication::exit(0) unless replaced.
    void setExitHandler(std::function<void(int)> handler) { exitHandler_ = std::move(handler); }

    QTabWidget* PageControl() const { return pageControl_; }
    QAction* action(const QString& name) const;
    // The transfer menu and the right-hand toolbar, for actions added beside the transfers.
    QMenu* transferMenu() const { return transferMenu_; }
    QMenu* fileMenu() const { return fileMenu_; }
    // Asked before a write of everything or a send of changes starts (the programming check); false
    // keeps the send from starting.
    void setSendGuard(std::function<bool()> guard) { sendGuard_ = std::move(guard); }
    bool sendAllowed() const { return !sendGuard_ || sendGuard_(); }
    QToolBar* toolBar() const { return toolBar_; }
    DataGrid* grid(const QString& name) const;
    // The pages' controls the window and its followers wire.
    const EditorPages& pages() const { return pages_; }
    EditorLists& editorLists() { return lists_; }
    LogFilterProxy* logView() const { return logView_; }
    RowFilterProxy* device800View() const { return device800View_; }
    Database& database() const { return db_; }
    TransferEngine& engine() const { return engine_; }
    // Undo and redo of the edits and transfers made in this window.
    EditHistory* editHistory() const { return editHistory_; }
    TSendingDlg* sendingDlg() const;

    // Status bar.
    void setStatusText(int panel, const QString& text);
    QString statusText(int panel) const;
    void setModelPicture(int picture);
    int modelPicture() const { return modelPicture_; }
    int activityFrame() const { return activityFrame_; }

    // The page-change handler of the main tab control: highlighting, action enable states.
    void applyPageRules();
    void RepaintEditor();
    // Writes the event log as shown to path; the message of a failure is shown. False on failure.
    bool exportLogTo(const QString& path);
    // ExportLogToCsv with its save dialog.
    void ExportLogToCsv();
    // Settings, database file, exit. Runs once; later calls do nothing.
    void ShutdownEditor();

    // EditorHost: what the register asks of this window when an installation is opened.
    QWidget* editorWindow() override { return this; }
    void applyInstallation(const EditorAdaptation& adaptation) override;
    void relayoutEditor() override;
    void showDatabasePath(const QString& path) override { setStatusText(7, path); }

    // Stores what is being typed anywhere in the window (an open grid cell editor, a word being
    // chosen, a bound edit field or number) as finishing it would. Everything that saves, reads
    // the tables or leaves for the register calls it first.
    void commitEditing();
    // A transfer started as the menus and the toolbar start it (direction 0 receive / 1 send).
    bool startTransfer(TransferList list, int direction);
    // The list a page's own receive and send run; nothing for the pages without one.
    static std::optional<TransferList> pageTransferList(int page);
    // Marks every tab control's active page highlighted and the others not.
    static void highlightActiveTab(QTabWidget* tabs);

signals:
    // Action1: the installation register should be shown.
    void registerRequested();
    // A complete status image was read (for the live status panel).
    void statusImageRead(const qor::StatusImage& image);
    // Showing page 13: the live status panel should redraw everything.
    void statusPageShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class EditorTransferObserver;
    friend void ApplyTextCatalogue(TForm6& form);

    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createPages();
    void createShortcuts();
    void applyInitialLayout();
    void readGeometry();
    void keepOnScreen();
    void placeAgainWithItsFrame();
    void fitAllGrids();

    void onAction4(bool on);
    void onPageTransfer(int direction);
    void onReceiveAll();
    void onClockTick();
    void onActivityTick();
    void onDebugToggled(bool on);
    void showConnectionDialog();
    void onEventsPopup(const QPoint& pos);
    void onFilterByCell();
    void onClearFilter();
    void setFilterCaption(const QString& caption);
    void onSelectionToggle(bool on);
    void onLinkAdd();
    void onLinkRemove();
    void updateLinkActions();

    QAction* addNamedAction(const QString& name);

    Database& db_;
    Settings& settings_;
    TransferEngine& engine_;
    EditHistory* editHistory_ = nullptr;
    std::unique_ptr<EditorTransferObserver> observer_;
    Register* register_ = nullptr;
    QPointer<TComSet> comSet_;
    QPointer<TSendingDlg> sendingDlg_;
    QPointer<TForm1> frameMonitor_;
    QPointer<QWidget> registerWindow_;
    std::function<void(int)> exitHandler_;

    EditorLists lists_;
    EditorPages pages_;
    QHash<QString, QAction*> actions_;
    QTabWidget* pageControl_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    std::function<bool()> sendGuard_;
    QMenu* fileMenu_ = nullptr;
    QMenu* comMenu_ = nullptr;
    QMenu* transferMenu_ = nullptr;
    QMenu* eventsPopup_ = nullptr;
    QMenu* filterMenu_ = nullptr;
    QAction* debugItem_ = nullptr;
    QLabel* statusPanels_[StatusPanelCount] = {};
    QLabel* activityPicture_ = nullptr;
    QLabel* modelPictureLabel_ = nullptr;
    int modelPicture_ = 14;
    int activityFrame_ = 0;
    QTimer* clockTimer_ = nullptr;
    QTimer* activityTimer_ = nullptr;
    LogFilterProxy* logView_ = nullptr;
    RowFilterProxy* device800View_ = nullptr;
    bool shutDown_ = false;
    // Placement on the screen: centred until the window manager's frame is known (the design position
    // and the first start), and the frame margins it was last placed with.
    bool centreOnScreen_ = true;
    QMargins placedWithFrame_;
};

} // namespace qor
