// Round trips and time of the bimester closing of a teacher with 8 subjects of 45 students of
// the demo school: the closing list, the preview (every subject read and computed), the store
// (one action a subject) and the closing of one subject, over loopback or behind an injected
// round-trip time.
//
//   bench_closing [--json] [--rtt-ms N --netem PATH-OF-netem-proxy]
#include "bench/support/action_bench.h"
#include "bench/support/bench_login.h"
#include "evaluation/closing_list.h"
#include "evaluation/closing_run.h"
#include "server/login_context.h"
#include "server/tdm.h"

#include <cstdio>
#include <stdexcept>
#include <string>

using namespace cadernal;

namespace {

// Every subject of teacher 103 (8, see BenchSchool::giveTeacher103EightSubjects) the 3rd bimester
// closed for entry: one evaluation of 10 marked for everyone (concepts: a letter).
const char* const kAvaliacoesDoTerceiro = R"SQL(
DELETE FROM notas_avaliacao WHERE BIMESTRE = '3' AND EXISTS (SELECT 1 FROM turma_materia t WHERE
  t.ID_PROFESSOR = 103 AND t.ID_TURMA = notas_avaliacao.ID_TURMA AND t.ID_MATERIA = notas_avaliacao.ID_MATERIA);
DELETE FROM avaliacao_distribuida WHERE BIMESTRE = '3' AND EXISTS (SELECT 1 FROM turma_materia t WHERE
  t.ID_PROFESSOR = 103 AND t.ID_TURMA = avaliacao_distribuida.ID_TURMA AND
  t.ID_MATERIA = avaliacao_distribuida.ID_MATERIA);
INSERT INTO avaliacao_distribuida (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, BIMESTRE, NOMECLATURAAV1,
  AVALIACAO1, AVALIACAOC1, SOMA1, FECHADO, LANCADO, STATUS)
SELECT 900000 + t.ID, c.ID_EMPRESA, c.ID_EXERCICIO, t.ID_TURMA, t.ID_MATERIA, '3', 'P1',
  CASE WHEN t.PONCON = 'P' THEN 10 * t.FATORNOTA END, CASE WHEN t.PONCON = 'C' THEN 'A' END, 1, 1, 0, 0
FROM turma_materia t JOIN turma c ON c.ID = t.ID_TURMA WHERE t.ID_PROFESSOR = 103;
INSERT INTO notas_avaliacao (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, ID_ALUNO, CHAMADA, BIMESTRE,
  TIPONOTA, AVALIACAO1, PONTOS1, AVALIACAOC1, PONTOC1, FECHADO, LANCADO, STATUS)
SELECT NULL, e.ID_EMPRESA, e.ID_EXERCICIO, e.ID_TURMA, t.ID_MATERIA, e.ID_ALUNO,
  e.CHAMADA, '3', t.PONCON,
  CASE WHEN t.PONCON = 'P' THEN 10 * t.FATORNOTA END, CASE WHEN t.PONCON = 'P' THEN (e.ID_ALUNO % 11) * t.FATORNOTA END,
  CASE WHEN t.PONCON = 'C' THEN 'A' END, CASE WHEN t.PONCON = 'C' THEN substr('ABCD', e.ID_ALUNO % 4 + 1, 1) END,
  1, 0, 0
FROM turma_materia t JOIN enturmacao e ON e.ID_TURMA = t.ID_TURMA WHERE t.ID_PROFESSOR = 103 AND t.PONCON <> '';
)SQL";

} // namespace

