// The configuration report of one installation: its sections follow the pages the model shows, the
// values read as on the pages, rows not in use are left out and counted, codes are masked unless
// asked, and the event log comes only on request, newest first. The PDF is read back with pdftotext.

#include "report/ReportSupport.h"
#include "common/FileRights.h"

#include "data/EditorAdaptation.h"
#include "data/ValueLists.h"
#include "report/ConfigurationReport.h"
#include "report/ReportPages.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace qor;
using qor::testing::modeOf;
using qor::testing::Umask;
using namespace qor::reporttest;

namespace {

// Checks the configuration report of a new model 3 installation, and the sections of every model,
// through the HTML that reportHtml returns and the PDF that writeReport makes, read back as text
// by pdfText. The fixture builds the installation and a temporary folder for each test. Its pdf
// helper writes a freshly numbered file on each call and checks the PDF header before extracting
// the text. headings collects, in document order, the text between each opening and closing tag of
// one name; the non-greedy match keeps two headings on one line apart. expectedSections feeds both
// an exact heading comparison and, through firstOutOfOrder, an order check on the PDF text.
QStringList headings(const QString& html, const char* tag)
{
    QStringList out;
    const QRegularExpression re(QStringLiteral("<%1>(.*?)</%1>").arg(QLatin1String(tag)));
    for (auto it = re.globalMatch(html); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The section titles a model's report has: every main page but the PSTN page, the priorities only
// where the model offers them.
// The check's findings first, then one section per page the model shows.
QStringList expectedSections(int model)
{
    // The list order is the order the report must follow: it is compared as is with the h2
    // headings and fed to firstOutOfOrder for the PDF text.
    QStringList l{"PATIKRINIMAS", "VARTOTOJAI", "IVESTYS", "ISVESTYS", "MODULIAI", "TELEFONAI", "KITI", "SRITYS", "GRUPES",
                  "BELAIDZIAI", "SISTEMINIAI IVYKIAI", "CONTACT ID", "LAIKMACIAI", "IJUNGIMO BLOKAVIMAS",
                  "TESTAS", "IVYKIAI", "TINKLO NUSSTATYMAI", "REDAGUOTI ZODZIUS"};
    // Model 7 is the only model left without the priority section, which otherwise comes last.
    if (model != 7)
        l << "PRIORITETAS";
    return l;
}

// Positions of the texts in order; -1 for the first one not found after the one before.
int firstOutOfOrder(const QString& text, const QStringList& parts)
{
    // Each search starts just past the end of the previous match, so a part must appear after the
    // one before it; with text "A B A" and parts {"B", "A"}, B is found at 2, the search resumes
    // at 3 and finds A at 4, giving -1.
    qsizetype at = 0;
    for (int i = 0; i < parts.size(); ++i) {
        at = text.indexOf(parts[i], at);
        // The result is the index of the first part not found, and -1 only when all were found in
        // order; parts {"A", "A", "A"} on "A B A" find two and return 2.
        if (at < 0)
            return i;
        at += parts[i].size();
    }
    return -1;
}

// Every test starts from a model 3 installation with its defaults and an empty temporary folder; a
// failed assertion in SetUp ends the test before its body runs.
class ReportOfModelThree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(inst.ok);
        ASSERT_TRUE(dir.isValid());
    }

    // The PDF's text for the options; fails the test when no PDF was made.
    QString pdf(const ReportOptions& options)
    {
        // The counter gives each call its own file, r1.pdf, r2.pdf and so on, so a second report
        // in one test never lands on the first.
        const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(++made));
        QString error;
        // EXPECT rather than ASSERT, since the helper returns a value; a failed write still goes
        // on to the checks below, which then fail too, with the writer's error printed.
        EXPECT_TRUE(writeReport(inst.db, options, path, &error)) << error.toStdString();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // A PDF begins with the "%PDF-" signature, so this tells a real PDF from any other file at
        // that path.
        EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
        const QString text = pdfText(path);
        EXPECT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
        return text;
    }

