#include "attendance/presence_sheet.h"
#include "report/label.h"
#include "reports/frm_quick_diario_presenca50.h"
#include "tests/report/pdf_reader.h"
#include "tests/reports/diary_school_fixture.h"
#include "tests/reports/pdf_lines.h"

#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace cadernal::testing {
namespace {

using test::PdfReader;
using test::PdfWord;

struct DiarioPresencaTest : DiarySchoolTest {

    // What the attendance screen prepares before its Ctrl+F3, then the diary of the
    // 2nd bimester of class 30 written to a PDF.
    PdfReader diario(bool conferencia) {
        const ClassContext ctx{login, ClassSelection{30, 5, 4, "", "", ""}};
        Monta_PresencadaTurma(dm, ctx, "2", Day(2026, 4, 27), 1);
        dm.Cds_Dados_PresencaBimestre(1, 1, 30, 5, "2");
        dm.Cds_Dados_AgrupaPresenca(1, 1, 30, 5, "2");
        dm.Cds_Dados_MateriasdoProfessorP(1, 1, 101);
        EXPECT_TRUE(dm.Cds_MateriaProfessorP.locate("ID_TURMA;ID_MATERIA", {Value(30), Value(5)}));

        TFrmQuickDiarioPresenca50 form(dm, login, dir.path());
        form.aBimestre = "2";
        form.aNOMEPROFESSOR = "ANA PROFESSORA ";
        report::Report& r = form.QuickDiarioPresenca50();
        r.item<report::Label>("QrDataEncerramento").setCaption("ENCERRADO EM: 10/07/2026");
        r.item<report::Label>("QrDataEncerramento1").setCaption("DATA: 10/07/2026");
        r.item<report::Label>("QrConferencia").setEnabled(conferencia);
        const QString path = dir.filePath("diario.pdf");
        EXPECT_TRUE(r.exportPdf(path));
        return PdfReader(path);
    }

    QTemporaryDir dir;
};

// The marks of call number `i` in lessons first..last as the fixture stores them.
QStringList Marcas(int i, int first, int last) {
    QStringList marks;
    for (int k = first; k <= last; ++k)
        marks << ((i + k) % 7 == 0 ? "F" : (i + k) % 11 == 0 ? "FJ" : ".");
    return marks;
}

constexpr double kMarcas = 10 + 62; // where the mark columns start on the paper

TEST_F(DiarioPresencaTest, BlocksOfFiftyRowsAndFortyLessonsWithMarksBannersAndFooters) {
    const PdfReader pdf = diario(true);
    const std::vector<PdfWord> words = pdf.words();
    // Two blocks of lessons (40 + 5), each listing 53 call numbers over two pages.
    ASSERT_EQ(pdf.info("Pages"), "4");
    EXPECT_EQ(pdf.info("Title"), "Brivane");
    const QStringList pages = pdf.pages();
    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(pages[p].contains("PRESENÇA DA TURMA")) << p;
        EXPECT_TRUE(pages[p].contains("ESCOLA TESTE")) << p;
        EXPECT_TRUE(pages[p].contains("DIÁRIO PARA CONFERÊNCIA")) << p;
        EXPECT_TRUE(pages[p].contains("30 - 7E")) << p;
        EXPECT_TRUE(pages[p].contains("5-GEOGRAFIA")) << p;
        EXPECT_TRUE(pages[p].contains("7-7º ANO")) << p;
        EXPECT_TRUE(pages[p].contains("1 - ENSINO FUNDAMENTAL")) << p;
        EXPECT_TRUE(pages[p].contains("ANA PROFESSORA")) << p;
        EXPECT_TRUE(pages[p].contains("Emissão: 20/12/2026 (00:00:00)")) << p;
        // Each block's list ends with the footer, under 50 and under the last call number.
        EXPECT_TRUE(pages[p].contains("Obs: PARA O CONSELHO DE CLASSE")) << p;
        EXPECT_TRUE(pages[p].contains("ENCERRADO EM: 10/07/2026")) << p;
        EXPECT_TRUE(pages[p].contains("DATA: 10/07/2026")) << p;
        EXPECT_TRUE(pages[p].contains("Assinatura do Professor")) << p;
    }
    EXPECT_EQ(Linha(words, Palavra(words, "BIMESTRE:", 1), 10 + 139), (QStringList{"BIMESTRE:", "2"}));

    // Column headings: lessons 1 and 2 share 27/04, then one a day; the second block
    // starts at lesson 41 (05/06) and leaves its other columns blank.
    const PdfWord dia = Palavra(words, "Dia:", 1);
    QStringList dias{"27", "27"};
    QStringList meses{"04", "04"};
    for (int k = 3; k <= 45; ++k) {
        const DateTime d = Day(2026, 4, 27).addDays(k - 2);
        dias << QString::fromStdString(d.dateText().substr(0, 2));
        meses << QString::fromStdString(d.dateText().substr(3, 2));
    }
    EXPECT_EQ(Linha(words, dia, kMarcas), dias.mid(0, 40));
    EXPECT_EQ(Linha(words, Palavra(words, "Mês:", 1), kMarcas), meses.mid(0, 40));
    EXPECT_EQ(Linha(words, Palavra(words, "Dia:", 3), kMarcas), dias.mid(40));
    EXPECT_EQ(Linha(words, Palavra(words, "Mês:", 3), kMarcas), meses.mid(40));

