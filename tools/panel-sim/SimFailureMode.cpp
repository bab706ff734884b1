/*
 * Maps each SimFailureMode kind to a text name and an argument style through one table. Both
 * name() and fromName() use that table, and name() output parses back to the same mode.
 * simFailureModes() builds, once, a fixed list that covers every kind in the table.
 */
#include "panel-sim/SimFailureMode.h"

#include <QRegularExpression>

namespace qor {

namespace {

struct KindName {
    SimFailureMode::Kind kind;
    const char* name;
    bool hasArg;
    bool hexArg;
};

// hasArg says whether the name takes a parenthesised number; hexArg says it is printed as
// two-digit hex.
constexpr KindName kindNames[] = {
    {SimFailureMode::Kind::None, "none", false, false},
    {SimFailureMode::Kind::Silent, "silent", false, false},
    {SimFailureMode::Kind::SilentFirst, "silentFirst", true, false},
    {SimFailureMode::Kind::ShortReply, "shortReply", true, true},
    {SimFailureMode::Kind::BadChecksum, "badChecksum", false, false},
    {SimFailureMode::Kind::Truncated, "truncated", true, false},
    {SimFailureMode::Kind::WrongRecord, "wrongRecord", false, false},
    {SimFailureMode::Kind::Halves, "halves", false, false},
    {SimFailureMode::Kind::Surplus, "surplus", false, false},
    {SimFailureMode::Kind::Overlong, "overlong", false, false},
    {SimFailureMode::Kind::Late, "late", true, false},
    {SimFailureMode::Kind::LateJoined, "lateJoined", false, false},
};

} // namespace

QString SimFailureMode::name() const
{
    for (const KindName& k : kindNames) {
        if (k.kind != kind)
            continue;
        QString text = QString::fromLatin1(k.name);
        if (k.hasArg) {
            // For example, shortReply with 0x81 becomes "shortReply(0x81)", and truncated with 3
            // becomes "truncated(3)".
            text += k.hexArg ? QStringLiteral("(0x%1)").arg(arg, 2, 16, QLatin1Char('0'))
                             : QStringLiteral("(%1)").arg(arg);
        }
        return text;
    }
    return QStringLiteral("unknown");
}

std::optional<SimFailureMode> SimFailureMode::fromName(const QString& name)
{
    // Accepts surrounding spaces and an optional "(word)" argument; a sign is not matched by \w,
    // so "late(-5)" fails here.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\w+)\\s*(?:\\(\\s*(\\w+)\\s*\\))?\\s*$"));
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QString word = match.captured(1);
    const QString argText = match.captured(2);
    for (const KindName& k : kindNames) {
        if (word.compare(QLatin1String(k.name), Qt::CaseInsensitive) != 0)
            continue;
        // The argument must be present exactly when the kind takes one: "silent(1)" and "late"
        // both give nullopt.
        if (k.hasArg != !argText.isEmpty())
            return std::nullopt;
        SimFailureMode mode{k.kind, 0};
        if (k.hasArg) {
            bool ok = false;
            // Base 0 reads "0x81" as hex and "129" as decimal, which lets the hex form from name()
            // parse back.
            mode.arg = argText.toInt(&ok, 0); // 0x.. or decimal
            if (!ok || mode.arg < 0)
                return std::nullopt;
        }
        return mode;
    }
    return std::nullopt;
}

const QVector<SimFailureMode>& simFailureModes()
{
    // Built on the first call and reused afterwards: 23 modes in all, with every kind in kindNames
    // appearing at least once.
    static const QVector<SimFailureMode> modes = [] {
        QVector<SimFailureMode> m{SimFailureMode::none(), SimFailureMode::silent(),
                                  SimFailureMode::silentFirst(2)};
        for (int code : {0x00, 0x01, 0x80, 0x81, 0x82, 0x83, 0x47})
            m << SimFailureMode::shortReply(code);
        m << SimFailureMode::badChecksum();
        for (int n = 1; n <= 6; ++n)
            m << SimFailureMode::truncated(n);
        m << SimFailureMode::wrongRecord() << SimFailureMode::halves() << SimFailureMode::surplus()
          << SimFailureMode::overlong();
        // Late replies come last: a test that loops over the modes waits for them to drain.
        m << SimFailureMode::late(250) << SimFailureMode::lateJoined();
        return m;
    }();
    return modes;
}

} // namespace qor
