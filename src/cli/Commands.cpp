#include "cli/Commands.h"

#include "cli/CheckCommand.h"
#include "cli/CliArgs.h"
#include "cli/CompareCommands.h"
#include "cli/ConsoleObserver.h"
#include "cli/ProgramTexts.h"
#include "cli/FieldCommands.h"
#include "cli/HistoryCommands.h"
#include "cli/FindCommand.h"
#include "cli/PasswordPrompt.h"
#include "cli/ReportCommand.h"
#include "cli/TemplateCommands.h"
#include "cli/TransferCommand.h"
#include "core/Workspace.h"
#include "data/Database.h"
#include "data/Edits.h"
#include "data/DatabaseCopy.h"
#include "data/EventLogExport.h"
#include "data/InputRules.h"
#include "data/ProgramPassword.h"
#include "data/ProgramVersion.h"
#include "data/Register.h"
#include "data/Settings.h"
#include "data/UserNotifier.h"
#include "transfer/PanelImageRecorder.h"
#include "transfer/TransferHistoryKind.h"

#include <QDateTime>
#include <limits>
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
    void warning(const QString& text) override { printDiagnostic(text); }
};

// Everything a command works on: the settings, the open database file and its tables with the rules.
// A command saves where it says so; what is unsaved when it ends is left out of the file.
struct Session {
    Settings settings;
    ConsoleNotifier notifier;
    Workspace workspace{settings, Workspace::OnExit::LeaveUnsaved, &notifier};
    Database& db = workspace.database();
    TransferFlags& flags = workspace.flags();
    Register& reg = workspace.registry();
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
        return promptPassword(stderrText(QStringLiteral("Iveskite slaptazodi")) + QStringLiteral(": "));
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
        printDiagnostic(password.lastError());
    if (!ok)
        printDiagnostic(kWrongPasswordText);
    return ok;
}

QString databasePath(Session& s, const CliArgs& a)
{
    if (a.values.contains(QStringLiteral("db"))) {
        const QString db = a.value(QStringLiteral("db"));
        return isServerLocation(db) ? db : QFileInfo(db).absoluteFilePath();
    }
    const QString stored = s.settings.database();
    return stored.isEmpty() ? Settings::defaultDatabasePath() : stored;
}

// Commands that change installations. Saving a template changes none: it is written in a transaction of
// its own, and may be taken from an installation someone else has open.
bool commandWrites(const CliArgs& a)
{
    return a.command != QLatin1String("list") && a.command != QLatin1String("export-log") &&
           a.command != QLatin1String("report") && a.command != QLatin1String("get") &&
           a.command != QLatin1String("check") && a.command != QLatin1String("history") &&
           a.command != QLatin1String("find") &&
           !(a.command == QLatin1String("template") && a.words.value(0) != QLatin1String("apply"));
}

// Opens the database file; `new` may start a file that does not exist yet.
int openDatabase(Session& s, const CliArgs& a)
{
    const QString path = databasePath(s, a);
    if (!isServerLocation(path) && !QFileInfo::exists(path)) {
        if (a.command != QLatin1String("new") || !a.values.contains(QStringLiteral("model")))
            return fail(QStringLiteral("database file not found: %1 (qorctl new --model N makes it with a first "
                                       "installation; --db FILE names another)")
                            .arg(path));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!s.reg.file().create(path))
            return fail(QStringLiteral("cannot create %1: %2").arg(path, s.reg.file().errorText()));
        s.reg.file().close();
    }
    // A command that changes the file holds its write lock from the first read to the save, so that two
    // commands at once never build on the same state (and never give out the same _ID or row keys).
    const bool writes = commandWrites(a);
    s.reg.setBusyWait(kWriteLockWaitMs, [](const QString& text) { printDiagnostic(text); });
    if (!s.reg.openFile(path, writes ? kWriteLockWaitMs : -1))
        return fail(s.reg.errorText());
    // Every note before the command's own output, as one run of the command reads the whole file anyway.
    s.reg.file().waitForConsistencyCheck();
    for (const QString& note : s.reg.notes())
        printText(stderr, QStringLiteral("qorctl: %1: %2").arg(withoutPassword(path), note));
    return kExitOk;
}

