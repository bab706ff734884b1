#include "editor/BoundControls.h"

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/InputRules.h"
#include "data/Table.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QValidator>

namespace qor {

const char* const kModelDisabled = "modelDisabled";
const char* const kRuleDisabled = "ruleDisabled";

void setRuleEnabled(QWidget* widget, bool enabled)
{
    if (!widget)
        return;
    widget->setProperty(kRuleDisabled, !enabled);
    widget->setEnabled(enabled && !widget->property(kModelDisabled).toBool());
}

FieldBinding::FieldBinding(Database& db, Table& table, const QString& field, QWidget* widget)
    : QObject(widget), db_(db), table_(table), field_(table.fieldIndex(field)), fieldName_(field), widget_(widget)
{
    widget->setProperty("boundField", field);
    connect(&db_, &Database::valueChanged, this, &FieldBinding::onValueChanged);
    connect(&db_, &Database::viewReset, this, &FieldBinding::onViewChanged);
    connect(&db_, &Database::currentChanged, this, [this](Table* t, int) { onViewChanged(t); });
}

bool FieldBinding::follows(const Table* table) const
{
    for (const Table* t = &table_; t; t = t->parentTable())
        if (t == table)
            return true;
    return false;
}

void FieldBinding::refresh()
{
    if (!widget_ || field_ < 0)
        return;
    const int pos = table_.current();
    // A control the model switches off stays off whatever the row.
    widget_->setEnabled(pos >= 0 && !widget_->property(kModelDisabled).toBool()
                        && !widget_->property(kRuleDisabled).toBool());
    if (pos < 0)
        return; // nothing to show; the control keeps what it had
    updating_ = true;
    show(table_.value(pos, field_));
    updating_ = false;
}

bool FieldBinding::store(const QVariant& value)
{
    const int pos = table_.current();
    if (pos < 0 || field_ < 0 || updating_)
        return false;
    const bool ok = table_.setValue(pos, field_, value, ChangeOrigin::User);
    refresh(); // the stored value may differ from what was typed (refused or normalised)
    return ok;
}

void FieldBinding::onValueChanged(Table* table, int pos, int field)
{
    if (table == &table_ && field == field_ && pos == table_.current())
        refresh();
}

void FieldBinding::onViewChanged(Table* table)
{
    if (follows(table))
        refresh();
}

namespace {

class InputRuleValidator : public QValidator {
public:
    InputRuleValidator(const QString& pattern, bool upper, QObject* parent)
        : QValidator(parent), re_(QRegularExpression::anchoredPattern(pattern)), upper_(upper)
    {
    }
    State validate(QString& input, int&) const override
    {
        if (upper_)
            input = input.toUpper();
        const QRegularExpressionMatch m =
            re_.match(input, 0, QRegularExpression::PartialPreferCompleteMatch);
        if (m.hasMatch())
            return Acceptable;
        return m.hasPartialMatch() || input.isEmpty() ? Intermediate : Invalid;
    }

private:
    QRegularExpression re_;
    bool upper_;
};

} // namespace

void applyInputRule(QLineEdit* edit, const FieldDef& d)
{
    if (d.type == FieldType::Text && d.size > 0)
        edit->setMaxLength(d.size);
    if (!d.inputPattern.isEmpty())
        edit->setValidator(new InputRuleValidator(localisedInputPattern(d.inputPattern), d.upperCase, edit));
    else if (d.upperCase)
        edit->setValidator(new InputRuleValidator(QStringLiteral(".*"), true, edit));
}

namespace {

class LineEditBinding : public FieldBinding {
public:
    LineEditBinding(QLineEdit* e, Database& db, Table& t, const QString& f) : FieldBinding(db, t, f, e), edit_(e)
    {
        if (const FieldDef* d = t.def().field(f))
            applyInputRule(e, *d);
        connect(e, &QLineEdit::editingFinished, this, &LineEditBinding::commitPending);
        refresh();
    }
    void commitPending() override
    {
        // Compared with the stored text rather than trusting the modified flag, which a validator that
        // rewrites the text (upper case) leaves unset.
        const int pos = table().current();
        if (!edit_ || pos < 0 || edit_->text() == table().value(pos, field()).toString())
            return;
        edit_->setModified(false);
        store(edit_->text());
    }

protected:
    void show(const QVariant& v) override
    {
        edit_->setText(v.toString());
        edit_->setModified(false);
    }

private:
    QPointer<QLineEdit> edit_;
};

class CheckBoxBinding : public FieldBinding {
public:
    CheckBoxBinding(QCheckBox* b, Database& db, Table& t, const QString& f) : FieldBinding(db, t, f, b), box_(b)
    {
        connect(b, &QCheckBox::clicked, this, [this](bool on) { store(on); });
        refresh();
    }

protected:
    void show(const QVariant& v) override { box_->setChecked(v.toBool()); }

private:
    QPointer<QCheckBox> box_;
};

class ComboBinding : public FieldBinding {
public:
    ComboBinding(QComboBox* c, Database& db, Table& t, const QString& f) : FieldBinding(db, t, f, c), combo_(c)
    {
        const int fi = t.fieldIndex(f);
        numeric_ = fi >= 0 && t.def().fields[size_t(fi)].type == FieldType::Integer;
        connect(c, &QComboBox::activated, this, [this](int i) {
            if (i < 0)
                return;
            if (!numeric_) {
                store(combo_->itemText(i));
                return;
            }
            bool ok = false;
            const int n = combo_->itemText(i).toInt(&ok);
            store(ok ? n : i);
        });
        refresh();
    }

protected:
    void show(const QVariant& v) override
    {
        int i = -1;
        if (!numeric_) {
            i = combo_->findText(v.toString());
        } else if (v.isValid() && !v.isNull()) {
            i = combo_->findText(QString::number(v.toInt()));
            if (i < 0) {
                bool anyNumber = false;
                for (int k = 0; k < combo_->count() && !anyNumber; ++k)
                    combo_->itemText(k).toInt(&anyNumber);
                if (!anyNumber && v.toInt() < combo_->count())
                    i = v.toInt();
            }
        }
        combo_->setCurrentIndex(i);
    }

private:
    QPointer<QComboBox> combo_;
    bool numeric_ = false;
};

class SpinBinding : public FieldBinding {
public:
    SpinBinding(QSpinBox* s, Database& db, Table& t, const QString& f) : FieldBinding(db, t, f, s), spin_(s)
    {
        connect(s, &QSpinBox::editingFinished, this, [this] { store(spin_->value()); });
        refresh();
    }

protected:
    void show(const QVariant& v) override { spin_->setValue(v.toInt()); }

private:
    QPointer<QSpinBox> spin_;
};

class RadioBinding : public FieldBinding {
public:
    RadioBinding(QButtonGroup* g, QWidget* box, Database& db, Table& t, const QString& f)
        : FieldBinding(db, t, f, box), group_(g)
    {
        connect(g, &QButtonGroup::idClicked, this, [this](int id) { store(id); });
        refresh();
    }

protected:
    void show(const QVariant& v) override
    {
        if (QAbstractButton* b = group_->button(v.toInt()))
            b->setChecked(true);
    }

private:
    QPointer<QButtonGroup> group_;
};

} // namespace

FieldBinding* bindLineEdit(QLineEdit* edit, Database& db, Table& table, const QString& field)
{
    return new LineEditBinding(edit, db, table, field);
}

FieldBinding* bindCheckBox(QCheckBox* box, Database& db, Table& table, const QString& field)
{
    return new CheckBoxBinding(box, db, table, field);
}

FieldBinding* bindComboBox(QComboBox* combo, Database& db, Table& table, const QString& field)
{
    return new ComboBinding(combo, db, table, field);
}

FieldBinding* bindSpinBox(QSpinBox* spin, Database& db, Table& table, const QString& field)
{
    return new SpinBinding(spin, db, table, field);
}

FieldBinding* bindRadioGroup(QButtonGroup* group, QWidget* box, Database& db, Table& table, const QString& field)
{
    return new RadioBinding(group, box, db, table, field);
}

void FitDropDownWidth(QComboBox* combo)
{
    const QFontMetrics fm(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)) + 28);
    if (combo->count() > combo->maxVisibleItems())
        widest += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    if (widest > combo->width())
        combo->view()->setMinimumWidth(widest);
}

QList<FieldBinding*> bindingsBelow(QObject* root)
{
    return root->findChildren<FieldBinding*>();
}

void commitPendingEdits(QObject* root)
{
    for (FieldBinding* b : bindingsBelow(root))
        b->commitPending();
}

void refreshBindings(QObject* root)
{
    for (FieldBinding* b : bindingsBelow(root))
        b->refresh();
}

} // namespace qor
