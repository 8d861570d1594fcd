// Group commit: teachers' saves waiting for their turn share one transaction and one COMMIT, each
// still all or nothing, and none is answered as stored before that COMMIT returned and, on SQLite,
// before a sync of the WAL begun after it ended.
#include "schoolserver/core/transaction.h"
#include "tests/schoolserver/protocol_requests.h"
#include "tests/schoolserver/school_rows.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

namespace cadernal::testing {
namespace {

// A lesson of class 10 on that day of March 2026 with one presence under a placeholder.
Request LessonOn(int day) {
    return ApplyRequest("Dsp_Presenca", Inserts({Presence(-1, DateTime::fromDate(2026, 3, day))}));
}

// A presence of the fixture's own lesson of 02/03/2026: the database refuses it as a second one.
Request StoredLesson() {
    return LessonOn(2);
}

// The session's answer as the network side sends it: a failure that ends the request as an error reply.
Reply Answer(SessionService& session, const Request& request) {
    try {
        return session.serve(request);
    } catch (const ServerError& e) {
        return Reply::error(0, e.errorClass(), e.what());
    }
}

// Makes the group's COMMIT fail as the database itself refuses it: a reference checked only at
// COMMIT (deferred) that nothing satisfies.
void RefuseTheCommit(Storage& group) {
    group.execute("CREATE TEMP TABLE IF NOT EXISTS veto_pai (ID INTEGER PRIMARY KEY)");
    group.execute("CREATE TEMP TABLE IF NOT EXISTS veto_filho "
                  "(PAI INTEGER REFERENCES veto_pai (ID) DEFERRABLE INITIALLY DEFERRED)");
    group.execute("INSERT INTO veto_filho (PAI) VALUES (1)");
}

// A school whose write group counts its commits (and refuses the first when told to), syncs its
// WAL through the test (failing when told to, noting which lessons each sync made durable), and a
// way to gather several teachers' saves in one group: another program holds the write lock until
// they all wait for their turn.
struct GroupCommits : ::testing::Test {
    std::atomic<int> commits{0};
    std::atomic<bool> refuseNext{false};
    std::atomic<bool> failSyncs{false};
    std::atomic<bool> watchSyncs{false};
    std::mutex durableMutex;
    std::set<std::string> durable; // lessons' days committed before a sync began that has ended
    TestSchool db{true, Options()};

    SchoolOptions Options() {
        SchoolOptions options = TestSchool::FastHashing();
        options.groupCommit.maxSpan = std::chrono::minutes(1); // the lock held below counts in it
        options.groupCommit.beforeCommit = [this](Storage& group) {
            ++commits;
            if (refuseNext.exchange(false))
                RefuseTheCommit(group);
        };
        options.groupCommit.syncWal = [this](int fd) {
            if (failSyncs)
                return EIO;
            // What another connection sees now is committed: this sync, once ended, covers it.
            std::vector<std::string> committed;
            if (watchSyncs)
                for (const Row& row :
                     db.storage()->query("SELECT DISTINCT substr(DATAAULA, 1, 10) FROM presenca").rows)
                    committed.push_back(row[0].asString());
            if (::fdatasync(fd) != 0)
                return errno;
            std::lock_guard lock(durableMutex);
            durable.insert(committed.begin(), committed.end());
            return 0;
        };
        return options;
    }
    bool isDurable(const std::string& day) {
        std::lock_guard lock(durableMutex);
        return durable.count(day) > 0;
    }

