/*
 * Tests the band-based report engine end to end. Each case builds a Report of bands and
 * printables, feeds it from an in-memory DataSet or a need-data callback, and exports a PDF into a
 * temporary folder. The PDF is then checked through poppler's text, word boxes, fonts, image list
 * and a rendered page picture. Helpers declare and fill a five-field class list, flatten pages
 * into trimmed lines, and pick the single word that matches a text.
 */
#include "report/data_label.h"
#include "report/label.h"
#include "report/memo.h"
#include "report/page_number_label.h"
#include "report/picture.h"
#include "report/report.h"
#include "report/shape.h"
#include "tests/report/pdf_reader.h"

#include "dataset/data_set.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadernal::report {
namespace {

using test::PdfReader;
using test::PdfWord;

// A class list: call number, name, class, series, mark.
void declareAlunos(DataSet& ds) {
    // The fields are declared before createDataSet, and appendAluno fills exactly these five
    // names.
    ds.addField({.name = "CHAMADA", .type = ValueType::Integer});
    ds.addField({.name = "NOME", .type = ValueType::Text, .size = 40});
    ds.addField({.name = "SERIE", .type = ValueType::Text, .size = 2});
    ds.addField({.name = "TURMA", .type = ValueType::Text, .size = 2});
    ds.addField({.name = "NOTA", .type = ValueType::Float});
    ds.createDataSet();
}

void appendAluno(DataSet& ds, int chamada, const QString& nome, const QString& serie = "1",
                 const QString& turma = "A", double nota = 0) {
    // append opens a record, the fields are set, and post stores it; the defaults put every row in
    // series 1, class A, with mark 0.
    ds.append();
    ds.FieldByName("CHAMADA").setValue(chamada);
    ds.FieldByName("NOME").setValue(nome.toStdString());
    ds.FieldByName("SERIE").setValue(serie.toStdString());
    ds.FieldByName("TURMA").setValue(turma.toStdString());
    ds.FieldByName("NOTA").setValue(nota);
    ds.post();
}

// The non-empty lines of every page, trimmed, in order.
QStringList lines(const PdfReader& pdf) {
    QStringList all;
    for (const QString& page : pdf.pages())
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                all << line.simplified();
    return all;
}

PdfWord only(const PdfReader& pdf, const QString& text) {
    const auto found = pdf.find(text);
    EXPECT_EQ(found.size(), 1u) << text.toStdString();
    // When no word or several words match, the failure is recorded and the caller still gets a
    // word to use: the first match, or a word on page 0 with an empty box.
    return found.empty() ? PdfWord{0, {}, {}} : found.front();
}

class ReportTest : public ::testing::Test {
protected:
    // Runs the report into a PDF of the test's folder.
    PdfReader exported(Report& report, const QString& name = QStringLiteral("report.pdf")) {
        const QString path = dir_.filePath(name);
        // The reader is answered even when the export reports failure.
        EXPECT_TRUE(report.exportPdf(path));
        return PdfReader(path);
    }