    // Model 3, the model every test of this fixture reports on.
    Installation inst{3};
    QTemporaryDir dir;
    int made = 0;
};

TEST_F(ReportOfModelThree, HoldsEveryPageSectionInPageOrderWithKnownValuesAndMaskedCodes)
{
    ReportOptions options;
    // A fixed time, so the header's date can be matched exactly as "2026-05-04 10:30".
    options.madeAt = QDateTime(QDate(2026, 5, 4), QTime(10, 30));
    const QString text = pdf(options);

    // The HTML gives the exact heading list; the PDF text is used only for the order, since
    // pdftotext also prints every other word on the pages.
    EXPECT_EQ(headings(reportHtml(inst.db, options), "h2"), expectedSections(3));
    EXPECT_EQ(firstOutOfOrder(text, expectedSections(3)), -1) << text.toStdString();

    // Header.
    for (const char* known : {"KONFIGURACIJOS ATASKAITA", "Bandymas", "2026-05-04 10:30", "nezinoma"})
        EXPECT_TRUE(text.contains(QLatin1String(known))) << known;
    EXPECT_TRUE(text.contains(modelText(3)));
    // Values as the pages show them: list texts, check marks, the owner's row.
    for (const char* known : {"VARTOTOJO NR1", "Savinikas", "Klaviatura 1", "Taip", "Ne", "TELEFONAI 1",
                              "CONTACT ID", "TIK MYGTUKO PASPAUDIMAS"})
        EXPECT_TRUE(text.contains(QLatin1String(known))) << known;
    // 63 of the 64 users have no privilege; all 64 inputs have no type.
    EXPECT_TRUE(text.contains(QLatin1String("Nenaudojamu eiluciu nerodoma: 63.")));
    // When no row of a grid is in use, a sentence with the total takes the place of the count;
    // here it covers all 64 inputs.
    EXPECT_TRUE(text.contains(QLatin1String("Visos 64 eilutes nenaudojamos")));
    // Only the owner's row is in use, so the second user's row must not appear.
    EXPECT_FALSE(text.contains(QLatin1String("VARTOTOJO NR2")));
    // Codes: the owner's and the installer's are hidden and the report says so.
    const QString installer = inst.db.master().currentValue(u"_PswInstallatore").toString();
    // An empty installer code would make the check below meaningless, since every text contains
    // the empty string.
    ASSERT_FALSE(installer.isEmpty());
    // 317629 is the owner's code in the new installation, the same value the other tests look for
    // when codes are shown.
    EXPECT_FALSE(text.contains(QLatin1String("317629")));
    EXPECT_FALSE(text.contains(installer));
    // Masked codes show as asterisks, and "paslepti" tells the reader that they were hidden.
    EXPECT_TRUE(text.contains(QLatin1String("******")));
    EXPECT_TRUE(text.contains(QLatin1String("paslepti")));
    // The PSTN page is never offered, so it has no section.
    EXPECT_FALSE(headings(reportHtml(inst.db, options), "h2").contains(QStringLiteral("PSTN")));
}

TEST_F(ReportOfModelThree, ShowsCodesWhenAskedAndFourDigitsWhenTheInstallationUsesThem)
{
    ReportOptions options;
    // With showCodes, both codes appear in clear and "rodomi" takes the place of the hidden note.
    options.showCodes = true;
    QString text = pdf(options);
    EXPECT_TRUE(text.contains(QLatin1String("317629")));
    EXPECT_TRUE(text.contains(inst.db.master().currentValue(u"_PswInstallatore").toString()));
    EXPECT_FALSE(text.contains(QLatin1String("******")));
    EXPECT_TRUE(text.contains(QLatin1String("rodomi")));

    Table& pv = inst.table(u"CDSet_ParVari");
    // Setting _Lunghezza_codici to 1 on the current CDSet_ParVari row makes the report cut the
    // owner's code to its first four digits, 3176, and add the code length row.
    ASSERT_TRUE(pv.setValue(pv.current(), u"_Lunghezza_codici", 1));
    text = pdf(options);
    EXPECT_TRUE(text.contains(QLatin1String("3176")));
    EXPECT_FALSE(text.contains(QLatin1String("317629")));
    EXPECT_TRUE(text.contains(QLatin1String("KODO ILGIS")));
    EXPECT_TRUE(text.contains(QLatin1String("xxxx")));
}

