// Pages of areas, groups, wireless devices, system events, Contact ID, timers and words.

#include "data/Table.h"
#include "editor/DataGrid.h"
#include "editor/EventLogView.h"
#include "editor/ObjectNames.h"
#include "editor/PageKit.h"
#include "editor/TForm6.h"
#include "editor/TextCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qor {

namespace {

// Wraps a bare layout in a new widget with 4-pixel margins. A caller can still change the margins
// afterwards, as the 433 MHz tab does.
QWidget* margins(QLayout* layout)
{
    auto* w = new QWidget;
    w->setLayout(layout);
    layout->setContentsMargins(4, 4, 4, 4);
    return w;
}

} // namespace

LinkPage buildAreasPage(PageKit& kit)
{
    LinkPage page;
    QSplitter* split = kit.splitter(Qt::Horizontal, QStringLiteral("SplitterAreas"));
    // _Msg1 is the only message column, so offerVocabulary gives only it the word list. All three
    // captions are empty and come from the field catalogue.
    QVector<GridColumn> areas{{QStringLiteral("_Nome"), {}, 120},
                              {QStringLiteral("_TempoUscita"), {}, 90},
                              {QStringLiteral("_Msg1"), {}, 150}};
    kit.offerVocabulary(areas);
    // The areas grid, the all-inputs grid and the linked grid go back in the LinkPage so the
    // window can wire them.
    page.owners = kit.grid(objectName::AreasGrid, QStringLiteral("CDSet_Parziali"), areas);
    page.owners->setColumnsInView(true);
    split->addWidget(kit.boxed(QStringLiteral("GroupBoxAreas"), QStringLiteral("SRITYS"), page.owners));
    auto* links = new QHBoxLayout;
    // All inputs, read-only and multi-select, so several can be picked at once for the add and
    // remove buttons between the grids.
    page.all = kit.grid(objectName::AreaAllInputsGrid, QStringLiteral("CDSet_Ingressi"),
                        {{QStringLiteral("_Nome"), {}, 120}},
                        {.multiSelect = true, .readOnly = true});
    links->addWidget(kit.boxed(QStringLiteral("GroupBoxAreaAllInputs"), QStringLiteral("SUSIETOS IVESTYS"), page.all), 1);
    // The button column gets no stretch, while the grids on either side take stretch 1 each and
    // split the remaining width evenly.
    links->addWidget(linkButtons(kit, QStringLiteral("AreaLinkButtons")));
    // The linked list reads CDSet_Zone, a different table from the CDSet_Ingressi list beside it.
    page.linked = kit.grid(objectName::AreaInputsGrid, QStringLiteral("CDSet_Zone"),
                           {{QStringLiteral("_Nome"), {}, 120}},
                           {.multiSelect = true, .readOnly = true});
    links->addWidget(kit.boxed(QStringLiteral("GroupBoxAreaInputs"), QStringLiteral("IVESTYS"), page.linked), 1);
    split->addWidget(margins(links));
    // The areas box and the link half start with equal shares of the splitter.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    page.content = split;
    return page;
}

LinkPage buildGroupsPage(PageKit& kit)
{
    LinkPage page;
    QSplitter* split = kit.splitter(Qt::Horizontal, QStringLiteral("SplitterGroups"));
    QVector<GridColumn> groups{{QStringLiteral("_Nome"), {}, 120},
                               {QStringLiteral("_Msg1"), {}, 150}};
    kit.offerVocabulary(groups);
    // Same shape as the areas page: the owners are rows of CDSet_Group, and the candidates on the
    // left are the areas of CDSet_Parziali.
    page.owners = kit.grid(objectName::GroupsGrid, QStringLiteral("CDSet_Group"), groups);
    page.owners->setColumnsInView(true);
    split->addWidget(kit.boxed(QStringLiteral("GroupBoxGroups"), QStringLiteral("GRUPES"), page.owners));
    auto* links = new QHBoxLayout;
    page.all = kit.grid(objectName::GroupAllAreasGrid, QStringLiteral("CDSet_Parziali"),
                        {{QStringLiteral("_Nome"), {}, 120}},
                        {.multiSelect = true, .readOnly = true});
    links->addWidget(kit.boxed(QStringLiteral("GroupBoxGroupAllAreas"), QStringLiteral("SRITYS"), page.all), 1);
    links->addWidget(linkButtons(kit, QStringLiteral("GroupLinkButtons")));
    page.linked = kit.grid(objectName::GroupAreasGrid, QStringLiteral("CDSet_Partial"),
                           {{QStringLiteral("_Nome"), {}, 120}},
                           {.multiSelect = true, .readOnly = true});
    links->addWidget(kit.boxed(QStringLiteral("GroupBoxGroupAreas"), QStringLiteral("SUSIETOS SRITYS"), page.linked),
                     1);
    split->addWidget(margins(links));
    page.content = split;
    return page;
}

