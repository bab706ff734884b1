// qorctl as a scripting tool: discovering fields, reading values back, setting nested rows through the
// editor's input rules, the help, and panel-sim's refusal of values outside its ranges.

#include "E2eSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace qor::e2e;

namespace {

// Splits on newlines and drops empty pieces, so "a\n\nb\n" gives two entries and a trailing
// newline adds none; every line count taken on stdout or stderr below relies on this.
QStringList lines(const QString& text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// Hashes the whole file with SHA-256 so a refused command can be shown to leave the database byte
// for byte unchanged; a file that cannot be opened gives an empty array, so two unreadable files
// compare equal.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Parses stdout as UTF-8 JSON; a parse error is recorded as a non-fatal failure that prints the
// raw output, and the test goes on with the document, so the array() or object() taken from it
// come back empty.
QJsonDocument json(const RunResult& r)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << qPrintable(r.out);
    return doc;
}

// The option that picks the installation for get, set and status; each use here passes "1", the
// one installation SetUp creates.
const QString kId = QStringLiteral("--installation");

// A sandbox with installation 1 (model 3, "Pirmas").
class QorctlFields : public ::testing::Test {
protected:
    // Runs before each test on a fresh sandbox; an ASSERT failing here stops that test before its
    // body runs.
    void SetUp() override
    {
        const RunResult r = box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3"),
                                        QStringLiteral("--name"), QStringLiteral("Pirmas")});
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    }
    // Builds "get --installation 1 WORDS" by prepending in reverse order; the list is taken by
    // value, so the caller's words are not changed.
    RunResult get(QStringList words) const
    {
        words.prepend(QStringLiteral("1"));
        words.prepend(kId);
        words.prepend(QStringLiteral("get"));
        return box.qorctl(words);
    }
    // One sandbox per test, so the database file every test reads and hashes starts from the
    // installation SetUp made.
    Sandbox box;
};

