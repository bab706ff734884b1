/*
 * Builds the simulator's factory-fresh memory. factoryRecords creates a separate database with one
 * master row and the model's default data set. It runs each data step's encoder over every record,
 * leaves zero-byte steps as zeros, and pads every record to the size a read returns.
 * seedPanelRecords installs these records as the panel's seed function, which falls back to
 * SimPanel::defaultSeed for anything missing. seedFactoryPanel first sets the model id and an
 * encoded log of sampleEvents, then seeds the panel. The events are deterministic, cycling through
 * a fixed table at fixed intervals.
 */
#include "panel-sim/FactoryImage.h"

#include "core/RuledDatabase.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "panel-sim/SimPanel.h"
#include "transfer/EventLogCodec.h"
#include "transfer/StepCodec.h"
#include "transfer/StepTable.h"

#include <utility>

namespace qor {

namespace {

// The read size of a record for every step except 28.
constexpr int kReadRecordSize = 64;
constexpr int kUserCodeRecordSize = 36; // step 28

} // namespace

QVector<LogEvent> sampleEvents(int count)
{
    // Arming, alarms, faults and identifications of a panel in use, 37 minutes apart.
    struct Kind {
        quint8 code;
        quint8 category;
    };
    // The kinds are cycled by k modulo 10. For example, event 12 takes kinds[2] (code 3, category
    // 2) and arg 1 + 12 % 4 = 1.
    static const Kind kinds[] = {{1, 1}, {2, 1}, {3, 2}, {5, 3}, {6, 3}, {9, 4}, {12, 4}, {20, 3}, {37, 4}, {91, 1}};
    const QDateTime start(QDate(2024, 3, 1), QTime(8, 0, 13));
    QVector<LogEvent> events;
    // Count is clamped to 0..kLogEvents, so a negative count yields no events.
    count = qBound(0, count, kLogEvents);
    events.reserve(count);
    for (int k = 0; k < count; ++k) {
        const Kind& kind = kinds[k % int(std::size(kinds))];
        LogEvent e;
        e.code = kind.code;
        e.category = kind.category;
        e.arg = quint8(1 + k % 4);
        e.when = start.addSecs(qint64(k) * 37 * 60);
        // With count 5, events 2, 3 and 4 are unread; with count 2, both are, since k >= -1 always
        // holds.
        e.unread = k >= count - 3; // the newest ones not yet seen at the keypad
        events << e;
    }
    return events;
}

QHash<int, QVector<QByteArray>> factoryRecords(int model, QString* error)
{
    QHash<int, QVector<QByteArray>> out;
    if (model < 1 || model > kModelCount) {
        if (error)
            *error = QStringLiteral("no factory image for model %1").arg(model);
        return out;
    }
    RuledDatabase defaults;
    Database& db = defaults.db;
    Table& master = db.master();
    const int pos = master.append();
    master.setValue(pos, u"_ID", 1);
    if (!AddDataSet(db, model)) {
        if (error)
            *error = QStringLiteral("the defaults of model %1 could not be made").arg(model);
        // Returns an empty hash rather than the partly filled out, so a caller that checks isEmpty
        // sees the failure.
        return {};
    }

    // A single zeroed 4096-byte buffer is handed through CodecContext to every encode call of
    // every step.
    QByteArray blockImage(64 * 64, '\0');
    const StepCodecTable& codecs = stepCodecs();
    for (int step = 2; step < kStepCount; ++step) {
        const StepInfo& info = stepInfo(step);
        const StepCodec& codec = codecs[size_t(step)];
        // Only steps written as data or as zero bytes get records. Zero-byte steps keep all zeros
        // up to their write size.
        if (info.write != WriteKind::Data && info.write != WriteKind::ZeroBytes)
            continue;
        if (info.write == WriteKind::Data && !codec.encode)
            continue; // a block the program does not build keeps the panel's plain seed
        QVector<QByteArray> records;
        for (int r = 0; r < info.records; ++r) {
            QByteArray data(stepWriteSize(step, model), '\0');
            if (info.write == WriteKind::Data) {
                CodecContext ctx{db, model, 1, blockImage};
                if (!codec.encode(ctx, r, data)) {
                    if (error)
                        *error = QStringLiteral("step %1 record %2 could not be built").arg(step).arg(r);
                    return {};
                }
            }
            // Records are padded, never cut: a write size of 40 gets 24 zero bytes to reach 64,
            // and a record already longer than the read size stays as it is.
            const int readSize = step == 28 ? kUserCodeRecordSize : kReadRecordSize;
            if (data.size() < readSize)
                data.append(QByteArray(readSize - data.size(), '\0'));
            records << data;
        }
        out.insert(step, records);
    }
    return out;
}

void seedPanelRecords(SimPanel& panel, QHash<int, QVector<QByteArray>> records)
{
    // The records are moved into the lambda and looked up on each seeded read. An absent step, or
    // a record index at or past the stored count, gets the panel's default seed.
    panel.setSeedFunction([records = std::move(records)](int step, int record) {
        const auto it = records.constFind(step);
        if (it != records.cend() && record < it->size())
            return it->at(record);
        return SimPanel::defaultSeed(step, record);
    });
}

bool seedFactoryPanel(SimPanel& panel, int model, int events, QString* error)
{
    // The model id and event log are set before the range check, so they take effect even for an
    // out-of-range model or a failed build.
    panel.setModelId(model);
    panel.setEventLog(encodeEventLog(sampleEvents(events)));
    if (model < 1 || model > kModelCount) {
        // An empty function leaves the panel on its plain seed, as the header states.
        panel.setSeedFunction({});
        return true;
    }
    auto records = factoryRecords(model, error);
    // On failure, factoryRecords has already filled *error.
    if (records.isEmpty())
        return false;
    seedPanelRecords(panel, std::move(records));
    return true;
}

} // namespace qor
