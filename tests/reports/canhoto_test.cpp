#include "grades/grade_sheet_builder.h"
#include "reports/diario_canhoto.h"
#include "reports/emissao_diario.h"
#include "tests/report/pdf_reader.h"
#include "tests/reports/pdf_lines.h"
#include "tests/reports/stub_school_fixture.h"

#include <QTemporaryDir>

namespace cadernal::testing {
namespace {

using test::PdfReader;

// The words after each `rotulo` on its line, `quantas` of them joined: one entry an occurrence.
QStringList Apos(const std::vector<PdfWord>& words, const QString& rotulo, int quantas) {
    QStringList depois;
    for (const PdfWord& w : words)
        if (w.text == rotulo)
            depois << Linha(words, w, w.box.right()).mid(0, quantas).join(' ');
    return depois;
}

// The first `text` of a page at or right of `fromX`.
PdfWord PalavraDesde(const std::vector<PdfWord>& words, const QString& text, double fromX) {
    for (const PdfWord& w : words)
        if (w.text == text && w.box.left() >= fromX)
            return w;
    ADD_FAILURE() << text.toStdString() << " is not right of " << fromX;
    return PdfWord{0, {}, {}};
}

// The first `nome` of page 1 under the page header: a student's row.
PdfWord Aluno(const std::vector<PdfWord>& words, const QString& nome) {
    for (const PdfWord& w : words)
        if (w.page == 1 && w.text == nome && w.box.top() > 10 + 36)
            return w;
    ADD_FAILURE() << nome.toStdString() << " has no row";
    return PdfWord{0, {}, {}};
}

constexpr double kColunasX = 10 + 44;  // where the period columns start on the paper
constexpr double kCanhotoX = 10 + 152; // where the tear-off stub starts on the paper

struct CanhotoTest : StubSchoolTest {
    // What the stub screen prepares (its configuration, then F2's sheet), then the stub of
    // `bimestre` written to a PDF.
    PdfReader canhoto(int32_t turma, int32_t materia, const std::string& bimestre, bool conferencia = false) {
        dm.Cds_Dados_ConfiguracaodoAno(1, 1);
        const ClassContext ctx{login, ClassSelection{turma, materia, 4, "", "", ""}};
        Monta_NotasdaTurma(dm, ctx);
        const QString path = dir.filePath("canhoto.pdf");
        bool gravado = false;
        EmiteCanhoto(dm, ctx, bimestre, conferencia, [&](report::Report& r) { gravado = r.exportPdf(path); });
        EXPECT_TRUE(gravado);
        return PdfReader(path);
    }

