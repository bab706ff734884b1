// qorctl's templates round the database: a template saved from one installation is listed, makes a new
// installation with the reusable values and none of the site's, and applied to another installation
// gives it those values while its own codes and numbers stay.

#include "E2eSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace qor::e2e;

namespace {

// Every installation-scoped command takes this option followed by the id as its own argument.
const QString kId = QStringLiteral("--installation");

// Each test gets its own Sandbox, so installation ids always start again from 1.
class QorctlTemplate : public ::testing::Test {
protected:
    // The failure is non-fatal and carries the command line and stderr. The result is still
    // returned so callers can read stdout whatever the exit code.
    RunResult run(const QStringList& args)
    {
        const RunResult r = box.qorctl(args);
        EXPECT_EQ(r.code, 0) << qPrintable(args.join(u' ') + u'\n' + r.err);
        return r;
    }
    // Prefixes "get --installation id". As the expectations show, one field prints its bare value,
    // and several print "field=value" lines joined by newlines.
    QString get(int id, const QStringList& fields)
    {
        return run(QStringList{QStringLiteral("get"), kId, QString::number(id)} + fields).out.trimmed();
    }
    Sandbox box;
};

TEST_F(QorctlTemplate, SaveListNewAndApplyRoundTheDatabase)
{
    // A proven site: its inputs, siren and users' rights, and its own client, code and phone number.
    ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--name"),
                   QStringLiteral("Parduotuve 1")})
                  .out.trimmed(),
              QStringLiteral("1"));
    // Mixes values a template should carry (input name, siren time) with site-specific ones (user
    // code, phone number, installer code).
    run({QStringLiteral("set"), kId, QStringLiteral("1"), QStringLiteral("CDSet_Ingressi[1]._Nome=DURYS"),
         QStringLiteral("CDSet_ParVari[1]._TempoSirena=120"), QStringLiteral("CDSet_Utenti[1]._Codice=111111"),
         QStringLiteral("CDSet_Phone[1]._Tel=861234567"), QStringLiteral("_PswInstallatore=123456")});
    // The template name is what the list, "new --template" and "apply" later refer to.
    run({QStringLiteral("template"), QStringLiteral("save"), kId, QStringLiteral("1"), QStringLiteral("--name"),
         QStringLiteral("Parduotuves")});

    const RunResult list = run({QStringLiteral("template"), QStringLiteral("list"), QStringLiteral("--json")});
    const QJsonArray templates = QJsonDocument::fromJson(list.out.toUtf8()).array();
    ASSERT_EQ(templates.size(), 1) << qPrintable(list.out);
    const QJsonObject t = templates.first().toObject();
    EXPECT_EQ(t[QStringLiteral("name")].toString(), QStringLiteral("Parduotuves"));
    EXPECT_EQ(t[QStringLiteral("model")].toInt(), 3);
    // "values" is a count of stored values, not the values themselves.
    EXPECT_GE(t[QStringLiteral("values")].toInt(), 2) << "at least the input's name and the siren time";
    EXPECT_FALSE(t[QStringLiteral("savedBy")].toString().isEmpty());

    // From the template and from the installation: the same reusable values, the site's left at defaults.
    const RunResult fresh = run({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")});
    // The site-specific fields as a brand-new model-3 installation has them. --show-codes makes
    // codes compare in clear, not as equal masks.
    const QString defaults =
        get(fresh.out.trimmed().toInt(), {QStringLiteral("_NomeCliente"), QStringLiteral("_PswInstallatore"),
                                          QStringLiteral("CDSet_Phone[1]._Tel"), QStringLiteral("--show-codes")});
    // Both starts must give the same result: from the saved template, or straight from
    // installation 1.
    for (const QStringList& from : {QStringList{QStringLiteral("--template"), QStringLiteral("Parduotuves")},
                                    QStringList{QStringLiteral("--from"), QStringLiteral("1")}}) {
        SCOPED_TRACE(qPrintable(from.join(u' ')));
        // No --model is given; the model comes from the template or the source installation.
        const RunResult made = run(QStringList{QStringLiteral("new")} + from);
        const int id = made.out.trimmed().toInt();
        // Ids 1 and 2 already exist, so the first pass makes 3 and the second 4.
        ASSERT_GT(id, 2);
        EXPECT_EQ(get(id, {QStringLiteral("CDSet_Ingressi[1]._Nome"), QStringLiteral("CDSet_ParVari[1]._TempoSirena")}),
                  QStringLiteral("CDSet_Ingressi[1]._Nome=DURYS\nCDSet_ParVari[1]._TempoSirena=120"));
        // The client name, installer code and phone number stay at their defaults instead of being
        // copied from installation 1.
        EXPECT_EQ(get(id, {QStringLiteral("_NomeCliente"), QStringLiteral("_PswInstallatore"),
                           QStringLiteral("CDSet_Phone[1]._Tel"), QStringLiteral("--show-codes")}),
                  defaults);
        // User 1's code is the fresh default, not 111111.
        EXPECT_EQ(get(id, {QStringLiteral("CDSet_Utenti[1]._Codice"), QStringLiteral("--show-codes")}),
                  get(fresh.out.trimmed().toInt(), {QStringLiteral("CDSet_Utenti[1]._Codice"), QStringLiteral("--show-codes")}));
    }

    // Applied to the plain installation: the template's values, its own code and number kept, saved.
    run({QStringLiteral("set"), kId, fresh.out.trimmed(), QStringLiteral("CDSet_Phone[1]._Tel=869999999"),
         QStringLiteral("CDSet_Ingressi[4]._Nome=SANDELIS")});
    // Applied after the local edits, so the result shows which of them survive.
    run({QStringLiteral("template"), QStringLiteral("apply"), kId, fresh.out.trimmed(), QStringLiteral("--name"),
         QStringLiteral("Parduotuves")});
    const int id = fresh.out.trimmed().toInt();
    // Input 4 is overwritten by the template's value, which is installation 1's unchanged default,
    // so SANDELIS is lost. The phone number set just before is kept.
    EXPECT_EQ(get(id, {QStringLiteral("CDSet_Ingressi[1]._Nome"), QStringLiteral("CDSet_Ingressi[4]._Nome"),
                       QStringLiteral("CDSet_ParVari[1]._TempoSirena"), QStringLiteral("CDSet_Phone[1]._Tel")}),
              QStringLiteral("CDSet_Ingressi[1]._Nome=DURYS\nCDSet_Ingressi[4]._Nome=%1\nCDSet_ParVari[1]._TempoSirena=120\n"
                             "CDSet_Phone[1]._Tel=869999999")
                  .arg(get(1, {QStringLiteral("CDSet_Ingressi[4]._Nome")})));
}

// Each refused command must exit 2 with a "qorctl: " message and leave the database as it was.
TEST_F(QorctlTemplate, WrongUseChangesNothing)
{
    // Only a new installation of a model starts a database file; one from nothing makes none.
    EXPECT_EQ(box.qorctl({QStringLiteral("new"), QStringLiteral("--from"), QStringLiteral("1")}).code, 2);
    // The failing "new --from" must not even create the database file.
    EXPECT_FALSE(QFileInfo::exists(box.dbPath()));
    // Installation 1 is model 3; the next line makes installation 2, model 5, so a model-3
    // template cannot fit it.
    run({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3")});
    run({QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("5")});
    run({QStringLiteral("template"), QStringLiteral("save"), kId, QStringLiteral("1"), QStringLiteral("--name"),
         QStringLiteral("Trecias")});
    // Snapshot of installation 2 taken before the refused commands, compared again at the end.
    const QStringList before = installationSnapshot(box.dbPath(), 2);
    const struct {
        const char* what;
        QStringList args;
    } cases[] = {
        {"another model's template", {QStringLiteral("template"), QStringLiteral("apply"), kId, QStringLiteral("2"),
                                      QStringLiteral("--name"), QStringLiteral("Trecias")}},
        {"no such template", {QStringLiteral("template"), QStringLiteral("apply"), kId, QStringLiteral("2"),
                              QStringLiteral("--name"), QStringLiteral("Nera")}},
        {"no name", {QStringLiteral("template"), QStringLiteral("save"), kId, QStringLiteral("2")}},
        {"no such action", {QStringLiteral("template"), QStringLiteral("delete")}},
        {"two starts for new", {QStringLiteral("new"), QStringLiteral("--model"), QStringLiteral("3"),
                                QStringLiteral("--from"), QStringLiteral("1")}},
        {"no such installation", {QStringLiteral("new"), QStringLiteral("--from"), QStringLiteral("9")}},
    };
    // SCOPED_TRACE names the case, since all cases share the same assertions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = box.qorctl(c.args);
        EXPECT_EQ(r.code, 2) << qPrintable(r.err);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("qorctl: "))) << qPrintable(r.err);
    }
    EXPECT_EQ(installationSnapshot(box.dbPath(), 2), before);
    // Still two installations: neither refused "new" case created one.
    EXPECT_EQ(run({QStringLiteral("list")}).out.trimmed().split(u'\n').size(), 2);
}

} // namespace
