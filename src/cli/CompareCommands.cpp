/*
 * Implements the diff and write-changes commands and the storing of the panel image for each
 * installation. Both build a read-all transfer request from the command's link options, open the
 * link through RequestLink, and run a PanelComparer or a ChangeWriter inside a local event loop
 * until its finished signal. diff merges the image it read into the stored one, then prints the
 * differences as JSON or as tab-separated lines. write-changes loads the stored image first,
 * writes from it, and replaces the stored image only when the writer reports a change. Bad options
 * or a failed image store give kExitBadInput, link or transfer failures give kExitTransferFailed,
 * and differences found by diff give kExitDiffers.
 */
#include "cli/CompareCommands.h"

#include "cli/CliArgs.h"
#include "cli/ConsoleObserver.h"
#include "cli/ProgramTexts.h"
#include "cli/TransferCommand.h"
#include "data/DatabaseFile.h"
#include "data/PanelImage.h"
#include "link/LinkController.h"
#include "transfer/ChangeWriter.h"
#include "transfer/PanelComparer.h"
#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::cli {

namespace {

// The link options are those of a transfer; the list and direction are the command's own.
std::optional<TransferRequest> linkRequest(const CliArgs& a, QString* error)
{
    // The request is built from a copy, so the caller's arguments keep whatever type and direction
    // they held.
    CliArgs t = a;
    t.values.insert(QStringLiteral("type"), QString::number(transferListNumber(TransferList::ReadAll)));
    t.values.insert(QStringLiteral("direction"), QStringLiteral("read"));
    return transferRequest(t, error);
}

RowId currentInstallation(Database& db)
{
    // A negative cursor position gives RowId 0 instead of a row lookup.
    const int pos = db.master().current();
    return pos < 0 ? 0 : db.master().rowId(pos);
}

// masked: a code or password, shown as "******" (null stays null, as in the text lines).
QJsonValue jsonValue(const QVariant& v, bool masked)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    // An empty secret stays an empty string, so an unset code is not shown as set; any other
    // secret becomes the mask.
    if (masked)
        return differenceValueText(v).isEmpty() ? QJsonValue(QString()) : QJsonValue(secretMask());
    // Integers and booleans keep their JSON type; every other value becomes the same text the
    // plain output uses.
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return differenceValueText(v);
}

} // namespace

bool checkCompareOptions(const CliArgs& a, QString* error)
{
    // The request is built only to validate the options; nothing is opened.
    return linkRequest(a, error).has_value();
}

bool storePanelImage(Database& db, DatabaseFile& file, const PanelImage& image, bool merge)
{
    const RowId installation = currentInstallation(db);
    // Without merge, the new image replaces the stored one as it is.
    PanelImage stored = image;
    if (merge) {
        // Merged into an image that could not be read, the blocks kept so far would be lost.
        if (!file.loadPanelImage(installation, stored)) {
            printText(stderr, QStringLiteral("qorctl: the panel image could not be read: %1").arg(file.errorText()));
            return false;
        }
        stored.merge(image);
    }
    if (!file.savePanelImage(installation, stored)) {
        printText(stderr, QStringLiteral("qorctl: the panel image could not be stored: %1").arg(file.errorText()));
        return false;
    }
    return true;
}

