/*
 * Puts the editor window's visible texts and the editor-only lists in place. Each catalogue list
 * is a function-local static, built on its first call and then returned by reference. numberTexts
 * and numbered build their lists anew on each call. ApplyTextCatalogue works through the form in a
 * fixed order: actions and menus, tab captions, the shared value lists and EditorLists, the fixed
 * combo and radio contents, refreshBindings, then the title. Controls are found by object name,
 * and a control that is absent is skipped without a message, so its text stays as it was.
 */
#include "editor/TextCatalogue.h"

#include "data/NewInstallation.h"
#include "data/PanelEdits.h"
#include "data/ProgramVersion.h"
#include "data/Table.h"
#include "data/ValueLists.h"
#include "editor/BoundControls.h"
#include "editor/ObjectNames.h"
#include "editor/TForm6.h"
#include "transfer/EventLogCodec.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

namespace qor {

// Empties all four lists; ApplyTextCatalogue calls it before it fills them again, so nothing from
// an earlier run remains.
void EditorLists::clear()
{
    PulseCountList.clear();
    ExclusionCycleList.clear();
    EntryTimeList.clear();
    VocabularyList.clear();
}

namespace catalogue {

const QStringList& mainTabs()
{
    // Position matters: entry i captions page i of pageControl_. The PageEvents and PageWords
    // entries are only written after the other tabs and lists are done.
    static const QStringList l{
        QStringLiteral("VARTOTOJAI"), QStringLiteral("IVESTYS"), QStringLiteral("ISVESTYS"),
        QStringLiteral("MODULIAI"), QStringLiteral("TELEFONAI"), QStringLiteral("KITI"), QStringLiteral("SRITYS"),
        QStringLiteral("GRUPES"), QStringLiteral("BELAIDZIAI"), QStringLiteral("SISTEMINIAI IVYKIAI"),
        QStringLiteral("CONTACT ID"), QStringLiteral("LAIKMACIAI"), QStringLiteral("IJUNGIMO BLOKAVIMAS"),
        QStringLiteral("TESTAS"), QStringLiteral("PSTN"), QStringLiteral("IVYKIAI"),
        QStringLiteral("TINKLO NUSSTATYMAI"), QStringLiteral("REDAGUOTI ZODZIUS"), QStringLiteral("PRIORITETAS")};
    return l;
}

const QStringList& inputTabs()
{
    static const QStringList l{QStringLiteral("Pranesimai"), QStringLiteral("Funkcijos/Tipas"),
                               QStringLiteral("Telefonai"), QStringLiteral("Ivestys IJ/ISJ"),
                               QStringLiteral("varzo derinimas")};
    return l;
}

const QStringList& outputTabs()
{
    static const QStringList l{QStringLiteral("Pranesimai"), QStringLiteral("Funkcijos/Darbo Rezimas"),
                               QStringLiteral("Susieti Telefonus"), QStringLiteral("Bendrinimas")};
    return l;
}

const QStringList& moduleTabs()
{
    static const QStringList l{QStringLiteral("Ispletimai"), QStringLiteral("Klaviaturos/Skaitytuvai")};
    return l;
}

const QStringList& phoneTabs()
{
    static const QStringList l{QStringLiteral("TELEFONAI"), QStringLiteral("SKAMBINIMO NUSTATYMAI")};
    return l;
}

const QStringList& miscTabs()
{
    static const QStringList l{QStringLiteral("SABOTAZAS"), QStringLiteral("SIRENA"), QStringLiteral("EN50131"),
                               QStringLiteral("KOMUNIKATORIUS"), QStringLiteral("BELAIDE"),
                               QStringLiteral("DATA/LAIKAS")};
    return l;
}

const QStringList& wirelessTabs()
{
    static const QStringList l{QStringLiteral("433Mhz"), QStringLiteral("868Mhz")};
    return l;
}

const QStringList& radio868Tabs()
{
    static const QStringList l{QStringLiteral("PULTELIS"), QStringLiteral("SIRENA"), QStringLiteral("IRENGINYS")};
    return l;
}

const QStringList& contactIdTabs()
{
    static const QStringList l{QStringLiteral("TEL LINIJOS NUSTATYMAI"), QStringLiteral("IVYKIAI CID"),
                               QStringLiteral("KODAS 4+2"), QStringLiteral("TINKLO NUSTATYMAI"),
                               QStringLiteral("SISTEMOS NUSTATYMAI")};
    return l;
}

QString windowTitle()
{
    return QStringLiteral("Qor for (NORA-SERIES)- ") + versionText();
}

// Every integer from `from` through `to` inclusive, except `skip`, as decimal text. For example,
// (0, 3, 2) gives "0", "1", "3". When from is greater than to, the list is empty.
QStringList numberTexts(int from, int to, int skip)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        if (i != skip)
            l << QString::number(i);
    return l;
}

// Gives prefix, then i, then suffix for i from 1 through count. With prefix "TEL " and an empty
// suffix, a count of 8 gives "TEL 1" to "TEL 8". A count of zero or less gives an empty list.
QStringList numbered(const QString& prefix, int count, const QString& suffix)
{
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l << prefix + QString::number(i) + suffix;
    return l;
}

const QStringList& learningModeItems()
{
    static const QStringList l{QStringLiteral("BET KURIS SIGNALAS"), QStringLiteral("TIK MYGTUKO PASPAUDIMAS")};
    return l;
}

const QStringList& batteryChargeItems()
{
    static const QStringList l{QStringLiteral("LETAS"), QStringLiteral("GREITAS")};
    return l;
}

const QStringList& sensitivityItems()
{
    static const QStringList l{QStringLiteral("AUKSTAS"), QStringLiteral("VIDUTINIS"), QStringLiteral("ZEMAS")};
    return l;
}

const QStringList& buttonOutputItems()
{
    static const QStringList l{QStringLiteral("ISJ"), QStringLiteral("IJ"), QStringLiteral("IJ/ISJ"), QStringLiteral("--")};
    return l;
}

const QStringList& buttonAreaItems()
{
    static const QStringList l{QStringLiteral("ISJ"), QStringLiteral("IJ"), QStringLiteral("IJ/ISJ")};
    return l;
}

const QStringList& priorityItems()
{
    static const QStringList l{QStringLiteral("Nera"), QStringLiteral("PSTN"), QStringLiteral("GSM"),
                               QStringLiteral("2G/3G"), QStringLiteral("LAN")};
    return l;
}

const QStringList& codeLengthItems()
{
    static const QStringList l{QStringLiteral("xxxxxx"), QStringLiteral("xxxx")};
    return l;
}

const QStringList& remoteTypeItems()
{
    static const QStringList l{QString(), QStringLiteral("DORL")};
    return l;
}

const QStringList& sirenTypeItems()
{
    static const QStringList l{QString(), QStringLiteral("HALD")};
    return l;
}

const QStringList& deviceTypeItems()
{
    static const QStringList l{QString(), QStringLiteral("ALVO"), QStringLiteral("BRIN"), QStringLiteral("CADO"),
                               QStringLiteral("ESKO"), QStringLiteral("FENN"), QStringLiteral("GUNA"),
                               QStringLiteral("HALD")};
    return l;
}

// Passes on the reference from device868TypeNames, so this list and that one are the same object.
const QStringList& device868TypeList()
{
    return device868TypeNames();
}

const QStringList& contactIdCodingItems()
{
    static const QStringList l{QStringLiteral("CONTACT ID"), QStringLiteral("ADEMCO(4+2)"), QStringLiteral("SIA FSK")};
    return l;
}

const QStringList& systemEventCaptions()
{
    // Nine captions: "IVYKIAI" first, then "TEL 1" to "TEL 8".
    static const QStringList l = QStringList{QStringLiteral("IVYKIAI")} + numbered(QStringLiteral("TEL "), 8);
    return l;
}

void setRadioItems(QGroupBox* box, const QStringList& items, int selected)
{
    // The group must be a child named after the box plus "Buttons", and the box's layout must be a
    // QGridLayout. When either is missing, the box is left as it was.
    auto* group = box->findChild<QButtonGroup*>(box->objectName() + QStringLiteral("Buttons"));
    auto* layout = qobject_cast<QGridLayout*>(box->layout());
    if (!group || !layout)
        return;
    // The old buttons are taken out of the group before they are deleted, so the group never holds
    // a deleted button.
    for (QAbstractButton* b : group->buttons()) {
        group->removeButton(b);
        delete b;
    }
    // Columns come from the layout's "radioColumns" property. A missing or zero value means one
    // column.
    const int columns = std::max(1, layout->property("radioColumns").toInt());
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        b->setObjectName(box->objectName() + QStringLiteral("Item%1").arg(i));
        group->addButton(b, i);
        // Items fill the grid row by row. With 5 items and 2 columns, item 4 goes to row 2, column
        // 0.
        layout->addWidget(b, i / columns, i % columns);
    }
    // The button id is its index in items. A `selected` outside the range leaves no button
    // checked.
    if (QAbstractButton* b = group->button(selected))
        b->setChecked(true);
}

} // namespace catalogue

