#include "panel-sim/WornImage.h"

#include "core/RuledDatabase.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "panel-sim/FactoryImage.h"
#include "panel-sim/SimPanel.h"
#include "transfer/EventLogCodec.h"
#include "transfer/PanelCompare.h"
#include "transfer/StepCodec.h"
#include "transfer/StepTable.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace qor {

namespace {

constexpr int kReadRecordSize = 64;
constexpr int kUserCodeRecordSize = 36; // step 28
constexpr int kReplySize = 128;         // the DATA a codec decodes
constexpr int kBlockImageSize = 64 * 64;
// Passes over the noise: each takes a level of it from the steps whose noise changed what the codecs
// read; after the last level a step holds the program's own bytes, so one more pass must find none.
constexpr int kNoisePasses = 5;

int readSize(int step) { return step == 28 ? kUserCodeRecordSize : kReadRecordSize; }

bool writtenStep(int step)
{
    const StepInfo& info = stepInfo(step);
    if (info.write == WriteKind::ZeroBytes)
        return true;
    return info.write == WriteKind::Data && stepCodecs()[size_t(step)].encode;
}

// A text of `length` characters that no default holds: the panel's owner typed it at the keypad.
QString fieldText(const QString& stem, int row, int length)
{
    QString out = stem + QString::number(row + 1) + u' ';
    while (out.size() < length)
        out += QChar(char16_t(u'A' + int(out.size() + row) % 26));
    return out.left(length);
}

// The installation as the field left it: every name renamed to its full length, 4-digit codes (the
// panel keeps the first four digits of each), inputs tied to users.
bool wear(Database& db)
{
    for (int t = 0; t < db.tableCount(); ++t) {
        Table& table = db.tableAt(t);
        const int name = table.fieldIndex(u"_Nome");
        if (name < 0)
            continue;
        const int length = table.def().fields[size_t(name)].size;
        const QString stem = table.name() == u"CDSet_Utenti" ? QStringLiteral("VARTOTOJAS") : QStringLiteral("ZONA");
        for (int pos = 0; pos < table.count(); ++pos)
            if (length > 0 && !table.setValue(pos, name, fieldText(stem, pos, length)))
                return false;
    }
    Table& par = db.table(u"CDSet_ParVari");
    if (par.count() < 1 || !par.setValue(0, u"_Lunghezza_codici", 1))
        return false;
    Table& users = db.table(u"CDSet_Utenti");
    for (int pos = 0; pos < users.count(); ++pos)
        if (!users.setValue(pos, u"_Codice", QString::number(100000 + 3701 * pos)))
            return false;
    // Each input tied to a user, so a read links names as the keypad left them.
    Table& inputs = db.table(u"CDSet_Ingressi");
    for (int pos = 0; pos < inputs.count() && users.count() > 0; ++pos)
        if (!inputs.setValue(pos, u"_LinkUserID", users.intValue(pos % users.count(), u"_ID")))
            return false;
    return true;
}

// A non-zero byte that differs by position, so a codec reading the wrong offset shows.
quint8 noiseByte(int step, int record, int offset) { return quint8(0x5A ^ (step * 7 + record * 3 + offset)) | 0x01; }

// The steps whose records, read by the codecs into a copy of the installation and written again, do
// not give the program's own bytes (the clock of the general parameters aside): there the noise means
// something to the program. Checked with the codecs alone, so the panel does not lean on the compare
// it is there to test.
QSet<int> stepsReadDifferently(Database& db, int model, const QHash<int, QVector<QByteArray>>& records,
                               const QHash<int, QVector<QByteArray>>& plain)
{
    QSet<int> out;
    ScratchInstallation copy(db);
    QByteArray blockImage(kBlockImageSize, '\0');
    const StepCodecTable& codecs = stepCodecs();
    QList<int> steps = records.keys();
    std::sort(steps.begin(), steps.end());
    for (int step : steps) {
        const StepCodec& codec = codecs[size_t(step)];
        if (!codec.decode)
            continue;
        CodecContext ctx{copy.db(), model, 0, blockImage};
        const QVector<QByteArray>& rs = records[step];
        for (int r = 0; r < rs.size(); ++r)
            if (!codec.decode(ctx, r, rs[r].leftJustified(kReplySize, '\0', true)))
                out.insert(step);
    }
    for (int step : steps) {
        const StepCodec& codec = codecs[size_t(step)];
        const QVector<QByteArray>& rs = plain[step];
        for (int r = 0; r < rs.size() && !out.contains(step); ++r) {
            QByteArray again(stepWriteSize(step, model), '\0');
            CodecContext ctx{copy.db(), model, 1, blockImage};
            if (codec.encode && (!codec.encode(ctx, r, again) || !blockBytesEqual(step, again, rs[r])))
                out.insert(step);
        }
    }
    return out;
}

} // namespace

