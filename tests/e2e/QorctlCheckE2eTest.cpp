// qorctl check as scripts use it: the exit status says whether anything was found, the lines and the
// JSON objects name rule, place and reason, and codes stay out of both.

#include "E2eSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace qor::e2e;

TEST(QorctlCheckE2e, FindingsGiveExitThreeAndCleanProgrammingExitZero)
{
    Sandbox box;
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("7")}).out,
              QStringLiteral("1\n"));
    // A new installation still has the factory codes.
    RunResult r = box.qorctl({QStringLiteral("check"), QStringLiteral("--installation"), QStringLiteral("1")});
    EXPECT_EQ(r.code, 3) << qPrintable(r.err);
    const QStringList lines = r.out.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << qPrintable(r.out);
    EXPECT_EQ(lines[0].section(u'\t', 0, 2),
              QStringLiteral("klaida\tfactory-code\tCDSet_Vardex._PswInstallatore"));
    EXPECT_FALSE(r.out.contains(QStringLiteral("591846"))) << "a code in the output";

    ASSERT_EQ(box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("1"),
                          QStringLiteral("_PswInstallatore=591803"), QStringLiteral("_PswTeleGestione=830264"),
                          QStringLiteral("_PswReset=740152"), QStringLiteral("CDSet_Utenti[2]._TipolUtenti=Savinikas"),
                          QStringLiteral("CDSet_Utenti[2]._Pz1=1"), QStringLiteral("CDSet_Utenti[2]._Codice=591803")})
                  .code,
              0);
    r = box.qorctl({QStringLiteral("check"), QStringLiteral("--installation"), QStringLiteral("1"),
                    QStringLiteral("--json")});
    EXPECT_EQ(r.code, 3);
    const QJsonArray found = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(found.size(), 1) << qPrintable(r.out);
    const QJsonObject f = found[0].toObject();
    EXPECT_EQ(f[QStringLiteral("rule")].toString(), QStringLiteral("weak-code"));
    EXPECT_EQ(f[QStringLiteral("severity")].toString(), QStringLiteral("ispejimas"));
    EXPECT_EQ(f[QStringLiteral("table")].toString(), QStringLiteral("CDSet_Utenti"));
    EXPECT_EQ(f[QStringLiteral("row")].toInt(), 2);
    EXPECT_EQ(f[QStringLiteral("field")].toString(), QStringLiteral("_Codice"));
    EXPECT_EQ(f[QStringLiteral("caption")].toString(), QStringLiteral("KODAS"));
    EXPECT_EQ(f[QStringLiteral("page")].toString(), QStringLiteral("VARTOTOJAI"));
    EXPECT_FALSE(f[QStringLiteral("message")].toString().isEmpty());

    ASSERT_EQ(box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("1"),
                          QStringLiteral("CDSet_Utenti[2]._Codice=482915")})
                  .code,
              0);
    r = box.qorctl({QStringLiteral("check"), QStringLiteral("--installation"), QStringLiteral("1")});
    EXPECT_EQ(r.code, 0) << qPrintable(r.out);
    EXPECT_EQ(r.out, QString());
}