TEST_F(ReportOfModelThree, RowsInUseAreListedAndOnlyTheOthersCounted)
{
    Table& inputs = inst.table(u"CDSet_Ingressi");
    // The first type that is neither empty nor "Nera" is taken, so the test does not depend on
    // which texts the list holds.
    const ValueList& types = valueList(2);
    QString used;
    for (const QString& t : types.texts)
        if (!t.isEmpty() && t != u"Nera") {
            used = t;
            break;
        }
    ASSERT_FALSE(used.isEmpty());
    // Input row 4 becomes the only input in use among the 64.
    ASSERT_TRUE(inputs.setValue(4, u"_TipoIngresso", used));
    ASSERT_TRUE(inputs.setValue(4, u"_Nome", QStringLiteral("VIRTUVES DURYS")));
    Table& outputs = inst.table(u"CDSet_Uscite");
    QString function;
    // In the same way, the first output function other than "Isjungta" is put on output row 1.
    for (const QString& t : valueList(9, 3).texts)
        if (!t.isEmpty() && t != u"Isjungta") {
            function = t;
            break;
        }
    ASSERT_FALSE(function.isEmpty());
    ASSERT_TRUE(outputs.setValue(1, u"_FunzioneUscita", function));

    const QString html = reportHtml(inst.db, {});
    // Every input grid lists the input, the adaptation grid its row (model 3 has 8 of them).
    EXPECT_GE(html.count(QStringLiteral("VIRTUVES DURYS")), 5);
    // Each 64-row input grid now has 63 unused rows, and so does the users grid, so the sentence
    // appears at least four times.
    EXPECT_GE(html.count(QStringLiteral("Nenaudojamu eiluciu nerodoma: 63.")), 4);
    // The adaptation grid's 8 rows less the one in use.
    EXPECT_TRUE(html.contains(QStringLiteral("Nenaudojamu eiluciu nerodoma: 7.")));
    // The list texts are compared HTML-escaped, as they appear in the HTML source.
    EXPECT_TRUE(html.contains(used.toHtmlEscaped()));
    EXPECT_TRUE(html.contains(function.toHtmlEscaped()));
    EXPECT_TRUE(html.contains(QStringLiteral("Nenaudojamu eiluciu nerodoma: 16.")));
}

