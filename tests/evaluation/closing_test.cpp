// The bimester closing over a live school: the list, the preview and the store, one action a
// subject, a second run, the complete-closing mode and a link lost in the middle.
#include "closing_fixture.h"

#include "evaluation/closing_list.h"
#include "evaluation/closing_run.h"
#include "server/server_action.h"
#include "tests/support/data_module_fixture.h"
#include "tests/support/link_cutter.h"

namespace cadernal::testing {
namespace {

// Extends the live-school fixture with the list dataset and helpers for one run, for reading one
// grade, and for the all-or-nothing check of a subject.
struct Closing : ClosingTest {
    // Kept as a member so a test can look into the list after Candidatas fills it.
    DataSet lista{"Cds_DadosTemp"};

    // The list of the 1st bimester and its subjects to close.
    std::vector<MateriaDaTurma> Candidatas(bool completo = false) {
        // Each call opens its own reads of the 1st bimester, so the list reflects the database as
        // it is at that moment.
        ClosingReads leituras(dm, login, "1");
        Monta_DadosTemp(leituras, lista);
        return MateriasElegiveis(lista, completo);
    }

    // A whole run: the preview of the list's candidates, then the store.
    ResultadoDoFechamento Fecha(PreviaDoFechamento* vista = nullptr) {
        // The list and the preview use separate reads, so the preview sees a change made between
        // the two.
        const std::vector<MateriaDaTurma> candidatas = Candidatas();
        ClosingReads leituras(dm, login, "1");
        const PreviaDoFechamento previa = PreparaFechamento(leituras, candidatas, [](const auto&) {});
        if (vista)
            *vista = previa;
        return GravaPrevia(dm, leituras, previa, [](const auto&) {});
    }

    std::string Nota(int32_t materia, int32_t aluno, const char* campo = "PONTOS") {
        const Value v = Valor("SELECT " + std::string(campo) +
                              " FROM notas WHERE ID_TURMA IN (40, 41) AND "
                              "ID_MATERIA = " +
                              std::to_string(materia) + " AND ID_ALUNO = " + std::to_string(aluno) +
                              " AND BIMESTRE = '1'");
        // Grades and absences both come back as currency and are compared at one decimal; a
        // missing record reads as "-".
        return v.isNull() ? "-" : v.asCurrency().text(1);
    }

    // Closed whole: grade records, lessons, delivery, distribution and both stamps; or none of it.
    bool Fechada(int32_t materia) {
        const std::string m = std::to_string(materia);
        // The LANCADO stamp of the distribution decides whether the subject is closed; every other
        // table must agree with it, so a half-stored subject fails one of these expectations.
        const bool lancada = Conta("SELECT LANCADO FROM avaliacao_distribuida WHERE ID_MATERIA = " + m) == 1;
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM entregue WHERE BIMESTRE1 = 1 AND ID_MATERIA = " + m) == 1,
                  lancada)
            << materia;
        // History's ANA already had a grade record (4001).
        EXPECT_EQ(
            Conta("SELECT COUNT(*) FROM notas WHERE BIMESTRE = '1' AND ID <> 4001 AND ID_MATERIA = " + m) > 0,
            lancada)
            << materia;
        // A detail table is checked only when the subject has rows in it; then its rows must be
        // stamped exactly when the subject is closed.
        for (const char* detalhe : {"presenca", "notas_avaliacao"}) {
            const std::string de =
                std::string("SELECT COUNT(*) FROM ") + detalhe + " WHERE ID_MATERIA = " + m;
            if (Conta(de) > 0) {
                EXPECT_EQ(Conta(de + " AND LANCADO = 0") == 0, lancada) << materia << " " << detalhe;
            }
        }
        return lancada;
    }