// The installation named by --installation, made current with all its rows; -1 after a message. With
// mayBeDamaged, an installation too damaged to open is still made current (its position is returned) for
// a command that needs none of its rows.
int openInstallation(Session& s, const CliArgs& a, bool mayBeDamaged = false)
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
    const bool writes = commandWrites(a);
    if (!s.reg.openInstallation(pos, writes ? Register::Purpose::Edit : Register::Purpose::Read)) {
        if (mayBeDamaged && !s.reg.damageOf(pos).isEmpty())
            return pos;
        fail(s.reg.errorText());
        return -1;
    }
    // On a server someone else may have it open: a command that would change it stops before any work.
    if (const QString why = s.reg.file().readOnlyReason(s.reg.database().master().rowId(pos)); !why.isEmpty() && writes) {
        fail(why);
        return -1;
    }
    return pos;
}

int save(Session& s)
{
    if (s.reg.save())
        return kExitOk;
    // The desktop program keeps refused edits in its journal; a command keeps nothing, so it says so.
    const InstallationState& by = s.reg.file().refusedBy();
    const QString when = QStringLiteral("yyyy-MM-dd HH:mm");
    switch (s.reg.lastRefusal()) {
    case Register::Refusal::Outdated:
        return fail(QStringLiteral("not saved: %1 saved this installation at %2, after this command read it; "
                                   "nothing this command changed was kept, run it again")
                        .arg(by.savedBy.isEmpty() ? QStringLiteral("someone else") : by.savedBy,
                             by.savedAt.toLocalTime().toString(when)));
    case Register::Refusal::Leased:
        return fail(QStringLiteral("not saved: %1 has this installation open since %2; nothing this command "
                                   "changed was kept, run it again when they have closed it")
                        .arg(by.leaseHolder.isEmpty() ? QStringLiteral("someone else") : by.leaseHolder,
                             by.leaseSince.toLocalTime().toString(when)));
    case Register::Refusal::None:
        break;
    }
    return fail(QStringLiteral("the database could not be saved: %1").arg(s.reg.errorText()));
}

// A database given on the command line: a server address as it is, a file by its absolute path.
QString locationOf(const QString& given)
{
    return isServerLocation(given) ? given : QFileInfo(given).absoluteFilePath();
}

int cmdCopy(const CliArgs& a)
{
    if (!a.values.contains(QStringLiteral("from")) || !a.values.contains(QStringLiteral("to")))
        return fail(QStringLiteral("--from SOURCE and --to TARGET are required"));
    std::optional<int> only;
    if (a.values.contains(QStringLiteral("installation"))) {
        QString error;
        only = intOption(a, QStringLiteral("installation"), 1, std::numeric_limits<int>::max(), &error);
        if (!only)
            return fail(error);
    }
    const QString from = locationOf(a.value(QStringLiteral("from")));
    const QString to = locationOf(a.value(QStringLiteral("to")));
    if (withoutPassword(from) == withoutPassword(to))
        return fail(QStringLiteral("the source and the target are the same database"));
    Database fromDb;
    Database toDb;
    DatabaseFile source;
    DatabaseFile target;
    if (!source.open(from) || !source.loadMaster(fromDb))
        return fail(QStringLiteral("%1: %2").arg(withoutPassword(from), source.errorText()));
    const bool exists = isServerLocation(to) || QFileInfo::exists(to);
    if (!(exists ? target.open(to) : target.create(to)) || !target.loadMaster(toDb))
        return fail(QStringLiteral("%1: %2").arg(withoutPassword(to), target.errorText()));
    const CopyResult r = copyInstallations(source, fromDb, target, toDb, only);
    for (const auto& [was, now] : r.ids)
        printText(stdout, QStringLiteral("%1 -> %2").arg(was).arg(now));
    for (int was : r.alreadyThere)
        printText(stderr, QStringLiteral("qorctl: installation %1 was already in the target as it is; not copied again").arg(was));
    for (const auto& [was, what] : r.salvaged)
        printText(stderr, QStringLiteral("qorctl: installation %1 is damaged; copied with these values left empty "
                                         "and rows left out:\n%2").arg(was).arg(what));
    if (!r.ok)
        return fail(QStringLiteral("copy stopped: %1").arg(r.errorText));
    // A whole database goes with its templates.
    QStringList kept;
    QString error;
    if (!only && !copyTemplates(source, target, &kept, &error))
        return fail(QStringLiteral("the templates were not copied: %1").arg(error));
    for (const QString& name : kept)
        printText(stderr, QStringLiteral("qorctl: template %1 is in the target already; kept as it is there").arg(name));
    return kExitOk;
}

