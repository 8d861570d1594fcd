// Resume tokens: a login carried on to a new connection, and every way a token stops holding.
#include "tests/schoolserver/protocol_client.h"
#include "tests/support/live_school.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace cadernal::testing {
namespace {

// Teacher 101's subjects in school 1, year 1. Only a logged-in session reaches them, and they give
// 2 rows.
const ParamList kTeacherSubjects =
    P({{"pIDEMPRESA", Value(1)}, {"pIDEXERCICIO", Value(1)}, {"pIDPROFESSOR", Value(101)}});

Request OpenToken() {
    // Asks the server for a resume token for school 1, year 1.
    return CallRequest("Abre_Retomada", {Value(1), Value(1)});
}

struct Resume : ::testing::Test {
    LiveSchool live;
    // Declared after `live`, so the server is up before this client connects to its port.
    ProtocolClient teacher{live.port()};

    // Every test starts with teacher 101 logged in on this connection.
    void SetUp() override { ASSERT_TRUE(teacher.logIn(101, FixturePassword(101))); }
    std::string issue(ProtocolClient& client) {
        const Reply r = client.ask(OpenToken());
        EXPECT_EQ(r.kind, ReplyKind::Results) << r.message;
        // A refused request yields an empty token rather than throwing.
        return r.values.empty() ? std::string() : r.values[0].asString();
    }
    // What a connection opened with the token reaches: teacher 101's subjects, or nothing.
    bool resumes(const std::string& token) {
        // Opens a fresh connection carrying the token; the opening reply's resumed flag tells
        // whether the login came with it.
        ProtocolClient client(live.port(), token);
        const Reply subjects = client.ask(OpenRequest("Dsp_MateriaProfessor", kTeacherSubjects));
        // The subjects open must succeed exactly when the opening says resumed; otherwise it must
        // be refused with EAccessError.
        EXPECT_EQ(subjects.kind == ReplyKind::ResultSet, client.opening().resumed) << subjects.message;
        if (subjects.kind == ReplyKind::ResultSet)
            EXPECT_EQ(subjects.result.rows.size(), 2u);
        else
            EXPECT_EQ(subjects.errorClass, "EAccessError");
        return client.opening().resumed;
    }
};

TEST_F(Resume, ATokenCarriesTheLoginOnToANewConnectionUntilRevoked) {
    const std::string token = issue(teacher);
    // 64 characters, all lower-case hexadecimal digits.
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(resumes(token));
    // The same token serves again, so resuming does not use it up.
    EXPECT_TRUE(resumes(token)) << "every lost connection resumes";

    // The resumed session holds the token: it revokes it.
    ProtocolClient resumed(live.port(), token);
    ASSERT_TRUE(resumed.opening().resumed);
    // The first revocation answers true and the second false, since nothing is left to revoke.
    EXPECT_EQ(resumed.ask(CallRequest("Encerra_Retomada", {})).values, std::vector<Value>{Value(true)});
    EXPECT_EQ(resumed.ask(CallRequest("Encerra_Retomada", {})).values, std::vector<Value>{Value(false)});
    EXPECT_FALSE(resumes(token));
}

// Each case makes the token stop holding; the connection opens all the same, without a login.
TEST_F(Resume, ATokenThatNoLongerHoldsOpensAnUnboundSession) {
    const struct {
        const char* name;
        std::function<std::string(Resume&)> token;
    } cases[] = {
        {"never issued", [](Resume&) { return std::string(64, 'a'); }},
        {"not a token", [](Resume&) { return std::string("'; DROP TABLE retomada; --"); }},
        {"revoked",
         [](Resume& t) {
             const std::string token = t.issue(t.teacher);
             t.teacher.ask(CallRequest("Encerra_Retomada", {}));
             return token;
         }},
        {"replaced by the session's next",
         [](Resume& t) {
             const std::string token = t.issue(t.teacher);
             // Issuing again on the same session makes the earlier token stop holding.
             t.issue(t.teacher);
             return token;
         }},
        {"expired",
         [](Resume& t) {
             const std::string token = t.issue(t.teacher);
             // Moves the server's clock one day ahead. The loop releases it after every case, so
             // later cases run at the real time.
             Clock::fix(Clock::now().addDays(1));
             return token;
         }},
        {"issued before a change of password",
         [](Resume& t) {
             const std::string token = t.issue(t.teacher);
             // The password is changed and changed back. The token is still refused, so any change
             // of password ends it, whatever the final password is.
             t.teacher.ask(CallRequest("Altera_Senha", {Value(FixturePassword(101)), Value("nova12")}));
             t.teacher.ask(CallRequest("Altera_Senha", {Value("nova12"), Value(FixturePassword(101))}));
             return token;
         }},
        {"login stamp cleared by the administrator",
         [](Resume& t) {
             const std::string token = t.issue(t.teacher);
             // The administrator's clear answers 1 for the logged teacher; the ClearStamp test
             // shows 0 for a teacher whose stamp was not set.
             EXPECT_EQ(t.live.school().school().clearStamp(101), 1);
             return token;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string token = c.token(*this);
        EXPECT_FALSE(resumes(token));
        Clock::release();
    }
}

TEST_F(Resume, OnlyALoggedTeacherTakesATokenForTheirOwnSchool) {
    ProtocolClient stranger(live.port());
    // A connection that never logged in gets no token.
    EXPECT_EQ(stranger.ask(OpenToken()).errorClass, "EAccessError");
    // A logged-in teacher gets no token for school 2.
    EXPECT_EQ(teacher.ask(CallRequest("Abre_Retomada", {Value(2), Value(1)})).errorClass, "EAccessError");
    EXPECT_EQ(stranger.ask(CallRequest("Encerra_Retomada", {})).errorClass, "EAccessError");
}

TEST(ResumeLog, AcceptedAndRefusedResumptionsAreLoggedNeverTheToken) {
    std::mutex mutex;
    std::string log;
    SchoolOptions options = TestSchool::FastHashing();
    options.log = [&](const std::string& line) {
        // The lock serialises appends to the shared string if the log is called from several
        // threads.
        const std::lock_guard lock(mutex);
        log += line + "\n";
    };
    TestSchool db(true, options);
    const std::string token = db.session()->call("Abre_Retomada", {Value(1), Value(1)}).at(0).asString();
    // A session with its client's address resumes with the token; the address must appear in the
    // accepted line.
    EXPECT_TRUE(db.school().newSession("10.0.0.7")->resume(token));
    EXPECT_FALSE(db.school().newSession("10.0.0.8")->resume(std::string(64, 'b')));
    EXPECT_NE(
        log.find("retomada de sessão aceita: professor 101 (escola 1, exercício 1) a partir de 10.0.0.7"),
        std::string::npos)
        << log;
    EXPECT_NE(
        log.find("retomada de sessão recusada (desconhecida, expirada ou revogada) a partir de 10.0.0.8"),
        std::string::npos)
        << log;
    // The token's own text must never reach the log.
    EXPECT_EQ(log.find(token), std::string::npos);
}

TEST(ClearStamp, LeavesTheTeacherLoggedOutAndRefusesAPersonWhoIsNoTeacher) {
    TestSchool db;
    // A fresh school's clear answers 0 and still leaves the stamp's fields null, with LOGADO 0.
    EXPECT_EQ(db.school().clearStamp(101), 0);
    const ResultSet stamp =
        db.session()->open("Dsp_ProfessorLogadoporProf", P({{"pIDPROFESSOR", Value(101)}}));
    ASSERT_EQ(stamp.rows.size(), 1u);
    EXPECT_EQ(stamp.rows[0][Column(stamp, "LOGADO")], Value(0));
    for (const char* field : {"DATALOGADO", "HORALOGADO", "SERIALHD"})
        EXPECT_TRUE(stamp.rows[0][Column(stamp, field)].isNull()) << field;
    try {
        // 999 is no teacher, so clearing its stamp is refused with ENotFound.
        db.school().clearStamp(999);
        ADD_FAILURE() << "an unknown teacher's stamp cleared";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "ENotFound");
    }
}

} // namespace
} // namespace cadernal::testing
