#include "cli/Commands.h"

#include "cli/CliArgs.h"
#include "cli/ConsoleObserver.h"
#include "cli/PasswordPrompt.h"
#include "cli/ReportCommand.h"
#include "cli/TransferCommand.h"
#include "data/Database.h"
#include "data/EventLogExport.h"
#include "data/FieldRules.h"
#include "data/ProgramPassword.h"
#include "data/Register.h"
#include "data/Settings.h"
#include "data/TransferFlags.h"
#include "data/UserNotifier.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <cstdio>

namespace qor::cli {

namespace {

// How long a command waits for another program that is writing the same file (a transfer may take minutes).
constexpr int kWriteLockWaitMs = 10 * 60 * 1000;

int fail(const QString& text)
{
    printText(stderr, QStringLiteral("qorctl: ") + text);
    return kExitBadInput;
}

// Warnings of the field rules go to stderr; there is nobody to press OK.
class ConsoleNotifier : public UserNotifier {
public:
    void warning(const QString& text) override { printText(stderr, text); }
};

// Everything a command works on: the settings, the open database file and its tables with the rules.
struct Session {
    Settings settings;
    TransferFlags flags;
    Database db;
    ConsoleNotifier notifier;
    FieldRules rules{db, flags, &notifier};
    Register reg{db, settings};

