/*
 * Searches the panel's settings for a piece of text and steps through the hits, showing each one
 * in the editor. find() matches catalogue captions and meanings, then the values of the master row
 * and of every row of its child tables. It counts only fields the current model shows on a page.
 * findNext() caches the hits per search text and advances round-robin, passing over hits showField
 * cannot display. F3 works from both the dialog and the window.
 */
#include "editor/FieldFinder.h"

#include "data/Database.h"
#include "data/FieldCatalogue.h"
#include "data/ModelProfile.h"
#include "data/Table.h"
#include "editor/FieldLocator.h"
#include "editor/TForm6.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace qor {

namespace {

bool shown(const FieldInfo* info, int model)
{
    // A field with no catalogue entry counts as not shown.
    return info && info->onPage() && info->shownBy(model);
}

} // namespace

FieldFinder::FieldFinder(TForm6& form, Database& db) : QDialog(&form), form_(form), db_(db)
{
    setObjectName(QStringLiteral("FieldFinder"));
    setWindowTitle(QStringLiteral("Paieska"));
    auto* layout = new QHBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Ieskoti:"), this);
    input_ = new QLineEdit(this);
    input_->setObjectName(QStringLiteral("EditFind"));
    input_->setAccessibleName(QStringLiteral("Ieskoti"));
    input_->setMinimumWidth(240);
    label->setBuddy(input_);
    auto* next = new QPushButton(QStringLiteral("Rasti toliau"), this);
    next->setObjectName(QStringLiteral("ButtonFindNext"));
    next->setDefault(true);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("LabelFindCount"));
    count_->setMinimumWidth(90);
    layout->addWidget(label);
    layout->addWidget(input_, 1);
    layout->addWidget(next);
    layout->addWidget(count_);
    connect(next, &QPushButton::clicked, this, &FieldFinder::findNext);
    connect(input_, &QLineEdit::returnPressed, this, &FieldFinder::findNext);
    // F3 finds the next hit from the finder and from the editor window alike.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(&form_)}) {
        auto* again = new QShortcut(QKeySequence(Qt::Key_F3), w);
        connect(again, &QShortcut::activated, this, &FieldFinder::findNext);
    }
    // The standard Find key on the window opens the dialog, brings it forward and selects the old
    // text for retyping.
    auto* open = new QShortcut(QKeySequence::Find, &form_);
    open->setObjectName(QStringLiteral("ShortcutFind"));
    connect(open, &QShortcut::activated, this, [this] {
        show();
        raise();
        activateWindow();
        input_->setFocus();
        input_->selectAll();
    });
}

QList<FindHit> FieldFinder::find(Database& db, const QString& text)
{
    const QString wanted = text.trimmed();
    QList<FindHit> hits;
    Table& master = db.master();
    // Blank text or no current installation row gives no hits.
    if (wanted.isEmpty() || master.current() < 0)
        return hits;
    const int model = ModelIndex(master.text(master.current(), u"_TipoCentrale"));
    // Fields by what they are called and what they do.
    for (const FieldInfo& f : fieldCatalogue())
        if (shown(&f, model)
            && (f.caption.contains(wanted, Qt::CaseInsensitive) || f.meaning.contains(wanted, Qt::CaseInsensitive)))
            hits.append({f.table, 0, f.field});
    // Values: the installation's own row, then the rows of its tables.
    auto values = [&](Table& t, int pos, int row) {
        for (const FieldDef& d : t.def().fields) {
            // Nested, secret and _ID fields are never searched by value.
            if (d.type == FieldType::Nested || d.secret || d.name == u"_ID")
                continue;
            if (!shown(fieldInfo(t.name(), d.name), model))
                continue;
            if (t.text(pos, d.name).contains(wanted, Qt::CaseInsensitive))
                hits.append({t.name(), row, d.name});
        }
    };
    values(master, master.current(), 0);
    for (Table* t : master.children())
        for (int pos = 0; pos < t->count(); ++pos)
            values(*t, pos, t->intValue(pos, u"_ID"));
    return hits;
}

bool FieldFinder::findNext()
{
    // A changed text restarts from the first hit, and the same text continues where the last
    // search stopped.
    if (input_->text() != searched_) {
        searched_ = input_->text();
        hits_ = find(db_, searched_);
        next_ = 0;
    }
    // A hit no page can show (a hidden page of this model) is passed over.
    for (int tries = 0; tries < hits_.size(); ++tries) {
        const FindHit& h = hits_[next_];
        const int at = next_;
        next_ = (next_ + 1) % int(hits_.size());
        if (showField(form_, h.table, h.row, h.field)) {
            // Shows the hit's 1-based place and the total, for example "2 is 5".
            count_->setText(QStringLiteral("%1 is %2").arg(at + 1).arg(hits_.size()));
            return true;
        }
    }
    count_->setText(QStringLiteral("Nerasta"));
    return false;
}

} // namespace qor
