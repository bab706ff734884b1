/*
 * Builds an HTML report of the master table's current installation and writes it either as HTML
 * or, through a QTextDocument, as a landscape A4 PDF. Builder reads the current master row, its
 * model and editor adaptation, the first CDSet_ParVari row and the vocabulary once, in its
 * constructor. html() then appends a header, the programming check's findings and one section per
 * report page. Each part of a page becomes a grid, a form, a word table or a note. RowIndex caches
 * each table's rows grouped by owner row. Secret fields are masked unless showCodes is set. Files
 * go through an owner-only save file, and a target that is not a regular file is refused before
 * any work is done.
 */
#include "report/ConfigurationReport.h"

#include "data/Database.h"
#include "data/EditorAdaptation.h"
#include "data/EventLogExport.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/OwnerOnlyFiles.h"
#include "data/ProgramVersion.h"
#include "data/ProgrammingCheck.h"
#include "data/Table.h"
#include "report/ReportPages.h"

#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace qor {

namespace {

using namespace report;

const QString kYes = QStringLiteral("Taip");
const QString kNo = QStringLiteral("Ne");

// Every database value and caption passes through this before it enters the markup, so a name
// holding "<" or "&" shows as text and not as tags.
QString esc(const QString& s)
{
    return s.toHtmlEscaped();
}

// The rows of a table by owner row, each list in the table's order; built once per table.
class RowIndex {
public:
    // A table's index is built on its first lookup and then reused for the Builder's whole life,
    // so later edits to the database are not seen by a Builder that already exists.
    const QVector<const Row*>& children(const Table& t, RowId parent)
    {
        auto it = byTable_.find(&t);
        if (it == byTable_.end())
            it = byTable_.insert(&t, build(t));
        // A parent with no rows gets this shared empty vector.
        static const QVector<const Row*> none;
        const auto rows = it->constFind(parent);
        return rows == it->cend() ? none : *rows;
    }

private:
    static QHash<RowId, QVector<const Row*>> build(const Table& t)
    {
        QHash<RowId, QVector<const Row*>> out;
        // Every row is grouped under its parent's id, so a table's rows hang under the master row
        // that owns them, or under the row of another table that owns them.
        for (const auto& r : t.allRows())
            out[r->parent].append(r.get());
        // The table's order field is used, or _ID when none is set. If the field is not in the
        // table, the index is -1 and the rows are ordered by row id instead.
        const int order = t.fieldIndex(t.def().orderField.isEmpty() ? QStringLiteral("_ID") : t.def().orderField);
        for (auto& rows : out)
            std::stable_sort(rows.begin(), rows.end(), [order, &t](const Row* a, const Row* b) {
                if (order < 0)
                    return a->id < b->id;
                const QVariant& x = t.fieldValue(*a, order);
                const QVariant& y = t.fieldValue(*b, order);
                if (x.typeId() == QMetaType::QDateTime || y.typeId() == QMetaType::QDateTime)
                    return x.toDateTime() < y.toDateTime();
                return x.toLongLong() < y.toLongLong();
            });
        return out;
    }