void refillVocabularyList(EditorLists& lists, Table& words)
{
    lists.VocabularyList.clear();
    // The _Messaggio column is looked up once. Every row is then read through that column index.
    const int field = words.requireField(u"_Messaggio");
    for (int i = 0; i < words.count(); ++i)
        lists.VocabularyList << words.value(i, field).toString();
    // Reading by position leaves the table's cursor where it was.
}

namespace {

// Latin-1 texts for one action. The action is found through TForm6::action by the object name in
// `name`.
struct ActionText {
    const char* name;
    const char* text;
    const char* hint;
};

// Captions and hints of the actions; an empty text means the action has no caption.
const ActionText kActions[] = {
    {"Action1", "DATA", "DATA"},
    {"Action20", "Issaugoti", "Issaugoti"},
    {"Action18", "&Parsisiusti skilti", "Atnaujinti"},
    {"Action8", "&Issiusti skilti", "Taikyti"},
    {"Action5", "&Parsisiusti viska", "PARSISIUSTI VISKA"},
    {"Action6", "&Issiusti viska", "ISSIUSTI VISKA"},
    {"Action4", "PRISIJUNGTI", "PRISIJUNGTI"},
    {"Action7", "Exit", "ISEITI"},
    {"Action13", "Atnaujinti Ivykius", "Atnaujinti Ivykius"},
    {"Action11", "RUSIUOTI PAGAL...", "RUSIUOTI PAGAL..."},
    {"Action12", "PASALINTI FILTRA", "PASALINTI FILTRA"},
    {"Action16", "Aktyvinti/Pasirinktys", "Aktyvinti/Pasirinktys"},
    {"Action22", "Isaugoti i csv formata", "Isaugoti i csv formata"},
    {"Action2", "", ""},
    {"Action3", "", ""},
    {"Action24_temp_recv", "", ""},
    {"Action24_temp_send", "", ""},
};

// Sets captions only for indexes that both the tab widget and the list have. Extra tabs keep their
// text, and extra captions are ignored.
void setTabCaptions(TForm6& form, QLatin1StringView name, const QStringList& captions)
{
    auto* tabs = form.findChild<QTabWidget*>(name);
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count() && i < captions.size(); ++i)
        tabs->setTabText(i, captions[i]);
}

