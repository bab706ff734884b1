// The configuration report of a new model-3 installation (every page's section; with the event log
// filled to 1,001 rows for the second figure). Measures, each the median of a few runs: the HTML,
// the document's layout without pages, and the whole PDF; prints the PDF's size.
// Goal: the PDF of a new model-3 installation in under 2 s.
//
// usage: bench_report [RUNS] [COPY.pdf]   (default 5 runs; the last PDF, with the log, copied to COPY.pdf)

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Table.h"
#include "data/TransferFlags.h"
#include "report/ConfigurationReport.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qor;

namespace
{

double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void fillLog(Database& db, int rows)
{
    Table& log = db.table(u"CDSet_Log");
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    for (int i = 1; i <= rows; ++i) {
        const int pos = log.appendWithId(i);
        log.setRaw(pos, log.fieldIndex(u"_Categoria1"), QStringLiteral("ALIARMAS"));
        log.setRaw(pos, log.fieldIndex(u"_IDEvento1"), QStringLiteral("ZONOS ALIARMAS"));
        log.setRaw(pos, log.fieldIndex(u"_Arg1"), QStringLiteral("ZONA %1").arg(i % 64 + 1));
        log.setRaw(pos, log.fieldIndex(u"_DataOra1"), start.addSecs(600LL * i));
    }
}

void measure(const char* what, Database& db, const ReportOptions& options, int runs, const QString& dir)
{
    const QString path = dir + QStringLiteral("/report.pdf");
    QString error;
    const double html = medianMs(runs, [&] { (void)reportHtml(db, options); });
    const double layout = medianMs(runs, [&] { (void)reportDocument(db, options)->size(); });
    const double pdf = medianMs(runs, [&] {
        if (!writeReport(db, options, path, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    });
    std::printf("%-34s html %7.1f ms  layout %7.1f ms  pdf %7.1f ms  %6.1f KiB\n", what, html, layout, pdf,
                QFileInfo(path).size() / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;

    Database db;
    TransferFlags flags;
    FieldRules rules(db, flags);
    Table& m = db.master();
    const int pos = m.append();
    m.setValue(pos, u"_ID", 1);
    m.setValue(pos, u"_TipoCentrale", modelText(3));
    if (!AddDataSet(db, 3)) {
        std::fprintf(stderr, "no installation\n");
        return 1;
    }
    measure("model 3, new installation", db, {}, runs, dir.path());
    fillLog(db, 1001);
    ReportOptions withLog;
    withLog.withLog = true;
    measure("model 3, 1,001 events, --with-log", db, withLog, runs, dir.path());
    if (argc > 2) {
        QFile::remove(QString::fromLocal8Bit(argv[2]));
        QFile::copy(dir.filePath(QStringLiteral("report.pdf")), QString::fromLocal8Bit(argv[2]));
    }
    return 0;
}
