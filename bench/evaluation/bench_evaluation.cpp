// Round trips and time of the evaluation screens' actions for a class of 45 students of the demo
// school, in the order a teacher makes them, over loopback or behind an injected round-trip
// time. The entry screen runs for real (offscreen), driven by its keys; the overview's keys run
// the rules and writers its handlers call.
//
//   bench_evaluation [--json] [--rtt-ms N --netem PATH-OF-netem-proxy]
#include "bench/support/action_bench.h"
#include "bench/support/bench_login.h"
#include "bench/support/offscreen.h"
#include "evaluation/frm_digitacao_avaliacao.h"
#include "evaluation/notas_avaliacao_writer.h"
#include "evaluation/sheet_builder.h"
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

// Teacher 101 logs in and picks her first subject in the evaluations' list.
ClassContext Entra(TDM& dm) {
    const LoginContext& l = bench::EntraNaEscola(dm, 101, "demo01", "ANA PAULA FERREIRA");
    dm.Cds_Dados_MateriasdoProfessorA(l.idEmpresa, l.idExercicio, l.idProfessor);
    DataSet& m = dm.Cds_MateriaProfessorA;
    Selecao() = ClassSelection{m.FieldByName("ID_TURMA").asInteger(),
                               m.FieldByName("ID_MATERIA").asInteger(),
                               m.FieldByName("QUANTBIM").asInteger(),
                               "",
                               "",
                               ""};
    return ClassContext{l, Selecao()};
}

// The entry screen of the bimester, open on evaluation n (already defined) after F2.
struct Entrada {
    TFrmDigitacaoAvaliacao form;
    ScriptedDialogs& dialogs;

    Entrada(TDM& dm, ScriptedDialogs& d, const std::string& bimestre, Currency fator)
        : form(dm, nullptr), dialogs(d) {
        form.aFatorTurma = fator;
        form.aBIMESTRE = bimestre;
    }
    void abre() { form.show(); }
    void escolhe(int n) {
        form.ComboBIMESTRE->setCurrentIndex(n - 1);
        form.ActBuscar->trigger();
        if (!form.PainelDigitacao->isEnabled())
            throw std::runtime_error("a avaliação " + std::to_string(n) +
                                     " não abriu: " + dialogs.texts().join(" | ").toStdString());
    }
    // Enter on the student in turn, the mark and Enter, Yes to the question.
    void nota(int n, const QString& nota) {
        const int antes = dialogs.shown().size();
        bench::PressEnter(form.EditCHAMADA);
        TEdit* caixa = form.EditPONTOS[n - 1];
        if (!caixa->isEnabled())
            return; // a student the entry leaves out
        caixa->setText(nota);
        dialogs.answer({true});
        bench::PressEnter(caixa);
        if (dialogs.shown().size() != antes + 1 || dialogs.shown().back().kind != DialogKind::Question)
            throw std::runtime_error("a nota não foi gravada: " + dialogs.texts().join(" | ").toStdString());
    }
    bool passando() const { return form.PainelDigitacao->isEnabled(); }
};

} // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    bench::ActionBench b(argc, argv);
    TDM& dm = b.dm;
    ScriptedDialogs dialogs;
    const ClassContext turma = Entra(dm);
    const std::string bimestre = "3";
    const Currency fator = dm.Cds_MateriaProfessorA.FieldByName("FATORNOTA").asCurrency();
    const auto mede = [&](const char* action, int alunos, auto run) {
        b.measure(action, run, {{"students", alunos}});
    };
    try {
        Monta_NotasAvaliacaodaTurma(dm, turma, bimestre);
        const int alunos = dm.Cds_DigitacaoNotaAvaliacao.recordCount();
        std::fprintf(b.report.text(), "RTT injetado: %d ms; turma %d, %d alunos na folha, bimestre %s\n",
                     b.latency.rttMs, turma.selection.idTurma, alunos, bimestre.c_str());
        mede("evaluation.overview_f2", alunos, [&] { Monta_NotasAvaliacaodaTurma(dm, turma, bimestre); });
        {
            Entrada e(dm, dialogs, bimestre, fator);
            mede("evaluation.entry_open", alunos, [&] { e.abre(); });
            e.escolhe(3);
            mede("evaluation.entry_one_mark", 1, [&] { e.nota(3, "2.5"); });
        }
        {
            Entrada e(dm, dialogs, bimestre, fator);
            e.abre();
            e.escolhe(2);
            mede("evaluation.entry_whole_class", alunos, [&] {
                while (e.passando())
                    e.nota(2, "2");
            });
        }
        Monta_NotasAvaliacaodaTurma(dm, turma, bimestre);
        mede("evaluation.f7_close_entry", alunos, [&] {
            if (!LeParaLiberacao(dm, turma, bimestre, LeituraLiberacao::Fechamento))
                throw std::runtime_error("F7 recusado");
            if (const std::string recusa = RecusaDoFechamento(dm, turma, bimestre); !recusa.empty())
                throw std::runtime_error(recusa);
            FechaDigitacao(dm, turma, bimestre);
        });
        mede("evaluation.f6_release_bimester", alunos, [&] {
            if (!LeParaLiberacao(dm, turma, bimestre, LeituraLiberacao::Bimestre))
                throw std::runtime_error("F6 recusado");
            LiberaBimestre(dm, turma, bimestre);
        });
        Monta_NotasAvaliacaodaTurma(dm, turma, bimestre);
        mede("evaluation.f4_delete_evaluation", alunos, [&] {
            if (!ExcluiAvaliacao(dm, turma, bimestre, 3))
                throw std::runtime_error("a avaliação não foi excluída");
            Monta_NotasAvaliacaodaTurma(dm, turma, bimestre);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_evaluation: %s\n", e.what());
        return 1;
    }
    return 0;
}
