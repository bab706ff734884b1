// How the editor window follows the model of the installation the register opens.

#include "editor/BoundControls.h"
#include "editor/DataGrid.h"
#include "editor/ObjectNames.h"
#include "editor/TForm6.h"
#include "editor/TableModel.h"
#include "register/EditorAdaptation.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace qor {

namespace {

// Applies a Keep/On/Off to widgets found by name.
class Adapter {
public:
    // The adapter keeps a reference to the form and looks every widget up among the form's
    // children by object name, so it must not outlive the form. In each method, Keep returns
    // before any lookup.
    explicit Adapter(TForm6& form) : form_(form) {}

    // Every named widget that is found is shown on On and hidden on Off; a name with no matching
    // child is skipped without notice.
    void widgets(Adapt a, std::initializer_list<QLatin1StringView> names) const
    {
        if (a == Adapt::Keep)
            return;
        for (QLatin1StringView name : names)
            if (auto* w = form_.findChild<QWidget*>(name))
                w->setVisible(a == Adapt::On);
    }
    // The grid is found through TForm6::grid, and a name with no grid does nothing. Each field
    // name goes to setFieldVisible.
    void columns(Adapt a, QLatin1StringView grid, std::initializer_list<QString> fields) const
    {
        if (a == Adapt::Keep)
            return;
        if (DataGrid* g = form_.grid(grid))
            for (const QString& f : fields)
                g->setFieldVisible(f, a == Adapt::On);
    }
    void tab(Adapt a, QLatin1StringView tabs, int index) const
    {
        if (a == Adapt::Keep)
            return;
        if (auto* t = form_.findChild<QTabWidget*>(tabs)) {
            // Disabled as well: plain tab controls (the status panel's) step over disabled tabs only.
            t->setTabVisible(index, a == Adapt::On);
            t->setTabEnabled(index, a == Adapt::On);
        }
    }
    // Off sets the kModelDisabled property to true and disables the widget; On sets the property
    // to false and enables it.
    void enable(Adapt a, QLatin1StringView name) const
    {
        if (a == Adapt::Keep)
            return;
        if (auto* w = form_.findChild<QWidget*>(name)) {
            w->setProperty(kModelDisabled, a == Adapt::Off);
            w->setEnabled(a == Adapt::On);
        }
    }

private:
    TForm6& form_;
};

// Both ends are included: ("_Pz", 5, 8) gives _Pz5, _Pz6, _Pz7 and _Pz8. A from greater than to
// gives an empty list.
QStringList numberedFields(const QString& prefix, int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << prefix + QString::number(i);
    return l;
}

} // namespace

