#pragma once
// What the report tests share: a model's new installation in memory with the field rules, and the
// text of a PDF as pdftotext extracts it.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/Table.h"
#include "data/TransferFlags.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace qor::reporttest {

// The text of every page of the PDF, in reading order; empty when pdftotext fails.
inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForStarted(10000) || !p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page count pdfinfo reports; -1 when it fails.
inline int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForStarted(10000) || !p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// One installation of the model with its defaults, current, named "Bandymas".
class Installation {
public:
    explicit Installation(int model) : rules(db, flags)
    {
        Table& m = db.master();
        const int pos = m.append();
        m.setValue(pos, u"_ID", 7);
        m.setValue(pos, u"_TipoCentrale", modelText(model));
        ok = AddDataSet(db, model);
        m.setValue(m.current(), u"_NomeCliente", QStringLiteral("Bandymas"));
    }

    Table& table(const char16_t* name) { return db.table(name); }

    Database db;
    TransferFlags flags;
    FieldRules rules;
    bool ok = false;
};

} // namespace qor::reporttest
