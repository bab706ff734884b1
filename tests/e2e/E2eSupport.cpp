#include "E2eSupport.h"

#include "common/ProgramPath.h"

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "data/FieldRules.h"
#include "data/TransferFlags.h"

#include <QDir>
#include <QElapsedTimer>

namespace qor::e2e {

QString binaryPath(const QString& name)
{
    return qor::testing::programPath(name);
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

std::unique_ptr<QProcess> Sandbox::startQorctl(const QStringList& args) const
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env_);
    p->setWorkingDirectory(dir_.path());
    p->start(binaryPath(QStringLiteral("qorctl")), QStringList{QStringLiteral("--db"), dbPath()} + args);
    if (!p->waitForStarted(10000))
        return nullptr;
    p->closeWriteChannel();
    return p;
}

void SimProcess::kill()
{
    if (port_)
        port_->remove();
    if (proc_.state() == QProcess::NotRunning)
        return;
    proc_.kill();
    proc_.waitForFinished(5000);
}

SimProcess::SimProcess(const Sandbox& box, const QStringList& args)
{
    proc_.setProcessEnvironment(box.environment());
    proc_.start(binaryPath(QStringLiteral("panel-sim")), args);
    if (!proc_.waitForStarted(10000)) {
        error_ = proc_.errorString();
        return;
    }
    // "PTY <path>", and "RELAY <port>" when a relay was asked for.
    const int wanted = args.contains(QStringLiteral("--relay-port")) ? 2 : 1;
    QElapsedTimer t;
    t.start();
    QByteArray text;
    while (text.count('\n') < wanted && t.elapsed() < 10000) {
        if (!proc_.waitForReadyRead(1000) && proc_.state() != QProcess::Running)
            break;
        text += proc_.readAllStandardOutput();
    }
    const QStringList got = QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    QString device;
    for (const QString& line : got) {
        if (line.startsWith(QLatin1String("PTY ")))
            device = line.mid(4).trimmed();
        else if (line.startsWith(QLatin1String("RELAY ")))
            relayPort_ = line.mid(6).trimmed().toUShort();
    }
    if (!device.isEmpty() && (wanted == 1 || relayPort_ != 0))
        port_ = std::make_unique<qor::testing::PrivatePortName>(device);
    if (!started())
        error_ = got.join(u' ') + QString::fromUtf8(proc_.readAllStandardError());
}

SimProcess::~SimProcess()
{
    if (port_)
        port_->remove();
    if (proc_.state() != QProcess::NotRunning) {
        proc_.terminate();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }
}

namespace {

// A text field without a value and an empty text mean the same to the user and to the panel (both
// go out as no characters), and so do a boolean without a value and false.
QString valueText(const FieldDef& f, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        if (f.type == FieldType::Text || f.type == FieldType::Memo)
            return QString();
        if (f.type == FieldType::Boolean)
            return QStringLiteral("false");
        return QStringLiteral("<null>");
    }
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
            out << rowPath + u' ' + def.name + u'=' + valueText(def, t.value(pos, f));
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
            out << m.name() + u' ' + def.name + u'=' + valueText(def, m.value(pos, f));
    }
    for (Table* child : m.children())
        walk(*child, QString(), skip, out);
    return out;
}

// Gives the installation values a panel keeps that differ from a new installation's defaults, so
// that reading them back into a new installation shows they travelled.
bool customiseInstallation(const QString& dbPath, int installationId)
{
    Database db;
    TransferFlags flags;
    FieldRules rules(db, flags);
    db.setRules(&rules);
    DatabaseFile file;
    bool ok = file.open(dbPath) && file.loadMaster(db);
    const int pos = ok ? db.master().findById(installationId) : -1;
    ok = ok && pos >= 0 && file.openInstallation(db, pos);
    if (ok) {
        ok = db.master().setValue(pos, u"_PswInstallatore", QStringLiteral("111111"), ChangeOrigin::User);
        // Inputs: the first message the panel says for each, and the entry time.
        Table& words = db.table(u"CDSet_Messaggi");
        Table& inputs = db.table(u"CDSet_Ingressi");
        for (int r = 0; r < inputs.count(); ++r) {
            const int word = 1 + r % 20; // message number v is message record v + 1
            ok = inputs.setValue(r, u"_IMsg1", word) && ok;
            ok = inputs.setValue(r, u"_Msg1", words.text(word, u"_Messaggio")) && ok;
            ok = inputs.setValue(r, u"_TimeInIngresso", 10 + r % 50) && ok;
        }
        Table& users = db.table(u"CDSet_Utenti");
        for (int r = 0; r < users.count(); ++r) {
            ok = users.setValue(r, u"_Nome", QStringLiteral("VART X%1").arg(r + 1), ChangeOrigin::User) && ok;
            ok = users.setValue(r, u"_Codice", QString::number(100000 + 7 * r), ChangeOrigin::User) && ok;
        }
        Table& phones = db.table(u"CDSet_Phone");
        for (int r = 0; r < phones.count(); ++r)
            ok = phones.setValue(r, u"_Tel", QStringLiteral("86123450%1").arg(r), ChangeOrigin::User) && ok;
    }
    ok = ok && file.save(db);
    db.setRules(nullptr);
    return ok;
}

// Values that a panel does not give back as they were written, and why.
QSet<QString> fieldsThatDoNotRoundTrip()
{
    return {
        // The register's own identity of the installation; never sent to a panel.
        QStringLiteral("CDSet_Vardex._ID"),
        QStringLiteral("CDSet_Vardex._NomeCliente"),
        // Wireless device type: the panel learns it when a device is enrolled; writing the type
        // step makes no exchange, so a panel never told of a device reads back type 0 ("----").
        QStringLiteral("CDSet_DeviceRadio._NomeDevice"),
        QStringLiteral("CDSet_DeviceRadio800._Tipo"),
        // Signal, battery and supervision are what the panel measures: read only, written as zeros.
        QStringLiteral("CDSet_DeviceRadio._Segnale"),
        QStringLiteral("CDSet_DeviceRadio._Batt"),
        QStringLiteral("CDSet_DeviceRadio._Supervisione"),
        QStringLiteral("CDSet_DeviceRadio800._Segnale"),
        QStringLiteral("CDSet_DeviceRadio800._Batt"),
        // Device contacts left without a value in a new installation go out as 0 (no input) and
        // come back as 0.
        QStringLiteral("CDSet_DeviceRadio._In1"),
        QStringLiteral("CDSet_DeviceRadio._In2"),
        QStringLiteral("CDSet_DeviceRadio._In3"),
        QStringLiteral("CDSet_DeviceRadio._In4"),
        QStringLiteral("CDSet_DeviceRadio._In5"),
        QStringLiteral("CDSet_DeviceRadio800._In1"),
        QStringLiteral("CDSet_DeviceRadio800._In2"),
        QStringLiteral("CDSet_DeviceRadio800._In3"),
        QStringLiteral("CDSet_DeviceRadio800._In4"),
        QStringLiteral("CDSet_DeviceRadio800._In5"),
        // Display texts built from other fields: a new installation writes them in one form, a read
        // rebuilds them in another (name and messages joined by blanks); the panel holds only numbers.
        QStringLiteral("CDSet_Zone._Nome"),
        QStringLiteral("CDSet_ContactID_Eventi._Nome"),
        // Empty in a new installation, which is not a text of the reporting-format list: it goes out
        // as the list's default code and reads back as that code's text.
        QStringLiteral("CDSet_ContactID._FPT_Cod"),
    };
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
