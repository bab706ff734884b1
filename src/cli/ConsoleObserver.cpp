/*
 * Writes transfer output to the console. printText writes UTF-8 with normalised line ends and
 * flushes every time. ConsoleObserver takes the engine's callbacks and sends them to its out or
 * err stream according to the progress mode. In Terminal mode it rewrites a single line using a
 * carriage return and an erase sequence, and lineShown_ makes every later message clear that line
 * first. The model question is answered at once with the accept flag. statusReport turns a decoded
 * status into text and uses the raw bytes to skip wireless slots that report nothing.
 */
#include "cli/ConsoleObserver.h"

#include "cli/ProgramTexts.h"
#include "data/ModelProfile.h"
#include "transfer/StatusImage.h"
#include "transfer/TransferEngine.h"

#include <QStringList>

namespace qor::cli {

namespace {

// One character per flag; for example, {true, false, true} gives "101".
QString bits(const bool* values, int n)
{
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += values[i] ? u'1' : u'0';
    return s;
}

QString onOff(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// For example, only T set gives "T=1 S=0 C1=0 C2=0 C3=0".
QString flags868(const Radio868Status& d)
{
    static const char* const names[] = {"T", "S", "C1", "C2", "C3"};
    QStringList parts;
    for (int i = 0; i < 5; ++i)
        parts << QString::fromLatin1(names[i]) + u'=' + onOff(d.flags[size_t(i)]);
    return parts.join(u' ');
}

} // namespace

void printText(std::FILE* f, const QString& text)
{
    QString t = text;
    // Both CR LF and LF CR collapse to one "\n"; a lone CR is kept.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    const QByteArray bytes = t.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fputc('\n', f);
    // The flush after each line keeps stdout and stderr output in the order it was produced.
    std::fflush(f);
}

ConsoleObserver::ConsoleObserver(TransferEngine& engine, bool acceptModelMismatch, std::FILE* out,
                                 std::FILE* err)
    : engine_(engine), accept_(acceptModelMismatch), out_(out), err_(err)
{
}

void ConsoleObserver::progressLine(const QString& line)
{
    // Record lines are printed only in Lines mode; Terminal shows the updating line instead, and
    // Quiet shows neither.
    if (progress_ == Progress::Lines)
        printText(out_, line);
}

QString ConsoleObserver::progressText(const TransferProgress& p)
{
    // The percentage is padded to width 3, so 42 becomes " 42%".
    QString text = QStringLiteral("%1%  zingsnis %2 is %3  %4 %5/%6")
                       .arg(p.percent, 3)
                       .arg(p.stepNumber)
                       .arg(p.stepCount)
                       .arg(p.caption)
                       .arg(p.record)
                       .arg(p.records);
    // The time left appears only when it is non-negative; for example, 95 seconds gives "liko
    // 1:35".
    if (p.secondsLeft >= 0)
        text += QStringLiteral("  liko %1:%2").arg(p.secondsLeft / 60).arg(p.secondsLeft % 60, 2, 10, QLatin1Char('0'));
    return text;
}

void ConsoleObserver::transferProgress(const TransferProgress& progress)
{
    if (progress_ != Progress::Terminal)
        return;
    // Carriage return and erase to the end of the line: the line is rewritten in place.
    const QByteArray bytes = "\r" + progressText(progress).toUtf8() + "\x1b[K";
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out_);
    std::fflush(out_);
    // Recorded so that the next message erases this line before printing.
    lineShown_ = true;
}

void ConsoleObserver::clearProgressLine()
{
    // Does nothing when no line is shown, so Lines and Quiet modes never emit the erase sequence.
    if (!lineShown_)
        return;
    std::fputs("\r\x1b[K", out_);
    std::fflush(out_);
    lineShown_ = false;
}

void ConsoleObserver::statusDecoded(const StatusImage& image)
{
    clearProgressLine();
    // The status is printed only after setPrintStatus(true).
    if (printStatus_)
        printText(out_, statusReport(image, statusModelId(image)));
}

void ConsoleObserver::modelQuestion(const QString& text)
{
    clearProgressLine();
    // The question and the chosen answer are printed unless the mode is Quiet; the answer itself
    // is sent in every mode.
    if (progress_ != Progress::Quiet)
        printText(err_, stderrText(text) + (accept_ ? QStringLiteral("  -> Taip (yes)") : QStringLiteral("  -> Ne (no)")));
    engine_.answerModelQuestion(accept_);
}

void ConsoleObserver::connectionDialogNeeded()
{
    printText(err_, QStringLiteral("qorctl: no connection chosen"));
}

void ConsoleObserver::closingMessage(const QString& text, MessageKind kind)
{
    (void)kind;
    clearProgressLine();
    // The text is kept whichever stream it goes to.
    lastMessage_ = text;
    // "Atlikta" is what scripts read on stdout; every other end is a diagnostic.
    if (text == QLatin1String("Atlikta"))
        printText(out_, text);
    else
        printText(err_, stderrText(text));
}

QString statusReport(const StatusImage& image, int panelModelId)
{
    const StatusDecoded& d = image.decoded;
    QStringList lines;
    // For example "ID:5", followed by the name when modelText returns one.
    QString model = QStringLiteral("ID:") + QString::number(panelModelId);
    if (const QString name = modelText(panelModelId); !name.isEmpty())
        model += u' ' + name;
    lines << model;
    lines << d.versionLine;
    lines << QStringLiteral("GSM: %1 %2% (%3)").arg(d.gsmOperator.trimmed()).arg(d.gsmGauge).arg(d.gsmLevel);
    lines << QStringLiteral("GSM kreditas: %1").arg(d.gsmCredit.trimmed());
    lines << QStringLiteral("Akumuliatorius: %1").arg(d.batteryGauge);
    lines << QStringLiteral("ITAMPA: %1").arg(onOff(d.mainsLamp));
    lines << QStringLiteral("SISTEMOS SABOTAZAS: %1  LINIJOS SABOTAZAS: %2  MODULIU SABOTAZAS: %3")
                 .arg(onOff(d.panelTamper), onOff(d.lineTamper), onOff(d.moduleTamper));
    lines << QStringLiteral("Ivestys 1-64: ") + bits(d.inputs.data(), int(d.inputs.size()));
    lines << QStringLiteral("Isvestys 1-17: ") + bits(d.outputs.data(), int(d.outputs.size()));
    // Wireless devices only where the panel reports something.
    const QByteArray& raw = image.raw;
    for (int i = 0; i < int(d.radio433.size()); ++i) {
        // A 0xFF byte at raw offset 64 + i skips 433 MHz device i; raw must be long enough for
        // every index read here.
        if (quint8(raw[64 + i]) == 0xFF)
            continue;
        const Radio433Status& r = d.radio433[size_t(i)];
        lines << QStringLiteral("433 MHz %1: T=%2 S=%3 C=%4 BAT %5 SIG %6")
                     .arg(i + 1)
                     .arg(onOff(r.tamper), onOff(r.supervision), bits(r.contacts.data(), 5), r.battery.text,
                          r.signal.text);
    }
    // 868 MHz rows whose state and level bytes are both 0 hold nothing enrolled.
    auto reported = [&raw](int state, int level) { return raw[state] != 0 || raw[level] != 0; };
    for (int i = 0; i < int(d.sirens868.size()); ++i) {
        const Radio868Status& s = d.sirens868[size_t(i)];
        // The first four sirens read state bytes from 212 and levels from 340; later ones continue
        // at 268 and 396, so siren 5 (i = 4) reads 268 and 396.
        if (!reported(i < 4 ? 212 + i : 268 + i - 4, i < 4 ? 340 + i : 396 + i - 4))
            continue;
        lines << QStringLiteral("868 MHz sirena %1: %2 BAT %3 SIG %4")
                     .arg(i + 1).arg(flags868(s)).arg(s.battery).arg(s.signal);
    }
    for (int i = 0; i < int(d.devices868.size()); ++i) {
        const Radio868Status& s = d.devices868[size_t(i)];
        // Device 1 reads 216 and 344; device 33 (i = 32) moves to 272 and 400.
        if (!reported(i < 32 ? 216 + i : 272 + i - 32, i < 32 ? 344 + i : 400 + i - 32))
            continue;
        lines << QStringLiteral("868 MHz irenginys %1: %2 BAT %3 SIG %4")
                     .arg(i + 1).arg(flags868(s)).arg(s.battery).arg(s.signal);
    }
    return lines.join(u'\n');
}

} // namespace qor::cli
