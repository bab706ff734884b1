// Rules of the panel pages: check boxes that read ON or OFF, the switches that enable other
// controls (DHCP, GPRS, cloud), radio groups that give up the focus after a choice.

#include "editor/EditorFollowers.h"

#include "editor/BoundControls.h"
#include "editor/TForm6.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace qor
{

namespace
{

// The check boxes whose caption is their state; what they are for moves to a label beside them.
const char* const kOnOffBoxes[] = {
    // miscellaneous
    "DBCheckBoxTamperLinea",
    "DBCheckBoxQuickArming",
    "DBCheckBoxSpeaker",
    "DBCheckBoxMaintenance",
    "DBCheckBoxPanelTamper",
    "DBCheckBoxModuleTamper",
    "DBCheckBoxSirenKeypad",
    "DBCheckBoxShowState",
    "DBCheckBoxShowZones",
    "DBCheckBoxEN50131",
    "DBCheckBoxAcceptCalls",
    "DBCheckBoxPassRing",
    "DBCheckBoxSaturation",
    "DBCheckBoxJamming",
    "DBCheckBoxOraLegale",
    // arming block
    "DBCheckBoxBlkNo220",
    "DBCheckBoxBlkBattery",
    "DBCheckBoxBlkGsm",
    "DBCheckBoxBlkModuleTamper",
    "DBCheckBoxBlkLineTamper",
    "DBCheckBoxBlkTamper",
    "DBCheckBoxBlkPstn",
    "DBCheckBoxBlkLink",
    "DBCheckBoxBlkRadio",
    // PSTN
    "DBCheckBoxDialTone",
    "DBCheckBoxLineControl",
    "DBCheckBoxRingBack",
    // Contact ID
    "DBCheckBoxIdcZone",
    "DBCheckBoxIdcDelay",
    // network
    "DBCheckBoxGprsEnable",
};

void showOnOff(QCheckBox* box)
{
    QFont f = box->font();
    f.setBold(box->isChecked());
    box->setFont(f);
    box->setText(box->isChecked() ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

// Moves the box's caption to a label in front of it, in the box's place.
void labelOnOffBox(QCheckBox* box)
{
    QWidget* parent = box->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (!layout)
        return;
    auto* row = new QWidget;
    row->setObjectName(box->objectName() + QStringLiteral("Row"));
    // The layout hands back the box's old item; it is ours to free.
    QLayoutItem* old = layout->replaceWidget(box, row);
    if (!old) {
        delete row;
        return;
    }
    delete old;
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(box->text());
    label->setObjectName(QStringLiteral("Label") + box->objectName().mid(int(qstrlen("DBCheckBox"))));
    label->setBuddy(box);
    rl->addWidget(label, 1);
    rl->addSpacing(12);
    rl->addWidget(box);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("OFF")) + 36);
    row->setVisible(!box->isHidden());
}

class RowFollowsBox : public QObject
{
  public:
    RowFollowsBox(QCheckBox* box, QWidget* row) : QObject(row), row_(row) { box->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ShowToParent)
            row_->setVisible(true);
        else if (e->type() == QEvent::HideToParent)
            row_->setVisible(false);
        return false;
    }

  private:
    QWidget* row_;
};

template <typename F> void onToggled(QCheckBox* box, F apply)
{
    QObject::connect(box, &QCheckBox::toggled, box, apply);
    apply();
}

} // namespace

void installPanelRules(TForm6& form)
{
    for (const char* name : kOnOffBoxes) {
        auto* box = form.findChild<QCheckBox*>(QString::fromLatin1(name));
        if (!box)
            continue;
        labelOnOffBox(box);
        // A model that hides the box hides its label with it.
        if (QWidget* row = box->parentWidget();
            row && row->objectName() == box->objectName() + QStringLiteral("Row"))
            new RowFollowsBox(box, row);
        onToggled(box, [box] { showOnOff(box); });
    }

    auto enableAll = [&form](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names)
            setRuleEnabled(form.findChild<QWidget*>(QString::fromLatin1(n)), on);
    };
    // DHCP gives the addresses: they are not typed then.
    if (auto* dhcp = form.findChild<QCheckBox*>(QStringLiteral("DBCheckBoxDhcp")))
        onToggled(dhcp, [dhcp, enableAll] {
            enableAll({"DBEditLocalIP", "DBEditLocalSub", "DBEditLocalGw", "DBEditDns1", "DBEditDns2"},
                      !dhcp->isChecked());
        });
    if (auto* gprs = form.findChild<QCheckBox*>(QStringLiteral("DBCheckBoxGprsEnable")))
        onToggled(gprs, [gprs, enableAll] {
            enableAll({"DBEditApn", "DBEditGprsUser", "DBEditGprsPassword"}, gprs->isChecked());
        });
    if (auto* cloud = form.findChild<QCheckBox*>(QStringLiteral("DBCheckBoxCloudEnable")))
        onToggled(cloud, [cloud, enableAll] {
            enableAll({"DBEditNetUser", "DBEditNetPassword", "DBEditSystemName", "DBEditCloudName",
                       "DBEditUrl1", "DBEditUrl2", "DBEditUrl3", "DBCheckBoxNotifyIns",
                       "DBCheckBoxNotifyUsers", "DBCheckBoxNotifyAlarms"},
                      cloud->isChecked());
        });

    // These radio groups let go of the focus once a choice is made.
    QStringList defocus{QStringLiteral("RadioGroupCodeLength"), QStringLiteral("RadioGroupBatteryCharge"),
                        QStringLiteral("RadioGroupLearning")};
    for (int i = 1; i <= 4; ++i)
        defocus << QStringLiteral("RadioGroupPriority%1").arg(i);
    for (const QString& name : defocus)
        if (auto* group = form.findChild<QButtonGroup*>(name + QStringLiteral("Buttons")))
            QObject::connect(group, &QButtonGroup::buttonClicked, group,
                             [](QAbstractButton* b) { b->clearFocus(); });
}

} // namespace qor