// The text form has eleven tab-separated columns: table, field, type, size, range, pattern,
// caption, page, what carries it (a step or "file"), flags such as "derived", and meaning.
TEST_F(QorctlFields, FieldsDescribeEveryTableWithoutAPasswordOrADatabase)
{
    // No password and no file: the schema alone.
    const RunResult text = box.qorctlRaw({QStringLiteral("--db"), box.path(QStringLiteral("none.cds")),
                                          QStringLiteral("--password"), QStringLiteral("wrong"), QStringLiteral("fields")});
    // The schema command must succeed even with a database path that does not exist and a wrong
    // password.
    ASSERT_EQ(text.code, 0) << qPrintable(text.err);
    const QStringList all = lines(text.out);
    // Returns the first line starting with the given prefix, split on tabs, or an empty list;
    // mid() and value() on that empty list give empty results, so a missing field fails the
    // comparison instead of crashing.
    const auto line = [&all](const char* start) {
        for (const QString& l : all)
            if (l.startsWith(QLatin1String(start)))
                return l.split(u'\t');
        return QStringList();
    };
    EXPECT_EQ(line("CDSet_Vardex\t_NomeCliente\t").mid(0, 6),
              (QStringList{"CDSet_Vardex", "_NomeCliente", "text", "30", "", ""}));
    EXPECT_EQ(line("CDSet_ParVari\t_PausaSirena\t").mid(0, 6),
              (QStringList{"CDSet_ParVari", "_PausaSirena", "integer", "", "0..255", ""}));
    // What the installer reads: caption, page, the step that carries it, flags and meaning.
    const QStringList type = line("CDSet_Ingressi\t_TipoIngresso\t");
    // Asserted first because type[10] below would index past the end of a shorter row.
    ASSERT_EQ(type.size(), 11);
    EXPECT_EQ(type.mid(6, 3), (QStringList{"TIPAS", "IVESTYS / Funkcijos/Tipas", "step 3"}));
    EXPECT_FALSE(type[10].isEmpty());
    // value() gives an empty string when a row is short, so these checks fail rather than crash.
    EXPECT_EQ(line("CDSet_Ingressi\t_LinkUser\t").value(9), QStringLiteral("derived"));
    EXPECT_EQ(line("CDSet_Vardex\t_PswTeleGestione\t").value(8), QStringLiteral("file"));
    // Even when trailing columns are empty, each line still has exactly ten tabs.
    for (const QString& l : all)
        EXPECT_EQ(l.count(u'\t'), 10) << qPrintable(l);

    const RunResult j = box.qorctl({QStringLiteral("fields"), QStringLiteral("--json")});
    ASSERT_EQ(j.code, 0);
    const QJsonArray tables = json(j).array();
    // The JSON form lists one entry per table, each holding its fields under "fields".
    EXPECT_EQ(tables.size(), 39);
    int fieldCount = 0;
    QJsonObject password;
    QJsonObject inputType;
    for (const QJsonValue& t : tables) {
        for (const QJsonValue& f : t[QStringLiteral("fields")].toArray()) {
            // Counts every field of every table so the total can be compared with the text form's
            // line count.
            ++fieldCount;
            const QString key = t[QStringLiteral("table")].toString() + u'.' + f[QStringLiteral("name")].toString();
            if (key == QLatin1String("CDSet_Vardex._PswTeleGestione"))
                password = f.toObject();
            if (key == QLatin1String("CDSet_Ingressi._TipoIngresso"))
                inputType = f.toObject();
            // The "_ID" key field of every table must be marked read-only.
            if (f[QStringLiteral("name")].toString() == QLatin1String("_ID")) {
                EXPECT_TRUE(f[QStringLiteral("readOnly")].toBool()) << qPrintable(key);
            }
        }
    }
    // The JSON and text forms must describe the same number of fields.
    EXPECT_EQ(fieldCount, all.size());
    EXPECT_EQ(password[QStringLiteral("size")].toInt(), 6);
    EXPECT_EQ(password[QStringLiteral("pattern")].toString(), QStringLiteral("[0-9]{0,6}"));
    EXPECT_EQ(password[QStringLiteral("description")].toString(), QStringLiteral("up to 6 digits"));
    EXPECT_TRUE(inputType[QStringLiteral("values")].toArray().contains(QStringLiteral("Belaide")));
    EXPECT_EQ(inputType[QStringLiteral("caption")].toString(), QStringLiteral("TIPAS"));
    EXPECT_EQ(inputType[QStringLiteral("page")].toString(), QStringLiteral("IVESTYS / Funkcijos/Tipas"));
    EXPECT_EQ(inputType[QStringLiteral("panel")].toInt(), 3);
    EXPECT_EQ(inputType[QStringLiteral("models")].toArray().size(), 7);
    EXPECT_FALSE(inputType[QStringLiteral("derived")].toBool());
    EXPECT_FALSE(inputType[QStringLiteral("meaning")].toString().isEmpty());
    // The password has no panel step, which matches the "file" column of its text line.
    EXPECT_TRUE(password[QStringLiteral("panel")].isNull());
    EXPECT_TRUE(password[QStringLiteral("secret")].toBool());
    EXPECT_TRUE(password[QStringLiteral("siteSpecific")].toBool());

    // One table, by its name or by its nested field; an unknown one is refused.
    const RunResult one = box.qorctl({QStringLiteral("fields"), QStringLiteral("--table"), QStringLiteral("_Ingressi")});
    ASSERT_EQ(one.code, 0);
    for (const QString& l : lines(one.out))
        EXPECT_TRUE(l.startsWith(QLatin1String("CDSet_Ingressi\t"))) << qPrintable(l);
    // An unknown table gives exit 2 and a single line of error.
    const RunResult bad = box.qorctl({QStringLiteral("fields"), QStringLiteral("--table"), QStringLiteral("Nera")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(lines(bad.err).size(), 1);
}

TEST_F(QorctlFields, GetReadsFieldsRowsAndTablesAsTextAndJson)
{
    // With one field the bare value is printed, with no NAME= prefix.
    RunResult r = get({QStringLiteral("_NomeCliente")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("Pirmas\n"));

    // With several fields each line is NAME=value, and the short "_Ingressi[3]" is printed with
    // its full table name.
    r = get({QStringLiteral("_NomeCliente"), QStringLiteral("CDSet_Ingressi[2]._Nome"), QStringLiteral("_Ingressi[3]._ID")});
    EXPECT_EQ(lines(r.out), (QStringList{QStringLiteral("_NomeCliente=Pirmas"), QStringLiteral("CDSet_Ingressi[2]._Nome=ZONA 2"),
                                         QStringLiteral("CDSet_Ingressi[3]._ID=3")}));

    // In JSON the keys are the words as asked: a row becomes an object of its fields and a nested
    // table becomes an array.
    r = get({QStringLiteral("--json"), QStringLiteral("_NomeCliente"), QStringLiteral("CDSet_Ingressi[1]"),
             QStringLiteral("CDSet_Parziali[1].CDSet_Zone")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const QJsonObject o = json(r).object();
    EXPECT_EQ(o[QStringLiteral("_NomeCliente")].toString(), QStringLiteral("Pirmas"));
    EXPECT_EQ(o[QStringLiteral("CDSet_Ingressi[1]")][QStringLiteral("_ID")].toInt(), 1);
    EXPECT_EQ(o[QStringLiteral("CDSet_Ingressi[1]")][QStringLiteral("_Nome")].toString(), QStringLiteral("ZONA 1"));
    EXPECT_FALSE(o[QStringLiteral("CDSet_Parziali[1].CDSet_Zone")].toArray().isEmpty());

    // A whole table in text: one line per value of each row, each with its row's _ID.
    r = get({QStringLiteral("CDSet_Ingressi")});
    ASSERT_EQ(r.code, 0);
    // filter() keeps only the _Nome lines, and the first one must belong to row 1.
    const QStringList names = lines(r.out).filter(QStringLiteral("._Nome="));
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QStringLiteral("CDSet_Ingressi[1]._Nome=ZONA 1"));

    // The list as JSON.
    r = box.qorctl({QStringLiteral("list"), QStringLiteral("--json")});
    const QJsonArray list = json(r).array();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0][QStringLiteral("_ID")].toInt(), 1);
    EXPECT_EQ(list[0][QStringLiteral("_TipoCentrale")].toString(), QStringLiteral("MODEL BRISKPLUS"));

    // Names that do not exist: one message, nothing on stdout.
    for (const QString& w : {QStringLiteral("_Nera"), QStringLiteral("CDSet_Ingressi[999]._Nome"),
                             QStringLiteral("CDSet_Ingressi._Nome"), QStringLiteral("CDSet_Ingressi[1]._Nera"),
                             QStringLiteral("CDSet_Zone[1]._Nome"), QStringLiteral("a b"),
                             QStringLiteral("CDSet_Ingressi[-65]._Nome"), QStringLiteral("CDSet_Ingressi[-1]")}) {
        SCOPED_TRACE(qPrintable(w));
        r = get({QStringLiteral("_NomeCliente"), w});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
        EXPECT_EQ(lines(r.err).size(), 1) << qPrintable(r.err);
    }
}

TEST_F(QorctlFields, SetReachesNestedRowsThroughTheEditorsInputRules)
{
    // Several assignments go in one call; "belaide" in lower case is accepted and stored in the
    // list's own spelling.
    const RunResult ok = box.qorctl({QStringLiteral("set"), kId, QStringLiteral("1"),
                                     QStringLiteral("CDSet_Ingressi[2]._Nome=Durys"),
                                     QStringLiteral("_Net_LocalIPAddress=192.168.1.20"),
                                     QStringLiteral("_ContactID_IDImp1=ab12"),
                                     QStringLiteral("CDSet_ParVari[1]._PausaSirena=255"),
                                     QStringLiteral("CDSet_Ingressi[1]._TipoIngresso=belaide")});
    ASSERT_EQ(ok.code, 0) << qPrintable(ok.err);
    const RunResult back = get({QStringLiteral("CDSet_Ingressi[2]._Nome"), QStringLiteral("_Net_LocalIPAddress"),
                                QStringLiteral("_ContactID_IDImp1"), QStringLiteral("CDSet_ParVari[1]._PausaSirena"),
                                QStringLiteral("CDSet_Ingressi[1]._TipoIngresso")});
    EXPECT_EQ(lines(back.out),
              (QStringList{QStringLiteral("CDSet_Ingressi[2]._Nome=Durys"), QStringLiteral("_Net_LocalIPAddress=192.168.1.20"),
                           // upper case as the editor's rule makes it; the list's own spelling
                           QStringLiteral("_ContactID_IDImp1=AB12"), QStringLiteral("CDSet_ParVari[1]._PausaSirena=255"),
                           QStringLiteral("CDSet_Ingressi[1]._TipoIngresso=Belaide")}));

    // Taken after the valid set above, so any later change to the file shows as a different hash.
    const QByteArray before = fileHash(box.dbPath());
    // A case with an empty message is checked only for its exit code and for giving a single error
    // line.
    struct Case {
        const char* what;
        QString assignment;
        QString message;
    };
    const Case cases[] = {
        {"key field", QStringLiteral("_ID=5"), QStringLiteral("qorctl: _ID is read-only")},
        {"nested key field", QStringLiteral("CDSet_Ingressi[1]._ID=9"), QStringLiteral("qorctl: CDSet_Ingressi[1]._ID is read-only")},
        {"model", QStringLiteral("_TipoCentrale=MODEL ARDEN"), QStringLiteral("qorctl: _TipoCentrale is read-only")},
        {"pattern", QStringLiteral("_PswTeleGestione=12a"), QStringLiteral("qorctl: _PswTeleGestione: must be up to 6 digits")},
        {"length", QStringLiteral("_PswTeleGestione=1234567"), QStringLiteral("qorctl: _PswTeleGestione: longer than 6 characters")},
        {"IP address", QStringLiteral("_Net_LocalIPAddress=192.168.1"),
         QStringLiteral("qorctl: _Net_LocalIPAddress: must be an IP address, four numbers of up to 3 digits with dots")},
        {"range", QStringLiteral("CDSet_ParVari[1]._PausaSirena=256"),
         QStringLiteral("qorctl: CDSet_ParVari[1]._PausaSirena: must be from 0 to 255")},
        {"list text", QStringLiteral("CDSet_Ingressi[1]._TipoIngresso=Durys"), {}},
        {"nested name too long", QStringLiteral("CDSet_Ingressi[1]._Nome=") + QString(31, u'x'),
         QStringLiteral("qorctl: CDSet_Ingressi[1]._Nome: longer than 30 characters")},
        {"no such row", QStringLiteral("CDSet_Ingressi[999]._Nome=X"), QStringLiteral("qorctl: no row with _ID 999 in CDSet_Ingressi")},
        // A negative or oversized row number names no row; it must not fall back to the first one.
        {"negative row", QStringLiteral("CDSet_Utenti[-7]._Codice=111222"), QStringLiteral("qorctl: no row with _ID -7 in CDSet_Utenti")},
        {"row zero", QStringLiteral("CDSet_Utenti[0]._Codice=111222"), QStringLiteral("qorctl: no row with _ID 0 in CDSet_Utenti")},
        {"row beyond int", QStringLiteral("CDSet_Utenti[99999999999]._Codice=111222"),
         QStringLiteral("qorctl: no row with _ID 99999999999 in CDSet_Utenti")},
        {"negative nested row", QStringLiteral("CDSet_Parziali[1].CDSet_Zone[-2]._Nome=X"),
         QStringLiteral("qorctl: no row with _ID -2 in CDSet_Zone")},
        {"a row, not a field", QStringLiteral("CDSet_Ingressi[1]=X"), {}},
        {"a nested field", QStringLiteral("_Ingressi=X"), {}},
    };
    // Each call puts two valid assignments before the bad one; the unchanged hash shows that a
    // refusal drops the whole call, not only the bad value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A valid assignment first: nothing lands when a later one is refused.
        const RunResult r = box.qorctl({QStringLiteral("set"), kId, QStringLiteral("1"), QStringLiteral("_NomeCliente=Kitas"),
                                        QStringLiteral("CDSet_Ingressi[3]._Nome=Langas"), c.assignment});
        EXPECT_EQ(r.code, 2);
        ASSERT_EQ(lines(r.err).size(), 1) << qPrintable(r.err);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(lines(r.err).first(), c.message);
        }
        EXPECT_EQ(fileHash(box.dbPath()), before);
    }

    // new --name follows the same rule as set: a name too long creates nothing.
    const RunResult tooLong = box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("2"),
                                          QStringLiteral("--name"), QString(31, u'n')});
    EXPECT_EQ(tooLong.code, 2);
    EXPECT_EQ(lines(tooLong.err), QStringList{QStringLiteral("qorctl: --name: longer than 30 characters")});
    EXPECT_EQ(fileHash(box.dbPath()), before);
}

