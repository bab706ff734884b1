// Templates on an installation of each model whose inputs, outputs, users and areas all carry names and
// settings of their own: the time to take the template, its stored size, and the time to lay it over a new
// installation and to apply it to another one as one edit (field rules attached). Goals: a template of a
// few tens of kilobytes at most, and taking or applying one well under a second.
//
//   bench_templates [RUNS]

#include "data/Database.h"
#include "data/Edits.h"
#include "data/FieldRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Table.h"
#include "data/Templates.h"
#include "data/TransferFlags.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Site {
    explicit Site(int model)
    {
        qor::Table& m = db.master();
        m.setValue(m.append(), u"_ID", 1);
        m.setValue(0, u"_TipoCentrale", qor::modelText(model));
        qor::AddDataSet(db, model);
    }
    qor::Database db;
    qor::TransferFlags flags;
    qor::FieldRules rules{db, flags};
};

void nameEveryRow(qor::Database& db, const char16_t* table, const QString& prefix)
{
    qor::Table& t = db.table(table);
    for (int pos = 0; pos < t.count(); ++pos)
        t.setValue(pos, u"_Nome", QStringLiteral("%1 %2").arg(prefix).arg(pos + 1));
}

QString times(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return QString::asprintf("%.1f / %.1f / %.1f ms", ms.front(), ms[ms.size() / 2], ms.back());
}

std::vector<double> timed(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        prepare();
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 10;
    std::printf("min / median / max of %d runs\n", runs);
    for (int model = 1; model <= 7; ++model) {
        Site source(model);
        nameEveryRow(source.db, u"CDSet_Ingressi", QStringLiteral("ZONA"));
        nameEveryRow(source.db, u"CDSet_Uscite", QStringLiteral("ISVESTIS"));
        nameEveryRow(source.db, u"CDSet_Utenti", QStringLiteral("VART"));
        nameEveryRow(source.db, u"CDSet_Parziali", QStringLiteral("SRITIS"));
        qor::Table& inputs = source.db.table(u"CDSet_Ingressi");
        for (int pos = 0; pos < inputs.count(); ++pos) {
            inputs.setValue(pos, u"_TimeInIngresso", 45);
            inputs.setValue(pos, u"_TipoChiamataTel1", QStringLiteral("SMS"));
        }
        source.db.table(u"CDSet_ParVari").setValue(0, u"_TempoSirena", 120);

        qor::InstallationTemplate t;
        const auto take = timed(runs, [] {}, [&] { t = qor::templateOf(source.db, QStringLiteral("Biurai")); });
        const qsizetype bytes = qor::toRecord(t).values.size();

        std::unique_ptr<Site> fresh;
        const auto fill = timed(
            runs, [&] { fresh = std::make_unique<Site>(model); }, [&] { qor::fillFromTemplate(fresh->db, t, nullptr); });
        std::unique_ptr<Site> other;
        const auto apply = timed(
            runs, [&] { other = std::make_unique<Site>(model); }, [&] { qor::applyTemplate(other->db, t, nullptr); });
        std::printf("model %d (%-16s): %4lld values, %6lld bytes stored; take %s, new from it %s, apply %s\n", model,
                    qPrintable(qor::modelText(model)), static_cast<long long>(t.values.size()),
                    static_cast<long long>(bytes), qPrintable(times(take)), qPrintable(times(fill)),
                    qPrintable(times(apply)));
    }
    return 0;
}