    QTemporaryDir dir_;
    DataSet alunos_{"Cds_Alunos"};
};

TEST_F(ReportTest, PagesRepeatThePageHeaderAndCarryTheirNumbers) {
    declareAlunos(alunos_);
    for (int i = 1; i <= 60; ++i)
        appendAluno(alunos_, i, QStringLiteral("Nome%1").arg(i, 2, 10, QLatin1Char('0')));
    Report report(QStringLiteral("Brivane"));
    Band& header = report.addBand(BandKind::PageHeader, QStringLiteral("Cabecalho"), 20);
    header.add<Label>(QStringLiteral("Titulo"), QRectF(0, 0, 120, 8), QStringLiteral("LISTA DA TURMA"));
    header.add<PageNumberLabel>(QStringLiteral("Pagina"), QRectF(130, 0, 60, 8));
    Band& detail = report.addBand(BandKind::Detail, QStringLiteral("Linha"), 10);
    detail.add<DataLabel>(QStringLiteral("Chamada"), QRectF(0, 0, 15, 10), alunos_, "CHAMADA");
    detail.add<DataLabel>(QStringLiteral("Nome"), QRectF(20, 0, 100, 10), alunos_, "NOME");
    report.setDataSet(alunos_);

    const PdfReader pdf = exported(report);
    // 277 mm between the margins, 20 of them the header: 25 rows of 10 mm a page.
    const QStringList pages = pdf.pages();
    // 60 rows at 25 a page need three pages: rows 1 to 25, 26 to 50 and 51 to 60.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pdf.info(QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_EQ(pdf.info(QStringLiteral("Title")), QStringLiteral("Brivane"));
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("LISTA DA TURMA"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Página %1 de 3").arg(p + 1))) << p;
    }
    for (int i = 1; i <= 60; ++i) {
        const PdfWord word = only(pdf, QStringLiteral("Nome%1").arg(i, 2, 10, QLatin1Char('0')));
        // Row i lands on page (i - 1) / 25 + 1; for example, row 25 is on page 1 and row 26 on
        // page 2.
        EXPECT_EQ(word.page, (i - 1) / 25 + 1) << i;
        // 287 mm is the page's 297 mm less the 10 mm bottom margin.
        EXPECT_LE(word.box.bottom(), 287) << i;
    }
    // Each page lays its rows the same way, right under its header.
    const PdfWord first = only(pdf, QStringLiteral("Nome01"));
    EXPECT_NEAR(only(pdf, QStringLiteral("Nome02")).box.top() - first.box.top(), 10, 0.2);
    EXPECT_NEAR(only(pdf, QStringLiteral("Nome26")).box.top(), first.box.top(), 0.2);
    EXPECT_NEAR(only(pdf, QStringLiteral("Nome51")).box.top(), first.box.top(), 0.2);
    // The first row starts below the 10 mm top margin plus the 20 mm header, so its top lies
    // between 30 and 40 mm.
    EXPECT_GT(first.box.top(), 30);
    EXPECT_LT(first.box.top(), 40);
}

TEST_F(ReportTest, TitleOnceOnTheFirstPageAndSummaryAfterTheLastDetail) {
    declareAlunos(alunos_);
    for (int i = 1; i <= 30; ++i)
        appendAluno(alunos_, i, QStringLiteral("Nome%1").arg(i));
    Report report;
    report.addBand(BandKind::PageHeader, QStringLiteral("Cabecalho"), 10)
        .add<Label>(QStringLiteral("Escola"), QRectF(0, 0, 100, 10), QStringLiteral("ESCOLA"));
    report.addBand(BandKind::Title, QStringLiteral("Titulo"), 15)
        .add<Label>(QStringLiteral("TituloTexto"), QRectF(0, 0, 100, 15), QStringLiteral("TITULO"));
    report.addBand(BandKind::Detail, QStringLiteral("Linha"), 10)
        .add<DataLabel>(QStringLiteral("Nome"), QRectF(0, 0, 100, 10), alunos_, "NOME");
    report.addBand(BandKind::Summary, QStringLiteral("Resumo"), 10)
        .add<Label>(QStringLiteral("Total"), QRectF(0, 0, 100, 10), QStringLiteral("TOTAL"));
    report.setDataSet(alunos_);

    const PdfReader pdf = exported(report);
    // Page 1 holds the 10 mm header, the 15 mm title and 25 rows (277 - 25 = 252 mm), so rows 26
    // to 30 and the summary go to page 2 under its repeated header.
    ASSERT_EQ(pdf.pages().size(), 2);
    const PdfWord title = only(pdf, QStringLiteral("TITULO"));
    EXPECT_EQ(title.page, 1);
    EXPECT_LT(pdf.find(QStringLiteral("ESCOLA")).front().box.bottom(), title.box.top());
    EXPECT_LT(title.box.bottom(), only(pdf, QStringLiteral("Nome1")).box.top());
    EXPECT_EQ(pdf.find(QStringLiteral("ESCOLA")).size(), 2u);
    const PdfWord total = only(pdf, QStringLiteral("TOTAL"));
    EXPECT_EQ(total.page, 2);
    // The summary follows the last detail directly, one 10 mm band below Nome30.
    EXPECT_NEAR(total.box.top() - only(pdf, QStringLiteral("Nome30")).box.top(), 10, 0.2);
}

TEST_F(ReportTest, GroupHeadersPrintWhenTheirKeyChanges) {
    declareAlunos(alunos_);
    // Sorted by series only: class A comes back after B within series 2.
    appendAluno(alunos_, 1, QStringLiteral("n1"), QStringLiteral("1"), QStringLiteral("A"));
    appendAluno(alunos_, 2, QStringLiteral("n2"), QStringLiteral("1"), QStringLiteral("B"));
    appendAluno(alunos_, 3, QStringLiteral("n3"), QStringLiteral("2"), QStringLiteral("B"));
    appendAluno(alunos_, 4, QStringLiteral("n4"), QStringLiteral("2"), QStringLiteral("A"));
    appendAluno(alunos_, 5, QStringLiteral("n5"), QStringLiteral("2"), QStringLiteral("A"));
    appendAluno(alunos_, 6, QStringLiteral("n6"), QStringLiteral("2"), QStringLiteral("B"));
    Report report;
    Band& serie = report.addBand(BandKind::GroupHeader, QStringLiteral("GrupoSerie"), 8);
    // By the expected lines, a group header prints on a record whose key differs from the record
    // before; rows 4 and 5 share class A, so only n4 gets a class header.
    serie.groupKey = [&] { return QString::fromStdString(alunos_.FieldByName("SERIE").asString()); };
    auto& serieLabel = serie.add<Label>(QStringLiteral("Serie"), QRectF(0, 0, 100, 8));
    // The series caption is set from the current record just before the band prints, so it reads
    // "Série 2" on the record that changed the key.
    serie.beforePrint = [&](Band&) {
        serieLabel.setCaption(QStringLiteral("Série ") +
                              QString::fromStdString(alunos_.FieldByName("SERIE").asString()));
    };
    Band& turma = report.addBand(BandKind::GroupHeader, QStringLiteral("GrupoTurma"), 8);
    turma.groupKey = [&] { return QString::fromStdString(alunos_.FieldByName("TURMA").asString()); };
    turma.add<Label>(QStringLiteral("TurmaRotulo"), QRectF(5, 0, 20, 8), QStringLiteral("Turma"));
    // The DataLabel shows the current record's TURMA beside the fixed "Turma" caption, and the two
    // read as one line, such as "Turma A".
    turma.add<DataLabel>(QStringLiteral("Turma"), QRectF(25, 0, 20, 8), alunos_, "TURMA");
    report.addBand(BandKind::Detail, QStringLiteral("Linha"), 8)
        .add<DataLabel>(QStringLiteral("Nome"), QRectF(10, 0, 100, 8), alunos_, "NOME");
    report.setDataSet(alunos_);

    // A new series starts its class group again even when the class is the same.
    EXPECT_EQ(lines(exported(report)),
              (QStringList{"Série 1", "Turma A", "n1", "Turma B", "n2", "Série 2", "Turma B", "n3", "Turma A",
                           "n4", "n5", "Turma B", "n6"}));
}

TEST_F(ReportTest, NeedDataDrivesTheDetailsAndTheirHeight) {
    Report report;
    Band& detail = report.addBand(BandKind::Detail, QStringLiteral("Linha"), 6);
    auto& linha = detail.add<Label>(QStringLiteral("Linha"), QRectF(0, 0, 100, 6));
    detail.add<Label>(QStringLiteral("Rodape"), QRectF(0, 8, 100, 6), QStringLiteral("RODAPE"));
    int row = 0;
    report.beforePrint = [&](Report&) { row = 0; };
    report.setNeedData([&] {
        // The callback answers false after the twelfth row; each call that answers true first
        // reshapes the band for the row it captions.
        if (row == 12)
            return false;
        ++row;
        // Every fifth row closes a block with a taller band and its footer; the
        // eleventh starts a page.
        const bool closes = row % 5 == 0;
        // Rows 5 and 10 are 25 mm tall, with room for the footer label at 8 to 14 mm; the other
        // rows are 6 mm tall and have their footer disabled.
        detail.setHeight(closes ? 25 : 6);
        detail.setNewPageBefore(row == 11);
        // The label is looked up as "rodape" although it is named "Rodape", which relies on
        // lookups by name ignoring case.
        report.item<Label>(QStringLiteral("rodape")).setEnabled(closes);
        linha.setCaption(QStringLiteral("Linha%1").arg(row));
        return true;
    });

    const PdfReader pdf = exported(report);
    QStringList expected;
    for (int i = 1; i <= 12; ++i) {
        expected << QStringLiteral("Linha%1").arg(i);
        if (i % 5 == 0)
            expected << QStringLiteral("RODAPE");
    }
    EXPECT_EQ(lines(pdf), expected);
    auto top = [&](int i) { return only(pdf, QStringLiteral("Linha%1").arg(i)).box.top(); };
    EXPECT_NEAR(top(2) - top(1), 6, 0.2);
    // Row 5's taller band pushes row 6 down 25 mm instead of 6 mm.
    EXPECT_NEAR(top(6) - top(5), 25, 0.2);
    EXPECT_NEAR(top(7) - top(6), 6, 0.2);
    EXPECT_EQ(only(pdf, QStringLiteral("Linha10")).page, 1);
    EXPECT_EQ(only(pdf, QStringLiteral("Linha11")).page, 2);
    // Row 11, forced onto a new page, starts at the same top as row 1, since this report has no
    // header.
    EXPECT_NEAR(top(11), top(1), 0.2);

    // A second run starts afresh from the report's before-print event.
    EXPECT_EQ(lines(exported(report, QStringLiteral("again.pdf"))), expected);
}

TEST_F(ReportTest, BeforePrintHidesResizesRecaptionsAndRecolours) {
    declareAlunos(alunos_);
    appendAluno(alunos_, 1, QStringLiteral("Ana"), "1", "A", 7.5);
    appendAluno(alunos_, 2, QStringLiteral("Bruno"), "1", "A", -1); // no mark yet: not listed
    appendAluno(alunos_, 3, QStringLiteral("Carla"), "1", "A", 3.0);
    appendAluno(alunos_, 4, QStringLiteral("Davi"), "1", "A", 9.0);
    Report report;
    Band& detail = report.addBand(BandKind::Detail, QStringLiteral("Linha"), 8);
    detail.add<DataLabel>(QStringLiteral("Nome"), QRectF(0, 0, 40, 8), alunos_, "NOME",
                          TextStyle{.points = 10, .bold = true});
    auto& situacao = detail.add<Label>(QStringLiteral("Situacao"), QRectF(50, 0, 60, 8), QString(),
                                       TextStyle{.points = 10, .italic = true});
    detail.beforePrint = [&](Band& band) {
        const double nota = alunos_.FieldByName("NOTA").asFloat();
        // A disabled band (Bruno, mark -1) prints nothing and takes no space, so Carla sits 8 mm
        // under Ana.
        band.setEnabled(nota >= 0);
        // A mark under 5 makes the band 20 mm tall: Carla's 3.0 pushes Davi 20 mm below her.
        band.setHeight(nota < 5 ? 20 : 8);
        situacao.setCaption(nota < 5 ? QStringLiteral("REPROVADO") : QStringLiteral("APROVADO"));
        situacao.setColour(nota < 5 ? Qt::red : Qt::black);
    };
    report.setDataSet(alunos_);

    const PdfReader pdf = exported(report);
    EXPECT_EQ(lines(pdf), (QStringList{"Ana APROVADO", "Carla REPROVADO", "Davi APROVADO"}));
    const double anaTop = only(pdf, QStringLiteral("Ana")).box.top();
    const double carlaTop = only(pdf, QStringLiteral("Carla")).box.top();
    EXPECT_NEAR(carlaTop - anaTop, 8, 0.2);
    EXPECT_NEAR(only(pdf, QStringLiteral("Davi")).box.top() - carlaTop, 20, 0.2);

    const QStringList fonts = pdf.fonts();
    // pdffonts names show weight and slant: the bold DataLabel yields a "Bold" font and the italic
    // Label an "Oblique" one.
    EXPECT_TRUE(fonts.filter(QStringLiteral("Bold")).size() > 0) << fonts.join(' ').toStdString();
    EXPECT_TRUE(fonts.filter(QStringLiteral("Oblique")).size() > 0) << fonts.join(' ').toStdString();

    // 8 dots a millimetre times 25.4 mm an inch gives 203.2 dpi.
    constexpr double dots = 8; // about 200 dpi
    const QImage page = pdf.pageImage(1, dots);
    ASSERT_FALSE(page.isNull());
    // REPROVADO, drawn in red, leaves more than 20 red pixels inside its box; APROVADO in black
    // and Carla's name on the same red row leave none.
    EXPECT_GT(test::RedPixels(page, only(pdf, QStringLiteral("REPROVADO")).box, dots), 20);
    for (const PdfWord& word : pdf.find(QStringLiteral("APROVADO")))
        EXPECT_EQ(test::RedPixels(page, word.box, dots), 0);
    EXPECT_EQ(test::RedPixels(page, only(pdf, QStringLiteral("Carla")).box, dots), 0);
}

TEST_F(ReportTest, MemosWrapWithinTheirWidthAndTheirBandGrows) {
    const QString texto = QStringLiteral(
        "Frações equivalentes e comparação de frações com exercícios no caderno e correção coletiva "
        "no quadro, seguida de leitura do capítulo três e resumo individual.");
    Report report;
    Band& detail = report.addBand(BandKind::Detail, QStringLiteral("Conteudo"), 6);
    auto& memo = detail.add<Memo>(QStringLiteral("Assunto"), QRectF(30, 0, 50, 6));
    report.addBand(BandKind::Summary, QStringLiteral("Resumo"), 8)
        .add<Label>(QStringLiteral("Fim"), QRectF(0, 0, 50, 8), QStringLiteral("FIM"));
    int row = 0;
    report.setNeedData([&] {
        if (row == 2)
            return false;
        // The second memo holds one word wider than the memo.
        memo.setText(++row == 1 ? texto : QStringLiteral("Palavra") + QString(40, QLatin1Char('x')));
        return true;
    });

    const PdfReader pdf = exported(report);
    const auto words = pdf.words();
    // Every word except FIM must lie in the memo's 50 mm column, set 30 mm in from the 10 mm left
    // margin (40 to 90 mm, with 0.3 mm slack). A new line is counted whenever a word's top is more
    // than 1 mm below the last counted line, and `lowest` tracks the memos' bottom edge.
    double lowest = 0;
    int memoLines = 0;
    double lastTop = -1;
    for (const PdfWord& word : words) {
        if (word.text == QStringLiteral("FIM"))
            continue;
        EXPECT_GE(word.box.left(), 10 + 30 - 0.3) << word.text.toStdString();
        EXPECT_LE(word.box.right(), 10 + 30 + 50 + 0.3) << word.text.toStdString();
        if (word.box.top() > lastTop + 1) {
            ++memoLines;
            lastTop = word.box.top();
        }
        lowest = std::max(lowest, word.box.bottom());
    }
    EXPECT_GE(memoLines, 5);
    QStringList printed;
    for (const PdfWord& word : words)
        printed << word.text;
    // The words are joined with no separator, so the long word is found whether poppler reads it
    // as one word or in pieces.
    EXPECT_TRUE(printed.join(QString()).contains(QStringLiteral("Palavra") + QString(40, QLatin1Char('x'))));
    // Reading order starts with the first memo's first words, so the start of the text was kept.
    EXPECT_EQ(printed.mid(0, 3), (QStringList{"Frações", "equivalentes", "e"}));
    // What follows the memos starts below their last line.
    EXPECT_GT(only(pdf, QStringLiteral("FIM")).box.top(), lowest);
}

TEST_F(ReportTest, ABandThatDoesNotFitMovesWholeToTheNextPage) {
    Report report;
    Band& detail = report.addBand(BandKind::Detail, QStringLiteral("Conteudo"), 6);
    auto& memo = detail.add<Memo>(QStringLiteral("Assunto"), QRectF(0, 0, 100, 6));
    int row = 0;
    report.setNeedData([&] {
        if (row == 3)
            return false;
        ++row;
        // Each memo holds Inicio<n>, 30 lines of "linha" and Fim<n>, joined by newlines: 32 lines
        // in all.
        QStringList text{QStringLiteral("Inicio%1").arg(row)};
        for (int i = 0; i < 30; ++i)
            text << QStringLiteral("linha");
        text << QStringLiteral("Fim%1").arg(row);
        memo.setText(text.join(QLatin1Char('\n')));
        return true;
    });

    const PdfReader pdf = exported(report);
    // Each memo's first and last lines share a page, so no band is split between pages.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(only(pdf, QStringLiteral("Inicio%1").arg(i)).page,
                  only(pdf, QStringLiteral("Fim%1").arg(i)).page)
            << i;
    EXPECT_GT(pdf.pages().size(), 1);
    // 287.5 mm is the 287 mm bottom limit plus half a millimetre of slack.
    for (const PdfWord& word : pdf.words())
        EXPECT_LE(word.box.bottom(), 287.5);
}

