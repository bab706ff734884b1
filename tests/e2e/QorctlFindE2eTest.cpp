// qorctl find as scripts use it: one line per installation with where the value is, JSON with the rows,
// exit 0 found and 3 none, and fields that cannot be searched (codes) refused with exit 2.

#include "E2eSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace qor::e2e;

// Three installations with models 3, 7 and 3; installation 2 keeps its defaults and must match
// nothing.
TEST(QorctlFindE2e, FindsInstallationsByAnyFieldsValue)
{
    Sandbox box;
    for (const char* model : {"3", "7", "3"})
        ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QString::fromLatin1(model)}).code, 0);
    ASSERT_EQ(box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("1"),
                          QStringLiteral("_NomeCliente=Sodyba"), QStringLiteral("CDSet_Phone[3]._Tel=0123456789")})
                  .code,
              0);
    ASSERT_EQ(box.qorctl({QStringLiteral("set"), QStringLiteral("--installation"), QStringLiteral("3"),
                          QStringLiteral("_NomeCliente=Sandelis"), QStringLiteral("_TelTelegestione=(+37) 061234567"),
                          QStringLiteral("CDSet_Phone[1]._Tel=0123456789"), QStringLiteral("CDSet_Phone[8]._Tel=0123456789")})
                  .code,
              0);

    // A field given without a row index is searched in every row of that table; each line holds
    // the ID, the name and the matching paths joined by ", " in row order.
    RunResult r = box.qorctl({QStringLiteral("find"), QStringLiteral("CDSet_Phone._Tel=0123456789")});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("1\tSodyba\tCDSet_Phone[3]._Tel\n3\tSandelis\tCDSet_Phone[1]._Tel, CDSet_Phone[8]._Tel\n"));

    // The value, with its spaces, sign and parentheses, must match exactly; --json gives each
    // site's _ID, _NomeCliente and "matches" with path and value.
    r = box.qorctl({QStringLiteral("find"), QStringLiteral("_TelTelegestione=(+37) 061234567"), QStringLiteral("--json")});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    const QJsonArray found = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(found.size(), 1) << qPrintable(r.out);
    const QJsonObject site = found[0].toObject();
    EXPECT_EQ(site[QStringLiteral("_ID")].toInt(), 3);
    EXPECT_EQ(site[QStringLiteral("_NomeCliente")].toString(), QStringLiteral("Sandelis"));
    const QJsonObject match = site[QStringLiteral("matches")].toArray().at(0).toObject();
    EXPECT_EQ(match[QStringLiteral("path")].toString(), QStringLiteral("_TelTelegestione"));
    EXPECT_EQ(match[QStringLiteral("value")].toString(), QStringLiteral("(+37) 061234567"));

    // Nothing found: exit 3, nothing printed ("[]" with --json).
    r = box.qorctl({QStringLiteral("find"), QStringLiteral("_NomeCliente=Nera tokio")});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, QString());
    r = box.qorctl({QStringLiteral("find"), QStringLiteral("_NomeCliente=Nera tokio"), QStringLiteral("--json")});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("[]"));
}

TEST(QorctlFindE2e, WhatCannotBeSearchedIsRefusedWithExitTwo)
{
    Sandbox box;
    ASSERT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")}).code, 0);
    // Each case pairs arguments with a phrase the error must contain: a code field, an unknown
    // table, too few or too many assignments, and a value that is not a whole number.
    const struct {
        QStringList args;
        const char* said;
    } cases[] = {
        {{QStringLiteral("find"), QStringLiteral("_PswInstallatore=000000")}, "codes are never searched"},
        {{QStringLiteral("find"), QStringLiteral("CDSet_Nothing._Tel=1")}, "unknown field"},
        {{QStringLiteral("find")}, "find takes one FIELD=VALUE"},
        {{QStringLiteral("find"), QStringLiteral("_NomeCliente=a"), QStringLiteral("_ID=1")}, "find takes one FIELD=VALUE"},
        {{QStringLiteral("find"), QStringLiteral("_IDCentrale=x")}, "not a whole number"},
    };
    // Every refusal must give exit 2 and print nothing on stdout.
    for (const auto& c : cases) {
        const RunResult r = box.qorctl(c.args);
        EXPECT_EQ(r.code, 2) << qPrintable(c.args.join(u' '));
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.said))) << qPrintable(r.err);
        EXPECT_EQ(r.out, QString());
    }
}
