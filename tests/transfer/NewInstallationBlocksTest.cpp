// Steps 13..28, 30..36 and 49 between two new installations of the same model, with the field rules
// attached as in the program: every field the blocks carry is changed in the first, written with the
// step table's record counts and sizes, read into the second, and compared.
#include "data/FieldRules.h"
#include "data/NewInstallation.h"
#include "data/ValueLists.h"
#include "transfer/BlockEncodings.h"
#include "common/CodecInstallation.h"
#include "transfer/StepTable.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::codectest;

namespace {

// A new installation built by AddDataSet for one panel model. FieldRules watch its database and
// flags, and one 3840-byte block is shared by every CodecContext it makes.
struct Fresh {
    // Members initialise in declaration order, so db and flags exist before rules is built from
    // them. Keep rules declared after both.
    explicit Fresh(int panelModel) : model(panelModel), rules(db, flags)
    {
        flags.LinkBusy = true; // panel data: the user-code warnings stay quiet
        // The master row with _ID 1 is added before AddDataSet fills in the installation's tables.
        // ok keeps AddDataSet's result, and the test asserts it.
        db.master().appendWithId(1);
        ok = AddDataSet(db, model);
    }
    Table& t(QStringView name) { return db.table(name); }
    // The test writes through direction 1 and reads through direction 0.
    CodecContext context(quint8 direction) { return CodecContext{db, model, direction, block}; }