    // Rows: number, name, the marks of the block's lessons.
    for (int page : {1, 3}) {
        const int first = page == 1 ? 1 : 41;
        const int last = page == 1 ? 40 : 45;
        EXPECT_EQ(Linha(words, Palavra(words, "DIARIO01", page)),
                  QStringList({"01", "DIARIO01"}) + Marcas(1, first, last))
            << page;
        EXPECT_EQ(Linha(words, Palavra(words, "DIARIO50", page)),
                  QStringList({"50", "DIARIO50"}) + Marcas(50, first, last))
            << page;
        EXPECT_EQ(Linha(words, Palavra(words, "DIARIO53", page + 1)),
                  QStringList({"53", "DIARIO53"}) + Marcas(53, first, last))
            << page;
        // Left in the period: struck with the situation, no marks.
        EXPECT_EQ(Linha(words, Palavra(words, "DIARIO20", page)).join(' '),
                  "20 DIARIO20 =========================== Transf. em 10/05 =========================");
        EXPECT_EQ(Linha(words, Palavra(words, "DIARIO25", page)).join(' '),
                  "25 DIARIO25 =========================== Desist. em 15/06 =========================");
        EXPECT_EQ(
            Linha(words, Palavra(words, "DIARIO35", page)).join(' '),
            "35 DIARIO35 =========================== Rem. p/ 5B - Ch. 05 em 20/05 =========================");
    }
    // Nothing stored for 05 in lesson 3: that cell stays blank.
    QStringList cinco = QStringList({"05", "DIARIO05"}) + Marcas(5, 1, 40);
    cinco.removeAt(2 + 2);
    EXPECT_EQ(Linha(words, Palavra(words, "DIARIO05", 1)), cinco);

    // A call number nobody holds, a late enrolment and a late arrival print only their number.
    for (const char* vazia : {"12", "30", "40"}) {
        const auto numbered = pdf.find(vazia);
        const auto row = std::find_if(numbered.begin(), numbered.end(),
                                      [](const PdfWord& w) { return w.page == 1 && w.box.left() < 17; });
        ASSERT_NE(row, numbered.end()) << vazia;
        EXPECT_EQ(Linha(words, *row), QStringList{vazia});
    }
    EXPECT_TRUE(pdf.find("DIARIO30").empty());
    EXPECT_TRUE(pdf.find("DIARIO40").empty());

    // Page 1 ends with row 50 and its footer; page 2 holds 51 to 53 and the footer again.
    EXPECT_FALSE(NaPagina(words, "DIARIO51", 1));
    EXPECT_TRUE(NaPagina(words, "DIARIO51", 2));
    const PdfWord obs = Palavra(words, "Obs:", 1);
    EXPECT_GT(obs.box.top(), Palavra(words, "DIARIO50", 1).box.bottom() + 30);
    EXPECT_LT(obs.box.bottom(), 287);
}

TEST_F(DiarioPresencaTest, TheConferenceMarkPrintsOnlyWhenTheCallerEnablesIt) {
    const PdfReader pdf = diario(false);
    for (const QString& page : pdf.pages())
        EXPECT_FALSE(page.contains("CONFERÊNCIA"));
}

TEST_F(DiarioPresencaTest, LessonsPastTheHundredAndTwentiethPrintInAFourthBlock) {
    const ClassContext ctx{login, ClassSelection{31, 6, 4, "", "", ""}};
    Monta_PresencadaTurma(dm, ctx, "2", Day(2026, 5, 4), 1);
    dm.Cds_Dados_PresencaBimestre(1, 1, 31, 6, "2");
    dm.Cds_Dados_AgrupaPresenca(1, 1, 31, 6, "2");
    const std::vector<BlocoPresenca> blocos = MontaDiarioPresenca(dm, "2");
    ASSERT_EQ(blocos.size(), 4u);
    for (size_t b = 0; b < 3; ++b)
        EXPECT_EQ(blocos[b].colunas.size(), 40u) << b;
    // Lesson 121 is the first of the 25th day (28/05).
    ASSERT_EQ(blocos[3].colunas.size(), 1u);
    EXPECT_EQ(blocos[3].colunas[0].dia, "28");
    EXPECT_EQ(blocos[3].colunas[0].mes, "05");
    EXPECT_EQ(blocos[3].linhas.front().marcas, std::vector<std::string>{"."});
}

} // namespace
} // namespace cadernal::testing
