/*
 * Checks how Monta_NotasAvaliacaodaTurma fills the evaluation sheet dataset from the fixture
 * school. It covers which roll numbers get a row, and each row's name, movement, situation, date,
 * total, concept and absences. It also covers half-point rounding, the warning for a broken
 * enrolment list, the flags as the grid shows them, and the number of round trips per build. The
 * fixture's Monta builds the sheet, keeps its warning, and copies every row into a map keyed by
 * roll number. It also records the row order in a string, so tests can check both content and
 * order.
 */
#include "evaluation_fixture.h"

#include "evaluation/evaluation_sheet.h"
#include "evaluation/sheet_builder.h"

#include <map>

namespace cadernal::testing {
namespace {

// One sheet row as the overview shows it.
struct Linha {
    // Date, total and absences are read with text(), so they carry the grid's display format, such
    // as "7.5" or "02/06/2026". The other fields are read with asString().
    std::string nome, movimento, situacao, dataMovimento, total, conceito, faltas;
};

using Folha = std::map<std::string, Linha>; // by roll number

struct SheetBuilderTest : EvaluationTest {
    // Each call clears the order string and returns a fresh map. A roll number repeated in the
    // dataset would overwrite its earlier map entry, and only the order string would show both.
    Folha Monta(int32_t turma, int32_t materia, const std::string& bimestre) {
        aviso = Monta_NotasAvaliacaodaTurma(dm, Turma(turma, materia), bimestre).aviso();
        DataSet& f = dm.Cds_DigitacaoNotaAvaliacao;
        Folha folha;
        chamadas.clear();
        for (f.first(); !f.eof(); f.next()) {
            const std::string chamada = f.FieldByName("CHAMADA").asString();
            chamadas += chamada + " ";
            folha[chamada] = {f.FieldByName("NOME").asString(),     f.FieldByName("MOVIMENTO").asString(),
                              f.FieldByName("SITUACAO").asString(), f.FieldByName("DATAMOVIMENTO").text(),
                              f.FieldByName("NOTATOTAL").text(),    f.FieldByName("NOTATOTALC").asString(),
                              f.FieldByName("FALTAST").text()};
        }
        return folha;
    }

