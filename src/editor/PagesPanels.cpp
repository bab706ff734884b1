// Pages of bound controls: miscellaneous parameters, arming block, PSTN, network, priorities, and the
// containers of the status and event-log pages.

#include "data/Table.h"
#include "data/FieldRules.h"
#include "data/NewInstallation.h"
#include "data/ValueLists.h"
#include "editor/DataGrid.h"
#include "editor/EventLogView.h"
#include "editor/ObjectNames.h"
#include "editor/PageKit.h"
#include "editor/TForm6.h"
#include "editor/TextCatalogue.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace qor {

namespace {

// A page of boxes laid out in columns, top-aligned.
class Columns {
public:
    // Creates the page widget and its horizontal row, then opens the first column so that add()
    // can be called right away. Without the call to next() here, column_ would still be null on
    // the first add().
    Columns() : page_(new QWidget), layout_(new QHBoxLayout(page_))
    {
        // Margins and spacing are in pixels and are shared by every page built with Columns.
        layout_->setContentsMargins(8, 8, 8, 8);
        layout_->setSpacing(10);
        next();
    }
    // Starts a new column to the right of the previous ones. Every later add() goes into this
    // column until next() is called again.
    void next()
    {
        column_ = new QVBoxLayout;
        layout_->addLayout(column_);
    }
    // Stacks the widget at the bottom of the current column, below anything added before it.
    void add(QWidget* w) { column_->addWidget(w); }
    // Finishes the page and hands the widget to the caller, which is expected to parent it, for
    // example by adding it as a tab. It should be the last call on the object, because each call
    // appends more stretches.
    QWidget* done()
    {
        // Gives each column a stretch at its foot, so its boxes keep their natural heights and sit
        // at the top. Items that are not vertical layouts give a null cast and are skipped.
        for (int i = 0; i < layout_->count(); ++i)
            if (auto* c = qobject_cast<QVBoxLayout*>(layout_->itemAt(i)->layout()))
                c->addStretch();
        // A trailing stretch on the row keeps the columns packed to the left instead of spreading
        // across the page.
        layout_->addStretch();
        return page_;
    }

private:
    // Created without a parent. Ownership passes to whoever places the widget returned by done().
    QWidget* page_;
    QHBoxLayout* layout_;
    // Null only until the constructor's call to next(). After that it always points at the last
    // column opened.
    QVBoxLayout* column_ = nullptr;
};

// Builds a titled box with a two-column grid, one grid row per pair and in the order given. A pair
// with a label goes through PageKit::row. A pair whose label is null puts the control alone across
// both columns. For example, {{label, combo}, {nullptr, check}} gives label and combo on row 0 and
// the check on row 1 spanning columns 0 and 1.
QGroupBox* formBox(PageKit& kit, const QString& name, const QString& title,
                   std::initializer_list<std::pair<QWidget*, QWidget*>> rows)
{
    QGroupBox* b = kit.box(name, title);
    auto* g = new QGridLayout(b);
    // Grid row counter. It advances once per pair whether or not the pair has a label, so rows
    // never overlap.
    int r = 0;
    for (const auto& [label, control] : rows) {
        if (label)
            PageKit::row(g, r++, label, control);
        else
            g->addWidget(control, r++, 0, 1, 2);
    }
    return b;
}

} // namespace