    QHash<const Table*, QHash<RowId, QVector<const Row*>>> byTable_;
};

// This returns an invalid QVariant for an unknown field or a null row, so a missing master row
// yields empty texts and not a crash.
QVariant cell(const Table& t, const Row* r, QStringView field)
{
    const int i = t.fieldIndex(field);
    return i >= 0 && r ? t.fieldValue(*r, i) : QVariant();
}

// A Boolean always becomes "Taip" or "Ne", and a null or invalid Boolean counts as "Ne". Any other
// null value becomes an empty string, and dates and times use fixed ISO-like formats.
QString plainText(const QVariant& v, FieldType type)
{
    if (type == FieldType::Boolean)
        return v.isValid() && !v.isNull() && v.toBool() ? kYes : kNo;
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

class Builder {
public:
    Builder(Database& db, const ReportOptions& options) : db_(db), options_(options)
    {
        Table& m = db_.master();
        // master_ is null when the master table has no current row; masterId_ is then -1, and
        // every child lookup asks for rows owned by -1.
        master_ = m.current() >= 0 ? m.rowById(m.rowId(m.current())) : nullptr;
        masterId_ = master_ ? master_->id : -1;
        // The model comes from the master row's _TipoCentrale text. The adaptation for that model
        // then decides, through has(), which pages, parts and fields appear.
        model_ = ModelIndex(text(m, master_, u"_TipoCentrale"));
        adaptation_ = adaptationFor(model_);
        Table& pv = db_.table(u"CDSet_ParVari");
        const auto& pvRows = rows_.children(pv, masterId_);
        // Only the first CDSet_ParVari row of this installation is used. form() takes its values
        // from this row for every table that has a parent table.
        parVari_ = pvRows.isEmpty() ? nullptr : pvRows.first();
        // This is true only when _Lunghezza_codici equals 1. value() then shortens user codes to
        // four characters.
        fourDigitCodes_ = parVari_ && cell(pv, parVari_, u"_Lunghezza_codici").toInt() == 1;
        Table& words = db_.table(u"CDSet_Messaggi");
        // The words are kept in the table's order, so a message index n names the n-th word in
        // that order.
        for (const Row* r : rows_.children(words, masterId_))
            vocabulary_ << cell(words, r, u"_Messaggio").toString();
    }

    QString html()
    {
        // Reserving 1 MiB up front avoids repeated growth of the buffer on large installations.
        out_.reserve(1 << 20);
        out_ += QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title>"
                               "<style>body{font-family:'DejaVu Sans',sans-serif;font-size:7.5pt}"
                               "h1{font-size:14pt}h2{font-size:11pt;margin-top:14px}h3{font-size:9pt}"
                               "th{background-color:#d8d8d8;font-weight:bold}"
                               "td.cap{font-weight:bold}p.note{font-style:italic}</style></head><body>")
                    .arg(esc(title()));
        // The findings come straight after the header, ahead of every page.
        header();
        findings();
        for (const Page& page : reportPages())
            section(page);
        out_ += QStringLiteral("</body></html>");
        return out_;
    }

    QString title() const
    {
        return QStringLiteral("KONFIGURACIJOS ATASKAITA - %1").arg(text(db_.master(), master_, u"_NomeCliente"));
    }

private:
    static QString text(const Table& t, const Row* r, QStringView field)
    {
        return cell(t, r, field).toString();
    }

    // An item with no condition is always shown; any other item is shown only when the model's
    // adaptation shows it.
    bool has(const std::optional<EditorItem>& item) const { return !item || shows(adaptation_, *item); }

    void header()
    {
        Table& m = db_.master();
        // A valid madeAt fixes the printed date, so the same options give the same output; without
        // one, the current time is used.
        const QDateTime when = options_.madeAt.isValid() ? options_.madeAt : QDateTime::currentDateTime();
        // Blank firmware or hardware texts are printed as "nezinoma" instead of leaving the cell
        // empty.
        auto known = [](const QString& v) { return v.trimmed().isEmpty() ? QStringLiteral("nezinoma") : v.trimmed(); };
        out_ += QStringLiteral("<h1>KONFIGURACIJOS ATASKAITA</h1>");
        QVector<std::pair<QString, QString>> lines{
            {QStringLiteral("Klientas"), text(m, master_, u"_NomeCliente")},
            {QStringLiteral("Adresas"), text(m, master_, u"_IndirizzoCliente")},
            {QStringLiteral("Centrales modelis"), text(m, master_, u"_TipoCentrale")},
            {QStringLiteral("Centrales programine iranga (FW)"), known(options_.firmware)},
            {QStringLiteral("Centrales technine iranga (HW)"), known(options_.hardware)},
            {QStringLiteral("Instaliacijos ID"), text(m, master_, u"_ID")},
            {QStringLiteral("Data"), when.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
            {QStringLiteral("Programos versija"), versionText()},
            {QStringLiteral("Kodai"), options_.showCodes ? QStringLiteral("rodomi")
                                                         : QStringLiteral("paslepti (%1): visi kodai ir slaptazodziai")
                                                               .arg(secretMask())},
            {QStringLiteral("Ivykiu zurnalas"),
             options_.withLog ? QStringLiteral("itrauktas (naujausi pirmi)") : QStringLiteral("neitrauktas")},
        };
        // Index 1 is the "Adresas" line, which is dropped when it is blank. This holds only while
        // that line stays second in the list above.
        if (lines[1].second.trimmed().isEmpty())
            lines.removeAt(1);
        out_ += QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">");
        for (const auto& [caption, value] : lines)
            out_ += QStringLiteral("<tr><td class=\"cap\">%1</td><td>%2</td></tr>").arg(esc(caption), esc(value));
        out_ += QStringLiteral("</table>");
    }

    // What the programming check finds, before the pages, so that it is read first. The messages name
    // places and never hold a code.
    void findings()
    {
        out_ += QStringLiteral("<h2>PATIKRINIMAS</h2>");
        // The check runs over the whole database and not just over the rows the pages show.
        const QList<Finding> found = checkProgramming(db_);
        if (found.isEmpty()) {
            out_ += QStringLiteral("<p>Klaidu ir ispejimu nerasta.</p>");
            return;
        }
        out_ += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr><th>Lygis</th>"
                               "<th>Taisykle</th><th>Pranesimas</th><th>Kodel</th></tr>");
        for (const Finding& f : found)
            out_ += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                        .arg(esc(severityText(f.severity)), esc(f.rule), esc(f.message), esc(f.reason));
        out_ += QStringLiteral("</table>");
    }

