#pragma once
// The command line of qorctl: global options, one command, its options and its positional words.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace qor::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitTransferFailed = 1;
inline constexpr int kExitBadInput = 2;

struct CliArgs {
    QString command;                // after alias expansion: "transfer" for read-all and the others
    QString alias;                  // the command as typed when it was an alias
    QHash<QString, QString> values; // options with a value, by name without dashes
    QStringList flags;              // options without a value
    QStringList words;              // positional words after the command

    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
};

// Parses argv (without the program name). On a usage error returns nothing and sets *error.
std::optional<CliArgs> parseArgs(const QStringList& args, QString* error);

// The usage text printed by --help and after a usage error.
QString usageText();
// One command's help (`qorctl help COMMAND`, `qorctl COMMAND --help`); nothing for an unknown command.
std::optional<QString> commandHelp(const QString& command);
// Where the database file is when neither --db nor the program's settings name one.
QString defaultDatabaseText();

// Reads an integer option; nothing (and *error set) when present but not a number in [min, max].
std::optional<int> intOption(const CliArgs& a, const QString& name, int min, int max, QString* error);

} // namespace qor::cli
