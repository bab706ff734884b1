/*
 * Wires the File menu's two report items to the configuration report. Each item first gets the
 * options from askReportOptions, which returns nothing only when no installation row is current.
 * The print item then renders the report document into a print preview, and the PDF item writes it
 * to a path the user picks. The firmware and hardware versions in the options are split from the
 * status bar's version pane. The preview's paint callback and the caller share the document
 * through a shared_ptr.
 */
#include "editor/ReportActions.h"

#include "data/Database.h"
#include "data/Table.h"
#include "editor/BoundControls.h"
#include "editor/Messages.h"
#include "editor/TForm6.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>

namespace qor {

namespace {

// The status bar pane holding "Ver. FW: .. HW: .." once a panel has answered.
constexpr int kVersionPane = 2;

// Builds the default path in the current directory. Each run of characters other than ASCII
// letters, digits, underscore and hyphen becomes one underscore, so client "Jonas Petr" with _ID 7
// gives "Jonas_Petr_7.pdf". A name that is empty after trimming gives "ataskaita_7.pdf".
QString suggestedFileName(TForm6& form)
{
    Table& m = form.database().master();
    QString name = m.currentValue(u"_NomeCliente").toString().trimmed();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("ataskaita");
    return QDir::current().filePath(
        QStringLiteral("%1_%2.pdf").arg(name, m.currentValue(u"_ID").toString()));
}

} // namespace

std::optional<ReportOptions> askReportOptions(TForm6& form)
{
    // With no current row there is nothing to report, so neither question is asked.
    if (form.database().master().current() < 0)
        return std::nullopt;
    form.commitEditing();
    ReportOptions options;
    splitVersionLine(form.statusText(kVersionPane), &options.firmware, &options.hardware);
    options.showCodes = askYesNo(&form, QStringLiteral("Rodyti vartotoju ir inzinieriaus kodus ataskaitoje?"));
    options.withLog = askYesNo(&form, QStringLiteral("Itraukti ivykiu zurnala i ataskaita?"));
    return options;
}

std::unique_ptr<QPrintPreviewDialog> makeReportPreview(TForm6& form, QPrinter& printer,
                                                       std::shared_ptr<QTextDocument> document)
{
    // The window is the Qt parent, but the unique_ptr owns the dialog and deletes it when it is
    // dropped.
    auto preview = std::make_unique<QPrintPreviewDialog>(&printer, &form);
    preview->setObjectName(QStringLiteral("ReportPreview"));
    preview->setWindowTitle(QStringLiteral("Spausdinti"));
    preview->resize(900, 700);
    // The lambda keeps its own copy of the shared_ptr, so the document lives as long as the
    // connection and is painted again on every paint request.
    QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
                     [document](QPrinter* p) { document->print(p); });
    return preview;
}

void printReport(TForm6& form)
{
    const std::optional<ReportOptions> options = askReportOptions(form);
    if (!options)
        return;
    std::shared_ptr<QTextDocument> document = reportDocument(form.database(), *options);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    printer.setDocName(document->metaInformation(QTextDocument::DocumentTitle));
    // exec blocks until the preview closes. The temporary unique_ptr then deletes the dialog while
    // the printer it points at still exists.
    makeReportPreview(form, printer, document)->exec();
}

void saveReportPdf(TForm6& form)
{
    const std::optional<ReportOptions> options = askReportOptions(form);
    if (!options)
        return;
    QString path = prompter().saveFileName(&form, QStringLiteral("Isaugoti PDF"), suggestedFileName(form),
                                           QStringLiteral("PDF (*.pdf)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // The extension is added whenever the suffix is not pdf in any case, so "report.txt" becomes
    // "report.txt.pdf" and "a.PDF" is kept as it is.
    if (QFileInfo(path).suffix().toLower() != u"pdf")
        path += QStringLiteral(".pdf");
    QString error;
    if (!writeReport(form.database(), *options, path, &error))
        showWarning(&form, error);
}

void installReportActions(TForm6& form)
{
    const struct { const char* name; const char* text; void (*run)(TForm6&); } items[] = {
        {"Print1", "Spausdinti...", printReport},
        {"PrintSetup1", "Isaugoti PDF...", saveReportPdf},
    };
    for (const auto& item : items) {
        // The items are looked up by object name, and a missing one is skipped.
        auto* a = form.findChild<QAction*>(QString::fromLatin1(item.name));
        if (!a)
            continue;
        a->setText(QString::fromLatin1(item.text));
        a->setToolTip(a->text());
        a->setVisible(true);
        QObject::connect(a, &QAction::triggered, &form, [&form, run = item.run] { run(form); });
    }
    // Only the print item gets the platform's standard print shortcut.
    if (QAction* print = form.findChild<QAction*>(QStringLiteral("Print1")))
        print->setShortcut(QKeySequence::Print);
}

} // namespace qor
