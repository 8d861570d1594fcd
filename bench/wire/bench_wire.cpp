// Wire and network benchmark over loopback: round trips and latency of opening a
// provider and applying a one-row delta, throughput of 50 concurrent clients, and
// the server's memory per idle session. The server runs in a child process so that
// its memory and CPU are its own.
//
//   bench_wire [--json]              45-row in-memory provider (no database)
//   bench_wire [--json] --db FILE [--init-demo] --provider Dsp_X [NAME=TYPE:VALUE ...]
//              [--apply Dsp_Y [NAME=TYPE:VALUE ...]]
//                                    the real school server over FILE; the delta goes to
//                                    the first row of Dsp_Y (default: Dsp_X). Teacher 101 logs
//                                    in once (its password set on FILE) and every session
//                                    resumes that login.
#include "schoolserver/net/tcp_server.h"
#include "server/remote/connection.h"
#include "server/remote/provider_link.h"
#include "tests/wire/test_service.h"
#include "tsmcli/typed_text.h"

#include "schoolserver/core/school.h"

#include "bench/support/action_report.h"
#include "bench/support/child_server.h"
#include "bench/support/protocol_client.h"
#include "bench/support/timing.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

using namespace cadernal;
using bench::ActionRecord;
using bench::msSince;
using bench::Timer;

namespace {

struct BenchOptions {
    std::string db;
    bool initDemo = false;
    std::string provider = "Dsp_Rows";
    ParamList params = {{"pCOUNT", ValueType::Integer, Value(45)}};
    std::string applyProvider; // empty: the opened provider
    ParamList applyParams;
};

// Shapes the database before the server opens it: the demo school when asked, and teacher 101's
// password, which this benchmark knows.
void prepareSchool(const BenchOptions& o) {
    const auto school = School::open(o.db);
    if (o.initDemo)
        school->initDemo();
    school->setPassword(bench::kTeacher, bench::kTeacherPassword);
}

Dispatcher::SessionFactory serviceFactory(const BenchOptions& o) {
    if (!o.db.empty()) {
        std::shared_ptr<School> school = School::open(o.db);
        return [school] { return school->newSession(); };
    }
    auto log = std::make_shared<test::ServiceLog>();
    return [log] { return std::make_unique<test::TestService>(log); };
}

// Serves in the child process: every client of this measure comes from loopback, so one address
// may take every place.
void serve(const BenchOptions& o, const bench::ChildServer::Listening& listening) {
    ServerOptions options;
    options.port = 0;
    options.maxSessions = 2000;
    options.maxSessionsPerAddress = options.maxSessions;
    TcpServer server(options, serviceFactory(o));
    server.start();
    listening(server.port());
    server.stop();
}

// The school answers only a logged-in teacher: teacher 101 logs in once (the password hash is far
// too slow to pay on each connection) and every session resumes that login with this token. Empty
// for the in-memory provider, which knows no login.
std::string resumeToken(const BenchOptions& o, uint16_t port) {
    if (o.db.empty())
        return {};
    bench::Client client("127.0.0.1", port);
    const std::string token = bench::TakeLogin(o.db, client).token;
    if (token.empty())
        throw std::runtime_error("O professor " + std::to_string(bench::kTeacher) +
                                 " não entrou com a senha do benchmark.");
    return token;
}

// Opens a session, resuming the login when there is one (LoginLost when the server refuses it).
void connect(Connection& c, uint16_t port, const std::string& token) {
    c.setParam("Port", std::to_string(port));
    c.setResumeToken(token);
    c.open();
}

// A one-row modification of the first row: its key fields locate it; its first written
// non-key integer field is set to its value plus `bump`, so that every apply really writes. The
// fields naming another row (ID_...: the school, year, class, subject) are left alone: changing
// one would move the row out of the teacher's reach, which the server refuses.
Delta oneRowDelta(const ResultSet& rs, int bump) {
    DeltaRow row;
    row.kind = DeltaRow::Kind::Modify;
    for (size_t i = 0; i < rs.fields.size(); ++i) {
        const FieldDef& f = rs.fields[i];
        const Value& v = rs.rows.at(0)[i];
        if (f.key)
            row.original.emplace_back(f.name, v);
        else if (row.values.empty() && f.type == ValueType::Integer && !f.notWritten && !f.readOnly &&
                 !f.name.starts_with("ID_"))
            row.values.emplace_back(f.name, Value(v.asInteger() + bump));
    }
    return Delta{{row}};
}

// Runs an operation `runs` times: round trips of one, the median time and the 99th percentile.
template <typename F> ActionRecord Latency(std::string action, Connection& c, int runs, F&& f) {
    std::vector<double> ms;
    ms.reserve(runs);
    const uint64_t before = c.roundTrips();
    for (int i = 0; i < runs; ++i) {
        const auto start = Timer::now();
        f();
        ms.push_back(msSince(start));
    }
    std::sort(ms.begin(), ms.end());
    return {std::move(action),
            (c.roundTrips() - before) / runs,
            ms[ms.size() / 2],
            0,
            {{"p99_ms", ms[ms.size() * 99 / 100]}, {"runs", double(runs)}}};
}

} // namespace