// Each item's Adapt value is applied in turn, and Keep leaves that item as it already is. Opening
// another installation therefore only changes what the new model states, and anything it keeps
// stays as the previous model left it.
void TForm6::applyInstallation(const EditorAdaptation& ad)
{
    const Adapter a(*this);
    using I = EditorItem;
    namespace n = objectName;
    // The same Radio433Page item drives tab 0 of the wireless page's tabs and of the radio status
    // tabs, so the two are shown or hidden together.
    a.tab(ad.visibility(I::Radio433Page), n::WirelessTabs, 0);
    a.tab(ad.visibility(I::Radio433Page), QLatin1StringView("PageControlRadioStatus"), 0);
    a.widgets(ad.visibility(I::NetAddressGroup), {n::NetAddressBox});
    a.columns(ad.visibility(I::PrefixColumns), n::ContactIdNumbersGrid, {QStringLiteral("_PrefixPSTN"), QStringLiteral("_PrefixGSM")});
    a.columns(ad.visibility(I::PrefixColumns), n::PhoneBookGrid, {QStringLiteral("_PrefixPSTN"), QStringLiteral("_PrefixGSM")});
    // The main tab control is handled directly here rather than looked up by name, and the page
    // index of the priority page is its tab index.
    if (ad.visibility(I::PriorityTab) != Adapt::Keep)
        pageControl_->setTabVisible(PagePriority, ad.visibility(I::PriorityTab) == Adapt::On);
    // The PSTN page's tab is never offered, whatever the model.
    pageControl_->setTabVisible(PagePstn, false);
    a.tab(ad.visibility(I::ContactIdEventsPage), n::ContactIdTabs, 1);
    a.tab(ad.visibility(I::PhoneParamsPage), n::PhonesTabs, 1);
    a.columns(ad.visibility(I::PhoneConfirmColumns), n::PhoneBookGrid,
              {QStringLiteral("_ConfermaRisposta"), QStringLiteral("_AccessoDiretto")});
    a.columns(ad.visibility(I::PhoneTelProgColumn), n::PhoneBookGrid, {QStringLiteral("_TelProg")});
    a.columns(ad.visibility(I::PhoneResetColumn), n::PhoneBookGrid, {QStringLiteral("_ResetAutomatico")});
    a.columns(ad.visibility(I::PhoneTelColumn), n::PhoneBookGrid, {QStringLiteral("_Tel")});
    a.widgets(ad.visibility(I::CallResetGroup), {n::ResetCodeEdit, n::ResetCodeLabel});
    a.widgets(ad.visibility(I::RingsAndDelayGroups),
              {n::RingsCombo, n::RingsLabel, n::EventDelayCombo, n::EventDelayLabel});
    a.widgets(ad.visibility(I::AnsweringMachineGroup), {n::SkipAnswerCombo, n::SkipAnswerLabel});
    a.widgets(ad.visibility(I::HandsFreeGroup), {n::SpeakerCheck});
    a.widgets(ad.visibility(I::PstnLineFailureGroup), {n::BlockPstnCheck});
    a.widgets(ad.visibility(I::CodeLengthChoice), {n::CodeLengthRadio});
    a.widgets(ad.visibility(I::DtmfAmplitudeGroup), {n::IdcPulseCombo, n::IdcPulseLabel});
    a.widgets(ad.visibility(I::PriorityGroups),
              {n::VoicePriorityCombo, n::VoicePriorityLabel, n::ContactIdPriorityCombo, n::ContactIdPriorityLabel});

    // Partitions 5 to 8 cover the columns _Pz5 to _Pz8 of the users and input-areas grids, plus
    // the local squawk, remote squawk and four remote key area checks of each of those partitions.
    const Adapt high = ad.visibility(I::Partitions5to8);
    const QStringList pz = numberedFields(QStringLiteral("_Pz"), 5, 8);
    for (QLatin1StringView g : {n::UsersGrid, n::InputAreasGrid})
        if (DataGrid* grid = this->grid(g); grid && high != Adapt::Keep)
            for (const QString& f : pz)
                grid->setFieldVisible(f, high == Adapt::On);
    if (high != Adapt::Keep)
        for (int i = 5; i <= 8; ++i)
            for (const QString& name : {n::squawkLocalCheck(i), n::squawkRemoteCheck(i), n::remoteKeyAreaCheck(1, i),
                                        n::remoteKeyAreaCheck(2, i), n::remoteKeyAreaCheck(3, i),
                                        n::remoteKeyAreaCheck(4, i)})
                if (auto* w = findChild<QWidget*>(name))
                    w->setVisible(high == Adapt::On);
    // The widths are set even when the partition item is Keep. With partitionColumnsMinWidth16
    // each of the four _Pz columns gets a design width of 16; otherwise each gets the width given
    // by the table model's column description.
    if (DataGrid* inputs = grid(n::InputAreasGrid))
        for (const QString& f : pz) {
            const int c = inputs->tableModel()->columnOf(f);
            inputs->setDesignWidth(c, ad.partitionColumnsMinWidth16 ? 16 : inputs->tableModel()->columns().value(c).width);
        }

    // Only the account code edits and labels numbered 5 to 8 are touched; codes 1 to 4 never
    // change with the model.
    const Adapt codes = ad.visibility(I::AccountCodes5to8);
    if (codes != Adapt::Keep)
        for (int i = 5; i <= 8; ++i)
            for (const QString& name : {n::accountCodeEdit(i), n::accountCodeLabel(i)})
                if (auto* w = findChild<QWidget*>(name))
                    w->setVisible(codes == Adapt::On);
    a.columns(ad.visibility(I::InputSirenColumn), n::InputFunctionsGrid, {QStringLiteral("_AttSirIngresso")});
    a.columns(ad.visibility(I::InputAutoExColumn), n::InputFunctionsGrid, {QStringLiteral("_AutoEx")});
    a.widgets(ad.visibility(I::WiringPicturePanel), {n::WiringBox});
    // numberedFields gives _Tel2 through _Tel8 here, seven columns; _Tel1 of the Contact ID events
    // grid is never hidden by this item.
    if (DataGrid* cid = grid(n::ContactIdEventsGrid); cid && ad.visibility(I::ContactIdTelColumns) != Adapt::Keep)
        for (const QString& f : numberedFields(QStringLiteral("_Tel"), 2, 8))
            cid->setFieldVisible(f, ad.visibility(I::ContactIdTelColumns) == Adapt::On);

    using C = EditorControl;
    // These five controls are enabled or disabled rather than hidden, through Adapter::enable, so
    // they stay in view when the model turns them off.
    a.enable(ad.enable(C::AcceptCalls), n::AcceptCallsCheck);
    a.enable(ad.enable(C::PassingRing), n::PassRingCheck);
    a.enable(ad.enable(C::RestoreDelay), n::IdcDelayCheck);
    a.enable(ad.enable(C::ShowZones), n::ShowZonesCheck);
    a.enable(ad.enable(C::HandsFree), n::SpeakerCheck);

    // An empty vocabularyTitle leaves the current caption of the _Messaggio column in the words
    // grid.
    if (!ad.vocabularyTitle.isEmpty())
        if (DataGrid* words = grid(n::WordsGrid))
            words->tableModel()->setCaption(words->tableModel()->columnOf(u"_Messaggio"), ad.vocabularyTitle);

    // The main and Contact ID tab controls start again on their first pages.
    for (QTabWidget* tabs : {pageControl_, pages_.contactId.tabs}) {
        // The index is set first because highlightActiveTab marks whichever page is current at the
        // time it is called.
        tabs->setCurrentIndex(0);
        highlightActiveTab(tabs);
    }
    setModelPicture(16);
    // Runs after every visibility, width, caption and page change above.
    refreshBindings(this);
}

// Called by the register through EditorHost; the grids are fitted after the repaint.
void TForm6::relayoutEditor()
{
    RepaintEditor();
    fitAllGrids();
}

} // namespace qor
