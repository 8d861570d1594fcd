/*
 * Checks what Monta_NotasdaTurma builds into Cds_DigitacaoNota for 8A. It also checks the lesson
 * and delivery summary of Monta_AulasPrevistaeDadas, the lesson sums of SomaAulas and the columns
 * MontaGrid lays out for each period layout. Monta runs one build and keeps its round trips, its
 * warning text and the call numbers in order. It returns the requested fields as display text
 * keyed by call number.
 */
#include "grades_fixture.h"

#include "grades/grade_sheet_builder.h"
#include "grades/grid_layout.h"
#include "grades/stub_summary.h"

#include <map>

namespace cadernal::testing {
namespace {

struct GradeSheetTest : GradesTest {
    // The sheet's rows by call number: each field asked for, as text.
    std::map<std::string, std::map<std::string, std::string>>
    Monta(int32_t materia, std::initializer_list<const char*> campos) {
        // rodadas and aviso are members set inside the lambda, so tests can check them after the
        // call.
        rodadas = roundTripsOf([&] { aviso = Monta_NotasdaTurma(dm, Turma(k8A, materia)).aviso(); });
        DataSet& f = dm.Cds_DigitacaoNota;
        std::map<std::string, std::map<std::string, std::string>> folha;
        chamadas.clear();
        for (f.first(); !f.eof(); f.next()) {
            const std::string chamada = f.FieldByName("CHAMADA").asString();
            chamadas += chamada + " ";
            for (const char* c : campos)
                folha[chamada][c] = f.FieldByName(c).text();
        }
        return folha;
    }