int main(int argc, char** argv) {
    bench::ActionReport report(argc, argv);
    BenchOptions o;
    ParamList* params = &o.params;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json") {
            continue;
        } else if (a == "--db" && i + 1 < argc) {
            o.db = argv[++i];
        } else if (a == "--init-demo") {
            o.initDemo = true;
        } else if (a == "--provider" && i + 1 < argc) {
            o.provider = argv[++i];
            o.params.clear();
        } else if (a == "--apply" && i + 1 < argc) {
            o.applyProvider = argv[++i];
            params = &o.applyParams;
        } else {
            params->push_back(parseNamedParam(a));
        }
    }
    if (o.applyProvider.empty()) {
        o.applyProvider = o.provider;
        o.applyParams = o.params;
    }
    try {
        if (!o.db.empty())
            prepareSchool(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_wire: %s\n", e.what());
        return 1;
    }
    bench::ChildServer server([&o](const bench::ChildServer::Listening& listening) { serve(o, listening); });
    const uint16_t port = server.port();
    int status = 0;
    try {
        const std::string token = resumeToken(o, port);
        Connection c;
        connect(c, port, token);
        ProviderLink link(c);
        const ResultSet rs = link.open(o.provider, o.params);
        std::fprintf(report.text(), "provider %s: %zu fields, %zu rows\n", o.provider.c_str(),
                     rs.fields.size(), rs.rows.size());
        report.add(Latency("wire.open_provider", c, 2000, [&] { link.open(o.provider, o.params); }));
        const ResultSet target = link.open(o.applyProvider, o.applyParams);
        const Delta deltas[2] = {oneRowDelta(target, 1), oneRowDelta(target, 0)};
        int applied = 0;
        report.add(Latency("wire.apply_one_row_delta", c, 2000, [&] {
            const auto errors = link.applyUpdates(o.applyProvider, deltas[applied++ % 2], 0);
            if (!errors.empty())
                throw std::runtime_error("delta not applied: " + errors.front().message);
        }));

        const int clients = 50;
        const auto duration = std::chrono::seconds(3);
        std::atomic<long> opens{0};
        std::atomic<int> failed{0};
        std::vector<std::thread> threads;
        const auto start = Timer::now();
        const auto end = start + duration;
        for (int t = 0; t < clients; ++t)
            threads.emplace_back([&] {
                try {
                    Connection own;
                    connect(own, port, token);
                    ProviderLink ownLink(own);
                    while (Timer::now() < end) {
                        ownLink.open(o.provider, o.params);
                        ++opens;
                    }
                } catch (const std::exception& e) {
                    ++failed;
                    std::fprintf(stderr, "bench_wire: client: %s\n", e.what());
                }
            });
        for (auto& t : threads)
            t.join();
        // Fewer clients than 50 would report another figure under the same name.
        if (failed > 0)
            throw std::runtime_error(std::to_string(failed.load()) + " dos " + std::to_string(clients) +
                                     " clientes pararam antes do fim; a vazão não foi medida.");
        // Every client's opens in the time they all took.
        report.add({"wire.opens_with_50_clients",
                    1,
                    msSince(start),
                    0,
                    {{"clients", double(clients)},
                     {"opens", double(opens)},
                     {"opens_per_second", double(opens) / 3.0}}});

        const int idle = 200;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const long before = server.rssKb();
        std::vector<std::unique_ptr<Connection>> sessions;
        const auto opening = Timer::now();
        for (int i = 0; i < idle; ++i) {
            sessions.push_back(std::make_unique<Connection>());
            connect(*sessions.back(), port, token);
        }
        const double openingMs = msSince(opening);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const long after = server.rssKb();
        // The time of opening them all; the server's memory per session they hold.
        report.add({"wire.idle_sessions",
                    sessions.front()->roundTrips(),
                    openingMs,
                    0,
                    {{"sessions", double(idle)},
                     {"kb_per_session", double(after - before) / idle},
                     {"rss_before_kb", double(before)},
                     {"rss_kb", double(after)}}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_wire: %s\n", e.what());
        status = 1;
    }
    return status;
}