    void section(const Page& page)
    {
        // A page marked never, or whose condition fails for this model, leaves no heading at all.
        // Event-log pages go to eventLog(), and their parts are not used.
        if (page.never || !has(page.onlyIf))
            return;
        out_ += QStringLiteral("<h2>%1</h2>").arg(esc(page.caption));
        if (page.eventLog) {
            eventLog();
            return;
        }
        for (const Part& part : page.parts) {
            if (!has(part.onlyIf))
                continue;
            // A part's own heading is written only when it has one and it differs from the page
            // caption, so the same title is not printed twice.
            if (!part.caption.isEmpty() && part.caption != page.caption)
                out_ += QStringLiteral("<h3>%1</h3>").arg(esc(part.caption));
            switch (part.kind) {
            case PartKind::Grid:
                grid(part);
                break;
            case PartKind::Form:
                form(part);
                break;
            case PartKind::Words:
                words(part);
                break;
            case PartKind::Note:
                note(part.note);
                break;
            }
        }
    }

    void note(const QString& text) { out_ += QStringLiteral("<p class=\"note\">%1</p>").arg(esc(text)); }

    bool masked(const Table& t, QStringView field) const
    {
        // Only fields whose definition is marked secret are masked, and a field missing from the
        // definition is never masked.
        const FieldDef* def = t.def().field(field);
        return !options_.showCodes && def && def->secret;
    }

    QString value(const Table& t, const Row* r, const Field& f) const
    {
        if (masked(t, f.field))
            return secretMask();
        switch (f.show) {
        case Show::UserCode: {
            const QString code = text(t, r, f.field);
            // With four-digit codes, longer codes are cut and shorter ones are replaced: "123456"
            // becomes "1234" and "12" becomes "----". Masking is checked earlier, so this code
            // runs only for fields that are not secret or when showCodes is set.
            if (!fourDigitCodes_)
                return code;
            return code.size() < 4 ? QStringLiteral("----") : code.left(4);
        }
        case Show::Items: {
            const QVariant v = cell(t, r, f.field);
            if (!v.isValid() || v.isNull())
                return {};
            // An index outside the item list is shown as its number: with three items, a stored 5
            // prints "5".
            const int i = v.toInt();
            return i >= 0 && i < f.items.size() ? f.items[i] : QString::number(i);
        }
        case Show::Message: {
            // The word the message's index names, as the editor shows it; the stored text otherwise.
            const QString n = f.field.mid(4);
            const QVariant index = cell(t, r, QStringLiteral("_IMsg") + n);
            if (index.isValid() && !index.isNull() && index.toInt() >= 0 && index.toInt() < vocabulary_.size())
                return vocabulary_[index.toInt()];
            return text(t, r, f.field);
        }
        case Show::Checked: {
            QStringList on;
            // The numbered fields field1 to fieldN are listed by the numbers that are ticked, for
            // example "1, 3"; if none are ticked the result is empty.
            for (int i = 1; i <= f.count; ++i)
                if (cell(t, r, f.field + QString::number(i)).toBool())
                    on << QString::number(i);
            return on.join(QStringLiteral(", "));
        }
        case Show::Auto:
            break;
        }
        // Show::Auto formats the value by the field definition's type, and a field with no
        // definition gives an empty cell.
        const FieldDef* def = t.def().field(f.field);
        return def ? plainText(cell(t, r, f.field), def->type) : QString();
    }

    // The text is built from the link table's rows owned by r. With no valueField it lists their
    // names only. Otherwise it writes "name: value" pairs, skips empty values and the link's
    // skipValue, and masks secret values.
    QString linkText(const Table& owner, const Row* r, const Link& link)
    {
        Table& t = db_.table(link.table);
        Q_UNUSED(owner);
        QStringList parts;
        for (const Row* c : rows_.children(t, r->id)) {
            const QString name = text(t, c, u"_Nome");
            if (link.valueField.isEmpty()) {
                parts << name;
                continue;
            }
            const QString v = text(t, c, link.valueField);
            if (v.isEmpty() || v == link.skipValue)
                continue;
            parts << name + QStringLiteral(": ") + (masked(t, link.valueField) ? secretMask() : v);
        }
        return parts.join(QStringLiteral(", "));
    }

