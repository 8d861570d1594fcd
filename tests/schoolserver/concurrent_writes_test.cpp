// Many teachers' connections saving at once to one database: every save is stored whole and
// once, none is refused as busy, and no key is handed out twice. The writers of a SQLite file wait
// for their turn in the server process; readers go on beside them.
#include "schoolserver/core/id_generator.h"
#include "schoolserver/core/transaction.h"
#include "schoolserver/core/writer_queue.h"
#include "tests/schoolserver/protocol_client.h"
#include "tests/schoolserver/school_rows.h"
#include "tests/support/live_school.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <set>
#include <thread>

namespace cadernal::testing {
namespace {

constexpr int kRowsPerSave = 45;

// A lesson of class 10 with 45 presences under placeholders, as the attendance screen saves it.
Request LessonSave(const std::string& id, DateTime day) {
    std::vector<NamedValues> rows;
    for (int call = 1; call <= kRowsPerSave; ++call) {
        NamedValues row = Presence(-call, day);
        for (auto& [name, value] : row)
            if (name == "CHAMADA")
                value = Value((call < 10 ? "0" : "") + std::to_string(call));
        rows.push_back(std::move(row));
    }
    return ActionRequest(id, {ApplyRequest("Dsp_Presenca", Inserts(std::move(rows)))});
}

TEST(ConcurrentWrites, EverySaveOfManyConnectionsAtOnceIsStoredOnce) {
    constexpr int kConnections = 30, kSavesEach = 6; // 31 of the 32 connections one address may hold
    LiveSchool live;
    ProtocolClient first(live.port());
    ASSERT_TRUE(first.logIn(101, FixturePassword(101)));
    const std::string token =
        first.ask(CallRequest("Abre_Retomada", {Value(1), Value(1)})).values.at(0).asString();

    // Opened one after another: many strangers of one address at once would meet its limit.
    std::vector<std::unique_ptr<ProtocolClient>> clients;
    for (int t = 0; t < kConnections; ++t) {
        clients.push_back(std::make_unique<ProtocolClient>(live.port(), token));
        ASSERT_TRUE(clients.back()->opening().resumed);
    }
    std::latch ready(kConnections);
    std::vector<std::future<std::vector<Reply>>> teachers;
    for (int t = 0; t < kConnections; ++t)
        teachers.push_back(std::async(std::launch::async, [&, t] {
            ready.arrive_and_wait();
            std::vector<Reply> replies;
            for (int k = 0; k < kSavesEach; ++k)
                replies.push_back(clients[static_cast<size_t>(t)]->ask(
                    LessonSave("aula-" + std::to_string(t) + "-" + std::to_string(k),
                               DateTime::fromDate(2027, 1, 1).addDays(t * kSavesEach + k))));
            return replies;
        }));
    // A reader beside the writers is answered too.
    const Reply read = first.ask(OpenRequest("Dsp_Exercicio", {}));
    EXPECT_EQ(read.kind, ReplyKind::ResultSet) << read.message;

    std::set<int32_t> keys;
    for (auto& teacher : teachers)
        for (const Reply& reply : teacher.get()) {
            ASSERT_EQ(reply.kind, ReplyKind::ActionDone) << reply.message;
            ASSERT_EQ(reply.steps.at(0).keys.size(), size_t(kRowsPerSave));
            for (const AssignedKey& key : reply.steps[0].keys)
                EXPECT_TRUE(keys.insert(key.key).second) << "key " << key.key << " handed out twice";
        }
    EXPECT_EQ(keys.size(), size_t(kConnections * kSavesEach * kRowsPerSave));
    EXPECT_EQ(live.school()
                  .storage()
                  ->query("SELECT COUNT(*) FROM presenca WHERE DATAAULA >= '2027-01-01'")
                  .rows[0][0],
              Value(kConnections * kSavesEach * kRowsPerSave));
}

// A write behind another's open write transaction waits for it, however long, and then goes on
// after it, instead of being refused when SQLite's lock stays taken.
TEST(ConcurrentWrites, AWriteWaitsForItsTurnBehindAnOpenWriteTransaction) {
    TestSchool db;
    if (db.onPostgres())
        GTEST_SKIP()
            << "SQLite's writers of one process; PostgreSQL's wait on its lock (shared_database_test)";
    auto holder = db.storage();
    Transaction holding(*holder);
    const int32_t held = IdGenerator(*holder).next("CE_PRESENCA");

    auto waiting = std::async(std::launch::async, [&db] {
        auto other = db.storage();
        return IdGenerator(*other).next("CE_PRESENCA");
    });
    const std::shared_ptr<WriterQueue> writers = WriterQueue::of(db.path());
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         writers->waiting() == 0; std::this_thread::yield())
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the second write never queued";
    ASSERT_EQ(waiting.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
        << "the second write went past an open write transaction";
    holding.commit();
    EXPECT_EQ(waiting.get(), held + 1);
}

} // namespace
} // namespace cadernal::testing
