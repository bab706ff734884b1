/*
 * Turns qorctl's argument list into a CliArgs of command, option values, flags and bare words, and
 * builds the usage and per-command help texts. Options are scoped: before the command only the
 * global ones are known, after it the command's own plus the globals. The short transfer commands
 * are rewritten into the transfer command with their type and direction already filled in.
 * kCommandHelp feeds both usageText and commandHelp, and intOption checks a numeric option against
 * a range once parsing is done.
 */
#include "cli/CliArgs.h"

#include "data/Settings.h"

#include <QSet>

namespace qor::cli {

// Fills the %1 in usageText with the database path used when neither --db nor a previously opened
// file is given.
QString defaultDatabaseText()
{
    return Settings::defaultDatabasePath();
}

namespace {

// The options of diff and write-changes: an installation and a link.
QSet<QString> linkOptions()
{
    // The same set serves both diff and write-changes, since each needs an installation and a link
    // to reach the panel.
    return {QStringLiteral("installation"), QStringLiteral("link"), QStringLiteral("timeout"),
            QStringLiteral("interval"), QStringLiteral("host"), QStringLiteral("port"), QStringLiteral("cafile")};
}

// Options that take a value, and those that do not, for each command ("" = before the command).
const QSet<QString>& valueOptions(const QString& command)
{
    // The empty key is the scope before the command: --db, --password and --password-file. A
    // command missing from this table, such as help, takes no value options of its own. The short
    // transfer commands are looked up under transfer, because parseArgs switches the scope to
    // transfer when it sees one.
    static const QHash<QString, QSet<QString>> table{
        {QString(), {QStringLiteral("db"), QStringLiteral("password"), QStringLiteral("password-file")}},
        {QStringLiteral("list"), {}},
        {QStringLiteral("fields"), {QStringLiteral("table")}},
        {QStringLiteral("get"), {QStringLiteral("installation")}},
        {QStringLiteral("new"), {QStringLiteral("model"), QStringLiteral("name"), QStringLiteral("from"), QStringLiteral("template")}},
        {QStringLiteral("delete"), {QStringLiteral("installation")}},
        {QStringLiteral("set"), {QStringLiteral("installation"), QStringLiteral("from")}},
        {QStringLiteral("transfer"),
         {QStringLiteral("installation"), QStringLiteral("type"), QStringLiteral("direction"), QStringLiteral("link"),
          QStringLiteral("timeout"), QStringLiteral("interval"), QStringLiteral("cycles"), QStringLiteral("host"),
          QStringLiteral("port"), QStringLiteral("cafile")}},
        {QStringLiteral("export-log"), {QStringLiteral("installation"), QStringLiteral("out")}},
        {QStringLiteral("report"), {QStringLiteral("installation"), QStringLiteral("out")}},
        {QStringLiteral("check"), {QStringLiteral("installation")}},
        {QStringLiteral("find"), {}},
        {QStringLiteral("diff"), linkOptions()},
        {QStringLiteral("write-changes"), linkOptions()},
        {QStringLiteral("copy"), {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("installation")}},
        {QStringLiteral("history"), {QStringLiteral("installation"), QStringLiteral("show"), QStringLiteral("against")}},
        {QStringLiteral("restore"), {QStringLiteral("installation"), QStringLiteral("to")}},
        {QStringLiteral("template"), {QStringLiteral("installation"), QStringLiteral("name")}},
    };
    // Static, so the reference returned for an unknown scope stays valid after the call.
    static const QSet<QString> none;
    const auto it = table.constFind(command);
    return it == table.cend() ? none : *it;
}

// The scope before the command matches none of these names and gets the empty set, so a flag such
// as --json given before the command is refused. --help, -h and --version are caught in parseArgs
// before this is asked.
const QSet<QString>& flagOptions(const QString& command)
{
    static const QSet<QString> transfer{QStringLiteral("accept-model-mismatch"), QStringLiteral("quiet")};
    static const QSet<QString> report{QStringLiteral("show-codes"), QStringLiteral("with-log"),
                                      QStringLiteral("changed-only")};
    static const QSet<QString> json{QStringLiteral("json")};
    static const QSet<QString> get{QStringLiteral("json"), QStringLiteral("show-codes"), QStringLiteral("changed")};
    static const QSet<QString> diff{QStringLiteral("json"), QStringLiteral("accept-model-mismatch"),
                                    QStringLiteral("show-codes")};
    static const QSet<QString> none;
    if (command == QLatin1String("report"))
        return report;
    if (command == QLatin1String("get"))
        return get;
    if (command == QLatin1String("list") || command == QLatin1String("fields") || command == QLatin1String("check")
        || command == QLatin1String("template") || command == QLatin1String("find"))
        return json;
    if (command == QLatin1String("diff"))
        return diff;
    // history takes --json and --show-codes but not --changed; those two values come from --show
    // and --against.
    static const QSet<QString> history{QStringLiteral("json"), QStringLiteral("show-codes")};
    if (command == QLatin1String("history"))
        return history;
    return command == QLatin1String("transfer") ? transfer : none;
}

// A short command: its word, the transfer type it stands for, and the direction text parseArgs
// stores for it.
struct Alias {
    const char* name;
    int type;
    const char* direction;
};

// The type numbers match the list in the usage text: 100 live status, 102 event log, 103 read all,
// 104 write all. The entries are read by isCommand to accept the words and by parseArgs to preset
// type and direction.
constexpr Alias kAliases[] = {
    {"read-all", 103, "read"},
    {"write-all", 104, "write"},
    {"read-log", 102, "read"},
    {"status", 100, "read"},
};

// Accepts a fixed set of command words plus every short form in kAliases. The check is exact and
// case-sensitive, so Transfer or LIST is an unknown command.
bool isCommand(const QString& word)
{
    if (word == QLatin1String("transfer") || word == QLatin1String("list") || word == QLatin1String("new")
        || word == QLatin1String("delete") || word == QLatin1String("set") || word == QLatin1String("export-log")
        || word == QLatin1String("report") || word == QLatin1String("fields") || word == QLatin1String("get")
        || word == QLatin1String("help") || word == QLatin1String("diff") || word == QLatin1String("write-changes")
        || word == QLatin1String("copy") || word == QLatin1String("check") || word == QLatin1String("history")
        || word == QLatin1String("restore") || word == QLatin1String("template") || word == QLatin1String("find"))
        return true;
    for (const Alias& a : kAliases)
        if (word == QLatin1String(a.name))
            return true;
    return false;
}

} // namespace

namespace {

// One entry of the help table; usage may span several lines, each ending in a newline, because it
// is pasted as it stands into usageText.
struct CommandHelp {
    const char* name;
    const char* usage;   // the command's line(s) in the usage
    const char* details; // more for `qorctl help COMMAND`
};

// Each command's usage and help, in the order of the usage text.
const CommandHelp kCommandHelp[] = {
    {"list", "  list [--json]\n",
     "Lists the installations of the database file: _ID, client name and model, tab-separated\n"
     "(--json: an array of objects). An installation found damaged is named on stderr with the reason\n"
     "(--json: its \"damaged\" key). A database file that does not exist yet lists nothing.\n"},
    {"new", "  new --model N [--name TEXT]\n"
            "  new --from ID | --template NAME [--name TEXT]\n",
     "Creates an installation of model N (1..7) with the model's defaults and prints its _ID.\n"
     "The name follows the same rule as set _NomeCliente (at most 30 characters).\n"
     "--from ID takes the model and every reusable value of installation ID, --template NAME those of a\n"
     "saved template (see template); every site-specific field (qorctl fields: site) keeps the model's\n"
     "default: codes, phone numbers, addresses, identifiers, the client's name.\n"},
    {"delete", "  delete --installation ID\n", "Deletes the installation with that _ID and all its rows.\n"},
    {"fields", "  fields [--table TABLE] [--json]\n",
     "Lists every table and field, tab-separated: table, field, type, size, range, a description (input\n"
     "rule, the texts a list field accepts, read-only keys), then caption and page (as the editor shows\n"
     "them), panel (\"step N\" that carries it, or \"file\" when only the file holds it), flags (derived:\n"
     "set from other fields; site: belongs to one site; secret: a code) and its meaning. --json gives\n"
     "the same as caption, page, panel (null for file), derived, siteSpecific, secret, meaning, and\n"
     "models (the models whose editor shows it).\n"
     "TABLE is a table name (CDSet_Ingressi) or its nested field (_Ingressi). Needs no password and no\n"
     "database.\n"},
    {"get", "  get --installation ID [FIELD | TABLE | TABLE[ROW] | TABLE[ROW].FIELD]... [--json] [--show-codes]\n"
            "  get --installation ID --changed [--json] [--show-codes]\n",
     "Prints values of the installation. FIELD is a field of the installation's own row; TABLE[ROW]\n"
     "is the row of a nested table whose _ID is ROW, chained for deeper tables\n"
     "(CDSet_Parziali[1].CDSet_Zone[2]._Nome); TABLE alone gives all its rows. One FIELD alone prints\n"
     "just its value; otherwise every value is a line PATH=VALUE. With nothing named, every field of\n"
     "the installation's own row. --json: one object with the names as keys. Codes and passwords read\n"
     "****** unless --show-codes is given. --changed: every value that differs from a new installation,\n"
     "as lines set --from FILE applies to another one (codes only with --show-codes).\n"},
    {"set", "  set --installation ID [--from FILE] FIELD=VALUE | TABLE[ROW].FIELD=VALUE...\n",
     "Changes values as the editor does, with the same input rules: text length and pattern, number\n"
     "ranges, IP addresses, the texts of list fields (qorctl fields shows them). _ID and the model are\n"
     "read-only. Every assignment is checked before any is made: one bad value changes nothing.\n"
     "Booleans take 0, 1, true or false; dates YYYY-MM-DD; times HH:MM:SS. --from FILE reads more\n"
     "assignments from FILE, one per line (blank lines and lines starting with # are skipped), as\n"
     "get --changed prints them.\n"},
    {"transfer",
     "  transfer --installation ID --type T --direction read|write --link LINK\n"
     "           [--timeout MS] [--interval S] [--accept-model-mismatch] [--cycles K] [--quiet]\n"
     "           [--host HOST] [--port PORT] [--cafile PEM]\n",
     "Runs a transfer of type T with the panel. A read saves what the panel sent only when it ends\n"
     "\"Atlikta\"; a failed or stopped read leaves the file as it was. Progress: one updating line on a\n"
     "terminal, one line per record otherwise, only the closing message with --quiet. Ctrl+C (SIGINT,\n"
     "SIGTERM) stops the transfer cleanly.\n"
     "--timeout: ms of silence that ends a serial reply; --interval: seconds between cloud polls;\n"
     "--cycles: status images to read (type 100); --accept-model-mismatch answers the model question\n"
     "with yes.\n"},
    {"read-all", "  read-all | write-all | read-log | status --installation ID --link LINK [transfer options]\n",
     "Short forms of transfer: read-all = type 103 read, write-all = type 104 write, read-log = type\n"
     "102 read, status = type 100 read.\n"},
    {"export-log", "  export-log --installation ID --out FILE\n",
     "Writes the installation's event log to FILE as text, readable by its owner only.\n"},
    {"report", "  report --installation ID --out FILE.pdf|FILE.html [--show-codes] [--with-log] [--changed-only]\n",
     "Writes the configuration report of the installation, readable by its owner only. Codes and\n"
     "passwords read ****** unless --show-codes is given. --changed-only lists in the grids only the rows\n"
     "that differ from a new installation of the model.\n"},
    {"check", "  check --installation ID [--json]\n",
     "Checks the meaning of the installation's programming: factory codes, two users with one code, weak\n"
     "codes, users and inputs without a partition, a phone called that has no number, cloud and GPRS\n"
     "switched on without their address, and more. One line per finding, tab-separated: severity\n"
     "(klaida, ispejimas), rule id, TABLE[ROW].FIELD, the message naming page, row and caption, and the\n"
     "reason (--json: a list of objects with rule, severity, table, row, field, caption, page, message,\n"
     "reason). Exit 0 no findings, 3 findings.\n"},
    {"find", "  find FIELD=VALUE [--json]\n",
     "Lists the installations whose FIELD holds VALUE, across the whole database, without opening them:\n"
     "one line per installation, tab-separated: _ID, client name, and where it matched\n"
     "(TABLE[ROW].FIELD, several separated by \", \"). FIELD is a field of the installation's own row\n"
     "(_TelTelegestione), TABLE.FIELD for a nested table (CDSet_Phone._Numero), or a caption that names\n"
     "one field. VALUE is compared as the program shows it: a choice by its text (a numbered choice also\n"
     "by its number), check boxes as 1/0/true/false, texts whole with A-Z in either case; an empty VALUE\n"
     "finds the fields holding nothing. Codes and passwords are never searched. --json: a list of objects\n"
     "with _ID, _NomeCliente, _TipoCentrale and matches (path, table, row, field, caption, value).\n"
     "Exit 0 found, 3 none found.\n"},
    {"diff", "  diff --installation ID --link LINK [--json] [--show-codes] [transfer link options]\n",
     "Reads the whole panel without changing the installation and prints one line per difference,\n"
     "TABLE[ROW].FIELD: file=VALUE panel=VALUE, then a tab and the page and caption the editor shows\n"
     "(--json: a list of objects with table, row, field, caption, page, file, panel). Fields the program\n"
     "derives from others (the linked user's name) are not differences of their own. Codes and passwords\n"
     "read ****** unless --show-codes is given. Keeps what was read as the panel image. Exit 0 equal,\n"
     "3 different, 1 link error.\n"},
    {"write-changes", "  write-changes --installation ID --link LINK [transfer link options]\n",
     "Writes only the blocks whose bytes differ from the panel image kept by the last transfer, reads\n"
     "them back and checks them; prints the blocks written. Refused (exit 1), writing nothing, without\n"
     "an image or when another panel (model, firmware) answers: run diff or write-all first.\n"},
    {"copy", "  copy --from SOURCE --to TARGET [--installation ID]\n",
     "Copies every installation of SOURCE (or the one with _ID ID) into TARGET, with all its rows, the\n"
     "event log and the panel image. SOURCE and TARGET are database files or server addresses\n"
     "(postgresql://user@host:port/dbname); a missing target file is created. An installation keeps\n"
     "its _ID where TARGET has none with it, and takes the next free one otherwise. Prints one line\n"
     "per installation: SOURCE_ID -> TARGET_ID. Each installation is saved as it is copied, and one\n"
     "TARGET already holds with the same content is not copied again, so a copy that stopped can be\n"
     "run again. A damaged installation is copied with its damaged values left empty (listed on\n"
     "stderr). --db is not used. A whole SOURCE brings its templates too, those TARGET has no template\n"
     "of that name of; one it has stays as it is there (named on stderr when it differs).\n"},
    {"history", "  history --installation ID [--show ENTRY [--against ENTRY]] [--json] [--show-codes]\n",
     "Who changed the installation, what and when, newest first: one line per entry, tab-separated: id,\n"
     "local time, who, kind (create, save, read-all, write-all, send-changes, transfer, restore, copy)\n"
     "and the number of values changed. --show ENTRY lists what that entry changed against the one\n"
     "before it, one line per value: TABLE[ROW].FIELD: OLD -> NEW, then a tab and the caption; with\n"
     "--against OTHER, the difference from the installation as it was at OTHER to as it was at ENTRY.\n"
     "--json: a list of objects with id, when (ISO 8601, UTC), who, kind and changes (objects with\n"
     "table, row, field, caption, old, new). Codes and passwords read ****** unless --show-codes.\n"},
    {"restore", "  restore --installation ID --to ENTRY\n",
     "Makes the installation as it was at history entry ENTRY (rows deleted since come back, rows\n"
     "added since go) and saves it; the restore is itself a new entry of the history.\n"},
    {"template", "  template save --installation ID --name NAME\n"
                 "  template list [--json]\n"
                 "  template apply --installation ID --name NAME\n",
     "Templates are kept in the database, so everyone using the file or the server shares them. save\n"
     "keeps the reusable values of installation ID (those that differ from a new installation of its\n"
     "model; never a site-specific field) as template NAME, replacing one of that name. list prints one\n"
     "line per template, tab-separated: name, model index, model, number of values, saved by, saved at\n"
     "(UTC); --json: a list of objects with name, model, modelName, values, savedBy, savedAt (and\n"
     "\"damaged\" for one that cannot be used). apply gives installation ID the template's reusable\n"
     "values, and the model's defaults where the template holds none, leaving its site-specific fields\n"
     "as they are; the template must be of the installation's model.\n"},
    {"help", "  help [COMMAND]\n", "Shows the usage, or one command's help.\n"},
};

// Looks a command up by exact name. write-all, read-log and status have no entry of their own, so
// they recurse once to read-all, whose text covers all four: help status prints the read-all
// entry. An unknown word gives nullptr.
const CommandHelp* findHelp(const QString& command)
{
    for (const CommandHelp& h : kCommandHelp) {
        if (command == QLatin1String(h.name))
            return &h;
    }
    for (const char* alias : {"write-all", "read-log", "status"}) {
        if (command == QLatin1String(alias))
            return findHelp(QStringLiteral("read-all"));
    }
    return nullptr;
}

} // namespace

// The global line comes first, then each command's usage in table order, then the shared text on
// links, transfer types, password, database file and exit codes.
QString usageText()
{
    QString text = QStringLiteral("usage: qorctl [--db FILE] [--password TEXT | --password - | --password-file FILE] COMMAND [options]\n");
    for (const CommandHelp& h : kCommandHelp)
        text += QString::fromUtf8(h.usage);
    text += QStringLiteral(
        "LINK: a serial device path, or \"cloud\" with --host HOST [--port PORT] [--cafile PEM]\n"
        "Transfer types (--type T), by number; 0 to 18 read or write one page of the editor:\n"
        "  0 VARTOTOJAI (users)        1 IVESTYS (inputs)          2 ISVESTYS (outputs)\n"
        "  3 MODULIAI (modules)        4 TELEFONAI (phone book)    5 KITI (miscellaneous)\n"
        "  6 SRITYS (areas)            7 GRUPES (groups)           8 BELAIDZIAI (wireless devices)\n"
        "  9 SISTEMINIAI IVYKIAI (system events)                  10 CONTACT ID\n"
        "  11 LAIKMACIAI (timers)      12 IJUNGIMO BLOKAVIMAS (arming block)  14 PSTN\n"
        "  16 TINKLO NUSSTATYMAI (network)  17 REDAGUOTI ZODZIUS (message words)  18 PRIORITETAS\n"
        "  19 GPRS, CMS and CMS NET settings (no page)\n"
        "  100 live status (status)    101 disconnect              102 event log (read-log)\n"
        "  103 read all (read-all)     104 write all (write-all)\n"
        "  105 read the 868 MHz wireless devices                   106 write them\n"
        "The program password: --password TEXT (other users can see it in the process list), --password -\n"
        "(one line from standard input), --password-file FILE (its first line), the QOR_PASSWORD\n"
        "environment variable, or else a prompt when standard input is a terminal.\n"
        "The database file: --db FILE, else the file last opened by the program, else %1\n"
        "Exit status: 0 success (a transfer that ended with \"Atlikta\"), 1 a transfer that ended with\n"
        "another message, 2 bad input of any kind (usage, password, file, values), 3 diff found\n"
        "differences, check found something or find found nothing.\n"
        "On stderr every line starts with \"qorctl: \"; texts the desktop program shows too (the panel's\n"
        "messages, the password) are kept as it says them, with their English meaning in brackets.\n"
        "qorctl help COMMAND shows one command's help; qorctl --version the version.\n");
    // The shared text holds a single placeholder, %1, which arg replaces with the default database
    // path.
    return text.arg(defaultDatabaseText());
}

// Returns nothing for an unknown command, leaving the caller to report it; otherwise a short
// global line, the command's usage and its details.
std::optional<QString> commandHelp(const QString& command)
{
    const CommandHelp* h = findHelp(command);
    if (!h)
        return std::nullopt;
    return QStringLiteral("usage: qorctl [global options]\n") + QString::fromUtf8(h->usage) + QString::fromUtf8(h->details);
}

// A single pass over the arguments. Options are checked against the scope in force at their
// position, the first bare word becomes the command, and later bare words are kept in order. Any
// error stops parsing, sets *error and returns nullopt, so error must not be null on those paths.
std::optional<CliArgs> parseArgs(const QStringList& args, QString* error)
{
    CliArgs out;
    // Stays empty until the command word is seen; after that it holds the command, or transfer for
    // a short form.
    QString scope; // "" until the command has been seen
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // --help and -h are accepted in any position, before or after the command, and are never
        // checked against a scope.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out.flags << QStringLiteral("help");
            continue;
        }
        // --version is special only before the command; after it, --version goes through the
        // normal lookup and is refused as an unknown option for that command.
        if (arg == QLatin1String("--version") && scope.isEmpty()) {
            out.flags << QStringLiteral("version");
            continue;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            QString name = arg.mid(2);
            QString value;
            bool inlineValue = false;
            // The split is at the first '=', so --name=a=b gives the name "name" and the value
            // "a=b"; --db= gives db an empty value.
            if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
                value = name.mid(eq + 1);
                name = name.left(eq);
                inlineValue = true;
            }
            // After the command the global value options still count, so qorctl list --db FILE
            // parses the same as qorctl --db FILE list.
            const bool takesValue = valueOptions(scope).contains(name)
                                    || (!scope.isEmpty() && valueOptions(QString()).contains(name));
            if (takesValue) {
                if (!inlineValue) {
                    // Without an inline value the next argument is taken as it stands, even when
                    // it starts with a dash: --password - takes "-". An option at the very end
                    // with no value left is an error.
                    if (i + 1 >= args.size()) {
                        *error = QStringLiteral("option --%1 needs a value").arg(name);
                        return std::nullopt;
                    }
                    value = args[++i];
                }
                // A repeated value option is refused. The presets of a short form count too:
                // read-all --type 5 fails with "option --type given twice", because read-all has
                // already stored type 103.
                if (out.values.contains(name)) {
                    *error = QStringLiteral("option --%1 given twice").arg(name);
                    return std::nullopt;
                }
                // Values are stored as raw text; numbers are only checked later, through
                // intOption.
                out.values.insert(name, value);
                continue;
            }
            // A flag given as --json=1 skips this branch and is reported as an unknown option,
            // because flags take no value.
            if (flagOptions(scope).contains(name) && !inlineValue) {
                out.flags << name;
                continue;
            }
            *error = scope.isEmpty() ? QStringLiteral("unknown option --%1").arg(name)
                                     : QStringLiteral("unknown option --%1 for %2").arg(name, out.alias.isEmpty() ? scope : out.alias);
            // The error names the word the user typed, so an option rejected after read-all says
            // "for read-all" rather than "for transfer".
            return std::nullopt;
        }
        // The first bare word must be a known command; any later bare word goes to words instead.
        if (scope.isEmpty()) {
            if (!isCommand(arg)) {
                *error = QStringLiteral("unknown command %1").arg(arg);
                return std::nullopt;
            }
            scope = arg;
            // A short form changes the scope to transfer and presets type and direction: status
            // stores command transfer, alias status, type "100" and direction "read".
            for (const Alias& a : kAliases) {
                if (arg == QLatin1String(a.name)) {
                    scope = QStringLiteral("transfer");
                    out.alias = arg;
                    out.values.insert(QStringLiteral("type"), QString::number(a.type));
                    out.values.insert(QStringLiteral("direction"), QString::fromLatin1(a.direction));
                }
            }
            // Callers see transfer as the command for every short form; the word actually typed
            // survives only in alias.
            out.command = scope;
            continue;
        }
        out.words << arg;
    }
    // A command line with no command is valid only when it asks for help or the version; in that
    // case command stays empty.
    if (out.command.isEmpty() && !out.flags.contains(QStringLiteral("help")) && !out.flags.contains(QStringLiteral("version"))) {
        *error = QStringLiteral("no command given");
        return std::nullopt;
    }
    // Only set, get, help, template and find take positional words, for example template save or
    // help transfer; qorctl list extra fails with "unexpected argument extra".
    const bool takesWords = out.command == QLatin1String("set") || out.command == QLatin1String("get")
                            || out.command == QLatin1String("help") || out.command == QLatin1String("template")
                            || out.command == QLatin1String("find");
    if (!takesWords && !out.words.isEmpty()) {
        *error = QStringLiteral("unexpected argument %1").arg(out.words.first());
        return std::nullopt;
    }
    return out;
}

// Succeeds only when the option's text parses as a base-10 int inside min..max, with both ends
// included. With min 1, --timeout 0 fails, and so does --timeout 12ms, because toInt rejects the
// trailing letters.
std::optional<int> intOption(const CliArgs& a, const QString& name, int min, int max, QString* error)
{
    bool ok = false;
    const int v = a.value(name).toInt(&ok);
    // Every failure, whether the text does not parse or the number is out of range, gives the same
    // message naming the allowed range.
    if (!ok || v < min || v > max) {
        *error = QStringLiteral("--%1 must be a number from %2 to %3").arg(name).arg(min).arg(max);
        return std::nullopt;
    }
    return v;
}

} // namespace qor::cli
