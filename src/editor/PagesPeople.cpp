// Pages of users, inputs, outputs, modules and phones.

#include "data/Table.h"
#include "editor/DataGrid.h"
#include "editor/ObjectNames.h"
#include "editor/PageKit.h"
#include "editor/TForm6.h"
#include "editor/TextCatalogue.h"
#include "editor/WiringDiagrams.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Wraps a widget in a plain container whose layout leaves a 4-pixel border on every side, so a
// grid placed in a tab does not touch the tab frame. The layout reparents content to the new
// widget, and the caller owns the container, here through addTab.
QWidget* withMargins(QWidget* content)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(content);
    return w;
}

} // namespace

// A column of the add and remove buttons between two link grids.
QWidget* linkButtons(PageKit& kit, const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    // The stretches above and below the buttons keep them centred vertically between the two grids
    // at any height.
    l->addStretch();
    // Each button takes its icon, text and enabled state from the form's action of that name
    // through setDefaultAction. Every panel built with this function therefore triggers the same
    // two actions.
    for (const char* a : {"Action2", "Action3"}) {
        auto* b = new QToolButton;
        b->setDefaultAction(kit.form.action(QString::fromLatin1(a)));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        l->addWidget(b);
    }
    l->addStretch();
    return w;
}

// Builds the users grid over CDSet_Utenti, with the code length choice and the installer code
// below it. The grid and the code edit are returned alongside the page so the caller can reach
// them without a search by object name.
UsersPage buildUsersPage(PageKit& kit)
{
    QVector<GridColumn> cols{{QStringLiteral("_Nome"), {}, 120},
                             {QStringLiteral("_Codice"), {}, 60},
                             {QStringLiteral("_TipolUtenti"), {}, 140}};
    // The range 1..8 and the caption count 8 are passed separately, so change them together. With
    // the three fixed columns, the listed widths add up to 120+60+140 + 8×50 + 4×50 = 920 pixels.
    cols += PageKit::numberedColumns(QStringLiteral("_Pz"), 1, 8, catalogue::numbered({}, 8, QStringLiteral(" SRITIS")), 50);
    cols += PageKit::numberedColumns(QStringLiteral("_Grp"), 1, 4, catalogue::numbered(QStringLiteral("Grupe "), 4), 50);
    // multiSelect lets several users be picked at once.
    DataGrid* users = kit.grid(objectName::UsersGrid, QStringLiteral("CDSet_Utenti"), cols, {.multiSelect = true});

    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    // The box's own frame is the page's border: every pixel of width goes to the columns.
    l->setContentsMargins(1, 4, 1, 4);
    // Stretch 1 gives the grid all the height the bottom row does not need.
    l->addWidget(kit.boxed(QStringLiteral("GroupBoxUsers"), QStringLiteral("VARTOTOJAI"), users), 1);

    auto* bottom = new QHBoxLayout;
    // The radio group is bound to a field of the parVari table rather than to the users table, so
    // it holds one value for the whole configuration.
    QGroupBox* length =
        kit.focusReleasingRadio(objectName::CodeLengthRadio, QStringLiteral("KODO ILGIS"), kit.parVari(),
                                QStringLiteral("_Lunghezza_codici"), catalogue::codeLengthItems(), 2);
    bottom->addWidget(length);
    QGroupBox* installer = kit.box(QStringLiteral("GroupBoxInstallerCode"), QStringLiteral("INZINIERIAUS KODAS"));
    auto* il = new QVBoxLayout(installer);
    // Bound to the master table, so the edit follows the master row under the cursor. Its width is
    // capped so it does not widen with the window.
    QLineEdit* code = kit.edit(objectName::InstallerCodeEdit, kit.master(), QStringLiteral("_PswInstallatore"));
    code->setMaximumWidth(120);
    il->addWidget(code);
    bottom->addWidget(installer);
    // The trailing stretch keeps both boxes at the left, each at its natural width.
    bottom->addStretch();
    l->addLayout(bottom);
    // The returned pointers belong to widgets that are now children of page, so they live as long
    // as the page does.
    return {.content = page, .users = users, .installerCode = code};
}