    // What the whole closing of the fixture stores.
    void ConfereFechamento() {
        // Four subjects close; philosophy lacks a factor and sociology the bimester's points, so
        // both are refused.
        for (int32_t m : {kCiencias, kHistoria, kEdFisica, kIngles})
            EXPECT_TRUE(Fechada(m)) << m;
        for (int32_t m : {kFilosofia, kSociologia})
            EXPECT_FALSE(Fechada(m)) << m << " refused";
        EXPECT_EQ(Nota(kCiencias, 501), "21.0");
        EXPECT_EQ(Nota(kCiencias, 502), "-") << "no marks record, no grade";
        EXPECT_EQ(Nota(kCiencias, 503), "25.0") << "capped at the bimester's points";
        EXPECT_EQ(Nota(kCiencias, 506), "12.5") << "adapted with the subject";
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas WHERE ID_ALUNO IN (504, 505)"), 0)
            << "adapted without the subject, enrolled after the bimester: no records";
        EXPECT_EQ(Nota(kHistoria, 501), "7.5");
        EXPECT_EQ(Nota(kHistoria, 503), "7.3");
        EXPECT_EQ(Nota(kHistoria, 503, "FALTAS"), "1.0") << "absences with the grade";
        EXPECT_EQ(Nota(kHistoria, 501, "FALTAS"), "0.0");
        EXPECT_EQ(Valor("SELECT PONTOC FROM notas WHERE ID_ALUNO = 511").asString(), "B");
        EXPECT_EQ(Valor("SELECT PONTOC FROM notas WHERE ID_ALUNO = 512").asString(), "A");
        EXPECT_EQ(Conta("SELECT FALTAS FROM notas WHERE ID_ALUNO = 511"), 1);
        // Four science records, and four class absence records even though several subjects write
        // them.
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas WHERE ID_MATERIA = 7"), 4) << "one record a student";
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM nota_faltas WHERE ID_TURMA = 40"), 4)
            << "the class's, once each";
        EXPECT_EQ(Conta("SELECT FALTAS FROM nota_faltas WHERE ID_ALUNO = 501"), 1);
        EXPECT_EQ(Conta("SELECT AULASDADAS1 FROM aulas WHERE ID_MATERIA = 7"), 2);
        EXPECT_EQ(Conta("SELECT AULASDADAS1 FROM aulas WHERE ID_MATERIA = 9"), 1);
        EXPECT_EQ(Conta("SELECT STATUS FROM entregue WHERE ID_MATERIA = 9"), 0);
    }
};

TEST_F(Closing, ListShowsTheFlagsInTwoReads) {
    // The list of six subjects costs two requests to the server.
    EXPECT_EQ(roundTripsOf([&] { Candidatas(); }), 2u);
    EXPECT_EQ(lista.recordCount(), 6);
    ASSERT_TRUE(lista.locate("ID_MATERIA", {Value(kEdFisica)}));
    EXPECT_EQ(lista.FieldByName("AULASPENDENTE").asInteger(), 1);
    EXPECT_EQ(lista.FieldByName("FECHADOFALTA").text(), "NÃO");
    EXPECT_EQ(lista.FieldByName("FECHADO").text(), "SIM");
    EXPECT_EQ(lista.FieldByName("SALA").asString(), "6A");
    ASSERT_TRUE(lista.locate("ID_MATERIA", {Value(kSociologia)}));
    EXPECT_TRUE(lista.FieldByName("AULASPENDENTE").isNull()) << "no lessons row";
    EXPECT_EQ(Candidatas(false).size(), 6u);
    // The normal mode keeps all six, the refused ones included; the refusals only come later, in
    // the preview.
    EXPECT_EQ(Candidatas(true).size(), 4u) << "physical education has a lesson pending, sociology no row";
}

TEST_F(Closing, StoresWhatThePreviewShowsAndASecondRunChangesNothing) {
    const std::vector<MateriaDaTurma> candidatas = Candidatas();
    ClosingReads leituras(dm, login, "1");
    PreviaDoFechamento previa;
    // The preview reads everything it needs in two requests and writes nothing.
    EXPECT_EQ(roundTripsOf([&] { previa = PreparaFechamento(leituras, candidatas, [](const auto&) {}); }), 2u)
        << "every subject's lists, then the adapted students' registrations";
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas WHERE ID_TURMA IN (40, 41)"), 1) << "nothing stored yet";
    ASSERT_EQ(previa.itens.size(), 6u);
    EXPECT_NE(previa.recusas().find("FILOSOFIA da Sala 6B não tem Fator de Nota"), std::string::npos);
    EXPECT_NE(previa.recusas().find("SOCIOLOGIA da Sala 6B não tem os Pontos do 1º Bimestre"),
              std::string::npos);

    ResultadoDoFechamento r;
    // The store sends one server action per subject it closes, four here, and none for the two
    // refused subjects.
    EXPECT_EQ(roundTripsOf([&] { r = GravaPrevia(dm, leituras, previa, [](const auto&) {}); }), 4u)
        << "one action a subject";
    EXPECT_EQ(r.fechadas, 4);
    EXPECT_EQ(r.falha, "");
    ConfereFechamento();
    // Every line of the preview is what the grade stub holds now.
    for (const auto& item : previa.itens)
        for (const FechamentoDoAluno& a : item.fechamento.alunos) {
            const std::string onde = item.materia.materia + " " + a.nome;
            if (item.materia.poncon == "P") {
                const std::string nota = TextoDaNota(a.depois, "P");
                EXPECT_EQ(Nota(item.materia.idMateria, a.idAluno), nota.empty() ? "-" : nota) << onde;
            }
            // Absences are compared as one-decimal texts, taken either from the grade's FALTAS or
            // from the class record's whole count scaled to currency units at 10000 per absence.
            const std::string faltas =
                item.materia.faltasComNota
                    ? Nota(item.materia.idMateria, a.idAluno, "FALTAS")
                    : Currency::fromUnits(10000 * Conta("SELECT FALTAS FROM nota_faltas WHERE ID_ALUNO = " +
                                                        std::to_string(a.idAluno)))
                          .text(1);
            // Science's class absence records: physical education, closed after it, wrote them last.
            if (a.faltasDepois && item.materia.idMateria != kCiencias) {
                EXPECT_EQ(faltas, Currency::fromUnits(10000 * *a.faltasDepois).text(1)) << onde;
            }
        }
    const auto historia = std::find_if(previa.itens.begin(), previa.itens.end(),
                                       [](const auto& i) { return i.materia.idMateria == kHistoria; });
    ASSERT_NE(historia, previa.itens.end());
    // ANA had a stored grade, so her line is Alterada with the old value in antes; the next
    // student had none, so that line is Nova.
    EXPECT_EQ(historia->fechamento.alunos[0].mudanca, Mudanca::Alterada) << "ANA's stored 5.0 becomes 7.5";
    EXPECT_EQ(TextoDaNota(historia->fechamento.alunos[0].antes, "P"), "5.0");
    EXPECT_EQ(historia->fechamento.alunos[1].mudanca, Mudanca::Nova);

    // A text snapshot of every table the closing touches, compared after a second run that finds
    // nothing left to close.
    const std::string depois = Gravado();
    const ResultadoDoFechamento again = Fecha();
    EXPECT_EQ(again.fechadas, 0);
    EXPECT_EQ(Gravado(), depois) << "a second run changes nothing";
}

TEST_F(Closing, CompleteModeLeavesASubjectWithLessonsPending) {
    // Turns on complete-closing mode in the configuration; the list is also asked for in complete
    // mode.
    live.school().execute("UPDATE configuracao SET FECHAMENTOCOMPLETOPROF = 1 WHERE ID_EXERCICIO = 1;");
    const std::vector<MateriaDaTurma> candidatas = Candidatas(true);
    ClosingReads leituras(dm, login, "1");
    const PreviaDoFechamento previa = PreparaFechamento(leituras, candidatas, [](const auto&) {});
    // Three, not four: physical education is left out for its pending lesson.
    EXPECT_EQ(GravaPrevia(dm, leituras, previa, [](const auto&) {}).fechadas, 3);
    EXPECT_FALSE(Fechada(kEdFisica)) << "closed for entry, but a planned lesson not given";
    EXPECT_TRUE(Fechada(kCiencias));
}

TEST_F(Closing, JudgesTheSubjectsAgainOnTheFreshReads) {
    // The list is read before the database changes, so it still offers science and history.
    const std::vector<MateriaDaTurma> candidatas = Candidatas();
    // Another machine closes science, and history's entry is opened again, after the list was read.
    live.school().execute("UPDATE avaliacao_distribuida SET LANCADO = 1 WHERE ID = 4001;"
                          "UPDATE avaliacao_distribuida SET FECHADO = 0 WHERE ID = 4002;");
    // The reads made after the change judge each subject again: science is already launched and
    // history is no longer closed for entry, so both are skipped.
    ClosingReads leituras(dm, login, "1");
    const PreviaDoFechamento previa = PreparaFechamento(leituras, candidatas, [](const auto&) {});
    EXPECT_EQ(GravaPrevia(dm, leituras, previa, [](const auto&) {}).fechadas, 2);
    // Only the one record that was there before the run remains for those two subjects.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas WHERE ID_MATERIA IN (7, 8)"), 1) << "only the fixture's";
}

TEST_F(Closing, ARefusedSubjectStoresNothingOfItAndStopsTheRunUntilF2Again) {
    // The server refuses one of history's grade records, as a rule of its own would.
    live.school().execute("CREATE TRIGGER falha BEFORE INSERT ON notas WHEN NEW.ID_MATERIA = 8 AND "
                          "NEW.ID_ALUNO = 503 BEGIN SELECT RAISE(ABORT, 'recusada'); END;");
    const ResultadoDoFechamento r = Fecha();
    // Science is stored before history fails; the run stops there, leaving physical education and
    // English unclosed.
    EXPECT_EQ(r.fechadas, 1);
    EXPECT_NE(r.falha.find("a Matéria HISTÓRIA da Sala 6A não foi fechada, nada dela foi gravado"),
              std::string::npos)
        << r.falha;
    EXPECT_TRUE(Fechada(kCiencias));
    for (int32_t m : {kHistoria, kEdFisica, kIngles})
        EXPECT_FALSE(Fechada(m)) << m;
    // History's refused action left no partial write: ANA keeps her stored 5.0.
    EXPECT_EQ(Nota(kHistoria, 501), "5.0") << "ANA's stored grade untouched";

    live.school().execute("DROP TRIGGER falha;");
    // Once the trigger is dropped, the rerun closes the remaining three and the result matches a
    // run without the failure.
    EXPECT_EQ(Fecha().fechadas, 3);
    ConfereFechamento();
}

// The link is cut at a point of the second subject's action, and again when it is sent once
// more: the run stops and tells so; each subject is closed whole or untouched, and the rerun
// closes the rest exactly once.
class ClosingCut : public Closing, public ::testing::WithParamInterface<CutPoint> {};

TEST_P(ClosingCut, LeavesEachSubjectWholeOrUntouchedAndTheRerunCompletes) {
    // Taken first, so that a reconnection after a cut can resume this login.
    TakeResumeToken(dm, login);
    // Sits in front of the live server; the client is re-pointed at its port, so every request
    // passes through it.
    LinkCutter cutter{live.port()};
    dm.CONEXAO_CLIENT.close();
    dm.CONEXAO_CLIENT.setParam("Port", std::to_string(cutter.port()));

    const std::vector<MateriaDaTurma> candidatas = Candidatas();
    ClosingReads leituras(dm, login, "1");
    const PreviaDoFechamento previa = PreparaFechamento(leituras, candidatas, [](const auto&) {});
    int acoes = 0;
    // At the second subject's step the cutter is armed to cut the next two writes at the chosen
    // point, which covers the request and its one resend.
    const ResultadoDoFechamento r = GravaPrevia(dm, leituras, previa, [&](const PassoDoFechamento& p) {
        if (!p.materia.empty() && ++acoes == 2)
            cutter.cutNextWrites(GetParam(), 2);
    });
    EXPECT_EQ(cutter.cuts(), 2);
    // Only the first subject is reported closed, whatever the cut point.
    EXPECT_EQ(r.fechadas, 1);
    EXPECT_NE(r.falha.find("a conexão caiu ao gravar a Matéria"), std::string::npos) << r.falha;
    EXPECT_NE(r.falha.find("tecle F2 de novo"), std::string::npos) << r.falha;
    // A request delivered before its link was cut may still be running on the server.
    ASSERT_TRUE(live.waitUntilNoSession());
    int fechadas = 0;
    for (int32_t m : {kCiencias, kHistoria, kEdFisica, kIngles})
        fechadas += Fechada(m) ? 1 : 0;
    // If the cut comes before the request reaches the server, only the first subject is closed; if
    // it comes after, the second may also be closed although the client never saw the reply.
    EXPECT_TRUE(fechadas == 1 || fechadas == 2) << fechadas;

    const ResultadoDoFechamento rerun = Fecha();
    EXPECT_EQ(rerun.falha, "");
    // The rerun closes exactly the subjects still open, so it must skip any subject the cut left
    // closed.
    EXPECT_EQ(rerun.fechadas, 4 - fechadas);
    ConfereFechamento();
}

// Runs the cut test once for each of the four cut points and names each instance after its point.
INSTANTIATE_TEST_SUITE_P(Points, ClosingCut,
                         ::testing::Values(CutPoint::BeforeRequest, CutPoint::AfterRequest,
                                           CutPoint::AfterReply, CutPoint::MidReply),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

} // namespace
} // namespace cadernal::testing
