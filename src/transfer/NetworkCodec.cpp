// Network, GPRS and monitoring-station blocks, steps 51 and 53..56: fields of the installation's
// master row, one group of fields per 64-byte record, each set as soon as its reply arrives.

#include "data/Database.h"
#include "transfer/BlockEncodings.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNetworkCodec, "qor.transfer.network", QtInfoMsg)

namespace qor
{

namespace
{

using namespace codec;

constexpr int kRecordSize = 64;

enum class Kind : quint8 {
    Padded,    // nonzero bytes of the span; written as the characters and one zero byte
    ZeroEnded, // up to the first zero byte within the span; written as the characters and one zero byte
    Octets,    // a.b.c.d, one byte per part
    Flag,
    U8,
};

struct RecordField {
    int record;
    int byte;
    Kind kind;
    int span; // bytes of a text
    const char16_t* field;
};

// The installation's row; the codecs of these steps fail without one.
int masterRow(CodecContext& ctx)
{
    return ctx.db.master().current();
}

bool encodeRecord(CodecContext& ctx, const RecordField* fields, size_t n, int record, QByteArray& d)
{
    Table& m = ctx.db.master();
    const int pos = masterRow(ctx);
    if (pos < 0)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const RecordField& f = fields[i];
        if (f.record != record)
            continue;
        switch (f.kind) {
        case Kind::Padded:
        case Kind::ZeroEnded: {
            // A text that fills the record is cut so that its zero byte still fits.
            const QString text = m.text(pos, f.field).left(kRecordSize - f.byte - 1);
            TextToBytes(d, f.byte, text);
            break;
        }
        case Kind::Octets: {
            const auto octets = DottedToAddress(m.text(pos, f.field));
            if (!octets) {
                qCWarning(lcNetworkCodec)
                    << QStringView(f.field) << "is not an address:" << m.text(pos, f.field);
                return false;
            }
            for (int k = 0; k < 4; ++k)
                putByte(d, f.byte + k, (*octets)[size_t(k)]);
            break;
        }
        case Kind::Flag:
            putByte(d, f.byte, m.boolValue(pos, f.field) ? 1 : 0);
            break;
        case Kind::U8:
            putByte(d, f.byte, m.intValue(pos, f.field));
            break;
        }
    }
    return true;
}

bool decodeRecord(CodecContext& ctx, const RecordField* fields, size_t n, int record, const QByteArray& r)
{
    Table& m = ctx.db.master();
    const int pos = masterRow(ctx);
    if (pos < 0)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const RecordField& f = fields[i];
        if (f.record != record)
            continue;
        QVariant v;
        switch (f.kind) {
        case Kind::Padded:
            v = paddedText(r, f.byte, f.span);
            break;
        case Kind::ZeroEnded:
            v = TextFromBytes(r, f.byte, f.span);
            break;
        case Kind::Octets:
            v = octetsText(r, f.byte);
            break;
        case Kind::Flag:
            v = byteAt(r, f.byte) != 0;
            break;
        case Kind::U8:
            v = int(byteAt(r, f.byte));
            break;
        }
        if (!setField(m, pos, f.field, v))
            return false;
    }
    return true;
}

template <size_t N> StepCodec recordCodec(const RecordField (&fields)[N])
{
    const RecordField* p = fields;
    return {[p](CodecContext& ctx, int record, QByteArray& d) { return encodeRecord(ctx, p, N, record, d); },
            [p](CodecContext& ctx, int record, const QByteArray& r) {
                return decodeRecord(ctx, p, N, record, r);
            }};
}

// Step 51: the network module.
const RecordField kNetwork[] = {
    {0, 0, Kind::Padded, 16, u"_Net_PSW"},           {1, 0, Kind::Padded, 16, u"_Net_UserName"},
    {2, 0, Kind::Padded, 64, u"_Net_CloudName"},     {3, 0, Kind::Padded, 64, u"_Net_URL1"},
    {4, 0, Kind::Octets, 4, u"_Net_LocalIPAddress"}, {4, 4, Kind::Octets, 4, u"_Net_LocalSubAddress"},
    {4, 8, Kind::Octets, 4, u"_Net_LocalGwAddress"}, {4, 12, Kind::Octets, 4, u"_Net_DNS1"},
    {4, 16, Kind::Octets, 4, u"_Net_DNS2"},          {4, 20, Kind::Flag, 1, u"_Net_DHCP"},
    {4, 21, Kind::Flag, 1, u"_Net_Notify_Utenti"},   {4, 22, Kind::Flag, 1, u"_NET_Notify_Ins"},
    {4, 23, Kind::Flag, 1, u"_Net_Notify_Allarmi"},  {4, 24, Kind::Flag, 1, u"_Net_Cloud_Enable"},
    {5, 0, Kind::Padded, 16, u"_NomeSistema"},
};

// Step 53: GPRS access.
const RecordField kGprs[] = {
    {0, 0, Kind::Flag, 1, u"_Net_GPRS_Enable"},
    {1, 0, Kind::ZeroEnded, 16, u"_Net_GPRS_UserName"},
    {2, 0, Kind::ZeroEnded, 16, u"_Net_GPRS_PSW"},
    {3, 0, Kind::ZeroEnded, 41, u"_Net_GPRS_APN"},
};

// Step 54: the monitoring station.
const RecordField kMonitor[] = {
    {0, 0, Kind::U8, 1, u"_Net_GPRS_Monitor_Timeout"},
    {1, 0, Kind::ZeroEnded, 48, u"_Net_GPRS_MonitorAddress"},
    {2, 0, Kind::ZeroEnded, 5, u"_Net_GPRS_MonitorPort"},
    {3, 0, Kind::ZeroEnded, 8, u"_Net_GPRS_Monitor_ID"},
};

// Step 55: alarm receivers over the data network.
const RecordField kReceivers[] = {
    {0, 0, Kind::U8, 1, u"_Net_GPRS_Session_Timeout"},
    {0, 1, Kind::U8, 1, u"_Net_ADEMCO_Codifica"},
    {0, 2, Kind::U8, 1, u"_Net_GPRS_IP1Proto"},
    {0, 3, Kind::U8, 1, u"_Net_GPRS_IP2Proto"},
    {1, 0, Kind::ZeroEnded, 48, u"_Net_GPRS_RemoteAddress1"},
    {2, 0, Kind::ZeroEnded, 48, u"_Net_GPRS_RemoteAddress2"},
    {3, 0, Kind::ZeroEnded, 5, u"_Net_GPRS_RemotePort1"},
    {4, 0, Kind::ZeroEnded, 5, u"_Net_GPRS_RemotePort2"},
    {5, 0, Kind::ZeroEnded, 16, u"_Net_GPRS_SMS"},
};

// Step 56: priorities of the reporting paths.
const RecordField kPriorities[] = {
    {0, 0, Kind::U8, 1, u"_Net_Priority1"},
    {0, 1, Kind::U8, 1, u"_Net_Priority2"},
    {0, 2, Kind::U8, 1, u"_Net_Priority3"},
    {0, 3, Kind::U8, 1, u"_Net_Priority4"},
};

} // namespace

void addNetworkCodecs(StepCodecTable& t)
{
    t[51] = recordCodec(kNetwork);
    t[53] = recordCodec(kGprs);
    t[54] = recordCodec(kMonitor);
    t[55] = recordCodec(kReceivers);
    t[56] = recordCodec(kPriorities);
}

} // namespace qor
