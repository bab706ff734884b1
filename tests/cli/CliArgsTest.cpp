// qorctl's command line: what a well-formed line gives the commands, and the one-line error for
// each way a line can be wrong (the program then prints it with the usage and exits with 2).

#include "cli/CliArgs.h"

#include <gtest/gtest.h>

using namespace qor::cli;

namespace {

// Builds the argument list from C strings decoded as UTF-8, so each case can write its command
// line as a brace list; an empty list gives an empty QStringList, which is the "no command given"
// case.
QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* w : list)
        out << QString::fromUtf8(w);
    return out;
}

// Each case is a line parseArgs must refuse: it returns no value and leaves exactly the listed
// text in error. The cases cover a missing or unknown command, an option with no value at the end
// of the line, an option given twice (separately or with "="), an option unknown globally or to
// its command, a flag given a value, and words left over.
TEST(CliArgs, WrongLinesAreRefusedWithAnErrorNamingTheCulprit)
{
    const struct {
        std::initializer_list<const char*> args;
        const char* error;
    } cases[] = {
        {{}, "no command given"},
        {{"--db", "a.cds"}, "no command given"},
        {{"frobnicate"}, "unknown command frobnicate"},
        {{"--db"}, "option --db needs a value"},
        {{"list", "--db"}, "option --db needs a value"},
        {{"get", "--installation"}, "option --installation needs a value"},
        {{"--db", "a", "--db", "b", "list"}, "option --db given twice"},
        {{"--db", "a", "list", "--db=b"}, "option --db given twice"},
        {{"transfer", "--type", "1", "--type=2"}, "option --type given twice"},
        // An alias names the type and the direction itself.
        {{"read-all", "--type", "3"}, "option --type given twice"},
        {{"status", "--direction", "write"}, "option --direction given twice"},
        {{"--json", "list"}, "unknown option --json"},
        {{"--installation", "1", "get"}, "unknown option --installation"},
        {{"list", "--installation", "1"}, "unknown option --installation for list"},
        {{"new", "--json"}, "unknown option --json for new"},
        {{"read-log", "--cycles=2", "--json"}, "unknown option --json for read-log"},
        // A flag takes no value.
        {{"list", "--json=yes"}, "unknown option --json for list"},
        {{"report", "--show-codes=1"}, "unknown option --show-codes for report"},
        // Only get, set and help take words.
        {{"list", "extra"}, "unexpected argument extra"},
        {{"delete", "--installation", "1", "2"}, "unexpected argument 2"},
        {{"transfer", "--type", "1", "read"}, "unexpected argument read"},
    };
    // SCOPED_TRACE prints the joined line with any failure, so one case can be told from another
    // in the output.
    for (const auto& c : cases) {
        const QStringList args = words(c.args);
        SCOPED_TRACE(args.join(u' ').toStdString());
        QString error;
        EXPECT_FALSE(parseArgs(args, &error).has_value());
        // The error is compared as std::string, so the expected C string can be matched directly
        // and a mismatch prints both texts.
        EXPECT_EQ(error.toStdString(), c.error);
    }
}

// The global options --password and --db are accepted before and after the command. A value
// containing a space stays whole because the line is already split into words. The flag --json
// lands in flags, not in values, and the two trailing words are kept in order.
TEST(CliArgs, GlobalOptionsGoAnywhereAndValuesComeSeparateOrAfterAnEqualsSign)
{
    QString error;
    const auto a = parseArgs(words({"--password=x y", "get", "--db", "f.cds", "--installation=4", "--json",
                                    "_NomeCliente", "CDSet_Utenti[2]._Nome"}),
                             &error);
    ASSERT_TRUE(a.has_value()) << error.toStdString();
    EXPECT_EQ(a->command, QStringLiteral("get"));
    EXPECT_TRUE(a->alias.isEmpty());
    EXPECT_EQ(a->value(QStringLiteral("password")), QStringLiteral("x y"));
    EXPECT_EQ(a->value(QStringLiteral("db")), QStringLiteral("f.cds"));
    EXPECT_EQ(a->value(QStringLiteral("installation")), QStringLiteral("4"));
    EXPECT_EQ(a->flags, QStringList{QStringLiteral("json")});
    EXPECT_EQ(a->words, words({"_NomeCliente", "CDSet_Utenti[2]._Nome"}));
    EXPECT_TRUE(a->has(QStringLiteral("json")));
    EXPECT_FALSE(a->has(QStringLiteral("out")));

    // A value may itself look like an option or be empty.
    const auto b = parseArgs(words({"new", "--name", "--model", "--model=3"}), &error);
    // "--model" right after "--name" is taken as name's value and not as an option, so the later
    // "--model=3" is the only model and does not count as given twice.
    ASSERT_TRUE(b.has_value()) << error.toStdString();
    EXPECT_EQ(b->value(QStringLiteral("name")), QStringLiteral("--model"));
    EXPECT_EQ(b->value(QStringLiteral("model")), QStringLiteral("3"));
    // "--name=" stores an empty value: values contains the key, which tells it apart from an
    // option not given at all, even though value() returns empty in both cases.
    const auto c = parseArgs(words({"new", "--name=", "--model", "1"}), &error);
    ASSERT_TRUE(c.has_value()) << error.toStdString();
    EXPECT_TRUE(c->values.contains(QStringLiteral("name")));
    EXPECT_TRUE(c->value(QStringLiteral("name")).isEmpty());
}

