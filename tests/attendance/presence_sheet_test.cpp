/*
 * Checks how the attendance sheet is built for a class, subject, period and date, and how stored
 * presence codes map to the texts shown. SheetTest::Monta clears the sheet and rebuilds it with
 * Monta_PresencadaTurma inside roundTripsOf, keeping its warning. It then reads every row of
 * Cds_DigitacaoPresenca into a Folha keyed by call number. The map sorts by key, so the sheet's
 * own order is kept apart in chamadas. Each test reads the members left by its last Monta.
 */
#include "attendance_fixture.h"

#include "attendance/presence_sheet.h"

#include <map>

namespace cadernal::testing {
namespace {

// One sheet row as the teacher reads it.
struct Linha {
    std::string nome;
    std::string movimento;
    std::string situacao;
    // Holds the displayed text of PRESENTE, such as "." or "F", not the stored code.
    std::string presente;
    bool comData; // has a lesson date, so it is written back
};

using Folha = std::map<std::string, Linha>; // by call number

struct SheetTest : AttendanceTest {
    Folha Monta(int32_t turma, int32_t materia, const std::string& bimestre, DateTime data,
                int32_t aula = 1) {
        // For "R" and "F", the marks and the class lessons are loaded first, and Cds_Aulas is
        // positioned on the subject before the build.
        if (bimestre == "R" || bimestre == "F") {
            dm.Cds_Dados_Notas(1, 1, turma, materia);
            dm.Cds_Dados_AulasTurma(1, 1, turma);
            dm.Cds_Aulas.locate("ID_MATERIA", {Value(materia)});
        }
        // Clearing happens outside the measured block, so idas counts the build alone.
        Limpa_DigitacaoPresenca(dm);
        idas = roundTripsOf(
            [&] { aviso = Monta_PresencadaTurma(dm, Turma(turma, materia), bimestre, data, aula).aviso(); });
        Folha folha;
        DataSet& f = dm.Cds_DigitacaoPresenca;
        chamadas.clear();
        for (f.first(); !f.eof(); f.next()) {
            chamadas += f.FieldByName("CHAMADA").asString() + " ";
            // A repeated call number would overwrite its map entry while still appearing twice in
            // chamadas.
            folha[f.FieldByName("CHAMADA").asString()] = {
                f.FieldByName("NOME").asString(), f.FieldByName("MOVIMENTO").asString(),
                f.FieldByName("SITUACAO").asString(), f.FieldByName("PRESENTE").text(),
                !f.FieldByName("DATAAULA").isNull()};
        }
        return folha;
    }