WirelessPage buildWirelessPage(PageKit& kit)
{
    WirelessPage page;
    QTabWidget* tabs = kit.tabs(objectName::WirelessTabs);
    page.tabs = tabs;
    // The model puts _ID in front of these six columns.
    QVector<GridColumn> radio{{QStringLiteral("_ExpNum"), {}, 60},
                              {QStringLiteral("_Nome"), {}, 120},
                              {QStringLiteral("_NomeDevice"), {}, 100},
                              {QStringLiteral("_Batt"), {}, 70},
                              {QStringLiteral("_Segnale"), {}, 70},
                              {QStringLiteral("_Supervisione"), {}, 60}};
    // Five input columns, _Input1 to _Input5, all with one repeated caption and all 90 wide.
    radio += PageKit::numberedColumns(QStringLiteral("_Input"), 1, 5, QStringList(5, QStringLiteral("SIETI")), 90);
    auto* r433 = new QVBoxLayout;
    r433->addWidget(kit.grid(objectName::Radio433Grid, QStringLiteral("CDSet_DeviceRadio"), radio));
    QWidget* page433 = margins(r433);
    // This overrides the 4-pixel margins margins() set a line earlier.
    r433->setContentsMargins(1, 1, 1, 1); // the tab's frame borders the grid; its width goes to the columns
    // The tab is added with an empty title.
    tabs->addTab(page433, QString());

    // 868 MHz: one device table, three sub-tabs each showing two ranges of it (one per receiver).
    // A learnt device's receiver name is drawn after its signal icon: room for both.
    QVector<GridColumn> devices{{QStringLiteral("_ExpNum"), {}, 110},
                                {QStringLiteral("_Nome"), {}, 120},
                                {QStringLiteral("_NomeDevice"), {}, 90},
                                {QStringLiteral("_ID_Radio"), {}, 90},
                                {QStringLiteral("_Batt"), {}, 70},
                                {QStringLiteral("_Segnale"), {}, 70}};
    devices += PageKit::numberedColumns(QStringLiteral("_Input"), 1, 3, QStringList(3, QStringLiteral("SIETI")), 90);
    // The 868 MHz model's _ID column is captioned Nr and 25 wide; the other options keep their
    // defaults, so it is editable and single-select.
    TableModel* model = kit.model(QStringLiteral("CDSet_DeviceRadio800"), devices,
                                  {.idCaption = QStringLiteral("Nr"), .idWidth = 25});
    // One RowFilterProxy, parented to the form, sits over the model and feeds all three grids. It
    // goes back as view868 for the window.
    auto* proxy = new RowFilterProxy(&kit.form);
    proxy->setObjectName(QStringLiteral("Device800Filter"));
    proxy->setSourceModel(model);
    page.view868 = proxy;

    auto* w868 = new QWidget;
    auto* l868 = new QHBoxLayout(w868);
    l868->setContentsMargins(4, 4, 4, 4);
    QTabWidget* sub = kit.tabs(objectName::Tabs868);
    page.tabs868 = sub;
    for (int i = 0; i < 3; ++i) {
        // Each grid gets the model and the proxy as its view, so every edit lands in one model and
        // each grid shows only what the proxy passes.
        DataGrid* g = kit.grid(objectName::Radio868Grids[size_t(i)], model, proxy);
        page.grids868[size_t(i)] = g;
        // The first two grids hide every column from _Input1 to the last. Counting _ID first,
        // _Input1 is column 7 of 10, so those grids hide 7..9 and the third shows all. A negative
        // columnOf ends the loop at once.
        if (i < 2)
            for (int c = model->columnOf(u"_Input1"); c >= 0 && c < model->columnCount(); ++c)
                g->setColumnHidden(c, true);
        auto* l = new QVBoxLayout;
        l->addWidget(g);
        sub->addTab(margins(l), QString());
    }
    // The grid tabs and the settings box share the width 3 to 1.
    l868->addWidget(sub, 3);
    QGroupBox* settings = kit.box(objectName::Device868Box, QString());
    page.device868Box = settings;
    auto* sl = new QVBoxLayout(settings);
    auto* stack = new QStackedWidget;
    stack->setObjectName(objectName::Device868Panels);
    page.device868Panels = stack;
    auto* blank = new QWidget;
    blank->setObjectName(QStringLiteral("PanelDevice800Blank"));
    // The blank panel goes in first so it sits at index 0, the index the visibility rule below
    // treats as empty. addDevice868Panels then puts type n at index n.
    stack->addWidget(blank);
    addDevice868Panels(kit, stack);
    sl->addWidget(stack);
    settings->setMinimumWidth(300);
    // The box holds nothing for an empty device: hidden then, its width goes to the grids' columns.
    settings->setVisible(false);
    QObject::connect(stack, &QStackedWidget::currentChanged, settings,
                     [settings](int panel) { settings->setVisible(panel != 0); });
    l868->addWidget(settings, 1);
    tabs->addTab(w868, QString());
    page.content = tabs;
    return page;
}