// Codes and passwords read ****** in every form of get unless --show-codes; the file keeps them.
TEST_F(QorctlFields, GetMasksCodesAndPasswordsUnlessAskedFor)
{
    // Sets three secrets; 317629 is not set here but is read back below as user 1's code, so it
    // comes with the new installation.
    const RunResult set = box.qorctl({QStringLiteral("set"), kId, QStringLiteral("1"),
                                      QStringLiteral("_Net_GPRS_PSW=GprsSlaptas"), QStringLiteral("_PswInstallatore=604112"),
                                      QStringLiteral("CDSet_Utenti[2]._Codice=482913")});
    ASSERT_EQ(set.code, 0) << qPrintable(set.err);
    const QStringList secrets{QStringLiteral("GprsSlaptas"), QStringLiteral("604112"), QStringLiteral("482913"),
                              QStringLiteral("317629")};
    // The empty list asks for the whole installation; the others cover one field, several fields,
    // a table, a row and JSON.
    const QList<QStringList> asks{
        {QStringLiteral("_Net_GPRS_PSW")},
        {QStringLiteral("_Net_GPRS_PSW"), QStringLiteral("_PswInstallatore"), QStringLiteral("CDSet_Utenti[2]._Codice")},
        {},
        {QStringLiteral("CDSet_Utenti")},
        {QStringLiteral("CDSet_Utenti[1]")},
        {QStringLiteral("--json")},
        {QStringLiteral("--json"), QStringLiteral("CDSet_Utenti"), QStringLiteral("_Net_GPRS_PSW")},
    };
    for (const QStringList& words : asks) {
        SCOPED_TRACE(qPrintable(words.join(u' ')));
        const RunResult r = get(words);
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        // Each form must show at least one mask and none of the four secrets.
        EXPECT_TRUE(r.out.contains(QStringLiteral("******"))) << qPrintable(r.out);
        for (const QString& secret : secrets)
            EXPECT_FALSE(r.out.contains(secret)) << qPrintable(secret);
    }
    // --show-codes may come after the field names and gives the stored value unmasked.
    RunResult r = get({QStringLiteral("_Net_GPRS_PSW"), QStringLiteral("--show-codes")});
    EXPECT_EQ(r.out, QStringLiteral("GprsSlaptas\n"));
    r = get({QStringLiteral("--json"), QStringLiteral("--show-codes"), QStringLiteral("CDSet_Utenti[2]._Codice")});
    EXPECT_EQ(json(r).object()[QStringLiteral("CDSet_Utenti[2]._Codice")].toString(), QStringLiteral("482913"));
    r = get({QStringLiteral("--show-codes"), QStringLiteral("CDSet_Utenti")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("CDSet_Utenti[1]._Codice=317629"))) << qPrintable(r.out);
}