QByteArray unwrittenBits(const QByteArray& zeroFilled, const QByteArray& oneFilled, int readSize)
{
    QByteArray mask(readSize, char(0xFF));
    for (int i = 0; i < qMin(readSize, int(zeroFilled.size())); ++i)
        mask[i] = char(~quint8(zeroFilled[i]) & quint8(oneFilled[i]));
    return mask;
}

QHash<int, QVector<QByteArray>> wornRecords(int model, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QHash<int, QVector<QByteArray>>{};
    };
    if (model < 1 || model > kModelCount)
        return fail(QStringLiteral("no worn image for model %1").arg(model));
    RuledDatabase field;
    Database& db = field.db;
    Table& master = db.master();
    const int pos = master.append();
    master.setValue(pos, u"_ID", 1);
    master.setCurrent(pos);
    if (!AddDataSet(db, model) || !wear(db))
        return fail(QStringLiteral("the worn installation of model %1 could not be made").arg(model));

    // Each record as the program writes it and the bits it leaves to the panel.
    QHash<int, QVector<QByteArray>> plain;
    QHash<int, QVector<QByteArray>> unwritten;
    QByteArray blockImage(kBlockImageSize, '\0');
    const StepCodecTable& codecs = stepCodecs();
    for (int step = 2; step < kStepCount; ++step) {
        if (!writtenStep(step))
            continue;
        const StepInfo& info = stepInfo(step);
        for (int r = 0; r < info.records; ++r) {
            QByteArray zeros(stepWriteSize(step, model), '\0');
            QByteArray ones(zeros.size(), char(0xFF));
            if (info.write == WriteKind::Data) {
                CodecContext ctx{db, model, 1, blockImage};
                if (!codecs[size_t(step)].encode(ctx, r, zeros) || !codecs[size_t(step)].encode(ctx, r, ones))
                    return fail(QStringLiteral("step %1 record %2 could not be built").arg(step).arg(r));
            }
            unwritten[step] << unwrittenBits(zeros, ones, readSize(step));
            plain[step] << zeros.leftJustified(readSize(step), '\0', true);
        }
    }

    // The noise must be what a panel keeps and the program ignores. A step whose noise changes what
    // the codecs read keeps less of it, level by level: every unwritten bit, whole unwritten bytes,
    // the bytes past the write size, none.
    QHash<int, int> level;
    auto worn = [&](int step) {
        QVector<QByteArray> out = plain.value(step);
        const int keep = level.value(step);
        const int writeSize = stepWriteSize(step, model);
        for (int r = 0; r < out.size(); ++r) {
            const QByteArray& mask = unwritten[step][r];
            for (int i = 0; i < out[r].size(); ++i) {
                const quint8 m = quint8(mask[i]);
                quint8 noise = m == 0xFF ? noiseByte(step, r, i) : m; // a flag byte: its unread bits set
                if ((keep == 1 && m != 0xFF) || (keep == 2 && i < writeSize) || keep >= 3)
                    noise = 0;
                out[r][i] = char(quint8(out[r][i]) | noise);
            }
        }
        return out;
    };
    for (int pass = 0; pass < kNoisePasses; ++pass) {
        QHash<int, QVector<QByteArray>> records;
        for (auto it = plain.cbegin(); it != plain.cend(); ++it)
            records.insert(it.key(), worn(it.key()));
        const QSet<int> steps = stepsReadDifferently(db, model, records, plain);
        if (steps.isEmpty())
            return records;
        for (int step : steps)
            ++level[step];
    }
    return fail(QStringLiteral("the worn image of model %1 does not settle").arg(model));
}

bool seedWornPanel(SimPanel& panel, int model, int events, QString* error)
{
    panel.setModelId(model);
    panel.setEventLog(encodeEventLog(sampleEvents(events)));
    auto records = wornRecords(model, error);
    if (records.isEmpty())
        return false;
    seedPanelRecords(panel, std::move(records));
    return true;
}

} // namespace qor