QWidget* buildSystemEventsPage(PageKit& kit)
{
    const QStringList captions = catalogue::systemEventCaptions();
    // captions[0] titles _Nome. The rest, from index 1, go to _Tel1.._Tel8; a missing one is empty
    // and falls back to the field catalogue.
    QVector<GridColumn> cols{{QStringLiteral("_Nome"), captions.value(0), 220}};
    cols += PageKit::numberedColumns(QStringLiteral("_Tel"), 1, 8, captions.mid(1), 80);
    auto* l = new QVBoxLayout;
    // Multi-select lets several events be chosen at once.
    l->addWidget(kit.grid(objectName::SystemEventsGrid, QStringLiteral("CDSet_Eventi_Sistema"), cols, {.multiSelect = true}));
    return margins(l);
}

ContactIdPage buildContactIdPage(PageKit& kit)
{
    QTabWidget* tabs = kit.tabs(objectName::ContactIdTabs);
    Table& m = kit.master();
    Table& pv = kit.parVari();

    QVector<GridColumn> lines{{QStringLiteral("_Nome"), {}, 120},
                              {QStringLiteral("_PrefixPSTN"), {}, 80},
                              {QStringLiteral("_PrefixGSM"), {}, 80},
                              {QStringLiteral("_Tel"), {}, 120},
                              {QStringLiteral("_FPT_Cod"), {}, 110}};
    // Index 4 is _FPT_Cod, counted in this list before model() puts _ID in front. Its cells offer
    // the Contact ID codings as fixed choices.
    lines[4].choices = catalogue::contactIdCodingItems();
    auto* l0 = new QVBoxLayout;
    // The numbers grid is kept so the page can return it to the window.
    DataGrid* numbers = kit.grid(objectName::ContactIdNumbersGrid, QStringLiteral("CDSet_ContactID"), lines);
    l0->addWidget(numbers);
    tabs->addTab(margins(l0), QString());

    QVector<GridColumn> events{{QStringLiteral("_Nome"), {}, 220}};
    // Eight narrow phone columns titled through catalogue::numbered, followed by the event code
    // column last.
    events += PageKit::numberedColumns(QStringLiteral("_Tel"), 1, 8, catalogue::numbered(QStringLiteral("TEL "), 8), 50);
    events.push_back({QStringLiteral("_CodiceIDC"), {}, 60});
    auto* l1 = new QVBoxLayout;
    l1->addWidget(kit.grid(objectName::ContactIdEventsGrid, QStringLiteral("CDSet_ContactID_Eventi"), events, {.multiSelect = true}));
    tabs->addTab(margins(l1), QString());

    auto* l2 = new QHBoxLayout;
    // The three grids share the row 3:2:2. Each shows a few FPT fields of a different table:
    // inputs, users and events.
    l2->addWidget(kit.boxed(QStringLiteral("GroupBoxFptZones"), QStringLiteral("(ZONOS)"),
                            kit.grid(objectName::FourTwoZonesGrid, QStringLiteral("CDSet_Ingressi"),
                                     {{QStringLiteral("_FPT_AllZona"), {}, 70},
                                      {QStringLiteral("_FPT_RipAllZona"), {}, 80},
                                      {QStringLiteral("_FPT_CodEscZona"), {}, 70}})), 3);
    l2->addWidget(kit.boxed(QStringLiteral("GroupBoxFptUsers"), QStringLiteral("(VARTOTOJAI)"),
                            kit.grid(objectName::FourTwoUsersGrid, QStringLiteral("CDSet_Utenti"),
                                     {{QStringLiteral("_FPT_Ins"), {}, 70},
                                      {QStringLiteral("_FPT_Dis"), {}, 70}})), 2);
    l2->addWidget(kit.boxed(QStringLiteral("GroupBoxFptEvents"), QStringLiteral("(IVYKIAI)"),
                            kit.grid(objectName::FourTwoEventsGrid, QStringLiteral("CDSet_FPT"),
                                     {{QStringLiteral("_Code"), {}, 70}})), 2);
    tabs->addTab(margins(l2), QString());

    // Receiver parameters.
    auto* net = new QWidget;
    auto* nl = new QHBoxLayout(net);
    nl->setContentsMargins(8, 8, 8, 8);
    QGroupBox* cms = kit.box(QStringLiteral("GroupBoxCms"), QStringLiteral("CMS NUSTATYMAI"));
    auto* cg = new QGridLayout(cms);
    int r = 0;
    // The title spans both columns of row 0. r then counts rows, so each PageKit::row call takes
    // the next one.
    cg->addWidget(kit.label(QStringLiteral("LabelIpDomain"), QStringLiteral("IP-DOMENAS/PORTAS")), r++, 0, 1, 2);
    PageKit::row(cg, r++, kit.label(QStringLiteral("LabelCmsIp1"), QStringLiteral("IP:")),
                 kit.edit(QStringLiteral("DBEditRemoteAddress1"), m, QStringLiteral("_Net_GPRS_RemoteAddress1")));
    PageKit::row(cg, r++, kit.label(QStringLiteral("LabelCmsPort1"), QStringLiteral("PORTAS:")),
                 kit.edit(QStringLiteral("DBEditRemotePort1"), m, QStringLiteral("_Net_GPRS_RemotePort1")));
    PageKit::row(cg, r++, kit.label(QStringLiteral("LabelCmsIp2"), QStringLiteral("IP:(Atsarga)")),
                 kit.edit(QStringLiteral("DBEditRemoteAddress2"), m, QStringLiteral("_Net_GPRS_RemoteAddress2")));
    PageKit::row(cg, r++, kit.label(QStringLiteral("LabelCmsPort2"), QStringLiteral("PORTAS:(Atsarga)")),
                 kit.edit(QStringLiteral("DBEditRemotePort2"), m, QStringLiteral("_Net_GPRS_RemotePort2")));
    // The session time and, below, the monitor interval are spins over 0..65535; the addresses,
    // ports and ids are plain edits of the master table.
    PageKit::row(cg, r++, kit.label(QStringLiteral("LabelSession"), QStringLiteral("SESIJOS LAIKAS(Sek.):")),
                 kit.spin(QStringLiteral("DBSpinSession"), m, QStringLiteral("_Net_GPRS_Session_Timeout"), 0, 65535));
    PageKit::row(cg, r++, kit.label(QStringLiteral("LabelAdemcoCoding"), QStringLiteral("CODIFY")),
                 kit.combo(QStringLiteral("DBComboBoxAdemco"), m, QStringLiteral("_Net_ADEMCO_Codifica"),
                           catalogue::contactIdCodingItems()));
    // The stretch goes on the row after the last one, keeping the filled rows at the top of the
    // box.
    cg->setRowStretch(r, 1);
    nl->addWidget(cms);
    auto* right = new QVBoxLayout;
    QGroupBox* life = kit.box(QStringLiteral("GroupBoxLifeTest"), QStringLiteral("Kesh LIFE TEST MONITOR"));
    auto* lg = new QGridLayout(life);
    r = 0;
    PageKit::row(lg, r++, kit.label(QStringLiteral("LabelMonitorIp"), QStringLiteral("IP:")),
                 kit.edit(QStringLiteral("DBEditMonitorAddress"), m, QStringLiteral("_Net_GPRS_MonitorAddress")));
    PageKit::row(lg, r++, kit.label(QStringLiteral("LabelMonitorPort"), QStringLiteral("PORTAS:")),
                 kit.edit(QStringLiteral("DBEditMonitorPort"), m, QStringLiteral("_Net_GPRS_MonitorPort")));
    PageKit::row(lg, r++, kit.label(QStringLiteral("LabelMonitorId"), QStringLiteral("ID:")),
                 kit.edit(QStringLiteral("DBEditMonitorId"), m, QStringLiteral("_Net_GPRS_Monitor_ID")));
    PageKit::row(lg, r++, kit.label(QStringLiteral("LabelMonitorInterval"), QStringLiteral("INTERVALAS(Min.):")),
                 kit.spin(QStringLiteral("DBSpinMonitorTimeout"), m, QStringLiteral("_Net_GPRS_Monitor_Timeout"), 0, 65535));
    right->addWidget(life);
    QGroupBox* sms = kit.box(QStringLiteral("GroupBoxSms"), QStringLiteral("TEL NUMERIS. (SMS)"));
    auto* smsl = new QGridLayout(sms);
    PageKit::row(smsl, 0, kit.label(QStringLiteral("LabelSmsNumber"), QStringLiteral("NR:")),
                 kit.edit(QStringLiteral("DBEditSms"), m, QStringLiteral("_Net_GPRS_SMS")));
    right->addWidget(sms);
    right->addStretch();
    nl->addLayout(right);
    // The trailing stretch keeps the two columns at their natural width on the left of the tab.
    nl->addStretch();
    tabs->addTab(net, QString());

    // Installation identifiers and call parameters.
    auto* sys = new QWidget;
    auto* syl = new QHBoxLayout(sys);
    syl->setContentsMargins(8, 8, 8, 8);
    QGroupBox* ids = kit.box(QStringLiteral("GroupBoxSystemId"), QStringLiteral("SISTEMOS ID"));
    auto* ig = new QGridLayout(ids);
    // Account codes 1..8 take rows 0..7. Label and edit are named through objectName so the window
    // can find them, and each edit binds _ContactID_IDImp<i> of the master table.
    for (int i = 1; i <= 8; ++i)
        PageKit::row(ig, i - 1, kit.label(objectName::accountCodeLabel(i), QStringLiteral("ID PRG%1").arg(i)),
                     kit.edit(objectName::accountCodeEdit(i), m, QStringLiteral("_ContactID_IDImp%1").arg(i)));
    syl->addWidget(ids);
    QGroupBox* callBox = kit.box(QStringLiteral("GroupBoxIdcCalls"), QString());
    auto* clg = new QGridLayout(callBox);
    r = 0;
    // These call parameters bind to the parVari table, not the master; the combos offer the texts
    // for 0..15.
    PageKit::row(clg, r++, kit.label(QStringLiteral("LabelIdcAttempts"), QStringLiteral("MAKSIMALUS BANDYMU SK.")),
                 kit.combo(QStringLiteral("DBComboBoxIdcAttempts"), pv, QStringLiteral("_IDC_NumTentativi"),
                           catalogue::numberTexts(0, 15)));
    PageKit::row(clg, r++, kit.label(objectName::IdcPulseLabel, QStringLiteral("PULSU LYGIS DTMF GSM")),
                 kit.combo(objectName::IdcPulseCombo, pv, QStringLiteral("_IDC_AmpImpulso"),
                           catalogue::numberTexts(0, 15)));
    // onOffCheck gathers these two into panelRules when the kit has them. Each spans both columns
    // of its row.
    clg->addWidget(kit.onOffCheck(QStringLiteral("DBCheckBoxIdcZone"), QStringLiteral("ATSTATYTI ZONA"), pv,
                             QStringLiteral("_IDC_RipristinoZone")), r++, 0, 1, 2);
    clg->addWidget(kit.onOffCheck(objectName::IdcDelayCheck, QStringLiteral("ATSTATYTI DELSIMA"), pv,
                             QStringLiteral("_IDC_RitardoRipristino")), r++, 0, 1, 2);
    clg->setRowStretch(r, 1);
    syl->addWidget(callBox);
    syl->addStretch();
    tabs->addTab(sys, QString());
    // The same tab widget is returned as both content and tabs.
    return {.content = tabs, .tabs = tabs, .numbers = numbers};
}

