// The report from the main window: the File menu's two print items, saving the PDF with the answers
// to the code and log questions and the panel's versions from the status bar, and the print preview.
// The captions it shows are the field catalogue's, held against the window in CatalogueEditorTest.

#include "gui/EditorTestSupport.h"
#include "report/ReportSupport.h"

#include "editor/ReportActions.h"

#include <QAction>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTextDocument>

using namespace qor;
using namespace qor::editortest;
using namespace qor::reporttest;

namespace {

using ReportFromEditor = EditorFixture;

// The actions are found by object name, and each must be visible and sit in the File menu itself.
TEST_F(ReportFromEditor, FileMenuOffersPrintAndPdf)
{
    auto* menu = form->findChild<QMenu*>(QStringLiteral("MenuFile"));
    ASSERT_NE(menu, nullptr);
    const struct { const char* name; const char* text; } items[] = {{"Print1", "Spausdinti..."},
                                                                    {"PrintSetup1", "Isaugoti PDF..."}};
    for (const auto& item : items) {
        auto* a = form->findChild<QAction*>(QString::fromLatin1(item.name));
        ASSERT_NE(a, nullptr) << item.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(item.text));
        EXPECT_TRUE(a->isVisible());
        EXPECT_TRUE(menu->actions().contains(a));
    }
    // When QOR_MENU_SHOT names a file, the open menu is saved there as an image; otherwise the
    // window is never shown.
    if (const QString shot = qEnvironmentVariable("QOR_MENU_SHOT"); !shot.isEmpty()) {
        form->show();
        menu->popup(form->mapToGlobal(QPoint(0, 20)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->grab().save(shot);
        menu->hide();
    }
}

TEST_F(ReportFromEditor, SavePdfAsksAboutCodesAndLogAndTakesThePanelVersions)
{
    // Status bar slot 2 holds the version line, from which the report takes firmware 1.30 and
    // hardware 4.00.
    form->setStatusText(2, QStringLiteral("Ver. FW: 1.30 HW: 4.00"));
    // The first answer is yes and the second no; the codes appear and the log is left out, which
    // fixes the order of the two questions.
    prompts.answers = {true, false};
    prompts.fileNames = {dir.filePath(QStringLiteral("ataskaita"))};
    form->findChild<QAction*>(QStringLiteral("PrintSetup1"))->trigger();

    EXPECT_EQ(prompts.questions.size(), 2);
    // The chosen name had no extension, and the PDF is found under that name with ".pdf" added.
    const QString path = dir.filePath(QStringLiteral("ataskaita.pdf"));
    ASSERT_TRUE(QFile::exists(path));
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QLatin1String("317629"))) << "codes were asked for";
    EXPECT_TRUE(text.contains(QLatin1String("1.30")));
    EXPECT_TRUE(text.contains(QLatin1String("4.00")));
    EXPECT_TRUE(text.contains(QLatin1String("Ivykiu zurnalas neitrauktas.")));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ReportFromEditor, CancelledSaveWritesNothingAndAFailedOneSaysWhy)
{
    // An empty file name stands for a cancelled dialog, so no PDF may appear in the folder.
    prompts.fileNames = {QString()};
    form->findChild<QAction*>(QStringLiteral("PrintSetup1"))->trigger();
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());

    prompts.fileNames = {dir.filePath(QStringLiteral("no-such-folder/r.pdf"))};
    form->findChild<QAction*>(QStringLiteral("PrintSetup1"))->trigger();
    // The failed write gives exactly one message, and it is a warning.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.front().kind, Prompter::Kind::Warning);
}

TEST_F(ReportFromEditor, PreviewShowsTheReportPages)
{
    std::shared_ptr<QTextDocument> doc = reportDocument(db, {});
    QPrinter printer(QPrinter::HighResolution);
    // A4 landscape with no margins.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    std::unique_ptr<QPrintPreviewDialog> preview = makeReportPreview(*form, printer, doc);
    preview->show();
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    // The test waits up to kWaitMs for the preview to have pages before it counts them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->pageCount() > 0; }, kWaitMs));
    EXPECT_GE(widget->pageCount(), 5);
    if (const QString shot = qEnvironmentVariable("QOR_REPORT_SHOT"); !shot.isEmpty())
        preview->grab().save(shot);
}

} // namespace