    int model;
    Database db;
    TransferFlags flags;
    FieldRules rules;
    QByteArray block = QByteArray(3840, '\0');
    bool ok = false;
};

// Builds a duration text as two-digit hours, minutes and seconds joined by the locale's time
// separator, the form the output fields hold.
QString duration(int h, int m, int s)
{
    const QString sep = localeTimeSeparator();
    return QStringLiteral("%1%2%3%4%5").arg(h, 2, 10, QChar(u'0')).arg(sep).arg(m, 2, 10, QChar(u'0')).arg(sep).arg(s, 2, 10, QChar(u'0'));
}

// Gives every field the blocks carry a value other than the new installation's default.
void changeEverything(Fresh& f)
{
    Table& out = f.t(u"CDSet_Uscite");
    Table& links = f.t(u"CDSet_UserLink");
    Table& users = f.t(u"CDSet_Utenti");
    // List 9 is taken for the installation's model, while list 10 is always taken for model 0.
    const ValueList& functions = valueList(9, f.model);
    const ValueList& conditions = valueList(10, 0);
    for (int pos = 0; pos < out.count(); ++pos) {
        // Taking entry pos + 1 shifts each row one entry along the list, wrapping with % size.
        out.setValue(pos, u"_FunzioneUscita", functions.textAt((pos + 1) % functions.size()));
        out.setValue(pos, u"_AutoReset", pos % 2 == 0);
        // Hours pos % 18 stay at 17 or below, while minutes pos + 1 and seconds 59 − pos vary by
        // row.
        out.setValue(pos, u"_PulseDuration", duration(pos % 18, pos + 1, 59 - pos));
        out.setValue(pos, u"_PulseDelay", duration(1, pos, pos + 2));
        out.setValue(pos, u"_Polarita", QStringLiteral("INVERSIJA"));
        out.setValue(pos, u"_CondFunzionamento", conditions.textAt((pos + 1) % conditions.size()));
        for (int k = 1; k <= 8; ++k)
            out.setValue(pos, QStringLiteral("_AssociaTel%1").arg(k), (pos + k) % 2 == 0);
        for (int k = 1; k <= 4; ++k)
            out.setValue(pos, QStringLiteral("_IMsg%1").arg(k), (pos * 11 + k * 3) % 187);
        // UserLink rows are children of the current output, so the cursor is moved first. User pos
        // % 3 + 1 and every fifth user after it are linked, each with the user's name at this
        // point.
        out.setCurrent(pos);
        for (int u = pos % 3 + 1; u <= users.count(); u += 5)
            links.setValue(links.appendWithId(u), u"_Nome", users.text(u - 1, u"_Nome"));
    }

    Table& parts = f.t(u"CDSet_Parziali");
    Table& zones = f.t(u"CDSet_Zone");
    Table& inputs = f.t(u"CDSet_Ingressi");
    for (int pos = 0; pos < parts.count(); ++pos) {
        parts.setValue(pos, u"_TempoUscita", 100 + pos);
        parts.setValue(pos, u"_IMsg1", 50 + pos);
        parts.setCurrent(pos);
        // clearView empties the current partition's zones before inputs pos + 1, pos + 4, pos + 7
        // and so on are added.
        zones.clearView();
        for (int in = pos + 1; in <= inputs.count(); in += 3)
            zones.appendWithId(in);
    }
    Table& groups = f.t(u"CDSet_Group");
    Table& members = f.t(u"CDSet_Partial");
    for (int pos = 0; pos < groups.count(); ++pos) {
        groups.setValue(pos, u"_IMsg1", 90 + pos);
        groups.setCurrent(pos);
        members.clearView();
        // Every second partition from pos + 1 becomes a member of group pos.
        for (int p = pos + 1; p <= parts.count(); p += 2)
            members.appendWithId(p);
    }

    const ValueList& types = valueList(12);
    for (int pos = 0; pos < users.count(); ++pos) {
        users.setValue(pos, u"_Nome", QStringLiteral("USER NO %1").arg(pos * 7));
        for (int k = 1; k <= 8; ++k)
            users.setValue(pos, QStringLiteral("_Pz%1").arg(k), (pos + k) % 3 == 0);
        for (int k = 1; k <= 4; ++k)
            users.setValue(pos, QStringLiteral("_Grp%1").arg(k), (pos + k) % 2 == 1);
        users.setValue(pos, u"_TipolUtenti", types.textAt((pos + 2) % types.size()));
        users.setValue(pos, u"_Codice", QString::number(400000 + pos * 13));
        // The FPT fields hold one byte as hex text, and the quint8 cast wraps pos * 3 + 1 and pos
        // * 5 + 2 into 0..255.
        users.setValue(pos, u"_FPT_Ins", hexText(quint8(pos * 3 + 1)));
        users.setValue(pos, u"_FPT_Dis", hexText(quint8(pos * 5 + 2)));
    }
    Table& master = f.db.master();
    master.setValue(0, u"_PswInstallatore", QStringLiteral("123987"));
    master.setValue(0, u"_PswReset", QStringLiteral("789321"));
    for (int n = 1; n <= 8; ++n)
        master.setValue(0, QStringLiteral("_ContactID_IDImp%1").arg(n), QStringLiteral("%1A%2").arg(n).arg(n * 11));

    for (QStringView name : {u"CDSet_Phone", u"CDSet_ContactID"}) {
        Table& p = f.t(name);
        for (int pos = 0; pos < p.count(); ++pos) {
            p.setValue(pos, u"_Tel", QStringLiteral("+3706%1").arg(1000000 + pos));
            p.setValue(pos, u"_PrefixPSTN", QString::number(pos));
            p.setValue(pos, u"_PrefixGSM", QString::number(10 + pos));
        }
    }
    Table& phones = f.t(u"CDSet_Phone");
    for (int pos = 0; pos < phones.count(); ++pos) {
        phones.setValue(pos, u"_ConfermaRisposta", pos % 2 == 0);
        phones.setValue(pos, u"_AccessoDiretto", pos % 3 == 0);
        phones.setValue(pos, u"_ResetAutomatico", pos % 2 == 1);
        phones.setValue(pos, u"_TelProg", pos % 3 == 1);
    }
    Table& par = f.t(u"CDSet_ParVari");
    const char16_t* bytesOfPar[] = {u"_NumTentativiChiamate", u"_TempoTentativiChiamate", u"_RipetizioneMessaggio",
                                    u"_AttesaRisposta", u"_IDC_NumTentativi", u"_IDC_Attesa_Risposta"};
    // The six one-byte parameters get 200 to 205 in list order.
    for (int k = 0; k < 6; ++k)
        par.setValue(0, bytesOfPar[k], 200 + k);
    par.setValue(0, u"_IDC_RipristinoZone", true);
    par.setValue(0, u"_IDC_RitardoRipristino", true);

    const ValueList& kinds = valueList(13);
    Table& events = f.t(u"CDSet_Eventi_Sistema");
    for (int pos = 0; pos < events.count(); ++pos)
        for (int n = 1; n <= 8; ++n)
            events.setValue(pos, QStringLiteral("_Tel%1").arg(n), kinds.textAt((pos + n) % 4));

    Table& reports = f.t(u"CDSet_ContactID_Eventi");
    for (int pos = 0; pos < reports.count(); ++pos) {
        reports.setValue(pos, u"_CodiceIDC", QString::number(100 + pos * 9));
        for (int n = 1; n <= 8; ++n)
            reports.setValue(pos, QStringLiteral("_Tel%1").arg(n), (pos + n) % 4 == 0);
    }
    for (int pos = 0; pos < inputs.count(); ++pos) {
        inputs.setValue(pos, u"_FPT_AllZona", hexText(quint8(pos + 0x10)));
        inputs.setValue(pos, u"_FPT_RipAllZona", hexText(quint8(pos + 0x60)));
        // 0xFF − pos counts down from 0xFF, so each input's three codes differ.
        inputs.setValue(pos, u"_FPT_CodEscZona", hexText(quint8(0xFF - pos)));
    }
    Table& fpt = f.t(u"CDSet_FPT");
    for (int pos = 0; pos < fpt.count(); ++pos)
        fpt.setValue(pos, u"_Code", hexText(quint8(0xA0 + pos)));
    Table& receivers = f.t(u"CDSet_ContactID");
    const char* protocols[] = {"CONTACT ID", "ADEMCO(4+2)", "SIA FSK"};
    for (int pos = 0; pos < receivers.count(); ++pos) {
        receivers.setValue(pos, u"_FPT_Enable", pos % 3 != 1);
        // Protocols cycle with (pos + 1) % 3, and _FPT_Enable is false on rows 1, 4, 7 and so on.
        receivers.setValue(pos, u"_FPT_Cod", QString::fromLatin1(protocols[(pos + 1) % 3]));
    }
}

// One check: a table, the fields compared as text, and how many leading rows the blocks carry.
struct Compared {
    const char16_t* table;
    std::vector<const char*> fields;
    int rows; // rows the blocks carry; -1 every row
};

void expectSameRows(Fresh& a, Fresh& b, const Compared& c)
{
    Table& ta = a.t(c.table);
    Table& tb = b.t(c.table);
    ASSERT_EQ(ta.count(), tb.count()) << QString::fromUtf16(c.table).toStdString();
    // The limit is capped at the table's row count, so 16 or 64 also works on tables with fewer
    // rows.
    const int rows = c.rows < 0 ? ta.count() : qMin(ta.count(), c.rows);
    for (int pos = 0; pos < rows; ++pos)
        for (const char* f : c.fields) {
            const QString field = QString::fromLatin1(f);
            EXPECT_EQ(tb.value(pos, field).toString(), ta.value(pos, field).toString())
                << QString::fromUtf16(c.table).toStdString() << " row " << pos + 1 << " " << f;
        }
}

// Compares the child rows' keys, and their names where the first installation gave names.
void expectSameChildren(Fresh& a, Fresh& b, const char16_t* parent, const char16_t* child, bool names)
{
    // For each parent row, the cursor is set in both installations, then the child rows are
    // compared in order by _ID, and by _Nome when names is true.
    Table& pa = a.t(parent);
    Table& pb = b.t(parent);
    Table& ca = a.t(child);
    Table& cb = b.t(child);
    for (int pos = 0; pos < pa.count(); ++pos) {
        pa.setCurrent(pos);
        pb.setCurrent(pos);
        ASSERT_EQ(cb.count(), ca.count()) << QString::fromUtf16(child).toStdString() << " of row " << pos + 1;
        for (int k = 0; k < ca.count(); ++k) {
            EXPECT_EQ(cb.intValue(k, u"_ID"), ca.intValue(k, u"_ID"));
            if (names) {
                EXPECT_EQ(cb.text(k, u"_Nome"), ca.text(k, u"_Nome"));
            }
        }
    }
}

} // namespace

