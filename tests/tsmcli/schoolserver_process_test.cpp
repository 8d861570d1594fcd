// The schoolserver executable as an administrator runs it: a child process with the demo
// school, answering tsmcli, stopping cleanly on a signal.
#include "schoolserver/core/sqlite_storage.h"
#include "schoolserver/net/tcp_server.h"
#include "tests/support/temp_path.h"
#include "tsmcli/tsmcli.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace cadernal {
namespace {

using namespace std::chrono_literals;

// A port that was free a moment ago on loopback.
uint16_t freePort() {
    // Port 0 lets the system choose any free port. The probe lives only until the return, so the
    // number is read while the probe still holds it, and another process could take it before the
    // child binds it.
    ServerOptions o;
    o.port = 0;
    TcpServer probe(o, [] { return std::unique_ptr<SessionService>(); });
    probe.start();
    return probe.port();
}

// Each test gets a fresh temporary database, a log file named after it, and a port. SetUp already
// launches a server child, so a test that needs other server arguments calls stop() and then
// start().
class SchoolServerChild : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = testing::NewTempFile("cadernal_process_", ".db");
        log_ = db_ + ".log";
        port_ = std::to_string(freePort());
        start({});
    }
    // Starts the server over the demo school with these arguments besides the database and port.
    void start(std::vector<std::string> extra) {
        // args[0] is the program name the child sees. The strings must stay alive until execv,
        // which they do because the child never leaves this scope before exec.
        std::vector<std::string> args = {"schoolserver", "--db", db_, "--port", port_, "--init-demo"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The parent returns at once, without waiting for the server to listen. tsmcli() covers
        // that startup delay by retrying.
        pid_ = fork();
        if (pid_ == 0) {
            // The child's standard error goes to log_ so that log() can later read the server's
            // messages.
            std::freopen(log_.c_str(), "w", stderr);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            // execv needs an argv array that ends with a null pointer.
            argv.push_back(nullptr);
            execv(CADERNAL_SCHOOLSERVER, argv.data());
            // execv returns only on failure. _exit ends the child without running atexit handlers
            // or flushing the stdio buffers it shares with the parent.
            _exit(127);
        }
    }
    void stop() {
        kill(pid_, SIGTERM);
        // Reaping the child prevents a zombie. Resetting pid_ stops TearDown from signalling a pid
        // the system may already have reused.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    void TearDown() override {
        // With WNOHANG, waitpid returns 0 only while the child is still running, so only a live
        // server is killed. A child that has already exited is reaped by this same call.
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        // Removes the database, SQLite's -wal and -shm companions, the log, and the files that
        // some tests create: stdin input, admin stderr, and the certificate and key.
        for (const char* suffix : {"", "-wal", "-shm", ".log", ".in", ".admin", ".crt", ".key"})
            std::filesystem::remove(db_ + suffix);
    }
    // Runs tsmcli, logged in as teacher 101 with password_, until the server answers (it may
    // still be creating the demo school).
    int tsmcli(const std::vector<std::string>& command, std::string& printed) {
        setenv("TSMCLI_PASSWORD", password_.c_str(), 1);
        std::vector<std::string> args = {"--port", port_, "--login", "101"};
        args.insert(args.end(), command.begin(), command.end());
        int status = 1;
        // Retries up to 100 times, 100 ms apart (about 10 seconds), but only while the error says
        // "Servidor desconectado", meaning the server is not listening yet. Any other status-1
        // failure, such as a refused password, stops at once. A status of 0 or 2 ends the loop
        // through its condition.
        for (int attempt = 0; attempt < 100 && status == 1; ++attempt) {
            std::ostringstream out, err;
            std::istringstream in;
            status = runTsmcli(args, out, err, in);
            // Holds the output of the last attempt only.
            printed = out.str();
            if (status == 1 && err.str().find("Servidor desconectado") == std::string::npos)
                break;
            if (status == 1)
                std::this_thread::sleep_for(100ms);
        }
        return status;
    }
    std::string log() const {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string db_, log_, port_;
    std::string password_ = "demo01"; // teacher 101's password for tsmcli
    pid_t pid_ = -1;
};

// The parameter is the signal number used to stop the server.
class SchoolServerProcess : public SchoolServerChild, public ::testing::WithParamInterface<int> {};

TEST_P(SchoolServerProcess, ServesTheDemoSchoolAndStopsCleanlyOnTheSignal) {
    std::string printed;
    // Apart from checking the call, this first command waits out the server's startup through the
    // retry in tsmcli().
    ASSERT_EQ(tsmcli({"call", "ReverseString", "text:abc"}, printed), 0);
    EXPECT_EQ(printed, "cba\n");
    ASSERT_EQ(tsmcli({"open", "Dsp_Exercicio", "pIDEMPRESA=integer:1",
                      "pANO=text:" + std::to_string(DataAtual().year())},
                     printed),
              0);
    // "\n1\t" matches a data line, after the header, whose first column is 1.
    EXPECT_NE(printed.find("\n1\t"), std::string::npos) << printed;
    ASSERT_EQ(tsmcli({"ping"}, printed), 0);
    EXPECT_TRUE(printed.starts_with("ok: servidor e banco responderam em ")) << printed;

    ASSERT_EQ(kill(pid_, GetParam()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    // WIFEXITED is false when a signal killed the process. Exit status 0 therefore shows that the
    // server caught SIGTERM or SIGINT and shut down by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = log();
    EXPECT_NE(text.find("servidor escutando em 127.0.0.1:" + port_), std::string::npos) << text;
    EXPECT_NE(text.find("servidor encerrado"), std::string::npos) << text;

    std::ostringstream out, err;
    std::istringstream in;
    // Called directly, without the retry, so a refused connection fails at once.
    EXPECT_EQ(runTsmcli({"--port", port_, "ping"}, out, err, in), 1) << "a stopped server is no health";
    EXPECT_EQ(out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SchoolServerProcess, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

TEST_F(SchoolServerChild, SetPasswordTakesTheNewPasswordFromStandardInput) {
    std::string printed;
    // Shows that the server is up and the old password works before the change.
    ASSERT_EQ(tsmcli({"call", "ReverseString", "text:abc"}, printed), 0);
    std::ofstream(db_ + ".in") << "nova12\n";
    const pid_t admin = fork();
    if (admin == 0) {
        // The admin process reads the new password from a file as its standard input, and its
        // standard error is kept apart from the server's log.
        std::freopen((db_ + ".in").c_str(), "r", stdin);
        std::freopen((db_ + ".admin").c_str(), "w", stderr);
        // execl's variadic list must end with a null char pointer, hence the cast.
        execl(CADERNAL_SCHOOLSERVER, "schoolserver", "--db", db_.c_str(), "--set-password", "101",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(admin, &status, 0), admin);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The running server refuses the old password after a separate process changed the same
    // database. The streamed text is the failure message.
    EXPECT_EQ(tsmcli({"call", "ReverseString", "text:abc"}, printed), 1) << "the old password still works";
    password_ = "nova12";
    EXPECT_EQ(tsmcli({"call", "ReverseString", "text:abc"}, printed), 0);
}

// What the executable prints on standard output, and its exit status, for these arguments.
std::pair<std::string, int> RunSchoolServer(const std::string& args) {
    std::string out;
    FILE* pipe = popen((std::string(CADERNAL_SCHOOLSERVER) + " " + args + " 2>/dev/null").c_str(), "r");
    char buffer[256];
    // Reads in chunks of up to 255 characters until end of file. If popen failed, the loop is
    // skipped and the status is -1.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    // A child that did not exit normally is reported as -1.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(SchoolServerUsage, HelpPrintsTheUsageAndSucceedsAWrongArgumentFails) {
    for (const char* help : {"--help", "-h"}) {
        const auto [out, status] = RunSchoolServer(help);
        EXPECT_EQ(status, 0) << help;
        EXPECT_NE(out.find("Uso: schoolserver --db BANCO"), std::string::npos) << help << ": " << out;
    }
    const auto [out, status] = RunSchoolServer("--nada");
    // Status 2 marks a command-line mistake, and nothing is printed on standard output.
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out, "") << "the usage of a mistake goes to standard error";
}

// With a certificate the server speaks TLS only: a client that trusts it gets in, a plain one
// does not; without one it will not listen beyond loopback unless told --plain.
TEST_F(SchoolServerChild, WithACertificateTheServerSpeaksTlsOnly) {
    // Frees the port, since the TLS server restarts on the same one.
    stop();
    const std::string certificate = db_ + ".crt", key = db_ + ".key";
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=escola -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + certificate + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    start({"--tls-cert", certificate, "--tls-key", key});
    std::string printed;
    ASSERT_EQ(tsmcli({"--tls", "tls", "--trust", certificate, "ping"}, printed), 0);
    EXPECT_TRUE(printed.starts_with("ok: ")) << printed;
    std::ostringstream out, err;
    std::istringstream in;
    // `err` collects the output of both refused clients. The search below is satisfied by either
    // one, though the message belongs to the TLS client without --trust.
    EXPECT_EQ(runTsmcli({"--port", port_, "ping"}, out, err, in), 1) << "a plain client";
    EXPECT_EQ(runTsmcli({"--port", port_, "--tls", "tls", "ping"}, out, err, in), 1)
        << "a client trusting only the system's authorities";
    EXPECT_NE(err.str().find("certificado do servidor recusado"), std::string::npos) << err.str();
    stop();
    EXPECT_NE(log().find(" com TLS"), std::string::npos) << log();

    // No certificate, a listen address beyond loopback and no --plain: the server must refuse at
    // startup with status 2.
    const auto [usage, status] = RunSchoolServer("--db " + db_ + " --listen 0.0.0.0 --port " + port_);
    EXPECT_EQ(status, 2) << "plain TCP beyond loopback needs --plain";
}

// The nightly copy runs beside the serving process and holds the served school; a database that
// does not exist is reported, never created empty and copied.
TEST_F(SchoolServerChild, BackupCopiesTheDatabaseWhileItIsServed) {
    std::string printed;
    // Makes sure the server is up and has its demo data before the copy is taken.
    ASSERT_EQ(tsmcli({"call", "ReverseString", "text:abc"}, printed), 0);
    const std::string copy = db_ + ".copia";
    const auto [out, status] = RunSchoolServer("--db " + db_ + " --backup " + copy);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "Cópia de segurança de " + db_ + " gravada em " + copy + ".\n");
    {
        // Both storages are destroyed at the end of this block, before the copy's files are
        // removed below.
        auto live = SqliteStorage::open(db_);
        auto copied = SqliteStorage::open(copy);
        const char* const teachers = "SELECT ID_PESSOA, SENHA FROM senha ORDER BY ID_PESSOA";
        // Checked first so that two empty tables cannot pass the comparison that follows.
        EXPECT_FALSE(copied->query(teachers).rows.empty());
        EXPECT_EQ(copied->query(teachers).rows, live->query(teachers).rows);
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(copy + suffix);

    const std::string missing = db_ + ".nenhum";
    // Status 1 means the database is missing. Neither the missing file nor the copy may be
    // created.
    EXPECT_EQ(RunSchoolServer("--db " + missing + " --backup " + copy).second, 1);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(copy));
}

} // namespace
} // namespace cadernal
