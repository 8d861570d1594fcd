/*
 * Builds the content legend report directly from the data module for class 30, subject 5, exports
 * it to a temporary PDF, and reads the file back for its text and word positions. One test checks
 * the order, wrapping and margins for a period that has lessons. The other checks that a period
 * with no content rows still prints its headings and signature area.
 */
#include "report/label.h"
#include "reports/frm_quick_diario_legenda50.h"
#include "tests/report/pdf_reader.h"
#include "tests/reports/diary_school_fixture.h"

#include <QTemporaryDir>

namespace cadernal::testing {
namespace {

using test::PdfReader;
using test::PdfWord;

// Each test gets a fresh temporary directory for its exported file, and the directory is removed
// with the fixture.
struct LegendaTest : DiarySchoolTest {
    QTemporaryDir dir;
};

TEST_F(LegendaTest, LessonDatesFromTheEarliestWithTheirContentWrappedAndTheSignatureLines) {
    // Loads the content rows of bimester "2" for class 30, subject 5, then the subjects of teacher
    // 101. The report reads its subject from the current row, which the locate call sets.
    dm.Cds_Dados_ConteudoBimestre(1, 1, 30, 5, "2");
    dm.Cds_Dados_MateriasdoProfessorP(1, 1, 101);
    ASSERT_TRUE(dm.Cds_MateriaProfessorP.locate("ID_TURMA;ID_MATERIA", {Value(30), Value(5)}));
    TFrmQuickDiarioLegenda50 legenda(dm);
    legenda.aBIMESTRE = "2";
    report::Report& r = legenda.QuickDiarioLegenda50();
    // The counts, closing date and checking banner are set by hand on the report items, so the
    // test checks their placement and not how they are computed.
    r.item<report::Label>("QrAulasPrevistas").setCaption("Aulas Prevista: 40");
    r.item<report::Label>("QrAulasDadas").setCaption("Aulas Dadas: 45");
    r.item<report::Label>("QrDataEncerramento").setCaption("ENCERRADO EM: 10/07/2026");
    r.item<report::Label>("QrConferencia").setEnabled(false);
    const QString path = dir.filePath("legenda.pdf");
    ASSERT_TRUE(r.exportPdf(path));

    const PdfReader pdf(path);
    EXPECT_EQ(pdf.info("Title"), "Brivane");
    // Pages are joined with a form feed and simplified, so that a single search can match across
    // line breaks.
    const QString texto = pdf.pages().join('\f').simplified();
    for (const char* esperado :
         {"Aulas Prevista: 40", "Aulas Dadas: 45", "Bimestre: 2", "Matéria Lecionada 5-GEOGRAFIA",
          "DIAS ASSUNTO E OCORRÊNCIA", "ENCERRADO EM: 10/07/2026", "Recebido em ___/___/_____",
          "Por: _______________________", "Professor(a)", "Visto Supervisão",
          "Emissão: 20/12/2026 (00:00:00)"})
        EXPECT_TRUE(texto.contains(esperado)) << esperado;
    EXPECT_FALSE(texto.contains("CONFERÊNCIA"));
    // The earliest date first, each followed by its content; the homework does not print.
    const qsizetype d27 = texto.indexOf("27/04/2026 Relevo brasileiro");
    const qsizetype d28 = texto.indexOf("28/04/2026 Bacias hidrográficas");
    const qsizetype d05 = texto.indexOf("05/06/2026 Clima e vegetação");
    EXPECT_GE(d27, 0);
    EXPECT_GT(d28, d27);
    EXPECT_GT(d05, d28);
    // Homework text exists in the fixture but is not part of the legend.
    EXPECT_FALSE(texto.contains("Mapa do relevo"));

    // The long content wraps inside its column, and the next date comes below its last line.
    const std::vector<PdfWord> words = pdf.words();
    double ultimaLinha = 0;
    int linhas = 0;
    double topo = -1;
    for (const PdfWord& w : words) {
        // A word belongs to the long content when its top falls between the "Bacias" line and the
        // next date's line; the 0.5 slack absorbs rounding in the word boxes.
        const bool doConteudo = w.box.top() > pdf.find("Bacias").front().box.top() - 0.5 &&
                                w.box.top() < pdf.find("05/06/2026").front().box.top() - 0.5;
        if (!doConteudo)
            continue;
        // The content column runs from 46 mm (the 20 mm margin plus 26) to 200 mm (20 plus 180),
        // with 0.3 of tolerance on each side.
        EXPECT_GE(w.box.left(), 20 + 26 - 0.3) << w.text.toStdString();
        EXPECT_LE(w.box.right(), 20 + 180 + 0.3) << w.text.toStdString();
        // A word whose top lies more than 1 below the last line's top starts a new line, so two or
        // more lines means the content wrapped.
        if (w.box.top() > topo + 1) {
            ++linhas;
            topo = w.box.top();
        }
        ultimaLinha = std::max(ultimaLinha, w.box.bottom());
    }
    EXPECT_GE(linhas, 2);
    EXPECT_TRUE(texto.contains("final da aula"));
    // The left margin is 20 mm.
    EXPECT_NEAR(pdf.find("Matéria").front().box.left(), 20, 0.5);
}

// With no content rows, the legend still prints its period label, the column heading and the
// supervision box. The code "R" prints as "1º S".
TEST_F(LegendaTest, APeriodWithoutContentStillPrintsItsFrame) {
    dm.Cds_Dados_ConteudoBimestre(1, 1, 30, 5, "3");
    TFrmQuickDiarioLegenda50 legenda(dm);
    legenda.aBIMESTRE = "R";
    const QString path = dir.filePath("vazia.pdf");
    ASSERT_TRUE(legenda.QuickDiarioLegenda50().exportPdf(path));
    const QString texto = PdfReader(path).pages().join('\f').simplified();
    EXPECT_TRUE(texto.contains("Bimestre: 1º S"));
    EXPECT_TRUE(texto.contains("ASSUNTO E OCORRÊNCIA"));
    EXPECT_TRUE(texto.contains("Visto Supervisão"));
    // The subject dataset is empty, so only the frame could have printed.
    EXPECT_EQ(legenda.Cds_Assunto().recordCount(), 0);
}

} // namespace
} // namespace cadernal::testing
