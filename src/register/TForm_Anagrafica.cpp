/*
 * Runs the installation register window: a list of the master table's rows, above a customer box
 * whose line edits and memos are bound to the current row, with buttons to create, delete and open
 * an installation and a File menu for database files. Typing flows through writeField into the
 * table, and the database's signals flow back through loadCustomerFields and selectCurrentRow; the
 * loading_ and selecting_ flags stop each direction from echoing into the other. Creating a row is
 * two-step: without a model choice the chooser is shown, and its acceptance re-enters
 * createInstallation to create it. Opening an installation hides this window and shows the editor
 * host's main window.
 */
#include "register/TForm_Anagrafica.h"

#include "core/DataModule.h"
#include "data/Edits.h"
#include "data/ModelProfile.h"
#include "data/ProgramVersion.h"
#include "register/Artwork.h"
#include "register/EditorHost.h"
#include "register/Prompter.h"
#include "register/RegisterList.h"
#include "register/RegisterSearch.h"
#include "register/TTypeCentral.h"
#include "register/WaitWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

// Only failed list refreshes and failed creations are logged here; the user is not told of either.
Q_LOGGING_CATEGORY(lcRegisterWindow, "qor.register.window")

namespace
{
// How often the register window reads a server's list of installations again while it is shown.
constexpr int kListRefreshMs = 30 * 1000;
} // namespace

namespace qor {
namespace {

const QColor kGridBackground(237, 242, 252);
const QString kCdsFilter = QStringLiteral("*.cds");
const QString kSaveAsTitle = QStringLiteral("Save as");
const QString kImportTitle = QStringLiteral("Import");

} // namespace

// The build order matters: buildList creates list_ and model_, which the search bar and
// connectData use, and buildCustomerBox creates customerBox_ before the splitter takes it. The
// last four calls bring the fields, the selection and the buttons in line with the table's current
// row.
TForm_Anagrafica::TForm_Anagrafica(TDM& dm, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint), dm_(dm)
{
    setObjectName(QStringLiteral("TForm_Anagrafica"));
    setWindowIcon(programIcon());
    setWindowTitle(programCaption() + QLatin1Char(' ') + versionText());
    resize(780, 500);

    buildMenu();
    buildList();
    buildCustomerBox();

    newButton_ = new QPushButton(QStringLiteral("NAUJAS"));
    newButton_->setObjectName(QStringLiteral("NaujasButton"));
    deleteButton_ = new QPushButton(QStringLiteral("PASALINTI"));
    deleteButton_->setObjectName(QStringLiteral("PasalintiButton"));
    openButton_ = new QPushButton(QStringLiteral("GERAI"));
    openButton_->setObjectName(QStringLiteral("GeraiButton"));
    // Each of the three buttons gets the same minimum size and a bold copy of its own font.
    for (QPushButton* b : {newButton_, deleteButton_, openButton_}) {
        b->setMinimumSize(110, 30);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    connect(newButton_, &QPushButton::clicked, this, &TForm_Anagrafica::createInstallation);
    connect(deleteButton_, &QPushButton::clicked, this, &TForm_Anagrafica::deleteInstallation);
    connect(openButton_, &QPushButton::clicked, this, &TForm_Anagrafica::openInstallation);

    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    // The search bar sits on the list it filters.
    searchBar_ = new RegisterSearchBar(dm_, *list_);
    auto* listPane = new QWidget;
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(searchBar_);
    listLayout->addWidget(list_, 1);
    splitter_->addWidget(listPane);
    splitter_->addWidget(customerBox_);
    // The list pane takes three fifths of any extra height and the customer box takes two fifths.
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 2);
    // Neither pane can be dragged down to nothing, which keeps both the list and the fields
    // reachable.
    splitter_->setChildrenCollapsible(false);
    // Every drag of the splitter refits the list's columns to the viewport width.
    connect(splitter_, &QSplitter::splitterMoved, this, &TForm_Anagrafica::FixDBGridColumnsWidth);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(newButton_);
    buttons->addWidget(deleteButton_);
    buttons->addWidget(openButton_);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter_, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);

    // connectData needs the view's selection model and model_, so it runs only after the list is
    // built.
    connectData();
    loadCustomerFields();
    selectCurrentRow();
    // The true argument leaves NAUJAS enabled on an open but empty database, so the first
    // installation can be created.
    updateEnableStates(true);
}

