/*
 * Builds the controls that the page builders place. Each control gets its object name as it is
 * made, and each bound one is tied to a table field through the bind functions. Grids take two
 * steps: model() turns a column list into a TableModel, adding the _ID column and default
 * captions, and grid() wraps that model, or a proxy over it, in a DataGrid. The kit holds the
 * database and the form by reference. The optional panelRules list collects on/off check boxes and
 * focus-releasing radio groups as they are made, so it must be set before a builder runs if those
 * controls are to be gathered.
 */
#include "editor/PageKit.h"

#include "data/FieldCatalogue.h"

#include "data/Database.h"
#include "data/Table.h"
#include "editor/BoundControls.h"
#include "editor/DataGrid.h"
#include "editor/MultiRowTabs.h"
#include "editor/TForm6.h"
#include "editor/TextCatalogue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qor {

// These three accessors only forward to the database. parVari is the table that the Contact ID
// page binds its call-parameter combos to, rather than the master table.
Table& PageKit::table(const QString& name) const
{
    return db.table(name);
}

Table& PageKit::master() const
{
    return db.master();
}

Table& PageKit::parVari() const
{
    return db.table(u"CDSet_ParVari");
}

TableModel* PageKit::model(const QString& tableName, QVector<GridColumn> columns, const GridOptions& options) const
{
    // With idColumn set (the default), _ID goes in front, so a list of three fields becomes a
    // model of four columns, titled by idCaption and idWidth wide.
    if (options.idColumn)
        columns.prepend(GridColumn{QStringLiteral("_ID"), options.idCaption, options.idWidth, true, {}});
    // readOnly marks every column, the prepended _ID one included, so one option locks the whole
    // model. A caption the caller gave is kept; only empty ones are looked up.
    for (GridColumn& c : columns) {
        if (options.readOnly)
            c.readOnly = true;
        // A column titled by nobody here reads as the field catalogue names the field.
        if (c.caption.isEmpty())
            c.caption = fieldCaption(tableName, c.field);
    }
    // columns was taken by value, so moving it into the model leaves the caller's vector untouched
    // and reusable.
    return new TableModel(db, table(tableName), std::move(columns), &form);
}