// A row the installer named or gave words is shown although its type says it is not in use: users of
// privilege "Nera" named JONAS and PETRAS, an input of type "Nera" with a room word.
TEST_F(ReportOfModelThree, RowsTheInstallerNamedAreShownWhateverTheirType)
{
    Table& users = inst.table(u"CDSet_Utenti");
    // The row must start out not in use, so that only its name can bring it into the report.
    ASSERT_EQ(users.text(5, u"_TipolUtenti"), QStringLiteral("Nera"));
    ASSERT_TRUE(users.setValue(5, u"_Nome", QStringLiteral("JONAS")));
    ASSERT_TRUE(users.setValue(6, u"_Nome", QStringLiteral("PETRAS")));
    Table& inputs = inst.table(u"CDSet_Ingressi");
    ASSERT_EQ(inputs.text(9, u"_TipoIngresso"), QStringLiteral("Nera"));
    const QString word = QStringLiteral("MAZAS KAMBARYS"); // listed once in the vocabulary anyway
    // The word already appears in the vocabulary section, so the test compares counts before and
    // after rather than mere presence.
    const qsizetype before = reportHtml(inst.db, {}).count(word);
    ASSERT_TRUE(inputs.setValue(9, u"_Msg1", word));

    const QString html = reportHtml(inst.db, {});
    EXPECT_TRUE(html.contains(QStringLiteral("JONAS")));
    EXPECT_TRUE(html.contains(QStringLiteral("PETRAS")));
    EXPECT_GT(html.count(word), before) << "the input's messages row is shown";
    // The rows nobody touched are still only counted.
    EXPECT_TRUE(html.contains(QStringLiteral("Nenaudojamu eiluciu nerodoma: 63.")));

    // Asked for changes only, the grids keep the named rows and drop the owner the factory made.
    ReportOptions changed;
    changed.changedOnly = true;
    const QString only = reportHtml(inst.db, changed);
    EXPECT_TRUE(only.contains(QStringLiteral("JONAS")));
    EXPECT_TRUE(only.contains(QStringLiteral("PETRAS")));
    // The owner's name is in the full report, so its absence from the changes-only report comes
    // from changedOnly alone.
    EXPECT_TRUE(html.contains(users.text(0, u"_Nome")));
    // The trailing "<" matches the name only where it ends a cell, so a longer text that merely
    // contains the name does not count.
    EXPECT_FALSE(only.contains(users.text(0, u"_Nome") + QStringLiteral("<"))) << "the untouched owner";
    // In this mode the note covers unchanged rows as well as unused ones.
    EXPECT_TRUE(only.contains(QStringLiteral("Nepakeistu ar nenaudojamu eiluciu nerodoma")));
}

TEST_F(ReportOfModelThree, WirelessDevicesShowTheirTypesSettingsAndMessagesTheirWords)
{
    Table& devices = inst.table(u"CDSet_DeviceRadio800");
    Table& outputs = inst.table(u"CDSet_Uscite");
    ASSERT_TRUE(outputs.setValue(1, u"_Nome", QStringLiteral("VARTAI")));
    // The device refers to the output by its _ID, so the report has to resolve that _ID to the
    // name VARTAI.
    const int outputId = outputs.intValue(1, u"_ID");
    devices.setRaw(0, devices.fieldIndex(u"_Tipo"), 4);
    devices.setRaw(0, devices.fieldIndex(u"_NomeDevice"), QStringLiteral("DORL"));
    // All eight area flags and all four LED flags are cleared first, so only those set below show
    // in the button line.
    for (int i = 1; i <= 8; ++i)
        devices.setRaw(0, devices.fieldIndex(QStringLiteral("_RemCrt_T1P%1").arg(i)), false);
    for (int i = 1; i <= 4; ++i)
        devices.setRaw(0, devices.fieldIndex(QStringLiteral("_RemCrt_T1_Led%1").arg(i)), false);
    devices.setRaw(0, devices.fieldIndex(u"_RemCrt_PanicOn"), true);
    devices.setRaw(0, devices.fieldIndex(u"_RemCrt_PanicOff"), false);
    // Areas 2 and 3 give "SRITYS 2,3", and the output's name VARTAI and LED 4 complete the
    // expected button 1 line.
    devices.setRaw(0, devices.fieldIndex(u"_RemCrt_T1P2"), true);
    devices.setRaw(0, devices.fieldIndex(u"_RemCrt_T1P3"), true);
    devices.setRaw(0, devices.fieldIndex(u"_RemCrt_ONOFF_PRG1"), 2);
    devices.setRaw(0, devices.fieldIndex(u"_RemCrt_ONOFF_OUT1"), 1);
    devices.setRaw(0, devices.fieldIndex(u"_RemCrt_OutT1"), outputId);
    devices.setRaw(0, devices.fieldIndex(u"_RemCrt_T1_Led4"), true);
    devices.setRaw(0, devices.fieldIndex(u"_RemCrt_ONOFF_OUT2"), 3);
    // A second device of another type carries the buzzer and switch settings, checked on their own
    // line.
    devices.setRaw(1, devices.fieldIndex(u"_Tipo"), 8);
    devices.setRaw(1, devices.fieldIndex(u"_NomeDevice"), QStringLiteral("HALD"));
    devices.setRaw(1, devices.fieldIndex(u"_RemCrt_Buzzer"), true);
    devices.setRaw(1, devices.fieldIndex(u"_RemCrt_Switch"), 12);

    // An area's message names a vocabulary word by its index; the stored text is not what shows.
    Table& words = inst.table(u"CDSet_Messaggi");
    Table& areas = inst.table(u"CDSet_Parziali");
    // _IMsg1 selects vocabulary row 5; the stale text in _Msg1 must not be what the report prints.
    areas.setRaw(0, areas.fieldIndex(u"_IMsg1"), 5);
    areas.setRaw(0, areas.fieldIndex(u"_Msg1"), QStringLiteral("SENAS"));
    const QString word = words.text(5, u"_Messaggio");
    ASSERT_FALSE(word.isEmpty());

    const QString html = reportHtml(inst.db, {});
    EXPECT_TRUE(html.contains(QStringLiteral("TYLI PANIKA: Taip; PANIKA: Ne")));
    EXPECT_TRUE(html.contains(QStringLiteral("MYGTUKAS 1: SRITYS 2,3 IJ/ISJ, ISVESTIS IJ VARTAI, LED 4")));
    // Button 2's output part must read "--"; the regular expression skips whatever its area part
    // says.
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("MYGTUKAS 2: [^;]*, ISVESTIS --, LED"))));
    EXPECT_TRUE(html.contains(QStringLiteral("ZUMERIS: Taip; ZINGSNINIS JUNGIKLIS: 12")));
    EXPECT_TRUE(html.contains(QStringLiteral("Nenaudojamu eiluciu nerodoma: 110.")));
    // The word fills a whole table cell, taken from the vocabulary row that _IMsg1 points at.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>%1</td>").arg(word)));
    EXPECT_FALSE(html.contains(QStringLiteral("SENAS")));
}

