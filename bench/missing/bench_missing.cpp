// Round trips and time of the panel of missing records of a teacher with 8 subjects of 45 students
// of the demo school: the reading of what is owed (subjects, the year's days and the server's
// lesson days, timetable and evaluation gaps) with the entries worked out, and the panel itself
// opened offscreen, over loopback or behind an injected round-trip time.
//
//   bench_missing [--json] [--rtt-ms N --netem PATH-OF-netem-proxy]
#include "bench/support/action_bench.h"
#include "bench/support/bench_login.h"
#include "bench/support/offscreen.h"
#include "info/frm_pendencias.h"
#include "info/pendencias_leitura.h"
#include "server/login_context.h"

#include <cstdio>
#include <stdexcept>

using namespace cadernal;

int main(int argc, char** argv) {
    bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    bench::ActionBench b(argc, argv, [](bench::BenchSchool& school) {
        school.giveTeacher103EightSubjects();
        school.fillClassesTo45(103);
    });
    TDM& dm = b.dm;
    bench::EntraNaEscola(dm, 103, "demo03", "CIDA");
    std::vector<Pendencia> pendencias;
    const auto figuras = [&] {
        return bench::ActionBench::Extra{{"subjects", double(dm.Cds_MateriaProfessor.recordCount())},
                                         {"rows", double(dm.Cds_Pendencias.recordCount())},
                                         {"entries", double(pendencias.size())}};
    };
    try {
        b.measure(
            "missing.read_8_subjects",
            [&] { pendencias = Pendencias(BuscaPendencias(dm, Login()), DataAtual()); }, figuras);
        if (dm.Cds_MateriaProfessor.recordCount() != 8)
            throw std::runtime_error("esperadas 8 matérias do professor 103");
        b.measure(
            "missing.panel_8_subjects",
            [&] {
                TFrmPendencias painel(dm, [](const Pendencia&, QWidget*) {});
                pendencias = painel.pendencias();
            },
            figuras);
        std::fprintf(b.report.text(), "RTT injetado: %d ms; professor 103, %zu pendência(s)\n",
                     b.latency.rttMs, pendencias.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_missing: %s\n", e.what());
        return 1;
    }
    return 0;
}