TForm_Anagrafica::~TForm_Anagrafica() = default;

void TForm_Anagrafica::buildMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    // Each action is connected directly to its slot, and the object name is set on the returned
    // action.
    saveAsAction_ = file->addAction(QStringLiteral("Save as"), this, &TForm_Anagrafica::saveAs);
    saveAsAction_->setObjectName(QStringLiteral("SaveAs1"));
    importAction_ = file->addAction(QStringLiteral("Import DB"), this, &TForm_Anagrafica::importDatabase);
    importAction_->setObjectName(QStringLiteral("ImportDB1"));
    exportAction_ = file->addAction(QStringLiteral("Export DB"), this, &TForm_Anagrafica::exportDatabase);
    exportAction_->setObjectName(QStringLiteral("ExportDB1"));
    newConfigAction_ = file->addAction(QStringLiteral("New Config"), this, &TForm_Anagrafica::newConfiguration);
    newConfigAction_->setObjectName(QStringLiteral("NewConfig1"));
}

void TForm_Anagrafica::buildList()
{
    // The model asks the registry file for the damage of each installation through this callback;
    // refreshDamageMarks is called again whenever the current row moves.
    model_ = new MasterListModel(dm_.database(), this);
    model_->setDamageSource([this](RowId installation) { return dm_.registry().file().damageOf(installation); });
    list_ = new QTableView;
    list_->setObjectName(QStringLiteral("DBGrid1"));
    list_->setModel(model_);
    list_->setItemDelegate(new RegisterCellDelegate(list_));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on a key press or a click on an already selected cell. A double-click is not
    // a trigger, so it is handled below by moving focus to the name edit instead.
    list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::SelectedClicked);
    list_->verticalHeader()->hide();
    // The row height is the font height plus 8 px of padding.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 8);
    list_->setShowGrid(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette pal = list_->palette();
    pal.setColor(QPalette::Base, kGridBackground);
    list_->setPalette(pal);

    QHeaderView* header = list_->horizontalHeader();
    // Column widths are never stretched by the header: FixDBGridColumnsWidth sets them against the
    // viewport width.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    QFont hf = header->font();
    hf.setBold(true);
    header->setFont(hf);

    const QFontMetrics fm(font());
    // Column 0 has no minimum. Columns 1 and 2 are never narrower than their title plus 4 px (a
    // title 50 px wide gives 54), and columns 3 and 4 are never narrower than 16 px.
    minimumWidths_ = {0, fm.horizontalAdvance(MasterListModel::columnTitle(1)) + 4,
                      fm.horizontalAdvance(MasterListModel::columnTitle(2)) + 4, 16, 16};
    // These starting widths last only until the first fit, which runs on show and on every resize.
    const int initial[MasterListModel::ColumnCount] = {160, minimumWidths_[1], minimumWidths_[2], 60, 110};
    for (int c = 0; c < MasterListModel::ColumnCount; ++c)
        header->resizeSection(c, initial[c]);

    // With no rows the customer box is disabled, so focus moves to it only when the table has
    // rows.
    connect(list_, &QTableView::doubleClicked, this, [this] {
        if (rows() > 0)
            nameEdit_->setFocus();
    });
}