TEST_F(ReportOfModelThree, EventLogOnlyWhenAskedNewestFirst)
{
    Table& log = inst.table(u"CDSet_Log");
    // The ids and insertion order (middle, oldest, newest) differ from the date order, so only
    // sorting by _DataOra1 gives the expected order.
    const struct { int id; const char* text; QDateTime at; } events[] = {
        {1, "ZYMA VIDURINE", QDateTime(QDate(2026, 3, 2), QTime(8, 0))},
        {2, "ZYMA SENIAUSIA", QDateTime(QDate(2026, 3, 1), QTime(8, 0))},
        {3, "ZYMA NAUJAUSIA", QDateTime(QDate(2026, 3, 3), QTime(8, 0))},
    };
    for (const auto& e : events) {
        // appendWithId gives the new row's position, negative when it fails.
        const int pos = log.appendWithId(e.id);
        ASSERT_GE(pos, 0);
        log.setValue(pos, u"_IDEvento1", QString::fromLatin1(e.text));
        log.setValue(pos, u"_DataOra1", e.at);
    }

    QString text = pdf({});
    // Without withLog none of the entries appear, and the report says the log was left out.
    EXPECT_FALSE(text.contains(QLatin1String("ZYMA")));
    EXPECT_TRUE(text.contains(QLatin1String("Ivykiu zurnalas neitrauktas.")));

    ReportOptions withLog;
    withLog.withLog = true;
    text = pdf(withLog);
    // The section heading comes first, then the entries from newest to oldest.
    EXPECT_EQ(firstOutOfOrder(text, {"IVYKIAI", "ZYMA NAUJAUSIA", "ZYMA VIDURINE", "ZYMA SENIAUSIA"}), -1)
        << text.toStdString();
    // Their dates in Lithuanian, whatever the computer's locale.
    EXPECT_TRUE(text.contains(QLatin1String("2026-03-02 08"))) << text.toStdString();
}

