/*
 * Maps each stored field of a TForm6 window to the place a user sees it: the tab path, the main
 * tab's index and a readable caption. The constructor walks every DataGrid column, then every
 * FieldBinding, and hands each one to add. add keeps one entry per "table.field" key and replaces
 * it only when the newcomer ranks better. place looks that key up. pageOf and captionOf are
 * static, so they can also be used on their own widgets.
 */
#include "report/FieldPlaces.h"

#include "data/Table.h"
#include "editor/BoundControls.h"
#include "editor/DataGrid.h"
#include "editor/TForm6.h"
#include "editor/TableModel.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

#include <utility>

namespace qor {

namespace {

// Turns widget text into what a reader sees: mnemonic ampersands go, line breaks become spaces and
// runs of whitespace collapse. For example "&Name:\n" becomes "Name".
QString readable(QString text)
{
    text.remove(u'&');
    text.replace(u'\n', u' ');
    text = text.simplified();
    // Repeated colons are all dropped, so "Time::" becomes "Time"; the final trim removes the
    // space a colon can leave behind, as in "Time :".
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// The same key is built by add and by place, so both must join with a dot.
QString key(const QString& table, const QString& field)
{
    return table + u'.' + field;
}

// The label in the cell left of the control in a grid layout of its parent, if any.
QString gridLabel(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return {};
    for (const QGridLayout* grid : parent->findChildren<QGridLayout*>()) {
        // indexOf gives -1 when the control is not in this grid, so nested or unrelated grids are
        // skipped.
        const int at = grid->indexOf(control);
        if (at < 0)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        // A control in the first column has no cell to its left, and the form layouts are not
        // tried then.
        if (column == 0)
            return {};
        // If the left cell holds no QLabel, the search goes on to the other grids and then to the
        // form layouts.
        if (QLayoutItem* item = grid->itemAtPosition(row, column - 1))
            if (auto* label = qobject_cast<QLabel*>(item->widget()))
                return label->text();
    }
    for (const QFormLayout* form : parent->findChildren<QFormLayout*>())
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(control))))
            return label->text();
    return {};
}

} // namespace

// Grids are added before bindings because an equal rank keeps the earlier entry. A grid column
// then wins a tie with a control on the same page.
FieldPlaces::FieldPlaces(const TForm6& form)
{
    // Grids first: a field a grid shows is looked for there.
    for (const DataGrid* grid : form.findChildren<DataGrid*>()) {
        const TableModel* model = grid->tableModel();
        if (!model)
            continue;
        const QString table = model->table().name();
        for (int c = 0; c < model->columns().size(); ++c) {
            const QString field = model->columns()[c].field;
            // The hidden row id column is never a user-facing field.
            if (field.isEmpty() || field == u"_ID")
                continue;
            add(table, field, grid, model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                model->columns()[c].readOnly);
        }
    }
    for (const FieldBinding* binding : form.findChildren<FieldBinding*>())
        if (binding->widget())
            add(binding->table().name(), binding->fieldName(), binding->widget(),
                captionOf(binding->widget()), false);
}

void FieldPlaces::add(const QString& table, const QString& field, const QWidget* where,
                      const QString& caption, bool readOnly)
{
    Found found;
    found.readOnly = readOnly;
    FieldPlace& place = found.place;
    place.page = pageOf(where, &place.pageIndex);
    place.caption = readable(caption);
    // An empty caption falls back to the stored field name, so a caption is never empty.
    if (place.caption.isEmpty())
        place.caption = field;
    // The place where the field is edited beats one where it is only listed; then the first page (the
    // table's own page comes before the pages that link to its rows); a place on no page comes last.
    const auto rank = [](const Found& f) {
        // Pairs compare element by element, and false sorts before true, so an editable place
        // always beats a read-only one. For example, read-only (true, 0) loses to editable (false,
        // 3). With -1 mapped to 1000, a place on no page sorts after every real tab.
        return std::make_pair(f.readOnly, f.place.pageIndex < 0 ? 1000 : f.place.pageIndex);
    };
    const auto it = places_.constFind(key(table, field));
    // On an equal rank the entry already stored is kept.
    if (it != places_.cend() && rank(*it) <= rank(found))
        return;
    places_.insert(key(table, field), found);
}

FieldPlace FieldPlaces::place(const QString& table, const QString& field) const
{
    const auto it = places_.constFind(key(table, field));
    if (it != places_.cend())
        return it->place;
    // The unknown-field result uses the table name as page and the field name as caption, with
    // index -1.
    return FieldPlace{table, field, -1};
}

QString FieldPlaces::pageOf(const QWidget* widget, int* mainIndex)
{
    QStringList path;
    int index = -1;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // A widget counts as a tab page when its parent is a QStackedWidget inside a QTabWidget.
        // Other ancestors are passed over.
        const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
        const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (!tabs)
            continue;
        const int i = tabs->indexOf(const_cast<QWidget*>(w));
        if (i < 0)
            continue;
        // Prepending while walking upward puts the outermost tab first in the joined path.
        path.prepend(readable(tabs->tabText(i)));
        // Only the tab widget named "PageControl" sets the main index. A path found without it is
        // returned empty.
        if (tabs->objectName() == u"PageControl")
            index = i;
    }
    if (mainIndex)
        *mainIndex = index;
    return index < 0 ? QString() : path.join(QStringLiteral(" / "));
}

QString FieldPlaces::captionOf(const QWidget* control)
{
    // Check boxes that read ON or OFF carry their caption on a label in front of them.
    if (control->objectName().startsWith(QLatin1String("DBCheckBox")))
        if (auto* label = control->window()->findChild<QLabel*>(QStringLiteral("Label") + control->objectName().mid(10)))
            return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        if (!box->title().isEmpty())
            return box->title();
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (const QWidget* parent = control->parentWidget())
        for (const QLabel* label : parent->findChildren<QLabel*>())
            if (label->buddy() == control)
                return label->text();
    const QString beside = gridLabel(control);
    // The label is tested after readable so that one holding only "&" or ":" is skipped. Its raw
    // text is returned, and add cleans it.
    if (!readable(beside).isEmpty())
        return beside;
    // The walk starts at the parent because the control's own group box title was already tried
    // above.
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (const auto* box = qobject_cast<const QGroupBox*>(w))
            if (!box->title().isEmpty())
                return box->title();
    return {};
}

} // namespace qor