// Fills the miscellaneous tab widget with six tabs, in this order: tamper, siren, EN 50131,
// communicator, wireless, date and time. Tab indices follow the order of the blocks below, so
// moving a block changes its index. Most controls are bound to fields of the parVari table, while
// the date, time, "now" check and clock label are plain widgets returned in MiscPage.
MiscPage buildMiscPage(PageKit& kit)
{
    MiscPage page;
    QTabWidget* tabs = kit.tabs(objectName::MiscTabs);
    Table& pv = kit.parVari();
    // Built once and reused by the siren time, siren pause and event delay combos, so all three
    // offer the same item texts.
    const QStringList to240 = catalogue::numberTexts(0, 240, 199);

    // Tamper.
    {
        // Each tab block uses its own Columns. The tab widget takes over its page through addTab.
        Columns c;
        QGroupBox* line = kit.box(QStringLiteral("GroupBoxLineTamper"), QStringLiteral("LINIJOS SABOTAZAS (AP)"));
        auto* ll = new QVBoxLayout(line);
        ll->addWidget(kit.onOffCheck(QStringLiteral("DBCheckBoxTamperLinea"), QStringLiteral("IJUNGTI"), pv,
                                QStringLiteral("_TamperLinea")));
        // No item list is passed for this combo, unlike the numeric combos below.
        ll->addWidget(kit.combo(objectName::LineTamperTypeCombo, pv, QStringLiteral("_TipoTamperLinea"), {}));
        c.add(line);
        c.add(kit.onOffCheck(QStringLiteral("DBCheckBoxQuickArming"), QStringLiteral("GREITAS IJUNGIMAS"), pv,
                        QStringLiteral("_InserimentoRapido")));
        c.add(kit.onOffCheck(objectName::SpeakerCheck, QStringLiteral("GARSIAKALBIS"), pv, QStringLiteral("_VivaVoce")));
        c.add(kit.onOffCheck(QStringLiteral("DBCheckBoxMaintenance"), QStringLiteral("APTARNAVIMAS"), pv,
                        QStringLiteral("_Manutenzione")));
        c.add(kit.onOffCheck(QStringLiteral("DBCheckBoxPanelTamper"), QStringLiteral("SISTEMOS SABOTAZAS"), pv,
                        QStringLiteral("_TampeCentrale")));
        c.add(kit.onOffCheck(QStringLiteral("DBCheckBoxModuleTamper"), QStringLiteral("MODULIU SABOTAZAS"), pv,
                        QStringLiteral("_TamperPeriferiche")));
        // The tab is added with an empty title.
        tabs->addTab(c.done(), QString());
    }

    // Siren.
    {
        Columns c;
        // Siren timing rows use a box with no title. The last row has a null label, so formBox
        // lets that check span both grid columns.
        c.add(formBox(kit, QStringLiteral("GroupBoxSiren"), QString(),
                      {{kit.label(QStringLiteral("LabelSirenTime"), QStringLiteral("SIRENOS TRUKME (Sek.)")),
                        kit.combo(QStringLiteral("DBComboBoxTempoSirena"), pv, QStringLiteral("_TempoSirena"), to240)},
                       {kit.label(QStringLiteral("LabelSirenCycles"), QStringLiteral("SIRENOS CIKLAS")),
                        kit.combo(QStringLiteral("DBComboBoxCicliSirena"), pv, QStringLiteral("_CicliSirena"),
                                  catalogue::numberTexts(0, 32))},
                       {kit.label(QStringLiteral("LabelSirenPause"), QStringLiteral("SIRENOS PAUZE (Sek.)")),
                        kit.combo(QStringLiteral("DBComboBoxPausaSirena"), pv, QStringLiteral("_PausaSirena"), to240)},
                       {nullptr, kit.onOffCheck(QStringLiteral("DBCheckBoxSirenKeypad"), QStringLiteral("ALIRMAS KLAVIATUROJE"),
                                           pv, QStringLiteral("_SirenaInTastiera"))}}));
        // The wired and wireless boxes each use a plain vertical layout with one control per line.
        // They stack under the siren box in the first column.
        QGroupBox* wired = kit.box(QStringLiteral("GroupBoxWiredSiren"), QStringLiteral("LAIDINE SIRENA"));
        auto* wl = new QVBoxLayout(wired);
        wl->addWidget(kit.label(QStringLiteral("LabelWiredOn"), QStringLiteral("IJUNGTA")));
        // These use kit.check rather than kit.onOffCheck, as the wireless siren checks below do.
        wl->addWidget(kit.check(QStringLiteral("DBCheckBoxInsVisivo"), QStringLiteral("Vizualus Ijungimas/Isjungimas"), pv,
                                QStringLiteral("_InsVisivo")));
        wl->addWidget(kit.check(QStringLiteral("DBCheckBoxMemVisiva"), QStringLiteral("Aliarmu Atmintis"), pv,
                                QStringLiteral("_MemVisiva")));
        c.add(wired);
        QGroupBox* wireless = kit.box(QStringLiteral("GroupBoxWirelessSiren"), QStringLiteral("BELAIDE SIRENA"));
        auto* rl = new QVBoxLayout(wireless);
        rl->addWidget(kit.check(QStringLiteral("DBCheckBoxInsSonoro"), QStringLiteral("Ijungimas/Isjungimas su garsu"), pv,
                                QStringLiteral("_InsSonoro")));
        rl->addWidget(kit.check(QStringLiteral("DBCheckBoxMemSonora"), QStringLiteral("Aliarmu Atmintis"), pv,
                                QStringLiteral("_MemSonora")));
        c.add(wireless);
        // The squawk box opens a second column beside the siren boxes.
        c.next();
        QGroupBox* squawk = kit.box(QStringLiteral("GroupBoxSquawk"), QStringLiteral("SQUAWK"));
        auto* sg = new QGridLayout(squawk);
        // Row 0 holds the column headings. Local checks go in grid column 0 and remote checks in
        // column 1.
        sg->addWidget(kit.label(QStringLiteral("LabelSquawkLocal"), QStringLiteral("VIETINIS")), 0, 0);
        sg->addWidget(kit.label(QStringLiteral("LabelSquawkRemote"), QStringLiteral("NUOTOLINIS")), 0, 1);
        // Adds one grid row per area, 1 to 8. Both checks on a row share the caption, and their
        // field names are built from the area number; for i = 3 they are "_Sqk_Local_Pz3" and
        // "_Sqk_Remote_Pz3".
        for (int i = 1; i <= 8; ++i) {
            const QString caption = QStringLiteral("%1 SRITIS").arg(i);
            sg->addWidget(kit.check(objectName::squawkLocalCheck(i), caption, pv,
                                    QStringLiteral("_Sqk_Local_Pz%1").arg(i)), i, 0);
            sg->addWidget(kit.check(objectName::squawkRemoteCheck(i), caption, pv,
                                    QStringLiteral("_Sqk_Remote_Pz%1").arg(i)), i, 1);
        }
        // Row 9 comes directly after the eight area rows. If the number of areas changes, this row
        // must move with it.
        sg->addWidget(kit.label(QStringLiteral("LabelSquawkTime"), QStringLiteral("SQUAWK UZLAIKYMAS")), 9, 0);
        // The items come from the shared time-choice list for squawk time, not from a numeric
        // range.
        sg->addWidget(kit.combo(QStringLiteral("DBComboBoxSqkTime"), pv, QStringLiteral("_Sqk_Time"),
                                timeChoiceList(TimeChoice::SquawkTime).texts), 9, 1);
        c.add(squawk);
        tabs->addTab(c.done(), QString());
    }

    // EN 50131.
    {
        Columns c;
        // The radio group comes first, and the form box is stacked below it in the same column.
        c.add(kit.focusReleasingRadio(objectName::BatteryChargeRadio, QStringLiteral("AKUMULIATORIAUS KROVIMAS"), pv,
                        QStringLiteral("_RicaricaBatteria"), {}, 2));
        c.add(formBox(kit, QStringLiteral("GroupBoxEn50131"), QString(),
                      {{kit.label(QStringLiteral("LabelAutoExclusion"), QStringLiteral("SAVAIMINIS ATJUNGIMAS")),
                        kit.combo(QStringLiteral("DBComboBoxCicliAutoesc"), pv, QStringLiteral("_CicliAutoesc"),
                                  catalogue::numberTexts(0, 10))},
                       {kit.label(QStringLiteral("LabelNoMains"), QStringLiteral("Nera 230V (min.)")),
                        kit.combo(QStringLiteral("DBComboBoxTimeNo220"), pv, QStringLiteral("_TimeNo220"),
                                  catalogue::numberTexts(0, 240))},
                       {nullptr, kit.onOffCheck(QStringLiteral("DBCheckBoxShowState"), QStringLiteral("RODYTI BUSENA"), pv,
                                           QStringLiteral("_VisualizzaStatoImp"))},
                       {nullptr, kit.onOffCheck(objectName::ShowZonesCheck, QStringLiteral("RODYTI ZONA"), pv,
                                           QStringLiteral("_VisualizzaZone"))},
                       {nullptr, kit.onOffCheck(QStringLiteral("DBCheckBoxEN50131"), QStringLiteral("EN50131"), pv,
                                           QStringLiteral("_EN50131"))}}));
        tabs->addTab(c.done(), QString());
    }

    // Communicator.
    {
        Columns c;
        // Start time and interval boxes share the first column. Their combos offer 0–23 for hours
        // and 0–59 for minutes.
        c.add(formBox(kit, QStringLiteral("GroupBoxLifeTestStart"), QStringLiteral("TESTAVIMASIS (h)"),
                      {{kit.label(QStringLiteral("LabelLifeHour"), QStringLiteral("PRADZIA VAL.")),
                        kit.combo(QStringLiteral("DBComboBoxLifeHourStart"), pv, QStringLiteral("_LifeTestHourStart"),
                                  catalogue::numberTexts(0, 23))},
                       {kit.label(QStringLiteral("LabelLifeMinute"), QStringLiteral("PRADZIA MIN.")),
                        kit.combo(QStringLiteral("DBComboBoxLifeMinStart"), pv, QStringLiteral("_LifeTestMinStart"),
                                  catalogue::numberTexts(0, 59))}}));
        c.add(formBox(kit, QStringLiteral("GroupBoxLifeInterval"), QStringLiteral("INTERVALAS"),
                      {{kit.label(QStringLiteral("LabelLifeDays"), QStringLiteral("DIENOS")),
                        kit.combo(QStringLiteral("DBComboBoxLifeDay"), pv, QStringLiteral("_LifeTestDay"),
                                  catalogue::numberTexts(0, 10))},
                       {kit.label(QStringLiteral("LabelLifeHours"), QStringLiteral("VALANDOS")),
                        kit.combo(QStringLiteral("DBComboBoxLifeHour"), pv, QStringLiteral("_LifeTestHour"),
                                  catalogue::numberTexts(0, 23))},
                       {kit.label(QStringLiteral("LabelLifeMinutes"), QStringLiteral("MINUTES")),
                        kit.combo(QStringLiteral("DBComboBoxLifeMin"), pv, QStringLiteral("_LifeTesMin"),
                                  catalogue::numberTexts(0, 59))}}));
        c.next();
        // The communicator settings take a second column. Their labels and combos use shared
        // objectName constants rather than literal names, so other code can find them under those
        // names.
        c.add(formBox(kit, QStringLiteral("GroupBoxCommunicator"), QString(),
                      {{kit.label(objectName::EventDelayLabel, QStringLiteral("DELSA TARP IVYKIU(Sec.)")),
                        kit.combo(objectName::EventDelayCombo, pv, QStringLiteral("_DelayEventi"), to240)},
                       {kit.label(objectName::RingsLabel, QStringLiteral("SKAMBUCIU SKAICIUS")),
                        kit.combo(objectName::RingsCombo, pv, QStringLiteral("_SquilliRisposta"),
                                  catalogue::numberTexts(0, 10))},
                       {nullptr, kit.onOffCheck(objectName::AcceptCallsCheck, QStringLiteral("IJUNGTI SKAMBINIMA"), pv,
                                           QStringLiteral("_AccettaChiamate"))},
                       {nullptr, kit.onOffCheck(objectName::PassRingCheck, QStringLiteral("LEISTI SKAMBUCIUS"), pv,
                                           QStringLiteral("_SquilloPassante"))}}));
        tabs->addTab(c.done(), QString());
    }

    // Wireless.
    {
        Columns c;
        // Unlike the EN 50131 radio, this call gives no item list and no extra argument.
        c.add(kit.focusReleasingRadio(objectName::LearningRadio, QStringLiteral("PRIJUNGIMO BUDAS"), pv,
                        QStringLiteral("_TipoApprendimento")));
        c.add(kit.onOffCheck(QStringLiteral("DBCheckBoxSaturation"), QStringLiteral("SATURACIJA"), pv,
                        QStringLiteral("_SaturazioneRadio")));
        c.add(kit.onOffCheck(QStringLiteral("DBCheckBoxJamming"), QStringLiteral("RYSIO TRIUKSMAI"), pv,
                        QStringLiteral("_DisturboRadio")));
        tabs->addTab(c.done(), QString());
    }

    // Date and time.
    {
        Columns c;
        // The clock box is not bound to any table. Its widgets are handed back in MiscPage so that
        // other code can read and update them.
        QGroupBox* clock = kit.box(QStringLiteral("GroupBoxClock"), QString());
        auto* cl = new QGridLayout(clock);
        auto* date = new QDateEdit;
        page.date = date;
        date->setObjectName(QStringLiteral("DateTimePicker1"));
        date->setCalendarPopup(true);
        // The time edit shows 24-hour hours, minutes and seconds.
        auto* time = new QTimeEdit;
        page.time = time;
        time->setObjectName(QStringLiteral("DateTimePicker2"));
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        cl->addWidget(date, 0, 0);
        cl->addWidget(time, 0, 1);
        auto* now = new QCheckBox(QStringLiteral("Dabartinis laikas"));
        page.now = now;
        now->setObjectName(QStringLiteral("CheckBoxNow"));
        // "Now" starts checked, so the page opens in the current-time state.
        now->setChecked(true);
        cl->addWidget(now, 1, 0, 1, 2);
        // Only this check in the clock box is bound to a table field. It spans both grid columns
        // on row 2.
        cl->addWidget(kit.onOffCheck(QStringLiteral("DBCheckBoxOraLegale"), QStringLiteral("LEISTINOS VALANDOS"), pv,
                                QStringLiteral("_Ora_legale")), 2, 0, 1, 2);
        // The label starts with no text. It is stored in page.clock so that other code can fill it
        // in.
        QLabel* clockLabel = kit.label(QStringLiteral("LabelClock"), QString());
        page.clock = clockLabel;
        QFont f = clockLabel->font();
        // Enlarges the clock text by 6 points over the label's default size and makes it bold.
        f.setPointSize(f.pointSize() + 6);
        f.setBold(true);
        clockLabel->setFont(f);
        cl->addWidget(clockLabel, 3, 0, 1, 2);
        c.add(clock);
        tabs->addTab(c.done(), QString());
    }
    // The tab widget becomes the page content, and the stored widget pointers are returned with
    // it.
    page.content = tabs;
    return page;
}

