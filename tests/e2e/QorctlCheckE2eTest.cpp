// qorctl check as scripts use it: the exit status says whether anything was found, the lines and the
// JSON objects name rule, place and reason, and codes stay out of both.

#include "E2eSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace qor::e2e;

// The installation goes through three states, factory codes, one finding left and none, and the
// exit status follows them: 3 while anything is found, and 0 with empty output once nothing is.
TEST(QorctlCheckE2e, FindingsGiveExitThreeAndCleanProgrammingExitZero)
{
    // The sandbox starts with no database file, and the assertion below expects new to print 1,
    // the id of the first installation it creates.
    Sandbox box;
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("7")}).out,
              QStringLiteral("1\n"));
    // A new installation still has the factory codes.
    RunResult r = box.qorctl({QStringLiteral("check"), QStringLiteral("--installation"), QStringLiteral("1")});
    EXPECT_EQ(r.code, 3) << qPrintable(r.err);
    // trimmed drops the final newline, so split gives no empty last element that would make the
    // count 4 instead of 3.
    const QStringList lines = r.out.trimmed().split(u'\n');
    // Exactly three findings are expected from a new installation, and only the first is checked
    // in detail, so their order matters.
    ASSERT_EQ(lines.size(), 3) << qPrintable(r.out);
    // section(u'\t', 0, 2) keeps columns 0 to 2 inclusive: the severity word (the same vocabulary
    // as the JSON severity), the rule and the place. The reason text in later columns can change
    // without failing the test.
    EXPECT_EQ(lines[0].section(u'\t', 0, 2),
              QStringLiteral("klaida\tfactory-code\tCDSet_Vardex._PswInstallatore"));
    // The whole of stdout is searched, not only the first line, so a code value appearing in any
    // finding fails the test.
    EXPECT_FALSE(r.out.contains(QStringLiteral("591846"))) << "a code in the output";

    // The three installation codes are replaced, and user row 2 gets a type, an area and a code
    // equal to the new installer code. The check that follows reports one weak-code finding on
    // that user code, and changing only that field later clears it.
    ASSERT_EQ(box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("1"),
                          QStringLiteral("_PswInstallatore=591803"), QStringLiteral("_PswTeleGestione=830264"),
                          QStringLiteral("_PswReset=740152"), QStringLiteral("CDSet_Utenti[2]._TipolUtenti=Savinikas"),
                          QStringLiteral("CDSet_Utenti[2]._Pz1=1"), QStringLiteral("CDSet_Utenti[2]._Codice=591803")})
                  .code,
              0);
    // With --json the findings come as a JSON array of objects, and the exit status is still 3 as
    // with text lines.
    r = box.qorctl({QStringLiteral("check"), QStringLiteral("--installation"), QStringLiteral("1"),
                    QStringLiteral("--json")});
    EXPECT_EQ(r.code, 3);
    // fromJson gives an empty document for text that is not JSON, so array() is empty and the size
    // assertion fails and prints the raw output.
    const QJsonArray found = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(found.size(), 1) << qPrintable(r.out);
    const QJsonObject f = found[0].toObject();
    EXPECT_EQ(f[QStringLiteral("rule")].toString(), QStringLiteral("weak-code"));
    EXPECT_EQ(f[QStringLiteral("severity")].toString(), QStringLiteral("ispejimas"));
    EXPECT_EQ(f[QStringLiteral("table")].toString(), QStringLiteral("CDSet_Utenti"));
    // row is the position from 0, the same index as in the set argument CDSet_Utenti[2].
    EXPECT_EQ(f[QStringLiteral("row")].toInt(), 2);
    EXPECT_EQ(f[QStringLiteral("field")].toString(), QStringLiteral("_Codice"));
    // caption and page are given beside the table and field names, so a finding can be placed in
    // the program's display as well as in the file.
    EXPECT_EQ(f[QStringLiteral("caption")].toString(), QStringLiteral("KODAS"));
    EXPECT_EQ(f[QStringLiteral("page")].toString(), QStringLiteral("VARTOTOJAI"));
    // Only presence is checked, so the wording of the message may change.
    EXPECT_FALSE(f[QStringLiteral("message")].toString().isEmpty());

    // Only the user code changes. The three installation codes and the other user-row values from
    // the earlier set stay in the file.
    ASSERT_EQ(box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("1"),
                          QStringLiteral("CDSet_Utenti[2]._Codice=482915")})
                  .code,
              0);
    r = box.qorctl({QStringLiteral("check"), QStringLiteral("--installation"), QStringLiteral("1")});
    EXPECT_EQ(r.code, 0) << qPrintable(r.out);
    // A clean run prints nothing at all, with no header and no empty list, so scripts can rely on
    // the exit status alone.
    EXPECT_EQ(r.out, QString());
}

// What one site changed from the factory values, carried to another with set --from; codes only when
// asked for.
TEST(QorctlCheckE2e, ChangedValuesCarryToAnotherInstallation)
{
    Sandbox box;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);
    ASSERT_EQ(box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("1"),
                          QStringLiteral("_NomeCliente=Sodyba"), QStringLiteral("CDSet_Utenti[2]._Nome=JONAS"),
                          QStringLiteral("CDSet_ParVari[1]._TempoSirena=60"), QStringLiteral("_PswInstallatore=482915")})
                  .code,
              0);
    RunResult r = box.qorctl({QStringLiteral("get"), QStringLiteral("--installation"), QStringLiteral("1"),
                              QStringLiteral("--changed")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("_NomeCliente=Sodyba\nCDSet_Utenti[2]._Nome=JONAS\nCDSet_ParVari[1]._TempoSirena=60\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("--show-codes"))) << "the code left out is said";

    r = box.qorctl({QStringLiteral("get"), QStringLiteral("--installation"), QStringLiteral("1"), QStringLiteral("--changed"),
                    QStringLiteral("--show-codes")});
    const QString file = box.path(QStringLiteral("site.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("# carried from site 1\n\n" + r.out.toUtf8());
    }
    r = box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("2"), QStringLiteral("--from"), file});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const RunResult a = box.qorctl({QStringLiteral("get"), QStringLiteral("--installation"), QStringLiteral("1"),
                                    QStringLiteral("--changed"), QStringLiteral("--show-codes"), QStringLiteral("--json")});
    const RunResult b = box.qorctl({QStringLiteral("get"), QStringLiteral("--installation"), QStringLiteral("2"),
                                    QStringLiteral("--changed"), QStringLiteral("--show-codes"), QStringLiteral("--json")});
    EXPECT_EQ(a.out, b.out);
    EXPECT_TRUE(a.out.contains(QStringLiteral("\"_PswInstallatore\": \"482915\""))) << qPrintable(a.out);

    // A bad line changes nothing.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("CDSet_ParVari[1]._TempoSirena=kelios\n");
    }
    r = box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("2"), QStringLiteral("--from"), file});
    EXPECT_EQ(r.code, 2);
}
