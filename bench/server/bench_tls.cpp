// What TLS costs a teacher: a connection's opening (TCP, the TLS handshake, the session) and a
// later read on it, over plain TCP and over TLS, against the demo school.
//
//   bench_tls [--json] [--rtt-ms N --netem PATH-OF-netem-proxy]
#include "bench/support/bench_school.h"
#include "server/tdm.h"

#include <functional>

using namespace cadernal;

int main(int argc, char** argv) {
    bench::ActionReport report(argc, argv);
    const auto latency = bench::LatencyOptions::parse(argc, argv);
    const int runs = latency.rttMs > 0 ? 5 : 50;
    std::fprintf(report.text(), "RTT injetado: %d ms\n", latency.rttMs);
    for (const bool tls : {false, true}) {
        bench::BenchSchool school(latency.rttMs, latency.netem, tls);
        TDM dm;
        school.pointAt(dm.CONEXAO_CLIENT);
        const std::string link = tls ? "tls" : "plain";
        const auto measure = [&](const std::string& name, const std::function<void()>& action) {
            bench::ActionRecord record =
                school.measure(dm.CONEXAO_CLIENT, "tls." + name + "." + link, action);
            record.ms = bench::MedianMs(runs, action);
            record.extra = {{"runs", double(runs)}};
            report.add(record);
        };
        // A new connection as at the login: connect, handshake, session opened.
        measure("connection_open", [&] {
            dm.CONEXAO_CLIENT.close();
            dm.CONEXAO_CLIENT.open();
        });
        // A read once the teacher is logged in: what every later action pays.
        dm.Cds_Dados_VerificaSenha(101, "demo01");
        measure("fetch_on_open_link", [&] { dm.Cds_Dados_ProfessorLogadoporProf(101); });
    }
    return 0;
}
