// Steps 3..9: one code byte per input (type, function, siren), the input's areas and linked user,
// the inputs linked to every output, the call type per input and telephone, and the input's messages.

#include "data/Database.h"
#include "data/ValueLists.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

namespace qor {

namespace {

using codec::byteAt;
using codec::KeepCurrent;

constexpr int kMaxInputs = 64;

Table& inputs(Database& db)
{
    return db.table(u"CDSet_Ingressi");
}

int inputRows(Database& db)
{
    return qMin(inputs(db).count(), kMaxInputs);
}

// --- Steps 3, 4 and 9: one code per input ------------------------------------------------------------

struct CodeByteStep {
    int list;          // value list of the field
    const char16_t* field;
    char filler;       // bytes without an input
    char unknownCode;  // code written for a text that is in no list
};

constexpr CodeByteStep kTypeStep{2, u"_TipoIngresso", '-', 0};
constexpr CodeByteStep kFunctionStep{1, u"_FuncIngresso", '-', '-'};
constexpr CodeByteStep kSirenStep{7, u"_AttSirIngresso", '2', '2'};

bool readCodeBytes(CodecContext& ctx, const CodeByteStep& s, const QByteArray& reply)
{
    const ValueList& list = valueList(s.list);
    Table& in = inputs(ctx.db);
    for (int pos = 0, n = inputRows(ctx.db); pos < n; ++pos) {
        const quint8 code = byteAt(reply, pos);
        int index = list.indexOfCode(code);
        if (index < 0) {
            // An unknown input type reads as "Nera"; other unknown codes leave the field alone.
            if (s.list != 2)
                continue;
            index = 0;
        }
        if (!in.setValue(pos, s.field, list.textAt(index)))
            return false;
    }
    return true;
}

bool writeCodeBytes(CodecContext& ctx, const CodeByteStep& s, QByteArray& data)
{
    const ValueList& list = valueList(s.list);
    codec::fill(data, 0, int(data.size()) - 1, s.filler);
    Table& in = inputs(ctx.db);
    for (int pos = 0, n = qMin(inputRows(ctx.db), int(data.size())); pos < n; ++pos) {
        const int code = list.codeOf(in.text(pos, s.field));
        data[pos] = char(code >= 0 ? code : s.unknownCode);
    }
    return true;
}

void addCodeByteStep(StepCodecTable& t, int step, const CodeByteStep& s)
{
    t[size_t(step)].encode = [s](CodecContext& ctx, int, QByteArray& data) { return writeCodeBytes(ctx, s, data); };
    t[size_t(step)].decode = [s](CodecContext& ctx, int, const QByteArray& reply) {
        return readCodeBytes(ctx, s, reply);
    };
}

// --- Step 5: areas and linked user ---------------------------------------------------------------------

// The panel's user bytes sit at the start of record 1 in both directions (the write puts them there),
// so a configuration with fewer than 64 inputs reads back what it wrote.
bool readAreasAndUsers(CodecContext& ctx)
{
    const QByteArray& block = ctx.blockImage;
    Database& db = ctx.db;
    Table& in = inputs(db);
    Table& users = db.table(u"CDSet_Utenti");
    KeepCurrent keepUsers(users);
    for (int pos = 0, n = inputRows(db); pos < n; ++pos) {
        if (!codec::setFlagBits(in, pos, u"_Pz", 8, byteAt(block, pos)))
            return false;
        const int u = byteAt(block, 64 + pos);
        if (u < 1 || u > 64 || u > users.count())
            continue;
        users.setCurrent(u - 1);
        if (!in.setValue(pos, u"_LinkUser", users.text(u - 1, u"_Nome"))
            || !in.setValue(pos, u"_LinkUserID", codec::idAt(users, u - 1)))
            return false;
    }
    return true;
}

bool writeAreasAndUsers(CodecContext& ctx, int record, QByteArray& data)
{
    Table& in = inputs(ctx.db);
    for (int pos = 0, n = qMin(inputRows(ctx.db), int(data.size())); pos < n; ++pos) {
        if (record == 0)
            data[pos] = char(codec::flagBits(in, pos, u"_Pz", 8));
        else if (record == 1)
            data[pos] = char(in.intValue(pos, u"_LinkUserID") & 0xFF);
    }
    return true;
}

// --- Step 6: inputs linked to every output -----------------------------------------------------------

constexpr int kLinkedOutputs = 24;

bool readOutputLinks(CodecContext& ctx)
{
    const QByteArray& block = ctx.blockImage;
    Database& db = ctx.db;
    Table& in = inputs(db);
    Table& outputs = db.table(u"CDSet_Uscite");
    Table& links = db.table(u"CDSet_InLink");
    KeepCurrent keepLinks(links);
    KeepCurrent keepOutputs(outputs);
    for (int pos = 0, n = outputs.count(); pos < n; ++pos) {
        outputs.setCurrent(pos);
        links.clearView();
        const int o = codec::idAt(outputs, pos);
        if (o < 1 || o > kLinkedOutputs)
            continue;
        for (int bit = 0; bit < 64; ++bit) {
            if (!(byteAt(block, 8 * (o - 1) + bit / 8) & (1 << (bit % 8))))
                continue;
            const int input = bit + 1;
            if (input > in.count())
                continue;
            const int row = links.appendWithId(codec::idAt(in, input - 1));
            if (row < 0 || !links.setValue(row, u"_Nome", in.text(input - 1, u"_Nome")))
                return false;
        }
    }
    return true;
}

bool writeOutputLinks(CodecContext& ctx, int record, QByteArray& data)
{
    Database& db = ctx.db;
    Table& outputs = db.table(u"CDSet_Uscite");
    Table& links = db.table(u"CDSet_InLink");
    KeepCurrent keepLinks(links);
    KeepCurrent keepOutputs(outputs);
    const std::vector<int> page = codec::positionsInIdRange(outputs, 8 * record + 1, 8 * record + 8);
    for (int p = 0; p < int(page.size()) && p < 8; ++p) {
        outputs.setCurrent(page[size_t(p)]);
        for (int l = 0, n = links.count(); l < n; ++l) {
            const int id = codec::idAt(links, l);
            if (id < 1 || id > 64)
                continue;
            const int at = 8 * p + (id - 1) / 8;
            codec::putByte(data, at, byteAt(data, at) | (1 << ((id - 1) % 8)));
        }
    }
    return true;
}

// --- Step 7: call type per input and telephone -------------------------------------------------------

// The panel's codes of the call types, at the positions of the notification list.
constexpr char kCallCodes[] = {'-', 'S', 'V', 'T'};

QString callField(int t)
{
    return QStringLiteral("_TipoChiamataTel") + QString::number(t);
}

bool readCallTypes(CodecContext& ctx)
{
    const QByteArray& block = ctx.blockImage;
    const ValueList& list = valueList(13);
    Table& in = inputs(ctx.db);
    for (int pos = 0, n = in.count(); pos < n; ++pos) {
        const int k = codec::idAt(in, pos);
        if (k < 1 || k > kMaxInputs)
            continue;
        for (int t = 1; t <= 8; ++t) {
            const char code = char(byteAt(block, 8 * (k - 1) + t - 1));
            int index = 0; // any code the list does not have reads as "Nera"
            for (int c = 0; c < 4; ++c)
                if (kCallCodes[c] == code)
                    index = c;
            if (!in.setValue(pos, callField(t), list.textAt(index)))
                return false;
        }
    }
    return true;
}

bool writeCallTypes(CodecContext& ctx, int record, QByteArray& data)
{
    const ValueList& list = valueList(13);
    Table& in = inputs(ctx.db);
    codec::fill(data, 0, int(data.size()) - 1, '-');
    const std::vector<int> page = codec::positionsInIdRange(in, 8 * record + 1, 8 * record + 8);
    if (page.size() > 8) // duplicate keys: the page cannot be laid out, send it as it is
        return true;
    for (int p = 0; p < int(page.size()); ++p)
        for (int t = 1; t <= 8; ++t) {
            const int index = list.indexOf(in.text(page[size_t(p)], callField(t)));
            codec::putByte(data, 8 * p + t - 1, index >= 0 && index < 4 ? kCallCodes[index] : '-');
        }
    return true;
}

// --- Step 8: message numbers of every input ----------------------------------------------------------

bool readInputMessages(CodecContext& ctx)
{
    const QByteArray& block = ctx.blockImage;
    Database& db = ctx.db;
    Table& in = inputs(db);
    Table& words = db.table(u"CDSet_Messaggi");
    for (int pos = 0, n = inputRows(db); pos < n; ++pos)
        for (int k = 1; k <= 4; ++k) {
            const int v = codec::be16At(block, 8 * pos + 2 * (k - 1));
            const QString num = QString::number(k);
            if (!in.setValue(pos, QStringLiteral("_IMsg") + num, v))
                return false;
            // A number past the vocabulary keeps the old word.
            if (v < words.count() && !in.setValue(pos, QStringLiteral("_Msg") + num, words.text(v, u"_Messaggio")))
                return false;
        }
    return true;
}

bool writeInputMessages(CodecContext& ctx, int record, QByteArray& data)
{
    Table& in = inputs(ctx.db);
    const std::vector<int> page = codec::positionsInIdRange(in, 8 * record + 1, 8 * record + 8);
    for (int p = 0; p < int(page.size()) && p < 8; ++p)
        for (int k = 1; k <= 4; ++k)
            codec::putBe16(data, 8 * p + 2 * (k - 1),
                           in.intValue(page[size_t(p)], QStringLiteral("_IMsg") + QString::number(k)));
    return true;
}

// A multi-record read: gather each record, decode the block after the last one.
template <typename Decode>
decltype(StepCodec::decode) gathered(int lastRecord, Decode decode)
{
    return [lastRecord, decode](CodecContext& ctx, int record, const QByteArray& reply) {
        codec::gatherRecord(ctx.blockImage, record, reply);
        return record == lastRecord ? decode(ctx) : true;
    };
}

} // namespace

void addInputCodecs(StepCodecTable& t)
{
    addCodeByteStep(t, 3, kTypeStep);
    addCodeByteStep(t, 4, kFunctionStep);
    addCodeByteStep(t, 9, kSirenStep);

    t[5].encode = writeAreasAndUsers;
    t[5].decode = gathered(1, readAreasAndUsers);
    t[6].encode = writeOutputLinks;
    t[6].decode = gathered(2, readOutputLinks);
    t[7].encode = writeCallTypes;
    t[7].decode = gathered(7, readCallTypes);
    t[8].encode = writeInputMessages;
    t[8].decode = gathered(7, readInputMessages);
}

} // namespace qor