    Session()
    {
        db.setRules(&rules);
        reg.setTransferFlags(&flags);
    }
    ~Session() { db.setRules(nullptr); }
};

// The first line of a file or of standard input, without its line end.
std::optional<QString> firstLine(QFile& f)
{
    QByteArray line = f.readLine(4096);
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// The password as the user gave it, in order of precedence; nothing after a message when none was given
// or it could not be read.
std::optional<QString> typedPassword(const CliArgs& a)
{
    const QString given = a.value(QStringLiteral("password"));
    if (a.values.contains(QStringLiteral("password")) && a.values.contains(QStringLiteral("password-file"))) {
        fail(QStringLiteral("give either --password or --password-file, not both"));
        return std::nullopt;
    }
    if (a.values.contains(QStringLiteral("password-file")) || given == QLatin1String("-")) {
        QFile f;
        const QString path = a.value(QStringLiteral("password-file"));
        const bool opened = path.isEmpty() ? f.open(stdin, QIODevice::ReadOnly) : (f.setFileName(path), f.open(QIODevice::ReadOnly));
        const auto line = opened ? firstLine(f) : std::nullopt;
        if (!line) {
            fail(path.isEmpty() ? QStringLiteral("cannot read the password from standard input")
                                : QStringLiteral("cannot read the password file %1: %2").arg(path, f.errorString()));
            return std::nullopt;
        }
        return line;
    }
    if (a.values.contains(QStringLiteral("password")))
        return given;
    if (const auto env = QProcessEnvironment::systemEnvironment(); env.contains(QStringLiteral("QOR_PASSWORD")))
        return env.value(QStringLiteral("QOR_PASSWORD"));
    if (stdinIsTerminal())
        return promptPassword(QStringLiteral("Iveskite slaptazodi: "));
    fail(QStringLiteral("no password given (use --password or QOR_PASSWORD)"));
    return std::nullopt;
}

bool checkPassword(Session& s, const CliArgs& a)
{
    const auto typed = typedPassword(a);
    if (!typed)
        return false;
    ProgramPassword password(s.settings);
    const bool ok = password.checkPassword(*typed);
    if (!password.lastError().isEmpty())
        printText(stderr, password.lastError());
    if (!ok)
        printText(stderr, kWrongPasswordText);
    return ok;
}

QString databasePath(Session& s, const CliArgs& a)
{
    if (a.values.contains(QStringLiteral("db")))
        return QFileInfo(a.value(QStringLiteral("db"))).absoluteFilePath();
    const QString stored = s.settings.database();
    return stored.isEmpty() ? Settings::defaultDatabasePath() : stored;
}

// Opens the database file; `new` may start a file that does not exist yet.
int openDatabase(Session& s, const CliArgs& a)
{
    const QString path = databasePath(s, a);
    if (!QFileInfo::exists(path)) {
        if (a.command != QLatin1String("new"))
            return fail(QStringLiteral("database file not found: %1").arg(path));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!s.reg.file().create(path))
            return fail(QStringLiteral("cannot create %1: %2").arg(path, s.reg.file().errorText()));
        s.reg.file().close();
    }
    // A command that changes the file holds its write lock from the first read to the save, so that two
    // commands at once never build on the same state (and never give out the same _ID or row keys).
    const bool writes = a.command != QLatin1String("list") && a.command != QLatin1String("export-log") &&
                        a.command != QLatin1String("report");
    if (!s.reg.openFile(path, writes ? kWriteLockWaitMs : -1))
        return fail(s.reg.errorText());
    for (const QString& note : s.reg.notes())
        printText(stderr, QStringLiteral("qorctl: %1: %2").arg(path, note));
    return kExitOk;
}

// The installation named by --installation, made current with all its rows; -1 after a message.
int openInstallation(Session& s, const CliArgs& a)
{
    if (!a.values.contains(QStringLiteral("installation"))) {
        fail(QStringLiteral("--installation ID is required"));
        return -1;
    }
    bool ok = false;
    const int id = a.value(QStringLiteral("installation")).toInt(&ok);
    const int pos = ok ? s.reg.findInstallation(id) : -1;
    if (pos < 0) {
        fail(QStringLiteral("no installation with _ID %1").arg(a.value(QStringLiteral("installation"))));
        return -1;
    }
    if (!s.reg.openInstallation(pos)) {
        fail(s.reg.errorText());
        return -1;
    }
    return pos;
}

int save(Session& s)
{
    if (!s.reg.save())
        return fail(QStringLiteral("the database could not be saved: %1").arg(s.reg.errorText()));
    return kExitOk;
}

int cmdList(Session& s)
{
    Table& m = s.db.master();
    for (int pos = 0; pos < m.count(); ++pos)
        printText(stdout, m.text(pos, u"_ID") + u'\t' + m.text(pos, u"_NomeCliente") + u'\t'
                              + m.text(pos, u"_TipoCentrale"));
    return kExitOk;
}

int cmdNew(Session& s, const CliArgs& a)
{
    QString error;
    if (!a.values.contains(QStringLiteral("model")))
        return fail(QStringLiteral("--model N is required"));
    const auto model = intOption(a, QStringLiteral("model"), 1, 7, &error);
    if (!model)
        return fail(error);
    const int pos = s.reg.createInstallation(*model);
    if (pos < 0)
        return fail(QStringLiteral("the installation could not be created %1").arg(s.reg.errorText()).trimmed());
    Table& m = s.db.master();
    if (a.values.contains(QStringLiteral("name"))
        && !m.setValue(pos, u"_NomeCliente", a.value(QStringLiteral("name")), ChangeOrigin::User))
        return fail(QStringLiteral("the name was refused"));
    if (const int rc = save(s); rc != kExitOk)
        return rc;
    printText(stdout, m.text(m.current(), u"_ID"));
    return kExitOk;
}

int cmdDelete(Session& s, const CliArgs& a)
{
    const int pos = openInstallation(s, a);
    if (pos < 0)
        return kExitBadInput;
    if (!s.reg.deleteInstallation(pos))
        return fail(s.reg.errorText());
    return save(s);
}

// Converts the text of FIELD=VALUE for the field's type; nothing when it does not fit.
std::optional<QVariant> fieldValue(const FieldDef& f, const QString& text, QString* why)
{
    switch (f.type) {
    case FieldType::Integer: {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!ok) {
            *why = QStringLiteral("not a whole number");
            return std::nullopt;
        }
        return QVariant(v);
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("1") || t == QLatin1String("true"))
            return QVariant(true);
        if (t == QLatin1String("0") || t == QLatin1String("false"))
            return QVariant(false);
        *why = QStringLiteral("not 0, 1, true or false");
        return std::nullopt;
    }
    case FieldType::Text:
        if (f.size > 0 && text.size() > f.size) {
            *why = QStringLiteral("longer than %1 characters").arg(f.size);
            return std::nullopt;
        }
        return QVariant(text);
    case FieldType::Memo:
        return QVariant(text);
    case FieldType::Date: {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid()) {
            *why = QStringLiteral("not a date YYYY-MM-DD");
            return std::nullopt;
        }
        return QVariant(d);
    }
    case FieldType::Time: {
        const QTime t = QTime::fromString(text, Qt::ISODate);
        if (!t.isValid()) {
            *why = QStringLiteral("not a time HH:MM:SS");
            return std::nullopt;
        }
        return QVariant(t);
    }
    case FieldType::DateTime: {
        const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
        if (!dt.isValid()) {
            *why = QStringLiteral("not a date and time YYYY-MM-DDTHH:MM:SS");
            return std::nullopt;
        }
        return QVariant(dt);
    }
    case FieldType::Nested:
        break;
    }
    *why = QStringLiteral("a nested table, not a field");
    return std::nullopt;
}

