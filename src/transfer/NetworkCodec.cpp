// Network, GPRS and monitoring-station blocks, steps 51 and 53..56: fields of the installation's
// master row, one group of fields per 64-byte record, each set as soon as its reply arrives.

#include "data/Database.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

namespace qor
{

namespace
{

using namespace codec;

// The installation's row; the codecs of these steps fail without one.
int masterRow(CodecContext& ctx)
{
    // A negative position means the master table has no current row; every caller checks for it
    // before touching the record.
    return ctx.db.master().current();
}

bool encodeRecord(CodecContext& ctx, std::span<const RecordField> fields, int record, QByteArray& d)
{
    const int pos = masterRow(ctx);
    // The && keeps encodeRecordFields from being called with a negative row, so without an
    // installation the step fails instead of writing field values.
    return pos >= 0 && encodeRecordFields(ctx.db.master(), pos, fields, record, d);
}

bool decodeRecord(CodecContext& ctx, std::span<const RecordField> fields, int record, const QByteArray& r)
{
    const int pos = masterRow(ctx);
    // Same guard on the read side: with no current master row nothing is decoded and the step
    // reports failure.
    return pos >= 0 && decodeRecordFields(ctx.db.master(), pos, fields, record, r);
}

StepCodec recordCodec(std::span<const RecordField> fields)
{
    // Both lambdas capture the span, a view of one of the namespace-level arrays below; those
    // arrays live for the whole program, so the view stays valid after recordCodec returns.
    return {[fields](CodecContext& ctx, int record, QByteArray& d) {
                return encodeRecord(ctx, fields, record, d);
            },
            [fields](CodecContext& ctx, int record, const QByteArray& r) {
                return decodeRecord(ctx, fields, record, r);
            }};
}

// Step 51: the network module.
const RecordField kNetwork[] = {
    {0, 0, FieldCoding::Padded, u"_Net_PSW", 16},        {1, 0, FieldCoding::Padded, u"_Net_UserName", 16},
    {2, 0, FieldCoding::Padded, u"_Net_CloudName", 64},  {3, 0, FieldCoding::Padded, u"_Net_URL1", 64},
    {4, 0, FieldCoding::Octets, u"_Net_LocalIPAddress"}, {4, 4, FieldCoding::Octets, u"_Net_LocalSubAddress"},
    {4, 8, FieldCoding::Octets, u"_Net_LocalGwAddress"}, {4, 12, FieldCoding::Octets, u"_Net_DNS1"},
    {4, 16, FieldCoding::Octets, u"_Net_DNS2"},          {4, 20, FieldCoding::Flag, u"_Net_DHCP"},
    {4, 21, FieldCoding::Flag, u"_Net_Notify_Utenti"},   {4, 22, FieldCoding::Flag, u"_NET_Notify_Ins"},
    {4, 23, FieldCoding::Flag, u"_Net_Notify_Allarmi"},  {4, 24, FieldCoding::Flag, u"_Net_Cloud_Enable"},
    {5, 0, FieldCoding::Padded, u"_NomeSistema", 16},
};

// Step 53: GPRS access.
const RecordField kGprs[] = {
    {0, 0, FieldCoding::Flag, u"_Net_GPRS_Enable"},
    {1, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_UserName", 16},
    {2, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_PSW", 16},
    {3, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_APN", 41},
};

// Step 54: the monitoring station.
const RecordField kMonitor[] = {
    {0, 0, FieldCoding::U8, u"_Net_GPRS_Monitor_Timeout"},
    {1, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_MonitorAddress", 48},
    {2, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_MonitorPort", 5},
    {3, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_Monitor_ID", 8},
};

// Step 55: alarm receivers over the data network.
const RecordField kReceivers[] = {
    {0, 0, FieldCoding::U8, u"_Net_GPRS_Session_Timeout"},
    {0, 1, FieldCoding::U8, u"_Net_ADEMCO_Codifica"},
    {0, 2, FieldCoding::U8, u"_Net_GPRS_IP1Proto"},
    {0, 3, FieldCoding::U8, u"_Net_GPRS_IP2Proto"},
    {1, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_RemoteAddress1", 48},
    {2, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_RemoteAddress2", 48},
    {3, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_RemotePort1", 5},
    {4, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_RemotePort2", 5},
    {5, 0, FieldCoding::ZeroEnded, u"_Net_GPRS_SMS", 16},
};

// Step 56: priorities of the reporting paths.
const RecordField kPriorities[] = {
    {0, 0, FieldCoding::U8, u"_Net_Priority1"},
    {0, 1, FieldCoding::U8, u"_Net_Priority2"},
    {0, 2, FieldCoding::U8, u"_Net_Priority3"},
    {0, 3, FieldCoding::U8, u"_Net_Priority4"},
};

} // namespace

void addNetworkCodecs(StepCodecTable& t)
{
    // Each step's codec is built from one field table, so its encode and decode always work on the
    // same fields of the same master row; step 52 gets no entry here.
    t[51] = recordCodec(kNetwork);
    // In kGprs and the tables after it the first number of each entry mostly moves to a new record
    // per field, while kNetwork's record 4 packs eleven fields, its second numbers stepping by 4
    // between the address fields and by 1 between the flags.
    t[53] = recordCodec(kGprs);
    t[54] = recordCodec(kMonitor);
    // Step 55 puts its four one-byte settings together in record 0 at second numbers 0 to 3; the
    // addresses, ports and SMS text each take a record of their own.
    t[55] = recordCodec(kReceivers);
    t[56] = recordCodec(kPriorities);
}

} // namespace qor
