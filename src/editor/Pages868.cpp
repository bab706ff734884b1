// The settings panels of the 868 MHz devices, one per device type, beside the device grids: the
// panel of the current row's type is brought to the front (the blank one for an empty row).

#include "data/Database.h"
#include "data/Table.h"
#include "editor/BoundControls.h"
#include "editor/ObjectNames.h"
#include "editor/PageKit.h"
#include "editor/TForm6.h"
#include "editor/TextCatalogue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qor
{

namespace
{

// Every control on these panels binds to this table. It is the same table the 868 MHz model in
// buildWirelessPage is made over.
const QString kDevices = QStringLiteral("CDSet_DeviceRadio800");

// The output a remote-control key drives, chosen by the output's name and stored as its number.
class OutputLookupBinding : public FieldBinding
{
  public:
    // The combo goes to FieldBinding as its widget. A typed pointer is kept as well, because show
    // needs the QComboBox calls.
    OutputLookupBinding(QComboBox* combo, Database& db, Table& devices, const QString& field)
        : FieldBinding(db, devices, field, combo), db_(db), combo_(combo)
    {
        // activated fires only on a user's choice, not on the setCurrentIndex in show, so
        // refilling the list never writes back. What is stored is the output's _ID from the item
        // data, not the row index.
        connect(combo, &QComboBox::activated, this, [this](int i) {
            if (i >= 0)
                store(combo_->itemData(i));
        });
        refresh();
    }

  protected:
    void show(const QVariant& v) override
    {
        // The list is the outputs as they are named now.
        Table& outputs = db_.table(u"CDSet_Uscite");
        // The list is rebuilt on every show, so renamed, added or deleted outputs appear. When no
        // output carries the stored number, findData gives -1 and the combo shows no selection.
        combo_->clear();
        for (int i = 0; i < outputs.count(); ++i)
            combo_->addItem(outputs.text(i, u"_Nome"), outputs.intValue(i, u"_ID"));
        combo_->setCurrentIndex(combo_->findData(v.toInt()));
    }

  private:
    Database& db_;
    QComboBox* combo_;
};

// Wraps one bound check box in a titled group box and names both from one stem: Led1 gives
// GroupBoxLed1 and DBCheckBoxLed1. Stems must differ even where several panels bind the same
// field.
QGroupBox* checkBox(PageKit& kit, const QString& name, const QString& title, const QString& field)
{
    QGroupBox* box = kit.box(QStringLiteral("GroupBox") + name, title);
    auto* l = new QVBoxLayout(box);
    l->addWidget(kit.check(QStringLiteral("DBCheckBox") + name, QStringLiteral("IJUNGTA"),
                           kit.table(kDevices), field));
    return box;
}

QGroupBox* sensitivityRadio(PageKit& kit, const QString& name)
{
    // The choices come from the sensitivity catalogue in three columns and are bound to
    // _RemCrt_Sensibility; types 3 and 5 use this form.
    return kit.radio(QStringLiteral("RadioGroup") + name, QStringLiteral("JAUTRUMAS"), kit.table(kDevices),
                     QStringLiteral("_RemCrt_Sensibility"), catalogue::sensitivityItems(), 3);
}

QGroupBox* sensitivitySpin(PageKit& kit, const QString& name, int max)
{
    // Types 6 and 7 edit the same field as a number, 0..7 or 0..15 as the caller passes. The
    // trailing stretch keeps the spin at its natural width.
    QGroupBox* box = kit.box(QStringLiteral("GroupBox") + name, QStringLiteral("JAUTRUMAS"));
    auto* l = new QHBoxLayout(box);
    l->addWidget(kit.spin(QStringLiteral("DBSpin") + name, kit.table(kDevices),
                          QStringLiteral("_RemCrt_Sensibility"), 0, max));
    l->addStretch();
    return box;
}

// A panel of boxes stacked from the top, scrollable when the area is small.
QWidget* panel(int type, const QList<QWidget*>& boxes)
{
    auto* content = new QWidget;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(2, 2, 2, 2);
    for (QWidget* b : boxes)
        l->addWidget(b);
    // The stretch after the boxes keeps them packed at the top.
    l->addStretch();
    auto* scroll = new QScrollArea;
    // The type is part of the name, so type 4 becomes PanelDevice800Type4.
    scroll->setObjectName(QStringLiteral("PanelDevice800Type%1").arg(type));
    scroll->setWidgetResizable(true);
    // The content is resized to the viewport's width and the horizontal bar is off, so a tall
    // panel scrolls only vertically.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

// One key of the remote control: the areas it arms, the output it drives, the lights it uses.
QGroupBox* remoteKey(PageKit& kit, int key)
{
    Table& d = kit.table(kDevices);
    QGroupBox* box =
        kit.box(QStringLiteral("GroupBoxRemoteKey%1").arg(key), QStringLiteral("MYGTUKAS %1").arg(key));
    auto* l = new QVBoxLayout(box);
    l->setSpacing(2);

    QGroupBox* areas = kit.box(QStringLiteral("GroupBoxRemoteAreas%1").arg(key), QStringLiteral("SRITYS"));
    auto* al = new QGridLayout(areas);
    al->setSpacing(1);
    // Eight area checks in two rows of four: area p goes to row (p-1)/4, column (p-1)%4. Area 6 of
    // key 2 sits at row 1, column 1, bound to _RemCrt_T2P6.
    for (int p = 1; p <= 8; ++p)
        al->addWidget(kit.check(objectName::remoteKeyAreaCheck(key, p), QString::number(p),
                                d, QStringLiteral("_RemCrt_T%1P%2").arg(key).arg(p)),
                      (p - 1) / 4, (p - 1) % 4);
    QGroupBox* prg =
        kit.radio(QStringLiteral("RadioGroupButtonArea%1").arg(key), QString(), d,
                  QStringLiteral("_RemCrt_ONOFF_PRG%1").arg(key), catalogue::buttonAreaItems(), 3);
    prg->setFlat(true);
    // The key's area-mode radio sits below both rows of checks, at row 2, spanning all four
    // columns.
    al->addWidget(prg, 2, 0, 1, 4);
    l->addWidget(areas);

    QGroupBox* out = kit.box(QStringLiteral("GroupBoxRemoteOutput%1").arg(key), QStringLiteral("ISVESTIS"));
    auto* ol = new QVBoxLayout(out);
    QGroupBox* action =
        kit.radio(QStringLiteral("RadioGroupButtonOut%1").arg(key), QString(), d,
                  QStringLiteral("_RemCrt_ONOFF_OUT%1").arg(key), catalogue::buttonOutputItems(), 4);
    action->setFlat(true);
    ol->addWidget(action);
    auto* lookup = new QComboBox;
    lookup->setObjectName(QStringLiteral("DBLookupComboBoxRemoteOut%1").arg(key));
    // The binding stores into _RemCrt_OutT<key> the _ID of the output chosen by name.
    new OutputLookupBinding(lookup, kit.db, d, QStringLiteral("_RemCrt_OutT%1").arg(key));
    ol->addWidget(lookup);
    l->addWidget(out);

    auto* leds = new QHBoxLayout;
    leds->addWidget(kit.label(QStringLiteral("LabelRemoteLeds%1").arg(key), QStringLiteral("LED")));
    for (int k = 1; k <= 4; ++k)
        leds->addWidget(kit.check(QStringLiteral("DBCheckBoxRemoteT%1Led%2").arg(key).arg(k),
                                  QString::number(k), d,
                                  QStringLiteral("_RemCrt_T%1_Led%2").arg(key).arg(k)));
    leds->addStretch();
    l->addLayout(leds);

    // "--" drives no output: the output cannot be chosen then.
    auto* group = action->findChild<QButtonGroup*>();
    auto follow = [group, lookup] {
        // With no group or no checked button the id is -1, so the lookup stays enabled; only the
        // button with id 3 disables it.
        const int id = group ? group->checkedId() : -1;
        setRuleEnabled(lookup, id != 3);
    };
    if (group)
        QObject::connect(group, &QButtonGroup::buttonToggled, lookup, follow);
    // This first call sets the lookup to match the loaded value, since buttonToggled only reports
    // later changes.
    follow();
    return box;
}

QWidget* remotePanel(PageKit& kit)
{
    Table& d = kit.table(kDevices);
    auto* top = new QWidget;
    auto* tl = new QGridLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    // The two panic boxes sit side by side in row 0; the user spin box (0..64) spans both columns
    // of row 1.
    tl->addWidget(checkBox(kit, QStringLiteral("SilentPanic"), QStringLiteral("TYLI PANIKA"),
                           QStringLiteral("_RemCrt_PanicOn")),
                  0, 0);
    tl->addWidget(
        checkBox(kit, QStringLiteral("Panic"), QStringLiteral("PANIKA"), QStringLiteral("_RemCrt_PanicOff")),
        0, 1);
    QGroupBox* user = kit.box(QStringLiteral("GroupBoxRemoteUser"), QStringLiteral("VARTOTOJAS"));
    auto* ul = new QHBoxLayout(user);
    ul->addWidget(kit.spin(QStringLiteral("DBSpinRemoteUser"), d, QStringLiteral("_RemCrt_User"), 0, 64));
    tl->addWidget(user, 1, 0, 1, 2);
    QList<QWidget*> boxes{top};
    for (int k = 1; k <= 4; ++k)
        boxes << remoteKey(kit, k);
    // Built as type 4, it is added fourth after the blank panel, which keeps stack index equal to
    // type.
    return panel(4, boxes);
}

} // namespace

// The order of the addWidget calls is the rule. The caller puts the blank panel at index 0 first,
// so the panel for type n lands at index n. The 868 MHz box shows for any index but 0. Several
// panels bind the same field, for example _RemCrt_Led on types 1, 2, 3, 6 and 9, through controls
// with different names.
void addDevice868Panels(PageKit& kit, QStackedWidget* stack)
{
    // By _Tipo 1..9: ALVO, BRIN, CADO, DORL, ESKO, FENN, GUNA, HALD, ISKO.
    stack->addWidget(
        panel(1, {checkBox(kit, QStringLiteral("TestMode1"), QStringLiteral("TESTAVIMO REZIMAS"),
                           QStringLiteral("_RemCrt_TestMode")),
                  checkBox(kit, QStringLiteral("Led1"), QStringLiteral("LED"), QStringLiteral("_RemCrt_Led")),
                  checkBox(kit, QStringLiteral("WakeUp1"), QStringLiteral("AKTYVUOYI"),
                           QStringLiteral("_RemCrt_WakeUp"))}));
    stack->addWidget(panel(
        2, {checkBox(kit, QStringLiteral("TestMode2"), QStringLiteral("TESTAVIMO REZIMAS"),
                     QStringLiteral("_RemCrt_TestMode")),
            checkBox(kit, QStringLiteral("Led2"), QStringLiteral("LED"), QStringLiteral("_RemCrt_Led"))}));
    stack->addWidget(panel(
        3, {sensitivityRadio(kit, QStringLiteral("Sensitivity1")),
            checkBox(kit, QStringLiteral("Led3"), QStringLiteral("LED"), QStringLiteral("_RemCrt_Led"))}));
    // The remote-control panel goes between types 3 and 5.
    stack->addWidget(remotePanel(kit));
    stack->addWidget(panel(5, {sensitivityRadio(kit, QStringLiteral("Sensitivity2")),
                               checkBox(kit, QStringLiteral("DoubleImp"), QStringLiteral("DVIGUBAS PULSAS"),
                                        QStringLiteral("_RemCrt_DoubleImp"))}));
    stack->addWidget(
        panel(6, {sensitivitySpin(kit, QStringLiteral("Sensitivity3"), 7),
                  checkBox(kit, QStringLiteral("Led6"), QStringLiteral("LED"), QStringLiteral("_RemCrt_Led")),
                  checkBox(kit, QStringLiteral("WakeUp6"), QStringLiteral("AKTYVUOYI"),
                           QStringLiteral("_RemCrt_WakeUp"))}));
    stack->addWidget(panel(7, {sensitivitySpin(kit, QStringLiteral("Sensitivity4"), 15),
                               checkBox(kit, QStringLiteral("TestMode7"), QStringLiteral("TESTAVIMO REZIMAS"),
                                        QStringLiteral("_RemCrt_TestMode"))}));
    // Type 8's switch spin (0..32) is boxed before the panel is made, so it can follow the buzzer
    // box in the list.
    QGroupBox* sw = kit.box(QStringLiteral("GroupBoxSwitch"), QStringLiteral("ZINGSNINIS JUNGIKLIS"));
    auto* swl = new QHBoxLayout(sw);
    swl->addWidget(kit.spin(QStringLiteral("DBSpinSwitch"), kit.table(kDevices),
                            QStringLiteral("_RemCrt_Switch"), 0, 32));
    swl->addStretch();
    stack->addWidget(panel(8, {checkBox(kit, QStringLiteral("Buzzer"), QStringLiteral("ZUMERIS"),
                                        QStringLiteral("_RemCrt_Buzzer")),
                               sw}));
    stack->addWidget(panel(
        9, {checkBox(kit, QStringLiteral("Led9"), QStringLiteral("LED"), QStringLiteral("_RemCrt_Led"))}));
}

} // namespace qor