int runDiff(Database& db, DatabaseFile& file, Settings& settings, const CliArgs& a)
{
    QString error;
    const auto request = linkRequest(a, &error);
    if (!request)
        return kExitBadInput;
    RequestLink open;
    // A bad-input status from opening is reported as a failed transfer; any other non-zero status
    // is returned unchanged.
    if (const int rc = open.open(db, settings, *request); rc != kExitOk)
        return rc == kExitBadInput ? kExitTransferFailed : rc;

    PanelComparer comparer(db, open.link());
    // Progress and the closing message go to stderr: stdout carries only the differences.
    ConsoleObserver observer(comparer.engine(), request->acceptModelMismatch, stderr, stderr);
    comparer.setObserver(&observer);
    // The connect comes before start so that the finished signal is caught by this loop.
    QEventLoop loop;
    QObject::connect(&comparer, &PanelComparer::finished, &loop, &QEventLoop::quit);
    if (!comparer.start())
        return kExitTransferFailed;
    loop.exec();
    if (!comparer.succeeded())
        return kExitTransferFailed;
    // The image is stored before anything is printed; a failed store still lets the differences
    // print and only changes the exit status.
    const bool stored = storePanelImage(db, file, comparer.image());

    const QList<Difference>& diffs = comparer.differences();
    const bool showCodes = a.flags.contains(QStringLiteral("show-codes"));
    if (a.flags.contains(QStringLiteral("json"))) {
        QJsonArray list;
        for (const Difference& d : diffs) {
            // Secret fields are masked unless show-codes is given.
            const bool mask = !showCodes && d.secret();
            list.append(QJsonObject{{QStringLiteral("table"), d.tableName},
                                    {QStringLiteral("row"), d.rowLabel},
                                    {QStringLiteral("field"), d.fieldName},
                                    {QStringLiteral("caption"), d.caption()},
                                    {QStringLiteral("page"), d.page()},
                                    {QStringLiteral("file"), jsonValue(d.file, mask)},
                                    {QStringLiteral("panel"), jsonValue(d.panel, mask)}});
        }
        printText(stdout, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    } else {
        // What the installer reads on the editor follows a tab, so the line before it stays as scripts read it.
        for (const Difference& d : diffs)
            printText(stdout, d.line(showCodes) + u'\t' + (d.page().isEmpty() ? QString() : d.page() + QStringLiteral(": "))
                                  + d.caption());
    }
    // A storage failure outranks differences: the status is 2 even when differences were printed.
    if (!stored)
        return kExitBadInput;
    // No differences gives 0; one or more gives kExitDiffers (3).
    return diffs.isEmpty() ? kExitOk : kExitDiffers;
}

int runWriteChanges(Database& db, DatabaseFile& file, Settings& settings, const CliArgs& a)
{
    QString error;
    const auto request = linkRequest(a, &error);
    if (!request)
        return kExitBadInput;
    // Without the stored image every block would look changed and be written again.
    PanelImage image;
    // A read failure stops the command before any link is opened.
    if (!file.loadPanelImage(currentInstallation(db), image)) {
        printText(stderr, QStringLiteral("qorctl: the panel image could not be read: %1").arg(file.errorText()));
        return kExitBadInput;
    }
    RequestLink open;
    if (const int rc = open.open(db, settings, *request); rc != kExitOk)
        return rc == kExitBadInput ? kExitTransferFailed : rc;

    ChangeWriter writer(db, open.link());
    QObject::connect(&writer, &ChangeWriter::progressLine, [](const QString& line) { printText(stdout, line); });
    QEventLoop loop;
    bool ok = false;
    // The lambda stores the writer's result in ok by reference before ending the loop.
    QObject::connect(&writer, &ChangeWriter::finished, &loop, [&](bool done) {
        ok = done;
        loop.quit();
    });
    // When start fails, nothing is stored and the writer's message goes out as a diagnostic.
    if (!writer.start(image)) {
        printDiagnostic(writer.message());
        return kExitTransferFailed;
    }
    loop.exec();
    // The image is replaced rather than merged, and only when the writer changed it; this runs
    // before ok is checked, so a failed write still stores a changed image.
    const bool stored = !writer.imageChanged() || storePanelImage(db, file, writer.image(), false);
    if (ok)
        printText(stdout, writer.message());
    else
        printDiagnostic(writer.message());
    // The block count is printed after both success and failure.
    printText(stdout, QStringLiteral("blocks written: %1").arg(writer.blocksWritten()));
    if (!ok)
        return kExitTransferFailed;
    // A failed transfer outranks storage; for example, a successful write whose image could not be
    // stored returns 2.
    return stored ? kExitOk : kExitBadInput;
}

} // namespace qor::cli