// The setup runs in this order because the SQL joins turma_materia with enturmacao: teacher 103
// must already have the eight subjects and the classes their 45 students before bimester 3's
// evaluations and marks are inserted for them.
int main(int argc, char** argv) {
    bench::ActionBench b(argc, argv, [](bench::BenchSchool& school) {
        school.giveTeacher103EightSubjects();
        school.fillClassesTo45(103);
        school.execute(kAvaliacoesDoTerceiro);
    });
    TDM& dm = b.dm;
    bench::EntraNaEscola(dm, 103, "demo03", "CIDA");
    const std::string bimestre = "3";
    // A progress callback that ignores every step, so the preview and the store do nothing beyond
    // their own work.
    const auto nada = [](const PassoDoFechamento&) {};
    DataSet lista{"Cds_DadosTemp"};
    std::vector<MateriaDaTurma> candidatas;
    PreviaDoFechamento previa;
    int alunos = 0;
    // The extras are computed after each action runs, not when mede is called. "subjects" is the
    // candidate count until a preview exists, then the preview's item count. "students" reads the
    // shared alunos as it stands at that moment.
    const auto mede = [&](const char* action, auto run) {
        b.measure(action, run, [&] {
            const size_t materias = previa.itens.empty() ? candidatas.size() : previa.itens.size();
            return bench::ActionBench::Extra{{"subjects", double(materias)}, {"students", double(alunos)}};
        });
    };
    try {
        // Builds the closing list into the temporary dataset and keeps the subjects eligible to
        // close. These candidates feed both the preview and the single-subject run.
        mede("closing.list", [&] {
            ClosingReads leituras(dm, Login(), bimestre);
            Monta_DadosTemp(leituras, lista);
            candidatas = MateriasElegiveis(lista, false);
        });
        std::fprintf(b.report.text(),
                     "RTT injetado: %d ms; professor 103, bimestre %s, %zu matérias a fechar\n",
                     b.latency.rttMs, bimestre.c_str(), candidatas.size());
        // Built outside the timed actions, so preview and store share one set of reads and neither
        // action's time includes constructing it.
        ClosingReads leituras(dm, Login(), bimestre);
        mede("closing.preview_8_subjects", [&] {
            // Adds up the students over every item. For example, 8 items of 45 students each give
            // 360.
            previa = PreparaFechamento(leituras, candidatas, nada);
            for (const auto& item : previa.itens)
                alunos += int(item.fechamento.alunos.size());
        });
        // Any other count, or any refusal, stops the benchmark. recusas() returns the refusals as
        // one text, which goes into the error message.
        if (previa.itens.size() != 8 || !previa.recusas().empty())
            throw std::runtime_error("esperadas 8 matérias a fechar, sem recusas: " + previa.recusas());
        mede("closing.store_8_subjects", [&] {
            // The store must report all 8 subjects closed. Otherwise r.falha tells why, and the
            // benchmark stops.
            const ResultadoDoFechamento r = GravaPrevia(dm, leituras, previa, nada);
            if (r.fechadas != 8)
                throw std::runtime_error("fechamento incompleto: " + r.falha);
        });
        // One subject again, released as the overview's F6 leaves it: read, preview and store.
        const MateriaDaTurma uma = candidatas.front();
        // Setting LANCADO back to 0 on that subject's bimester-3 evaluation rows makes it closable
        // again.
        b.school.execute("UPDATE avaliacao_distribuida SET LANCADO = 0 WHERE BIMESTRE = '3' AND ID_TURMA = " +
                         std::to_string(uma.idTurma) + " AND ID_MATERIA = " + std::to_string(uma.idMateria) +
                         ";");
        // Reset so the last action's "students" counts only this one subject.
        alunos = 0;
        mede("closing.one_subject", [&] {
            // A fresh set of reads, built inside the timed action, so reading is part of this
            // measurement.
            ClosingReads uma1(dm, Login(), bimestre);
            // Replaces the eight-item preview, so the "subjects" extra becomes 1 for this action.
            previa = PreparaFechamento(uma1, {uma}, nada);
            // at(0) throws when the preview has no item; the catch below then turns that into exit
            // status 1.
            alunos = int(previa.itens.at(0).fechamento.alunos.size());
            if (GravaPrevia(dm, uma1, previa, nada).fechadas != 1)
                throw std::runtime_error("a matéria não fechou");
        });
    } catch (const std::exception& e) {
        // Any failed check or thrown error ends with status 1 and its message on stderr.
        std::fprintf(stderr, "bench_closing: %s\n", e.what());
        return 1;
    }
    return 0;
}