    std::string aviso;    // what the build asked to tell the teacher
    uint64_t idas = 0;    // round trips of the build
    std::string chamadas; // call numbers in sheet order
};

// Class 20 lists 30 call numbers. 07, relocated, keeps its name and situation, and 15 is blank.
// Both show "." with no date, so neither is written back, while 16 has a date.
TEST_F(SheetTest, GapRowsComeFromRelocationsOrStayBlank) {
    const Folha folha = Monta(20, 3, "1", Day(2026, 3, 16));
    EXPECT_EQ(folha.size(), 30u);
    // Each entry is two digits and a space, so 24 characters cover calls 01 to 08.
    EXPECT_EQ(chamadas.substr(0, 24), "01 02 03 04 05 06 07 08 ") << "in call-number order";
    const Linha& remanejado = folha.at("07");
    EXPECT_EQ(remanejado.nome, "GABRIEL SEIS");
    EXPECT_EQ(remanejado.movimento, "REMANEJ.");
    EXPECT_EQ(remanejado.situacao, "Rem. p/ 8B em 15/03");
    EXPECT_EQ(remanejado.presente, ".");
    EXPECT_FALSE(remanejado.comData);
    const Linha& vaga = folha.at("15");
    EXPECT_EQ(vaga.nome, "");
    EXPECT_EQ(vaga.situacao, "");
    EXPECT_EQ(vaga.presente, ".");
    EXPECT_FALSE(vaga.comData);
    EXPECT_TRUE(folha.at("16").comData);
    EXPECT_EQ(aviso, "");
}

TEST_F(SheetTest, StudentCasesOfOneClass) {
    struct Caso {
        const char* name;
        const char* bimestre;
        DateTime data;
        const char* chamada;
        bool listado;
        const char* situacao;
        const char* presente;
    };
    const Caso casos[] = {
        {"reclassificado", "2", Day(2026, 5, 4), "01", true, "APROVADO por Reclas.", "F"},
        {"adaptação com matéria", "2", Day(2026, 5, 4), "02", true, "", "."},
        {"adaptação sem matéria", "2", Day(2026, 5, 4), "03", false, "", ""},
        {"transferido", "2", Day(2026, 5, 4), "04", true, "Transf. em 02/06", "."},
        {"matrícula depois do bimestre", "2", Day(2026, 5, 4), "05", false, "", ""},
        {"matrícula dentro do ano no semestre", "R", Day(2026, 5, 4), "05", true, "", "."},
        {"FJ gravado", "2", Day(2026, 5, 4), "06", true, "", "FJ"},
        {"FJ só na aula 1", "2", Day(2026, 5, 4), "06", true, "", "."},
        {"59.9 abaixo de 60", "R", Day(2026, 5, 4), "07", true, "", "."},
        {"60 não está abaixo de 60", "R", Day(2026, 5, 4), "08", false, "", ""},
        {"sem nota do semestre", "R", Day(2026, 5, 4), "06", true, "", "."},
        {"remanejado de outra turma", "2", Day(2026, 5, 4), "09", true, "", "."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        // Only this case reads lesson 2, where the FJ stored on lesson 1 shows as ".".
        const int aula = std::string(c.name) == "FJ só na aula 1" ? 2 : 1;
        const Folha folha = Monta(21, 4, c.bimestre, c.data, aula);
        EXPECT_EQ(idas, 1u) << "the adapted students checked against one list, not one read each";
        ASSERT_EQ(folha.count(c.chamada) == 1, c.listado);
        if (!c.listado)
            continue;
        EXPECT_EQ(folha.at(c.chamada).situacao, c.situacao);
        EXPECT_EQ(folha.at(c.chamada).presente, c.presente);
        EXPECT_TRUE(folha.at(c.chamada).comData);
    }
}

// With DATAFIN_1B null and ANO 2015, the limit becomes 31/12/2015. Student 101, enrolled that day,
// is listed, and 102, enrolled on 01/01/2016, is not.
TEST_F(SheetTest, DateLimitFallsBackToTheEndOfTheConfiguredYear) {
    live.school().execute(
        "UPDATE configuracao SET DATAFIN_1B = NULL, ANO = '2015' WHERE ID = 1;"
        "UPDATE enturmacao SET DATAMATRICULA = '2015-12-31T00:00:00.000' WHERE ID_ALUNO = 101;"
        "UPDATE enturmacao SET DATAMATRICULA = '2016-01-01T00:00:00.000' WHERE ID_ALUNO = 102;");
    const Folha folha = Monta(20, 3, "1", Day(2026, 3, 16));
    EXPECT_TRUE(folha.count("01")) << "enrolled on 31/12/2015";
    EXPECT_FALSE(folha.count("02")) << "enrolled after 31/12/2015";
    EXPECT_FALSE(folha.count("03")) << "enrolled in 2026";
}

// Codes 0, 1 and 2 read "F", "." and "FJ", a null reads "F", and 3 or 7 give empty text.
// PresenteDoTexto matches case exactly, so "fj" gives null.
TEST_F(SheetTest, StoredCodesAndTheirTexts) {
    const Folha folha = Monta(20, 3, "1", Day(2026, 3, 2), 2);
    EXPECT_EQ(folha.at("01").presente, ".");
    EXPECT_EQ(folha.at("02").presente, "F");
    EXPECT_EQ(folha.at("03").presente, ".") << "nothing stored: present";
    const struct {
        Value code;
        const char* text;
    } textos[] = {{Value(0), "F"}, {Value(1), "."}, {Value(2), "FJ"},
                  {Value(3), ""},  {Value(), "F"},  {Value(7), ""}};
    for (const auto& t : textos)
        EXPECT_EQ(PresenteTexto(t.code), t.text);
    EXPECT_EQ(PresenteDoTexto("FJ").asInteger(), 2);
    EXPECT_TRUE(PresenteDoTexto("fj").isNull());
}

// Class 22 shows two rows; the students with an empty call number and with "1" are left off and
// named in the warning.
TEST_F(SheetTest, ABrokenEnrolmentListIsWalkedOnceAndReported) {
    const Folha folha = Monta(22, 3, "1", Day(2026, 3, 16));
    EXPECT_EQ(chamadas, "01 02 ");
    EXPECT_EQ(folha.at("01").nome, "BEATRIZ NOVE");
    EXPECT_NE(aviso.find("Chamada \"\" ARTUR NOVE"), std::string::npos) << aviso;
    EXPECT_NE(aviso.find("Chamada \"1\" DIANA NOVE"), std::string::npos) << aviso;
}

// Clearing closes the dataset. Building class 22 afterwards yields only its 2 rows, indexed by
// Idx1.
TEST_F(SheetTest, ClearingLeavesTheSheetClosedAndARebuildReplacesIt) {
    Monta(20, 3, "1", Day(2026, 3, 16));
    Limpa_DigitacaoPresenca(dm);
    EXPECT_FALSE(dm.Cds_DigitacaoPresenca.active());
    const Folha folha = Monta(22, 3, "1", Day(2026, 3, 16));
    EXPECT_EQ(dm.Cds_DigitacaoPresenca.recordCount(), 2);
    EXPECT_EQ(dm.Cds_DigitacaoPresenca.indexName(), "Idx1");
}

} // namespace
} // namespace cadernal::testing