    // What the settings panel of the device's type shows, "CAPTION: value" joined by "; ".
    QString device868Settings(const Table& t, const Row* r)
    {
        // Each list is indexed by the stored number, and item() falls back to the number itself
        // when it is out of range.
        const QStringList sensitivity{QStringLiteral("AUKSTAS"), QStringLiteral("VIDUTINIS"), QStringLiteral("ZEMAS")};
        const QStringList areaAction{QStringLiteral("ISJ"), QStringLiteral("IJ"), QStringLiteral("IJ/ISJ")};
        // Index 3 ("--") is the one action for which no output name is appended below.
        const QStringList outputAction = areaAction + QStringList{QStringLiteral("--")};
        auto check = [&](const char* caption, QStringView field) {
            return QString::fromLatin1(caption) + QStringLiteral(": ") + (cell(t, r, field).toBool() ? kYes : kNo);
        };
        auto number = [&](const char* caption, QStringView field) {
            return QString::fromLatin1(caption) + QStringLiteral(": ") + QString::number(cell(t, r, field).toInt());
        };
        auto item = [&](const char* caption, const QString& field, const QStringList& items) {
            const int i = cell(t, r, field).toInt();
            return QString::fromLatin1(caption) + QStringLiteral(": ") + items.value(i, QString::number(i));
        };
        auto ticked = [&](const QString& prefix, int count) {
            QStringList on;
            for (int i = 1; i <= count; ++i)
                if (cell(t, r, prefix + QString::number(i)).toBool())
                    on << QString::number(i);
            return on.isEmpty() ? QStringLiteral("-") : on.join(u',');
        };
        QStringList out;
        // _Tipo selects which settings are listed, and any other type gives an empty cell.
        switch (cell(t, r, u"_Tipo").toInt()) {
        case 1: // ALVO
            out << check("TESTAVIMO REZIMAS", u"_RemCrt_TestMode") << check("LED", u"_RemCrt_Led")
                << check("AKTYVUOYI", u"_RemCrt_WakeUp");
            break;
        case 2: // BRIN
            out << check("TESTAVIMO REZIMAS", u"_RemCrt_TestMode") << check("LED", u"_RemCrt_Led");
            break;
        case 3: // CADO
            out << item("JAUTRUMAS", QStringLiteral("_RemCrt_Sensibility"), sensitivity) << check("LED", u"_RemCrt_Led");
            break;
        case 4: { // DORL: the remote control and its four keys
            out << check("TYLI PANIKA", u"_RemCrt_PanicOn") << check("PANIKA", u"_RemCrt_PanicOff")
                << number("VARTOTOJAS", u"_RemCrt_User");
            Table& outputs = db_.table(u"CDSet_Uscite");
            for (int k = 1; k <= 4; ++k) {
                const int action = cell(t, r, QStringLiteral("_RemCrt_ONOFF_OUT%1").arg(k)).toInt();
                QString output = outputAction.value(action);
                if (action != 3) {
                    const int id = cell(t, r, QStringLiteral("_RemCrt_OutT%1").arg(k)).toInt();
                    // Every output row of the installation whose _ID matches is appended, so
                    // duplicate ids would add several names.
                    for (const Row* o : rows_.children(outputs, masterId_))
                        if (cell(outputs, o, u"_ID").toInt() == id)
                            output += u' ' + text(outputs, o, u"_Nome");
                }
                // A line reads, for example, "MYGTUKAS 1: SRITYS 1,2 IJ, ISVESTIS IJ name, LED -";
                // ticked() gives "-" when nothing is ticked.
                out << QStringLiteral("MYGTUKAS %1: SRITYS %2 %3, ISVESTIS %4, LED %5")
                           .arg(k)
                           .arg(ticked(QStringLiteral("_RemCrt_T%1P").arg(k), 8),
                                areaAction.value(cell(t, r, QStringLiteral("_RemCrt_ONOFF_PRG%1").arg(k)).toInt()),
                                output, ticked(QStringLiteral("_RemCrt_T%1_Led").arg(k), 4));
            }
            break;
        }
        case 5: // ESKO
            out << item("JAUTRUMAS", QStringLiteral("_RemCrt_Sensibility"), sensitivity)
                << check("DVIGUBAS PULSAS", u"_RemCrt_DoubleImp");
            break;
        case 6: // FENN
            out << number("JAUTRUMAS", u"_RemCrt_Sensibility") << check("LED", u"_RemCrt_Led")
                << check("AKTYVUOYI", u"_RemCrt_WakeUp");
            break;
        case 7: // GUNA
            out << number("JAUTRUMAS", u"_RemCrt_Sensibility") << check("TESTAVIMO REZIMAS", u"_RemCrt_TestMode");
            break;
        case 8: // HALD
            out << check("ZUMERIS", u"_RemCrt_Buzzer") << number("ZINGSNINIS JUNGIKLIS", u"_RemCrt_Switch");
            break;
        case 9: // ISKO
            out << check("LED", u"_RemCrt_Led");
            break;
        default:
            break;
        }
        return out.join(QStringLiteral("; "));
    }