// Builds a tab widget of five grids, four of them over CDSet_Ingressi and one over
// CDSet_Adattamento. The tabs are added with empty titles, and nothing in this function sets them.
InputsPage buildInputsPage(PageKit& kit)
{
    const QString t = QStringLiteral("CDSet_Ingressi");
    const GridOptions multi{.multiSelect = true};
    const GridColumn name{QStringLiteral("_Nome"), {}, 120};
    QTabWidget* tabs = kit.tabs(objectName::InputsTabs);

    QVector<GridColumn> messages{name};
    messages += PageKit::numberedColumns(QStringLiteral("_Msg"), 1, 4, catalogue::numbered(QStringLiteral("PAVADINIMAS "), 4), 200);
    // Called on the message columns before the grid is built from them.
    kit.offerVocabulary(messages);
    tabs->addTab(withMargins(kit.grid(objectName::InputMessagesGrid, t, messages, multi)), QString());

    // The lambdas below capture the form's lists, not a copy of them. Each call returns the list
    // as it is at that moment, so the form's EditorLists must outlive the grid.
    EditorLists& lists = kit.form.editorLists();
    QVector<GridColumn> functions{name,
                                  {QStringLiteral("_FuncIngresso"), {}, 120},
                                  {QStringLiteral("_TipoIngresso"), {}, 110},
                                  {QStringLiteral("_AttSirIngresso"), {}, 80},
                                  {QStringLiteral("_TimeInIngresso"), {}, 95},
                                  {QStringLiteral("_ImpulsiIngresso"), {}, 70},
                                  {QStringLiteral("_CicliEsclusione"), {}, 85},
                                  {QStringLiteral("_TipoNc"), {}, 85},
                                  {QStringLiteral("_Test"), {}, 55},
                                  {QStringLiteral("_BloccoEx"), {}, 105},
                                  {QStringLiteral("_AutoEx"), {}, 75},
                                  {QStringLiteral("_BuzzTast"), {}, 60},
                                  {QStringLiteral("_Reinclusion"), {}, 95}};
    // The indexes count from the name column at 0, so 4, 5 and 6 are _TimeInIngresso,
    // _ImpulsiIngresso and _CicliEsclusione. Adding or removing a column before them shifts these
    // indexes.
    functions[4].choiceSource = [&lists] { return lists.EntryTimeList; };
    functions[5].choiceSource = [&lists] { return lists.PulseCountList; };
    functions[6].choiceSource = [&lists] { return lists.ExclusionCycleList; };
    auto* fpage = new QWidget;
    auto* fl = new QVBoxLayout(fpage);
    fl->setContentsMargins(4, 4, 4, 4);
    // The grid sits above the wiring diagram. Stretch factors 3:1 split spare height so that 400
    // extra pixels give 300 to the grid and 100 to the diagram.
    QSplitter* split = kit.splitter(Qt::Vertical, QStringLiteral("SplitterInputs"));
    split->addWidget(kit.grid(objectName::InputFunctionsGrid, t, functions, multi));
    // The box has no title here. The box and the view are both returned, so the caller can change
    // or hide them.
    QGroupBox* wiring = kit.box(objectName::WiringBox, QString());
    auto* wl = new QVBoxLayout(wiring);
    auto* diagram = new WiringView;
    diagram->setObjectName(objectName::WiringImage);
    wl->addWidget(diagram);
    split->addWidget(wiring);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    fl->addWidget(split);
    tabs->addTab(fpage, QString());

    QVector<GridColumn> phones{name};
    phones += PageKit::numberedColumns(QStringLiteral("_TipoChiamataTel"), 1, 8, catalogue::numbered(QStringLiteral("TELEFONAS "), 8), 90);
    tabs->addTab(withMargins(kit.grid(objectName::InputPhonesGrid, t, phones, multi)), QString());

    QVector<GridColumn> areas{name};
    // The same numbered columns as on the users page, with one more column, _LinkUser, after them.
    areas += PageKit::numberedColumns(QStringLiteral("_Pz"), 1, 8, catalogue::numbered({}, 8, QStringLiteral(" SRITIS")), 50);
    areas.push_back({QStringLiteral("_LinkUser"), {}, 130});
    tabs->addTab(withMargins(kit.grid(objectName::InputAreasGrid, t, areas, multi)), QString());

    // The only tab over a different table, so its rows do not follow the other four grids.
    QVector<GridColumn> adaptation{name, {QStringLiteral("_Adattamento"), {}, 90}};
    tabs->addTab(withMargins(kit.grid(objectName::InputAdaptationGrid, QStringLiteral("CDSet_Adattamento"), adaptation, multi)),
                 QString());
    // The tab widget is returned without margins of its own; only the pages inside it get the
    // 4-pixel border.
    return {.content = tabs, .wiring = diagram, .wiringBox = wiring};
}