int cmdNew(Session& s, const CliArgs& a)
{
    QString error;
    const int starts = int(a.values.contains(QStringLiteral("model"))) + int(a.values.contains(QStringLiteral("from")))
                       + int(a.values.contains(QStringLiteral("template")));
    if (starts != 1)
        return fail(QStringLiteral("give one of --model N, --from ID or --template NAME"));
    // A new site from another one or from a template: its reusable values, the model's defaults elsewhere.
    std::optional<InstallationTemplate> from;
    if (!a.values.contains(QStringLiteral("model")) && !(from = templateForNew(s.reg, a)))
        return kExitBadInput;
    const auto model = from ? std::optional<int>(from->model) : intOption(a, QStringLiteral("model"), 1, 7, &error);
    if (!model)
        return fail(error);
    // The name is checked as set checks it, before anything is created.
    Table& m = s.db.master();
    QString name;
    if (a.values.contains(QStringLiteral("name"))) {
        const auto typed = checkTypedText(*m.def().field(u"_NomeCliente"), a.value(QStringLiteral("name")), &error);
        if (!typed)
            return fail(QStringLiteral("--name: %1").arg(error));
        name = *typed;
    }
    const int pos = s.reg.createInstallation(*model);
    if (pos < 0)
        return fail(QStringLiteral("the installation could not be created %1").arg(s.reg.errorText()).trimmed());
    if (from && !fillFromTemplate(s.db, *from, &error))
        return fail(error);
    if (a.values.contains(QStringLiteral("name")) && !editValue(m, m.current(), u"_NomeCliente", name).ok)
        return fail(QStringLiteral("the name was refused"));
    if (const int rc = save(s); rc != kExitOk)
        return rc;
    printText(stdout, m.text(m.current(), u"_ID"));
    return kExitOk;
}

int cmdDelete(Session& s, const CliArgs& a)
{
    // Deleting needs none of the rows: a damaged installation can go too.
    const int pos = openInstallation(s, a, true);
    if (pos < 0)
        return kExitBadInput;
    if (!s.reg.deleteInstallation(pos))
        return fail(s.reg.errorText());
    return save(s);
}

int cmdSet(Session& s, const CliArgs& a)
{
    QStringList words = a.words;
    if (a.values.contains(QStringLiteral("from"))) {
        QFile f(a.value(QStringLiteral("from")));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return fail(QStringLiteral("cannot read %1: %2").arg(f.fileName(), f.errorString()));
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const QString l = line.trimmed();
            if (!l.isEmpty() && !l.startsWith(u'#'))
                words << l;
        }
    }
    if (words.isEmpty())
        return fail(QStringLiteral("set needs FIELD=VALUE"));
    if (openInstallation(s, a) < 0)
        return kExitBadInput;
    if (const int rc = applyAssignments(s.db, words); rc != kExitOk)
        return rc;
    return save(s);
}

int cmdGet(Session& s, const CliArgs& a)
{
    if (openInstallation(s, a) < 0)
        return kExitBadInput;
    return runGet(s.db, a);
}

