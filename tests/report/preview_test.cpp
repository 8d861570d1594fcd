/*
 * Tests the report preview dialog with a fixture report of one 20 mm page header and 40 detail
 * rows of 10 mm, fed by a need-data callback. The report is previewed, zoomed, saved and printed,
 * and the resulting PDFs are read back through poppler to check their pages, title and placement.
 * The blocking test acts from a zero-delay single-shot timer, so its steps run inside the
 * preview's own modal loop.
 */
#include "report/label.h"
#include "report/report.h"
#include "report/report_preview.h"
#include "tests/report/pdf_reader.h"
#include "ui/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace cadernal::report {
namespace {

using test::PdfReader;

// A report of two pages: a header and 40 rows of 10 mm.
class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() : report_(QStringLiteral("Brivane")) {
        report_.addBand(BandKind::PageHeader, QStringLiteral("Cabecalho"), 20)
            .add<Label>(QStringLiteral("Titulo"), QRectF(0, 0, 120, 8), QStringLiteral("PRESENÇA DA TURMA"));
        auto& linha = report_.addBand(BandKind::Detail, QStringLiteral("Linha"), 10)
                          .add<Label>(QStringLiteral("Linha"), QRectF(0, 0, 100, 10));
        // Resetting the counter before each print lets the same report run again and start from
        // Aluno1.
        report_.beforePrint = [this](Report&) { row_ = 0; };
        // The counter is incremented before the test, so the 41st call captions Aluno41 but
        // answers false, and exactly 40 rows print.
        report_.setNeedData([this, &linha] {
            linha.setCaption(QStringLiteral("Aluno%1").arg(++row_));
            return row_ <= 40;
        });
    }

    // An ASSERT in this void helper returns only from the helper: the failure is recorded, but the
    // caller goes on.
    static void trigger(QWidget* owner, const char* action) {
        auto* found = owner->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }

    QTemporaryDir dir_;
    Report report_;
    int row_ = 0;
};

TEST_F(PreviewTest, OpensMaximisedAtPageWidthSavesAPdfAndBlocksUntilClosed) {
    const QString saved = dir_.filePath(QStringLiteral("diario.pdf"));
    QString suggested;
    bool inspected = false;
    // The preview blocks: what the user does happens from its own event loop.
    QTimer::singleShot(0, [&] {
        ReportPreview* preview = nullptr;
        // Waits up to 5000 ms for the preview to be the active modal widget, visible and with a
        // scale above zero, before its pages are measured.
        const bool shown = QTest::qWaitFor(
            [&] {
                preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
                return preview && preview->isVisible() && preview->dotsPerMm() > 0;
            },
            5000);
        if (!shown) {
            ADD_FAILURE() << "the preview did not open";
            // Rejecting every open preview ends its modal loop, so the `preview` call below
            // returns instead of hanging.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<ReportPreview*>(w))
                    p->reject();
            return;
        }
        EXPECT_TRUE(preview->isMaximized());
        EXPECT_EQ(preview->zoom(), ReportPreview::Zoom::PageWidth);
        EXPECT_EQ(preview->document().pageCount(), 2);
        auto* viewport = preview->findChild<QScrollArea*>()->viewport();
        auto* page1 = preview->findChild<QLabel*>(QStringLiteral("page1"));
        ASSERT_NE(page1, nullptr);
        // The page fills the width the preview gives it, less the gaps and the scroll bar.
        const int pageWidth = page1->pixmap().width();
        EXPECT_GT(pageWidth, viewport->width() - 60);
        EXPECT_LE(pageWidth, viewport->width());
        // A4 proportions: the height is the width times 297/210, within 2 px for rounding.
        EXPECT_NEAR(page1->pixmap().height(), pageWidth * 297.0 / 210.0, 2);

        trigger(preview, "wholePageAction");
        EXPECT_LE(page1->pixmap().height(), viewport->height());
        trigger(preview, "pageWidthAction");
        EXPECT_EQ(page1->pixmap().width(), pageWidth);

        preview->askPdfPath = [&](QWidget*, const QString& offered) {
            suggested = offered;
            return saved;
        };
        trigger(preview, "savePdfAction");
        inspected = true;
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    // Blocks until the Escape above closes the preview; the checks below then read the file the
    // timer saved.
    ReportPreview::preview(report_);

    EXPECT_TRUE(inspected);
    EXPECT_EQ(suggested, QStringLiteral("Brivane.pdf"));
    const PdfReader pdf(saved);
    const QStringList pages = pdf.pages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PRESENÇA DA TURMA")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Aluno40")));
    EXPECT_EQ(pdf.info(QStringLiteral("Title")), QStringLiteral("Brivane"));
}

TEST_F(PreviewTest, AFileThatCannotBeWrittenIsToldAndAGivenUpSaveWritesNothing) {
    ScriptedDialogs dialogs;
    ReportPreview preview(report_.run());
    preview.show();
    int asked = 0;
    preview.askPdfPath = [&](QWidget*, const QString&) {
        // The first call answers a path inside folders that do not exist, so writing fails and an
        // error is shown; the second answers an empty path, a save given up.
        return ++asked == 1 ? dir_.filePath(QStringLiteral("nao/existe/diario.pdf")) : QString();
    };
    trigger(&preview, "savePdfAction");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::Error);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("não foi possível gravar o arquivo PDF")));

    trigger(&preview, "savePdfAction");
    EXPECT_EQ(asked, 2);
    // Still one dialog: giving up shows nothing more, and no file was left in the folder.
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PreviewTest, PrintsEveryPageUnderTheReportsTitle) {
    ReportPreview preview(report_.run());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir_.filePath(QStringLiteral("impresso.pdf"));
    printer.setOutputFileName(path);
    ASSERT_TRUE(preview.printTo(printer));
    EXPECT_EQ(printer.docName(), QStringLiteral("Brivane"));

    const PdfReader pdf(path);
    ASSERT_EQ(pdf.pages().size(), 2);
    // The printer prints from the paper's corner, where the report laid its margins.
    const auto title = pdf.find(QStringLiteral("PRESENÇA"));
    // Two matches, one a page, because the page header repeats.
    ASSERT_EQ(title.size(), 2u);
    EXPECT_NEAR(title[0].box.left(), 10, 0.5);
    // With 10 mm margins an A4 page leaves 277 mm; less the 20 mm header that is 257 mm, room for
    // 25 rows of 10 mm, so row 26 opens page 2.
    EXPECT_EQ(pdf.find(QStringLiteral("Aluno26")).front().page, 2);
}

} // namespace
} // namespace cadernal::report
