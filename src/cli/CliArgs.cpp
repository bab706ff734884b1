#include "cli/CliArgs.h"

#include <QSet>

namespace qor::cli {

namespace {

// Options that take a value, and those that do not, for each command ("" = before the command).
const QSet<QString>& valueOptions(const QString& command)
{
    static const QHash<QString, QSet<QString>> table{
        {QString(), {QStringLiteral("db"), QStringLiteral("password"), QStringLiteral("password-file")}},
        {QStringLiteral("list"), {}},
        {QStringLiteral("new"), {QStringLiteral("model"), QStringLiteral("name")}},
        {QStringLiteral("delete"), {QStringLiteral("installation")}},
        {QStringLiteral("set"), {QStringLiteral("installation")}},
        {QStringLiteral("transfer"),
         {QStringLiteral("installation"), QStringLiteral("type"), QStringLiteral("direction"), QStringLiteral("link"),
          QStringLiteral("timeout"), QStringLiteral("interval"), QStringLiteral("cycles"), QStringLiteral("host"),
          QStringLiteral("port"), QStringLiteral("cafile")}},
        {QStringLiteral("export-log"), {QStringLiteral("installation"), QStringLiteral("out")}},
        {QStringLiteral("report"), {QStringLiteral("installation"), QStringLiteral("out")}},
    };
    static const QSet<QString> none;
    const auto it = table.constFind(command);
    return it == table.cend() ? none : *it;
}

const QSet<QString>& flagOptions(const QString& command)
{
    static const QSet<QString> transfer{QStringLiteral("accept-model-mismatch")};
    static const QSet<QString> report{QStringLiteral("show-codes"), QStringLiteral("with-log")};
    static const QSet<QString> none;
    if (command == QLatin1String("report"))
        return report;
    return command == QLatin1String("transfer") ? transfer : none;
}

struct Alias {
    const char* name;
    int type;
    const char* direction;
};

constexpr Alias kAliases[] = {
    {"read-all", 103, "read"},
    {"write-all", 104, "write"},
    {"read-log", 102, "read"},
    {"status", 100, "read"},
};

bool isCommand(const QString& word)
{
    if (word == QLatin1String("transfer") || word == QLatin1String("list") || word == QLatin1String("new")
        || word == QLatin1String("delete") || word == QLatin1String("set") || word == QLatin1String("export-log")
        || word == QLatin1String("report"))
        return true;
    for (const Alias& a : kAliases)
        if (word == QLatin1String(a.name))
            return true;
    return false;
}

} // namespace

QString usageText()
{
    return QStringLiteral(
        "usage: qorctl [--db FILE] [--password TEXT | --password - | --password-file FILE] COMMAND [options]\n"
        "  list\n"
        "  new --model N [--name TEXT]\n"
        "  delete --installation ID\n"
        "  set --installation ID FIELD=VALUE...\n"
        "  transfer --installation ID --type T --direction read|write --link LINK\n"
        "           [--timeout MS] [--interval S] [--accept-model-mismatch] [--cycles K]\n"
        "           [--host HOST] [--port PORT] [--cafile PEM]\n"
        "  read-all | write-all | read-log | status --installation ID --link LINK [transfer options]\n"
        "  export-log --installation ID --out FILE\n"
        "  report --installation ID --out FILE.pdf|FILE.html [--show-codes] [--with-log]\n"
        "LINK: a serial device path, or \"cloud\" with --host HOST [--port PORT] [--cafile PEM]\n"
        "The program password: --password TEXT (other users can see it in the process list), --password -\n"
        "(one line from standard input), --password-file FILE (its first line), the QOR_PASSWORD\n"
        "environment variable, or else a prompt when standard input is a terminal.\n");
}

std::optional<CliArgs> parseArgs(const QStringList& args, QString* error)
{
    CliArgs out;
    QString scope; // "" until the command has been seen
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out.flags << QStringLiteral("help");
            continue;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            QString name = arg.mid(2);
            QString value;
            bool inlineValue = false;
            if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
                value = name.mid(eq + 1);
                name = name.left(eq);
                inlineValue = true;
            }
            const bool takesValue = valueOptions(scope).contains(name)
                                    || (!scope.isEmpty() && valueOptions(QString()).contains(name));
            if (takesValue) {
                if (!inlineValue) {
                    if (i + 1 >= args.size()) {
                        *error = QStringLiteral("option --%1 needs a value").arg(name);
                        return std::nullopt;
                    }
                    value = args[++i];
                }
                if (out.values.contains(name)) {
                    *error = QStringLiteral("option --%1 given twice").arg(name);
                    return std::nullopt;
                }
                out.values.insert(name, value);
                continue;
            }
            if (flagOptions(scope).contains(name) && !inlineValue) {
                out.flags << name;
                continue;
            }
            *error = scope.isEmpty() ? QStringLiteral("unknown option --%1").arg(name)
                                     : QStringLiteral("unknown option --%1 for %2").arg(name, out.alias.isEmpty() ? scope : out.alias);
            return std::nullopt;
        }
        if (scope.isEmpty()) {
            if (!isCommand(arg)) {
                *error = QStringLiteral("unknown command %1").arg(arg);
                return std::nullopt;
            }
            scope = arg;
            for (const Alias& a : kAliases) {
                if (arg == QLatin1String(a.name)) {
                    scope = QStringLiteral("transfer");
                    out.alias = arg;
                    out.values.insert(QStringLiteral("type"), QString::number(a.type));
                    out.values.insert(QStringLiteral("direction"), QString::fromLatin1(a.direction));
                }
            }
            out.command = scope;
            continue;
        }
        out.words << arg;
    }
    if (out.command.isEmpty() && !out.flags.contains(QStringLiteral("help"))) {
        *error = QStringLiteral("no command given");
        return std::nullopt;
    }
    if (out.command != QLatin1String("set") && !out.words.isEmpty()) {
        *error = QStringLiteral("unexpected argument %1").arg(out.words.first());
        return std::nullopt;
    }
    return out;
}

std::optional<int> intOption(const CliArgs& a, const QString& name, int min, int max, QString* error)
{
    bool ok = false;
    const int v = a.value(name).toInt(&ok);
    if (!ok || v < min || v > max) {
        *error = QStringLiteral("--%1 must be a number from %2 to %3").arg(name).arg(min).arg(max);
        return std::nullopt;
    }
    return v;
}

} // namespace qor::cli
