// The school server killed again and again under load: teachers keep saving while the server
// process (or one of two instances over one database) is SIGKILLed every few seconds and started
// again on the same port and database. Each save is one action of 45 rows with its own id; a
// teacher whose save failed sends the same action again until it is acknowledged, as the program
// does, at the instance that answers. Afterwards the database must hold every acknowledged save
// exactly once and whole: none lost, none doubled, none half-written.
//
//   bench_crash [--json] [--db postgresql://...] [--instances 1|2] [--teachers N] [--kills N]
//               [--every-ms N]
#include "schoolserver/core/storage_location.h"
#include "schoolserver/net/connection_credentials.h"
#include "schoolserver/net/tcp_server.h"
#include "server/remote/connection.h"
#include "server/remote/transport_error.h"
#include "tests/schoolserver/protocol_requests.h"
#include "tests/schoolserver/school_rows.h"
#include "tests/support/loopback_target.h"

#include "bench/support/action_report.h"
#include "bench/support/timing.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace cadernal;
using namespace cadernal::testing;
using namespace std::chrono_literals;
using bench::ActionRecord;
using bench::msSince;
using bench::Timer;

namespace {

constexpr int kRowsPerSave = 45;

struct Options {
    std::string db; // a PostgreSQL database; empty: a SQLite file in a temporary folder
    int instances = 1;
    int teachers = 200;
    int kills = 50;
    int everyMs = 2000;