// Builds one box of on/off checks bound to parVari. The checks appear top to bottom in the order
// of the table below.
QWidget* buildArmingBlockPage(PageKit& kit)
{
    Table& pv = kit.parVari();
    QGroupBox* box = kit.box(QStringLiteral("GroupBoxArmingBlock"), QStringLiteral("IJUNGIMO BLOKAVIMAS"));
    auto* l = new QVBoxLayout(box);
    // Each entry holds an object name, a caption and a field name. All three are converted with
    // fromLatin1, so these texts must stay within Latin-1.
    const struct { const char* name; const char* caption; const char* field; } checks[] = {
        {"DBCheckBoxBlkNo220", "NERA ITAMPOS", "_BLKNO220"},
        {"DBCheckBoxBlkBattery", "AKUMULIATORIUS", "_BLKbatteria"},
        {"DBCheckBoxBlkGsm", "NERA GSM SIGNALO", "_BLKGSM"},
        {"DBCheckBoxBlkModuleTamper", "MODULIU SABOTAZAS", "_BLKTamperPeriferica"},
        {"DBCheckBoxBlkLineTamper", "LINIJOS SABOTAZAS", "_BLKTamperLinea"},
        {"DBCheckBoxBlkTamper", "SABOTAZAS", "_BLKTamper"},
        {objectName::BlockPstnCheck.data(), "NERA PSTN", "_BLKPSTN"},
        {"DBCheckBoxBlkLink", "SUSIJUNGIMAS NEPAVYKO", "_BLKGuastoInterconnessione"},
        {"DBCheckBoxBlkRadio", "IJUNGIMAS BLOKUOTAS DEL BELAIDZIO JUTIKLIO DINGIMO", "_BLKNORadioActiv"},
    };
    for (const auto& c : checks)
        l->addWidget(kit.onOffCheck(QString::fromLatin1(c.name), QString::fromLatin1(c.caption), pv,
                                    QString::fromLatin1(c.field)));
    // Wrapping the single box in Columns keeps it at its natural size, top-left on the page.
    Columns page;
    page.add(box);
    return page.done();
}