void TForm_Anagrafica::buildCustomerBox()
{
    customerBox_ = new QGroupBox;
    customerBox_->setObjectName(QStringLiteral("GroupBox1"));
    const Table& master = dm_.database().master();

    // The length limit is set only for a field size above zero, and the validator only for a
    // non-empty input pattern. When the field is missing from the master definition, neither is
    // set.
    auto makeEdit = [&](const QString& field, const QIcon& icon, const QString& name) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->addAction(icon, QLineEdit::LeadingPosition);
        if (const FieldDef* f = master.def().field(field)) {
            if (f->size > 0)
                edit->setMaxLength(f->size);
            if (!f->inputPattern.isEmpty())
                edit->setValidator(new QRegularExpressionValidator(QRegularExpression(f->inputPattern), edit));
        }
        // textEdited fires only for the user's own changes and not for setText, so reloading the
        // fields never writes back through this connection.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { writeField(field, text); });
        // Enter confirms what was typed; every keystroke is already in the row.
        connect(edit, &QLineEdit::returnPressed, this, [this, field, edit] { writeField(field, edit->text()); });
        return edit;
    };
    nameEdit_ = makeEdit(QStringLiteral("_NomeCliente"), customerIcon(), QStringLiteral("DBEdit1"));
    phoneEdit_ = makeEdit(QStringLiteral("_TelTelegestione"), remotePhoneIcon(), QStringLiteral("DBEdit2"));
    passwordEdit_ = makeEdit(QStringLiteral("_PswTeleGestione"), passwordIcon(), QStringLiteral("DBEdit3"));
    nameEdit_->setPlaceholderText(MasterListModel::columnTitle(MasterListModel::NameColumn));
    phoneEdit_->setPlaceholderText(MasterListModel::columnTitle(MasterListModel::RemotePhoneColumn));
    passwordEdit_->setPlaceholderText(MasterListModel::columnTitle(MasterListModel::RemotePasswordColumn));

    // QPlainTextEdit::textChanged also fires on setPlainText, so the loading_ check is what keeps
    // loadCustomerFields from writing each loaded memo back into the row.
    auto makeMemo = [&](const QString& title, const QString& field, const QString& name) {
        auto* box = new QGroupBox(title);
        auto* memo = new QPlainTextEdit;
        memo->setObjectName(name);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(memo);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, field, memo] {
            if (!loading_)
                writeField(field, memo->toPlainText());
        });
        // The group box goes into the memo splitter, and the memo itself is kept for loading and
        // writing.
        return std::pair{box, memo};
    };
    auto [addressBox, address] = makeMemo(QStringLiteral("Kliento Adresas"), QStringLiteral("_IndirizzoCliente"),
                                          QStringLiteral("DBMemo1"));
    auto [notesBox, notes] = makeMemo(QStringLiteral("Pastabos"), QStringLiteral("_Nota"), QStringLiteral("DBMemo2"));
    addressMemo_ = address;
    notesMemo_ = notes;

    memoSplitter_ = new QSplitter(Qt::Horizontal);
    memoSplitter_->setObjectName(QStringLiteral("Splitter2"));
    memoSplitter_->addWidget(addressBox);
    memoSplitter_->addWidget(notesBox);
    memoSplitter_->setChildrenCollapsible(false);
    connect(memoSplitter_, &QSplitter::splitterMoved, this, &TForm_Anagrafica::FixDBGridColumnsWidth);

    auto* edits = new QVBoxLayout;
    edits->addWidget(nameEdit_);
    edits->addWidget(phoneEdit_);
    edits->addWidget(passwordEdit_);
    edits->addStretch();
    auto* layout = new QHBoxLayout(customerBox_);
    // The edits column takes two sevenths of the box's width and the memo splitter takes five
    // sevenths.
    layout->addLayout(edits, 2);
    layout->addWidget(memoSplitter_, 5);
}

void TForm_Anagrafica::connectData()
{
    Database& db = dm_.database();
    // Every database signal below is shared by all tables, so each handler first checks that it
    // concerns this master table.
    Table* master = &db.master();
    connect(&db, &Database::currentChanged, this, [this, master](Table* t, int pos) {
        if (t == master) {
            onCurrentChanged(pos);
            // Moving reads the installation, which may turn out damaged.
            model_->refreshDamageMarks();
        }
    });
    // Only a change in the current row reloads the fields. While writeField holds loading_, the
    // change it caused is ignored, so the field being typed in is not overwritten.
    connect(&db, &Database::valueChanged, this, [this, master](Table* t, int pos, int) {
        if (t == master && !loading_ && pos == master->current())
            loadCustomerFields();
    });
    // The model resets first (it connected earlier); then the selection and fields follow.
    connect(&db, &Database::viewReset, this, [this, master](Table* t) {
        // During a bulk operation each reset is skipped, and bulkFinished syncs the selection and
        // fields once at the end.
        if (t == master && !dm_.database().inBulk())
            onCurrentChanged(master->current());
    });
    connect(&db, &Database::bulkFinished, this, [this, master] { onCurrentChanged(master->current()); });
    // A row picked in the view moves the table's current row. selecting_ is set while
    // selectCurrentRow moves the view, and together with the same-row check this stops the two
    // from feeding each other.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, master](const QModelIndex& current) {
                if (!selecting_ && current.isValid() && current.row() != master->current())
                    master->setCurrent(current.row());
            });
}

// The result is null when no editor host has been set, and every caller checks for that.
QWidget* TForm_Anagrafica::mainWindow() const
{
    return editor_ ? editor_->editorWindow() : nullptr;
}