TEST_F(QorctlFields, HelpNamesTypesExitCodesPasswordAndDatabase)
{
    // The general help must name the read and write steps, the exit statuses, how the password is
    // given and the database file.
    const RunResult usage = box.qorctl({QStringLiteral("--help")});
    ASSERT_EQ(usage.code, 0);
    for (const char* part : {"103 read all (read-all)", "0 VARTOTOJAI (users)", "106 write them", "Exit status: 0",
                             "2 bad input", "QOR_PASSWORD", "a prompt when standard input is a terminal",
                             "KVardex.cds", "qorctl help COMMAND"})
        EXPECT_TRUE(usage.out.contains(QLatin1String(part))) << part;
    // The default database is in the user's own data folder.
    EXPECT_TRUE(usage.out.contains(box.path(QString()))) << qPrintable(usage.out);

    struct Case {
        QStringList args;
        const char* expected;
    };
    // Help for a command works both as "help CMD" and as "CMD --help".
    const Case cases[] = {
        {{QStringLiteral("help"), QStringLiteral("set")}, "TABLE[ROW].FIELD=VALUE"},
        {{QStringLiteral("set"), QStringLiteral("--help")}, "TABLE[ROW].FIELD=VALUE"},
        {{QStringLiteral("help"), QStringLiteral("get")}, "--json"},
        {{QStringLiteral("help"), QStringLiteral("status")}, "status = type 100 read"},
        {{QStringLiteral("help"), QStringLiteral("fields")}, "Needs no password"},
    };
    // Each command's help starts with "usage:", holds its key phrase and stays under twelve lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(u' ')));
        const RunResult r = box.qorctl(c.args);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.out.startsWith(QLatin1String("usage:")));
        EXPECT_TRUE(r.out.contains(QLatin1String(c.expected))) << qPrintable(r.out);
        EXPECT_LT(lines(r.out).size(), 12);
    }
    // A help topic that is not a command gives exit 2 with a one-line error.
    const RunResult unknown = box.qorctl({QStringLiteral("help"), QStringLiteral("frobnicate")});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(lines(unknown.err).size(), 1);
}