// Returns only an empty host widget. Its name comes from objectName::StatusPageHost, and its
// vertical layout is ready to receive the panel added later. The kit is not used.
StatusPage buildStatusPage(PageKit&)
{
    // The live status panel is put here by setStatusPanel.
    auto* page = new QWidget;
    page->setObjectName(objectName::StatusPageHost);
    auto* l = new QVBoxLayout(page);
    // Zero margins let the panel placed here later fill the whole page.
    l->setContentsMargins(0, 0, 0, 0);
    // Only content is set. Any other StatusPage members keep their default values.
    return {.content = page};
}

// Builds the PSTN page with two columns. The first holds the call and timing combos, and the
// second holds three on/off checks. Every control here is bound to the master table, not to
// parVari.
QWidget* buildPstnPage(PageKit& kit)
{
    Table& m = kit.master();
    Columns c;
    // The two priority combos get no item list here. The DTMF combo offers 0–15, and the three
    // timing combos take their items from the time-choice lists.
    c.add(formBox(kit, QStringLiteral("GroupBoxPstnCalls"), QString(),
                  {{kit.label(objectName::VoicePriorityLabel, QStringLiteral("BALSO SKAMBUCIAI")),
                    kit.combo(objectName::VoicePriorityCombo, m, QStringLiteral("_PSTN_VoicePriority"), {})},
                   {kit.label(objectName::ContactIdPriorityLabel, QStringLiteral("ADEMCO SKAMBUCIAI")),
                    kit.combo(objectName::ContactIdPriorityCombo, m, QStringLiteral("_PSTN_ContactIdPriority"), {})},
                   {kit.label(QStringLiteral("LabelPstnDtmf"), QStringLiteral("Pulsu lygis DTMF PSTN")),
                    kit.combo(QStringLiteral("DBComboBoxPstnDtmf"), m, QStringLiteral("_PSTN_AmpDTMF"),
                              catalogue::numberTexts(0, 15))},
                   {kit.label(QStringLiteral("LabelRingBackPause"), QStringLiteral("PERSKAMBINIMO PAUZE")),
                    kit.combo(QStringLiteral("DBComboBoxPauseRingB"), m, QStringLiteral("_PSTN_PauseRingB"),
                              timeChoiceList(TimeChoice::RingBackPause).texts)},
                   {kit.label(objectName::SkipAnswerLabel, QStringLiteral("PRALEISTI ATSAKYMA")),
                    kit.combo(objectName::SkipAnswerCombo, m, QStringLiteral("_PSTN_SkypSegretery"),
                              timeChoiceList(TimeChoice::AnsweringSkip).texts)},
                   {kit.label(QStringLiteral("LabelCallDelay"), QStringLiteral("Laukti Skambinimo")),
                    kit.combo(QStringLiteral("DBComboBoxCallDelay"), m, QStringLiteral("_PSTN_CallDelay"),
                              timeChoiceList(TimeChoice::CallDelay).texts)}}));
    // The three checks go in a second column so they sit beside the form box rather than under it.
    c.next();
    c.add(kit.onOffCheck(QStringLiteral("DBCheckBoxDialTone"), QStringLiteral("SKAMBINIMO TONAS"), m,
                    QStringLiteral("_PSTN_DialtoneControl")));
    c.add(kit.onOffCheck(QStringLiteral("DBCheckBoxLineControl"), QStringLiteral("LINIJOS VALDYMAS"), m,
                    QStringLiteral("_PSTN_LineControl")));
    c.add(kit.onOffCheck(QStringLiteral("DBCheckBoxRingBack"), QStringLiteral("PERSKAMBINIMO TIKRINIMAS"), m,
                    QStringLiteral("_PSTN_CtrlRingB")));
    return c.done();
}