    // This decides by the part's rule whether a row counts as not in use. grid() passes in the
    // link texts it has already built, so they are not worked out twice.
    bool unused(const Part& part, const Table& t, const Row* r, const QStringList& links)
    {
        auto isNone = [&](QStringView field, const QString& none) {
            const QString v = text(t, r, field).trimmed();
            return v.isEmpty() || v == none;
        };
        switch (part.unused) {
        case Unused::Never:
            return false;
        case Unused::InputType:
            return isNone(u"_TipoIngresso", QStringLiteral("Nera"));
        case Unused::UserType:
            return isNone(u"_TipolUtenti", QStringLiteral("Nera"));
        case Unused::OutputFunction:
            return isNone(u"_FunzioneUscita", QStringLiteral("Isjungta"));
        case Unused::DeviceType:
            return cell(t, r, u"_Tipo").toInt() == 0;
        case Unused::NotEnabled:
            return !cell(t, r, u"_Enable").toBool();
        case Unused::NothingTicked:
            for (const Field& f : part.fields) {
                const FieldDef* def = t.def().field(f.field);
                if (def && def->type == FieldType::Boolean && cell(t, r, f.field).toBool())
                    return false;
            }
            return true;
        case Unused::NoLinks:
            // The row counts as unused when every link text is empty; a part with no links at all
            // therefore always counts.
            return std::all_of(links.begin(), links.end(), [](const QString& s) { return s.isEmpty(); });
        case Unused::NoReceiver:
            // The row counts as unused when none of _Tel1 to _Tel8 is ticked.
            for (int i = 1; i <= 8; ++i)
                if (cell(t, r, QStringLiteral("_Tel%1").arg(i)).toBool())
                    return false;
            return true;
        case Unused::SameIdAsUnusedInput:
            // The row counts as unused when it shares its _ID with an input whose type is empty or
            // "Nera".
            return unusedInputs().contains(cell(t, r, u"_ID").toInt());
        }
        return false;
    }

    // Whether the installer changed any value the part shows from what a new installation of the model
    // holds in the row of the same number (a user of privilege "Nera" named JONAS): such a row is shown
    // although its type says it is not in use. Rows under another table's rows keep the part's rule.
    bool namedByInstaller(const Part& part, const Table& t, const Row* r)
    {
        // A row nested under another table's row is never treated as named by the installer, so
        // only the part's unused rule decides for it.
        if (!part.parentTable.isEmpty())
            return false;
        // The new installation used for the comparison is made once, on first need, and is then
        // reused for every later row and part.
        if (!defaults_)
            defaults_ = newInstallationOf(model_);
        Table& fresh = defaults_->table(t.name());
        const int at = fresh.findById(cell(t, r, u"_ID").toInt());
        // A row number that a new installation lacks counts as changed, so that row is shown.
        if (at < 0)
            return true;
        const Row* d = fresh.rowById(fresh.rowId(at));
        for (const Field& f : part.fields) {
            // Fields marked extra are left out of the comparison.
            if (f.extra)
                continue;
            // A Checked field is compared by its numbered fields 1 to count; any other field is
            // compared once under its own name. So count 0 runs the loop once with i = 0, and
            // count 3 runs i = 1, 2, 3. Names the table lacks are skipped.
            const int count = f.show == Show::Checked ? f.count : 0;
            for (int i = count ? 1 : 0; i <= count; ++i) {
                const QString name = count ? f.field + QString::number(i) : f.field;
                if (t.fieldIndex(name) >= 0 && text(t, r, name) != text(fresh, d, name))
                    return true;
            }
        }
        return false;
    }

    const QSet<int>& unusedInputs()
    {
        // The set is built on the first call and then reused for every row of the Builder.
        if (!unusedInputs_) {
            unusedInputs_.emplace();
            Table& in = db_.table(u"CDSet_Ingressi");
            for (const Row* r : rows_.children(in, masterId_)) {
                const QString type = text(in, r, u"_TipoIngresso").trimmed();
                if (type.isEmpty() || type == u"Nera")
                    unusedInputs_->insert(cell(in, r, u"_ID").toInt());
            }
        }
        return *unusedInputs_;
    }