int TForm_Anagrafica::rows() const
{
    return dm_.database().master().count();
}

// The old chooser's signals to this window are cut first, so a replaced chooser can no longer call
// back. A null chooser leaves none connected, and createInstallation then only restores the button
// states.
void TForm_Anagrafica::setChooser(TTypeCentral* chooser)
{
    if (chooser_)
        disconnect(chooser_, nullptr, this, nullptr);
    chooser_ = chooser;
    if (!chooser_)
        return;
    connect(chooser_, &TTypeCentral::modelChosen, this, &TForm_Anagrafica::chooserAccepted);
    connect(chooser_, &TTypeCentral::cancelled, this, &TForm_Anagrafica::chooserCancelled);
}

void TForm_Anagrafica::setButtons(bool create, bool remove, bool open)
{
    newButton_->setEnabled(create);
    deleteButton_->setEnabled(remove);
    openButton_->setEnabled(open);
}

void TForm_Anagrafica::setCustomerBoxEnabled(bool on)
{
    customerBox_->setEnabled(on);
}

// There are three states. With a closed database only NAUJAS is enabled. With rows, delete, open
// and the customer box are on and NAUJAS keeps its state. With an open but empty table they are
// off, and NAUJAS is switched on only when onCreation is true.
void TForm_Anagrafica::updateEnableStates(bool onCreation)
{
    if (!dm_.isOpen()) {
        deleteButton_->setEnabled(false);
        newButton_->setEnabled(true);
        openButton_->setEnabled(false);
        setCustomerBoxEnabled(false);
    } else if (rows() > 0) {
        deleteButton_->setEnabled(true);
        openButton_->setEnabled(true);
        setCustomerBoxEnabled(true);
    } else {
        deleteButton_->setEnabled(false);
        openButton_->setEnabled(false);
        setCustomerBoxEnabled(false);
        if (onCreation)
            newButton_->setEnabled(true);
    }
}

// A spontaneous show comes from the window system, as on restore after minimizing, and skips the
// rest. Only show() calls disable the main window, re-centre, refit and start the refresh timer.
// For example, an area centred at (960,540) and a 780×500 window give a position of (570,290).
void TForm_Anagrafica::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    QWidget* main = mainWindow();
    if (main) {
        setWindowTitle(main->windowTitle());
        main->setEnabled(false);
    }
    // Centred on the main window, or on the screen while the main window is hidden.
    QRect area;
    if (main && main->isVisible())
        area = main->frameGeometry();
    else if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    updateEnableStates();
    FixDBGridColumnsWidth();
    // The timer is created once, on the first show of a shared register, and keeps running;
    // refreshList ignores its ticks while this window is hidden.
    if (!refreshTimer_ && dm_.registry().isShared()) {
        refreshTimer_ = new QTimer(this);
        refreshTimer_->setInterval(kListRefreshMs);
        connect(refreshTimer_, &QTimer::timeout, this, &TForm_Anagrafica::refreshList);
        refreshTimer_->start();
    }
}

// A failed re-read is only logged, and the list keeps what it showed before.
void TForm_Anagrafica::refreshList()
{
    Register& reg = dm_.registry();
    if (!isVisible() || !reg.isShared())
        return;
    if (!reg.refreshList())
        qCWarning(lcRegisterWindow) << "the list could not be read again:" << reg.file().errorText();
}

// Coming back to this window also reads a shared list again, without waiting for the timer.
void TForm_Anagrafica::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshList();
}

void TForm_Anagrafica::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FixDBGridColumnsWidth();
}

// Closing never simply closes. With an open database that has rows, it opens the current
// installation instead, and this window hides for the editor. Otherwise the user is asked. On "no"
// the window stays; on "yes" the main window is closed and the exit is requested.
void TForm_Anagrafica::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (dm_.isOpen() && rows() > 0) {
        openInstallation();
        return;
    }
    if (!prompter().ask(this, kExitQuestionText, Prompter::Buttons::YesNo))
        return;
    event->accept();
    // Closing the main window saves and ends the program.
    if (QWidget* main = mainWindow())
        main->close();
    emit exitRequested();
}