// Builds the read-only event log page. The grid shows the CDSet_Log model through a
// LogFilterProxy, under a toolbar of form actions. The page, grid and proxy are returned so that
// other code can fill and filter the log.
EventsPage buildEventsPage(PageKit& kit)
{
    // Each column gives a field, a header, a width in pixels and a flag. An empty header {} is
    // passed for the category, event, argument and reading columns.
    QVector<GridColumn> cols{{QStringLiteral("_ColorEvent"), QStringLiteral(" "), 15, true},
                             {QStringLiteral("_ID"), QStringLiteral("Nr"), 45, true},
                             // Room for the longest type, "IJUNGIMAS / ISJUNGIMAS", and the end-of-log line.
                             {QStringLiteral("_Categoria1"), {}, 200, true},
                             {QStringLiteral("_IDEvento1"), {}, 220, true},
                             {QStringLiteral("_Arg1"), {}, 160, true},
                             {QStringLiteral("_DataOra1"),
                              QStringLiteral("DATA") + localeDateSeparator() + QStringLiteral("LAIKAS"), 140, true},
                             {QStringLiteral("_Reading1"), {}, 80, true}};
    // The model is created with idColumn turned off.
    TableModel* model = kit.model(QStringLiteral("CDSet_Log"), cols, {.idColumn = false});
    // The proxy is parented to the form, so it lives as long as the form does and not only as long
    // as this page.
    auto* proxy = new LogFilterProxy(model, &kit.form);
    proxy->setObjectName(QStringLiteral("LogFilter"));
    DataGrid* grid = kit.grid(objectName::EventLogGrid, model, proxy, {.readOnly = true});
    // With CustomContextMenu set, right-clicks emit customContextMenuRequested instead of opening
    // a default menu. The menu itself has to be built by whatever connects to that signal.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("ToolBarEvents"));
    bar->setIconSize(QSize(20, 20));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Actions are looked up by name on the form and appear on the toolbar in this order. A change
    // of names here must match the form's actions.
    for (const char* a : {"Action11", "Action12", "Action16", "Action13", "Action22"})
        bar->addAction(kit.form.action(QString::fromLatin1(a)));
    l->addWidget(bar);
    // Stretch factor 1 lets the grid take all the height the toolbar does not use.
    l->addWidget(grid, 1);
    // Never shown: the event names by event code.
    auto* names = new QListWidget(page);
    names->setObjectName(objectName::EventNamesList);
    names->setVisible(false);
    // The returned view is the proxy, not the model, so callers work with filtered rows.
    return {.content = page, .log = grid, .view = proxy};
}

