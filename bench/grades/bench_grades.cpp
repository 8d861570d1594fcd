// Round trips and time of the grade stub's actions for a class of 45 students of the demo school,
// in the order a teacher makes them, over loopback or behind an injected round-trip time. The
// grade entry screen runs for real (offscreen), driven by its keys; the stub's keys run the
// builder and writers its handlers call.
//
//   bench_grades [--json] [--rtt-ms N --netem PATH-OF-netem-proxy]
#include "bench/support/action_bench.h"
#include "bench/support/bench_login.h"
#include "bench/support/offscreen.h"
#include "grades/frm_notas_digitacao.h"
#include "grades/grade_sheet_builder.h"
#include "grades/stub_writer.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QAction>
#include <QApplication>

#include <cstdio>
#include <stdexcept>
#include <string>

using namespace cadernal;

namespace {

// Teacher 101 logs in and picks her first subject graded in points.
ClassContext Entra(TDM& dm) {
    const LoginContext& l = bench::EntraNaEscola(dm, 101, "demo01", "ANA PAULA FERREIRA");
    dm.Cds_Dados_MateriasdoProfessor(l.idEmpresa, l.idExercicio, l.idProfessor);
    DataSet& m = dm.Cds_MateriaProfessor;
    // The reads below take the row that locate lands on. With no subject in points there is
    // nothing to grade, so the run stops here instead of measuring another kind of subject.
    if (!m.locate("PONCON", {Value(std::string("P"))}))
        throw std::runtime_error("a professora não tem matéria em pontos");
    // Selecao() is set first and the ClassContext is built from it, so both carry the same turma,
    // matéria and bimester count. The last three fields stay empty.
    Selecao() = ClassSelection{m.FieldByName("ID_TURMA").asInteger(),
                               m.FieldByName("ID_MATERIA").asInteger(),
                               m.FieldByName("QUANTBIM").asInteger(),
                               "",
                               "",
                               ""};
    return ClassContext{l, Selecao()};
}

} // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    bench::ActionBench b(argc, argv);
    TDM& dm = b.dm;
    ScriptedDialogs dialogs;
    const auto mede = [&](const char* action, int alunos, auto run) {
        b.measure(action, run, {{"students", alunos}});
    };
    try {
        const ClassContext turma = Entra(dm);
        // t and m come from integer fields, so only digits are spliced into the SQL below.
        const std::string t = std::to_string(turma.selection.idTurma);
        const std::string m = std::to_string(turma.selection.idMateria);
        // The 3rd bimester open, worth 25 points, with lessons given, graded without evaluations.
        b.school.execute("DELETE FROM avaliacao_distribuida WHERE BIMESTRE = '3' AND ID_TURMA = " + t +
                         " AND ID_MATERIA = " + m + ";");
        // Together with the DELETE above, this leaves bimester 3 with no distributed evaluations
        // and all four TRAVADO flags cleared. F5's check later passes for it: comAvaliacao and
        // travado are both false.
        b.school.execute("UPDATE aulas SET PONTOS3 = 25, AULASDADAS3 = 10 WHERE ID_TURMA = " + t +
                         " AND ID_MATERIA = " + m +
                         "; UPDATE entregue SET TRAVADO1 = 0, TRAVADO2 = 0, TRAVADO3 = 0, "
                         "TRAVADO4 = 0 WHERE ID_TURMA = " +
                         t + " AND ID_MATERIA = " + m + ";");
        // The year's configuration and concepts are loaded before the stub is first built from
        // them.
        dm.fetchTogether([&] {
            dm.Cds_Dados_ConfiguracaodoAno(turma.login.idEmpresa, turma.login.idExercicio);
            dm.Cds_Dados_Conceitos(turma.login.idEmpresa, turma.login.idExercicio);
        });
        // This build runs once before any measurement, so the row count is known and goes into
        // every record's students field.
        Monta_NotasdaTurma(dm, turma);
        const int alunos = dm.Cds_DigitacaoNota.recordCount();
        std::fprintf(b.report.text(), "RTT injetado: %d ms; turma %d, matéria %d, %d linhas no canhoto\n",
                     b.latency.rttMs, turma.selection.idTurma, turma.selection.idMateria, alunos);
        mede("grades.stub_f2", alunos, [&] { Monta_NotasdaTurma(dm, turma); });
        {
            TFrmNotasDigitacao e(dm, nullptr);
            e.show();
            // The third item, matching bimester "3" prepared above.
            e.ComboBIMESTRE->setCurrentIndex(2);
            mede("grades.entry_f2", alunos, [&] { e.ActBuscar->trigger(); });
            // The dialog texts are joined into the error, so the screen's reason for refusing
            // shows in the message.
            if (!e.PainelDigitacao->isEnabled())
                throw std::runtime_error("a digitação não abriu: " +
                                         dialogs.texts().join(" | ").toStdString());
            // Enter on the call field brings up the first student. It sits outside the timed
            // action, so only the grade itself is measured.
            bench::PressEnter(e.EditCHAMADA);
            // The Yes answer is queued before Enter because saving the grade asks a question. The
            // value 20 fits within the 25 points given to bimester 3.
            mede("grades.entry_one_grade", 1, [&] {
                e.EditPONTOS->setText("20");
                dialogs.answer({true});
                bench::PressEnter(e.EditPONTOS);
            });
            // The loop stops once the screen disables the entry panel after the last student.
            mede("grades.entry_whole_class", alunos, [&] {
                while (e.PainelDigitacao->isEnabled()) {
                    e.EditPONTOS->setText("18");
                    dialogs.answer({true});
                    bench::PressEnter(e.EditPONTOS);
                }
            });
        }
        mede("grades.stub_rebuild_after_entry", alunos, [&] { Monta_NotasdaTurma(dm, turma); });
        mede("grades.f5_delete_bimester", alunos, [&] {
            // Only bimester 3 is read (index 2). The action is refused as F5 would be when that
            // bimester has evaluations or is locked.
            const auto estado = LeEstadoDosBimestres(dm, turma, {false, false, true, false});
            if (estado[2].comAvaliacao || estado[2].travado)
                throw std::runtime_error("F5 recusado");
            ExcluiNotasDoBimestre(dm, turma, "3");
            // The stub is rebuilt inside the measured action, so its time counts toward F5.
            Monta_NotasdaTurmaLida(dm, turma);
        });
        mede("grades.f6_delete_subject", alunos, [&] {
            const auto estados = LeEstadoDosBimestres(dm, turma, {true, true, true, true});
            std::array<bool, 4> quais{};
            for (size_t n = 0; n < 4; ++n)
                quais[n] = !estados[n].comAvaliacao && !estados[n].travado;
            ExcluiNotasDaMateria(dm, turma, quais);
            Monta_NotasdaTurmaLida(dm, turma);
        });
    } catch (const std::exception& e) {
        // Any failure in setup or in a measured action ends the run with status 1 and no further
        // records.
        std::fprintf(stderr, "bench_grades: %s\n", e.what());
        return 1;
    }
    return 0;
}
