// Message vocabulary block, step 52: 188 entries of 16 bytes in 47 records, entry n holding the word of
// row n of CDSet_Messaggi. The last entry is always empty.

#include "data/Database.h"
#include "transfer/BlockEncodings.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

#include <vector>

namespace qor
{

namespace
{

using namespace codec;

constexpr int kRecords = 47;
constexpr int kEntryBytes = 16;
constexpr int kEntriesPerRecord = 4;
constexpr int kEntries = kRecords * kEntriesPerRecord; // 188
constexpr int kWordsSent = kEntries - 1;               // entry 188 stays empty

Table& words(CodecContext& ctx)
{
    return ctx.db.table(u"CDSet_Messaggi");
}

bool encodeWords(CodecContext& ctx, int record, QByteArray& d)
{
    Table& t = words(ctx);
    for (int k = 0; k < kEntriesPerRecord; ++k) {
        const int n = kEntriesPerRecord * record + k + 1;
        if (n > kWordsSent || n > t.count())
            break;
        // The word's characters without a terminator: a 16-character word fills its entry.
        const QByteArray word = t.text(n - 1, u"_Messaggio").toLatin1().left(kEntryBytes);
        for (int i = 0; i < word.size(); ++i)
            putByte(d, kEntryBytes * k + i, word[i]);
    }
    return true;
}

bool decodeWords(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r);
    if (record != kRecords - 1)
        return true;
    Table& t = words(ctx);
    KeepCurrent keep(t);
    // Renumbering moves rows in the _ID order, so walk them by key, in the order they had.
    std::vector<RowId> rows;
    for (int pos = 0, n = qMin(t.count(), kEntries); pos < n; ++pos)
        rows.push_back(t.rowId(pos));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int at = t.positionOf(rows[i]);
        if (at < 0 || !setField(t, at, u"_ID", int(i)))
            return false;
        const QString word = TextFromBytes(ctx.blockImage, kEntryBytes * int(i), kEntryBytes);
        if (!setField(t, t.positionOf(rows[i]), u"_Messaggio", word))
            return false;
    }
    return true;
}

} // namespace

void addVocabularyCodecs(StepCodecTable& t)
{
    t[52] = {encodeWords, decodeWords};
}

} // namespace qor