    void grid(const Part& part)
    {
        Table& t = db_.table(part.table);
        QVector<const Field*> fields;
        // The fields are filtered once, so the heading line and every row have the same columns.
        for (const Field& f : part.fields)
            if (has(f.onlyIf))
                fields << &f;

        // Rows with their owner's name when the table is nested one level deeper.
        QVector<std::pair<QString, const Row*>> rows;
        // Top-level parts take the installation's rows. Nested parts walk each owner row and then
        // its own rows, and carry the owner's name into the first column.
        if (part.parentTable.isEmpty()) {
            for (const Row* r : rows_.children(t, masterId_))
                rows.append({QString(), r});
        } else {
            Table& parent = db_.table(part.parentTable);
            for (const Row* p : rows_.children(parent, masterId_))
                for (const Row* r : rows_.children(t, p->id))
                    rows.append({text(parent, p, u"_Nome"), r});
        }

        QString head = QStringLiteral("<tr>");
        if (!part.parentTable.isEmpty())
            head += QStringLiteral("<th>%1</th>").arg(esc(part.parentCaption));
        if (part.idColumn)
            head += QStringLiteral("<th>%1</th>").arg(esc(part.idCaption));
        for (const Field* f : fields)
            head += QStringLiteral("<th>%1</th>").arg(esc(f->caption));
        for (const Link& l : part.links)
            head += QStringLiteral("<th>%1</th>").arg(esc(l.caption));
        if (part.deviceSettings)
            head += QStringLiteral("<th>NUSTATYMAI</th>");
        head += QStringLiteral("</tr>");

        QStringList body;
        int shown = 0, omitted = 0;
        for (const auto& [owner, r] : rows) {
            QStringList links;
            for (const Link& l : part.links)
                links << linkText(t, r, l);
            // changedOnly applies only to top-level parts and keeps a row only when it differs
            // from a new installation. Apart from that, an unused row is dropped unless the
            // installer changed it.
            const bool unchanged = options_.changedOnly && part.parentTable.isEmpty() && !namedByInstaller(part, t, r);
            if (unchanged || (unused(part, t, r, links) && !namedByInstaller(part, t, r))) {
                ++omitted;
                continue;
            }
            ++shown;
            QString line = QStringLiteral("<tr>");
            if (!part.parentTable.isEmpty())
                line += QStringLiteral("<td>%1</td>").arg(esc(owner));
            if (part.idColumn)
                line += QStringLiteral("<td>%1</td>").arg(esc(text(t, r, u"_ID")));
            // Names keep to one line; the other columns share what is left.
            for (const Field* f : fields)
                line += (f->field == u"_Nome" ? QStringLiteral("<td nowrap>%1</td>") : QStringLiteral("<td>%1</td>"))
                            .arg(esc(value(t, r, *f)));
            for (const QString& l : links)
                line += QStringLiteral("<td>%1</td>").arg(esc(l));
            if (part.deviceSettings)
                line += QStringLiteral("<td>%1</td>").arg(esc(device868Settings(t, r)));
            body << line + QStringLiteral("</tr>");
        }
        // With an empty body, table() writes nothing, not even the heading line.
        table(head, body);
        // The note reports the omitted count: under changedOnly "Nepakeistu ar nenaudojamu...",
        // otherwise "Nenaudojamu..." when some rows are shown, or "Visos N..." when all are
        // omitted. "Eiluciu nera." appears only when there were no rows at all.
        if (omitted > 0)
            note(options_.changedOnly
                     ? QStringLiteral("Nepakeistu ar nenaudojamu eiluciu nerodoma: %1.").arg(omitted)
                     : shown > 0 ? QStringLiteral("Nenaudojamu eiluciu nerodoma: %1.").arg(omitted)
                                 : QStringLiteral("Visos %1 eilutes nenaudojamos; nerodoma.").arg(omitted));
        else if (shown == 0)
            note(QStringLiteral("Eiluciu nera."));
    }

