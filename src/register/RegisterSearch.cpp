/*
 * Builds the search bar above the register list and filters the list by hiding its rows. A search
 * turns the chosen entry, or a typed field, plus the value into a FieldSearch, runs
 * findInstallations over the registry file and database, and keeps the found row ids in hits_;
 * applyFilter then hides every row that is neither a hit nor the current row. filtering_ stays set
 * until showAll, and while it is set a model reset schedules one more search on the next
 * event-loop turn. Every outcome goes to the result label through say, in red for problems.
 */
#include "register/RegisterSearch.h"

#include "core/DataModule.h"
#include "data/FieldCatalogue.h"
#include "data/InstallationSearch.h"
#include "data/Register.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRegisterSearch, "qor.register.search")

namespace qor {

namespace {

// The table and field an entry of the chooser names.
constexpr int kTableRole = Qt::UserRole;
// Each entry carries its table and field, so a chosen entry is searched by its stored names and
// not by its displayed text.
constexpr int kFieldRole = Qt::UserRole + 1;

QString entryText(const SearchableField& f)
{
    // Master-table fields show by bare name, others as table.field; e.g. caption Phone and master
    // field _TelTelegestione give "Phone (_TelTelegestione)", or with place Page 2 "Phone - Page 2
    // (_TelTelegestione)".
    const QString name = f.table == u"CDSet_Vardex" ? f.field : f.table + u'.' + f.field;
    if (f.place.isEmpty())
        return QStringLiteral("%1 (%2)").arg(f.caption, name);
    return QStringLiteral("%1 - %2 (%3)").arg(f.caption, f.place, name);
}

} // namespace

RegisterSearchBar::RegisterSearchBar(TDM& dm, QTableView& list, QWidget* parent)
    : QWidget(parent), dm_(dm), list_(list)
{
    setObjectName(QStringLiteral("RegisterSearch"));
    auto* fieldLabel = new QLabel(kSearchFieldText, this);
    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("SearchField"));
    field_->setAccessibleName(QStringLiteral("Paieskos laukas"));
    field_->setEditable(true);
    field_->setInsertPolicy(QComboBox::NoInsert);
    field_->setMaxVisibleItems(20);
    field_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    field_->setMinimumContentsLength(22);
    // The remote-management number first: what the office asks about most.
    QList<SearchableField> fields = searchableFields();
    // stable_partition moves the remote phone field to the front and keeps the others in their
    // order, so the entry made current at index 0 below is that field when it is listed.
    std::stable_partition(fields.begin(), fields.end(), [](const SearchableField& f) {
        return f.table == u"CDSet_Vardex" && f.field == u"_TelTelegestione";
    });
    for (const SearchableField& f : fields) {
        field_->addItem(entryText(f));
        field_->setItemData(field_->count() - 1, f.table, kTableRole);
        field_->setItemData(field_->count() - 1, f.field, kFieldRole);
    }
    field_->setCurrentIndex(0);
    // A long entry chosen shows from its start, where its caption is.
    const auto showStart = [this] { field_->lineEdit()->setCursorPosition(0); };
    connect(field_, &QComboBox::currentIndexChanged, this, showStart);
    showStart();
    // Typing part of a caption, page or name offers every entry holding it.
    field_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Matching any part of an entry's text, ignoring case, so typing a page name lists every field
    // on that page.
    field_->completer()->setFilterMode(Qt::MatchContains);
    field_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    fieldLabel->setBuddy(field_);

