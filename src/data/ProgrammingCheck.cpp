/*
 * Checks an installation's programming for mistakes and weak settings. Checker reads the current
 * master row, then runs each area check in turn: codes, users, inputs, wireless devices, phones,
 * network and siren. Each check records Finding values through add. run then returns the findings
 * grouped rule by rule in kRules order. Each Finding carries the rule's severity and reason, the
 * table, field and row, and a readable place built from the field catalogue.
 */
#include "data/ProgrammingCheck.h"

#include "data/Database.h"
#include "data/FieldCatalogue.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Table.h"

#include <QHash>
#include <QMap>

#include <map>
#include <memory>

namespace qor {

namespace {

constexpr int kPartitions = 8;
constexpr int kPhones = 8;
constexpr int kRadioInputs = 5;

// The list order sets the order findings are reported in, and each id must be unique because
// ruleOf returns the first match.
const QList<CheckRule> kRules = {
    {"factory-code", Severity::Error,
     "Gamykliniai kodai zinomi visiems: kas juos zino, gali perprogramuoti centrale."},
    {"duplicate-code", Severity::Error,
     "Centrale atpazista vartotoja pagal koda: su vienodu kodu jie nebeatskiriami ir gali gauti ne savo teises."},
    {"weak-code", Severity::Warning, "Viena skaitmeni ar eile sudaryta koda lengva atspeti."},
    {"code-length", Severity::Warning,
     "Kai kodo ilgis xxxx, centrale laiko tik pirmus 4 skaitmenis: vartotojas turi zinoti, kaip jo kodas sutrumpeja."},
    {"user-without-code", Severity::Error, "Vartotojas be kodo negali naudotis klaviatura."},
    {"user-without-partition", Severity::Warning, "Vartotojas, kuriam nepriskirta jokia sritis, negali jos valdyti."},
    {"duplicate-user-name", Severity::Warning,
     "Ivykiu zurnale ir klaviaturoje vienodu vardu vartotojai nebeatskiriami."},
    {"input-without-partition", Severity::Error,
     "Ivestis, nepriskirta jokiai sriciai, niekada neapsaugota: jos aliarmas nesuveiks."},
    {"wireless-unused", Severity::Warning,
     "Priregistruotas belaidis irenginys, kurio nenaudoja jokia ivestis, nieko nesaugo, bet eikvoja baterija."},
    {"report-without-number", Severity::Error,
     "Ivykis skambina ar siuncia SMS i telefona, kurio numeris tuscias: pranesimas niekur nenueis."},
    {"cloud-without-address", Severity::Error, "Ijungtas cloud servisas be domeno: centrale neprisijungs prie serverio."},
    {"cloud-without-uid", Severity::Warning,
     "Be 32 simboliu centrales UID programa negales prisijungti prie centrales per cloud."},
    {"gprs-without-apn", Severity::Warning, "Ijungtas GPRS be APN: dauguma operatoriu neleis prisijungti."},
    {"siren-time-zero", Severity::Warning, "Kai sirenos trukme 0 sek., sirenos aliarmo metu neskambes."},
};

const CheckRule& ruleOf(QLatin1StringView id)
{
    for (const CheckRule& r : kRules)
        if (id == QLatin1StringView(r.id))
            return r;
    // An id that is not in the list falls back to the first rule.
    return kRules.first();
}

// The codes a new installation of the model starts with.
struct FactoryCodes {
    QString installer, remote, reset;
};

const FactoryCodes& factoryCodes(int model)
{
    // Caches one fresh installation's codes per model, so each model's defaults are built only
    // once.
    static std::map<int, FactoryCodes> byModel;
    if (const auto it = byModel.find(model); it != byModel.end())
        return it->second;
    const auto fresh = newInstallationOf(model);
    const Table& m = fresh->master();
    return byModel[model] = FactoryCodes{m.text(0, u"_PswInstallatore"), m.text(0, u"_PswTeleGestione"),
                                         m.text(0, u"_PswReset")};
}

// The digits of a code as the panel keeps them: the positions shown as '-' are empty, and in four-digit
// mode only the first four count.
QString codeDigits(const QString& code, bool fourDigits)
{
    QString digits;
    // Only digits count. For example, "12-4-6" gives "1246", and in four-digit mode "123456" gives
    // "1234".
    for (QChar c : code)
        if (c.isDigit())
            digits += c;
    return fourDigits ? digits.left(4) : digits;
}

bool weakDigits(const QString& d)
{
    // A single digit or an empty code is not counted as weak.
    if (d.size() < 2)
        return false;
    bool same = true, up = true, down = true;
    for (qsizetype i = 1; i < d.size(); ++i) {
        // Consecutive steps decide: "7777" is all 0, "3456" all +1 and "6543" all -1, so all three
        // are weak. "1357" is not.
        const int step = d[i].digitValue() - d[i - 1].digitValue();
        same = same && step == 0;
        up = up && step == 1;
        down = down && step == -1;
    }
    return same || up || down;
}

bool noneOf(const QString& choice)
{
    return choice.isEmpty() || choice == u"Nera";
}

class Checker {
public:
    explicit Checker(Database& db) : db_(db), master_(db.master()), pos_(master_.current())
    {
        model_ = ModelIndex(master_.text(pos_, u"_TipoCentrale"));
        // An unknown or invalid model falls back to model 1 for the factory code lookup.
        if (model_ < 1 || model_ > 7)
            model_ = 1;
        Table& general = db_.table(u"CDSet_ParVari");
        // Four-digit mode applies only when the general table has a row whose _Lunghezza_codici is
        // 1.
        fourDigits_ = general.count() > 0 && general.intValue(0, u"_Lunghezza_codici") == 1;
    }

