#include "E2eSupport.h"

#include "data/Database.h"
#include "data/DatabaseFile.h"

#include <QDir>
#include <QElapsedTimer>

namespace qor::e2e {

QString binaryPath(const QString& name)
{
    QString dir = qEnvironmentVariable("QOR_BIN_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(QOR_TEST_BINARY_DIR);
    return QDir(dir).filePath(name);
}

Sandbox::Sandbox() : env_(QProcessEnvironment::systemEnvironment())
{
    env_.insert(QStringLiteral("HOME"), dir_.path());
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env_.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
    env_.insert(QStringLiteral("QOR_PASSWORD"), QStringLiteral("ploma"));
    env_.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qor.*.debug=false"));
}

RunResult Sandbox::qorctl(const QStringList& args, int timeoutMs) const
{
    return qorctlRaw(QStringList{QStringLiteral("--db"), dbPath()} + args, timeoutMs);
}

RunResult Sandbox::qorctlRaw(const QStringList& args, int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(env_);
    p.setWorkingDirectory(dir_.path());
    p.start(binaryPath(QStringLiteral("qorctl")), args);
    RunResult r;
    if (!p.waitForStarted(10000))
        return r;
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

SimProcess::SimProcess(const Sandbox& box, const QStringList& args)
{
    proc_.setProcessEnvironment(box.environment());
    proc_.start(binaryPath(QStringLiteral("panel-sim")), args);
    if (!proc_.waitForStarted(10000)) {
        error_ = proc_.errorString();
        return;
    }
    QElapsedTimer t;
    t.start();
    QByteArray line;
    while (!line.contains('\n') && t.elapsed() < 10000) {
        if (!proc_.waitForReadyRead(1000) && proc_.state() != QProcess::Running)
            break;
        line += proc_.readAllStandardOutput();
    }
    const QString first = QString::fromUtf8(line).section(u'\n', 0, 0).trimmed();
    if (first.startsWith(QLatin1String("PTY ")))
        pty_ = first.mid(4);
    else
        error_ = first + QString::fromUtf8(proc_.readAllStandardError());
}

SimProcess::~SimProcess()
{
    if (proc_.state() != QProcess::NotRunning) {
        proc_.terminate();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }
}

namespace {

QString valueText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("<null>");
    return v.toString();
}

void walk(Table& t, const QString& path, const QSet<QString>& skip, QStringList& out)
{
    for (int pos = 0; pos < t.count(); ++pos) {
        t.setCurrent(pos);
        const QString rowPath = path + t.name() + u'[' + QString::number(pos) + u']';
        const auto& fields = t.def().fields;
        for (int f = 0; f < int(fields.size()); ++f) {
            const FieldDef& def = fields[size_t(f)];
            if (def.type == FieldType::Nested || skip.contains(t.name() + u'.' + def.name))
                continue;
            out << rowPath + u' ' + def.name + u'=' + valueText(t.value(pos, f));
        }
        for (Table* child : t.children())
            walk(*child, rowPath + u'/', skip, out);
    }
}

} // namespace

QStringList installationSnapshot(const QString& dbPath, int installationId, const QSet<QString>& skip)
{
    Database db;
    DatabaseFile file;
    if (!file.open(dbPath) || !file.loadMaster(db))
        return {};
    Table& m = db.master();
    const int pos = m.findById(installationId);
    if (pos < 0 || !file.openInstallation(db, pos))
        return {};
    QStringList out;
    const auto& fields = m.def().fields;
    for (int f = 0; f < int(fields.size()); ++f) {
        const FieldDef& def = fields[size_t(f)];
        if (def.type != FieldType::Nested && !skip.contains(m.name() + u'.' + def.name))
            out << m.name() + u' ' + def.name + u'=' + valueText(m.value(pos, f));
    }
    for (Table* child : m.children())
        walk(*child, QString(), skip, out);
    return out;
}

QStringList snapshotDifferences(const QStringList& a, const QStringList& b, int maxShown)
{
    QStringList diffs;
    const int n = int(std::max(a.size(), b.size()));
    for (int i = 0; i < n && diffs.size() < maxShown; ++i) {
        const QString la = i < a.size() ? a[i] : QStringLiteral("<missing>");
        const QString lb = i < b.size() ? b[i] : QStringLiteral("<missing>");
        if (la != lb)
            diffs << la + QStringLiteral("  <>  ") + lb;
    }
    return diffs;
}

} // namespace qor::e2e