// Each alias parses as the command "transfer" and keeps its own name in alias; type and direction
// are filled in as if they had been given, which is why giving --type or --direction with an alias
// is refused as "given twice". The --link value and the --quiet flag pass through unchanged.
TEST(CliArgs, AliasesAreTransfersOfTheirTypeAndDirection)
{
    const struct {
        const char* alias;
        const char* type;
        const char* direction;
    } cases[] = {
        {"read-all", "103", "read"},
        {"write-all", "104", "write"},
        {"read-log", "102", "read"},
        {"status", "100", "read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        QString error;
        const auto a = parseArgs(words({c.alias, "--installation", "1", "--link", "/dev/ttyS0", "--quiet"}), &error);
        ASSERT_TRUE(a.has_value()) << error.toStdString();
        EXPECT_EQ(a->command, QStringLiteral("transfer"));
        EXPECT_EQ(a->alias, QString::fromLatin1(c.alias));
        EXPECT_EQ(a->value(QStringLiteral("type")), QString::fromLatin1(c.type));
        EXPECT_EQ(a->value(QStringLiteral("direction")), QString::fromLatin1(c.direction));
        EXPECT_EQ(a->value(QStringLiteral("link")), QStringLiteral("/dev/ttyS0"));
        EXPECT_EQ(a->flags, QStringList{QStringLiteral("quiet")});
    }
}

// --help and -h parse without a command, also after a global option, and set the help flag. "help
// diff" is a command whose word is the command to explain.
TEST(CliArgs, HelpNeedsNoCommandAndACommandsHelpIsItsOwn)
{
    QString error;
    for (const QStringList& args : {words({"--help"}), words({"-h"}), words({"--db", "x", "-h"})}) {
        const auto a = parseArgs(args, &error);
        ASSERT_TRUE(a.has_value()) << error.toStdString();
        EXPECT_TRUE(a->command.isEmpty());
        EXPECT_TRUE(a->has(QStringLiteral("help")));
    }
    const auto h = parseArgs(words({"help", "diff"}), &error);
    ASSERT_TRUE(h.has_value()) << error.toStdString();
    EXPECT_EQ(h->words, words({"diff"}));

    // The text for diff holds its own usage line and not that of write-changes, so a command's
    // help is its own text, not the whole usage.
    const std::optional<QString> diff = commandHelp(QStringLiteral("diff"));
    ASSERT_TRUE(diff.has_value());
    EXPECT_TRUE(diff->contains(QStringLiteral("diff --installation ID --link LINK")));
    EXPECT_FALSE(diff->contains(QStringLiteral("write-changes --installation")));
    // The aliases share one help; an unknown command has none.
    EXPECT_EQ(commandHelp(QStringLiteral("status")), commandHelp(QStringLiteral("read-all")));
    // Both an unknown name and an empty one give no help text, so a caller has to handle the empty
    // optional.
    EXPECT_FALSE(commandHelp(QStringLiteral("frobnicate")).has_value());
    EXPECT_FALSE(commandHelp(QString()).has_value());
}

// intOption accepts a value only if it is a whole number from 1 to 7. " 3" is accepted, so leading
// blanks are tolerated, and the expected number is worked out as trimmed().toInt(). "3.0", "3x",
// an empty value and an absent option are all refused with the same text, which names the option
// and its range.
TEST(CliArgs, NumberOptionsMustBeWholeNumbersInTheirRange)
{
    const struct {
        const char* value; // nullptr: the option is not given
        bool accepted;
    } cases[] = {
        {"1", true}, {"7", true}, {"0", false}, {"8", false}, {"-1", false},
        {"3x", false}, {"", false}, {" 3", true}, {"3.0", false}, {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(not given)");
        // CliArgs is filled by hand without parseArgs, so only intOption's checks are exercised
        // here.
        CliArgs a;
        if (c.value)
            a.values.insert(QStringLiteral("model"), QString::fromUtf8(c.value));
        QString error;
        const std::optional<int> v = intOption(a, QStringLiteral("model"), 1, 7, &error);
        EXPECT_EQ(v.has_value(), c.accepted);
        if (c.accepted)
            EXPECT_EQ(*v, QString::fromUtf8(c.value).trimmed().toInt());
        else
            EXPECT_EQ(error, QStringLiteral("--model must be a number from 1 to 7"));
    }
}

} // namespace

// --version before any command parses with an empty command and sets the version flag; after
// "list" it counts as an option of list and is refused. The usage text is also checked to contain
// the phrase "3 diff found".
TEST(CliArgs, VersionNeedsNoCommandButBelongsBeforeOne)
{
    QString error;
    const auto v = parseArgs(words({"--version"}), &error);
    ASSERT_TRUE(v.has_value()) << error.toStdString();
    EXPECT_TRUE(v->command.isEmpty());
    EXPECT_TRUE(v->has(QStringLiteral("version")));
    // After a command it is that command's option, which none has.
    EXPECT_FALSE(parseArgs(words({"list", "--version"}), &error).has_value());
    EXPECT_TRUE(usageText().contains(QStringLiteral("3 diff found")));
}
