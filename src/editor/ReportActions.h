#pragma once
// The File menu's print items: "Spausdinti..." shows the configuration report in a print preview
// (whose print button opens the print dialog), "Isaugoti PDF..." writes it to a PDF file. Both ask
// first whether the codes are shown and whether the event log is included.

#include "report/ConfigurationReport.h"

#include <memory>
#include <optional>

class QPrinter;
class QPrintPreviewDialog;
class QTextDocument;

namespace qor {

class TForm6;

// Gives the two hidden items (Print1, PrintSetup1) their captions and actions and shows them.
void installReportActions(TForm6& form);

// The report options of the open installation with the panel's versions from the status bar; asks
// about codes and the event log. Nothing when the user cancelled.
std::optional<ReportOptions> askReportOptions(TForm6& form);

// The preview of the document on the printer, owned by the caller.
std::unique_ptr<QPrintPreviewDialog> makeReportPreview(TForm6& form, QPrinter& printer,
                                                       std::shared_ptr<QTextDocument> document);

// "Spausdinti..." and "Isaugoti PDF..." as the menu runs them.
void printReport(TForm6& form);
void saveReportPdf(TForm6& form);

} // namespace qor
