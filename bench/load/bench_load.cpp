// The school server under load and under attack: its memory with 500 idle sessions and per
// logged-in session, an honest client's latency while 2,000 silent connections and 24 large
// frames arrive (from strangers, then from sessions), and its memory while 60 wrong logins
// arrive at once; and 200 teachers' connections saving lessons of 45 presences at once (latency
// and saves per second). The server runs in a
// child process (its memory is its own) over the demo school, with the real password cost and
// its default options; clients come from many loopback addresses (127.x.y.z), as strangers
// from many places would. The school is a SQLite file in a temporary folder, or the PostgreSQL
// database given with --db (its schema's content is replaced by the demo school).
//
//   bench_load [--json] [--db postgresql://...] [--only saves] [--teachers 200] [--saves 20] [--think-ms 0]
#include "common/date_time.h"
#include "schoolserver/core/school.h"
#include "schoolserver/net/connection_credentials.h"
#include "schoolserver/net/tcp_server.h"
#include "wire/cbor_writer.h"

#include "bench/support/action_report.h"
#include "bench/support/child_server.h"
#include "bench/support/protocol_client.h"
#include "bench/support/timing.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>

using namespace cadernal;
using namespace std::chrono_literals;
using bench::ActionRecord;
using bench::Client;
using bench::msSince;
using bench::Timer;

namespace {

// The school server over `db` in a child process, logging to `log`; stopped and reaped when
// this goes. When it stops it leaves its write turns in a file beside the log.
class ServerProcess : public bench::ChildServer {
public:
    // The write turns the server took, as it left them when it stopped.
    struct Turns {
        double count = 0;
        double meanMs = 0;
    };

    ServerProcess(const std::string& db, const std::string& log)
        : ChildServer([db, log](const Listening& listening) { serve(db, log, listening); }),
          turnsFile_(TurnsFile(log)) {}

    // Stops the server; answers its write turns (none when it left no record of them).
    Turns stopCountingTurns() {
        stop();
        double count = 0, heldMs = 0;
        std::ifstream(turnsFile_) >> count >> heldMs;
        return {count, count > 0 ? heldMs / count : 0};
    }

private:
    static std::string TurnsFile(const std::string& log) { return log + ".vez"; }

    static void serve(const std::string& db, const std::string& log, const Listening& listening) {
        std::filesystem::remove(TurnsFile(log)); // an earlier server's turns are not this one's
        if (!std::freopen(log.c_str(), "a", stderr))
            _exit(1);
        auto school = School::open(db);
        ServerOptions options;
        options.port = 0;
        options.credentialCheck = [](const std::string& user, const std::string& password) {
            return ConnectionCredentials().accepts(user, password);
        };
        TcpServer server(options, [&school](const std::string& address, const std::string& label) {
            return school->newSession(address, label);
        });
        server.start();
        listening(server.port());
        server.stop();
        const WriteGroup::TurnTimes turns = school->writeTurns();
        std::ofstream(TurnsFile(log))
            << turns.turns << ' ' << std::chrono::duration<double, std::milli>(turns.held).count() << '\n';
    }