DataGrid* PageKit::grid(const QString& name, TableModel* model, QAbstractItemModel* view,
                        const GridOptions& options) const
{
    auto* g = new DataGrid(model, view);
    g->setObjectName(name);
    g->setMultiSelect(options.multiSelect);
    // NoEditTriggers stops the view from opening any editor, whatever the columns allow, so a
    // read-only grid stays closed even when shown through a proxy.
    if (options.readOnly)
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

DataGrid* PageKit::grid(const QString& name, const QString& tableName, QVector<GridColumn> columns,
                        const GridOptions& options) const
{
    // No proxy here: the grid shows the model it was just given, and the same options shape both
    // the model's columns and the grid's selection and editing.
    return grid(name, model(tableName, std::move(columns), options), nullptr, options);
}

QTabWidget* PageKit::tabs(const QString& name) const
{
    auto* t = new MultiRowTabWidget;
    t->setObjectName(name);
    t->setDocumentMode(false);
    // t is both sender and context, so the connection ends with the widget. The highlight follows
    // each later change of tab; this call does not apply it to the first tab.
    QObject::connect(t, &QTabWidget::currentChanged, t, [t] { TForm6::highlightActiveTab(t); });
    return t;
}

QGroupBox* PageKit::box(const QString& name, const QString& title) const
{
    auto* b = new QGroupBox(title);
    b->setObjectName(name);
    return b;
}

QLabel* PageKit::label(const QString& name, const QString& text) const
{
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

QCheckBox* PageKit::check(const QString& name, const QString& caption, Table& t, const QString& field) const
{
    auto* c = new QCheckBox(caption);
    c->setObjectName(name);
    bindCheckBox(c, db, t, field);
    return c;
}

QCheckBox* PageKit::onOffCheck(const QString& name, const QString& caption, Table& t, const QString& field) const
{
    QCheckBox* c = check(name, caption, t, field);
    // Without panelRules this is a plain bound check box. With them it is gathered, so panelRules
    // must be set before this call for the caption rules to reach it.
    if (panelRules)
        panelRules->onOffBoxes << c;
    return c;
}

QLineEdit* PageKit::edit(const QString& name, Table& t, const QString& field, bool password) const
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    bindLineEdit(e, db, t, field);
    return e;
}

QComboBox* PageKit::combo(const QString& name, Table& t, const QString& field, const QStringList& items) const
{
    auto* c = new QComboBox;
    c->setObjectName(name);
    // The items go in before bindComboBox so the bound value can find its entry; the list shows 16
    // entries before it scrolls.
    c->addItems(items);
    c->setMaxVisibleItems(16);
    bindComboBox(c, db, t, field);
    return c;
}

QSpinBox* PageKit::spin(const QString& name, Table& t, const QString& field, int min, int max) const
{
    auto* s = new QSpinBox;
    s->setObjectName(name);
    // The range is set before binding because QSpinBox clamps to its range, which is 0..99 by
    // default. A stored 65535 bound first would show as 99.
    s->setRange(min, max);
    bindSpinBox(s, db, t, field);
    return s;
}

QGroupBox* PageKit::radio(const QString& name, const QString& title, Table& t, const QString& field,
                          const QStringList& items, int columns) const
{
    return radioBox(name, title, t, field, items, columns).first;
}

QGroupBox* PageKit::focusReleasingRadio(const QString& name, const QString& title, Table& t, const QString& field,
                                        const QStringList& items, int columns) const
{
    const auto [b, group] = radioBox(name, title, t, field, items, columns);
    // The button group, not the box, is what gets registered, and only when the kit has panel
    // rules.
    if (panelRules)
        panelRules->focusReleasing << group;
    return b;
}

std::pair<QGroupBox*, QButtonGroup*> PageKit::radioBox(const QString& name, const QString& title, Table& t,
                                                       const QString& field, const QStringList& items,
                                                       int columns) const
{
    auto* b = box(name, title);
    auto* layout = new QGridLayout(b);
    // The column count rides on the layout as a dynamic property rather than being applied here.
    // The buttons are added later, by catalogue::setRadioItems when items are given.
    layout->setProperty("radioColumns", columns);
    auto* group = new QButtonGroup(b);
    // For example, RadioGroupSensitivity1 gets the group RadioGroupSensitivity1Buttons, which is
    // parented to the box so it is destroyed with it.
    group->setObjectName(name + QStringLiteral("Buttons"));
    if (!items.isEmpty())
        catalogue::setRadioItems(b, items, 0);
    // Binding comes after any items exist, so the field's current value can check its button.
    bindRadioGroup(group, b, db, t, field);
    return {b, group};
}

QSplitter* PageKit::splitter(Qt::Orientation orientation, const QString& name) const
{
    auto* s = new QSplitter(orientation);
    s->setObjectName(name);
    s->setHandleWidth(10);
    s->setChildrenCollapsible(false);
    s->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: #b4b4b4; }"));
    // findChildren searches all descendants, so grids nested inside group boxes are refitted too
    // on every drag of a handle.
    QObject::connect(s, &QSplitter::splitterMoved, s, [s] {
        for (DataGrid* g : s->findChildren<DataGrid*>())
            g->FitGridColumns();
    });
    return s;
}

std::function<QStringList()> PageKit::vocabulary() const
{
    // The lambda captures the form, not the kit, so the returned function stays usable after the
    // builder's PageKit is gone. Each call refills the list from CDSet_Messaggi, so words edited
    // on the words page show up the next time an editor opens.
    TForm6* f = &form;
    return [f] {
        refillVocabularyList(f->editorLists(), f->database().table(u"CDSet_Messaggi"));
        return f->editorLists().VocabularyList;
    };
}

void PageKit::offerVocabulary(QVector<GridColumn>& columns) const
{
    // startsWith matches _Msg1, _Msg2 and so on. Each matching column gets its own copy of the
    // function, and other columns keep whatever choice source they had.
    for (GridColumn& c : columns)
        if (c.field.startsWith(QStringLiteral("_Msg")))
            c.choiceSource = vocabulary();
}

QVector<GridColumn> PageKit::numberedColumns(const QString& field, int from, int to, const QStringList& captions,
                                             int width)
{
    QVector<GridColumn> cols;
    // captions.value gives an empty string past the list's end, and model() then replaces it with
    // the field catalogue caption. Field _Tel from 1 to 8 gives _Tel1.._Tel8, captioned by
    // captions[0]..captions[7].
    for (int i = from; i <= to; ++i)
        cols.push_back({field + QString::number(i), captions.value(i - from), width});
    return cols;
}

void PageKit::row(QGridLayout* grid, int r, QWidget* label, QWidget* control)
{
    grid->addWidget(label, r, 0);
    grid->addWidget(control, r, 1);
}

QGroupBox* PageKit::boxed(const QString& name, const QString& title, QWidget* content) const
{
    auto* b = box(name, title);
    auto* l = new QVBoxLayout(b);
    // The 4-pixel margins match those that margins() in the page builders puts around a bare
    // layout.
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(content);
    return b;
}

} // namespace qor
