/*
 * Implements the database's field hook: the constructor builds a grid giving each table's fields a
 * Rule, caches table pointers and field positions, and registers itself with the database last.
 * beforeSet rewrites pulse, timer and date texts through normaliseTimeText before they are stored.
 * afterSet picks the rule for the changed field and pushes derived values into other fields and
 * tables; a per-rule flag stops a rule from acting again while its own writes pass back through
 * the hook. allowInsert applies the model profile's row limits to user inserts only.
 */
#include "data/FieldRules.h"

#include "data/ValueLists.h"

#include <QLocale>
#include <QSet>

Q_LOGGING_CATEGORY(lcFieldRules, "qor.data.rules")

namespace qor {

namespace {

// The first character of the format that is neither a letter nor a quote nor a blank.
QString separatorOf(const QString& format, const QString& fallback)
{
    // Skips letters, quotes and blanks, so "HH:mm" gives ":" and "dd.MM.yyyy" gives "."; a format
    // made only of those characters gives the fallback.
    for (QChar c : format)
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return QString(c);
    return fallback;
}

// Upper bounds for each pair in order. A pulse time caps its first pair at 17; the third entry of
// the timer and date arrays is never read, because their size of 5 gives only two pairs.
constexpr int kPulseMaxima[3] = {17, 59, 59};
constexpr int kTimerMaxima[3] = {23, 59, 0};
constexpr int kDateMaxima[3] = {31, 12, 0};

// Codes that stand for "no code": they never count as a duplicate.
bool isNoCode(const QString& code)
{
    return code.isEmpty() || code == QLatin1String("------") || code == QLatin1String("----");
}

// Keeps a rule from running again while its own changes pass back through the hook.
class Reentry {
public:
    // entered_ is true only for the guard that found the flag clear. Only that guard clears the
    // flag in its destructor, so a nested guard leaves the outer guard's flag set.
    explicit Reentry(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~Reentry()
    {
        if (entered_)
            flag_ = false;
    }
    bool entered() const { return entered_; }

private:
    bool& flag_;
    bool entered_;
};

} // namespace

QString localeTimeSeparator()
{
    return separatorOf(QLocale::system().timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

QString localeDateSeparator()
{
    return separatorOf(QLocale::system().dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

std::optional<QString> normaliseTimeText(const QString& text, int size, const int (&maxima)[3],
                                         const QString& sep)
{
    // Size 8 means "hh:mm:ss" (three pairs); any smaller size means two pairs.
    const int pairs = size >= 8 ? 3 : 2;
    const QString zero = QStringLiteral("00");
    QString v = text;
    // A short or empty text becomes all zeros with the given separator, for example "00:00" for
    // size 5. It is then returned unchanged, because "00" is never above a maximum.
    if (v.size() < size) {
        v = zero;
        for (int i = 1; i < pairs; ++i)
            v += sep + zero;
    }
    QString part[3];
    bool rewritten = false;
    for (int i = 0; i < pairs; ++i) {
        // Pairs start at 0, 3 and 6, which assumes a one-character separator. For example,
        // "12:34:56" gives "12", "34" and "56". Characters past the last pair are kept only when
        // no pair is rewritten.
        part[i] = v.mid(i * 3, 2);
        if (part[i].size() < 2 || part[i][0] == u' ' || part[i][1] == u' ') {
            part[i] = zero;
            rewritten = true;
            continue;
        }
        bool ok = false;
        const int n = part[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
        // Example: timer "25:70" with maxima 23 and 59 becomes "23" and "59", rebuilt as "23:59"
        // with the locale separator.
        if (n > maxima[i]) {
            part[i] = QString::number(maxima[i]).rightJustified(2, u'0');
            rewritten = true;
        }
    }
    // A text needing no change is returned exactly as typed, keeping whatever separator it had.
    if (!rewritten)
        return v;
    QString out = part[0];
    for (int i = 1; i < pairs; ++i)
        out += sep + part[i];
    return out;
}

FieldRules::FieldRules(Database& db, TransferFlags& flags, UserNotifier* notifier)
    : db_(db), flags_(flags), notifier_(notifier)
{
    master_ = &db.master();
    inputs_ = &db.table(u"CDSet_Ingressi");
    outputs_ = &db.table(u"CDSet_Uscite");
    users_ = &db.table(u"CDSet_Utenti");
    userLinks_ = &db.table(u"CDSet_UserLink");
    zoneRadio_ = &db.table(u"CDSet_ZoneRadio");
    devices_ = &db.table(u"CDSet_DeviceRadio");
    devices800_ = &db.table(u"CDSet_DeviceRadio800");
    cidEvents_ = &db.table(u"CDSet_ContactID_Eventi");

    // One row of Rule::None per table and field, so ruleFor can index directly and every
    // unattached field has no rule.
    rules_.resize(size_t(db.tableCount()));
    for (int i = 0; i < db.tableCount(); ++i)
        rules_[size_t(i)].assign(size_t(db.tableAt(i).fieldCount()), Rule::None);
    auto attach = [this](Table* t, const char* field, Rule r) {
        rules_[size_t(t->index())][size_t(t->requireField(QString::fromLatin1(field)))] = r;
    };
    for (const char* f : {"_Nome", "_Msg1", "_Msg2", "_Msg3", "_Msg4", "_Msg5"})
        attach(inputs_, f, Rule::InputText);
    attach(inputs_, "_TipoIngresso", Rule::InputType);
    attach(inputs_, "_FuncIngresso", Rule::InputFunction);
    attach(inputs_, "_LinkUser", Rule::LinkUser);
    attach(&db.table(u"CDSet_ExpIngressi"), "_Enable", Rule::InputModule);
    attach(outputs_, "_FunzioneUscita", Rule::OutputFunction);
    attach(outputs_, "_PulseDuration", Rule::PulseTime);
    attach(outputs_, "_PulseDelay", Rule::PulseTime);
    attach(&db.table(u"CDSet_Time_Timers"), "_Ora", Rule::TimerTime);
    attach(&db.table(u"CDSet_Time_Esclusione_Data"), "_Data1", Rule::ExclusionDate);
    attach(&db.table(u"CDSet_Time_Esclusione_Data"), "_Data2", Rule::ExclusionDate);
    attach(users_, "_Codice", Rule::UserCode);
    attach(users_, "_Nome", Rule::UserName);
    attach(&db.table(u"CDSet_Messaggi"), "_Messaggio", Rule::Word);

    // Positions of _Msg1.._Msg4 and _IMsg1.._IMsg4 in four tables, used by wordChanged to find the
    // message texts that show a word.
    for (const char* name : {"CDSet_Ingressi", "CDSet_Uscite", "CDSet_Parziali", "CDSet_Group"}) {
        MessageFields m;
        m.table = &db.table(QString::fromLatin1(name));
        for (int n = 0; n < 4; ++n) {
            m.msg[n] = m.table->requireField(QStringLiteral("_Msg%1").arg(n + 1));
            m.imsg[n] = m.table->requireField(QStringLiteral("_IMsg%1").arg(n + 1));
        }
        messageTables_.push_back(m);
    }
    // The five channel input and name fields are looked up for both device tables, which share the
    // same field names.
    for (int k = 0; k < 5; ++k) {
        const QString in = QStringLiteral("_In%1").arg(k + 1);
        const QString name = QStringLiteral("_Input%1").arg(k + 1);
        devCh_.in[k] = devices_->requireField(in);
        devCh_.name[k] = devices_->requireField(name);
        dev800Ch_.in[k] = devices800_->requireField(in);
        dev800Ch_.name[k] = devices800_->requireField(name);
    }
    // Registration comes after every lookup, so the database reaches this hook only once the grid
    // and positions are filled.
    db_.setRules(this);
}

FieldRules::~FieldRules()
{
    // Detaches only while still registered, so a FieldRules registered later is left in place.
    if (db_.rules() == this)
        db_.setRules(nullptr);
}

const ModelProfile& FieldRules::profile()
{
    // With no current installation row, the last profile is returned unchanged.
    const int cur = master_->current();
    if (cur >= 0)
        profile_.setModel(ModelIndex(master_->text(cur, u"_TipoCentrale")));
    return profile_;
}

int FieldRules::insertLimit(const Table& t)
{
    return profile().rowLimit(t.name());
}

FieldRules::Rule FieldRules::ruleFor(const Table& t, int field) const
{
    const size_t ti = size_t(t.index());
    // An unknown table index or a field outside its table, such as -1, gets Rule::None, so both
    // hooks ignore it.
    if (ti >= rules_.size() || field < 0 || size_t(field) >= rules_[ti].size())
        return Rule::None;
    return rules_[ti][size_t(field)];
}

bool FieldRules::beforeSet(Table& t, int pos, int field, QVariant& value, ChangeOrigin origin)
{
    const Rule r = ruleFor(t, field);
    // Each time rule chooses its maxima, its separator and a size: 8 for pulse times, 5 for timers
    // and dates. Every other rule accepts the value untouched.
    const int(*maxima)[3] = nullptr;
    QString sep;
    int size = 0;
    switch (r) {
    case Rule::PulseTime:
        maxima = &kPulseMaxima, sep = localeTimeSeparator(), size = 8;
        break;
    case Rule::TimerTime:
        maxima = &kTimerMaxima, sep = localeTimeSeparator(), size = 5;
        break;
    case Rule::ExclusionDate:
        maxima = &kDateMaxima, sep = localeDateSeparator(), size = 5;
        break;
    default:
        return true;
    }
    // A null value is treated as empty text, which is shorter than size. A null timer therefore
    // becomes "00:00".
    const QString typed = value.isNull() ? QString() : value.toString();
    const auto normal = normaliseTimeText(typed, size, *maxima, sep);
    if (!normal) {
        // Letters in a time or date: the value stays as typed.
        qCWarning(lcFieldRules) << "not a number in" << t.name() << t.def().fields[size_t(field)].name
                                << typed;
        return true;
    }
    // A null value is replaced even when the text is unchanged, so it is stored as the zero text
    // rather than as null.
    if (*normal != typed || value.isNull())
        value = *normal;
    return true;
}

void FieldRules::afterSet(Table& t, int pos, int field, const QVariant& oldValue, ChangeOrigin origin)
{
    const Rule r = ruleFor(t, field);
    if (r == Rule::None)
        return;
    // While a rule runs, any further change that maps to the same rule returns here without
    // acting; changes that map to other rules still run.
    Reentry guard(active_[int(r)]);
    if (!guard.entered())
        return;
    switch (r) {
    case Rule::InputText:
        propagateInputName(pos);
        break;
    case Rule::InputType:
        inputTypeChanged(pos);
        break;
    case Rule::InputFunction: {
        // The arming functions make the input's partition flags editable.
        const ValueList& v1 = valueList(1);
        // The flag is true only when the function's position in list 1 is 7, 8 or 9. Any other
        // text, including one not in the list, clears it.
        const int i = v1.indexOf(t.value(pos, field).toString());
        t.setValue(pos, u"_EnablePzX", i >= 7 && i <= 9);
        break;
    }
    case Rule::LinkUser: {
        int id = -1;
        bool named = false;
        // The user id is chosen in this order: a user matched by name (user edits only), then the
        // notifier's selected user, then the users table's current row. If no id is found,
        // _LinkUserID is left as it is.
        if (origin == ChangeOrigin::User) {
            // A person names the user: the link takes the first user of that name, wherever the
            // users' cursor stands.
            const QString name = t.value(pos, field).toString();
            for (int u = 0, n = users_->count(); u < n && !named; ++u)
                if (users_->text(u, u"_Nome") == name) {
                    named = true;
                    // A matching user with a null _ID still counts as named, so no fallback runs
                    // and the link id stays unchanged.
                    if (!users_->value(u, u"_ID").isNull())
                        id = users_->intValue(u, u"_ID");
                }
        }
        if (!named && origin == ChangeOrigin::User && notifier_)
            id = notifier_->selectedLinkUserId();
        if (!named && id < 0) {
            const int u = users_->current();
            if (u >= 0 && !users_->value(u, u"_ID").isNull())
                id = users_->intValue(u, u"_ID");
        }
        if (id >= 0)
            t.setValue(pos, u"_LinkUserID", id);
        break;
    }
    case Rule::InputModule:
        inputModuleChanged();
        break;
    case Rule::OutputFunction: {
        // Both texts are looked up once, on the first output-function change. _EnableAssociaTelx
        // is true only when the function equals one of them.
        static const QString call = valueList(9, 2).textAt(2);
        static const QString multi = valueList(9, 7).textAt(22);
        const QString f = t.value(pos, field).toString();
        t.setValue(pos, u"_EnableAssociaTelx", f == call || f == multi);
        break;
    }
    case Rule::UserCode:
        userCodeChanged(pos);
        break;
    case Rule::UserName:
        userNameChanged(pos);
        break;
    case Rule::Word:
        wordChanged(pos);
        break;
    default:
        break;
    }
}

bool FieldRules::allowInsert(Table& t, ChangeOrigin origin)
{
    // Rows the program appends (new installations, panel data) are never limited.
    if (origin != ChangeOrigin::User)
        return true;
    const int limit = insertLimit(t);
    // A limit of -1 means no limit. With a limit of 8, a table holding 8 rows refuses a user
    // insert.
    return limit < 0 || t.count() < limit;
}

void FieldRules::beforeDelete(Table& t, int pos)
{
    // The nested rows of a deleted row (output links, partition zones, group partitions, reader
    // LEDs, a day's timers and a timer's users, partitions and outputs) go with it in the data layer.
}

void FieldRules::userCodeChanged(int userPos)
{
    // Panel data arriving during a transfer never warns.
    if (flags_.LinkBusy || !notifier_)
        return;
    const QString code = users_->text(userPos, u"_Codice");
    // No-code values never count as duplicates. Only one warning is shown, however many other
    // users share the code.
    if (!isNoCode(code)) {
        const int codeField = users_->requireField(u"_Codice");
        for (int q = 0, n = users_->count(); q < n; ++q) {
            if (q != userPos && users_->value(q, codeField).toString() == code) {
                notifier_->warning(QStringLiteral("Ispejimas! Keletas vartotoju turi tapati slaptazodi"));
                break;
            }
        }
    }
    const int m = master_->current();
    // Warns separately when the code equals the current installation's _PswInstallatore or
    // _PswReset.
    if (m >= 0 && (code == master_->text(m, u"_PswInstallatore") || code == master_->text(m, u"_PswReset")))
        notifier_->warning(QStringLiteral("Ispejimas! daugiau nei vienas vartotojas naudojasi siuo slaptazodziu\n"));
}

void FieldRules::userNameChanged(int userPos)
{
    const QVariant idValue = users_->value(userPos, u"_ID");
    // A user without an _ID can be referenced by no input or link.
    if (idValue.isNull())
        return;
    const int uid = idValue.toInt();
    const QString name = users_->text(userPos, u"_Nome");

    // Inputs linked to this user show its name. A read links the inputs before it reads the users'
    // names, so the names follow here; the link itself (_LinkUserID) stays as it is.
    const int linkedId = inputs_->requireField(u"_LinkUserID");
    const int linkedName = inputs_->requireField(u"_LinkUser");
    for (int i = 0, n = inputs_->count(); i < n; ++i) {
        const QVariant id = inputs_->value(i, linkedId);
        // Only inputs whose name differs are written, and the write uses setRaw rather than
        // setValue.
        if (!id.isNull() && id.toInt() == uid && inputs_->value(i, linkedName).toString() != name)
            inputs_->setRaw(i, linkedName, name);
    }

    // Find the outputs that hold a link to this user before moving any cursor.
    const int linkId = userLinks_->requireField(u"_ID");
    const int linkName = userLinks_->requireField(u"_Nome");
    QSet<RowId> owners;
    // allRows covers the links of every output. Collecting the parent ids of stale links means
    // only those outputs are visited below.
    for (const auto& row : userLinks_->allRows()) {
        const QVariant& id = row->values[linkId];
        if (!id.isNull() && id.toInt() == uid && row->values[linkName].toString() != name)
            owners.insert(row->parent);
    }
    if (owners.isEmpty())
        return;

    // The cursor moves and writes are bracketed by beginBulk and endBulk.
    db_.beginBulk();
    const RowId keep = outputs_->rowId(outputs_->current());
    for (int o = 0, n = outputs_->count(); o < n; ++o) {
        if (!owners.contains(outputs_->rowId(o)))
            continue;
        // The inner loop reads userLinks_ by position after this move, so it relies on the link
        // table showing the current output's rows.
        outputs_->setCurrent(o);
        for (int l = 0, ln = userLinks_->count(); l < ln; ++l) {
            const QVariant id = userLinks_->value(l, linkId);
            if (!id.isNull() && id.toInt() == uid)
                userLinks_->setValue(l, linkName, name);
        }
    }
    // The output cursor goes back to its original row when that row still exists.
    const int back = outputs_->positionOf(keep);
    if (back >= 0)
        outputs_->setCurrent(back);
    db_.endBulk();
}

void FieldRules::wordChanged(int wordPos)
{
    Table& words = db_.table(u"CDSet_Messaggi");
    const QVariant idValue = words.value(wordPos, u"_ID");
    // A word row still without its number belongs to no message.
    if (!idValue.isNull()) {
        const int w = idValue.toInt();
        const QVariant textValue = words.value(wordPos, u"_Messaggio");
        const QString t = textValue.toString();
        for (const MessageFields& m : messageTables_) {
            // Read the rows directly (this runs for every word of a vocabulary) and go through the
            // table only for the words that change.
            const RowId owner = m.table->parentRowId();
            for (const auto& row : m.table->allRows()) {
                if (row->parent != owner)
                    continue;
                for (int k = 0; k < 4; ++k) {
                    // An index never set counts as word 0, "-".
                    const QVariant& index = row->values[m.imsg[k]];
                    // Example: a row whose _IMsg2 is null matches word 0, so renaming word 0 also
                    // rewrites that row's _Msg2.
                    if ((index.isNull() ? 0 : index.toInt()) != w)
                        continue;
                    const QVariant& cur = row->values[m.msg[k]];
                    // A message whose nullness and text already match is skipped, so a vocabulary
                    // reload writes only the messages that changed.
                    if (cur.isNull() == textValue.isNull() && cur.toString() == t)
                        continue;
                    // The row id is turned back into a table position; a row with no position is
                    // left unwritten.
                    const int p = m.table->positionOf(row->id);
                    if (p >= 0)
                        m.table->setValue(p, m.msg[k], textValue);
                }
            }
        }
    }
    // The sent flag is cleared on every call, even when the word has no _ID or no message changed.
    flags_.MessageListSent = false;
}

} // namespace qor
