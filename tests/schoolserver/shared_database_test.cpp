// Several server processes on one database (each its own School): keys, writes and actions stay
// right across them. On PostgreSQL that is how a school grows past one machine.
#include "schoolserver/core/id_generator.h"
#include "schoolserver/core/transaction.h"
#include "tests/schoolserver/protocol_client.h"
#include "tests/schoolserver/school_rows.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <thread>

namespace cadernal::testing {
namespace {

// The small school and a second School over the same database, as a second server process.
struct TwoServers : ::testing::Test {
    TestSchool db;
    std::unique_ptr<School> other = School::open(db.path(), TestSchool::FastHashing());
};

TEST_F(TwoServers, TakingKeysAtOnceNeverHandOutTheSameKey) {
    constexpr int kPerSession = 40;
    std::vector<std::future<std::vector<int32_t>>> takers;
    for (School* school : {&db.school(), other.get(), &db.school(), other.get()})
        takers.push_back(std::async(std::launch::async, [school] {
            auto session = LoggedIn(*school);
            std::vector<int32_t> keys;
            for (int i = 0; i < kPerSession; ++i)
                keys.push_back(session->call("GeradordeID", {Value("CE_PRESENCA")}).at(0).asInteger());
            return keys;
        }));
    std::set<int32_t> distinct;
    for (auto& taker : takers)
        for (int32_t key : taker.get())
            EXPECT_TRUE(distinct.insert(key).second) << "key " << key << " handed out twice";
    EXPECT_EQ(distinct.size(), 4u * kPerSession);
}

// The same action sent to both servers (a client that lost its reply and reconnected through the
// load balancer to the other one): applied by the first, answered from its record by the second.
TEST_F(TwoServers, AnActionAppliedByOneIsReplayedByTheOther) {
    const Request action = ActionRequest(
        "licao-9-3", {ApplyRequest("Dsp_Presenca", Inserts({Presence(-1, DateTime::fromDate(2026, 3, 9))}))});
    const Reply first = LoggedIn(db.school())->serve(action);
    ASSERT_EQ(first.kind, ReplyKind::ActionDone) << first.message;
    EXPECT_FALSE(first.replayed);
    const Reply again = LoggedIn(*other)->serve(action);
    ASSERT_EQ(again.kind, ReplyKind::ActionDone) << again.message;
    EXPECT_TRUE(again.replayed);
    EXPECT_EQ(again.steps.at(0).keys, first.steps.at(0).keys);
    EXPECT_EQ(
        db.storage()->query("SELECT COUNT(*) FROM presenca WHERE DATAAULA LIKE '2026-03-09%'").rows[0][0],
        Value(1));
}

// A write that meets another server's open transaction waits for it and then goes on, after it:
// it never fails half way for the lock. (SQLite's writers wait at most its busy timeout.)
TEST_F(TwoServers, AWriteBehindAnotherServersTransactionWaitsForIt) {
    if (!db.onPostgres())
        GTEST_SKIP() << "PostgreSQL: the waiting write is seen in pg_stat_activity";
    auto holder = db.storage();
    Transaction holding(*holder);
    const int32_t held = IdGenerator(*holder).next("CE_PRESENCA");

    auto waiting = std::async(std::launch::async, [this] {
        return LoggedIn(*other)->call("GeradordeID", {Value("CE_PRESENCA")}).at(0).asInteger();
    });
    const Value holderProcess = holder->query("SELECT pg_backend_pid()").rows[0][0];
    auto watcher = db.storage();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (watcher
               ->query("SELECT COUNT(*) FROM pg_stat_activity WHERE :holder = ANY(pg_blocking_pids(pid))",
                       {{"holder", holderProcess}})
               .rows[0][0] == Value(0)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the second write never waited";
        ASSERT_EQ(waiting.wait_for(std::chrono::milliseconds(5)), std::future_status::timeout)
            << "the second write went past an open write transaction";
    }
    holding.commit();
    EXPECT_EQ(waiting.get(), held + 1);
}

} // namespace
} // namespace cadernal::testing
