// Every step's decode with replies made of fuzzed bytes: the step's records fed in order as 128-byte
// replies the way a read transfer does (field rules attached, the link busy), so the gathered steps
// decode their whole block. The installation the replies land in is either only its master row or the
// full defaults of a model. Building a model's defaults costs far more than decoding into them, so
// each starting point is built once per process and every input gets a fresh database copied from it:
// the same rows, keys and current rows, nothing left over from the input before.

#include "FuzzSupport.h"
#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/NewInstallation.h"
#include "data/TransferFlags.h"
#include "transfer/StatusImage.h"
#include "transfer/StepCodec.h"
#include "transfer/StepTable.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

using namespace qor;

namespace {

// What a database holds, to start each input from.
struct Snapshot {
    struct TableState {
        std::vector<Row> rows;
        RowId current = 0;   // 0 when the table has no current row
        RowId keyFloor = 0;  // the largest key given out
    };
    std::vector<TableState> tables;

    explicit Snapshot(Database& db)
    {
        tables.resize(size_t(db.tableCount()));
        for (int t = 0; t < db.tableCount(); ++t) {
            Table& table = db.tableAt(t);
            TableState& s = tables[size_t(t)];
            for (const auto& row : table.allRows())
                s.rows.push_back(*row);
            const int pos = table.current();
            s.current = pos < 0 ? 0 : table.rowId(pos);
            s.keyFloor = db.rowIdFloor(t);
        }
    }

    // Into a database just constructed. The row values are shared until a codec changes them.
    void restoreInto(Database& db) const
    {
        for (int t = 0; t < db.tableCount(); ++t) {
            const TableState& s = tables[size_t(t)];
            Table& table = db.tableAt(t);
            for (const Row& row : s.rows)
                table.adoptRow(std::make_unique<Row>(row));
            db.raiseRowIdFloor(t, s.keyFloor);
        }
        // Owners come before their nested tables, so each view is taken under its owner's current row.
        for (int t = 0; t < db.tableCount(); ++t) {
            const TableState& s = tables[size_t(t)];
            if (s.current == 0)
                continue;
            Table& table = db.tableAt(t);
            const int pos = table.positionOf(s.current);
            if (pos < 0 || !table.setCurrent(pos))
                __builtin_trap(); // the copy must stand where the original stood
        }
        // As an installation just read from the file: nothing unsaved.
        db.clearChanges();
    }
};

// Index 0: a bare master row; 1..7: a new installation of that model, built as the program builds one.
const Snapshot& startingPoint(int model)
{
    static std::array<std::unique_ptr<Snapshot>, 8> points;
    std::unique_ptr<Snapshot>& point = points[size_t(model)];
    if (!point) {
        Database db;
        TransferFlags flags;
        FieldRules rules(db, flags);
        db.master().setCurrent(db.master().appendWithId(1));
        if (model >= 1 && !AddDataSet(db, model))
            __builtin_trap(); // a new installation of a known model always builds
        point = std::make_unique<Snapshot>(db);
    }
    return *point;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::application();
    fuzz::Input in(data, size);
    const int step = in.byte() % kStepCount;
    const int model = in.byte() % 9;      // 0 and 8: a model the program does not know
    const bool defaults = in.byte() & 1;  // a full new installation rather than a bare master row

    const StepCodec& codec = stepCodecs()[size_t(step)];
    if (!codec.decode)
        return 0;

    Database db;
    startingPoint(defaults && model >= 1 && model <= 7 ? model : 0).restoreInto(db);
    TransferFlags flags;
    flags.LinkBusy = true; // as during a read transfer
    FieldRules rules(db, flags);
    QByteArray blockImage(64 * 64, '\0');
    QByteArray logImage(1001 * 9, '\0');
    StatusImage status;
    const int records = stepInfo(step).records;
    for (int record = 0; record < records; ++record) {
        QByteArray reply = in.take(128);
        reply.resize(128, '\0');
        CodecContext ctx{db, model, 0, blockImage};
        ctx.logImage = &logImage;
        ctx.status = &status;
        if (!codec.decode(ctx, record, reply) || ctx.endStepAfterThisRecord)
            break;
    }
    return 0;
}