TEST_F(QorctlFields, ALinkThatIsNotATerminalGivesOneMessage)
{
    // /dev/null is a device file but not a terminal; the error line starts with the path it
    // refused.
    const RunResult r = box.qorctl({QStringLiteral("status"), kId, QStringLiteral("1"), QStringLiteral("--link"),
                                    QStringLiteral("/dev/null")});
    EXPECT_EQ(r.code, 2);
    ASSERT_EQ(lines(r.err).size(), 1) << qPrintable(r.err);
    EXPECT_TRUE(r.err.startsWith(QLatin1String("qorctl: /dev/null: "))) << qPrintable(r.err);
}

// panel-sim is started directly, not through the sandbox, so only its argument checks run.
TEST(PanelSimOptions, ValuesOutsideTheRangesAreRefusedWithTheRange)
{
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{QStringLiteral("--model"), QStringLiteral("16")}, "panel-sim: --model must be a whole number from 0 to 15"},
        {{QStringLiteral("--model"), QStringLiteral("-1")}, "panel-sim: --model must be a whole number from 0 to 15"},
        {{QStringLiteral("--events"), QStringLiteral("1002")}, "panel-sim: --events must be a whole number from 0 to 1001, not \"1002\""},
        {{QStringLiteral("--events"), QStringLiteral("many")}, "panel-sim: --events must be a whole number from 0 to 1001, not \"many\""},
        {{QStringLiteral("--silent"), QStringLiteral("-2")}, "panel-sim: --silent must be a whole number from 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(u' ')));
        QProcess p;
        p.start(binaryPath(QStringLiteral("panel-sim")), c.args);
        // Waits up to 30 seconds; a process still running after that fails the case.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(lines(err).size(), 1) << qPrintable(err);
        // Only the start of the message is compared, so text after the range, such as the rejected
        // value, may vary.
        EXPECT_TRUE(err.startsWith(QLatin1String(c.message))) << qPrintable(err);
    }
}

} // namespace