    QList<Finding> run()
    {
        // With no current master row, nothing is checked and the list is empty.
        if (pos_ < 0)
            return {};
        codes();
        users();
        inputs();
        wireless();
        phones();
        network();
        siren();
        // Rule by rule, in the order the rules are listed; rows stay in the order they were found.
        QList<Finding> out;
        // Grouping by rule keeps findings of the same rule together while each group keeps its
        // discovery order.
        for (const CheckRule& r : kRules)
            for (const Finding& f : found_)
                if (f.rule == QLatin1StringView(r.id))
                    out << f;
        return out;
    }

private:
    // A finding on a field of a row (row 0: the installation's own row).
    void add(const char* rule, const Table& t, int pos, QStringView field, const QString& what)
    {
        const CheckRule& r = ruleOf(QLatin1StringView(rule));
        const FieldInfo* info = fieldInfo(t.name(), field);
        Finding f;
        f.rule = QString::fromLatin1(r.id);
        f.severity = r.severity;
        f.table = t.name();
        f.field = field.toString();
        f.caption = fieldCaption(t.name(), field);
        f.page = info ? info->place() : QString();
        // Two fields the connection dialog shows rather than a page.
        if (field == u"_PswTeleGestione" || field == u"_Net_IDCode") {
            f.caption = field == u"_Net_IDCode" ? QStringLiteral("UID") : QStringLiteral("ADMINISTRATORIAUS KODAS");
            f.page = QStringLiteral("Sujungimas / NUOTOLINIS VALDYMAS");
        }
        f.reason = QString::fromUtf8(r.reason);
        QString where = f.page.isEmpty() ? t.name() : f.page;
        // Rows of other tables are identified by their _ID, not by their position.
        if (&t != &master_)
            f.row = t.intValue(pos, u"_ID");
        // The row number and name are added only for tables of more than one row.
        if (&t != &master_ && t.count() > 1) {
            where += QStringLiteral(", eilute %1").arg(f.row);
            if (t.fieldIndex(u"_Nome") >= 0 && !t.text(pos, u"_Nome").trimmed().isEmpty())
                where += QStringLiteral(" (%1)").arg(t.text(pos, u"_Nome").trimmed());
        }
        // The message reads place, then caption, then detail.
        f.message = QStringLiteral("%1, %2: %3").arg(where, f.caption, what);
        f.detail = what;
        found_ << f;
    }

    Table& table(QStringView name) { return db_.table(name); }