// Builds four tabs over CDSet_Uscite. The fourth pairs a read-only list of outputs with two hidden
// link panels, one for inputs and one for users, which the caller shows and fills.
OutputsPage buildOutputsPage(PageKit& kit)
{
    const QString t = QStringLiteral("CDSet_Uscite");
    const GridOptions multi{.multiSelect = true};
    const GridColumn name{QStringLiteral("_Nome"), {}, 120};
    QTabWidget* tabs = kit.tabs(objectName::OutputsTabs);

    QVector<GridColumn> messages{name};
    messages += PageKit::numberedColumns(QStringLiteral("_Msg"), 1, 4, catalogue::numbered(QStringLiteral("PAVADINIMAS "), 4), 200);
    kit.offerVocabulary(messages);
    tabs->addTab(withMargins(kit.grid(objectName::OutputMessagesGrid, t, messages, multi)), QString());

    QVector<GridColumn> functions{name,
                                  {QStringLiteral("_FunzioneUscita"), {}, 150},
                                  {QStringLiteral("_CondFunzionamento"), {}, 130},
                                  {QStringLiteral("_PulseDuration"), {}, 80},
                                  {QStringLiteral("_PulseDelay"), {}, 80},
                                  {QStringLiteral("_Polarita"), {}, 90},
                                  {QStringLiteral("_AutoReset"), {}, 70}};
    // Unlike the inputs' functions grid, no column here has a choiceSource.
    tabs->addTab(withMargins(kit.grid(objectName::OutputFunctionsGrid, t, functions, multi)), QString());

    QVector<GridColumn> phones{name};
    phones += PageKit::numberedColumns(QStringLiteral("_AssociaTel"), 1, 8, catalogue::numbered(QStringLiteral("TELEFONAS "), 8), 80);
    tabs->addTab(withMargins(kit.grid(objectName::OutputPhonesGrid, t, phones, multi)), QString());

    // Associations: the output list at the left, one of two link panels at the right.
    auto* assoc = new QWidget;
    auto* al = new QHBoxLayout(assoc);
    al->setContentsMargins(4, 4, 4, 4);
    QSplitter* split = kit.splitter(Qt::Horizontal, QStringLiteral("SplitterOutputLinks"));
    // Read-only with multiSelect, and over the same table t as the other three tabs.
    DataGrid* list = kit.grid(objectName::OutputListGrid, t, {name}, {.multiSelect = true, .readOnly = true});
    split->addWidget(kit.boxed(QStringLiteral("GroupBoxOutputList"), QStringLiteral("ISVESTYS"), list));

    // Each panel puts a read-only grid of all rows of leftTable, showing only _Nome, in a
    // captioned box at the left, then the shared button column, then a read-only grid of the
    // linked rows from rightTable with no box. The left and right grids get equal stretch. The
    // returned OutputLinkPanel keeps the panel, both grids and the left box for the caller.
    auto makePanel = [&](const QString& panelName, const QString& title, const QString& leftGrid,
                         const QString& leftTable, const QString& leftCaption, const QString& leftBox,
                         const QString& rightGrid, const QString& rightTable, const QString& rightCaption) {
        OutputLinkPanel p;
        p.panel = kit.box(panelName, title);
        auto* pl = new QHBoxLayout(p.panel);
        p.all = kit.grid(leftGrid, leftTable, {{QStringLiteral("_Nome"), leftCaption, 120}},
                         {.multiSelect = true, .readOnly = true});
        p.allBox = kit.boxed(leftBox, leftCaption, p.all);
        pl->addWidget(p.allBox, 1);
        pl->addWidget(linkButtons(kit, panelName + QStringLiteral("Buttons")));
        p.linked = kit.grid(rightGrid, rightTable, {{QStringLiteral("_Nome"), rightCaption, 120}},
                            {.multiSelect = true, .readOnly = true});
        pl->addWidget(p.linked, 1);
        // Both panels start hidden, and the caller decides which one to show.
        p.panel->setVisible(false);
        return p;
    };
    OutputsPage out;
    out.list = list;
    out.inputs = makePanel(objectName::OutputInputLinks, QStringLiteral("SUSIETOS IVESTYS"),
                           objectName::OutputAllInputsGrid, QStringLiteral("CDSet_Ingressi"), QStringLiteral("IVESTYS"),
                           objectName::OutputAllInputsBox, objectName::OutputLinkedInputsGrid,
                           QStringLiteral("CDSet_InLink"), QStringLiteral("SUSIETOS IVESTYS"));
    out.users = makePanel(objectName::OutputUserLinks, QStringLiteral("SUSIETI VARTOTOJAI"),
                          objectName::OutputAllUsersGrid, QStringLiteral("CDSet_Utenti"), QStringLiteral("VARTOTOJAI"),
                          objectName::OutputAllUsersBox, objectName::OutputLinkedUsersGrid,
                          QStringLiteral("CDSet_UserLink"), QStringLiteral("SUSIETI VARTOTOJAI"));
    // The two panels share one vertical layout with equal stretch, so when only one is visible it
    // fills the whole height.
    auto* panels = new QWidget;
    auto* pl = new QVBoxLayout(panels);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(out.inputs.panel, 1);
    pl->addWidget(out.users.panel, 1);
    split->addWidget(panels);
    // The link panels keep their room while both are hidden, so showing one does not squeeze it.
    panels->setMinimumWidth(520);
    // Stretch 1:2 and starting sizes of 360 and 720 give the list a third of the width and the
    // panels two thirds, out of 1080 pixels.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    split->setSizes({360, 720});
    al->addWidget(split);
    tabs->addTab(assoc, QString());
    out.content = tabs;
    return out;
}