// Builds the network page, with every field bound to the master table. The returned NetworkPage
// groups three enabling check boxes (DHCP, GPRS, cloud) with the edits and checks that belong to
// each, so that other code can act on each group as a whole.
NetworkPage buildNetworkPage(PageKit& kit)
{
    NetworkPage page;
    Table& m = kit.master();
    Columns c;
    QGroupBox* addr = kit.box(objectName::NetAddressBox, QStringLiteral("TINKLO NUSTATYMAI"));
    auto* ag = new QGridLayout(addr);
    // The label object name for each row is derived from the edit's name, so new edits need the
    // "DBEdit" prefix.
    const struct { const char* name; const char* label; const char* field; } addresses[] = {
        {"DBEditLocalIP", "IP Adresas", "_Net_LocalIPAddress"},
        {"DBEditLocalSub", "Kauke", "_Net_LocalSubAddress"},
        {"DBEditLocalGw", "Tinklu Sasaja", "_Net_LocalGwAddress"},
        {"DBEditDns1", "DNS1", "_Net_DNS1"},
        {"DBEditDns2", "DNS2", "_Net_DNS2"},
    };
    int r = 0;
    for (const auto& a : addresses) {
        QLineEdit* e = kit.edit(QString::fromLatin1(a.name), m, QString::fromLatin1(a.field));
        e->setMaxLength(16);
        page.dhcp.controls << e;
        // mid(6) drops the six-character "DBEdit" prefix. For example, "DBEditLocalIP" gives the
        // label name "LabelLocalIP".
        PageKit::row(ag, r++, kit.label(QStringLiteral("Label") + QString::fromLatin1(a.name).mid(6),
                                        QString::fromLatin1(a.label)), e);
    }
    // r is 5 after the five address rows, so the DHCP check lands on the row below them, spanning
    // both columns.
    page.dhcp.box = kit.check(QStringLiteral("DBCheckBoxDhcp"), QStringLiteral("DHCP"), m, QStringLiteral("_Net_DHCP"));
    ag->addWidget(page.dhcp.box, r++, 0, 1, 2);
    c.add(addr);
    QGroupBox* gprs = kit.box(QStringLiteral("GroupBoxGprs"), QStringLiteral("GPRS NUSTATYMAI"));
    auto* gg = new QGridLayout(gprs);
    page.gprs.box = kit.onOffCheck(QStringLiteral("DBCheckBoxGprsEnable"), QStringLiteral("IJUNGIMAS"), m,
                                   QStringLiteral("_Net_GPRS_Enable"));
    // The GPRS enable check takes row 0, so the edit rows start at 1.
    gg->addWidget(page.gprs.box, 0, 0, 1, 2);
    const struct { const char* label; const char* caption; const char* edit; const char* field; } gprsRows[] = {
        {"LabelApn", "APN", "DBEditApn", "_Net_GPRS_APN"},
        {"LabelGprsUser", "VARTOTOJAS", "DBEditGprsUser", "_Net_GPRS_UserName"},
        {"LabelGprsPassword", "SLAPTAZODIS", "DBEditGprsPassword", "_Net_GPRS_PSW"},
    };
    r = 1;
    for (const auto& g : gprsRows) {
        QLabel* label = kit.label(QString::fromLatin1(g.label), QString::fromLatin1(g.caption));
        QLineEdit* e = kit.edit(QString::fromLatin1(g.edit), m, QString::fromLatin1(g.field));
        PageKit::row(gg, r++, label, e);
        page.gprs.controls << e;
    }
    c.add(gprs);
    c.next();
    // The cloud enable check stands alone at the top of the second column.
    page.cloud.box = kit.check(QStringLiteral("DBCheckBoxCloudEnable"), QStringLiteral("IJUNGTI CLOUD SERVISA"), m,
                               QStringLiteral("_Net_Cloud_Enable"));
    c.add(page.cloud.box);
    QLabel* netUserLabel = kit.label(QStringLiteral("LabelNetUser"), QStringLiteral("VARTOTOJO ID"));
    QLineEdit* netUser = kit.edit(QStringLiteral("DBEditNetUser"), m, QStringLiteral("_Net_UserName"));
    QLabel* netPasswordLabel = kit.label(QStringLiteral("LabelNetPassword"), QStringLiteral("SLAPTAZODIS"));
    // The extra true argument applies only to the password edit.
    QLineEdit* netPassword = kit.edit(QStringLiteral("DBEditNetPassword"), m, QStringLiteral("_Net_PSW"), true);
    QLabel* systemNameLabel = kit.label(QStringLiteral("LabelSystemName"), QStringLiteral("SISTEMOS PAVADINIMAS"));
    QLineEdit* systemName = kit.edit(QStringLiteral("DBEditSystemName"), m, QStringLiteral("_NomeSistema"));
    c.add(formBox(kit, QStringLiteral("GroupBoxIdentification"), QStringLiteral("INDENTIFIKAVIMAS"),
                  {{netUserLabel, netUser}, {netPasswordLabel, netPassword}, {systemNameLabel, systemName}}));
    QLineEdit* url2 = kit.edit(QStringLiteral("DBEditUrl2"), m, QStringLiteral("_Net_URL2"));
    QLineEdit* url3 = kit.edit(QStringLiteral("DBEditUrl3"), m, QStringLiteral("_Net_URL3"));
    QLabel* url2Label = kit.label(QStringLiteral("LabelUrl2"), QStringLiteral("URL2"));
    QLabel* url3Label = kit.label(QStringLiteral("LabelUrl3"), QStringLiteral("URL3"));
    QLabel* cloudNameLabel = kit.label(QStringLiteral("LabelCloudName"), QStringLiteral("DOMENAS"));
    QLineEdit* cloudName = kit.edit(QStringLiteral("DBEditCloudName"), m, QStringLiteral("_Net_CloudName"));
    QLabel* url1Label = kit.label(QStringLiteral("LabelUrl1"), QStringLiteral("URL1"));
    QLineEdit* url1 = kit.edit(QStringLiteral("DBEditUrl1"), m, QStringLiteral("_Net_URL1"));
    c.add(formBox(kit, QStringLiteral("GroupBoxCloud"), QStringLiteral("CLOUD"),
                  {{cloudNameLabel, cloudName}, {url1Label, url1}, {url2Label, url2}, {url3Label, url3}}));
    // URL2, URL3 and their labels are hidden, but they stay bound to their fields and are still
    // included in the cloud controls below.
    for (QWidget* w : {static_cast<QWidget*>(url2), static_cast<QWidget*>(url3), static_cast<QWidget*>(url2Label),
                       static_cast<QWidget*>(url3Label)})
        w->setVisible(false);
    QGroupBox* notify = kit.box(QStringLiteral("GroupBoxNotify"), QStringLiteral("PRANESIMAI"));
    auto* nl = new QVBoxLayout(notify);
    QCheckBox* notifyArming = kit.check(QStringLiteral("DBCheckBoxNotifyIns"), QStringLiteral("IJUNGIMAS"), m,
                                        QStringLiteral("_NET_Notify_Ins"));
    QCheckBox* notifyUsers = kit.check(QStringLiteral("DBCheckBoxNotifyUsers"), QStringLiteral("VARTOTOJAI"), m,
                                       QStringLiteral("_Net_Notify_Utenti"));
    QCheckBox* notifyAlarms = kit.check(QStringLiteral("DBCheckBoxNotifyAlarms"), QStringLiteral("ALIARMAI"), m,
                                        QStringLiteral("_Net_Notify_Allarmi"));
    for (QCheckBox* b : {notifyArming, notifyUsers, notifyAlarms})
        nl->addWidget(b);
    c.add(notify);
    // Lists every widget grouped under the cloud check, including the hidden URL edits and the
    // three notify checks.
    page.cloud.controls = {netUser, netPassword, systemName, cloudName, url1, url2, url3,
                           notifyArming, notifyUsers, notifyAlarms};
    // The relay this program connects through is set in the connection dialog.
    page.content = c.done();
    return page;
}

// Builds one box with four radios laid out side by side. Each is bound to the master table field
// "_Net_Priority" plus its number, from 1 to 4, and captioned "#" plus that number.
QWidget* buildPriorityPage(PageKit& kit)
{
    Table& m = kit.master();
    QGroupBox* box = kit.box(QStringLiteral("GroupBoxPriority"), QStringLiteral("PRIORITETAS"));
    auto* l = new QHBoxLayout(box);
    for (int i = 1; i <= 4; ++i)
        l->addWidget(kit.focusReleasingRadio(objectName::priorityRadio(i), QStringLiteral("#%1").arg(i),
                                             m, QStringLiteral("_Net_Priority%1").arg(i)));
    // As on the arming block page, Columns keeps the single box top-left at its natural size.
    Columns page;
    page.add(box);
    return page.done();
}

} // namespace qor
