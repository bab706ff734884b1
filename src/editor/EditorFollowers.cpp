/*
 * Keeps the editor window's side panels, captions and masks in step with the database and its
 * grids. installEditorFollowers runs each follower once; each one reads its tables and widgets
 * from the form and connects lambdas to Database signals or grid clicks. The lambdas capture raw
 * pointers to those tables and widgets, and the form is the context object of every connection.
 * follow() is the shared helper: it re-runs an update on value, reset and current-row changes of
 * the tables it watches and after any bulk change, and it runs that update once at install.
 * eventTarget maps an event log entry to the page and record it names.
 */
#include "editor/EditorFollowers.h"

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/Table.h"
#include "editor/BoundControls.h"
#include "editor/DataGrid.h"
#include "editor/GridEditing.h"
#include "editor/ObjectNames.h"
#include "editor/TForm6.h"
#include "editor/TableModel.h"
#include "editor/WiringDiagrams.h"
#include "transfer/TransferEngine.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace qor
{

// Codes 1, 2 and 36 keep the argument as the position, while the input and user codes subtract
// one: code 3 with argument 5 gives the inputs page, CDSet_Ingressi and position 4. A code in no
// list gives the default target, whose page is -1.
EventTarget eventTarget(int code, int arg)
{
    auto in = [code](std::initializer_list<int> codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    if (in({1, 2, 36}))
        return {TForm6::PageAreas, u"CDSet_Parziali", arg};
    if (in({3, 10, 14, 17, 18, 20, 24, 35}))
        return {TForm6::PageInputs, u"CDSet_Ingressi", arg - 1};
    if (in({9, 21, 22, 28, 29, 30, 38}))
        return {TForm6::PageUsers, u"CDSet_Utenti", arg - 1};
    if (in({13, 23}))
        return {TForm6::PageMisc, nullptr, -1};
    if (in({15, 16, 19, 25, 26, 27, 31, 32, 33, 34, 46, 47}))
        return {TForm6::PageModules, nullptr, -1};
    // An argument of 0 names no device, so only the page changes. Argument 3 makes position 2 of
    // CDSet_DeviceRadio current.
    if (in({48, 49, 50, 51}))
        return {TForm6::PageWireless, arg != 0 ? u"CDSet_DeviceRadio" : nullptr, arg != 0 ? arg - 1 : -1};
    return {};
}

namespace
{

// Runs `update` whenever one of the tables changes a value, its rows or its current row.
template <typename F> void follow(TForm6& form, std::initializer_list<Table*> tables, F update)
{
    Database& db = form.database();
    // The list is copied because an initializer_list's array ends with this call, while the
    // lambdas below keep running for the form's life.
    const QVector<Table*> watched(tables);
    auto touches = [watched](Table* t) { return watched.contains(t); };
    QObject::connect(&db, &Database::valueChanged, &form, [=](Table* t, int, int) {
        if (touches(t))
            update();
    });
    QObject::connect(&db, &Database::viewReset, &form, [=](Table* t) {
        if (touches(t))
            update();
    });
    QObject::connect(&db, &Database::currentChanged, &form, [=](Table* t, int) {
        if (touches(t))
            update();
    });
    // bulkFinished carries no table, so the update runs after every bulk change whichever tables
    // it touched.
    QObject::connect(&db, &Database::bulkFinished, &form, update);
    // The first run makes the widgets match the current rows before any signal arrives.
    update();
}

void followWiring(TForm6& form)
{
    Database& db = form.database();
    Table& inputs = db.table(u"CDSet_Ingressi");
    WiringView* view = form.pages().inputs.wiring;
    QGroupBox* box = form.pages().inputs.wiringBox;
    Database* d = &db;
    Table* in = &inputs;
    // The master and expansion tables are watched as well, because the labels depend on the panel
    // model and on whether input expansion is on.
    follow(form, {in, &db.table(u"CDSet_ExpIngressi"), &db.master()}, [d, in, view, box] {
        const int pos = in->current();
        // With no current input, the diagram and the title keep what they last showed.
        if (pos < 0)
            return;
        const int type = inputTypePosition(in->text(pos, u"_TipoIngresso"));
        const int model = ModelIndex(d->master().currentValue(u"_TipoCentrale").toString());
        // pos + 1 is the input's number, so position 0 is drawn as input 1.
        view->showDiagram(type, wiringLabels(type, pos + 1, ModelProfile::forModel(model).BoardInputs,
                                             InputExpansionEnabled(*d)));
        QStringList parts{in->text(pos, u"_Nome")};
        for (int n = 1; n <= 4; ++n)
            parts << in->text(pos, QStringLiteral("_Msg%1").arg(n));
        // Name and the four messages are joined by two spaces; empty messages still add their
        // separators.
        box->setTitle(parts.join(QStringLiteral("  ")));
    });
}

void followDevice868(TForm6& form)
{
    Database& db = form.database();
    Table* devices = &db.table(u"CDSet_DeviceRadio800");
    const WirelessPage& wireless = form.pages().wireless;
    QStackedWidget* stack = wireless.device868Panels;
    QGroupBox* box = wireless.device868Box;
    // The field indexes are looked up once, so the valueChanged filter below can compare plain
    // ints.
    const int typeField = devices->requireField(u"_Tipo");
    const int nameField = devices->requireField(u"_Nome");
    auto show = [devices, stack, box] {
        const int pos = devices->current();
        const int type = pos >= 0 ? devices->intValue(pos, u"_Tipo") : 0;
        // Types 1 to 9 pick the panel of the same index. Anything else, including no current row
        // (type 0), shows panel 0; type 12 also shows panel 0.
        stack->setCurrentIndex(type >= 1 && type <= 9 ? type : 0);
        box->setTitle(pos >= 0
                          ? devices->text(pos, u"_Nome") + QStringLiteral("  ") + devices->text(pos, u"_ID")
                          : QString());
    };
    // The row the user focuses, and a new type or name of that row.
    QObject::connect(&db, &Database::currentChanged, &form, [devices, show](Table* t, int) {
        if (t == devices)
            show();
    });
    // A value change refreshes the panel only when it hits the current device's type or name.
    QObject::connect(&db, &Database::valueChanged, &form,
                     [devices, show, typeField, nameField](Table* t, int pos, int f) {
                         if (t == devices && pos == devices->current() && (f == typeField || f == nameField))
                             show();
                     });
    // A click in any of the three sub-tab grids re-runs show, whether or not the current row
    // moved.
    for (DataGrid* g : wireless.grids868)
        QObject::connect(g, &QAbstractItemView::clicked, &form, show);
}

void followTimers(TForm6& form)
{
    Database& db = form.database();
    Table* days = &db.table(u"CDSet_Time_Day");
    Table* timers = &db.table(u"CDSet_Time_Timers");
    QGroupBox* timersBox = form.pages().timers.timersBox;
    QGroupBox* actionsBox = form.pages().timers.actionsBox;
    // Shared so that the remembered timer row outlives this function and lives as long as the
    // connection.
    auto remembered = std::make_shared<int>(-1);
    QObject::connect(&db, &Database::currentChanged, &form,
                     [days, timers, remembered, timersBox, actionsBox](Table* t, int pos) {
                         if (t == timers && pos >= 0) {
                             actionsBox->setTitle(timers->text(pos, u"_Nome"));
                             *remembered = pos;
                         } else if (t == days && pos >= 0) {
                             // Another day keeps the timer that was chosen.
                             if (*remembered >= 0 && *remembered < timers->count())
                                 timers->setCurrent(*remembered);
                             timersBox->setTitle(days->text(pos, u"_Nome"));
                         }
                     });
    DataGrid* g = form.pages().timers.days;
    QObject::connect(g, &QAbstractItemView::clicked, &form, [days, g, timersBox] {
        const int current = days->current();
        QString caption;
        // Each selected day's name is followed by '-', so two selected days A and B give "A-B-".
        for (int pos : g->selectedPositions())
            caption += days->text(pos, u"_Nome") + QLatin1Char('-');
        timersBox->setTitle(caption);
        // The days table's current row is set back to the position read before the loop.
        days->setCurrent(current);
    });
}

void followEventLog(TForm6& form)
{
    DataGrid* log = form.pages().events.log;
    QObject::connect(log, &QAbstractItemView::clicked, &form, [&form, log](const QModelIndex& index) {
        // The jump works only while Action16 is checked and no transfer is running.
        if (!form.action(QStringLiteral("Action16"))->isChecked() || form.engine().running())
            return;
        Table& events = log->tableModel()->table();
        // tablePos maps the view row to the table position, which is negative when the row maps to
        // none.
        const int pos = log->tablePos(index.row());
        if (pos < 0)
            return;
        const EventTarget target =
            eventTarget(events.intValue(pos, u"_IDEvento"), events.intValue(pos, u"_Arg"));
        if (target.page < 0)
            return;
        QTabWidget* pages = form.PageControl();
        pages->setCurrentIndex(target.page);
        TForm6::highlightActiveTab(pages);
        // Targets without a table (the misc and modules pages) only switch the page.
        if (target.table && target.position >= 0)
            form.database().table(target.table).setCurrent(target.position);
    });
}

void followUserCodes(TForm6& form)
{
    DataGrid* users = form.pages().users.users;
    QLineEdit* installer = form.pages().users.installerCode;
    // The installer code's mask follows the code length (and focusing the code column). The mask
    // only rules typing: the edit then shows the stored code again, and nothing is stored unless
    // the user types.
    auto apply = [installer](const QString& mask) {
        // An unchanged mask returns at once, so the binding is not refreshed again on every
        // signal.
        if (installer->inputMask() == mask)
            return;
        installer->setValidator(nullptr); // the mask says which characters go where
        installer->setInputMask(mask);
        // After the mask changes, the binding reloads the stored code into the edit.
        if (auto* binding = installer->findChild<FieldBinding*>())
            binding->refresh();
    };
    Database& db = form.database();
    Table* lengths = &db.table(u"CDSet_ParVari");
    follow(form, {lengths, &db.master()}, [lengths, apply] {
        const int pos = lengths->current();
        if (pos < 0)
            return;
        // A length of 1 gives a four-digit mask and any other value a six-digit one; in Qt mask
        // syntax 9 is a required digit and _ the blank character.
        apply(lengths->intValue(pos, u"_Lunghezza_codici") == 1 ? QStringLiteral("9999;_")
                                                                : QStringLiteral("999999;_"));
    });
    // Focusing a cell of the _Codice column applies the mask the model gives for that cell.
    QObject::connect(users->selectionModel(), &QItemSelectionModel::currentChanged, &form,
                     [apply](const QModelIndex& current) {
                         if (current.isValid() &&
                             current.data(TableModel::FieldRole).toString() == u"_Codice")
                             apply(current.data(TableModel::InputMaskRole).toString());
                     });
}

void titleClicksFitColumns(TForm6& form)
{
    namespace n = objectName;
    // form.grid returns null for a grid this window lacks, and such names are skipped.
    for (QLatin1StringView name :
         {n::UsersGrid, n::InputMessagesGrid, n::InputFunctionsGrid, n::InputPhonesGrid, n::InputAreasGrid,
          n::InputAdaptationGrid, n::OutputMessagesGrid, n::OutputFunctionsGrid, n::OutputPhonesGrid,
          n::OutputListGrid, n::ContactIdNumbersGrid, n::ContactIdEventsGrid, n::TimerDaysGrid, n::TimersGrid,
          n::TimerExclusionsGrid, n::TimerUsersGrid, n::TimerAreasGrid, n::TimerOutputsGrid})
        if (DataGrid* g = form.grid(name)) {
            // Header sections must be clickable for sectionClicked to fire; the grid is the
            // context, so the link ends with the grid.
            g->horizontalHeader()->setSectionsClickable(true);
            QObject::connect(g->horizontalHeader(), &QHeaderView::sectionClicked, g,
                             &DataGrid::FitGridColumns);
        }
}

} // namespace

// Each follower connects its signals anew, so a second install would run every update twice.
void installEditorFollowers(TForm6& form)
{
    followWiring(form);
    followDevice868(form);
    followTimers(form);
    followEventLog(form);
    followUserCodes(form);
    titleClicksFitColumns(form);
}

} // namespace qor