// Builds two tabs. The first places five module grids in a two-column grid layout, filling rows 0
// and 1 and only the left cell of row 2. The second holds keypads above, with readers and their
// LEDs side by side below.
QWidget* buildModulesPage(PageKit& kit)
{
    QTabWidget* tabs = kit.tabs(objectName::ModulesTabs);
    // Every grid on this page gets an ID column captioned "ID" and 25 pixels wide. None of them is
    // multi-select, unlike the inputs and outputs grids.
    const GridOptions idOpts{.idCaption = QStringLiteral("ID"), .idWidth = 25};
    auto moduleGrid = [&](const QString& grid, const QString& box, const QString& title, const QString& table) {
        QVector<GridColumn> cols{{QStringLiteral("_Nome"), {}, 120},
                                 {QStringLiteral("_Enable"), {}, 60}};
        // Every module grid gets the same two columns; only the grid name, box, title and table
        // differ.
        return kit.boxed(box, title, kit.grid(grid, table, cols, idOpts));
    };
    auto* exp = new QWidget;
    auto* el = new QGridLayout(exp);
    el->setContentsMargins(4, 4, 4, 4);
    el->addWidget(moduleGrid(objectName::ModuleInputsGrid, QStringLiteral("GroupBoxExpInputs"),
                             QStringLiteral("IVESTIES MODULIAI"), QStringLiteral("CDSet_ExpIngressi")), 0, 0);
    el->addWidget(moduleGrid(objectName::ModuleOutputsGrid, QStringLiteral("GroupBoxExpOutputs"),
                             QStringLiteral("ISVESTIES MODULIAI"), QStringLiteral("CDSet_ExpUscite")), 0, 1);
    el->addWidget(moduleGrid(objectName::ModuleGsmGrid, QStringLiteral("GroupBoxExpGsm"),
                             QStringLiteral("GSM MODULIAI"), QStringLiteral("CDSet_ExpGSM")), 1, 0);
    el->addWidget(moduleGrid(objectName::ModuleRadioGrid, QStringLiteral("GroupBoxExpRadio"),
                             QStringLiteral("BELAIDZIAI MODULIAI"), QStringLiteral("CDSet_ExpRadio")), 1, 1);
    el->addWidget(moduleGrid(objectName::ModuleIpGrid, QStringLiteral("GroupBoxExpIp"),
                             QStringLiteral("TINKLO MODULIAI"), QStringLiteral("CDSet_ExpIP")), 2, 0);
    tabs->addTab(exp, QString());

    auto* keys = new QWidget;
    auto* kl = new QVBoxLayout(keys);
    kl->setContentsMargins(4, 4, 4, 4);
    QVector<GridColumn> keypads{{QStringLiteral("_Nome"), {}, 120},
                                {QStringLiteral("_Enable"), {}, 60},
                                {QStringLiteral("_Sound1"), {}, 70},
                                {QStringLiteral("_Sound2"), {}, 70},
                                {QStringLiteral("_Sound3"), {}, 70},
                                {QStringLiteral("_Sound4"), {}, 70},
                                {QStringLiteral("_M1"), {}, 90},
                                {QStringLiteral("_M2"), {}, 90}};
    kl->addWidget(kit.boxed(QStringLiteral("GroupBoxKeypads"), QStringLiteral("KLAVIATUROS"),
                            kit.grid(objectName::KeypadsGrid, QStringLiteral("CDSet_Tastiere"), keypads, idOpts)), 1);
    auto* readers = new QHBoxLayout;
    QVector<GridColumn> prese{{QStringLiteral("_Nome"), {}, 120},
                              {QStringLiteral("_Enable"), {}, 60},
                              {QStringLiteral("_Sound1"), {}, 70},
                              {QStringLiteral("_Sound2"), {}, 70},
                              {QStringLiteral("_Sound3"), {}, 70}};
    QGroupBox* readerBox = kit.boxed(QStringLiteral("GroupBoxReaders"), QStringLiteral("SKAITYTUVAI"),
                                     kit.grid(objectName::ReadersGrid, QStringLiteral("CDSet_Prese"), prese, idOpts));
    readers->addWidget(readerBox, 3);
    // The first column's caption is given here rather than left empty as elsewhere, and it matches
    // the box title.
    QVector<GridColumn> leds{{QStringLiteral("_Nome"), QStringLiteral("SKAITYTUVAI"), 110}};
    leds += PageKit::numberedColumns(QStringLiteral("_Led"), 1, 4, catalogue::numbered(QStringLiteral("LED "), 4), 50);
    // Stretch 3 and 2 split the readers row's width 3:2 between the readers and their LEDs.
    readers->addWidget(kit.boxed(QStringLiteral("GroupBoxReaderLeds"), QStringLiteral("SKAITYTUVAI"),
                                 kit.grid(objectName::ReaderLedsGrid, QStringLiteral("CDSet_Leds"), leds, idOpts)), 2);
    // The keypads and readers rows both have stretch 1, so each gets half of the spare height.
    kl->addLayout(readers, 1);
    tabs->addTab(keys, QString());
    return tabs;
}

