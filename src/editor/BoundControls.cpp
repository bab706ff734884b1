/*
 * Ties Qt controls to one field of a Table, so that each control shows the value at the table's
 * current row and writes the user's changes back through editValue. FieldBinding holds the shared
 * part: it listens to the Database's value, reset and current-row signals, re-reads through
 * refresh, marks values that differ from the model's defaults and stores edits. Each subclass only
 * shows a value in its kind of control and turns user actions into store calls. Line edits also
 * get an input rule, either a digit-position mask or a validator. Bindings are QObject children of
 * their controls, so the free functions at the end find them by walking a widget tree.
 */
#include "editor/BoundControls.h"

#include "data/ChangedValues.h"
#include "data/Database.h"
#include "data/Edits.h"
#include "data/FieldCatalogue.h"
#include "data/FieldRules.h"
#include "data/InputRules.h"
#include "data/ModelProfile.h"
#include "data/Table.h"
#include "editor/CellPainter.h"
#include "editor/TableModel.h"
#include "transfer/PanelCompare.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QStyle>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolTip>
#include <QValidator>

namespace qor {

// A control with this property true stays disabled whatever setRuleEnabled or refresh decide.
const char* const kModelDisabled = "modelDisabled";
// Set by setRuleEnabled, so that refresh keeps a rule's switch-off when it re-enables the control
// for a new row.
const char* const kRuleDisabled = "ruleDisabled";
const char* const kChangedFromDefault = "changedFromDefault";

// Empty unless the catalogue gives the field a meaning; otherwise the caption and the meaning
// joined by ": ".
QString fieldTipText(const QString& table, const QString& field)
{
    const FieldInfo* info = fieldInfo(table, field);
    return info && !info->meaning.isEmpty() ? info->caption + QStringLiteral(": ") + info->meaning : QString();
}

void setRuleEnabled(QWidget* widget, bool enabled)
{
    // A null widget is ignored. Enabling through a rule still leaves a model-disabled control off.
    if (!widget)
        return;
    widget->setProperty(kRuleDisabled, !enabled);
    widget->setEnabled(enabled && !widget->property(kModelDisabled).toBool());
}

FieldBinding::FieldBinding(Database& db, Table& table, const QString& field, QWidget* widget)
    : QObject(widget), db_(db), table_(table), field_(table.requireField(field)), fieldName_(field), widget_(widget)
{
    widget->setProperty("boundField", field);
    // What the field means, with its unit and range, as its tooltip (a refusal's reason takes its place
    // while it stands).
    if (widget->toolTip().isEmpty())
        widget->setToolTip(fieldTipText(table.name(), field));
    connect(&db_, &Database::valueChanged, this, &FieldBinding::onValueChanged);
    // A reset or a new current row in this table, or in any table above it, re-reads the value.
    // Value changes are filtered by onValueChanged instead.
    connect(&db_, &Database::viewReset, this, &FieldBinding::onViewChanged);
    connect(&db_, &Database::currentChanged, this, [this](Table* t, int) { onViewChanged(t); });
}

bool FieldBinding::follows(const Table* table) const
{
    // Walks from this table up the parentTable chain, so a binding on a child table also refreshes
    // when a parent's view changes.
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
    // updating_ marks the show call as the program's own, so that control signals it triggers
    // (such as a spin box's valueChanged) are not written back; store refuses while the flag is
    // set.
    updating_ = true;
    show(table_.value(pos, field_));
    updating_ = false;
    // Runs after show, so the mark and the description match the value just shown.
    showChanged(pos);
}

namespace {

// The mark of a value changed from the new installation's, in the control's upper-right corner; it
// lets every click through.
class ChangedMark : public QWidget {
public:
    // A child drawn over its control. It filters the control's events only to follow the control's
    // resizes.
    explicit ChangedMark(QWidget* control) : QWidget(control)
    {
        setObjectName(QStringLiteral("ChangedMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        control->installEventFilter(this);
        place();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        drawChangedMark(&p, rect().adjusted(0, 0, -1, 0));
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            place();
        // Returns false, so every event still reaches the control.
        return false;
    }

private:
    void place()
    {
        // An 8x8 square against the right edge; raise keeps it above the control's other children.
        setGeometry(parentWidget()->width() - 8, 0, 8, 8);
        raise();
    }
};

} // namespace

void FieldBinding::showChanged(int pos)
{
    // Defaults come from the model named in the master table's current row (_TipoCentrale), or
    // from model 0 when the master has no current row.
    const Table& master = db_.master();
    const int cur = master.current();
    const DefaultValues& defaults = DefaultValues::ofModel(cur < 0 ? 0 : ModelIndex(master.text(cur, u"_TipoCentrale")));
    const auto d = defaults.defaultAt(table_, pos, field_);
    const FieldDef& f = table_.def().fields[size_t(field_)];
    // When defaultAt gives no default, the value never counts as changed.
    const bool changed = d && differsFromDefault(f, table_.value(pos, field_), *d);
    // One mark per control: it is created the first time a value differs and is only shown or
    // hidden after that.
    auto* mark = widget_->findChild<ChangedMark*>(QString(), Qt::FindDirectChildrenOnly);
    if (changed && !mark)
        mark = new ChangedMark(widget_);
    if (mark)
        mark->setVisible(changed);
    widget_->setProperty(kChangedFromDefault, changed);
    // The description names the default. A secret field shows the mask instead, and an empty
    // default shows kEmptyDefaultText.
    const QString shown = changed ? TableModel::displayText(*d, f.type) : QString();
    widget_->setAccessibleDescription(
        changed ? kChangedCellText.arg(f.secret ? secretMask() : shown.isEmpty() ? kEmptyDefaultText : shown) : QString());
}

bool FieldBinding::store(const QVariant& value)
{
    const int pos = table_.current();
    // Nothing is stored without a current row or a valid field, or while refresh is showing a
    // value.
    if (pos < 0 || field_ < 0 || updating_)
        return false;
    const bool ok = editValue(table_, pos, field_, value).ok;
    refresh(); // the stored value may differ from what was typed (refused or normalised)
    return ok;
}

void FieldBinding::onValueChanged(Table* table, int pos, int field)
{
    // Reacts only to a change of this field at the row being shown; changes on other rows leave
    // the control alone.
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
    // anchoredPattern requires the whole text to match, not just part of it.
    InputRuleValidator(const QString& pattern, bool upper, QObject* parent)
        : QValidator(parent), re_(QRegularExpression::anchoredPattern(pattern)), upper_(upper)
    {
    }
    State validate(QString& input, int&) const override
    {
        // input is a reference, so the upper-cased text is written back into the edit as the user
        // types.
        if (upper_)
            input = input.toUpper();
        const QRegularExpressionMatch m =
            re_.match(input, 0, QRegularExpression::PartialPreferCompleteMatch);
        // An empty text is no value at all: a field can always be cleared.
        if (m.hasMatch() || input.isEmpty())
            return Acceptable;
        // Worked case for PartialPreferCompleteMatch: with pattern [0-9]{4}, "12" could still
        // become a match and is Intermediate, so it is kept but not acceptable; "1a" cannot become
        // a match and is Invalid, so QLineEdit rejects the keystroke.
        return m.hasPartialMatch() ? Intermediate : Invalid;
    }

private:
    QRegularExpression re_;
    bool upper_;
};

} // namespace

namespace {

// These flags are dynamic properties of the edit itself, so the free functions below can read them
// from the edit alone.
const char* const kUserEdited = "qorUserEdited";
const char* const kDigitPositions = "qorDigitPositions";

// Marks the edit as typed in by the user whenever the user (not the program) changes its text.
void trackUserEdits(QLineEdit* edit)
{
    // Connects only once per edit: the property becomes valid on the first call, and later calls
    // return here.
    if (edit->property(kUserEdited).isValid())
        return;
    edit->setProperty(kUserEdited, false);
    // textEdited fires on user edits only, not on setText, so show() can reset the flag without it
    // being set again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setProperty(kUserEdited, true); });
}

// Escapes every character that has a meaning in QLineEdit's input-mask syntax, so a locale
// separator appears as itself; a separator without such characters passes through unchanged.
QString maskLiteral(const QString& separator)
{
    static const QString meta = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");
    QString out;
    for (QChar c : separator) {
        if (meta.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

// Turns an input pattern made only of two-digit groups, written [0-9]{2} or [0-9 ]{2} and joined
// by ':' or '/', into a QLineEdit mask that uses the locale's separators. For example,
// "[0-9]{2}:[0-9]{2}" with ':' as the time separator gives "99:99;_". Any other shape gives an
// empty mask.
QString digitPositionMask(const FieldDef& d)
{
    static const QRegularExpression pair(QStringLiteral("^\\[0-9 ?\\]\\{2\\}"));
    QString rest = d.inputPattern;
    QString mask;
    while (!rest.isEmpty()) {
        if (!mask.isEmpty()) {
            const QChar sep = rest.front();
            if (sep == u':')
                mask += maskLiteral(localeTimeSeparator());
            else if (sep == u'/')
                mask += maskLiteral(localeDateSeparator());
            else
                return {};
            rest.remove(0, 1);
        }
        const QRegularExpressionMatch m = pair.match(rest);
        if (!m.hasMatch())
            return {};
        // Both digits of every pair are typed: a half-typed pair is kept in the edit and refused,
        // never read as a blank pair ("00") that would lose the digit.
        mask += QStringLiteral("99");
        rest.remove(0, m.capturedLength());
    }
    // ";_" makes '_' the blank shown in unfilled positions. A mask of size 2 means a single group,
    // which gets no mask.
    return mask.size() > 2 ? mask + QStringLiteral(";_") : QString();
}

// Masked edits read the displayed text so that unfilled positions keep their place: each '_' blank
// becomes a space, and "1_:30" reads as "1 :30".
QString typedText(const QLineEdit* edit)
{
    if (!edit->property(kDigitPositions).toBool())
        return edit->text();
    QString shown = edit->displayText();
    shown.replace(u'_', u' ');
    return shown;
}

bool userEdited(const QLineEdit* edit)
{
    return edit->property(kUserEdited).toBool();
}

void setUserEdited(QLineEdit* edit, bool edited)
{
    // Tracking is installed first, because its first call resets the flag to false.
    trackUserEdits(edit);
    edit->setProperty(kUserEdited, edited);
}

QString refusalReason(const QLineEdit* edit)
{
    // Empty while the text is acceptable. A masked edit quotes its displayed text, so the blanks
    // show; other edits quote the raw text.
    if (edit->hasAcceptableInput())
        return {};
    if (!edit->inputMask().isEmpty())
        return QStringLiteral("Nepriimta: uzpildykite visas pozicijas (%1)").arg(edit->displayText());
    return QStringLiteral("Nepriimta: \"%1\" neatitinka lauko formato").arg(edit->text());
}

void applyInputRule(QLineEdit* edit, const FieldDef& d, std::optional<int> panelHolds)
{
    trackUserEdits(edit);
    // A mask replaces any validator and skips the length limit and pattern below.
    if (const QString mask = digitPositionMask(d); !mask.isEmpty()) {
        // Typed digits fill the positions; the separators stay where they are.
        edit->setValidator(nullptr);
        edit->setInputMask(mask);
        edit->setProperty(kDigitPositions, true);
        return;
    }
    if (d.type == FieldType::Text && d.size > 0)
        edit->setMaxLength(panelHolds ? std::min(*panelHolds, d.size) : d.size);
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
        // A field missing from the table definition gets no input rule.
        if (const FieldDef* d = t.def().field(f))
            applyInputRule(e, *d, panelTextLength(db, t.name(), f));
        trackUserEdits(e);
        e->installEventFilter(this);
        // QLineEdit emits editingFinished only for acceptable input, so text that a validator or
        // mask refuses is never committed and stays in the edit for the user to correct.
        connect(e, &QLineEdit::editingFinished, this, &LineEditBinding::commitPending);
        refresh();
    }
    void commitPending() override
    {
        // Only what the user typed is stored: an edit mask that shows fewer characters than the
        // stored value (a 4-digit code mask over a 6-digit code) leaves the value alone. The user
        // flag rather than the modified flag, which a validator that rewrites the text (upper
        // case) clears.
        const int pos = table().current();
        if (!edit_ || pos < 0 || !userEdited(edit_))
            return;
        const QString text = typedText(edit_);
        // Unchanged text is not stored again: typing and then restoring the old value writes
        // nothing.
        if (text == table().value(pos, field()).toString())
            return;
        // The flags are cleared before store, so a second editingFinished for the same text finds
        // nothing pending.
        setUserEdited(edit_, false);
        edit_->setModified(false);
        store(text);
    }

    // Leaving the edit with text its field cannot take keeps the text there and says why.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Only the user's own unacceptable text gets a reason. The base result is returned, so the
        // focus event still reaches the edit.
        if (object == edit_ && event->type() == QEvent::FocusOut && userEdited(edit_) &&
            !edit_->hasAcceptableInput()) {
            const QString reason = refusalReason(edit_);
            edit_->setToolTip(reason);
            QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())), reason, edit_);
        }
        return FieldBinding::eventFilter(object, event);
    }

protected:
    void show(const QVariant& v) override
    {
        // Restores the field's tooltip, replacing any refusal reason that eventFilter set.
        edit_->setToolTip(fieldTipText(table().name(), fieldName()));
        edit_->setText(v.toString());
        edit_->setModified(false);
        // Both flags are reset, so a value the program shows is never taken for a user edit.
        setUserEdited(edit_, false);
    }

private:
    QPointer<QLineEdit> edit_;
};

class CheckBoxBinding : public FieldBinding {
public:
    CheckBoxBinding(QCheckBox* b, Database& db, Table& t, const QString& f) : FieldBinding(db, t, f, b), box_(b)
    {
        // clicked comes only from the user, never from setChecked in show, so showing a value
        // stores nothing.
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
        // Integer fields store numbers; other fields store the entry's text.
        numeric_ = t.def().fields[size_t(t.requireField(f))].type == FieldType::Integer;
        // activated is emitted only when the user picks an entry.
        connect(c, &QComboBox::activated, this, [this](int i) {
            if (i < 0)
                return;
            if (!numeric_) {
                store(combo_->itemText(i));
                return;
            }
            bool ok = false;
            const int n = combo_->itemText(i).toInt(&ok);
            // An item that reads as a number stores that number, so "7" stores 7; otherwise the
            // item's position is stored, so the third of a list of words stores 2.
            store(ok ? n : i);
        });
        refresh();
    }

protected:
    void show(const QVariant& v) override
    {
        int i = -1;
        if (!numeric_) {
            // A text that is not in the list gives -1, which clears the selection.
            i = combo_->findText(v.toString());
        } else if (v.isValid() && !v.isNull()) {
            i = combo_->findText(QString::number(v.toInt()));
            // The positional fallback applies only when no item reads as a number. With items that
            // are all words, value 2 selects the third item; if any item is numeric, a missing
            // value shows no selection.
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
        // Only a number the user typed or stepped to is pending: a stored value outside the range,
        // shown clamped, is never written back by itself.
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!updating())
                pending_ = true;
        });
        connect(s, &QSpinBox::editingFinished, this, [this] {
            // Finishing an edit always stores the spin box's value, after clearing the pending
            // flag.
            pending_ = false;
            store(spin_->value());
        });
        refresh();
    }
    void commitPending() override
    {
        // Stores only a pending user change, such as a value stepped with the mouse but not yet
        // confirmed.
        if (!spin_ || !pending_)
            return;
        pending_ = false;
        store(spin_->value());
    }