// The window first hides the main window and turns all controls off. A chooser choice of 1 or more
// creates that model behind the wait window and clears the choice, so the next NAUJAS shows the
// chooser again. Without a choice, the chooser is shown and this window disabled until
// chooserAccepted or chooserCancelled runs.
void TForm_Anagrafica::createInstallation()
{
    commitListEditor();
    if (!dm_.isOpen())
        return;
    if (QWidget* main = mainWindow())
        main->hide();
    setButtons(false, false, false);
    setCustomerBoxEnabled(false);

    if (chooser_ && chooser_->choice() >= 1) {
        repaint();
        WaitWindow::show(this, kConfiguringText);
        const int model = chooser_->choice();
        const int pos = dm_.registry().createInstallation(model);
        WaitWindow::close();
        chooser_->clearChoice();
        // A failed creation is only logged; the enable states below follow the row count either
        // way.
        if (pos < 0)
            qCWarning(lcRegisterWindow) << "installation of model" << model << "not created"
                                        << dm_.registry().errorText();
    } else if (chooser_) {
        setEnabled(false);
        chooser_->setTitleSource(mainWindow() ? mainWindow() : this);
        chooser_->show();
        chooser_->raise();
        chooser_->activateWindow();
    } else {
        updateEnableStates(true);
        return;
    }

    // The buttons stay off here. When the chooser was shown, its accept or cancel handler turns
    // them back on.
    if (rows() == 0) {
        deleteButton_->setEnabled(false);
        openButton_->setEnabled(false);
        setCustomerBoxEnabled(false);
    } else {
        setCustomerBoxEnabled(true);
    }
}

// Re-enters createInstallation, which creates the installation only when the chooser then holds a
// choice of 1 or more. Afterwards all three buttons are enabled whatever the row count.
void TForm_Anagrafica::chooserAccepted()
{
    createInstallation();
    if (QWidget* main = mainWindow())
        main->show();
    setEnabled(true);
    setButtons(true, true, true);
    bringToFront();
}

// Cancelling restores the state the row count allows: with no rows only NAUJAS is enabled and the
// main window stays hidden.
void TForm_Anagrafica::chooserCancelled()
{
    setEnabled(true);
    if (rows() > 0) {
        setButtons(true, true, true);
        if (QWidget* main = mainWindow())
            main->show();
    } else {
        setButtons(true, false, false);
        if (QWidget* main = mainWindow())
            main->hide();
    }
    bringToFront();
}

// The current row is deleted only after confirmation, behind the wait window. Afterwards the state
// follows the row count, whether the deletion succeeded, failed or was declined: an empty table
// hides the main window and leaves only NAUJAS enabled.
void TForm_Anagrafica::deleteInstallation()
{
    commitListEditor();
    setButtons(false, false, false);
    setCustomerBoxEnabled(false);
    QWidget* main = mainWindow();

    if (rows() == 0) {
        prompter().message(this, kNoInstallationText, Prompter::Kind::Warning);
    } else if (prompter().ask(this, kDeleteQuestionText, Prompter::Buttons::YesCancel)) {
        if (main)
            main->hide();
        WaitWindow::show(this, kWaitText);
        const bool ok = dm_.registry().deleteInstallation(dm_.database().master().current());
        WaitWindow::close();
        if (!ok)
            showError();
    }

    if (rows() == 0) {
        if (main)
            main->hide();
        setButtons(true, false, false);
        setCustomerBoxEnabled(false);
    } else {
        if (main)
            main->show();
        setButtons(true, true, true);
        setCustomerBoxEnabled(true);
    }
    bringToFront();
    list_->setFocus();
}

// A read-only reason is shown in preference to a taken-over note, which is shown only when there
// is no reason. The installation is applied to the editor before hideForEditor shows the main
// window, and the editor is laid out after it is shown.
void TForm_Anagrafica::openInstallation()
{
    commitListEditor();
    Table& master = dm_.database().master();
    const int pos = master.current();
    // An imported file without installations can leave "GERAI" enabled: there is nothing to open.
    if (pos < 0) {
        prompter().message(this, kNoInstallationText, Prompter::Kind::Warning);
        return;
    }
    if (!dm_.registry().openInstallation(pos)) {
        showError();
        return;
    }
    // On a server someone else may have it open: say who before the editor shows it.
    if (const QString why = dm_.registry().readOnlyReason(master.current()); !why.isEmpty())
        prompter().message(this, kInstallationReadOnlyText + QLatin1Char('\n') + why, Prompter::Kind::Warning);
    else if (const QString note = dm_.registry().takeTakenOverNote(); !note.isEmpty())
        prompter().message(this, note, Prompter::Kind::Information);
    // The model number is read from the current row's _TipoCentrale text and passed both to
    // adaptationFor and to the installationOpened signal.
    const int model = ModelIndex(master.text(master.current(), u"_TipoCentrale"));
    if (editor_)
        editor_->applyInstallation(adaptationFor(model));
    hideForEditor();
    if (editor_)
        editor_->relayoutEditor();
    emit installationOpened(model);
    newButton_->setEnabled(true);
}

