// The programming check's time on a new installation of each model with findings in it (two users with
// one code, inputs in no partition, a phone called without a number), so that every rule walks its
// rows. Goal: well under 50 ms, so that it can run on every edit and before every send.
//
//   bench_check [RUNS]

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/ProgrammingCheck.h"
#include "data/Table.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 50;
    for (int model = 1; model <= 7; ++model) {
        qor::Database db;
        qor::Table& m = db.master();
        m.setValue(m.append(), u"_ID", 1);
        m.setValue(0, u"_TipoCentrale", qor::modelText(model));
        qor::AddDataSet(db, model);
        qor::Table& users = db.table(u"CDSet_Utenti");
        for (int pos = 0; pos < users.count(); ++pos) {
            users.setValue(pos, u"_TipolUtenti", QStringLiteral("Savinikas"));
            users.setValue(pos, u"_Codice", QStringLiteral("482915"));
        }
        qor::Table& inputs = db.table(u"CDSet_Ingressi");
        for (int pos = 0; pos < inputs.count(); ++pos) {
            inputs.setValue(pos, u"_TipoIngresso", QStringLiteral("1B-1K"));
            inputs.setValue(pos, u"_TipoChiamataTel1", QStringLiteral("SMS"));
        }
        qor::checkProgramming(db); // the factory codes of the model are found once
        std::vector<double> ms;
        qsizetype findings = 0;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            findings = qor::checkProgramming(db).size();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        std::printf("model %d (%-16s): %4lld findings, check %.2f / %.2f / %.2f ms (min / median / max of %d)\n",
                    model, qPrintable(qor::modelText(model)), static_cast<long long>(findings), ms.front(),
                    ms[ms.size() / 2], ms.back(), runs);
    }
    return 0;
}
