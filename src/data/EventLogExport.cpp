/*
 * Turns the event-log table into a semicolon-separated text file. eventLogExportText picks the
 * columns and formats each cell, using eventLogDateTimeText for date-times in the program locale.
 * exportEventLog writes those bytes through an owner-only save file and commits it at the end.
 * allEventLogRows and eventLogHeadings supply the full row list and the default heading for
 * callers that have no grid.
 */
#include "data/EventLogExport.h"

#include "data/FieldRules.h"
#include "data/OwnerOnlyFiles.h"
#include "data/ProgramLocale.h"
#include "data/Table.h"

#include <QDateTime>
#include <QFile>

namespace qor
{

namespace
{

// _Reading1 counts only when its type is text, integer or date-time; the other five names are
// exported whatever their type.
bool isExported(const FieldDef& f)
{
    if (f.name == u"_ID" || f.name == u"_Categoria1" || f.name == u"_IDEvento1" || f.name == u"_Arg1" ||
        f.name == u"_DataOra1")
        return true;
    return f.name == u"_Reading1" &&
           (f.type == FieldType::Text || f.type == FieldType::Integer || f.type == FieldType::DateTime);
}

} // namespace

QStringList eventLogHeadings()
{
    // With a "/" date separator the last heading reads "DATA/LAIKAS".
    return {QStringLiteral("Nr"),
            QStringLiteral("IVYKIO TIPAS"),
            QStringLiteral("IVYKIO APRASYMAS"),
            QStringLiteral("OBJEKTAS"),
            QStringLiteral("SKAITOMA"),
            QStringLiteral("DATA") + localeDateSeparator() + QStringLiteral("LAIKAS")};
}

QString eventLogDateTimeText(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    const QString sep = localeTimeSeparator();
    const QTime t = dt.time();
    // Each time part is zero-padded to two digits, so 9:05:07 with ":" becomes "09:05:07" after
    // the short date and a space.
    return programLocale().toString(dt.date(), QLocale::ShortFormat) + u' ' +
           QStringLiteral("%1%2%3%4%5")
               .arg(t.hour(), 2, 10, QChar(u'0'))
               .arg(sep)
               .arg(t.minute(), 2, 10, QChar(u'0'))
               .arg(sep)
               .arg(t.second(), 2, 10, QChar(u'0'));
}

QList<int> allEventLogRows(const Table& log)
{
    QList<int> rows;
    rows.reserve(log.count());
    for (int pos = 0; pos < log.count(); ++pos)
        rows << pos;
    return rows;
}

QByteArray eventLogExportText(const Table& log, const QList<int>& rows, const QStringList& headings)
{
    // Columns follow the table's field order, not the order of the headings, so the headings must
    // list them in that same order.
    QVector<int> fields;
    for (int f = 0; f < log.fieldCount(); ++f)
        if (isExported(log.def().fields[size_t(f)]))
            fields << f;

    QString text;
    for (const QString& h : headings)
        text += h + u';';
    text += QStringLiteral("\r\n");
    for (int pos : rows) {
        for (int f : fields) {
            const QVariant v = log.value(pos, f);
            // Date-time cells go through the shared formatter, so a null or invalid date gives an
            // empty cell, as does any other null value.
            if (log.def().fields[size_t(f)].type == FieldType::DateTime)
                text += eventLogDateTimeText(v.toDateTime());
            else if (!v.isNull())
                text += v.toString();
            // The separator follows every value, including the last one on the line.
            text += u';';
        }
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool exportEventLog(const Table& log, const QList<int>& rows, const QStringList& headings,
                    const QString& path, QString* error)
{
    // A directory or other non-regular path is refused before anything is opened.
    if (!isRegularFileOrNew(path)) {
        if (error)
            *error = QStringLiteral("EFCreateError error raised, with message : Cannot create file \"%1\". "
                                    "It is not a regular file")
                         .arg(path);
        return false;
    }
    OwnerOnlySaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error =
                QStringLiteral("EFCreateError error raised, with message : Cannot create file \"%1\". %2")
                    .arg(path, file.errorString());
        return false;
    }
    file.device().write(eventLogExportText(log, rows, headings));
    // Only commit replaces the target; if it fails, the message comes from the save file.
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("EWriteError error raised, with message : ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace qor
