/*
 * Checks text and numbers typed into fields against the schema's rules and describes those rules
 * in words. Input patterns use ':' and '/' to stand for the locale's time and date separators.
 * localisedInputPattern swaps these in before matching, and describeInputRule does the same in its
 * descriptions. checkTypedText upper-cases text first when the field asks for it, then checks
 * length and pattern, and returns the text to store.
 */
#include "data/InputRules.h"

#include "data/FieldRules.h"
#include "data/SchemaTables.h"

#include <QRegularExpression>

namespace qor {

// A backslash and the character after it are copied unchanged, so "\:" stays a literal colon. The
// separators are regex-escaped: with "." as the time separator, "\d\d:\d\d" becomes "\d\d\.\d\d".
QString localisedInputPattern(const QString& pattern)
{
    const QString time = QRegularExpression::escape(localeTimeSeparator());
    const QString date = QRegularExpression::escape(localeDateSeparator());
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            out += c;
            out += pattern[++i];
        } else if (c == u':') {
            out += time;
        } else if (c == u'/') {
            out += date;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<QString> checkTypedText(const FieldDef& field, const QString& text, QString* why)
{
    // Length and pattern are checked on the upper-cased text, which is also what is returned.
    const QString typed = field.upperCase ? text.toUpper() : text;
    // Only Text fields with a positive size have a length limit.
    if (field.type == FieldType::Text && field.size > 0 && typed.size() > field.size) {
        *why = QStringLiteral("longer than %1 characters").arg(field.size);
        return std::nullopt;
    }
    if (!field.inputPattern.isEmpty()) {
        // The anchored pattern must match the whole text, not just part of it. On failure, why
        // must point to a string.
        const QRegularExpression re(QRegularExpression::anchoredPattern(localisedInputPattern(field.inputPattern)));
        if (!re.match(typed).hasMatch()) {
            const QString rule = describeInputRule(field);
            *why = rule.isEmpty() ? QStringLiteral("does not match %1").arg(field.inputPattern)
                                  : QStringLiteral("must be %1").arg(rule);
            return std::nullopt;
        }
    }
    return typed;
}

bool checkTypedNumber(const FieldDef& field, int value, QString* why)
{
    // Both bounds are inclusive and apply only when hasRange is set; why is written only on
    // failure.
    if (field.hasRange && (value < field.minValue || value > field.maxValue)) {
        *why = QStringLiteral("must be from %1 to %2").arg(field.minValue).arg(field.maxValue);
        return false;
    }
    return true;
}

QString describeInputRule(const FieldDef& field)
{
    using namespace schemadef;
    // Known rules are matched by their pattern text, so if two rules share a pattern, the first
    // entry's wording is used.
    struct Known {
        const InputRule& rule;
        const char* text;
    };
    static const Known known[] = {
        {kUpToSixDigits, "up to 6 digits"},
        {kUpToFiveDigits, "up to 5 digits"},
        {kCountryAndNumber, "\"(+CC) \" and up to 12 digits, e.g. \"(+37) 061234567\""},
        {kPstnPrefix, "one of 0-9, + or -"},
        {kGsmPrefix, "one of 0-9, + or - and up to 2 digits"},
        {kPhoneNumber, "one of 0-9, + or - and up to 15 digits"},
        {kAccountCode, "up to 4 letters or digits (upper case)"},
        {kDottedAddress, "an IP address, four numbers of up to 3 digits with dots"},
        {kSixteenUpper, "up to 16 characters (upper case)"},
        {kSixteenAlnum, "up to 16 letters, digits, blanks or dots (upper case)"},
        {kTenHex, "up to 10 hexadecimal digits (upper case)"},
        {kTimeOfDay, "a time HH:MM:SS"},
        {kPulseTime, "a time HH:MM:SS (blank digits count as 0)"},
        {kHoursMinutes, "a time HH:MM"},
        {kDayMonth, "a day and month DD/MM"},
        {kLongDate, "a date like \"01 Jan 1999\""},
    };
    // Without a pattern, the only rule to describe is upper case, and otherwise the result is
    // empty.
    if (field.inputPattern.isEmpty())
        return field.upperCase ? QStringLiteral("upper case") : QString();
    for (const Known& k : known) {
        if (field.inputPattern == QLatin1String(k.rule.pattern)) {
            QString text = QString::fromUtf8(k.text);
            // Time and date rules use the locale's separators.
            if (text.contains(u':') || text.contains(u'/'))
                text = text.replace(u':', localeTimeSeparator()).replace(u'/', localeDateSeparator());
            return text;
        }
    }
    // A pattern not in the table is described by its raw text, without locale separators.
    return QStringLiteral("matching %1").arg(field.inputPattern);
}

} // namespace qor