// With caption C, version V, customer N and model M, the title is "C V   (N)  M". Without a
// current row it ends in "()  ".
QString TForm_Anagrafica::editorTitle() const
{
    const Table& master = dm_.database().master();
    const int cur = master.current();
    const QString name = cur >= 0 ? master.text(cur, u"_NomeCliente") : QString();
    const QString model = cur >= 0 ? master.text(cur, u"_TipoCentrale") : QString();
    return programCaption() + QLatin1Char(' ') + versionText() + QStringLiteral("   (") + name +
           QStringLiteral(")  ") + model;
}

void TForm_Anagrafica::bringToFront()
{
    // Staying on top is only a hint to the window manager; the main window just shown must not cover it.
    raise();
    activateWindow();
}

// This re-enables the main window, which showEvent disabled, and titles it with the opened row.
void TForm_Anagrafica::hideForEditor()
{
    hide();
    if (QWidget* main = mainWindow()) {
        main->show();
        main->setEnabled(true);
        main->setWindowTitle(editorTitle());
        main->raise();
        main->activateWindow();
    }
}

// An empty path gives false without asking the file system, and a directory at that path also
// gives false.
bool TForm_Anagrafica::databaseFileExists() const
{
    const QString path = dm_.registry().databasePath();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void TForm_Anagrafica::showDatabasePath()
{
    if (editor_)
        editor_->showDatabasePath(dm_.registry().databasePath());
}

// An empty error text shows nothing, so a failure without text stays silent.
void TForm_Anagrafica::showError()
{
    const QString text = dm_.registry().errorText();
    if (!text.isEmpty())
        prompter().message(this, text, Prompter::Kind::Error);
}

// Each file action and button calls this first, so a cell still being edited in the list reaches
// the table before the save, delete or open. Without an open cell editor it does nothing.
void TForm_Anagrafica::commitListEditor()
{
    QWidget* editor = list_ ? list_->indexWidget(list_->currentIndex()) : nullptr;
    if (!editor)
        return;
    // As Enter would: the view stores the text through the model and closes the editor.
    emit list_->itemDelegate()->commitData(editor);
    emit list_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The chosen name gets the .cds suffix and an absolute path. The current file is saved first. Only
// when the target differs are the export and re-import done; the && stops the import when the
// export fails, and choosing the current file again only saves.
void TForm_Anagrafica::saveAs()
{
    commitListEditor();
    if (!databaseFileExists())
        return;
    Register& reg = dm_.registry();
    const QString current = reg.databasePath();
    const QString chosen = prompter().saveFileName(this, kSaveAsTitle, current, kCdsFilter);
    if (!chosen.isEmpty()) {
        // Saves the edits, then goes on in a copy under the chosen name.
        const QString target = QFileInfo(Register::withCdsSuffix(chosen)).absoluteFilePath();
        bool ok = reg.save();
        if (ok && target != QFileInfo(current).absoluteFilePath())
            ok = reg.exportDatabase(target) && reg.importDatabase(target);
        if (!ok)
            showError();
        else if (reg.mergedLastSave())
            prompter().message(this, kFileChangedText, Prompter::Kind::Warning);
    }
    showDatabasePath();
}

// On success the buttons are enabled only when the imported file has rows; an empty import leaves
// them as they were.
void TForm_Anagrafica::importDatabase()
{
    commitListEditor();
    Register& reg = dm_.registry();
    const QString path = prompter().openFileName(this, kImportTitle, kCdsFilter);
    if (!path.isEmpty()) {
        if (reg.importDatabase(path)) {
            if (rows() > 0)
                setButtons(true, true, true);
        } else {
            // The current database stays open and usable; only the message tells of the refusal.
            prompter().message(this, reg.errorText().isEmpty() ? kImportMismatchText : reg.errorText(),
                               Prompter::Kind::Error);
        }
    }
    showDatabasePath();
}

// Unlike saveAs, the copy is not re-imported, so work continues in the current file.
void TForm_Anagrafica::exportDatabase()
{
    commitListEditor();
    if (!databaseFileExists())
        return;
    Register& reg = dm_.registry();
    const QString chosen = prompter().saveFileName(this, kSaveAsTitle, reg.databasePath(), kCdsFilter);
    if (chosen.isEmpty())
        return;
    if (!reg.exportDatabase(chosen))
        showError();
}

// The main window is hidden first, and the states are then reset as for an empty table.
// updateEnableStates(true) keeps NAUJAS available.
void TForm_Anagrafica::newConfiguration()
{
    commitListEditor();
    const QString chosen = prompter().saveFileName(this, kSaveAsTitle, kCdsFilter, kCdsFilter);
    if (chosen.isEmpty())
        return;
    if (QWidget* main = mainWindow())
        main->hide();
    if (!dm_.registry().newConfiguration(chosen))
        showError();
    showDatabasePath();
    updateEnableStates(true);
    bringToFront();
    list_->setFocus();
}

// The current widths are fitted in place against the viewport width and the minimums, allowing for
// the grid lines and the vertical header. Only sections whose width changed are resized. The guard
// covers calls made before the list exists.
void TForm_Anagrafica::FixDBGridColumnsWidth()
{
    if (!list_)
        return;
    QHeaderView* header = list_->horizontalHeader();
    std::vector<int> widths;
    for (int c = 0; c < MasterListModel::ColumnCount; ++c)
        widths.push_back(header->sectionSize(c));
    fitColumnWidths(widths, minimumWidths_, list_->viewport()->width(), list_->showGrid(),
                    list_->verticalHeader()->isVisible());
    for (int c = 0; c < MasterListModel::ColumnCount; ++c)
        if (header->sectionSize(c) != widths[size_t(c)])
            header->resizeSection(c, widths[size_t(c)]);
}

// Values are set only when they differ, which spares the cursor and undo state of a field already
// showing them. loading_ stays set across all five fields, and with no current row every field is
// cleared.
void TForm_Anagrafica::loadCustomerFields()
{
    const Table& master = dm_.database().master();
    const int cur = master.current();
    auto text = [&](const char16_t* field) { return cur >= 0 ? master.text(cur, field) : QString(); };
    loading_ = true;
    auto setEdit = [](QLineEdit* e, const QString& t) {
        if (e->text() != t)
            e->setText(t);
    };
    auto setMemo = [](QPlainTextEdit* m, const QString& t) {
        if (m->toPlainText() != t)
            m->setPlainText(t);
    };
    setEdit(nameEdit_, text(u"_NomeCliente"));
    setEdit(phoneEdit_, text(u"_TelTelegestione"));
    setEdit(passwordEdit_, text(u"_PswTeleGestione"));
    setMemo(addressMemo_, text(u"_IndirizzoCliente"));
    setMemo(notesMemo_, text(u"_Nota"));
    loading_ = false;
}

// Nothing is written without a current row, during a load, or when the text is unchanged; for that
// last reason, Enter after typing writes nothing again.
void TForm_Anagrafica::writeField(const QString& field, const QString& text)
{
    Table& master = dm_.database().master();
    const int cur = master.current();
    if (cur < 0 || loading_ || master.text(cur, field) == text)
        return;
    loading_ = true; // the row's change signal must not rewrite the field being typed in
    editValue(master, cur, master.requireField(field), text);
    loading_ = false;
}

// The position passed in is not used: the current row is read from the table again.
void TForm_Anagrafica::onCurrentChanged(int)
{
    loadCustomerFields();
    selectCurrentRow();
}

// The current column is kept, and with no current index max() turns -1 into column 0. The row is
// range-checked against the model's count, and anything out of range clears the selection.
void TForm_Anagrafica::selectCurrentRow()
{
    const int cur = dm_.database().master().current();
    selecting_ = true;
    if (cur >= 0 && cur < model_->rowCount()) {
        const int column = std::max(0, list_->currentIndex().column());
        list_->setCurrentIndex(model_->index(cur, column));
        list_->selectRow(cur);
    } else {
        list_->clearSelection();
    }
    selecting_ = false;
}

} // namespace qor
