// What a FIELD=VALUE search accepts: fields by stored name, TABLE.FIELD or a caption naming one field;
// values turned into what the field stores; codes, nested tables and values a field cannot hold refused
// with a reason.
#include "data/InstallationSearch.h"

#include <gtest/gtest.h>

using namespace qor;

// Each case checks how the field is resolved and what is asked of the store. "_Phone._Tel" and the
// caption "NUMERIAI" both resolve to CDSet_Phone._Tel. Plain A-Z text folds case and is lowered
// ("Jonas" to "jonas"). A choice is matched to its listed spelling ("nera" to "Nera") and a code
// length to its stored value ("XXXX" to "1"). A false check box or an empty value also matches
// null (orNull).
TEST(FieldSearch, NamesAFieldAndTurnsTheValueIntoWhatItStores)
{
    const struct {
        const char* assignment;
        const char* label;
        bool foldCase;
        bool orNull;
        const char* stored; // the values asked of the store, sorted, joined by |
    } cases[] = {
        {"_TelTelegestione=0123456789", "_TelTelegestione", true, false, "0123456789"},
        {"CDSet_Phone._Tel=+370 600", "CDSet_Phone._Tel", true, false, "+370 600"},
        {"_Phone._Tel=1", "CDSet_Phone._Tel", true, false, "1"},
        {"_NomeCliente=Jonas", "_NomeCliente", true, false, "jonas"},
        // Letters beyond A-Z: compared as they are.
        {"_NomeCliente=\xc5\xbd" "emaitija", "_NomeCliente", false, false, "\xc5\xbd" "emaitija"},
        {"CDSet_Ingressi._TipoIngresso=nera", "CDSet_Ingressi._TipoIngresso", false, false, "Nera"},
        {"CDSet_ParVari._Lunghezza_codici=XXXX", "CDSet_ParVari._Lunghezza_codici", false, false, "1"},
        {"CDSet_ParVari._Lunghezza_codici=0", "CDSet_ParVari._Lunghezza_codici", false, false, "0"},
        {"_PSTN_Notify=true", "_PSTN_Notify", false, false, "true"},
        {"_PSTN_Notify=0", "_PSTN_Notify", false, true, "false"},
        {"_IndirizzoCliente=", "_IndirizzoCliente", false, true, ""},
        {"_IDCentrale=", "_IDCentrale", false, true, ""},
        {"NUMERIAI=5", "CDSet_Phone._Tel", true, false, "5"},
    };
    for (const auto& c : cases) {
        QString why;
        const auto s = parseFieldSearch(QString::fromUtf8(c.assignment), &why);
        ASSERT_TRUE(s.has_value()) << c.assignment << ": " << why.toStdString();
        EXPECT_EQ(s->label(), QString::fromLatin1(c.label)) << c.assignment;
        EXPECT_EQ(s->foldCase, c.foldCase) << c.assignment;
        EXPECT_EQ(s->orNull, c.orNull) << c.assignment;
        QStringList stored;
        for (const QVariant& v : s->values)
            stored << v.toString();
        // The values are sorted before joining, so a search that asks for several values passes
        // whatever order they come in.
        stored.sort();
        EXPECT_EQ(stored.join(u'|'), QString::fromUtf8(c.stored)) << c.assignment;
    }
}

// The refusal text need only contain the reason, so wording around it, such as the field name, may
// vary.
TEST(FieldSearch, RefusesWhatCannotBeSearchedAndSaysWhy)
{
    const struct {
        const char* assignment;
        const char* reason;
    } cases[] = {
        {"_PswInstallatore=123456", "codes are never searched"},
        {"CDSet_Utenti._Codice=1234", "codes are never searched"},
        {"_Phone=1", "nested table"},
        {"_NoSuchField=1", "unknown field _NoSuchField"},
        {"CDSet_Phone._Tel", "expected FIELD=VALUE"},
        {"=1", "expected FIELD=VALUE"},
        {"CDSet_ParVari._Lunghezza_codici=xx", "must be one of: xxxxxx | xxxx"},
        {"_IDCentrale=abc", "not a whole number"},
        {"_PSTN_Notify=maybe", "not 0, 1, true or false"},
        {"CDSet_Ingressi._TipoIngresso=zzz", "must be one of: Nera"},
        // A caption several fields carry.
        {"PAVADINIMAS=x", "name one as TABLE.FIELD"},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_FALSE(parseFieldSearch(QString::fromLatin1(c.assignment), &why).has_value()) << c.assignment;
        EXPECT_TRUE(why.contains(QString::fromLatin1(c.reason))) << c.assignment << ": " << why.toStdString();
    }
}

// "JONAS" matches by case folding, but a trailing space does not, since nothing is trimmed. Null
// fails a text search, yet it matches a false check box and an empty value, because both searches
// carry orNull.
TEST(FieldSearch, AValueMatchesAsTheProgramShowsIt)
{
    QString why;
    const auto text = parseFieldSearch(QStringLiteral("_NomeCliente=Jonas"), &why);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->matches(QStringLiteral("JONAS"), 3));
    EXPECT_FALSE(text->matches(QStringLiteral("Jonas "), 3));
    EXPECT_FALSE(text->matches(QVariant(), 3));
    const auto clear = parseFieldSearch(QStringLiteral("_PSTN_Notify=false"), &why);
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->matches(false, 1));
    EXPECT_TRUE(clear->matches(QVariant(), 1)) << "an unset check box shows clear";
    EXPECT_FALSE(clear->matches(true, 1));
    const auto empty = parseFieldSearch(QStringLiteral("_IndirizzoCliente="), &why);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->matches(QString(), 2));
    EXPECT_TRUE(empty->matches(QVariant(), 2));
    EXPECT_FALSE(empty->matches(QStringLiteral("x"), 2));
}
