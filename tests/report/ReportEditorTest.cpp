// The report from the main window: the File menu's two print items, saving the PDF with the answers
// to the code and log questions and the panel's versions from the status bar, the print preview, and
// the report's page description held against the editor's own captions.

#include "gui/EditorTestSupport.h"
#include "report/ReportSupport.h"

#include "editor/DataGrid.h"
#include "editor/ReportActions.h"
#include "editor/TableModel.h"
#include "report/ReportPages.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

using namespace qor;
using namespace qor::editortest;
using namespace qor::reporttest;

namespace {

using ReportFromEditor = EditorFixture;

QString captionOf(QWidget* w)
{
    // Check boxes that read ON or OFF carry their caption on a label in front of them.
    if (qobject_cast<QCheckBox*>(w) && w->objectName().startsWith(QLatin1String("DBCheckBox")))
        if (auto* l = w->window()->findChild<QLabel*>(QStringLiteral("Label") + w->objectName().mid(10)))
            return l->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return QStringLiteral("<%1 has no caption>").arg(w->metaObject()->className());
}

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
    form->setStatusText(2, QStringLiteral("Ver. FW: 1.30 HW: 4.00"));
    prompts.answers = {true, false};
    prompts.fileNames = {dir.filePath(QStringLiteral("ataskaita"))};
    form->findChild<QAction*>(QStringLiteral("PrintSetup1"))->trigger();

    EXPECT_EQ(prompts.questions.size(), 2);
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
    prompts.fileNames = {QString()};
    form->findChild<QAction*>(QStringLiteral("PrintSetup1"))->trigger();
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());

    prompts.fileNames = {dir.filePath(QStringLiteral("no-such-folder/r.pdf"))};
    form->findChild<QAction*>(QStringLiteral("PrintSetup1"))->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.front().kind, Prompter::Kind::Warning);
}

TEST_F(ReportFromEditor, PreviewShowsTheReportPages)
{
    std::shared_ptr<QTextDocument> doc = reportDocument(db, {});
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    std::unique_ptr<QPrintPreviewDialog> preview = makeReportPreview(*form, printer, doc);
    preview->show();
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->pageCount() > 0; }, kWaitMs));
    EXPECT_GE(widget->pageCount(), 5);
    if (const QString shot = qEnvironmentVariable("QOR_REPORT_SHOT"); !shot.isEmpty())
        preview->grab().save(shot);
}

// Page captions, grid column captions, form captions and radio items of the report are the editor's.
TEST_F(ReportFromEditor, PageDescriptionMatchesTheEditor)
{
    QTabWidget* pages = form->PageControl();
    for (const report::Page& page : report::reportPages()) {
        SCOPED_TRACE(page.caption.toStdString());
        EXPECT_EQ(pages->tabText(page.index), page.caption);
        for (const report::Part& part : page.parts) {
            DataGrid* grid = part.grid.isEmpty() ? nullptr : form->grid(part.grid);
            if (!part.grid.isEmpty()) {
                ASSERT_NE(grid, nullptr) << part.grid.toStdString();
                const QVector<GridColumn>& cols = grid->tableModel()->columns();
                if (part.idColumn) {
                    const int c = grid->tableModel()->columnOf(u"_ID");
                    ASSERT_GE(c, 0) << part.grid.toStdString();
                    EXPECT_EQ(cols[c].caption, part.idCaption) << part.grid.toStdString();
                }
                for (const report::Field& f : part.fields) {
                    if (f.extra || f.show == report::Show::Checked)
                        continue;
                    const int c = grid->tableModel()->columnOf(f.field);
                    ASSERT_GE(c, 0) << part.grid.toStdString() << " " << f.field.toStdString();
                    EXPECT_EQ(cols[c].caption, f.caption) << part.grid.toStdString() << " " << f.field.toStdString();
                }
            }
            for (const report::Field& f : part.fields) {
                if (f.widget.isEmpty())
                    continue;
                auto* w = form->findChild<QWidget*>(f.widget);
                ASSERT_NE(w, nullptr) << f.widget.toStdString();
                EXPECT_EQ(captionOf(w), f.caption) << f.widget.toStdString();
                for (int i = 0; i < f.items.size() && f.show == report::Show::Items
                                && f.widget.startsWith(QLatin1String("RadioGroup"));
                     ++i) {
                    auto* b = w->findChild<QAbstractButton*>(f.widget + QStringLiteral("Item%1").arg(i));
                    ASSERT_NE(b, nullptr) << f.widget.toStdString() << " item " << i;
                    EXPECT_EQ(b->text(), f.items[i]);
                }
            }
        }
    }
}

} // namespace
