// Actions over a live server: their steps stored all together or not at all, applied once per
// teacher and id, and the keys given to rows sent with placeholders.
#include "schoolserver/core/transaction.h"
#include "tests/schoolserver/protocol_client.h"
#include "tests/schoolserver/school_rows.h"
#include "tests/support/live_school.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace cadernal::testing {
namespace {

using Kind = DeltaRow::Kind;

// A presence of teacher 101's class 10 on that day of March 2026 (of class 11: outside the scope).
NamedValues PresenceOn(int id, int month, int day, int classId = 10) {
    return Presence(id, DateTime::fromDate(2026, month, day), classId);
}

// A note of teacher 101 to the office.
Request MessageInsert(int id) {
    return ApplyRequest("Dsp_MensagemProf", Inserts({Message(id)}));
}

Request PresenceInserts(std::vector<NamedValues> rows, int maxErrors = 0) {
    return ApplyRequest("Dsp_Presenca", Inserts(std::move(rows)), maxErrors);
}

Request NextKey() {
    return CallRequest("GeradordeID", {Value("CE_PRESENCA")});
}

// A live school and teacher 101's connection to it, logged in.
struct LiveTeacher : ::testing::Test {
    LiveSchool live;
    ProtocolClient teacher{live.port()};

    void SetUp() override { ASSERT_TRUE(teacher.logIn(101, FixturePassword(101))); }
    ProtocolClient anotherConnection() {
        ProtocolClient client(live.port());
        EXPECT_TRUE(client.logIn(101, FixturePassword(101)));
        return client;
    }
    int64_t count(const std::string& sql) {
        return live.school().storage()->query(sql).rows.at(0).at(0).asInteger();
    }
    // Presences stored in March 2026 after the fixture's lessons.
    int64_t newPresences() {
        return count("SELECT COUNT(*) FROM presenca WHERE DATAAULA BETWEEN '2026-03-05' AND '2026-03-31'");
    }
};

using Actions = LiveTeacher;

TEST_F(Actions, AFailingStepUndoesTheStepsBeforeItAndNamesItself) {
    const struct {
        const char* name;
        std::vector<Request> steps;
        int failedStep;
        const char* errorClass;
        const char* mentions;
    } cases[] = {
        // A delta tolerating every failure alone tolerates none inside an action.
        {"row outside the teacher's classes",
         {MessageInsert(900), PresenceInserts({PresenceOn(-1, 3, 9), PresenceOn(-2, 3, 9, 11)}, -1),
          NextKey()},
         1,
         "EUpdateError",
         "Acesso negado"},
        {"second row of a unique key",
         {MessageInsert(900), PresenceInserts({PresenceOn(-1, 3, 9), PresenceOn(-2, 3, 2)})},
         1,
         "EUpdateError",
         "Já existe um registro"},
        // Where new rows go with the next statement: held, and a later step refused before any.
        {"rows of a unique key before a refused step",
         {PresenceInserts({PresenceOn(-1, 3, 9), PresenceOn(-2, 3, 2)}),
          PresenceInserts({PresenceOn(-3, 3, 10, 11)})},
         0,
         "EUpdateError",
         "Já existe um registro"},
        {"method refused after the rows",
         {MessageInsert(900), PresenceInserts({PresenceOn(-1, 3, 9)}),
          CallRequest("Grava_LancadoPresenca",
                      {Value(1), Value(1), Value(10), Value(1), Value(1), Value("1")})},
         2,
         "EAccessError",
         "travado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply r = teacher.ask(ActionRequest(std::string("falha: ") + c.name, c.steps));
        ASSERT_EQ(r.kind, ReplyKind::Error);
        EXPECT_EQ(r.failedStep, c.failedStep);
        EXPECT_EQ(r.errorClass, c.errorClass);
        EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
        EXPECT_EQ(count("SELECT COUNT(*) FROM mensagem WHERE ID = 900"), 0);
        EXPECT_EQ(newPresences(), 0);
    }
    // The keys the failed actions took went back with them.
    EXPECT_EQ(teacher.ask(NextKey()).values, std::vector<Value>{Value(101)});
}

// A preparation, the open it prepares and the rows written before it, in one action: the reads
// see the action's own writes, and a later step names a new row by its placeholder.
TEST_F(Actions, StepsRunInOrderAndAnswerEachItsOwnReply) {
    const Value day(DateTime::fromDate(2026, 3, 9));
    const Reply r = teacher.ask(ActionRequest(
        "",
        {PresenceInserts({PresenceOn(-1, 3, 9)}),
         ApplyRequest("Dsp_Presenca", Delta{{{Kind::Modify, {{"PRESENTE", Value(2)}}, {{"ID", Value(-1)}}}}}),
         CallRequest("Cds_Dados_Presenca", {Value(1), Value(1), Value(10), Value(1), Value("1"), day}),
         OpenRequest("Dsp_Presenca", {}), NextKey()}));
    ASSERT_EQ(r.kind, ReplyKind::ActionDone) << r.message;
    EXPECT_FALSE(r.replayed);
    ASSERT_EQ(r.steps.size(), 5u);
    EXPECT_EQ(r.steps[0].keys, (std::vector<AssignedKey>{{-1, 101}}));
    EXPECT_TRUE(r.steps[1].errors.empty());
    EXPECT_EQ(r.steps[2].values, std::vector<Value>{Value(true)});
    const ResultSet& lesson = r.steps[3].result;
    ASSERT_EQ(lesson.rows.size(), 1u);
    EXPECT_EQ(lesson.rows[0][Column(lesson, "ID")], Value(101));
    EXPECT_EQ(lesson.rows[0][Column(lesson, "PRESENTE")], Value(2));
    EXPECT_EQ(r.steps[4].values, std::vector<Value>{Value(102)});
    EXPECT_EQ(count("SELECT PRESENTE FROM presenca WHERE ID = 101"), 2);
}

// Reads alone take a snapshot, not the write lock: another writer holding it does not stop them.
TEST_F(Actions, ReadsAloneRunWhileAnotherConnectionHoldsTheWriteLock) {
    auto writer = live.school().storage();
    Transaction holding(*writer);
    writer->execute("UPDATE presenca SET PRESENTE = 3 WHERE ID = 1");
    const Reply r = teacher.ask(ActionRequest(
        "", {CallRequest("Cds_Dados_PresencaBimestre", {Value(1), Value(1), Value(10), Value(1), Value("1")}),
             OpenRequest("Dsp_Presenca", {}), ParamsRequest("Dsp_Presenca")}));
    ASSERT_EQ(r.kind, ReplyKind::ActionDone) << r.message;
    const ResultSet& term = r.steps[1].result;
    ASSERT_EQ(term.rows.size(), 11u);
    for (const Row& row : term.rows)
        if (row[Column(term, "ID")] == Value(1)) {
            EXPECT_EQ(row[Column(term, "PRESENTE")], Value(1)) << "a write not committed is not seen";
        }
}

using ExactlyOnce = LiveTeacher;

TEST_F(ExactlyOnce, AnActionSentAgainGetsItsFirstReplyAndAppliesNothing) {
    const Request action =
        ActionRequest("salva-aula-1", {PresenceInserts({PresenceOn(-1, 3, 9)}), NextKey()});
    const Reply first = teacher.ask(action);
    ASSERT_EQ(first.kind, ReplyKind::ActionDone) << first.message;
    EXPECT_FALSE(first.replayed);

    // As after a lost connection: the same action from the teacher's next one.
    ProtocolClient next = anotherConnection();
    const Reply again = next.ask(action);
    ASSERT_EQ(again.kind, ReplyKind::ActionDone) << again.message;
    EXPECT_TRUE(again.replayed);
    ASSERT_EQ(again.steps.size(), 2u);
    EXPECT_EQ(again.steps[0].keys, first.steps[0].keys);
    EXPECT_EQ(again.steps[1].values, first.steps[1].values);
    EXPECT_EQ(newPresences(), 1);
    EXPECT_EQ(next.ask(NextKey()).values, std::vector<Value>{Value(103)}) << "no key taken by the replay";
}

TEST_F(ExactlyOnce, AFailedActionStoresNothingAndItsIdMayRunAgain) {
    const Reply failed =
        teacher.ask(ActionRequest("salva-aula-2", {PresenceInserts({PresenceOn(-1, 3, 2)})}));
    ASSERT_EQ(failed.kind, ReplyKind::Error);
    EXPECT_EQ(failed.failedStep, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM acao_aplicada"), 0);

    const Reply fixed = teacher.ask(ActionRequest("salva-aula-2", {PresenceInserts({PresenceOn(-1, 3, 9)})}));
    ASSERT_EQ(fixed.kind, ReplyKind::ActionDone) << fixed.message;
    EXPECT_FALSE(fixed.replayed);
    EXPECT_EQ(newPresences(), 1);
}

TEST_F(ExactlyOnce, AnIdNeedsTheTeachersLogin) {
    ProtocolClient stranger(live.port());
    const Reply r = stranger.ask(ActionRequest("x", {ParamsRequest("Dsp_Presenca")}));
    EXPECT_EQ(r.kind, ReplyKind::Error);
    EXPECT_EQ(r.errorClass, "EAccessError");
    EXPECT_EQ(r.failedStep, -1);
    EXPECT_EQ(stranger.ask(ActionRequest("", {ParamsRequest("Dsp_Presenca")})).kind, ReplyKind::ActionDone)
        << "without an id, what the session may do alone it may do in an action";
}

// A half-dead connection and its successor may send the same action at once: one applies it.
TEST_F(ExactlyOnce, TheSameActionOnTwoConnectionsAtOnceIsAppliedOnce) {
    ProtocolClient second = anotherConnection();
    const Request action = ActionRequest("salva-aula-3", {PresenceInserts({PresenceOn(-1, 3, 9)})});
    std::latch start(2);
    Reply replies[2];
    ProtocolClient* clients[2] = {&teacher, &second};
    std::vector<std::thread> senders;
    for (int i = 0; i < 2; ++i)
        senders.emplace_back([&, i] {
            start.arrive_and_wait();
            replies[i] = clients[i]->ask(action);
        });
    for (std::thread& t : senders)
        t.join();
    ASSERT_EQ(replies[0].kind, ReplyKind::ActionDone) << replies[0].message;
    ASSERT_EQ(replies[1].kind, ReplyKind::ActionDone) << replies[1].message;
    EXPECT_NE(replies[0].replayed, replies[1].replayed);
    EXPECT_EQ(newPresences(), 1);
}

TEST(ExactlyOnceRecords, ThoseOlderThanAWeekAreForgottenWhenTheSchoolOpens) {
    TestSchool db;
    const DateTime now = Clock::now();
    auto storage = db.storage();
    for (const auto& [id, age] : {std::pair{"velha", -8}, std::pair{"recente", -6}})
        storage->execute("INSERT INTO acao_aplicada VALUES (101, :id, :reply, :at)",
                         {{"id", Value(id)}, {"reply", Value::blob("x")}, {"at", Value(now.addDays(age))}});
    storage.reset();
    db.reopen();
    const QueryResult kept = db.storage()->query("SELECT ID_ACAO FROM acao_aplicada");
    ASSERT_EQ(kept.rows.size(), 1u);
    EXPECT_EQ(kept.rows[0][0], Value("recente"));
}

using Placeholders = LiveTeacher;

// Rows sent with placeholders get the generator's next keys, in the same transaction as the row;
// a refused row gets none; a positive id is stored as sent.
TEST_F(Placeholders, NewRowsGetFreshKeysOfTheirGeneratorListedInTheReply) {
    const Reply r = teacher.ask(PresenceInserts(
        {PresenceOn(-1, 3, 9), PresenceOn(-2, 3, 10), PresenceOn(-3, 3, 11, 11), PresenceOn(500, 3, 12)},
        -1));
    ASSERT_EQ(r.kind, ReplyKind::Applied) << r.message;
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].row, 2u);
    EXPECT_EQ(r.keys, (std::vector<AssignedKey>{{-1, 101}, {-2, 102}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM presenca WHERE ID IN (101, 102, 500)"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM presenca WHERE ID < 0"), 0);
    // A request of its own is a new unit of work: its -1 is a new row.
    EXPECT_EQ(teacher.ask(PresenceInserts({PresenceOn(-1, 3, 13)})).keys,
              (std::vector<AssignedKey>{{-1, 103}}));
    EXPECT_EQ(teacher.ask(NextKey()).values, std::vector<Value>{Value(104)});
}

// An action's new rows take keys reserved when it starts, before its steps run: each delta's
// rows get the next ones in order, a key asked of the generator meanwhile is another, and a
// failed action gives its keys back. Where new rows go with the next statement, their failure is
// still told by their own step.
TEST_F(Placeholders, AnActionsNewRowsInSeveralDeltasGetDistinctKeysInOrder) {
    const Reply failed = teacher.ask(
        ActionRequest("falha", {PresenceInserts({PresenceOn(-1, 3, 9), PresenceOn(-2, 3, 2)}), NextKey()}));
    ASSERT_EQ(failed.kind, ReplyKind::Error);
    EXPECT_EQ(failed.failedStep, 0);
    EXPECT_NE(failed.message.find("Já existe um registro"), std::string::npos) << failed.message;

    const Reply r = teacher.ask(
        ActionRequest("duas-aulas", {PresenceInserts({PresenceOn(-1, 3, 9), PresenceOn(-2, 3, 10)}),
                                     NextKey(), PresenceInserts({PresenceOn(-3, 3, 11)})}));
    ASSERT_EQ(r.kind, ReplyKind::ActionDone) << r.message;
    ASSERT_EQ(r.steps.size(), 3u);
    EXPECT_EQ(r.steps[0].keys, (std::vector<AssignedKey>{{-1, 101}, {-2, 102}}));
    EXPECT_EQ(r.steps[1].values, std::vector<Value>{Value(104)});
    EXPECT_EQ(r.steps[2].keys, (std::vector<AssignedKey>{{-3, 103}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM presenca WHERE ID IN (101, 102, 103)"), 3);
    EXPECT_EQ(teacher.ask(NextKey()).values, std::vector<Value>{Value(105)});
}

} // namespace
} // namespace cadernal::testing