    std::string turnsFile_; // where the server leaves its write turns when it stops
};

// Client number i's own loopback address.
std::string Address(int i) {
    return "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
}

// Samples the server's memory until stopped; answers the highest.
class RssPeak {
public:
    explicit RssPeak(const ServerProcess& server)
        : thread_([this, &server] {
              while (!stop_) {
                  peak_ = std::max(peak_.load(), server.rssKb());
                  std::this_thread::sleep_for(5ms);
              }
          }) {}
    long stop() {
        stop_ = true;
        thread_.join();
        return peak_;
    }

private:
    std::atomic<bool> stop_{false}; // set by stop()
    std::atomic<long> peak_{0};     // highest resident memory seen, KB
    std::thread thread_;            // the sampler
};

// Memory of `count` sessions held open, logged in or not, over the server's memory before them.
ActionRecord Sessions(const std::string& db, const std::string& log, int count, bool loggedIn) {
    ServerProcess server(db, log);
    {
        Client warmUp(Address(0), server.port()); // the first session's one-time costs stay out
        warmUp.openSession();
        if (loggedIn)
            warmUp.logIn(bench::kTeacherPassword);
    }
    std::this_thread::sleep_for(300ms);
    const long before = server.rssKb();
    std::vector<std::unique_ptr<Client>> clients;
    const auto start = Timer::now();
    int served = 0;
    for (int i = 1; i <= count; ++i) {
        clients.push_back(std::make_unique<Client>(Address(i), server.port()));
        served +=
            clients.back()->openSession() && (!loggedIn || clients.back()->logIn(bench::kTeacherPassword));
    }
    const double ms = msSince(start);
    std::this_thread::sleep_for(300ms);
    const long after = server.rssKb();
    return {loggedIn ? "load.logged_in_sessions" : "load.idle_sessions",
            loggedIn ? 2u : 1u,
            ms,
            0,
            {{"sessions", double(served)},
             {"rss_kb", double(after)},
             {"rss_before_kb", double(before)},
             {"kb_per_session", double(after - before) / count}}};
}

// Five honest logins (session, password, school year), each on a new connection.
std::vector<double> HonestLogins(uint16_t port, int& served) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Timer::now();
        Client honest("127.0.0.1", port);
        served += honest.openSession() && honest.logIn(bench::kTeacherPassword) && honest.openYear();
        times.push_back(msSince(start));
    }
    return times;
}

// Honest logins timed while strangers flood the server, against the same without the flood.
ActionRecord HonestUnderFlood(const std::string& db, const std::string& log) {
    ServerProcess server(db, log);
    int quietServed = 0;
    const double quiet = bench::median(HonestLogins(server.port(), quietServed));
    constexpr int silent = 2000, large = 24;
    constexpr uint32_t largeFrame = 2u << 20;
    RssPeak peak(server);
    std::atomic<int> silentOpen{0};
    std::vector<std::unique_ptr<Client>> strangers(silent);
    std::thread silentFlood([&] {
        for (int i = 0; i < silent; ++i) {
            strangers[i] = std::make_unique<Client>(Address(1000 + i % 100), server.port());
            silentOpen += strangers[i]->connected();
        }
    });
    std::vector<std::thread> frames;
    std::atomic<int> framesCut{0};
    for (int i = 0; i < large; ++i)
        frames.emplace_back([&, i] {
            Client c(Address(2000 + i), server.port());
            const std::string frame = FrameDecoder::encode(std::string(largeFrame, '\xf6'));
            c.stream().socket().writeAll(frame, Timer::now() + 10s);
            std::string payload;
            // Answered or hung up on; a frame the server waited for would time out here.
            framesCut +=
                c.stream().receive(payload, Timer::now() + 10s, 10s) != MessageStream::Status::Timeout;
        });
    while (silentOpen < silent / 2)
        std::this_thread::sleep_for(1ms);
    int served = 0;
    const std::vector<double> times = HonestLogins(server.port(), served);
    silentFlood.join();
    for (auto& t : frames)
        t.join();
    Client after("127.0.0.1", server.port());
    const bool alive = server.alive() && after.openSession();
    return {"load.honest_login_under_flood",
            3,
            bench::median(times),
            0,
            {{"ms_max", *std::max_element(times.begin(), times.end())},
             {"ms_without_flood", quiet},
             {"served", double(served)},
             {"silent_connections", double(silent)},
             {"large_frames_cut", double(framesCut)},
             {"server_alive", double(alive)},
             {"rss_peak_kb", double(peak.stop())}}};
}