protected:
    void show(const QVariant& v) override
    {
        spin_->setValue(v.toInt());
        // Reset after setValue, so a clamped stored value is not taken for a change.
        pending_ = false;
    }

private:
    QPointer<QSpinBox> spin_;
    bool pending_ = false;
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
        // A value with no button of that id leaves the current check as it is.
        if (QAbstractButton* b = group_->button(v.toInt()))
            b->setChecked(true);
    }

private:
    QPointer<QButtonGroup> group_;
};

} // namespace

FieldBinding* bindLineEdit(QLineEdit* edit, Database& db, Table& table, const QString& field)
{
    // Each factory returns a binding owned by its control, so callers never delete it.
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
    // Each item's text width plus 28 pixels of room. A scroll bar's width is added when the list
    // has more items than it shows at once.
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)) + 28);
    if (combo->count() > combo->maxVisibleItems())
        widest += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    // Only the popup is widened, and only when the widest item would not fit; the combo box keeps
    // its own width.
    if (widest > combo->width())
        combo->view()->setMinimumWidth(widest);
}

QList<FieldBinding*> bindingsBelow(QObject* root)
{
    // The search is recursive, and bindings are children of their controls, so every binding on
    // any control under root is found.
    return root->findChildren<FieldBinding*>();
}

void commitPendingEdits(QObject* root)
{
    // Pushes values still held only in controls (typed text, stepped spin values) into their
    // tables.
    for (FieldBinding* b : bindingsBelow(root))
        b->commitPending();
}

void refreshBindings(QObject* root)
{
    // Re-reads every binding under root from its table's current row.
    for (FieldBinding* b : bindingsBelow(root))
        b->refresh();
}

} // namespace qor