    uint64_t rodadas = 0;
    std::string aviso, chamadas;
};

// 01's total uses the recovery 22 in place of the bimester's 18. 02's annual record supplies its
// total, opportunities and result. 03's grades are read from 8B, and 06 is an empty row.
TEST_F(GradeSheetTest, EveryCallNumberWithItsPeriodsTotalsAndWhoLeft) {
    const auto folha =
        Monta(kHistoria, {"ID_ALUNO", "NOME", "MOVIMENTO", "SITUACAO", "PONTOS1", "FALTAS1", "PONTOS2",
                          "PONTOS2R", "PONTOST", "PONTOST1", "PONTOST2", "FALTAST", "RESULTADO"});
    EXPECT_EQ(rodadas, 1u) << "every list of the build in one read, the moved student's grades too";
    EXPECT_EQ(chamadas, "01 02 03 05 06 07 ") << "04 in dependency without the subject";
    EXPECT_EQ(aviso, "");
    const struct {
        const char *chamada, *campo, *valor, *porque;
    } casos[] = {
        {"01", "PONTOS2", "18.0", "the grade itself"},
        {"01", "PONTOS2R", "22.0", "the bimester's recovery"},
        {"01", "PONTOST", "82.0", "20 + 22 + 15 + 25 without an annual record"},
        {"01", "FALTAST", "6", "2 + 0 + 3 + 1"},
        {"01", "RESULTADO", "", "no record holds a result"},
        {"02", "PONTOS1", "14.9", ""},
        {"02", "PONTOST", "70.0", "the annual record's"},
        {"02", "PONTOST1", "75.0", "1st opportunity"},
        {"02", "PONTOST2", "80.0", "2nd opportunity"},
        {"02", "RESULTADO", "APROVADO", "of the annual record"},
        {"03", "NOME", "CIRO OITO", "moved to another room"},
        {"03", "MOVIMENTO", "REMANEJ.", ""},
        {"03", "SITUACAO", "Rem. p/ 8B em 15/03", ""},
        {"03", "PONTOS1", "12.0", "read in 8B under call number 07, a class the teacher does not teach"},
        {"03", "FALTAS1", "1", ""},
        {"03", "PONTOST", "12.0", ""},
        {"06", "ID_ALUNO", "", "a gap nobody left: the keys only"},
        {"06", "NOME", "", ""},
        {"06", "PONTOST", "", ""},
        {"07", "SITUACAO", "Transf. em 02/06", "transferred, still enrolled"},
        {"07", "PONTOS1", "16.0", ""},
        {"07", "FALTAST", "4", ""},
    };
    // at() fails the test when a call number or field is missing, instead of comparing an empty
    // default.
    for (const auto& c : casos)
        EXPECT_EQ(folha.at(c.chamada).at(c.campo), c.valor)
            << c.chamada << " " << c.campo << ": " << c.porque;
}

// Filosofia works by semesters. The total, 40 + 35 = 75.0, takes the semester recovery 40 over 38,
// and absences come from the absence records: 1 + 2 = 3, with bimester 3 left blank rather than 0.
TEST_F(GradeSheetTest, SemestersReplaceTheirBimestersAndAbsencesComeFromTheAbsenceRecords) {
    const auto folha = Monta(kFilosofia, {"PONTOS1", "PONTOSS1", "PONTOSS1R", "PONTOSS2", "FALTAS1",
                                          "FALTAS2", "FALTAS3", "PONTOST", "FALTAST"});
    const auto& ana = folha.at("01");
    EXPECT_EQ(ana.at("PONTOS1"), "19.0");
    EXPECT_EQ(ana.at("PONTOSS1"), "38.0");
    EXPECT_EQ(ana.at("PONTOSS1R"), "40.0");
    EXPECT_EQ(ana.at("PONTOSS2"), "35.0");
    EXPECT_EQ(ana.at("PONTOST"), "75.0") << "semester bests 40 + 35";
    EXPECT_EQ(ana.at("FALTAS1"), "1");
    EXPECT_EQ(ana.at("FALTAS2"), "2");
    EXPECT_EQ(ana.at("FALTAS3"), "") << "no absence record: nothing written";
    EXPECT_EQ(ana.at("FALTAST"), "3");
}

// The summary is built after the sheet. The planned lessons give 12 for semester 1 only, and 50
// points are distributed over the two delivered bimesters, whose flags read 1, 1, 0, 0.
TEST_F(GradeSheetTest, LessonsDeliveredFlagsAndLegend) {
    Monta(kHistoria, {});
    const ResumoDoCanhoto r = Monta_AulasPrevistaeDadas(dm, Turma(k8A, kHistoria));
    EXPECT_EQ(r.previstas, (std::array<std::string, 4>{"0", "12", "0", "0"}));
    EXPECT_EQ(r.totalPrevistas.semestre1, "12");
    EXPECT_EQ(r.totalPrevistas.semestre2, "");
    EXPECT_EQ(r.totalPrevistas.ano, "") << "bimesters 2 and 3 count only together";
    EXPECT_EQ(r.totalDadas.semestre1, "10");
    EXPECT_EQ(r.entregue, (std::array<int, 4>{1, 1, 0, 0})) << "a bimester not delivered reads NÃO";
    EXPECT_EQ(r.legenda[0].first, "25");
    EXPECT_EQ(r.legenda[1].second, "Pontos 2º Bimestre");
    EXPECT_EQ(r.legenda[2].first, "") << "not delivered";
    EXPECT_EQ(r.pontosDistribuidos, Currency::parse("50"));

    Monta(kFilosofia, {});
    const ResumoDoCanhoto f = Monta_AulasPrevistaeDadas(dm, Turma(k8A, kFilosofia));
    // Filosofia's year total comes from attendance instead.
    EXPECT_EQ(f.totalPrevistas.ano, "80") << "counted from attendance: the class's row with lessons planned";
}

// Zero or missing counts leave a semester blank; semester 1 is bimesters 1 and 2, and semester 2
// is bimesters 3 and 4. The year is blank for {0, 12, 0, 0}, yet 5 for {5, –, 0, 0} and 3 for {0,
// 0, 0, 3}.
TEST(LessonTotals, SemestersAndYear) {
    const struct {
        std::array<std::optional<int>, 4> aulas;
        const char *s1, *s2, *ano;
    } casos[] = {
        {{0, 12, 0, 0}, "12", "", ""},
        {{0, 12, 8, 0}, "12", "8", "20"},
        {{5, std::nullopt, 0, 0}, "5", "", "5"},
        {{0, 0, 0, 3}, "", "3", "3"},
        {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "", "", ""},
    };
    for (const auto& c : casos) {
        const TotaisDeAulas t = SomaAulas(c.aulas);
        EXPECT_EQ(t.semestre1, c.s1);
        EXPECT_EQ(t.semestre2, c.s2);
        EXPECT_EQ(t.ano, c.ano);
    }
}

// For example, four bimestral periods give 21 columns, and adding semestral gives 27 with Res. as
// the last title. Column 0 is always Nº, and layouts of 0 or 5 periods return nothing.
TEST(StubGrid, ColumnsOfEveryLayout) {
    const struct {
        int bimestres;
        bool bimestral, semestral;
        size_t colunas;
        const char *ultimoTitulo, *campo7;
    } casos[] = {
        {1, true, false, 12, "Resultado", "PONTOST"},  {1, false, false, 11, "Resultado", "FALTAST"},
        {2, true, false, 15, "Resultado", "PONTOS2"},  {2, false, false, 13, "Resultado", "FALTAS2"},
        {3, true, false, 18, "Resultado", "PONTOS2"},  {3, false, false, 15, "Resultado", "FALTAS2"},
        {4, false, true, 23, "Res.", "FALTAS2"},       {4, true, false, 21, "Resultado", "PONTOS2"},
        {4, false, false, 17, "Resultado", "FALTAS2"}, {4, true, true, 27, "Res.", "PONTOS2"},
        {2, false, true, 13, "Resultado", "FALTAS2"},
    };
    for (const auto& c : casos) {
        // P lays out point fields; C, used below, gives concept fields such as PONTOC1.
        const auto colunas = MontaGrid(c.bimestres, c.bimestral, c.semestral, "P");
        ASSERT_TRUE(colunas);
        EXPECT_EQ(colunas->size(), c.colunas) << c.bimestres << c.bimestral << c.semestral;
        EXPECT_EQ(colunas->back().title.toStdString(), c.ultimoTitulo);
        EXPECT_EQ(colunas->at(0).title.toStdString(), "Nº");
        EXPECT_EQ(colunas->at(7).fieldName, c.campo7);
    }
    const auto semestral = MontaGrid(4, false, true, "P");
    EXPECT_EQ(semestral->at(8).fieldName, "PONTOSS1");
    EXPECT_EQ(semestral->at(21).fieldName, "PONTOST2");
    EXPECT_EQ(semestral->at(21).title.toStdString(), "2ºOp.");
    const auto conceitos = MontaGrid(4, false, true, "C");
    EXPECT_EQ(conceitos->at(4).fieldName, "PONTOC1");
    EXPECT_EQ(conceitos->at(18).fieldName, "PONTOCT");
    EXPECT_FALSE(MontaGrid(0, false, false, "P")) << "the grid keeps its columns";
    EXPECT_FALSE(MontaGrid(5, false, false, "P"));
}

} // namespace
} // namespace cadernal::testing