    QTemporaryDir dir;
};

TEST_F(CanhotoTest, ThirtyTwoRowsThenBlankRowsToFiftyWithTheFooterUnderFifty) {
    const PdfReader pdf = canhoto(k9A, kGeometria, "2", true);
    ASSERT_EQ(pdf.info("Pages"), "1");
    EXPECT_EQ(pdf.info("Title"), "Brivane");
    const std::vector<PdfWord> words = pdf.words();
    const QString page = pdf.pages().value(0);
    for (const char* texto :
         {"ESCOLA TESTE", "DIÁRIO PARA CONFERÊNCIA", "1 - ENSINO FUNDAMENTAL", "9-9º ANO", "10-GEOMETRIA",
          "ANA PROFESSORA", "Emissão: 20/12/2026 (00:00:00)",
          "Observação: Atenção favor preencher as AULAS PREVISTAS e AULAS DADAS.", "FALTAS", "NOTAS",
          "NOME DO ALUNO", "Avaliação", "Result.", "C.Disc.:", "C.Prof.:"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(texto))) << texto;
    // Both headers and the footer name the class; the stub has the lessons of the 2nd bimester.
    EXPECT_EQ(pdf.find("9A").size(), 3u);
    EXPECT_EQ(Apos(words, "Bim.:", 1), (QStringList{"2", "2"}));
    EXPECT_EQ(Linha(words, Palavra(words, "A.P.", 1), kCanhotoX), (QStringList{"A.P.", "20", "A.D.", "19"}));
    EXPECT_EQ(Linha(words, Palavra(words, "C.Prof.:", 1), kCanhotoX),
              (QStringList{"C.Disc.:", "10", "C.Prof.:", "101"}));
    // The subject closes by bimesters and semesters: every column has its title.
    EXPECT_EQ(Linha(words, Palavra(words, "F1", 1), kColunasX),
              (QStringList{"F1", "F2",   "F3", "F4", "Fal.", "1º",    "B",    "Rec.", "2º",
                           "B.", "Rec.", "1º", "S.", "Rec.", "3º",    "B.",   "Rec.", "4º",
                           "B.", "Rec.", "2º", "S.", "Rec.", "Total", "1ºOp", "2ºOp", "Avaliação"}));

    // Period 2: the first two bimesters and their absences; the 3rd bimester's 15 waits. The
    // stub: the 2nd bimester's grade with its recovery, its absences and the result.
    EXPECT_EQ(Linha(words, Aluno(words, "ANA")), (QStringList{"01", "ANA", "NOVE", "2", "3", "20.0", "18.0",
                                                              "22.0", "01", "18.0/22.0", "3", "APROVADO"}));
    // Transferred before the diary date: the banner over the grades, the absences and the stub stay.
    EXPECT_EQ(Linha(words, Aluno(words, "EVA")),
              (QStringList{"05", "EVA", "NOVE", "1", "4", "==========", "Transf.", "em", "10/05",
                           "==========", "05", "8.0", "4", "TRANSFERIDO"}));
    // Transferred after it, enrolled before it: as everybody else.
    EXPECT_EQ(Linha(words, Aluno(words, "FABIO")),
              (QStringList{"06", "FABIO", "NOVE", "0", "0", "14.0", "16.0", "06", "16.0", "0"}));
    // Enrolled after it: the number only, on both sides.
    EXPECT_EQ(Linha(words, Palavra(words, "07", 1)), (QStringList{"07", "07"}));
    EXPECT_TRUE(pdf.find("LEO").empty());
    // A wrong enrolment says so; it moved nobody anywhere.
    EXPECT_EQ(Linha(words, Aluno(words, "HUGO")),
              (QStringList{"08", "HUGO", "NOVE", "==========", "Matr.", "Indevida", "==========", "08"}));

    EXPECT_EQ(Linha(words, Palavra(words, "32", 1)), (QStringList{"32", "ALUNO", "NOVE", "32", "32"}));
    for (int n = 33; n <= 50; ++n)
        EXPECT_EQ(Linha(words, Palavra(words, QString::number(n), 1)),
                  (QStringList{QString::number(n), QString::number(n)}))
            << n;
    EXPECT_TRUE(pdf.find("51").empty());
    // The signatures on the left and the stub's details on the right, under row 50 only.
    const PdfWord cinquenta = Palavra(words, "50", 1);
    ASSERT_EQ(pdf.find("Obs:").size(), 1u);
    EXPECT_GT(Palavra(words, "Obs:", 1).box.top(), cinquenta.box.bottom());
    EXPECT_TRUE(page.contains("ENCERRADO EM: ____/ ____/ _____"));
    EXPECT_TRUE(page.contains("Assinatura do Professor"));
    const PdfWord ano = PalavraDesde(words, "Letivo:", kCanhotoX);
    EXPECT_GT(ano.box.top(), cinquenta.box.bottom());
    EXPECT_EQ(Linha(words, ano, kCanhotoX), (QStringList{"Ano", "Letivo:", "2026"}));
    EXPECT_EQ(Linha(words, Palavra(words, "Disc.:", 1), kCanhotoX), (QStringList{"Disc.:", "10-GEOMETRIA"}));
    EXPECT_TRUE(page.contains("Data: ____/ ____/ _____"));
}

TEST_F(CanhotoTest, FiftyFiveRowsCarryTheFooterUnderFiftyAndFiftyFive) {
    const PdfReader pdf = canhoto(k9B, kGeometria, "1");
    ASSERT_EQ(pdf.info("Pages"), "2");
    const std::vector<PdfWord> words = pdf.words();
    EXPECT_FALSE(pdf.pages().join("").contains("CONFERÊNCIA"));
    EXPECT_EQ(Linha(words, Palavra(words, "50", 1)), (QStringList{"50", "GRANDE", "50", "50"}));
    EXPECT_GT(Palavra(words, "Obs:", 1).box.top(), Palavra(words, "50", 1).box.bottom());
    // The rows past 50 start their own page and end with the footer; no blank row follows.
    EXPECT_EQ(Linha(words, Palavra(words, "51", 2)), (QStringList{"51", "GRANDE", "51", "51"}));
    EXPECT_GT(Palavra(words, "Obs:", 2).box.top(), Palavra(words, "55", 2).box.bottom());
    EXPECT_EQ(pdf.find("Obs:").size(), 2u);
    EXPECT_TRUE(pdf.find("56").empty());
}

TEST_F(CanhotoTest, EachPeriodPrintsItsColumnsUpToItAndItsOwnTearOff) {
    const struct {
        std::string bimestre;
        QString bim;    // in "Bim.:"
        QString titulo; // over the stub's grade
        QStringList ana;
    } casos[] = {
        {"R",
         "1º S",
         "Total / Rec",
         {"01", "ANA", "NOVE", "2", "3", "20.0", "18.0", "22.0", "38.0", "40.0", "01", "38.0/40.0", "5",
          "APROVADO"}},
        {"3",
         "3",
         "Avaliação",
         {"01", "ANA", "NOVE", "2", "3", "1", "20.0", "18.0", "22.0", "38.0", "40.0", "15.0", "01", "15.0",
          "1", "APROVADO"}},
        // The final result: the total and the opportunity taken, each with one decimal.
        {"O",
         "Final",
         "Total / Rec",
         {"01", "ANA", "NOVE", "2", "3", "1", "7", "20.0", "18.0", "22.0", "38.0", "40.0", "15.0", "72.5",
          "80.0", "01", "72.5/80.0", "7", "APROVADO"}},
    };
    for (const auto& c : casos) {
        const PdfReader pdf = canhoto(k9A, kGeometria, c.bimestre);
        const std::vector<PdfWord> words = pdf.words();
        EXPECT_EQ(Apos(words, "Bim.:", 1 + int(c.bim.count(' '))), (QStringList{c.bim, c.bim})) << c.bimestre;
        EXPECT_TRUE(pdf.pages().value(0).contains(c.titulo)) << c.bimestre;
        EXPECT_EQ(Linha(words, Aluno(words, "ANA")), c.ana) << c.bimestre;
    }
}

TEST_F(CanhotoTest, AConceptSubjectPrintsItsConceptsAndTheRecoveryOnTheStub) {
    const PdfReader pdf = canhoto(k9A, kDesenho, "2");
    const std::vector<PdfWord> words = pdf.words();
    // No semesters: their columns have no title.
    EXPECT_EQ(
        Linha(words, Palavra(words, "F1", 1), kColunasX),
        (QStringList{"F1", "F2", "F3",   "F4", "Fal.", "1º",   "B",     "Rec.", "2º",   "B.",       "Rec.",
                     "3º", "B.", "Rec.", "4º", "B.",   "Rec.", "Total", "1ºOp", "2ºOp", "Avaliação"}));
    EXPECT_EQ(Linha(words, Aluno(words, "ANA")),
              (QStringList{"01", "ANA", "NOVE", "A", "B", "A", "01", "B/A"}));
}

// The list stands on 31 December of the school year when the period has no diary date, whatever
// year the computer is in: the stub of 2026 printed in January 2027 still lists who left in 2027.
TEST_F(CanhotoTest, TheCutOffIsTheDiaryDateElseTheEndOfTheSchoolYear) {
    Clock::fix(Day(2027, 1, 20));
    dm.Cds_Dados_ConfiguracaodoAno(1, 1);
    const struct {
        std::string bimestre;
        DateTime corte;
    } casos[] = {{"1", Day(2026, 12, 31)}, {"2", Day(2026, 7, 10)},  {"3", Day(2026, 12, 31)},
                 {"4", Day(2026, 12, 15)}, {"O", Day(2026, 12, 15)}, {"R", Day(2026, 12, 31)},
                 {"F", Day(2026, 12, 31)}};
    for (const auto& c : casos)
        EXPECT_EQ(DataDeCorteDoCanhoto(dm.Cds_Configuracao, c.bimestre, "2026").dateText(),
                  c.corte.dateText())
            << c.bimestre;

    // 09 left on 10/01/2027: still in the class on the 3rd bimester's stub, with its grade;
    // 06 left on 20/08, before the 4th bimester's diary date.
    std::vector<PdfWord> words = canhoto(k9A, kGeometria, "3").words();
    EXPECT_EQ(Linha(words, Aluno(words, "IARA")),
              (QStringList{"09", "IARA", "NOVE", "0", "11.0", "09", "11.0", "0"}));
    words = canhoto(k9A, kGeometria, "4").words();
    EXPECT_EQ(Linha(words, Aluno(words, "FABIO")).mid(3, 7).join(' '),
              "0 0 ========== Transf. em 20/08 ==========");
}

} // namespace
} // namespace cadernal::testing