// Honest logins while 24 sessions (opened with the connection pair, as anyone's client can) each
// send a 2 MiB request of two million items, the most a frame's bytes can cost once decoded.
ActionRecord HonestUnderHostileSessions(const std::string& db, const std::string& log) {
    ServerProcess server(db, log);
    int quietServed = 0;
    const double quiet = bench::median(HonestLogins(server.port(), quietServed));
    constexpr int hostile = 24;
    constexpr size_t items = (2u << 20) - 32;
    CborWriter w;
    w.arrayHeader(4);
    w.integer(static_cast<int64_t>(RequestKind::CallMethod));
    w.integer(1);
    w.text("TSM.EchoString");
    w.arrayHeader(items);
    for (size_t i = 0; i < items; ++i)
        w.null();
    const std::string frame = FrameDecoder::encode(w.take());
    RssPeak peak(server);
    std::atomic<int> sending{0}, answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < hostile; ++i)
        threads.emplace_back([&, i] {
            Client c(Address(4000 + i), server.port());
            c.openSession();
            ++sending;
            c.stream().socket().writeAll(frame, Timer::now() + 30s);
            std::string payload;
            answered += c.stream().receive(payload, Timer::now() + 60s, 60s) == MessageStream::Status::Ok;
        });
    while (sending < hostile)
        std::this_thread::sleep_for(1ms);
    int served = 0;
    const std::vector<double> times = HonestLogins(server.port(), served);
    for (auto& t : threads)
        t.join();
    return {"load.honest_login_under_hostile_sessions",
            3,
            bench::median(times),
            0,
            {{"ms_max", *std::max_element(times.begin(), times.end())},
             {"ms_without_flood", quiet},
             {"served", double(served)},
             {"hostile_requests_answered", double(answered)},
             {"server_alive", double(server.alive())},
             {"rss_peak_kb", double(peak.stop())}}};
}

// A new lesson of 45 presences, as the attendance screen's save sends it: one action, the rows
// under placeholders.
Request LessonSave(const bench::ResumableLogin& login, const std::string& id, DateTime day) {
    Request apply;
    apply.kind = RequestKind::ApplyDelta;
    apply.name = "TSM.Dsp_Presenca";
    for (int student = 1; student <= 45; ++student) {
        char call[4];
        std::snprintf(call, sizeof call, "%02d", student);
        apply.delta.rows.push_back({DeltaRow::Kind::Insert,
                                    {{"ID", Value(-student)},
                                     {"ID_EMPRESA", Value(1)},
                                     {"ID_EXERCICIO", Value(login.year)},
                                     {"ID_TURMA", Value(login.turma)},
                                     {"ID_MATERIA", Value(login.materia)},
                                     {"ID_ALUNO", Value(student)},
                                     {"CHAMADA", Value(std::string(call))},
                                     {"BIMESTRE", Value("1")},
                                     {"DATAAULA", Value(day)},
                                     {"PRESENTE", Value(student % 7 == 0 ? 0 : 1)},
                                     {"FECHADO", Value(0)},
                                     {"LANCADO", Value(0)},
                                     {"GERMINADA", Value(1)},
                                     {"STATUS", Value(0)}},
                                    {}});
    }
    Request action;
    action.kind = RequestKind::Action;
    action.actionId = id;
    action.steps.push_back(std::move(apply));
    return action;
}

// `teachers` connections, each resuming the login, save `each` new lessons one after another, all
// at once: the latency of a save (p50, p99) and the saves per second the server keeps up. With
// `thinkMs` 0 each teacher sends the next save as soon as the last is answered (a closed loop: the
// server always has `teachers` saves to serve, so a save waits for about `teachers` / saves-per-s);
// otherwise each waits a random time between saves, uniform over 0 to 2 × `thinkMs` (a teacher
// typing the next lesson's roll), and the first save of each is spread over that time as well.
ActionRecord Saves(const std::string& db, const std::string& log, const bench::ResumableLogin& login,
                   int teachers, int each, int thinkMs) {
    ServerProcess server(db, log);
    std::vector<std::vector<double>> latencies(static_cast<size_t>(teachers));
    std::atomic<int> failed{0}, ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < teachers; ++t)
        threads.emplace_back([&, t] {
            Client client(Address(4000 + t), server.port());
            Request open = Request::openSession(ConnectionCredentials::kDefaultUser,
                                                ConnectionCredentials::kDefaultPassword);
            open.resumeToken = login.token;
            const bool resumed = client.ask(open).resumed;
            failed += !resumed;
            ++ready;
            while (!go)
                std::this_thread::yield();
            std::mt19937 random(static_cast<unsigned>(t));
            std::uniform_int_distribution<int> think(0, 2 * thinkMs);
            for (int k = 0; resumed && k < each; ++k) {
                if (thinkMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(think(random)));
                const DateTime day = DateTime::fromDate(2030, 1, 1).addDays(t * each + k);
                const auto start = Timer::now();
                const Reply reply = client.ask(LessonSave(login,
                                                          "carga-" + std::to_string(getpid()) + "-" +
                                                              std::to_string(t) + "-" + std::to_string(k),
                                                          day));
                latencies[static_cast<size_t>(t)].push_back(msSince(start));
                failed += reply.kind != ReplyKind::ActionDone;
            }
        });
    while (ready < teachers)
        std::this_thread::yield();
    const auto start = Timer::now();
    go = true;
    for (auto& thread : threads)
        thread.join();
    const double wallMs = msSince(start);
    const ServerProcess::Turns turns = server.stopCountingTurns();
    std::vector<double> all;
    for (const auto& l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) {
        return all.empty() ? 0.0 : all[static_cast<size_t>(q * (all.size() - 1))];
    };
    return {"load.presence_saves",
            1,
            at(0.5),
            0,
            {{"teachers", double(teachers)},
             {"think_ms", double(thinkMs)},
             {"saves", double(all.size())},
             {"failed", double(failed)},
             {"p99_ms", at(0.99)},
             {"saves_per_s", all.size() / (wallMs / 1000)},
             {"turn_ms", turns.meanMs},
             {"turns", turns.count}}};
}