    void codes()
    {
        const FactoryCodes& factory = factoryCodes(model_);
        const struct {
            const char16_t* field;
            QString factory;
        } codes[] = {{u"_PswInstallatore", factory.installer},
                     {u"_PswTeleGestione", factory.remote},
                     {u"_PswReset", factory.reset}};
        // A model without a factory code for a field never reports that field.
        for (const auto& c : codes)
            if (!c.factory.isEmpty() && master_.text(pos_, c.field) == c.factory)
                add("factory-code", master_, pos_, c.field, QStringLiteral("vis dar gamyklinis kodas"));
        // Kept for users(), which flags a user code equal to the installer code.
        installer_ = codeDigits(master_.text(pos_, u"_PswInstallatore"), fourDigits_);
        if (weakDigits(installer_))
            add("weak-code", master_, pos_, u"_PswInstallatore", QStringLiteral("lengvai atspejamas kodas"));
    }

    void users()
    {
        Table& u = table(u"CDSet_Utenti");
        QHash<QString, int> byCode;  // code digits -> the first user's _ID
        QHash<QString, int> byName;  // name -> the first user's _ID
        for (int pos = 0; pos < u.count(); ++pos) {
            // Rows whose user type is empty or "Nera" are skipped entirely.
            if (noneOf(u.text(pos, u"_TipolUtenti")))
                continue;
            const int id = u.intValue(pos, u"_ID");
            const QString stored = u.text(pos, u"_Codice");
            const QString code = codeDigits(stored, fourDigits_);
            if (code.isEmpty()) {
                add("user-without-code", u, pos, u"_Codice", QStringLiteral("vartotojas turi teises, bet neturi kodo"));
            } else {
                // A repeated code is reported on each later user and names the first user holding
                // it.
                if (const auto it = byCode.constFind(code); it != byCode.cend())
                    add("duplicate-code", u, pos, u"_Codice",
                        QStringLiteral("toks pat kodas kaip vartotojo %1").arg(*it));
                else
                    byCode.insert(code, id);
                // The installer comparison runs only when the code is not already weak, so at most
                // one weak-code finding is made per user.
                if (weakDigits(code))
                    add("weak-code", u, pos, u"_Codice", QStringLiteral("lengvai atspejamas kodas"));
                else if (code == installer_)
                    add("weak-code", u, pos, u"_Codice", QStringLiteral("sutampa su inzinieriaus kodu"));
                // Counts the full digits, because codeDigits already cut the four-digit form to
                // four.
                if (fourDigits_ && codeDigits(stored, false).size() > 4)
                    add("code-length", u, pos, u"_Codice",
                        QStringLiteral("6 skaitmenu kodas, centrale laikys tik pirmus 4"));
            }
            bool anyPartition = false;
            // The loop stops at the first area that is set.
            for (int p = 1; p <= kPartitions && !anyPartition; ++p)
                anyPartition = u.boolValue(pos, QStringLiteral("_Pz%1").arg(p));
            if (!anyPartition)
                add("user-without-partition", u, pos, u"_Pz1", QStringLiteral("nepriskirta jokia sritis"));
            const QString name = u.text(pos, u"_Nome").trimmed();
            if (!name.isEmpty()) {
                if (const auto it = byName.constFind(name); it != byName.cend())
                    add("duplicate-user-name", u, pos, u"_Nome",
                        QStringLiteral("toks pat vardas kaip vartotojo %1").arg(*it));
                else
                    byName.insert(name, id);
            }
        }
    }

    void inputs()
    {
        Table& in = table(u"CDSet_Ingressi");
        for (int pos = 0; pos < in.count(); ++pos) {
            // Only inputs whose type is neither empty nor "Nera" need an area.
            if (noneOf(in.text(pos, u"_TipoIngresso")))
                continue;
            bool anyPartition = false;
            for (int p = 1; p <= kPartitions && !anyPartition; ++p)
                anyPartition = in.boolValue(pos, QStringLiteral("_Pz%1").arg(p));
            if (!anyPartition)
                add("input-without-partition", in, pos, u"_Pz1",
                    QStringLiteral("ivesties tipas %1, bet ji nepriskirta jokiai sriciai")
                        .arg(in.text(pos, u"_TipoIngresso")));
        }
    }