class NewInstallationBlocks : public ::testing::TestWithParam<int> {};

TEST_P(NewInstallationBlocks, EveryCarriedFieldSurvivesWriteThenRead)
{
    const int model = GetParam();
    Fresh a(model);
    Fresh b(model);
    ASSERT_TRUE(a.ok && b.ok);
    changeEverything(a);

    // Steps 13 to 36 except 29, then step 49.
    std::vector<int> steps;
    for (int s = 13; s <= 36; ++s)
        if (s != 29)
            steps.push_back(s);
    steps.push_back(49);
    for (int step : steps) {
        SCOPED_TRACE(step);
        // Record counts come from the step table and the write size from the model, since the size
        // is asked for per model.
        const int records = stepInfo(step).records;
        const int size = stepWriteSize(step, model);
        for (int r = 0; r < records; ++r) {
            QByteArray data(size, '\0');
            CodecContext wc = a.context(1);
            ASSERT_TRUE(stepCodecs()[size_t(step)].encode(wc, r, data)) << "record " << r;
            // Zero padding to 128 bytes gives decode the same reply length the other step tests
            // pass.
            data.resize(128, '\0');
            CodecContext rc = b.context(0);
            ASSERT_TRUE(stepCodecs()[size_t(step)].decode(rc, r, data)) << "record " << r;
        }
    }

    // Blocks 13..16 have room for 16 outputs; model 3 has 17.
    expectSameRows(a, b, {u"CDSet_Uscite", {"_FunzioneUscita", "_AutoReset", "_PulseDuration", "_PulseDelay", "_Polarita",
                                            "_CondFunzionamento", "_AssociaTel1", "_AssociaTel5", "_AssociaTel8"}, 16});
    // With -1 the message indexes are compared on every output row, including those past 16.
    expectSameRows(a, b, {u"CDSet_Uscite", {"_IMsg1", "_IMsg2", "_IMsg3", "_IMsg4"}, -1});
    Table& outB = b.t(u"CDSet_Uscite");
    // _Msg2 is not compared directly. After the read it must equal the CDSet_Messaggi text at the
    // row given by _IMsg2.
    EXPECT_EQ(outB.text(0, u"_Msg2"), b.t(u"CDSet_Messaggi").text(outB.intValue(0, u"_IMsg2"), u"_Messaggio"));
    expectSameChildren(a, b, u"CDSet_Uscite", u"CDSet_UserLink", true);
    expectSameRows(a, b, {u"CDSet_Parziali", {"_TempoUscita", "_IMsg1"}, -1});
    // Partition 2 got _IMsg1 = 50 + 1 = 51, so its _Msg1 must be message row 51.
    EXPECT_EQ(b.t(u"CDSet_Parziali").text(1, u"_Msg1"), b.t(u"CDSet_Messaggi").text(51, u"_Messaggio"));
    expectSameChildren(a, b, u"CDSet_Parziali", u"CDSet_Zone", false);
    b.t(u"CDSet_Parziali").setCurrent(1);
    // Partition 2 (row 1) was given inputs 2, 5, 8 and so on, so its first zone is input 2.
    EXPECT_EQ(b.t(u"CDSet_Zone").text(0, u"_Nome"), QStringLiteral("ZONA 2 - - - -")); // partition 2's first zone
    expectSameRows(a, b, {u"CDSet_Group", {"_IMsg1"}, -1});
    expectSameChildren(a, b, u"CDSet_Group", u"CDSet_Partial", false);
    expectSameRows(a, b, {u"CDSet_Utenti", {"_Nome", "_Pz1", "_Pz4", "_Pz8", "_Grp1", "_Grp4", "_TipolUtenti",
                                            "_Codice", "_FPT_Ins", "_FPT_Dis"}, -1});
    // The master fields set in changeEverything are compared through CDSet_Vardex.
    expectSameRows(a, b, {u"CDSet_Vardex", {"_PswInstallatore", "_PswReset", "_ContactID_IDImp1", "_ContactID_IDImp8"}, -1});
    expectSameRows(a, b, {u"CDSet_Phone", {"_Tel", "_PrefixPSTN", "_PrefixGSM", "_ConfermaRisposta", "_AccessoDiretto",
                                           "_ResetAutomatico", "_TelProg"}, -1});
    // _Lunghezza_codici is compared even though changeEverything never sets it.
    expectSameRows(a, b, {u"CDSet_ParVari", {"_NumTentativiChiamate", "_TempoTentativiChiamate", "_RipetizioneMessaggio",
                                             "_AttesaRisposta", "_IDC_NumTentativi", "_IDC_Attesa_Risposta",
                                             "_IDC_RipristinoZone", "_IDC_RitardoRipristino", "_Lunghezza_codici"}, -1});
    expectSameRows(a, b, {u"CDSet_Eventi_Sistema", {"_Tel1", "_Tel2", "_Tel7", "_Tel8"}, -1});
    expectSameRows(a, b, {u"CDSet_ContactID", {"_Tel", "_PrefixPSTN", "_PrefixGSM", "_FPT_Enable", "_FPT_Cod"}, -1});
    expectSameRows(a, b, {u"CDSet_ContactID_Eventi", {"_CodiceIDC", "_Tel1", "_Tel4", "_Tel8"}, -1});
    // Only the first 64 input rows are compared.
    expectSameRows(a, b, {u"CDSet_Ingressi", {"_FPT_AllZona", "_FPT_RipAllZona", "_FPT_CodEscZona"}, 64});
    expectSameRows(a, b, {u"CDSet_FPT", {"_Code"}, -1});
}

// The whole round trip runs for models 1, 3 and 7.
INSTANTIATE_TEST_SUITE_P(Models, NewInstallationBlocks, ::testing::Values(1, 3, 7));