void setComboItems(TForm6& form, QLatin1StringView name, const QStringList& items)
{
    if (auto* c = form.findChild<QComboBox*>(name)) {
        // Clearing first means a second call replaces the items instead of adding to them.
        c->clear();
        c->addItems(items);
    }
}

void setRadio(TForm6& form, const QString& name, const QStringList& items, int selected)
{
    if (auto* b = form.findChild<QGroupBox*>(name))
        catalogue::setRadioItems(b, items, selected);
}

} // namespace

void ApplyTextCatalogue(TForm6& form)
{
    // 1. Menus and actions.
    for (const ActionText& a : kActions) {
        // An action the form does not have is skipped.
        if (QAction* act = form.action(QString::fromLatin1(a.name))) {
            const QString text = QString::fromLatin1(a.text);
            act->setText(text);
            // Toolbars show the icon text, which Qt derives from the text without a trailing "...".
            if (text.endsWith(QStringLiteral("...")))
                act->setIconText(text);
            act->setToolTip(QString::fromLatin1(a.hint));
        }
    }
    // Each menu pointer may be null, so each one is checked on its own.
    if (form.fileMenu_)
        form.fileMenu_->setTitle(QStringLiteral("&File"));
    if (form.comMenu_)
        form.comMenu_->setTitle(QStringLiteral("Com"));
    if (form.transferMenu_)
        form.transferMenu_->setTitle(QStringLiteral("Siusti/Gauti"));
    if (form.filterMenu_)
        form.filterMenu_->setTitle(QStringLiteral("FILTRI"));
    if (QAction* setup = form.findChild<QAction*>(QStringLiteral("Setup1")))
        setup->setText(QStringLiteral("Setup"));
    if (form.debugItem_)
        form.debugItem_->setText(QStringLiteral("Debug"));

    // 2. Tab captions; the events page last, as the form had it.
    QStringList main = catalogue::mainTabs();
    // QStringList::value returns an empty string past the end of the list, so a page with no
    // catalogue entry gets an empty caption.
    for (int i = 0; i < form.pageControl_->count(); ++i)
        if (i != TForm6::PageEvents && i != TForm6::PageWords)
            form.pageControl_->setTabText(i, main.value(i));
    setTabCaptions(form, objectName::WirelessTabs, catalogue::wirelessTabs());
    setTabCaptions(form, objectName::Tabs868, catalogue::radio868Tabs());
    setTabCaptions(form, objectName::MiscTabs, catalogue::miscTabs());
    setTabCaptions(form, objectName::InputsTabs, catalogue::inputTabs());
    setTabCaptions(form, objectName::OutputsTabs, catalogue::outputTabs());
    setTabCaptions(form, objectName::ModulesTabs, catalogue::moduleTabs());
    setTabCaptions(form, objectName::PhonesTabs, catalogue::phoneTabs());
    setTabCaptions(form, objectName::ContactIdTabs, catalogue::contactIdTabs());
    form.pageControl_->setTabText(TForm6::PageEvents, main.value(TForm6::PageEvents));

    // 3. The value lists (shared, built once) and the editor's own lists.
    for (int n = 1; n <= 17; ++n)
        (void)valueList(n);
    EditorLists& lists = form.editorLists();
    lists.clear();
    lists.PulseCountList = catalogue::numberTexts(1, 100);
    lists.ExclusionCycleList = catalogue::numberTexts(0, 10);
    lists.EntryTimeList = catalogue::numberTexts(0, 240);
    // A starting list. refillVocabularyList later replaces it with the words from the vocabulary
    // table.
    lists.VocabularyList = firstVocabulary();
    form.pageControl_->setTabText(TForm6::PageWords, main.value(TForm6::PageWords));

    // 4. Fixed lists of the controls.
    setComboItems(form, objectName::LineTamperTypeCombo, valueList(16).texts);
    setComboItems(form, objectName::VoicePriorityCombo, valueList(14).texts);
    setComboItems(form, objectName::ContactIdPriorityCombo, valueList(14).texts);
    setRadio(form, objectName::LearningRadio, catalogue::learningModeItems(), 0);
    setRadio(form, objectName::BatteryChargeRadio, catalogue::batteryChargeItems(), 0);
    // Of the four priority groups, group 1 starts on index 1 ("PSTN") and the others on index 0
    // ("Nera").
    for (int i = 1; i <= 4; ++i)
        setRadio(form, objectName::priorityRadio(i), catalogue::priorityItems(), i == 1 ? 1 : 0);
    if (auto* names = form.findChild<QListWidget*>(objectName::EventNamesList)) {
        names->clear();
        // Codes 0 through 123 give 124 rows, and the row number equals the event code.
        for (int code = 0; code <= 123; ++code)
            names->addItem(eventNameText(code));
    }
    // The controls show the open installation's values over the initial selections.
    refreshBindings(&form);

    // 5. The window title.
    form.setWindowTitle(catalogue::windowTitle());
}

} // namespace qor