    auto* valueLabel = new QLabel(kSearchValueText, this);
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("SearchValue"));
    value_->setAccessibleName(QStringLiteral("Ieskoma reiksme"));
    value_->setClearButtonEnabled(true);
    valueLabel->setBuddy(value_);
    searchButton_ = new QPushButton(kSearchButtonText, this);
    searchButton_->setObjectName(QStringLiteral("SearchButton"));
    showAllButton_ = new QPushButton(kShowAllText, this);
    showAllButton_->setObjectName(QStringLiteral("ShowAllButton"));
    // Disabled until a search succeeds; showAll disables it again.
    showAllButton_->setEnabled(false);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("SearchResult"));
    result_->setAccessibleName(QStringLiteral("Paieskos rezultatas"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(fieldLabel);
    layout->addWidget(field_, 3);
    layout->addWidget(valueLabel);
    layout->addWidget(value_, 2);
    layout->addWidget(searchButton_);
    layout->addWidget(showAllButton_);
    layout->addWidget(result_, 1);

    connect(searchButton_, &QPushButton::clicked, this, &RegisterSearchBar::search);
    connect(value_, &QLineEdit::returnPressed, this, &RegisterSearchBar::search);
    connect(showAllButton_, &QPushButton::clicked, this, &RegisterSearchBar::showAll);
    // As a widget shortcut, Escape shows everything only while the value field has focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), value_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, &RegisterSearchBar::showAll);
    // A list read anew (another user's changes, an installation created or deleted) is searched again,
    // once the reset is over.
    connect(list_.model(), &QAbstractItemModel::modelReset, this, [this] {
        // again_ collapses several resets into one rerun; the rerun waits for the next event-loop
        // turn so it runs after the reset has finished, and checks filtering_ again in case
        // showAll came in between.
        if (!filtering_ || again_)
            return;
        again_ = true;
        QTimer::singleShot(0, this, [this] {
            again_ = false;
            if (filtering_)
                search();
        });
    });
}

bool RegisterSearchBar::search()
{
    QString why;
    std::optional<FieldSearch> s;
    const int entry = field_->currentIndex();
    // A chosen entry is used only while the edit text still equals that entry's text; once the
    // user has typed something else, the text is parsed instead.
    if (entry >= 0 && field_->currentText() == field_->itemText(entry)) {
        s = makeFieldSearch(field_->itemData(entry, kTableRole).toString(), field_->itemData(entry, kFieldRole).toString(),
                            value_->text(), &why);
    } else {
        // A field typed by its stored name, TABLE.FIELD or caption.
        s = parseFieldSearch(field_->currentText().trimmed() + u'=' + value_->text(), &why);
        if (!s) {
            const QString typed = field_->currentText().trimmed();
            const qsizetype dot = typed.lastIndexOf(u'.');
            // On a parse failure the typed text is looked up: before the last dot is the table and
            // after it the field, and with no dot, or a dot only in first place, the whole text is
            // a master-table field; an unknown field whose reason names an unknown field or
            // TABLE.FIELD gets the unknown-field message, and other failures reach the value
            // messages below.
            const FieldInfo* info = dot > 0 ? fieldInfo(typed.left(dot), typed.mid(dot + 1))
                                            : fieldInfo(u"CDSet_Vardex", typed);
            if (!info && (why.startsWith(QLatin1String("unknown field")) || why.contains(QLatin1String("TABLE.FIELD")))) {
                say(kUnknownSearchFieldText, true);
                return false;
            }
        }
    }
    if (!s) {
        // The reason is matched by phrase: "never searched" gives the not-searched message, and
        // the allowed values after "must be one of: " are appended to the bad-value message, 16
        // being that phrase's length.
        if (why.contains(QLatin1String("never searched")))
            say(kCodeNotSearchedText, true);
        else if (const qsizetype at = why.indexOf(QLatin1String("must be one of: ")); at >= 0)
            say(kBadSearchValueText + QStringLiteral(": ") + why.mid(at + 16), true);
        else
            say(kBadSearchValueText, true);
        return false;
    }
    QList<FoundInstallation> found;
    // A failed search leaves the previous hits and filter in place; the reason goes only to the
    // log.
    if (!findInstallations(dm_.registry().file(), dm_.database(), *s, found, &why)) {
        qCWarning(lcRegisterSearch) << "the search failed:" << why;
        say(kSearchFailedText, true);
        return false;
    }
    hits_.clear();
    for (const FoundInstallation& f : found)
        hits_.insert(f.row);
    filtering_ = true;
    showAllButton_->setEnabled(true);
    Table& master = dm_.database().master();
    // The label shows the number found and the master table's total, e.g. 3 of 120.
    say(kFoundText.arg(found.size()).arg(master.count()), false);
    // The first one found becomes the current installation, unless the current one is among them.
    const int cur = master.current();
    // The current installation moves to the first one found, through its masterPos, only when it
    // is not itself a hit; with nothing found it stays, and applyFilter then shows only that row.
    if (!found.isEmpty() && (cur < 0 || !hits_.contains(master.rowId(cur))))
        master.setCurrent(found.front().masterPos);
    // Running after the current row is set, so the new current row stays visible and is scrolled
    // to.
    applyFilter();
    return true;
}

void RegisterSearchBar::showAll()
{
    filtering_ = false;
    hits_.clear();
    showAllButton_->setEnabled(false);
    say(QString(), false);
    applyFilter();
}

void RegisterSearchBar::applyFilter()
{
    const Table& master = dm_.database().master();
    const int rows = list_.model()->rowCount();
    const int cur = master.current();
    // Updates are suspended so the list repaints once, and setRowHidden is called only for rows
    // whose state changes; the current row is shown even when it is not a hit.
    list_.setUpdatesEnabled(false);
    for (int r = 0; r < rows && r < master.count(); ++r) {
        const bool show = !filtering_ || r == cur || hits_.contains(master.rowId(r));
        if (list_.isRowHidden(r) == show)
            list_.setRowHidden(r, !show);
    }
    list_.setUpdatesEnabled(true);
    // Brings the current row into view when it is one of the rows the view has.
    if (cur >= 0 && cur < rows)
        list_.scrollTo(list_.model()->index(cur, 0));
}

void RegisterSearchBar::say(const QString& text, bool problem)
{
    result_->setText(text);
    // Problems are shown red through a style sheet; an empty sheet returns the label to its normal
    // colour.
    result_->setStyleSheet(problem ? QStringLiteral("color: #b00000;") : QString());
    result_->setAccessibleDescription(text);
}

} // namespace qor
