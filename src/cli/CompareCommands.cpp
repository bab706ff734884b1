#include "cli/CompareCommands.h"

#include "cli/CliArgs.h"
#include "cli/ConsoleObserver.h"
#include "cli/TransferCommand.h"
#include "data/DatabaseFile.h"
#include "data/PanelImage.h"
#include "data/Settings.h"
#include "link/CloudConnector.h"
#include "link/LinkController.h"
#include "transfer/ChangeWriter.h"
#include "transfer/PanelComparer.h"
#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::cli {

namespace {

constexpr int kDefaultTimeoutMs = 170;
constexpr int kCloudConnectBoundMs = 30000;

// The link options are those of a transfer; the list and direction are the command's own.
std::optional<TransferRequest> linkRequest(const CliArgs& a, QString* error)
{
    CliArgs t = a;
    t.values.insert(QStringLiteral("type"), QString::number(ReadAllType));
    t.values.insert(QStringLiteral("direction"), QStringLiteral("read"));
    return transferRequest(t, error);
}

RowId currentInstallation(Database& db)
{
    const int pos = db.master().current();
    return pos < 0 ? 0 : db.master().rowId(pos);
}

// The link of a request, opened (serial) or connected (cloud). 0 when ready; else the exit status after
// a message.
class OpenLink {
public:
    int open(Database& db, Settings& settings, const TransferRequest& request)
    {
        QObject::connect(&link, &LinkController::userMessage, [](const QString& text) { printText(stderr, text); });
        link.setSerialTimeoutMs(request.timeoutMs.value_or(settings.baudRate(kDefaultTimeoutMs)));
        link.setCloudIntervalSeconds(request.intervalSeconds);
        if (!request.cloud) {
            if (!QFileInfo::exists(request.link))
                return bad(QStringLiteral("no such device: %1").arg(request.link));
            link.setChoice(request.link);
            QString error;
            if (!link.openSerialChoice(&error))
                return bad(QStringLiteral("%1: %2").arg(request.link, error));
            return kExitOk;
        }
        Table& m = db.master();
        const int pos = m.current();
        const QString id = m.text(pos, u"_Net_IDCode");
        const QString installer = m.text(pos, u"_PswInstallatore");
        const QString remote = m.text(pos, u"_PswTeleGestione");
        if (!CloudConnector::remoteDataComplete(id, installer, remote))
            return bad(CloudConnector::incompleteDataText());
        link.setChoice(LinkController::remoteEntry());
        connector = std::make_unique<CloudConnector>(link);
        connector->setEndpoint(CloudEndpoint{request.host, request.port, QString(), request.caFile});
        QObject::connect(connector.get(), &CloudConnector::userMessage,
                         [](const QString& text) { printText(stderr, text); });
        connector->connectRemote(id, installer, remote);
        if (!connector->waitFinished(kCloudConnectBoundMs))
            return kExitTransferFailed;
        return kExitOk;
    }
    ~OpenLink()
    {
        if (connector)
            link.endCloud();
    }

    LinkController link;
    std::unique_ptr<CloudConnector> connector;

private:
    static int bad(const QString& text)
    {
        printText(stderr, QStringLiteral("qorctl: ") + text);
        return kExitBadInput;
    }
};

QJsonValue jsonValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return differenceValueText(v);
}

} // namespace

bool checkCompareOptions(const CliArgs& a, QString* error)
{
    return linkRequest(a, error).has_value();
}

void storePanelImage(Database& db, DatabaseFile& file, const PanelImage& image, bool merge)
{
    const RowId installation = currentInstallation(db);
    PanelImage stored = merge ? file.loadPanelImage(installation) : image;
    if (merge)
        stored.merge(image);
    if (!file.savePanelImage(installation, stored))
        printText(stderr, QStringLiteral("qorctl: the panel image could not be stored: %1").arg(file.errorText()));
}

int runDiff(Database& db, DatabaseFile& file, Settings& settings, const CliArgs& a)
{
    QString error;
    const auto request = linkRequest(a, &error);
    if (!request)
        return kExitBadInput;
    OpenLink open;
    if (const int rc = open.open(db, settings, *request); rc != kExitOk)
        return rc == kExitBadInput ? kExitTransferFailed : rc;

    PanelComparer comparer(db, open.link);
    // Progress and the closing message go to stderr: stdout carries only the differences.
    ConsoleObserver observer(comparer.engine(), request->acceptModelMismatch, stderr, stderr);
    comparer.setObserver(&observer);
    QEventLoop loop;
    QObject::connect(&comparer, &PanelComparer::finished, &loop, &QEventLoop::quit);
    if (!comparer.start())
        return kExitTransferFailed;
    loop.exec();
    if (!comparer.succeeded())
        return kExitTransferFailed;
    storePanelImage(db, file, comparer.image());

    const QList<Difference>& diffs = comparer.differences();
    if (a.flags.contains(QStringLiteral("json"))) {
        QJsonArray list;
        for (const Difference& d : diffs)
            list.append(QJsonObject{{QStringLiteral("table"), d.tableName},
                                    {QStringLiteral("row"), d.rowLabel},
                                    {QStringLiteral("field"), d.fieldName},
                                    {QStringLiteral("file"), jsonValue(d.file)},
                                    {QStringLiteral("panel"), jsonValue(d.panel)}});
        printText(stdout, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    } else {
        for (const Difference& d : diffs)
            printText(stdout, d.line());
    }
    return diffs.isEmpty() ? kExitOk : kExitDiffers;
}

int runWriteChanges(Database& db, DatabaseFile& file, Settings& settings, const CliArgs& a)
{
    QString error;
    const auto request = linkRequest(a, &error);
    if (!request)
        return kExitBadInput;
    const PanelImage image = file.loadPanelImage(currentInstallation(db));
    OpenLink open;
    if (const int rc = open.open(db, settings, *request); rc != kExitOk)
        return rc == kExitBadInput ? kExitTransferFailed : rc;

    ChangeWriter writer(db, open.link);
    QObject::connect(&writer, &ChangeWriter::progressLine, [](const QString& line) { printText(stdout, line); });
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&writer, &ChangeWriter::finished, &loop, [&](bool done) {
        ok = done;
        loop.quit();
    });
    if (!writer.start(image)) {
        printText(stderr, writer.message());
        return kExitTransferFailed;
    }
    loop.exec();
    if (writer.imageChanged())
        storePanelImage(db, file, writer.image(), false);
    printText(ok ? stdout : stderr, writer.message());
    printText(stdout, QStringLiteral("blocks written: %1").arg(writer.blocksWritten()));
    return ok ? kExitOk : kExitTransferFailed;
}

} // namespace qor::cli