    static Options parse(int argc, char** argv) {
        Options o;
        for (int i = 1; i + 1 < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--db")
                o.db = argv[++i];
            else if (arg == "--instances")
                o.instances = std::clamp(std::atoi(argv[++i]), 1, 2);
            else if (arg == "--teachers")
                o.teachers = std::atoi(argv[++i]);
            else if (arg == "--kills")
                o.kills = std::atoi(argv[++i]);
            else if (arg == "--every-ms")
                o.everyMs = std::atoi(argv[++i]);
        }
        return o;
    }
};

// The schoolserver executable over one database on one port, killed and started again.
class ServerProcess {
public:
    ServerProcess(std::string db, std::string log, uint16_t port)
        : db_(std::move(db)), log_(std::move(log)), port_(port) {}
    ~ServerProcess() { stop(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Whether the server listens again within the time a start may take on a loaded machine (it
    // hashes a calibration password and waits for the write lock behind the teachers' saves).
    bool start(bool initDemo = false) {
        pid_ = fork();
        if (pid_ == 0) {
            if (!std::freopen(log_.c_str(), "a", stderr))
                _exit(127);
            const std::string port = std::to_string(port_);
            std::vector<const char*> argv = {"schoolserver", "--db", db_.c_str(), "--port", port.c_str()};
            if (initDemo)
                argv.push_back("--init-demo");
            argv.push_back(nullptr);
            execv(CADERNAL_SCHOOLSERVER, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        return awaitListening();
    }
    void stop(int signal) {
        if (pid_ <= 0)
            return;
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    bool awaitListening() const {
        for (const auto until = Timer::now() + 300s; Timer::now() < until;
             std::this_thread::sleep_for(20ms)) {
            std::string error;
            if (Socket::connectTo("127.0.0.1", std::to_string(port_), 1s, error).valid())
                return true;
        }
        std::fprintf(stderr, "o servidor não voltou em 300 s; veja %s\n", log_.c_str());
        return false;
    }

    std::string db_, log_;
    uint16_t port_;
    pid_t pid_ = -1;
};

uint16_t FreePort() {
    ServerOptions options;
    options.port = 0;
    TcpServer probe(options, [] { return std::unique_ptr<SessionService>(); });
    probe.start();
    return probe.port();
}

// What the teachers saw: the saves acknowledged, by tag, and how long each took to be.
struct Acknowledged {
    std::mutex mutex;
    std::vector<std::string> tags;
    std::vector<double> ms;
    std::atomic<int> refused{0}; // saves the server refused (a fault: none are expected)

    void add(std::string tag, double took) {
        std::lock_guard lock(mutex);
        tags.push_back(std::move(tag));
        ms.push_back(took);
    }
};

// The 45 rows of one save, all carrying its tag; their keys are the save's own, far above the
// demo school's.
Request Save(const std::string& tag, int teacher, int firstKey) {
    std::vector<NamedValues> rows;
    for (int i = 0; i < kRowsPerSave; ++i) {
        NamedValues row = Message(firstKey + i, teacher);
        for (auto& [name, value] : row)
            if (name == "ASSUNTO")
                value = Value::memo(tag);
        rows.push_back(std::move(row));
    }
    return ActionRequest(tag, {ApplyRequest("Dsp_MensagemProf", Inserts(std::move(rows)))});
}

// The resume token of a login of the demo teacher (101 to 103), as the program takes it. The
// teachers of the run share the three logins: 200 password checks from one address at once would
// meet the server's guard against guessing, which real teachers, each at home, never do.
std::string ResumeToken(const std::vector<uint16_t>& ports, int teacher) {
    Connection connection;
    PointAtLoopback(connection, ports);
    const Reply login = connection.execute(
        OpenRequest("Dsp_SenhaProfConsulta",
                    {{"pIDPROFESSOR", ValueType::Integer, Value(teacher)},
                     {"pSENHA", ValueType::Text, Value("demo0" + std::to_string(teacher % 10))}}));
    if (login.result.rows.size() != 1) {
        std::fprintf(stderr, "login do professor %d recusado\n", teacher);
        std::exit(1);
    }
    return connection.execute(CallRequest("Abre_Retomada", {Value(1), Value(1)})).values.at(0).asString();
}

// One teacher: saves until told to stop, each save sent again until acknowledged. Every new link
// resumes the login with the token, as the program does after a drop.
void Teacher(int index, const std::vector<uint16_t>& ports, const std::string& token,
             const std::atomic<bool>& stop, Acknowledged& acknowledged) {
    const int teacher = 101 + index % 3;
    Connection connection;
    PointAtLoopback(connection, ports);
    connection.setResumeToken(token);
    for (int n = 1; !stop; ++n) {
        // The run's own: a database used before may hold the saves of earlier runs.
        const std::string tag =
            "queda " + std::to_string(getpid()) + " " + std::to_string(index) + "-" + std::to_string(n);
        const Request save = Save(tag, teacher, 100'000'000 + (index * 100'000 + n) * kRowsPerSave);
        const auto start = Timer::now();
        for (;;) {
            try {
                connection.execute(save);
                acknowledged.add(tag, msSince(start));
                break;
            } catch (const LoginLost&) {
                std::fprintf(stderr, "o servidor esqueceu o login do professor %d\n", teacher);
                std::exit(1);
            } catch (const TransportError&) {
                std::this_thread::sleep_for(20ms); // the server is down: try again soon
            } catch (const ServerError& e) {
                // Reconnecting all at once, the teachers meet the server's limit of new
                // connections from one address: the teacher saves again, as at home.
                if (e.errorClass() == "EServerBusy") {
                    std::this_thread::sleep_for(20ms);
                    continue;
                }
                ++acknowledged.refused;
                std::fprintf(stderr, "gravação recusada: %s\n", e.what());
                return;
            }
        }
    }
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

} // namespace

int main(int argc, char** argv) {
    bench::ActionReport report(argc, argv);
    const Options options = Options::parse(argc, argv);
    const auto dir =
        std::filesystem::temp_directory_path() / ("cadernal_bench_crash_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = options.db.empty() ? (dir / "escola.db").string() : options.db;
    // The ports are kept across restarts, so the teachers' program finds the servers again.
    std::vector<uint16_t> ports;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < options.instances; ++i) {
        ports.push_back(FreePort());
        servers.push_back(std::make_unique<ServerProcess>(
            db, (dir / ("schoolserver" + std::to_string(i) + ".log")).string(), ports.back()));
        if (!servers.back()->start(i == 0)) // the first fills the database with the demo school
            return 1;
    }
    std::fprintf(report.text(),
                 "%d professores gravando %d linhas por ação em %s; %s SIGKILL a cada %d ms, %d vezes\n",
                 options.teachers, kRowsPerSave, options.db.empty() ? "SQLite" : "PostgreSQL",
                 options.instances > 1 ? "uma de duas instâncias," : "o servidor,", options.everyMs,
                 options.kills);

    std::atomic<bool> stop{false};
    Acknowledged acknowledged;
    std::vector<std::thread> teachers;
    const std::string tokens[] = {ResumeToken(ports, 101), ResumeToken(ports, 102), ResumeToken(ports, 103)};
    for (int i = 0; i < options.teachers; ++i)
        teachers.emplace_back(Teacher, i, std::cref(ports), std::cref(tokens[i % 3]), std::cref(stop),
                              std::ref(acknowledged));

    std::mt19937 random(42);
    std::uniform_int_distribution<int> jitter(options.everyMs / 2, options.everyMs * 3 / 2);
    const auto start = Timer::now();
    for (int k = 0; k < options.kills; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(jitter(random)));
        // With two instances they die in turn: the teachers of the dead one go on at the other.
        ServerProcess& victim = *servers[static_cast<size_t>(k % options.instances)];
        victim.stop(SIGKILL);
        if (!victim.start()) {
            for (auto& server : servers)
                server->stop(SIGKILL);
            std::_Exit(1); // the teachers' threads wait for a server that will not come back
        }
    }
    stop = true;
    for (std::thread& t : teachers)
        t.join();
    const double runMs = msSince(start);
    for (auto& server : servers)
        server->stop(SIGTERM);

    // What the database holds, save by save.
    std::map<std::string, int64_t> stored;
    for (const Row& row : StorageLocation(db)
                              .open()
                              ->query("SELECT ASSUNTO, COUNT(*) FROM mensagem WHERE ASSUNTO LIKE :run "
                                      "GROUP BY ASSUNTO",
                                      {{"run", Value("queda " + std::to_string(getpid()) + " %")}})
                              .rows)
        stored[row.at(0).asString()] = row.at(1).asInteger();
    int lost = 0, doubled = 0, halfWritten = 0;
    for (const std::string& tag : acknowledged.tags) {
        const int64_t rows = stored.count(tag) ? stored[tag] : 0;
        lost += rows == 0;
        doubled += rows > kRowsPerSave && rows % kRowsPerSave == 0;
        halfWritten += rows % kRowsPerSave != 0;
        stored.erase(tag);
    }
    // Saves stored that no teacher saw acknowledged: possible only for one cut off at the end.
    int unacknowledgedStored = static_cast<int>(stored.size());

    ActionRecord record{"crash.save_45_rows_under_kills", 1, Percentile(acknowledged.ms, 0.5), 0, {}};
    record.extra = {{"p99_ms", Percentile(acknowledged.ms, 0.99)},
                    {"acknowledged", static_cast<double>(acknowledged.tags.size())},
                    {"saves_per_s", static_cast<double>(acknowledged.tags.size()) * 1000.0 / runMs},
                    {"kills", options.kills},
                    {"instances", options.instances},
                    {"teachers", options.teachers},
                    {"lost", lost},
                    {"doubled", doubled},
                    {"half_written", halfWritten},
                    {"stored_unacknowledged", unacknowledgedStored},
                    {"refused", acknowledged.refused.load()}};
    report.add(record);
    std::filesystem::remove_all(dir);
    return lost + doubled + halfWritten + unacknowledgedStored + acknowledged.refused == 0 ? 0 : 1;
}
