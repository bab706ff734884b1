/*
 * Turns the event log table into semicolon-separated text with CR LF line ends: a fixed header
 * line, then one line per row. Each exported field is written in the table's own field order and
 * followed by ';'. exportEventLog writes this text through QSaveFile, so the file at the path is
 * replaced only when the commit succeeds.
 */
#include "cli/EventLogExport.h"

#include "data/Table.h"
#include "transfer/BlockEncodings.h"

#include <QDateTime>
#include <QLocale>
#include <QSaveFile>

namespace qor {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The date-time as the log grid shows it: the locale's short date and the time with its separator.
QString dateTimeText(const QDateTime& dt)
{
    // An invalid date-time gives an empty cell.
    if (!dt.isValid())
        return {};
    const QString sep = timeSeparator();
    const QTime t = dt.time();
    // For example, 9:05:07 with ":" as separator becomes the locale's short date, a space, then
    // "09:05:07".
    return QLocale::system().toString(dt.date(), QLocale::ShortFormat) + u' '
           + QStringLiteral("%1%2%3%4%5")
                 .arg(t.hour(), 2, 10, QChar(u'0'))
                 .arg(sep)
                 .arg(t.minute(), 2, 10, QChar(u'0'))
                 .arg(sep)
                 .arg(t.second(), 2, 10, QChar(u'0'));
}

bool isExported(const FieldDef& f)
{
    static const QStringList names{QStringLiteral("_ID"),       QStringLiteral("_Categoria1"),
                                   QStringLiteral("_IDEvento1"), QStringLiteral("_Arg1"),
                                   QStringLiteral("_DataOra1")};
    // The named fields are exported whatever their type; _Reading1 is exported only with one of
    // the listed types.
    if (names.contains(f.name))
        return true;
    return f.name == QLatin1String("_Reading1")
           && (f.type == FieldType::Text || f.type == FieldType::Memo || f.type == FieldType::Integer
               || f.type == FieldType::DateTime);
}

} // namespace

QString eventLogExportText(Table& log)
{
    // Captions of the grid's number, type, description, object, read-flag and date-time columns.
    QString text = QStringLiteral("Nr;IVYKIO TIPAS;IVYKIO APRASYMAS;OBJEKTAS;SKAITOMA;DATA") + dateSeparator()
                   + QStringLiteral("LAIKAS;") + kLineEnd;
    const auto& fields = log.def().fields;
    for (int pos = 0; pos < log.count(); ++pos) {
        for (int f = 0; f < int(fields.size()); ++f) {
            const FieldDef& def = fields[size_t(f)];
            if (!isExported(def))
                continue;
            const QVariant v = log.value(pos, f);
            // DateTime fields always go through dateTimeText; other null values leave an empty
            // cell, and every cell still gets its ';'.
            if (def.type == FieldType::DateTime)
                text += dateTimeText(v.toDateTime());
            else if (!v.isNull())
                text += v.toString();
            text += u';';
        }
        text += kLineEnd;
    }
    return text;
}

bool exportEventLog(Table& log, const QString& path, QString* error)
{
    QSaveFile file(path);
    // Open and commit errors are written to *error only when a pointer is given.
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(eventLogExportText(log).toUtf8());
    // On commit failure, the file already at the path is left as it was.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace qor
