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
    const EditorPages& pages = form.pages();
    for (QCheckBox* box : pages.panelRules.onOffBoxes) {
        labelOnOffBox(box);
        // A model that hides the box hides its label with it.
        if (QWidget* row = box->parentWidget();
            row && row->objectName() == box->objectName() + QStringLiteral("Row"))
            new RowFollowsBox(box, row);
        onToggled(box, [box] { showOnOff(box); });
    }

    auto enableAll = [](const QVector<QWidget*>& controls, bool on) {
        for (QWidget* w : controls)
            setRuleEnabled(w, on);
    };
    // DHCP gives the addresses: they are not typed then.
    const NetworkPage& network = pages.network;
    onToggled(network.dhcp.box,
              [dhcp = network.dhcp, enableAll] { enableAll(dhcp.controls, !dhcp.box->isChecked()); });
    for (const Switch& s : {network.gprs, network.cloud})
        onToggled(s.box, [s, enableAll] { enableAll(s.controls, s.box->isChecked()); });

    // These radio groups let go of the focus once a choice is made.
    for (QButtonGroup* group : pages.panelRules.focusReleasing)
        QObject::connect(group, &QButtonGroup::buttonClicked, group,
                         [](QAbstractButton* b) { b->clearFocus(); });
}

} // namespace qor