    // Each action on its own logged-in session, all at once, while the write lock is held; answers
    // their replies once the lock is released.
    std::vector<Reply> inOneGroup(const std::vector<Request>& actions) {
        std::vector<std::unique_ptr<SessionService>> sessions;
        for (size_t i = 0; i < actions.size(); ++i)
            sessions.push_back(db.session(101));
        commits = 0; // the school's own writes before these
        auto holder = db.storage();
        Transaction holding(*holder);
        holder->query("SELECT COUNT(*) FROM acao_aplicada"); // takes the lock on PostgreSQL too
        std::vector<std::future<Reply>> replies;
        for (size_t i = 0; i < actions.size(); ++i)
            replies.push_back(
                std::async(std::launch::async, [&, i] { return Answer(*sessions[i], actions[i]); }));
        // One writer has begun the group and waits for the lock; the others wait for their turn.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             db.school().writersWaiting() < actions.size() - 1; std::this_thread::yield())
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "the writers never queued";
                break;
            }
        holding.commit();
        std::vector<Reply> out;
        for (auto& reply : replies)
            out.push_back(reply.get());
        return out;
    }

    int64_t count(const std::string& sql) { return db.storage()->query(sql).rows.at(0).at(0).asInteger(); }
    int64_t lessonsOn(int day) {
        return count("SELECT COUNT(*) FROM presenca WHERE DATAAULA LIKE '2026-03-" +
                     std::string(day < 10 ? "0" : "") + std::to_string(day) + "%'");
    }
    int64_t recorded(const std::string& id) {
        return count("SELECT COUNT(*) FROM acao_aplicada WHERE ID_ACAO = '" + id + "'");
    }
};

TEST_F(GroupCommits, AFailingSaveIsUndoneAloneAndTheOthersAreStoredWithOneCommit) {
    const std::vector<Reply> replies = inOneGroup({
        ActionRequest("a", {LessonOn(9)}),
        ActionRequest("b", {LessonOn(10), StoredLesson()}), // its first step must go with it
        ActionRequest("c", {LessonOn(11)}),
        ActionRequest("d", {LessonOn(12)}),
    });
    EXPECT_EQ(commits, 1) << "the four saves shared one COMMIT";
    for (size_t i : {0u, 2u, 3u}) {
        ASSERT_EQ(replies[i].kind, ReplyKind::ActionDone) << i << ": " << replies[i].message;
        EXPECT_FALSE(replies[i].replayed);
        EXPECT_EQ(replies[i].steps.at(0).keys.size(), 1u);
    }
    ASSERT_EQ(replies[1].kind, ReplyKind::Error);
    EXPECT_EQ(replies[1].failedStep, 1);
    EXPECT_EQ(replies[1].errorClass, "EUpdateError");
    EXPECT_NE(replies[1].message.find("Já existe um registro"), std::string::npos) << replies[1].message;

    for (int day : {9, 11, 12})
        EXPECT_EQ(lessonsOn(day), 1) << day;
    EXPECT_EQ(lessonsOn(10), 0) << "the failed save's first step was undone with it";
    for (const char* id : {"a", "c", "d"})
        EXPECT_EQ(recorded(id), 1) << id;
    EXPECT_EQ(recorded("b"), 0);
    // The keys of the saves that failed or were stored are never handed out again.
    std::set<int32_t> keys;
    for (size_t i : {0u, 2u, 3u})
        EXPECT_TRUE(keys.insert(replies[i].steps[0].keys[0].key).second);
}

// A COMMIT that fails answers no save of its group as stored, the same action sent twice in the
// group included (the second found the first's record before the COMMIT); sent again, each is
// applied once.
TEST_F(GroupCommits, AFailedCommitFailsEverySaveOfItsGroupAndTheirResendIsAppliedOnce) {
    const std::vector<Request> actions = {
        ActionRequest("a", {LessonOn(9)}),
        ActionRequest("a", {LessonOn(9)}), // the same save from the teacher's next connection
        ActionRequest("c", {LessonOn(11)}),
    };
    refuseNext = true;
    for (const Reply& reply : inOneGroup(actions)) {
        ASSERT_EQ(reply.kind, ReplyKind::Error) << "answered as stored before a COMMIT that failed";
        EXPECT_EQ(reply.errorClass, "EDatabaseError");
    }
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(lessonsOn(9) + lessonsOn(11), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM acao_aplicada"), 0);

    auto session = db.session(101);
    std::vector<Reply> again;
    for (const Request& action : actions)
        again.push_back(Answer(*session, action));
    for (const Reply& reply : again)
        ASSERT_EQ(reply.kind, ReplyKind::ActionDone) << reply.message;
    EXPECT_FALSE(again[0].replayed);
    EXPECT_TRUE(again[1].replayed);
    EXPECT_FALSE(again[2].replayed);
    EXPECT_EQ(lessonsOn(9), 1);
    EXPECT_EQ(lessonsOn(11), 1);
}

// The administrator's writes take the sessions' one way: through the write group, one commit each.
TEST_F(GroupCommits, TheAdministratorsWritesJoinTheWriteGroup) {
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"setPassword", [&] { db.school().setPassword(102, "nova1"); }},
        {"clearStamp", [&] { db.school().clearStamp(101); }},
        {"hashClearPasswords", [&] { db.school().hashClearPasswords(); }},
        {"initDemo", [&] { db.school().initDemo(); }},
    };
    for (const auto& [name, write] : writes) {
        commits = 0;
        write();
        EXPECT_EQ(commits, 1) << name;
    }
}