TimersPage buildTimersPage(PageKit& kit)
{
    TimersPage timersPage;
    auto* page = new QWidget;
    auto* pl = new QVBoxLayout(page);
    pl->setContentsMargins(4, 4, 4, 4);
    QSplitter* top = kit.splitter(Qt::Horizontal, QStringLiteral("SplitterTimers"));
    // The days grid is read-only: its rows are fixed, and only its current row matters to the
    // grids beside it.
    timersPage.days = kit.grid(objectName::TimerDaysGrid, QStringLiteral("CDSet_Time_Day"),
                               {{QStringLiteral("_Nome"), {}, 100}}, {.readOnly = true});
    top->addWidget(kit.boxed(QStringLiteral("GroupBoxDays"), QStringLiteral("DIENOS"), timersPage.days));
    QVector<GridColumn> timers{{QStringLiteral("_Nome"), {}, 100},
                               {QStringLiteral("_Ora"), {}, 60}};
    // The exclusion-date columns: 4 pixels per character of their one-blank title.
    for (int i = 1; i <= 8; ++i)
        timers.push_back({QStringLiteral("_DataEscusione%1").arg(i), QStringLiteral(" "), 4 * int(QStringLiteral(" ").size())});
    DataGrid* timersGrid = kit.grid(objectName::TimersGrid, QStringLiteral("CDSet_Time_Timers"), timers);
    timersPage.timersBox = kit.boxed(objectName::TimersBox, QStringLiteral("LAIKMACIAI"), timersGrid);
    top->addWidget(timersPage.timersBox);
    DataGrid* exclusions = kit.grid(objectName::TimerExclusionsGrid, QStringLiteral("CDSet_Time_Esclusione_Data"),
                                    {{QStringLiteral("_Nome"), {}, 80},
                                     {QStringLiteral("_Data1"), {}, 90},
                                     {QStringLiteral("_Data2"), {}, 90}});
    top->addWidget(kit.boxed(QStringLiteral("GroupBoxExclusionDates"), QStringLiteral("ISJUNGIMO DATA (DD/MM)"), exclusions));
    // The three grids side by side fit the page with all their columns.
    for (DataGrid* g : {timersPage.days, timersGrid, exclusions})
        g->setColumnsInView(true);
    pl->addWidget(top, 1);

    // The actions of the timer chosen above; the box is titled with the timer's name.
    QGroupBox* actionBox = kit.box(objectName::TimerActionsBox, QString());
    timersPage.actionsBox = actionBox;
    auto* actions = new QHBoxLayout(actionBox);
    // One entry per action grid: its object name, table and title. The title captions both the box
    // and the _Nome column.
    const struct { objectName::Name grid; const char* table; const char* title; } grids[] = {
        {objectName::TimerUsersGrid, "CDSet_Time_Utenti", "VARTOTOJAS"},
        {objectName::TimerAreasGrid, "CDSet_Time_Parziali", "SRITIS"},
        {objectName::TimerOutputsGrid, "CDSet_Time_Uscite", "ISVESTYS"},
    };
    for (const auto& g : grids) {
        const QString title = QString::fromLatin1(g.title);
        // The box name is "GroupBox" plus the grid's name, so the users grid sits in
        // GroupBoxDBGrid36.
        actions->addWidget(kit.boxed(QStringLiteral("GroupBox") + g.grid, title,
                                     kit.grid(g.grid, QString::fromLatin1(g.table),
                                              {{QStringLiteral("_Nome"), title, 110},
                                               {QStringLiteral("_OnOff"), {}, 110}},
                                              {.multiSelect = true})), 1);
    }
    // The upper splitter and the actions box share the height equally, while the bottom row takes
    // only its natural height.
    pl->addWidget(actionBox, 1);

    auto* bottom = new QHBoxLayout;
    QGroupBox* alarm = kit.box(QStringLiteral("GroupBoxPreWarning"), QStringLiteral("ALIARMO LAIKAS"));
    auto* al = new QHBoxLayout(alarm);
    // The warning time binds to the master table and offers the texts for 0..5.
    al->addWidget(kit.combo(QStringLiteral("DBComboBoxPreavviso"), kit.master(), QStringLiteral("_Timer_TempoPreavviso"),
                            catalogue::numberTexts(0, 5)));
    bottom->addWidget(alarm);
    bottom->addStretch();
    pl->addLayout(bottom);
    timersPage.content = page;
    return timersPage;
}

QWidget* buildWordsPage(PageKit& kit)
{
    auto* l = new QHBoxLayout;
    // CDSet_Messaggi is the table vocabulary() reads, so words edited here feed the message
    // columns of other grids the next time an editor opens.
    l->addWidget(kit.grid(objectName::WordsGrid, QStringLiteral("CDSet_Messaggi"),
                          {{QStringLiteral("_Messaggio"), {}, 400}},
                          {.idCaption = QStringLiteral("Nr"), .idWidth = 30}));
    // The stretch keeps the words grid at its own width instead of filling the page.
    l->addStretch();
    return margins(l);
}

} // namespace qor
