/*
 * Implements the template subcommands over the templates stored in the database file. A name from
 * --name is checked, then a stored template is found and checked, or one is built from an
 * installation with templateOf, and the result is saved, listed or applied. Each failure prints
 * one "qorctl: " message through fail and ends in kExitBadInput; functions returning an optional
 * return nothing after that message.
 */
#include "cli/TemplateCommands.h"

#include "cli/ConsoleObserver.h"
#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/ModelProfile.h"
#include "data/Register.h"
#include "data/Table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace qor::cli {

namespace {

// Names are shown in lists and menus: one line of printable text.
constexpr int kMaxNameLength = 64;

// Prints the message and returns kExitBadInput, so a caller can write return fail(...).
int fail(const QString& text)
{
    printText(stderr, QStringLiteral("qorctl: ") + text);
    return kExitBadInput;
}

std::optional<QString> templateName(const CliArgs& a)
{
    const QString name = a.value(QStringLiteral("name")).trimmed();
    // A missing option and one that is blank after trimming get the same message.
    if (!a.values.contains(QStringLiteral("name")) || name.isEmpty()) {
        fail(QStringLiteral("--name NAME is required"));
        return std::nullopt;
    }
    // Length counts the QChar units of the trimmed name; any non-printable character, such as a
    // tab or newline, is refused so the name stays on one line.
    if (name.size() > kMaxNameLength || std::any_of(name.cbegin(), name.cend(), [](QChar c) { return !c.isPrint(); })) {
        fail(QStringLiteral("--name: a template name is one line of at most %1 characters").arg(kMaxNameLength));
        return std::nullopt;
    }
    return name;
}

// The saved template of that name, checked; nothing after a message.
std::optional<InstallationTemplate> savedTemplate(DatabaseFile& file, const QString& name)
{
    std::vector<TemplateRecord> stored;
    if (!file.loadTemplates(stored)) {
        fail(QStringLiteral("the templates cannot be read: %1").arg(file.errorText()));
        return std::nullopt;
    }
    QString why;
    auto t = findTemplate(stored, name, &why);
    // When findTemplate gives a reason, that reason is shown; with no template and no reason, the
    // name is reported as unknown.
    if (!t && !why.isEmpty())
        fail(QStringLiteral("%1; it cannot be used").arg(why));
    else if (!t)
        fail(QStringLiteral("no template named %1 (qorctl template list shows them)").arg(name));
    return t;
}

} // namespace

std::optional<InstallationTemplate> templateForNew(Register& reg, const CliArgs& a)
{
    // --template is checked first, so when both options are given, --from is ignored.
    if (a.values.contains(QStringLiteral("template")))
        return savedTemplate(reg.file(), a.value(QStringLiteral("template")));
    bool ok = false;
    const int id = a.value(QStringLiteral("from")).toInt(&ok);
    // A --from that is not a number gives -1, the same as an unknown _ID, and the message repeats
    // the text as it was given.
    const int pos = ok ? reg.findInstallation(id) : -1;
    if (pos < 0) {
        fail(QStringLiteral("no installation with _ID %1").arg(a.value(QStringLiteral("from"))));
        return std::nullopt;
    }
    if (!reg.openInstallation(pos, Register::Purpose::Read)) {
        fail(reg.errorText());
        return std::nullopt;
    }
    // The template built from the installation has an empty name; a model below 1 means the
    // installation's model is not known.
    InstallationTemplate t = templateOf(reg.database(), QString());
    if (t.model < 1) {
        fail(QStringLiteral("installation %1 is of no known model").arg(id));
        return std::nullopt;
    }
    return t;
}

int runTemplateList(DatabaseFile& file, const CliArgs& a)
{
    std::vector<TemplateRecord> stored;
    if (!file.loadTemplates(stored))
        return fail(QStringLiteral("the templates cannot be read: %1").arg(file.errorText()));
    const bool json = a.flags.contains(QStringLiteral("json"));
    QJsonArray out;
    for (const TemplateRecord& r : stored) {
        QString why;
        // A record that does not convert is still listed, with 0 values and its reason: under
        // "damaged" in JSON, or on stderr in text mode. The exit status stays kExitOk.
        const auto t = fromRecord(r, &why);
        // An invalid save time is shown as empty; a valid one is shown in UTC ISO form.
        const QString when = r.savedAt.isValid() ? r.savedAt.toUTC().toString(Qt::ISODate) : QString();
        if (json) {
            QJsonObject o{{QStringLiteral("name"), r.name},
                          {QStringLiteral("model"), r.model},
                          {QStringLiteral("modelName"), modelText(r.model)},
                          {QStringLiteral("values"), t ? int(t->values.size()) : 0},
                          {QStringLiteral("savedBy"), r.savedBy},
                          {QStringLiteral("savedAt"), when}};
            if (!t)
                o.insert(QStringLiteral("damaged"), why);
            out.append(o);
            continue;
        }
        printText(stdout, QStringList{r.name, QString::number(r.model), modelText(r.model),
                                      QString::number(t ? t->values.size() : 0), r.savedBy, when}
                              .join(u'\t'));
        if (!t)
            printText(stderr, QStringLiteral("qorctl: %1; it cannot be used").arg(why));
    }
    // The JSON array is written once, after every record, so the output is a single document.
    if (json) {
        const QByteArray text = QJsonDocument(out).toJson(QJsonDocument::Indented);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
    }
    return kExitOk;
}

int runTemplateSave(Database& db, DatabaseFile& file, const CliArgs& a)
{
    const auto name = templateName(a);
    if (!name)
        return kExitBadInput;
    const InstallationTemplate t = templateOf(db, *name);
    if (t.model < 1)
        return fail(QStringLiteral("the installation is of no known model"));
    if (!file.saveTemplate(toRecord(t)))
        return fail(QStringLiteral("the template could not be saved: %1").arg(file.errorText()));
    return kExitOk;
}

int runTemplateApply(Database& db, DatabaseFile& file, const CliArgs& a)
{
    const auto name = templateName(a);
    if (!name)
        return kExitBadInput;
    const auto t = savedTemplate(file, *name);
    if (!t)
        return kExitBadInput;
    Table& m = db.master();
    // The installation's _TipoCentrale text, converted with ModelIndex, must equal the template's
    // model; on a mismatch nothing is changed.
    if (const QString model = m.text(m.current(), u"_TipoCentrale"); ModelIndex(model) != t->model)
        return fail(QStringLiteral("template %1 is for model %2 (%3), the installation is %4")
                        .arg(*name)
                        .arg(t->model)
                        .arg(modelText(t->model), model));
    QString why;
    if (!applyTemplate(db, *t, &why))
        return fail(why);
    return kExitOk;
}

} // namespace qor::cli
