// The schoolserver executable as a process: killed while it applies a large action, and the
// administrator's command that clears a teacher's login stamp.
#include "tests/schoolserver/protocol_client.h"
#include "tests/schoolserver/school_rows.h"
#include "tests/support/server_child.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <poll.h>
#include <sys/inotify.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace cadernal::testing {
namespace {

// Blocks until a process has written that much to the database's journal (its write-ahead log).
class JournalWatch {
public:
    explicit JournalWatch(const std::string& db)
        : fd_(inotify_init1(IN_CLOEXEC)), path_(db + "-wal"),
          name_(std::filesystem::path(path_).filename().string()) {
        EXPECT_GE(inotify_add_watch(fd_, std::filesystem::path(db).parent_path().c_str(), IN_MODIFY), 0);
    }
    ~JournalWatch() { close(fd_); }
    JournalWatch(const JournalWatch&) = delete;
    JournalWatch& operator=(const JournalWatch&) = delete;

    void waitFor(std::uintmax_t bytes) {
        alignas(inotify_event) char events[4096];
        for (;;) {
            // Bounded, so that a server that never writes fails the test instead of hanging it.
            pollfd ready{fd_, POLLIN, 0};
            ASSERT_EQ(poll(&ready, 1, 60 * 1000), 1) << "the server wrote nothing";
            const ssize_t size = read(fd_, events, sizeof events);
            ASSERT_GT(size, 0);
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                std::error_code unknown;
                if (event->len > 0 && name_ == event->name &&
                    std::filesystem::file_size(path_, unknown) >= bytes)
                    return;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;           // the inotify instance
    std::string path_; // the journal
    std::string name_; // its file name
};

int64_t Count(const TestSchool& db, const std::string& sql) {
    return db.storage()->query(sql).rows.at(0).at(0).asInteger();
}

// Killed as soon as the action is sent, and again once it has written a good part of its rows to
// the journal (in the middle of its transaction, or at its commit): after a restart all of its rows
// are there or none, and sending it again leaves all of them exactly once.
class SchoolServerKilled : public ::testing::TestWithParam<bool> {};

TEST_P(SchoolServerKilled, DuringALargeActionKeepsAllOfItOrNone) {
    const bool atItsFirstWrite = GetParam();
    constexpr int kRows = 3000;
    TestSchool db;
    if (atItsFirstWrite && db.onPostgres())
        GTEST_SKIP() << "the moment is found in the SQLite file's journal";
    std::vector<NamedValues> rows;
    for (int i = 0; i < kRows; ++i)
        rows.push_back(Presence(-(i + 1), DateTime::fromDate(2026, 6, 1).addDays(i)));
    const Request action =
        ActionRequest("aulas-do-ano", {ApplyRequest("Dsp_Presenca", Inserts(std::move(rows)))});
    const std::string stored = "SELECT COUNT(*) FROM presenca WHERE DATAAULA >= '2026-06-01'";
    {
        ServerChild server(CADERNAL_SCHOOLSERVER, db.path());
        ProtocolClient teacher(server.port());
        ASSERT_TRUE(teacher.logIn(101, FixturePassword(101)));
        std::optional<JournalWatch> journal;
        if (atItsFirstWrite)
            journal.emplace(db.path());
        teacher.send(action);
        if (journal)
            journal->waitFor(256 * 1024); // about a third of the action's pages
        server.kill();
    }

    ServerChild restarted(CADERNAL_SCHOOLSERVER, db.path());
    const int64_t kept = Count(db, stored);
    EXPECT_TRUE(kept == 0 || kept == kRows) << kept << " rows of the action were stored";
    // Sent again, as the client does when its reply never came: applied now, or answered as done.
    ProtocolClient teacher(restarted.port());
    ASSERT_TRUE(teacher.logIn(101, FixturePassword(101)));
    const Reply again = teacher.ask(action);
    ASSERT_EQ(again.kind, ReplyKind::ActionDone) << again.message;
    EXPECT_EQ(again.replayed, kept == kRows);
    EXPECT_EQ(Count(db, stored), kRows);
    EXPECT_EQ(Count(db, "SELECT COUNT(DISTINCT ID) FROM presenca WHERE DATAAULA >= '2026-06-01'"), kRows);
}

INSTANTIATE_TEST_SUITE_P(Moments, SchoolServerKilled, ::testing::Bool(), [](const auto& info) {
    return info.param ? "AtItsFirstWrite" : "RightAfterTheSend";
});

// What the command prints on standard output, and its exit status.
std::pair<std::string, int> RunCommand(const std::string& args) {
    std::string out;
    std::FILE* pipe = popen((std::string(CADERNAL_SCHOOLSERVER) + " " + args + " 2>/dev/null").c_str(), "r");
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(SchoolServerCommand, ClearStampLogsTheTeacherOutEverywhereAndRefusesAnUnknownOne) {
    TestSchool db;
    const std::string token = db.session()->call("Abre_Retomada", {Value(1), Value(1)}).at(0).asString();

    const auto [out, status] = RunCommand("--db '" + db.path() + "' --clear-stamp 101");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "Marca de login do professor 101 apagada; 1 retomada(s) de sessão revogada(s).\n");
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM professor WHERE ID_PESSOA = 101 AND LOGADO = 0 AND "
                        "DATALOGADO IS NULL AND HORALOGADO IS NULL AND SERIALHD IS NULL"),
              1);
    EXPECT_FALSE(db.school().newSession()->resume(token));

    const auto [unknownOut, unknownStatus] = RunCommand("--db '" + db.path() + "' --clear-stamp 999");
    EXPECT_NE(unknownStatus, 0);
    EXPECT_EQ(unknownOut, "");
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM professor WHERE LOGADO = 1"), 1) << "102 is still stamped";
}

} // namespace
} // namespace cadernal::testing