TEST_F(ReportOfModelThree, HtmlFileIsTheSameReport)
{
    const QString path = dir.filePath(QStringLiteral("r.html"));
    QString error;
    // A .html path makes writeReport write the HTML itself, checked here against the same section
    // list.
    ASSERT_TRUE(writeReport(inst.db, {}, path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_EQ(headings(html, "h2"), expectedSections(3));
    // The file declares its encoding as UTF-8.
    EXPECT_TRUE(html.contains(QStringLiteral("charset=\"utf-8\"")));
}

TEST_F(ReportOfModelThree, UnwritablePathIsReportedAndLeavesNothing)
{
    // The parent folder does not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("no-such-folder/r.pdf"));
    QString error;
    EXPECT_FALSE(writeReport(inst.db, {}, path, &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed write leaves no file behind at the path.
    EXPECT_FALSE(QFile::exists(path));
}

// Every code and password the schema marks secret: none in the report unless codes are shown, the
// GPRS password and the user codes among them; with codes shown, every one the pages show.
TEST_F(ReportOfModelThree, NoCodeOrPasswordUnlessCodesAreShown)
{
    Table& m = inst.db.master();
    const struct {
        const char* field;
        const char* value;
        // onAPage false marks secrets that no page shows; these must stay out of the report even
        // with codes shown.
        bool onAPage;
    } master[] = {
        {"_PswInstallatore", "604112", true}, {"_PswReset", "604113", false}, {"_PswTeleGestione", "604114", false},
        {"_Net_PSW", "TinkloSlaptas", true},  {"_Net_GPRS_PSW", "GprsSlaptas", true},
    };
    QStringList all, shown;
    for (const auto& c : master) {
        m.setRaw(m.current(), m.fieldIndex(QString::fromLatin1(c.field)), QString::fromLatin1(c.value));
        all << QString::fromLatin1(c.value);
        if (c.onAPage)
            shown << QString::fromLatin1(c.value);
    }
    Table& users = inst.table(u"CDSet_Utenti");
    users.setRaw(1, users.fieldIndex(u"_Codice"), QStringLiteral("482913"));
    // User row 1 gets the owner's privilege, so it counts as in use and is listed, which puts its
    // code to the test.
    users.setRaw(1, users.fieldIndex(u"_TipolUtenti"), users.text(0, u"_TipolUtenti"));
    // The owner's code, 317629, and the new user's code are checked like the master secrets.
    all << QStringLiteral("317629") << QStringLiteral("482913");
    shown << QStringLiteral("317629") << QStringLiteral("482913");

    const QString hidden = reportHtml(inst.db, {});
    for (const QString& secret : all)
        EXPECT_FALSE(hidden.contains(secret)) << secret.toStdString();
    // The user's row is listed while its code is not, so the masking is what keeps the code out.
    EXPECT_TRUE(hidden.contains(QStringLiteral("VARTOTOJO NR2")));

    ReportOptions codes;
    codes.showCodes = true;
    const QString html = reportHtml(inst.db, codes);
    // Only secrets that have a page are expected with codes shown; the others are not checked in
    // this report.
    for (const QString& secret : shown)
        EXPECT_TRUE(html.contains(secret)) << secret.toStdString();
}

TEST_F(ReportOfModelThree, FilesAreReadableByTheirOwnerOnlyWhateverTheUmask)
{
    // With umask 0 a new file would get every permission bit the writer asks for, so 0600 has to
    // come from the writer itself.
    const Umask open(0);
    const QString old = dir.filePath(QStringLiteral("old.html"));
    QFile o(old);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.close();
    // 0x6666 in Qt's permission flags is read and write for owner, user, group and others, so the
    // rewrite must narrow the old file to 0600.
    ASSERT_TRUE(QFile::setPermissions(old, QFileDevice::Permissions(0x6666)));
    // An HTML and a PDF under new names, then the existing file, all expected at 0600.
    for (const QString& path : {dir.filePath(QStringLiteral("new.html")), dir.filePath(QStringLiteral("new.pdf")), old}) {
        QString error;
        ASSERT_TRUE(writeReport(inst.db, {}, path, &error)) << error.toStdString();
        EXPECT_EQ(modeOf(path), 0600) << path.toStdString();
    }
}

TEST_F(ReportOfModelThree, OnlyARegularFileOrANewNameIsWritten)
{
    const QString target = dir.filePath(QStringLiteral("target.html"));
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("kept");
    t.close();
    const QString link = dir.filePath(QStringLiteral("link.html"));
    // The link points at a regular file, so a writer that followed links would overwrite "kept".
    ASSERT_TRUE(QFile::link(target, link));
    const QString fifo = dir.filePath(QStringLiteral("fifo.pdf"));
    // mkfifo returns 0 on success; the FIFO is made with owner read and write only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* what;
        QString path;
    } refused[] = {{"symbolic link", link}, {"FIFO", fifo}, {"device", QStringLiteral("/dev/null")}};
    // Each path is refused with the same error, whatever kind of non-regular file it is.
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(writeReport(inst.db, {}, c.path, &error)) << c.what;
        EXPECT_TRUE(error.contains(QStringLiteral("ne paprastas failas"))) << c.what << error.toStdString();
    }
    QFile k(target);
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    // The link's target is untouched, the link is still a link and the FIFO did not become a
    // regular file.
    EXPECT_EQ(k.readAll(), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

// The parts a model has follow the editor's adaptation table.
TEST(ReportOfEachModel, SectionsAndPartsFollowTheModel)
{
    // Models run from 1 to kModelCount, each with its own new installation.
    for (int model = 1; model <= kModelCount; ++model) {
        SCOPED_TRACE(model);
        Installation inst(model);
        ASSERT_TRUE(inst.ok);
        const QString html = reportHtml(inst.db, {});
        EXPECT_EQ(headings(html, "h2"), expectedSections(model));
        const EditorAdaptation a = adaptationFor(model);
        const QStringList parts = headings(html, "h3");
        // Each part's presence must match report::shows for the model's adaptation, both where the
        // model has the part and where it does not.
        EXPECT_EQ(parts.contains(QStringLiteral("433Mhz")), report::shows(a, EditorItem::Radio433Page));
        EXPECT_EQ(parts.contains(QStringLiteral("IVYKIAI CID")), report::shows(a, EditorItem::ContactIdEventsPage));
        EXPECT_EQ(parts.contains(QStringLiteral("TINKLO NUSTATYMAI")), report::shows(a, EditorItem::NetAddressGroup));
        // The angle brackets make these match a whole cell text, not a longer text that contains
        // it.
        EXPECT_EQ(html.contains(QStringLiteral(">5 SRITIS<")), report::shows(a, EditorItem::Partitions5to8));
        EXPECT_EQ(html.contains(QStringLiteral(">ID PRG8<")), report::shows(a, EditorItem::AccountCodes5to8));
        EXPECT_EQ(html.contains(QStringLiteral(">GARSIAKALBIS<")), report::shows(a, EditorItem::HandsFreeGroup));
    }
}

TEST(ReportVersionLine, SplitsTheStatusBarText)
{
    QString fw, hw;
    splitVersionLine(QStringLiteral("Ver. FW: 1.30 HW: 4.00"), &fw, &hw);
    EXPECT_EQ(fw, QStringLiteral("1.30"));
    EXPECT_EQ(hw, QStringLiteral("4.00"));
    // Empty input must clear fw and hw, which still hold the first call's values.
    splitVersionLine(QString(), &fw, &hw);
    EXPECT_TRUE(fw.isEmpty());
    EXPECT_TRUE(hw.isEmpty());
}

} // namespace
