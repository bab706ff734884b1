#pragma once
// The configuration report of the open installation: a header (customer, model, panel versions,
// installation, date, program version), then one section per editor page the model shows, in page
// order, as tables of what the installer reads on the page; the event log only on request.
//
// Made as HTML for QTextDocument, written as a PDF with QPdfWriter or as the HTML itself. Needs a
// QGuiApplication (fonts) for the PDF and for reportDocument; the HTML alone needs none.
// The report only reads the tables: no cursor moves, no signal is emitted.

#include <QDateTime>
#include <QString>
#include <memory>

class QTextDocument;

namespace qor {

class Database;

struct ReportOptions {
    bool showCodes = false;   // codes and passwords (the schema's secret fields) in clear, not "******"
    bool withLog = false;     // the event log, newest first
    bool changedOnly = false; // grids list only rows that differ from a new installation of the model
    QString firmware;         // the panel's versions when a connection has told them; empty = unknown
    QString hardware;
    QDateTime madeAt;         // the date printed in the header; invalid = now
};

// The report's HTML (UTF-8 when written). The installation is the master table's current row.
QString reportHtml(Database& db, const ReportOptions& options);

// The report laid out for A4 pages.
std::unique_ptr<QTextDocument> reportDocument(Database& db, const ReportOptions& options);

// Writes the report to path: HTML when the name ends in .html or .htm, PDF otherwise. The file is
// readable by its owner only, and only a regular file or a new name is written. The old file is
// replaced only by a complete new one; on failure *error gets the reason and false is returned.
bool writeReport(Database& db, const ReportOptions& options, const QString& path, QString* error);

// The document printed into a PDF file at path (A4, page numbers at the foot).
bool writeReportPdf(QTextDocument& document, const QString& title, const QString& path, QString* error);

// "Ver. FW: x HW: y" as the status bar shows it, split into its two versions (empty when absent).
void splitVersionLine(const QString& line, QString* firmware, QString* hardware);

} // namespace qor
