// The command blocks of the README and the user guide marked "sh runnable" run as they stand, in order,
// in an empty home folder beside a `build` link to the programs, and print what the "text output" block
// after them shows (each shown line, in order; "<...>" stands for anything, and runs of blanks for any
// blanks). So a document cannot promise a command, a field or an output the programs no longer have.

#include "E2eSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

namespace {

struct Block {
    int line = 0;          // where the block starts in its document
    QString code;          // the commands
    QStringList expected;  // the lines its output must contain, in order
};

// The runnable blocks of a Markdown document, each with the output block that follows it, if any.
QList<Block> runnableBlocks(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    QList<Block> blocks;
    for (int i = 0; i < lines.size(); ++i) {
        const QString fence = lines[i].trimmed();
        if (fence != u"```sh runnable" && fence != u"```text output")
            continue;
        QStringList body;
        int j = i + 1;
        for (; j < lines.size() && lines[j].trimmed() != u"```"; ++j)
            body << lines[j];
        if (fence == u"```sh runnable")
            blocks.append(Block{i + 1, body.join(u'\n'), {}});
        else if (!blocks.isEmpty() && blocks.last().expected.isEmpty())
            for (const QString& l : body)
                if (!l.trimmed().isEmpty())
                    blocks.last().expected << l.trimmed();
        i = j;
    }
    return blocks;
}

// A shown output line as a pattern: "<...>" is anything, blanks are any blanks (tabs in the output).
QRegularExpression linePattern(const QString& shown)
{
    static const QRegularExpression placeholder(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString pattern;
    qsizetype at = 0;
    auto literal = [&](const QString& text) {
        const QStringList words = text.split(blanks);
        QStringList escaped;
        for (const QString& w : words)
            escaped << QRegularExpression::escape(w);
        pattern += escaped.join(QStringLiteral("\\s+"));
    };
    for (auto it = placeholder.globalMatch(shown); it.hasNext();) {
        const auto m = it.next();
        literal(shown.mid(at, m.capturedStart() - at));
        pattern += QStringLiteral(".*");
        at = m.capturedEnd();
    }
    literal(shown.mid(at));
    return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"));
}

// The first shown line not found in the output (in order), or empty when all are there.
QString missingLine(const QStringList& output, const QStringList& shown)
{
    qsizetype from = 0;
    for (const QString& s : shown) {
        const QRegularExpression re = linePattern(s);
        qsizetype found = -1;
        for (qsizetype i = from; i < output.size() && found < 0; ++i)
            if (re.match(output[i].trimmed()).hasMatch())
                found = i;
        if (found < 0)
            return s;
        from = found + 1;
    }
    return {};
}

class DocumentedCommands : public ::testing::TestWithParam<const char*> {};

TEST_P(DocumentedCommands, RunAsWrittenAndPrintWhatTheyShow)
{
    const QString doc = QStringLiteral(QOR_TEST_SOURCE_DIR "/") + QString::fromLatin1(GetParam());
    const QList<Block> blocks = runnableBlocks(doc);
    ASSERT_FALSE(blocks.isEmpty()) << "no runnable block in " << GetParam();

    qor::e2e::Sandbox box;
    ASSERT_TRUE(QFile::link(QStringLiteral(QOR_TEST_BINARY_DIR), box.path(QStringLiteral("build"))));
    // One shell for the whole document, so that what one block sets the next one uses; every block stops
    // at its first failing command. Whatever a block left running is stopped at the end.
    QString script = QStringLiteral("set -u\ntrap 'kill $(jobs -p) 2>/dev/null; wait' EXIT\ntrap 'exit 143' TERM INT\n");
    for (int i = 0; i < blocks.size(); ++i)
        script += QStringLiteral("echo '@@@ begin %1'\nset -e\n%2\nset +e\necho '@@@ end %1'\n").arg(i).arg(blocks[i].code);
    const QString scriptPath = box.path(QStringLiteral("doc.sh"));
    {
        QFile f(scriptPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
    }
    QProcess shell;
    QProcessEnvironment env = box.environment();
    env.remove(QStringLiteral("QOR_PASSWORD")); // the documents say how to give it
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(box.path(QString()));
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("timeout"), {QStringLiteral("--kill-after=10"), QStringLiteral("300"),
                                            QStringLiteral("bash"), scriptPath});
    ASSERT_TRUE(shell.waitForStarted(10000));
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(330000));
    const QString output = QString::fromUtf8(shell.readAll());

    for (int i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("%1, block at line %2").arg(QString::fromLatin1(GetParam())).arg(blocks[i].line).toStdString());
        const qsizetype begin = output.indexOf(QStringLiteral("@@@ begin %1\n").arg(i));
        const qsizetype end = output.indexOf(QStringLiteral("@@@ end %1\n").arg(i));
        ASSERT_GE(begin, 0) << qPrintable(output);
        ASSERT_GE(end, 0) << "the block failed (exit " << shell.exitCode() << "):\n" << qPrintable(output.mid(begin));
        const QStringList printed = output.mid(begin, end - begin).split(u'\n');
        const QString missing = missingLine(printed, blocks[i].expected);
        EXPECT_TRUE(missing.isEmpty()) << "not printed: " << qPrintable(missing) << "\nprinted:\n"
                                       << qPrintable(printed.join(u'\n'));
    }
    EXPECT_EQ(shell.exitCode(), 0) << qPrintable(output);
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentedCommands, ::testing::Values("README.md", "docs/guide.md"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return p.index == 0 ? std::string("Readme") : std::string("UserGuide");
                         });

} // namespace