    // A grid's rows under its heading line. Long grids are cut into tables of kChunk rows, each with
    // the heading again: it reads better on paper, and the text layout of one table of a thousand rows
    // takes many times longer than that of twenty-five tables of forty.
    void table(const QString& head, const QStringList& rows)
    {
        constexpr int kChunk = 40;
        // 85 rows, for example, become three tables of 40, 40 and 5 rows, each starting with the
        // heading line.
        for (qsizetype from = 0; from < rows.size(); from += kChunk) {
            out_ += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\" "
                                   "style=\"border-collapse:collapse;border-color:#808080\">")
                    + head;
            for (qsizetype i = from; i < std::min(rows.size(), from + kChunk); ++i)
                out_ += rows[i];
            out_ += QStringLiteral("</table>");
        }
    }

    void form(const Part& part)
    {
        Table& t = db_.table(part.table);
        // Tables with no parent table read the master row; every other table reads the
        // CDSet_ParVari row. A null row gives empty values.
        const Row* r = t.parentTable() == nullptr ? master_ : parVari_;
        // When the adaptation hides every field of the part, no table is written at all.
        if (std::none_of(part.fields.begin(), part.fields.end(), [this](const Field& f) { return has(f.onlyIf); }))
            return;
        out_ += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
                               "style=\"border-collapse:collapse;border-color:#808080\">");
        for (const Field& f : part.fields) {
            if (!has(f.onlyIf))
                continue;
            out_ += QStringLiteral("<tr><td class=\"cap\">%1</td><td>%2</td></tr>")
                        .arg(esc(f.caption), esc(r ? value(t, r, f) : QString()));
        }
        out_ += QStringLiteral("</table>");
    }

    void words(const Part& part)
    {
        // The vocabulary is long and its words short: four number/word pairs a line.
        constexpr int kPairs = 4;
        Table& t = db_.table(part.table);
        const auto& rows = rows_.children(t, masterId_);
        // The number of lines is rounded up: 10 words give 3 lines.
        const int lines = int(rows.size() + kPairs - 1) / kPairs;
        out_ += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\" "
                               "style=\"border-collapse:collapse;border-color:#808080\"><tr>");
        for (int k = 0; k < kPairs; ++k)
            out_ += QStringLiteral("<th>%1</th><th>%2</th>").arg(esc(part.idCaption), esc(part.fields.value(0).caption));
        out_ += QStringLiteral("</tr>");
        for (int line = 0; line < lines; ++line) {
            out_ += QStringLiteral("<tr>");
            for (int k = 0; k < kPairs; ++k) {
                // Words run down each column: with 3 lines, column k holds rows 3k to 3k+2. So for
                // 10 words the last column holds only word 9, on the first line, with empty cells
                // below it.
                const int i = k * lines + line;
                if (i < rows.size())
                    out_ += QStringLiteral("<td>%1</td><td>%2</td>")
                                .arg(esc(text(t, rows[i], u"_ID")), esc(value(t, rows[i], part.fields.value(0))));
                else
                    out_ += QStringLiteral("<td></td><td></td>");
            }
            out_ += QStringLiteral("</tr>");
        }
        out_ += QStringLiteral("</table>");
    }

    void eventLog()
    {
        if (!options_.withLog) {
            note(QStringLiteral("Ivykiu zurnalas neitrauktas."));
            return;
        }
        Table& log = db_.table(u"CDSet_Log");
        // The rows are copied here, because the reverse that follows must not change the cached
        // index.
        QVector<const Row*> rows = rows_.children(log, masterId_);
        if (rows.isEmpty()) {
            note(QStringLiteral("Ivykiu nera."));
            return;
        }
        // The index holds the log in its order field; reversing it puts the newest events first.
        std::reverse(rows.begin(), rows.end()); // newest first
        const QStringList headings = eventLogHeadings();
        // widths has one entry per heading, so this list must never be longer than the headings
        // eventLogHeadings() returns.
        const QStringList fields{QStringLiteral("_ID"),       QStringLiteral("_Categoria1"), QStringLiteral("_IDEvento1"),
                                 QStringLiteral("_Arg1"),     QStringLiteral("_Reading1"),   QStringLiteral("_DataOra1")};
        // A listing in columns of fixed-width text: a log of a thousand events lays out in a tenth of
        // the time a table of them takes, and reads as well.
        QVector<QStringList> lines{headings};
        for (const Row* r : rows) {
            QStringList line;
            for (const QString& f : fields) {
                const QVariant v = cell(log, r, f);
                const FieldDef* def = log.def().field(f);
                line << (f == u"_DataOra1" ? eventLogDateTimeText(v.toDateTime())
                                           : def ? plainText(v, def->type) : QString());
            }
            lines << line;
        }
        // Each column is as wide as its longest text, counting the heading line.
        QList<qsizetype> widths(headings.size(), 0);
        for (const QStringList& line : lines)
            for (int c = 0; c < line.size(); ++c)
                widths[c] = std::max(widths[c], line[c].size());
        out_ += QStringLiteral("<pre style=\"font-family:'DejaVu Sans Mono',monospace;font-size:7.5pt;"
                               "white-space:pre-wrap\">");
        for (int i = 0; i < lines.size(); ++i) {
            QString text;
            for (int c = 0; c < lines[i].size(); ++c)
                text += (c + 1 < lines[i].size() ? lines[i][c].leftJustified(widths[c] + 2) : lines[i][c]);
            out_ += i == 0 ? QStringLiteral("<b>%1</b>\n").arg(esc(text)) : esc(text) + u'\n';
        }
        out_ += QStringLiteral("</pre>");
        note(QStringLiteral("Ivykiu: %1.").arg(rows.size()));
    }

    Database& db_;
    const ReportOptions& options_;
    RowIndex rows_;
    const Row* master_ = nullptr;
    const Row* parVari_ = nullptr;
    RowId masterId_ = -1;
    int model_ = 0;
    EditorAdaptation adaptation_;
    bool fourDigitCodes_ = false;
    QStringList vocabulary_;
    std::optional<QSet<int>> unusedInputs_;
    std::unique_ptr<Database> defaults_; // a new installation of the model, made when first needed
    QString out_;
};