    void wireless()
    {
        Table& d = table(u"CDSet_DeviceRadio");
        for (int pos = 0; pos < d.count(); ++pos) {
            // Type 0 is an empty device slot.
            if (d.intValue(pos, u"_Tipo") == 0)
                continue;
            bool used = false;
            // A device counts as used when any of its five _In numbers is nonzero.
            for (int i = 1; i <= kRadioInputs && !used; ++i)
                used = d.intValue(pos, QStringLiteral("_In%1").arg(i)) != 0;
            if (!used)
                add("wireless-unused", d, pos, u"_Input1",
                    QStringLiteral("irenginys %1 priregistruotas, bet nesietas su jokia ivestimi")
                        .arg(d.text(pos, u"_NomeDevice")));
        }
    }

    // A phone called or sent an SMS by an input or a system event must have a number.
    void phones()
    {
        QMap<int, QStringList> callers; // phone number's row -> who calls it
        const struct {
            const char16_t* table;
            const char* field; // with the phone's number after it
            const char* who;
        } sources[] = {{u"CDSet_Ingressi", "_TipoChiamataTel", "ivestis"},
                       {u"CDSet_Eventi_Sistema", "_Tel", "sisteminis ivykis"}};
        for (const auto& s : sources) {
            Table& t = table(s.table);
            for (int pos = 0; pos < t.count(); ++pos)
                for (int n = 1; n <= kPhones; ++n) {
                    const QString field = QString::fromLatin1(s.field) + QString::number(n);
                    // For example, _TipoChiamataTel3 set on an input adds that input to phone 3. A
                    // table without the field is skipped.
                    if (t.fieldIndex(field) >= 0 && !noneOf(t.text(pos, field)))
                        callers[n] << QStringLiteral("%1 %2").arg(QString::fromLatin1(s.who)).arg(t.intValue(pos, u"_ID"));
                }
        }
        Table& phone = table(u"CDSet_Phone");
        for (auto it = callers.cbegin(); it != callers.cend(); ++it) {
            const int pos = phone.findById(it.key());
            // Phones that are not in the phone book, or that have at least one digit in their
            // number, are left alone.
            if (pos < 0 || !codeDigits(phone.text(pos, u"_Tel"), false).isEmpty())
                continue;
            // Lists at most three callers: with five callers, three are named and "dar 2" follows.
            QStringList who = it.value().mid(0, 3);
            if (it.value().size() > 3)
                who << QStringLiteral("dar %1").arg(it.value().size() - 3);
            add("report-without-number", phone, pos, u"_Tel",
                QStringLiteral("numeris tuscias, bet jam pranesa: %1").arg(who.join(QStringLiteral(", "))));
        }
    }

    void network()
    {
        if (master_.boolValue(pos_, u"_Net_Cloud_Enable")) {
            if (master_.text(pos_, u"_Net_CloudName").trimmed().isEmpty())
                add("cloud-without-address", master_, pos_, u"_Net_CloudName", QStringLiteral("tuscias"));
            // The UID must be exactly 32 characters after trimming.
            if (master_.text(pos_, u"_Net_IDCode").trimmed().size() != 32)
                add("cloud-without-uid", master_, pos_, u"_Net_IDCode",
                    QStringLiteral("UID turi buti 32 simboliu (Sujungimas, NUOTOLINIS VALDYMAS)"));
        }
        if (master_.boolValue(pos_, u"_Net_GPRS_Enable") && master_.text(pos_, u"_Net_GPRS_APN").trimmed().isEmpty())
            add("gprs-without-apn", master_, pos_, u"_Net_GPRS_APN", QStringLiteral("tuscias"));
    }

    void siren()
    {
        Table& general = table(u"CDSet_ParVari");
        // A missing value reads as -1, so only an explicit 0 is reported.
        if (general.count() > 0 && general.intValue(0, u"_TempoSirena", -1) == 0)
            add("siren-time-zero", general, 0, u"_TempoSirena", QStringLiteral("0 sek."));
    }

    Database& db_;
    Table& master_;
    int pos_;
    int model_ = 1;
    bool fourDigits_ = false;
    QString installer_;
    QList<Finding> found_;
};

} // namespace

QString severityText(Severity severity)
{
    return severity == Severity::Error ? QStringLiteral("klaida") : QStringLiteral("ispejimas");
}

const QList<CheckRule>& checkRules()
{
    return kRules;
}

QList<Finding> checkProgramming(Database& db)
{
    // A new Checker is built for each call, so findings never carry over between calls.
    return Checker(db).run();
}

} // namespace qor