// The group's COMMIT leaves its WAL frames to the sync that runs beside the next group: a save is
// answered only once a sync that began after its COMMIT returned has ended.
TEST_F(GroupCommits, ASaveIsAnsweredOnlyOnceItsCommitIsSyncedToTheDisk) {
    if (db.onPostgres())
        GTEST_SKIP() << "PostgreSQL's COMMIT returns once it is durable";
    auto session = db.session(101);
    watchSyncs = true;
    for (int day : {9, 10, 11}) {
        const Reply reply = Answer(*session, ActionRequest("s" + std::to_string(day), {LessonOn(day)}));
        ASSERT_EQ(reply.kind, ReplyKind::ActionDone) << reply.message;
        EXPECT_TRUE(isDurable((day < 10 ? "2026-03-0" : "2026-03-") + std::to_string(day)))
            << "answered before its sync: " << day;
    }
    // The connections outside the group sync every commit themselves.
    EXPECT_EQ(db.storage()->query("PRAGMA journal_mode").rows[0][0], Value("wal"));
    EXPECT_EQ(db.storage()->query("PRAGMA synchronous").rows[0][0], Value(2)); // FULL
}

// A failed sync answers no save it covered as stored, nor any later one (the WAL on the disk may
// have lost frames that the later ones' depend on); after a restart each save sent again is
// stored once.
TEST_F(GroupCommits, AFailedSyncAnswersNoSaveAsStoredAndTheirResendIsStoredOnce) {
    if (db.onPostgres())
        GTEST_SKIP() << "PostgreSQL's COMMIT returns once it is durable";
    const std::vector<Request> actions = {
        ActionRequest("a", {LessonOn(9)}),
        ActionRequest("b", {LessonOn(10)}),
        ActionRequest("c", {LessonOn(11)}),
    };
    auto next = db.session(101);
    failSyncs = true;
    for (const Reply& reply : inOneGroup(actions)) {
        ASSERT_EQ(reply.kind, ReplyKind::Error) << "answered as stored before its sync";
        EXPECT_EQ(reply.errorClass, "EDatabaseError");
        EXPECT_NE(reply.message.find("disco"), std::string::npos) << reply.message;
    }
    const Reply later = Answer(*next, ActionRequest("d", {LessonOn(12)}));
    EXPECT_EQ(later.kind, ReplyKind::Error) << "a save after a failed sync was answered as stored";

    failSyncs = false;
    db.reopen();
    auto session = db.session(101);
    for (const Request& action : actions)
        ASSERT_EQ(Answer(*session, action).kind, ReplyKind::ActionDone);
    for (int day : {9, 10, 11})
        EXPECT_EQ(lessonsOn(day), 1) << day;
}

} // namespace
} // namespace cadernal::testing