int cmdTemplate(Session& s, const CliArgs& a)
{
    const QString action = a.words.value(0);
    if (a.words.size() != 1 || (action != u"save" && action != u"list" && action != u"apply"))
        return fail(QStringLiteral("template save|list|apply (qorctl help template)"));
    if (action == u"list")
        return runTemplateList(s.reg.file(), a);
    if (openInstallation(s, a) < 0)
        return kExitBadInput;
    if (action == u"save")
        return runTemplateSave(s.db, s.reg.file(), a);
    if (const int rc = runTemplateApply(s.db, s.reg.file(), a); rc != kExitOk)
        return rc;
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
    if (a.flags.contains(QStringLiteral("version")) && a.command.isEmpty()) {
        printText(stdout, QStringLiteral("qorctl %1").arg(versionNumberText()));
        return kExitOk;
    }
    if (a.command == QLatin1String("help") || a.flags.contains(QStringLiteral("help"))) {
        // `qorctl help COMMAND` and `qorctl COMMAND --help` give that command's help.
        const QString topic = a.command == QLatin1String("help") ? a.words.value(0)
                                                                 : (a.alias.isEmpty() ? a.command : a.alias);
        if (a.words.size() > 1)
            return fail(QStringLiteral("help takes one command"));
        if (topic.isEmpty()) {
            printText(stdout, usageText().trimmed());
            return kExitOk;
        }
        const auto help = commandHelp(topic);
        if (!help)
            return fail(QStringLiteral("unknown command %1 (qorctl --help lists them)").arg(topic));
        printText(stdout, help->trimmed());
        return kExitOk;
    }
    // The schema needs neither the password nor a database file.
    if (a.command == QLatin1String("fields"))
        return runFields(a);
    // Usage of the transfer is checked before anything is opened.
    std::optional<TransferRequest> transfer;
    if (a.command == QLatin1String("transfer")) {
        transfer = transferRequest(a, &error);
        if (!transfer)
            return fail(error);
    }
    if (a.command == QLatin1String("report") && !checkReportOptions(a, &error))
        return fail(error);
    if ((a.command == QLatin1String("diff") || a.command == QLatin1String("write-changes"))
        && !checkCompareOptions(a, &error))
        return fail(error);

    Session s;
    if (!checkPassword(s, a))
        return kExitBadInput;
    if (a.command == QLatin1String("copy"))
        return cmdCopy(a);
    // Nothing made yet is an empty list, not an error: the first `new` makes the file.
    if (a.command == QLatin1String("list") && !isServerLocation(databasePath(s, a))
        && !QFileInfo::exists(databasePath(s, a))) {
        if (a.flags.contains(QStringLiteral("json")))
            printText(stdout, QStringLiteral("[]"));
        return kExitOk;
    }
    if (const int rc = openDatabase(s, a); rc != kExitOk)
        return rc;

    if (a.command == QLatin1String("list"))
        return runList(s.db, a, [&s](int pos) { return s.reg.damageOf(pos); });
    if (a.command == QLatin1String("get"))
        return cmdGet(s, a);
    if (a.command == QLatin1String("new"))
        return cmdNew(s, a);
    if (a.command == QLatin1String("delete"))
        return cmdDelete(s, a);
    if (a.command == QLatin1String("set"))
        return cmdSet(s, a);
    if (a.command == QLatin1String("export-log"))
        return cmdExportLog(s, a);
    if (a.command == QLatin1String("template"))
        return cmdTemplate(s, a);
    if (a.command == QLatin1String("find"))
        return runFind(s.db, s.reg.file(), a);

    if (openInstallation(s, a) < 0)
        return kExitBadInput;
    if (a.command == QLatin1String("report"))
        return runReport(s.db, a);
    if (a.command == QLatin1String("check"))
        return runCheck(s.db, a);
    if (a.command == QLatin1String("diff"))
        return runDiff(s.db, s.reg.file(), s.settings, a);
    if (a.command == QLatin1String("history"))
        return runHistory(s.db, s.reg.file(), a);
    const RowId installation = s.db.master().rowId(s.db.master().current());
    if (a.command == QLatin1String("restore")) {
        if (const int rc = runRestore(s.db, s.reg.file(), a); rc != kExitOk)
            return rc;
        return save(s);
    }
    if (a.command == QLatin1String("write-changes")) {
        const int rc = runWriteChanges(s.db, s.reg.file(), s.settings, a);
        if (rc != kExitOk)
            return rc;
        s.reg.file().noteHistory(installation, historykind::kSendChanges);
        return save(s);
    }
    PanelImageRecorder recorder;
    TransferContext ctx{s.db, s.flags, s.settings, &recorder};
    const int rc = runTransfer(ctx, *transfer);
    // Only a transfer that completed is saved, with its history entry: a failed or stopped read leaves the
    // file as it was.
    const QString kind = historyKindOf(transfer->type, transfer->direction != 0);
    if (rc == kExitOk && !kind.isEmpty())
        s.reg.file().noteHistory(installation, kind);
    if (rc == kExitOk && (transfer->direction == 0 || !kind.isEmpty())) {
        if (const int saved = save(s); saved != kExitOk)
            return saved;
    }
    // The panel image follows every transfer that ended "Atlikta"; stored after the save, which it must
    // not hold up.
    if (rc == kExitOk && recorder.complete() && !storePanelImage(s.db, s.reg.file(), recorder.image()))
        return kExitBadInput;
    return rc;
}

} // namespace qor::cli