// Builds a phone book grid over CDSet_Phone and a tab of call settings. Four combos are bound to
// parVari fields and one edit holds the reset code from the master table.
QWidget* buildPhonesPage(PageKit& kit)
{
    QTabWidget* tabs = kit.tabs(objectName::PhonesTabs);
    QVector<GridColumn> phones{{QStringLiteral("_Nome"), {}, 120},
                               {QStringLiteral("_PrefixPSTN"), {}, 80},
                               {QStringLiteral("_PrefixGSM"), {}, 80},
                               {QStringLiteral("_Tel"), {}, 120},
                               {QStringLiteral("_ConfermaRisposta"), {}, 80},
                               {QStringLiteral("_AccessoDiretto"), {}, 80},
                               {QStringLiteral("_ResetAutomatico"), {}, 80},
                               {QStringLiteral("_TelProg"), {}, 80}};
    // No GridOptions are passed, so this grid uses the defaults: no ID column and no multiSelect
    // option set here.
    tabs->addTab(withMargins(kit.grid(objectName::PhoneBookGrid, QStringLiteral("CDSet_Phone"), phones)), QString());

    auto* calls = new QWidget;
    auto* cl = new QGridLayout(calls);
    cl->setContentsMargins(8, 8, 8, 8);
    Table& pv = kit.parVari();
    // Built once, before the rows, and used by one combo only.
    const QStringList callTimes = catalogue::numberTexts(0, 240, 199);
    // r is each row's index and is incremented after use. After the five rows r is 5, so the row
    // stretch below goes on an empty sixth row and keeps the settings at the top.
    int r = 0;
    PageKit::row(cl, r++, kit.label(QStringLiteral("LabelCallCount"), QStringLiteral("SKAMBUCIU SKAICIUS")),
                 kit.combo(QStringLiteral("DBComboBoxNumTentativi"), pv, QStringLiteral("_NumTentativiChiamate"),
                           catalogue::numberTexts(0, 9)));
    PageKit::row(cl, r++, kit.label(QStringLiteral("LabelCallInterval"), QStringLiteral("LAIKO TARPAI TARP SKAMBUCIU")),
                 kit.combo(QStringLiteral("DBComboBoxTempoTentativi"), pv, QStringLiteral("_TempoTentativiChiamate"), callTimes));
    PageKit::row(cl, r++, kit.label(QStringLiteral("LabelMessageRepeat"), QStringLiteral("PRANESIMU PASIKARTOJIMAI")),
                 kit.combo(QStringLiteral("DBComboBoxRipetizione"), pv, QStringLiteral("_RipetizioneMessaggio"),
                           catalogue::numberTexts(0, 9)));
    PageKit::row(cl, r++, kit.label(QStringLiteral("LabelAnswerWait"), QStringLiteral("ATSAKYMO LAUKIMAS")),
                 kit.combo(QStringLiteral("DBComboBoxAttesaRisposta"), pv, QStringLiteral("_AttesaRisposta"),
                           catalogue::numberTexts(0, 60)));
    QLineEdit* reset = kit.edit(objectName::ResetCodeEdit, kit.master(), QStringLiteral("_PswReset"));
    PageKit::row(cl, r++, kit.label(objectName::ResetCodeLabel, QStringLiteral("SKAMBUCIU ATSTATYMO KODAS")), reset);
    // Column 2 takes all spare width, so the columns before it keep their natural width.
    cl->setColumnStretch(2, 1);
    cl->setRowStretch(r, 1);
    // Runs after every row is in place, so it reaches all four combos. A combo added after this
    // loop would not get the 90-pixel minimum.
    for (QWidget* w : calls->findChildren<QComboBox*>())
        w->setMinimumWidth(90);
    // Capped at 120 like the installer code edit on the users page.
    reset->setMaximumWidth(120);
    tabs->addTab(calls, QString());
    return tabs;
}

} // namespace qor
