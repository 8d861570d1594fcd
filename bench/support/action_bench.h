#pragma once

#include "bench/support/action_report.h"
#include "bench/support/bench_school.h"
#include "server/tdm.h"

#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cadernal::bench {

// The frame of a benchmark of a teacher's actions: its report, the demo school behind the
// injected latency, prepared (by default teacher 101's classes filled to 45 students), and the
// data module pointed at it.
class ActionBench {
public:
    using Extra = std::vector<std::pair<std::string, double>>;

    ActionBench(
        int argc, char** argv,
        const std::function<void(BenchSchool&)>& prepare = [](BenchSchool& s) { s.fillClassesTo45(); })
        : report(argc, argv), latency(LatencyOptions::parse(argc, argv)),
          school(latency.rttMs, latency.netem) {
        prepare(school);
        school.pointAt(dm.CONEXAO_CLIENT);
    }

    // Measures `run` as one user action and reports it with the further figures given.
    template <typename F> void measure(const char* action, F run, Extra extra = {}) {
        measure(action, run, [&extra] { return std::move(extra); });
    }
    // The same, with figures known only once the action ran.
    template <typename F, std::invocable G> void measure(const char* action, F run, G extraAfter) {
        ActionRecord record = school.measure(dm.CONEXAO_CLIENT, action, run);
        record.extra = extraAfter();
        report.add(record);
    }

    ActionReport report;
    const LatencyOptions latency;
    BenchSchool school;
    TDM dm;
};

} // namespace cadernal::bench