TEST_F(ReportTest, APictureFromAFileAndNoneWhenTheFileIsMissing) {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const QString logoPath = dir_.filePath(QStringLiteral("1.jpg"));
    ASSERT_TRUE(logo.save(logoPath));
    struct Case {
        QString file;
        bool loads;
    };
    // Two cases: a saved 40×20 blue JPEG that loads, and a path that was never written, which
    // fails to load.
    for (const Case& c : {Case{logoPath, true}, Case{dir_.filePath(QStringLiteral("2.jpg")), false}}) {
        Report report;
        Band& header = report.addBand(BandKind::PageHeader, QStringLiteral("Cabecalho"), 25);
        auto& picture = header.add<Picture>(QStringLiteral("Logo"), QRectF(0, 0, 20, 20));
        header.add<Shape>(QStringLiteral("Moldura"), QRectF(0, 0, 190, 25), ShapeKind::Rectangle);
        header.add<Label>(QStringLiteral("Escola"), QRectF(30, 0, 100, 10), QStringLiteral("ESCOLA"));
        EXPECT_EQ(picture.load(c.file), c.loads) << c.file.toStdString();
        const PdfReader pdf = exported(report);
        // The missing file leaves the picture empty, so the PDF has no image, while the frame and
        // the label still print.
        EXPECT_EQ(pdf.imageCount(), c.loads ? 1 : 0) << c.file.toStdString();
        // The rectangle shape adds no text, so ESCOLA is the only line.
        EXPECT_EQ(lines(pdf), QStringList{"ESCOLA"});
    }
}

TEST_F(ReportTest, PrintablesAreFoundByNameAndAFileThatCannotBeWrittenIsRefused) {
    Report report;
    Band& band = report.addBand(BandKind::Summary, QStringLiteral("Resumo"), 10);
    band.add<Label>(QStringLiteral("QrConferencia"), QRectF(0, 0, 100, 10), QStringLiteral("CONFERÊNCIA"));
    // Lookups by name ignore case, and report.find reaches the printables inside its bands.
    EXPECT_EQ(report.find(QStringLiteral("qrconferencia")), band.find(QStringLiteral("QrConferencia")));
    EXPECT_EQ(report.find(QStringLiteral("QrOutro")), nullptr);
    EXPECT_EQ(report.band(QStringLiteral("resumo")), &band);
    // item<T> throws std::logic_error when the named printable is not a T; here a Label is asked
    // for as a Memo.
    EXPECT_THROW(report.item<Memo>(QStringLiteral("QrConferencia")), std::logic_error);

    // The folders do not exist, so the export answers false.
    EXPECT_FALSE(report.exportPdf(dir_.filePath(QStringLiteral("sem/pasta/relatorio.pdf"))));
}

} // namespace
} // namespace cadernal::report
