/*
 * Checks Mostra_DigitacaodaNotaAvaliacao, which opens one student of the built 1st-bimester sheet
 * for points entry. It positions or prepares the record in Cds_NotasAvaliacao and reports whether
 * the student was found, their remark and whether points may be typed. The fixture builds the
 * sheet in SetUp, so each test starts with it loaded.
 */
#include "evaluation_fixture.h"

#include "evaluation/sheet_builder.h"
#include "evaluation/student_entry.h"

namespace cadernal::testing {
namespace {

struct StudentEntryTest : EvaluationTest {
    void SetUp() override {
        EvaluationTest::SetUp();
        Monta_NotasAvaliacaodaTurma(dm, ctx, "1");
    }
    DigitacaodoAluno Mostra(const std::string& chamada) {
        return Mostra_DigitacaodaNotaAvaliacao(dm, ctx, chamada, "1", "P");
    }
    const Field& Nota(const char* campo) const { return dm.Cds_NotasAvaliacao.FieldByName(campo); }

    // Members are set up before SetUp runs, so ctx is ready when SetUp builds the sheet with it.
    const ClassContext ctx = Turma(kPontos, kGeografia);
};

// Edit means an existing record was positioned, and the cases give it status 0 and fechado 1.
// Insert means a new one was prepared, with status 1 and fechado 0. Browse means nothing was
// prepared, as for 14 and 07.
TEST_F(StudentEntryTest, EachStudentPreparedAsTheirRecordAndMovementAllow) {
    const struct {
        const char* name;
        const char* chamada;
        DataSetState estado;
        bool libera;
        int status;  // of the prepared record; -1 when none is prepared
        int fechado; // of the prepared record
        const char* observacao;
    } casos[] = {
        {"active with a record", "01", DataSetState::Edit, true, 0, 1, ""},
        {"active without a record", "08", DataSetState::Insert, true, 1, 0, ""},
        {"already on the grade stub", "14", DataSetState::Browse, false, -1, 0, ""},
        {"transferred with a record", "05", DataSetState::Edit, false, 0, 1, "Transf. - 02/06"},
        {"dropped out without a record", "06", DataSetState::Insert, true, 1, 0, "Desist. - 10/04/2026"},
        {"reclassified", "07", DataSetState::Browse, false, -1, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const DigitacaodoAluno d = Mostra(c.chamada);
        EXPECT_TRUE(d.encontrado);
        EXPECT_EQ(d.observacao, c.observacao);
        EXPECT_EQ(d.liberaPontos, c.libera);
        EXPECT_EQ(dm.Cds_NotasAvaliacao.state(), c.estado);
        // Skipped when the case has status -1, since no record was prepared.
        if (c.status >= 0) {
            EXPECT_EQ(Nota("CHAMADA").asString(), c.chamada);
            EXPECT_EQ(Nota("ID_TURMA").asInteger(), kPontos);
            EXPECT_EQ(Nota("BIMESTRE").asString(), "1");
            EXPECT_EQ(Nota("STATUS").asInteger(), c.status);
            EXPECT_EQ(Nota("FECHADO").asInteger(), c.fechado);
        }
        if (c.estado == DataSetState::Insert) {
            EXPECT_LT(Nota("ID").asInteger(), 0) << "a placeholder key until the server stores it";
            EXPECT_EQ(Nota("TIPONOTA").asString(), "P");
        }
        // Dropping the prepared record returns the dataset to browse, so the next case starts the
        // same way and the final change count can be zero.
        dm.Cds_NotasAvaliacao.cancel();
    }
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0) << "nothing is written by preparing";
}

// A roll number of "99" or "" finds no student and prepares nothing. Opening 02 afterwards still
// works.
TEST_F(StudentEntryTest, UnknownRollNumbersShowNothing) {
    for (const char* chamada : {"99", ""}) {
        const DigitacaodoAluno d = Mostra(chamada);
        EXPECT_FALSE(d.encontrado) << '"' << chamada << '"';
        EXPECT_EQ(d.nomeAluno, "");
        EXPECT_EQ(dm.Cds_NotasAvaliacao.state(), DataSetState::Browse);
    }
    EXPECT_EQ(Mostra("02").nomeAluno, "BRUNO SETE");
}

// 1.0 is typed for 01 but never confirmed. Opening 02 drops it, and after the cancel 01's stored
// 3.25 is still there.
TEST_F(StudentEntryTest, AnEntryLeftUnconfirmedIsDroppedWithTheNextStudent) {
    Mostra("01");
    dm.Cds_NotasAvaliacao.FieldByName("PONTOS1").setAsFloat(1.0);
    Mostra("02");
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0) << "the skipped mark is not carried into the next save";
    dm.Cds_NotasAvaliacao.cancel();
    ASSERT_TRUE(dm.Cds_NotasAvaliacao.locate("CHAMADA", {Value("01")}));
    EXPECT_EQ(Nota("PONTOS1").asFloat(), 3.25);
}

} // namespace
} // namespace cadernal::testing