int cmdSet(Session& s, const CliArgs& a)
{
    if (a.words.isEmpty())
        return fail(QStringLiteral("set needs FIELD=VALUE"));
    const int pos = openInstallation(s, a);
    if (pos < 0)
        return kExitBadInput;
    Table& m = s.db.master();
    // Every assignment is checked before any is made, so bad input changes nothing.
    QList<std::pair<int, QVariant>> changes;
    for (const QString& w : a.words) {
        const qsizetype eq = w.indexOf(u'=');
        if (eq <= 0)
            return fail(QStringLiteral("expected FIELD=VALUE, got %1").arg(w));
        const QString name = w.left(eq);
        const int field = m.fieldIndex(name);
        if (field < 0)
            return fail(QStringLiteral("unknown field %1").arg(name));
        QString why;
        const auto v = fieldValue(m.def().fields[size_t(field)], w.mid(eq + 1), &why);
        if (!v)
            return fail(QStringLiteral("%1: %2").arg(name, why));
        changes.append({field, *v});
    }
    for (const auto& [field, v] : changes) {
        if (!m.setValue(m.current(), field, v, ChangeOrigin::User))
            return fail(QStringLiteral("%1: the value was refused").arg(m.def().fields[size_t(field)].name));
    }
    return save(s);
}

int cmdExportLog(Session& s, const CliArgs& a)
{
    if (a.value(QStringLiteral("out")).isEmpty())
        return fail(QStringLiteral("--out FILE is required"));
    if (openInstallation(s, a) < 0)
        return kExitBadInput;
    const Table& log = s.db.table(u"CDSet_Log");
    QString error;
    if (!exportEventLog(log, allEventLogRows(log), eventLogHeadings(), a.value(QStringLiteral("out")), &error))
        return fail(error);
    return kExitOk;
}

} // namespace

int run(const QStringList& args)
{
    QString error;
    const auto parsed = parseArgs(args, &error);
    if (!parsed) {
        printText(stderr, QStringLiteral("qorctl: %1 (qorctl --help shows the usage)").arg(error));
        return kExitBadInput;
    }
    const CliArgs& a = *parsed;
    if (a.flags.contains(QStringLiteral("help"))) {
        printText(stdout, usageText().trimmed());
        return kExitOk;
    }
    // Usage of the transfer is checked before anything is opened.
    std::optional<TransferRequest> transfer;
    if (a.command == QLatin1String("transfer")) {
        transfer = transferRequest(a, &error);
        if (!transfer)
            return fail(error);
    }
    if (a.command == QLatin1String("report") && !checkReportOptions(a, &error))
        return fail(error);

    Session s;
    if (!checkPassword(s, a))
        return kExitBadInput;
    if (const int rc = openDatabase(s, a); rc != kExitOk)
        return rc;

    if (a.command == QLatin1String("list"))
        return cmdList(s);
    if (a.command == QLatin1String("new"))
        return cmdNew(s, a);
    if (a.command == QLatin1String("delete"))
        return cmdDelete(s, a);
    if (a.command == QLatin1String("set"))
        return cmdSet(s, a);
    if (a.command == QLatin1String("export-log"))
        return cmdExportLog(s, a);

    if (openInstallation(s, a) < 0)
        return kExitBadInput;
    if (a.command == QLatin1String("report"))
        return runReport(s.db, a);
    TransferContext ctx{s.db, s.flags, s.settings};
    const int rc = runTransfer(ctx, *transfer);
    // A read keeps what the panel sent, whatever the end of the transfer.
    if (rc != kExitBadInput && transfer->direction == 0) {
        if (const int saved = save(s); saved != kExitOk)
            return saved;
    }
    return rc;
}

} // namespace qor::cli
