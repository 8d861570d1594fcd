/*
 * Tests the evaluation diary of class 31's 2nd bimester. Each test builds the sheet with
 * Monta_NotasAvaliacaodaTurma into the fixture's dm, prints it from that same dm and context
 * through ImprimeDiarioAvaliacao into a PDF in a temporary folder, then reads the words back line
 * by line. The points subject checks the header, the evaluations' titles and maxima, each
 * student's marks, and the footer under row 50. The concept subject checks the printed concepts
 * and, by rendering the page, which of them are drawn in red.
 */
#include "evaluation/evaluation_diary.h"
#include "evaluation/sheet_builder.h"
#include "tests/report/pdf_reader.h"
#include "tests/reports/diary_school_fixture.h"
#include "tests/reports/pdf_lines.h"

#include <QTemporaryDir>

namespace cadernal::testing {
namespace {

using test::PdfReader;

constexpr int32_t kFisica = 6; // points, factor 4, an extra evaluation
constexpr int32_t kArtes = 7;  // concepts, launched

// dir lives as long as the fixture, so the PDF written into it stays readable for the whole test.
struct DiarioAvaliacaoTest : DiarySchoolTest {
    // The evaluation sheet of class 31's 2nd bimester, then its diary written to a PDF.
    PdfReader diario(int32_t materia, bool conferencia) {
        const ClassContext ctx{login, ClassSelection{31, materia, 4, "", "", ""}};
        // The sheet is built for bimester "2", the same bimester handed to the diary below.
        Monta_NotasAvaliacaodaTurma(dm, ctx, "2");
        const QString path = dir.filePath("avaliacao.pdf");
        bool gravado = false;
        // The PDF is written inside the callback; gravado stays false if the callback is not run
        // or exportPdf fails, and the EXPECT below reports it.
        ImprimeDiarioAvaliacao(dm, ctx,
                               {.bimestre = "2",
                                .nomeProfessor = "ANA PROFESSORA",
                                .conferencia = conferencia,
                                .pastaDoPrograma = dir.path()},
                               [&](report::Report& r) { gravado = r.exportPdf(path); });
        EXPECT_TRUE(gravado);
        return PdfReader(path);
    }

    QTemporaryDir dir;
};

TEST_F(DiarioAvaliacaoTest, PointsPrintTheGradeTheClosingStores) {
    const PdfReader pdf = diario(kFisica, true);
    ASSERT_EQ(pdf.info("Pages"), "1");
    const std::vector<PdfWord> words = pdf.words();
    const QString page = pdf.pages().value(0);
    for (const char* texto : {"ESCOLA TESTE", "DIÁRIO PARA CONFERÊNCIA", "31 - 7F", "6-FÍSICA", "7-7º ANO",
                              "ANA PROFESSORA", "AVALIAÇÕES", "TOTALIZADOR", "ENCERRADO EM: 10/07/2026",
                              "DATA: 10/07/2026", "Assinatura do Professor"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(texto))) << texto;
    // 10 + 65 is the left edge from which words are read, skipping number and name: this line
    // holds the evaluations' titles, and the next one their maximum points.
    EXPECT_EQ(Linha(words, Palavra(words, "P1", 1), 10 + 65), (QStringList{"P1", "TR", "EX"}));
    EXPECT_EQ(Linha(words, Palavra(words, "40.0", 1), 10 + 65), (QStringList{"40.0", "60.0", "3.0"}));
    // Factor 4: the summed 74 points over 4 plus the extra 2.5 (the undivided sum would be 76.5);
    // 30 points over 4 without an extra. Nobody was absent.
    EXPECT_EQ(Linha(words, Palavra(words, "EVA", 1)),
              (QStringList{"01", "EVA", "SETE", "30.0", "44.0", "2.5", "21.0", "0"}));
    EXPECT_EQ(Linha(words, Palavra(words, "IVO", 1)),
              (QStringList{"02", "IVO", "SETE", "10.0", "20.0", "7.5", "0"}));
    // LIA's row carries only number, name, class and zero absences: no marks at all.
    EXPECT_EQ(Linha(words, Palavra(words, "LIA", 1)), (QStringList{"03", "LIA", "SETE", "0"}));
    // A wrong enrolment says so, without marks.
    EXPECT_EQ(Linha(words, Palavra(words, "RUI", 1)).join(' ').toStdString(),
              "04 RUI SETE =========================== Matr. Indevida ========================= 0");
    // Numbered rows up to 50; the footer under row 50.
    EXPECT_EQ(Linha(words, Palavra(words, "50", 1)), QStringList{"50"});
    // The footer sits below row 50 on page 1, so numbered rows reach 50 even with four students.
    EXPECT_GT(Palavra(words, "Obs:", 1).box.top(), Palavra(words, "50", 1).box.bottom());
}

TEST_F(DiarioAvaliacaoTest, ConceptsPrintTheBimesterConceptAndTheLowOnesInRed) {
    const PdfReader pdf = diario(kArtes, false);
    const std::vector<PdfWord> words = pdf.words();
    // With conferencia false the conference banner is absent.
    EXPECT_FALSE(pdf.pages().value(0).contains("CONFERÊNCIA"));
    EXPECT_EQ(Linha(words, Palavra(words, "C1", 1), 10 + 65), (QStringList{"C1", "C2"}));
    // A and B average 8: B.
    const QStringList eva = Linha(words, Palavra(words, "EVA", 1));
    EXPECT_EQ(eva, (QStringList{"01", "EVA", "SETE", "A", "B", "B", "0"}));
    EXPECT_EQ(Linha(words, Palavra(words, "IVO", 1)), (QStringList{"02", "IVO", "SETE", "A", "A", "A", "0"}));

    // Below the minimum concept A: B in red, A in black.
    constexpr double dotsPerMm = 8;
    // The page is rendered at 8 dots per mm so that word boxes, measured in mm, map onto pixels.
    const QImage image = pdf.pageImage(1, dotsPerMm);
    const PdfWord eva01 = Palavra(words, "EVA", 1);
    // Finds the word on EVA's row, with centres within 1 mm of each other, whose left edge lies in
    // the 7.5 mm window starting at colunaX.
    auto marca = [&](double colunaX) {
        for (const PdfWord& w : words)
            if (w.page == 1 && std::abs(w.box.center().y() - eva01.box.center().y()) < 1 &&
                w.box.left() > colunaX && w.box.left() < colunaX + 7.5)
                return w;
        ADD_FAILURE() << "no mark at " << colunaX;
        return PdfWord{0, {}, {}};
    };
    // The window at 10 + 65.9 holds EVA's first concept, A, and the one at 10 + 73.3 her second,
    // B.
    EXPECT_EQ(test::RedPixels(image, marca(10 + 65.9).box, dotsPerMm), 0) << "A";
    EXPECT_GT(test::RedPixels(image, marca(10 + 73.3).box, dotsPerMm), 0) << "B";
}

} // namespace
} // namespace cadernal::testing
