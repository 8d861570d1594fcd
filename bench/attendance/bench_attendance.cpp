// Round trips and time of opening a lesson (F2) and saving it (F3) for a class of 45
// students of the demo school, over loopback or behind an injected round-trip time.
//
//   bench_attendance [--rtt-ms N --netem PATH-OF-netem-proxy]
#include "attendance/lesson_opening.h"
#include "attendance/lesson_writer.h"
#include "attendance/presence_sheet.h"
#include "bench/support/bench_school.h"
#include "common/date_time.h"
#include "server/login_context.h"
#include "server/tdm.h"

#include <cstdio>
#include <string>

using namespace cadernal;

namespace {

// Fills every class of teacher 101 up to 45 enrolments, all listed in every period.
const char* const kTurmaDe45 = R"SQL(
CREATE TEMP TABLE alvo AS
SELECT t.ID AS turma, t.ID_EMPRESA AS empresa, t.ID_EXERCICIO AS exercicio,
  (SELECT MAX(CAST(CHAMADA AS INTEGER)) FROM enturmacao WHERE ID_TURMA = t.ID) AS ultima,
  45 - (SELECT COUNT(*) FROM enturmacao WHERE ID_TURMA = t.ID) AS faltam
FROM turma t WHERE t.ID IN (SELECT ID_TURMA FROM turma_materia WHERE ID_PROFESSOR = 101);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45)
INSERT INTO aluno (ID, NOME) SELECT 900000 + turma * 100 + i, 'ALUNO DE TESTE ' || i FROM n, alvo WHERE i <= faltam;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45)
INSERT INTO enturmacao (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_ALUNO, CHAMADA, TRANSFERIDO, RECLASSIFICADO,
  DEPENDENCIA, RESULTADO, ADMITIDO, MOVIMENTO, ADAPTACAO, DESATIVADO, DATAMOVIMENTO, DATAMATRICULA)
SELECT 900000 + turma * 100 + i, empresa, exercicio, turma, 900000 + turma * 100 + i, printf('%02d', ultima + i),
  0, 0, 0, '', 0, '', 0, 0, '', '2000-01-01T00:00:00.000'
FROM n, alvo WHERE i <= faltam;
)SQL";

struct Medida {
    uint64_t idas = 0;
    double ms = 0;
};

template <typename F> Medida Mede(TDM& dm, F action) {
    const uint64_t before = dm.CONEXAO_CLIENT.roundTrips();
    Medida m;
    m.ms = bench::MedianMs(1, action);
    m.idas = dm.CONEXAO_CLIENT.roundTrips() - before;
    return m;
}

void Mostra(const char* name, const Medida& m) {
    std::printf("%-52s %12llu %10.1f\n", name, static_cast<unsigned long long>(m.idas), m.ms);
}

} // namespace

int main(int argc, char** argv) {
    const auto latency = bench::LatencyOptions::parse(argc, argv);
    bench::BenchSchool school(latency.rttMs, latency.netem);
    school.execute(kTurmaDe45);
    TDM dm;
    school.pointAt(dm.CONEXAO_CLIENT);

    const std::string year = std::to_string(DataAtual().year());
    dm.Cds_Dados_VerificaSenha(101, "demo01");
    dm.Cds_Dados_Exercicio(1, year);
    Login() = LoginContext{101,
                           "ANA PAULA FERREIRA",
                           1,
                           "ESCOLA ESTADUAL MODELO",
                           dm.Cds_Exercicio.FieldByName("ID").asInteger(),
                           year};
    const LoginContext& l = Login();
    dm.Cds_Dados_MateriasdoProfessorP(l.idEmpresa, l.idExercicio, l.idProfessor);
    DataSet& m = dm.Cds_MateriaProfessorP;
    const ClassContext turma{l, ClassSelection{m.FieldByName("ID_TURMA").asInteger(),
                                               m.FieldByName("ID_MATERIA").asInteger(),
                                               m.FieldByName("QUANTBIM").asInteger(), "", "", ""}};
    const int32_t idTurma = turma.selection.idTurma;
    dm.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
    dm.Cds_Dados_AulasTurma(l.idEmpresa, l.idExercicio, idTurma);
    dm.Cds_Dados_EnturmcaoAlunoporTurma(l.idEmpresa, l.idExercicio, idTurma);

    const std::string bimestre = "3";
    const DateTime hoje = DataAtual();
    const std::string poncon = m.FieldByName("PONCON").asString();
    std::printf("RTT injetado: %d ms; turma %d, %d matrículas, bimestre %s, aula de hoje\n", latency.rttMs,
                idTurma, dm.Cds_EnturmacaoAluno.recordCount(), bimestre.c_str());
    std::printf("%-52s %12s %10s\n", "ação", "idas-voltas", "ms");

    for (int32_t aula = 1; aula <= 2; ++aula) {
        const PedidoAula pedido{std::to_string(idTurma), bimestre, hoje.dateText(), std::to_string(aula)};
        AberturaAula aberta;
        Mostra(("F2 abre a aula " + std::to_string(aula) + " (nenhuma presença gravada)").c_str(),
               Mede(dm, [&] { aberta = AbreAula(dm, turma, pedido); }));
        if (!aberta.aberta) {
            std::printf("a aula não abriu: %s\n", aberta.mensagem.c_str());
            return 1;
        }
        LessonWriter escrita(dm, l, Aula{idTurma, turma.selection.idMateria, bimestre, hoje, aula, poncon});
        Gravacao g;
        Mostra(("F3 grava a aula " + std::to_string(aula) + " (inclusões)").c_str(),
               Mede(dm, [&] { g = escrita.save(); }));
        std::printf("%-52s %12zu\n", "  presenças gravadas", g.gravadas.size());
        Mostra(("F2 abre de novo a aula " + std::to_string(aula) + " (gravada)").c_str(),
               Mede(dm, [&] { AbreAula(dm, turma, pedido); }));
        DataSet& f = dm.Cds_DigitacaoPresenca;
        for (const char* chamada : {"02", "10", "20"}) {
            if (f.locate("CHAMADA", {Value(chamada)})) {
                f.edit();
                f.FieldByName("PRESENTE").setAsInteger(Presente::Falta);
                f.post();
            }
        }
        Mostra("F3 grava de novo com 3 faltas (alterações)", Mede(dm, [&] { escrita.save(); }));
    }
    return 0;
}
