// Round trips and time of each write of the attendance screens for a class of 45
// students of the demo school, in the order a teacher makes them, over loopback or behind
// an injected round-trip time.
//
//   bench_attendance [--json] [--rtt-ms N --netem PATH-OF-netem-proxy]
#include "attendance/content_writer.h"
#include "attendance/lesson_opening.h"
#include "attendance/lesson_writer.h"
#include "attendance/presence_sheet.h"
#include "bench/support/action_bench.h"
#include "bench/support/bench_login.h"
#include "common/date_time.h"
#include "server/login_context.h"
#include "server/tdm.h"

#include <cstdio>
#include <stdexcept>
#include <string>

using namespace cadernal;

namespace {

// Marks these call numbers of the open sheet absent, as the teacher does before F3.
void MarcaFaltas(DataSet& folha, std::initializer_list<const char*> chamadas) {
    for (const char* chamada : chamadas) {
        if (folha.locate("CHAMADA", {Value(chamada)})) {
            folha.edit();
            folha.FieldByName("PRESENTE").setAsInteger(Presente::Falta);
            folha.post();
        }
    }
}

// A write that stopped part way gives no figure: it stops the benchmark.
void Completa(const Gravacao& g) {
    if (!g.completa())
        throw std::runtime_error(g.mensagem());
}

// Teacher 101 logs in and picks her first subject, as the login and menu screens do.
ClassContext Entra(TDM& dm) {
    const LoginContext& l = bench::EntraNaEscola(dm, 101, "demo01", "ANA PAULA FERREIRA");
    dm.Cds_Dados_MateriasdoProfessorP(l.idEmpresa, l.idExercicio, l.idProfessor);
    DataSet& m = dm.Cds_MateriaProfessorP;
    const ClassContext turma{l, ClassSelection{m.FieldByName("ID_TURMA").asInteger(),
                                               m.FieldByName("ID_MATERIA").asInteger(),
                                               m.FieldByName("QUANTBIM").asInteger(), "", "", ""}};
    dm.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
    dm.Cds_Dados_AulasTurma(l.idEmpresa, l.idExercicio, turma.selection.idTurma);
    dm.Cds_Dados_EnturmcaoAlunoporTurma(l.idEmpresa, l.idExercicio, turma.selection.idTurma);
    return turma;
}

} // namespace

int main(int argc, char** argv) {
    bench::ActionBench b(argc, argv);
    TDM& dm = b.dm;
    const ClassContext turma = Entra(dm);
    const int32_t idTurma = turma.selection.idTurma;
    const int32_t alunos = dm.Cds_EnturmacaoAluno.recordCount();
    const std::string bimestre = "3";
    const DateTime hoje = DataAtual();
    const std::string poncon = dm.Cds_MateriaProfessorP.FieldByName("PONCON").asString();
    std::fprintf(b.report.text(),
                 "RTT injetado: %d ms; turma %d, %d matrículas, bimestre %s, aulas de hoje\n",
                 b.latency.rttMs, idTurma, alunos, bimestre.c_str());

    // As the screen does: F2 on a typed header, and a writer of the open lesson for each key.
    const auto abre = [&](int32_t aula) {
        const AberturaAula aberta = AbreAula(
            dm, turma, PedidoAula{std::to_string(idTurma), bimestre, hoje.dateText(), std::to_string(aula)});
        if (!aberta.aberta)
            throw std::runtime_error("a aula não abriu: " + aberta.mensagem);
    };
    const auto escritor = [&](int32_t aula) {
        return LessonWriter(dm, turma.login,
                            Aula{idTurma, turma.selection.idMateria, bimestre, hoje, aula, poncon,
                                 NomeTurma(turma.selection)});
    };
    const auto mede = [&](const char* action, auto run) { b.measure(action, run, {{"students", alunos}}); };
    try {
        mede("attendance.f2_open_new_lesson", [&] { abre(1); });
        mede("attendance.f3_save_new_lesson", [&] { Completa(escritor(1).save()); });
        mede("attendance.f2_open_saved_lesson", [&] { abre(1); });
        MarcaFaltas(dm.Cds_DigitacaoPresenca, {"02", "10", "20"});
        mede("attendance.f3_save_three_changes", [&] { Completa(escritor(1).save()); });
        ContentWriter conteudo(dm, turma, bimestre, hoje);
        conteudo.begin();
        mede("attendance.content_save", [&] {
            conteudo.save({"Frações equivalentes", "Exercícios 1 a 10"});
        });
        mede("attendance.f8_copy_lesson", [&] { Completa(escritor(1).copy()); });
        abre(2);
        mede("attendance.ctrl_f2_move_lesson", [&] {
            if (escritor(2).move(hoje.addDays(-1)) != Mudanca::Mudada)
                throw std::runtime_error("a data de destino já tem a aula 2");
        });
        abre(1);
        mede("attendance.f5_delete_lesson", [&] {
            if (escritor(1).remove() != Exclusao::Excluida)
                throw std::runtime_error("a aula não foi excluída");
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_attendance: %s\n", e.what());
        return 1;
    }
    return 0;
}