    std::string aviso;    // the rows a broken list left out, for the teacher
    std::string chamadas; // roll numbers in sheet order
};

// 08 and 10 get no row, so the order jumps from 07 to 09 and from 09 to 11. Row 04 is present but
// has no name.
TEST_F(SheetBuilderTest, RowsOfEveryRollNumberWithTheirSituations) {
    const Folha folha = Monta(kPontos, kGeografia, "1");
    EXPECT_EQ(chamadas, "01 02 03 04 05 06 07 09 11 12 13 14 ")
        << "08 enrolled after the bimester, 10 adapted without the subject";
    EXPECT_EQ(aviso, "");
    const struct {
        const char* chamada;
        Linha linha;
    } casos[] = {
        {"01", {"ANA SETE", "", "", "", "7.5", "", "0"}},
        {"03", {"CELIA SETE", "REMANEJ.", "Rem. p/ 7F em 15/03", "", "7.3", "", "1"}},
        {"04", {"", "", "", "", "", "", "0"}},
        {"05", {"ELIAS SETE", "Transf.", "Transf. em 02/06", "02/06/2026", "7.7", "", "0"}},
        {"06", {"FATIMA SETE", "Desist.", "Desis. em 10/04", "10/04/2026", "", "", "0"}},
        {"07", {"GILSON SETE", "", "APROVADO por Recl.", "", "", "", "0"}},
        {"09", {"IVO SETE", "", "", "", "", "", "2"}},
        {"11", {"KLEBER SETE", "", "", "", "7.8", "", "0"}},
        {"12", {"LIA SETE", "REMANEJ.", "Desis. em 20/03", "", "", "", "0"}},
        {"13", {"MARIO SETE", "REMANEJ.", "", "", "", "", "0"}},
        {"14", {"NILZA SETE", "", "", "", "11.0", "", "0"}},
    };
    // The concept column is not compared here. A points class leaves it empty, and the concepts
    // test checks it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chamada);
        const Linha& l = folha.at(c.chamada);
        EXPECT_EQ(l.nome, c.linha.nome);
        EXPECT_EQ(l.movimento, c.linha.movimento);
        EXPECT_EQ(l.situacao, c.linha.situacao);
        EXPECT_EQ(l.dataMovimento, c.linha.dataMovimento);
        EXPECT_EQ(l.total, c.linha.total) << "one decimal, extras summed, no marks no total";
        EXPECT_EQ(l.faltas, c.linha.faltas);
    }
}

// With ARREDONDAR15 set, totals move to the nearest half point. Against the unrounded sheet, 03
// goes from 7.3 to 7.5, 05 from 7.7 to 7.5, and 11 from 7.8 to 8.0. 09, with no marks, stays
// empty.
TEST_F(SheetBuilderTest, TotalsToTheHalfPointWhenTheYearRoundsSo) {
    live.school().execute("UPDATE configuracao SET ARREDONDAR15 = 1 WHERE ID = 1");
    const Folha folha = Monta(kPontos, kGeografia, "1");
    const struct {
        const char* chamada;
        const char* total;
    } casos[] = {{"01", "7.5"}, {"02", "7.0"}, {"03", "7.5"}, {"05", "7.5"}, {"11", "8.0"}, {"09", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(folha.at(c.chamada).total, c.total) << c.chamada;
}

// In the 2nd bimester 08 now has a row, 09's absences show "" rather than "0", and 01 has no
// total.
TEST_F(SheetBuilderTest, SecondBimesterWithoutItsLastDayNorPlannedLessons) {
    const Folha folha = Monta(kPontos, kGeografia, "2");
    EXPECT_TRUE(folha.count("08")) << "enrolled on 18/04, within the year";
    EXPECT_EQ(folha.at("09").faltas, "") << "no planned lessons: no absences column";
    EXPECT_EQ(folha.at("01").total, "") << "no marks of the 2nd bimester";
}

// The letters' base values are averaged and the average is mapped back through the table. A lower
// bound counts as inside, so 9 gives A. Anything below the next bound falls to the lower letter,
// so 8.67 gives B and 4.5 gives D.
TEST_F(SheetBuilderTest, ConceptOfTheBimesterFromTheBaseValues) {
    const Folha folha = Monta(kConceitos, kArte, "1");
    const struct {
        const char* chamada;
        const char* name;
        const char* conceito;
    } casos[] = {
        {"01", "B 8 and C 6 average 7, inside B", "B"},
        {"02", "A, B, B average 8.67, between B and A", "B"},
        {"03", "C and D average 4.5, between D and C", "D"},
        {"04", "a letter outside the table counts nothing", ""},
        {"05", "A and B average 9, A's lower bound", "A"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(folha.at(c.chamada).conceito, c.conceito) << c.name;
        EXPECT_EQ(folha.at(c.chamada).faltas, "0") << "absences typed with the grade";
    }
    // Row 02 shows that a concepts class stores letters in the AVALIACAOC/PONTOC fields and leaves
    // NOTATOTAL null.
    DataSet& f = dm.Cds_DigitacaoNotaAvaliacao;
    ASSERT_TRUE(f.locate("CHAMADA", {Value("02")}));
    EXPECT_EQ(f.FieldByName("AVALIACAOC3").asString(), "A");
    EXPECT_EQ(f.FieldByName("PONTOC3").asString(), "B");
    EXPECT_TRUE(f.FieldByName("NOTATOTAL").isNull());
}

// Row 14 has a stored record, so its flags read "SIM". Row 04 has none: it keeps the class id, has
// a null student id and shows "NÃO".
TEST_F(SheetBuilderTest, MarksAndFlagsOfTheRecordAsTheGridShowsThem) {
    Monta(kPontos, kGeografia, "1");
    DataSet& f = dm.Cds_DigitacaoNotaAvaliacao;
    EXPECT_EQ(f.indexName(), "Idx1");
    ASSERT_TRUE(f.locate("CHAMADA", {Value("14")}));
    EXPECT_EQ(f.FieldByName("AVALIACAO3").text(), "1.0");
    EXPECT_EQ(f.FieldByName("PONTOS2").text(), "6.0");
    EXPECT_EQ(f.FieldByName("LANCADO").text(), "SIM");
    EXPECT_EQ(f.FieldByName("FECHADO").text(), "SIM");
    EXPECT_TRUE(f.FieldByName("AVALIACAO4").isNull());
    ASSERT_TRUE(f.locate("CHAMADA", {Value("04")}));
    EXPECT_EQ(f.FieldByName("ID_TURMA").asInteger(), kPontos);
    EXPECT_TRUE(f.FieldByName("ID_ALUNO").isNull());
    EXPECT_EQ(f.FieldByName("LANCADO").text(), "NÃO") << "no record: nothing launched";
}

// The broken class gives only rows 01 and 02. The warning names each left-out entry with its roll
// number in quotes, an empty one and "1" here.
TEST_F(SheetBuilderTest, ABrokenEnrolmentListIsWalkedOnceAndReported) {
    const Folha folha = Monta(kQuebrada, kGeografia, "1");
    EXPECT_EQ(chamadas, "01 02 ");
    EXPECT_EQ(folha.at("01").nome, "BIA GE");
    EXPECT_NE(aviso.find("Chamada \"\" ARI VAZIO"), std::string::npos) << aviso;
    EXPECT_NE(aviso.find("Chamada \"1\" DUDA UM"), std::string::npos) << aviso;
}

// A second build over the same dataset leaves 12 rows, the count of the first test's roll numbers,
// so the concepts rows were replaced, not added to. Limpa then closes the dataset.
TEST_F(SheetBuilderTest, EveryListIsReadOnceTogether) {
    EXPECT_EQ(roundTripsOf([&] { Monta(kConceitos, kArte, "1"); }), 1u);
    EXPECT_EQ(roundTripsOf([&] { Monta(kPontos, kGeografia, "1"); }), 1u)
        << "the subject registrations of the two adapted students come with the class's";
    EXPECT_EQ(dm.Cds_DigitacaoNotaAvaliacao.recordCount(), 12) << "a rebuild replaces the rows";
    Limpa_NotasAvaliacaodaTurma(dm);
    EXPECT_FALSE(dm.Cds_DigitacaoNotaAvaliacao.active());
}

} // namespace
} // namespace cadernal::testing