// The suffix is compared case-insensitively, so "REPORT.HTM" counts; every other suffix, and a
// path with none, is written as PDF.
bool isHtmlPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"html" || suffix == u"htm";
}

} // namespace

QString reportHtml(Database& db, const ReportOptions& options)
{
    // A fresh Builder is made on each call, so its caches and the new installation it builds are
    // never shared between reports.
    return Builder(db, options).html();
}

std::unique_ptr<QTextDocument> reportDocument(Database& db, const ReportOptions& options)
{
    Builder builder(db, options);
    auto doc = std::make_unique<QTextDocument>();
    // Both the HTML and the title come from the same Builder, so the PDF title matches the heading
    // text.
    doc->setHtml(builder.html());
    doc->setMetaInformation(QTextDocument::DocumentTitle, builder.title());
    return doc;
}

namespace {

// A device, FIFO or link is never written: the file is replaced through a temporary one.
bool refusedTarget(const QString& path, QString* error)
{
    // A target that passes here is left to the save file; any other target is refused with a
    // message naming the path.
    if (isRegularFileOrNew(path))
        return false;
    *error = QStringLiteral("Nepavyko irasyti %1: tai ne paprastas failas").arg(path);
    return true;
}

// Owner-only from the start: the report may hold codes.
bool openReportFile(OwnerOnlySaveFile& file, const QString& path, QString* error)
{
    // The target is checked again here because writeReportPdf() can also be called directly with a
    // ready document.
    if (refusedTarget(path, error))
        return false;
    if (!file.open()) {
        *error = QStringLiteral("Nepavyko irasyti %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool commitReportFile(OwnerOnlySaveFile& file, const QString& path, QString* error)
{
    // When the commit fails, the error carries the save file's own error text.
    if (file.commit())
        return true;
    *error = QStringLiteral("Nepavyko irasyti %1: %2").arg(path, file.errorString());
    return false;
}

} // namespace

bool writeReportPdf(QTextDocument& document, const QString& title, const QString& path, QString* error)
{
    OwnerOnlySaveFile file(path);
    if (!openReportFile(file, path, error))
        return false;
    {
        QPdfWriter pdf(&file.device());
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Qor ") + versionText());
        // Landscape: the widest grids have sixteen columns. The text document keeps 2 cm margins itself.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
        // 300 dpi sets the resolution the page is laid out and drawn at.
        pdf.setResolution(300);
        document.print(&pdf);
    }
    return commitReportFile(file, path, error);
}

bool writeReport(Database& db, const ReportOptions& options, const QString& path, QString* error)
{
    // Refused before the report is made: laying it out takes seconds.
    if (refusedTarget(path, error))
        return false;
    // An HTML target is written straight from the Builder's text as UTF-8, with no document layout
    // step.
    if (isHtmlPath(path)) {
        OwnerOnlySaveFile file(path);
        if (!openReportFile(file, path, error))
            return false;
        // write() returns -1 on failure; the save file is then dropped without a commit.
        if (file.device().write(reportHtml(db, options).toUtf8()) < 0) {
            *error = QStringLiteral("Nepavyko irasyti %1: %2").arg(path, file.errorString());
            return false;
        }
        return commitReportFile(file, path, error);
    }
    // The PDF path builds and lays out the whole document first, then passes on the title it
    // stored in the document.
    const std::unique_ptr<QTextDocument> doc = reportDocument(db, options);
    return writeReportPdf(*doc, doc->metaInformation(QTextDocument::DocumentTitle), path, error);
}

// "FW: 1.2 HW: B" gives firmware "1.2" and hardware "B", and text before "FW:" is ignored. A line
// with no match gives two empty strings, which the header then prints as "nezinoma".
void splitVersionLine(const QString& line, QString* firmware, QString* hardware)
{
    static const QRegularExpression re(QStringLiteral("FW:\\s*(.*?)\\s*HW:\\s*(.*?)\\s*$"));
    const QRegularExpressionMatch m = re.match(line);
    *firmware = m.hasMatch() ? m.captured(1) : QString();
    *hardware = m.hasMatch() ? m.captured(2) : QString();
}

} // namespace qor