// Teacher 101's login, taken over a server of its own, for the saving connections to resume (one
// password check, not 200).
bench::ResumableLogin SavingLogin(const std::string& db, const std::string& log) {
    ServerProcess server(db, log);
    Client client(Address(3999), server.port());
    return bench::TakeLogin(db, client);
}

// Wrong logins arriving at once from as many addresses (none is locked yet).
ActionRecord ParallelWrongLogins(const std::string& db, const std::string& log) {
    ServerProcess server(db, log);
    constexpr int guesses = 60;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < guesses; ++i) {
        clients.push_back(std::make_unique<Client>(Address(3000 + i), server.port()));
        clients.back()->openSession();
    }
    const long before = server.rssKb();
    RssPeak peak(server);
    const auto start = Timer::now();
    std::vector<std::thread> threads;
    std::atomic<int> refused{0};
    for (auto& c : clients)
        threads.emplace_back([&c, &refused] { refused += !c->logIn("errada"); });
    for (auto& t : threads)
        t.join();
    const double ms = msSince(start);
    return {"load.parallel_wrong_logins",
            1,
            ms,
            0,
            {{"logins", double(guesses)},
             {"refused", double(refused)},
             {"rss_before_kb", double(before)},
             {"rss_peak_kb", double(peak.stop())}}};
}

} // namespace

int main(int argc, char** argv) {
    bench::ActionReport report(argc, argv);
    const auto dir =
        std::filesystem::temp_directory_path() / ("cadernal_bench_load_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string db = (dir / "escola.db").string(), only;
    int teachers = 200, saves = 20, thinkMs = 0;
    const std::string log = (dir / "schoolserver.log").string();
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--db")
            db = argv[++i];
        else if (std::string_view(argv[i]) == "--only")
            only = argv[++i];
        else if (std::string_view(argv[i]) == "--teachers")
            teachers = std::max(1, std::atoi(argv[++i]));
        else if (std::string_view(argv[i]) == "--saves")
            saves = std::max(1, std::atoi(argv[++i]));
        else if (std::string_view(argv[i]) == "--think-ms")
            thinkMs = std::max(0, std::atoi(argv[++i]));
    }
    {
        const auto school = School::open(db);
        school->initDemo();
        school->setPassword(bench::kTeacher, bench::kTeacherPassword);
    }
    const std::pair<const char*, std::function<ActionRecord()>> actions[] = {
        {"idle", [&] { return Sessions(db, log, 500, false); }},
        {"logged_in", [&] { return Sessions(db, log, 100, true); }},
        {"flood", [&] { return HonestUnderFlood(db, log); }},
        {"hostile", [&] { return HonestUnderHostileSessions(db, log); }},
        {"wrong_logins", [&] { return ParallelWrongLogins(db, log); }},
        {"saves", [&] { return Saves(db, log, SavingLogin(db, log), teachers, saves, thinkMs); }},
    };
    for (const auto& [name, action] : actions)
        if (only.empty() || only == name)
            report.add(action());
    if (!report.json())
        std::printf("server log: %s\n", log.c_str());
    else
        std::filesystem::remove_all(dir);
    return 0;
}
