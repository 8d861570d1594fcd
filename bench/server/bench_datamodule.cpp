// Round trips and time of each data-module operation against the demo school.
//
//   bench_datamodule [--json] [--rtt-ms N --netem PATH-OF-netem-proxy]
#include "bench/support/bench_school.h"
#include "common/date_time.h"
#include "server/login_context.h"
#include "server/tdm.h"

#include <cstdio>
#include <functional>

using namespace cadernal;

// The login and the school-year read run first because x is read from the Cds_Exercicio record
// that Cds_Dados_Exercicio has just filled. The class t and subject m are read from the current
// Cds_MateriaProfessorP record, which is the teacher's first listed class and subject.
int main(int argc, char** argv) {
    bench::ActionReport report(argc, argv);
    const auto latency = bench::LatencyOptions::parse(argc, argv);
    bench::BenchSchool school(latency.rttMs, latency.netem);
    TDM dm;
    school.pointAt(dm.CONEXAO_CLIENT);

    const std::string year = std::to_string(DataAtual().year());
    dm.Cds_Dados_VerificaSenha(101, "demo01");
    dm.Cds_Dados_Exercicio(1, year);
    // e is school 1 and prof is teacher 101. Every operation below reuses these values, together
    // with x, t, m and the year string.
    const int32_t e = 1, x = dm.Cds_Exercicio.FieldByName("ID").asInteger(), prof = 101;
    dm.Cds_Dados_MateriasdoProfessorP(e, x, prof);
    const int32_t t = dm.Cds_MateriaProfessorP.FieldByName("ID_TURMA").asInteger();
    const int32_t m = dm.Cds_MateriaProfessorP.FieldByName("ID_MATERIA").asInteger();
    const DateTime today = DataAtual();

    // The lambdas capture by reference, so every run works on the same data module and values. The
    // entries run in the order listed, so each one finds the datasets as the earlier entries left
    // them.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"Cds_Dados_VerificaSenha", [&] { dm.Cds_Dados_VerificaSenha(prof, "demo01"); }},
        {"Cds_Dados_Exercicio", [&] { dm.Cds_Dados_Exercicio(e, year); }},
        {"Cds_Dados_ProfessorLogado", [&] { dm.Cds_Dados_ProfessorLogado(e); }},
        {"Cds_Dados_ProfessorLogadoporProf", [&] { dm.Cds_Dados_ProfessorLogadoporProf(prof); }},
        {"Cds_Dados_Conceitos", [&] { dm.Cds_Dados_Conceitos(e, x); }},
        {"Cds_Dados_ConfiguracaodoAno", [&] { dm.Cds_Dados_ConfiguracaodoAno(e, x); }},
        {"Cds_Dados_MateriasdoProfessorP", [&] { dm.Cds_Dados_MateriasdoProfessorP(e, x, prof); }},
        {"Cds_Dados_EnturmcaoAlunoporTurma", [&] { dm.Cds_Dados_EnturmcaoAlunoporTurma(e, x, t); }},
        {"Cds_Dados_RemanejamentoANO", [&] { dm.Cds_Dados_RemanejamentoANO(e, x); }},
        {"Cds_Dados_AulasTurma", [&] { dm.Cds_Dados_AulasTurma(e, x, t); }},
        {"Cds_Dados_AgrupaPresenca", [&] { dm.Cds_Dados_AgrupaPresenca(e, x, t, m, "1"); }},
        {"Cds_Dados_PresencaData", [&] { dm.Cds_Dados_PresencaData(e, x, t, m, "1"); }},
        {"Cds_Dados_Presenca", [&] { dm.Cds_Dados_Presenca(e, x, t, m, "1", today); }},
        {"Cds_Dados_PresencaBimestre", [&] { dm.Cds_Dados_PresencaBimestre(e, x, t, m, "1"); }},
        {"Cds_Dados_Conteudo", [&] { dm.Cds_Dados_Conteudo(e, x, t, m, "1", today); }},
        {"Cds_Dados_NotasAvaliacao", [&] { dm.Cds_Dados_NotasAvaliacao(e, x, t, m, "1"); }},
        {"Cds_Dados_Notas", [&] { dm.Cds_Dados_Notas(e, x, t, m); }},
        {"Cds_Dados_EntregueProfessor", [&] { dm.Cds_Dados_EntregueProfessor(e, x, prof, year); }},
        {"Cds_Dados_HorarioProfessor", [&] { dm.Cds_Dados_HorarioProfessor(e, x, prof, "M", "M"); }},
        {"Cds_Dados_MensagemNaoVista", [&] { dm.Cds_Dados_MensagemNaoVista(e, prof, year); }},
        // The first bimester of the demo school is locked by the office: the stamp goes on the last.
        {"Grava_LancadoPresenca", [&] { dm.Grava_LancadoPresenca(e, x, t, m, 0, "4"); }},
        // A new row's key: a placeholder the server replaces when it stores the row.
        {"Cds_Presenca_append",
         [&] {
             // The appended row is cancelled straight away, so the next run starts again from a
             // dataset with no pending insert.
             dm.Cds_Presenca.append();
             dm.Cds_Presenca.cancel();
         }},
    };

    // Behind an injected RTT every request costs at least that round trip, so 5 runs keep the
    // benchmark short. On loopback, 50 runs give a steadier median.
    const int runs = latency.rttMs > 0 ? 5 : 50;
    std::fprintf(report.text(), "RTT injetado: %d ms\n", latency.rttMs);
    for (const auto& [name, operation] : operations) {
        // The operation runs once under school.measure to count its round trips. Then record.ms is
        // replaced by the median of `runs` further runs, so the reported time is not that first
        // run's.
        bench::ActionRecord record =
            school.measure(dm.CONEXAO_CLIENT, std::string("datamodule.") + name, operation);
        record.ms = bench::MedianMs(runs, operation);
        // The run count goes out as an extra figure, so the table and the JSON both show how many
        // runs the median is of.
        record.extra = {{"runs", double(runs)}};
        report.add(record);
    }
    return 0;
}
