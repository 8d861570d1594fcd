// A change of password sent inside an action, over a live server: its slow hashes run before the
// action takes the write lock, and it answers at its own step as it would alone.
#include "schoolserver/net/connection_credentials.h"
#include "schoolserver/net/tcp_server.h"
#include "tests/schoolserver/log_lines.h"
#include "tests/schoolserver/protocol_client.h"
#include "tests/schoolserver/school_rows.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace cadernal::testing {
namespace {

Request MessageInsert(int id, int teacher) {
    return ApplyRequest("Dsp_MensagemProf", Inserts({Message(id, teacher)}));
}

Request ChangePassword(const std::string& current, const std::string& next) {
    return CallRequest("Altera_Senha", {Value(current), Value(next)});
}

Request OpenResume() {
    return CallRequest("Abre_Retomada", {Value(1), Value(1)});
}

// A live school whose every password hash and check first runs what a test arms, and teacher
// 101's connection to it, logged in.
class PasswordChanges : public ::testing::Test {
protected:
    PasswordChanges() : db_(true, Options()) {
        ServerOptions options;
        options.port = 0;
        options.credentialCheck = [](const std::string& user, const std::string& password) {
            return ConnectionCredentials().accepts(user, password);
        };
        server_ = std::make_unique<TcpServer>(options, [this] { return db_.school().newSession(); });
        server_->start();
        teacher_ = std::make_unique<ProtocolClient>(server_->port());
        EXPECT_TRUE(teacher_->logIn(101, FixturePassword(101)));
    }
    ~PasswordChanges() override { server_->stop(); }

    // From now on, `work` runs on the server's thread before each hash and check; empty: nothing.
    void whileHashing(std::function<void()> work) {
        const std::lock_guard lock(mutex_);
        work_ = std::move(work);
    }
    ProtocolClient& teacher() { return *teacher_; }
    ProtocolClient connection() { return ProtocolClient(server_->port()); }
    bool logsIn(const std::string& password) { return connection().logIn(101, password); }
    int64_t count(const std::string& sql) { return db_.storage()->query(sql).rows.at(0).at(0).asInteger(); }
    TestSchool& db() { return db_; }
    LogLines log;

private:
    SchoolOptions Options() {
        SchoolOptions options = TestSchool::FastHashing();
        options.log = log.sink();
        options.beforeHashing = [this] {
            std::function<void()> work;
            {
                const std::lock_guard lock(mutex_);
                work = work_;
            }
            if (work)
                work();
        };
        return options;
    }

    std::mutex mutex_;                        // guards work_
    std::function<void()> work_;              // what runs before each hash
    TestSchool db_;                           // the database behind the server
    std::unique_ptr<TcpServer> server_;       // on 127.0.0.1, a free port
    std::unique_ptr<ProtocolClient> teacher_; // teacher 101, logged in
};

// Another teacher saves while the current password is checked and again while the new one is
// hashed: were the write lock held then, the save would wait on it and fail.
TEST_F(PasswordChanges, InsideAnActionTheyHashWhileAnotherTeachersSaveGoesThrough) {
    ProtocolClient other = connection();
    ASSERT_TRUE(other.logIn(102, FixturePassword(102)));
    std::atomic<int> hashes{0}, saved{0};
    whileHashing([&] {
        const Reply save = other.ask(ActionRequest("", {MessageInsert(900 + hashes++, 102)}));
        EXPECT_EQ(save.kind, ReplyKind::ActionDone) << save.message;
        saved += save.kind == ReplyKind::ActionDone;
    });

    const Reply r =
        teacher().ask(ActionRequest("troca-1", {ChangePassword("abc123", "nova12"), OpenResume()}));
    whileHashing({});
    ASSERT_EQ(r.kind, ReplyKind::ActionDone) << r.message;
    EXPECT_EQ(hashes, 2) << "the current password checked, the new one hashed";
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM mensagem WHERE ID IN (900, 901)"), 2);
    ASSERT_EQ(r.steps.size(), 2u);
    EXPECT_EQ(r.steps[1].values.at(0).asString().size(), 64u) << "a token taken under the new password";
    EXPECT_EQ(count("SELECT COUNT(*) FROM retomada"), 1);
    EXPECT_TRUE(logsIn("nova12"));
}

// Each change answers at its own step as it would alone; a failed action stores nothing of its
// steps, its token or its id.
TEST_F(PasswordChanges, InsideAnActionTheyAnswerAtTheirOwnStep) {
    const struct {
        const char* name;
        std::vector<Request> steps;
        int failedStep; // -1: done
        const char* errorClass;
        const char* mentions;
        const char* password; // what logs in afterwards
    } cases[] = {
        {"wrong current password",
         {MessageInsert(900, 101), ChangePassword("errada", "nova12"), OpenResume()},
         1,
         "EAccessError",
         "Acesso negado: a senha atual não confere; a senha não foi alterada.",
         "abc123"},
        {"new password longer than the login's box",
         {MessageInsert(900, 101), ChangePassword("abc123", "1234567"), OpenResume()},
         1,
         "EUpdateError",
         "no máximo 6",
         "abc123"},
        {"an earlier step fails first",
         {CallRequest("Abre_Retomada", {Value(1), Value(9)}), ChangePassword("errada", "nova12")},
         0,
         "EAccessError",
         "Acesso negado",
         "abc123"},
        {"a change after another, each checked against the one before",
         {ChangePassword("abc123", "nova12"), ChangePassword("nova12", "nova34"), OpenResume()},
         -1,
         "",
         "",
         "nova34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply r = teacher().ask(ActionRequest(c.name, c.steps));
        if (c.failedStep < 0) {
            EXPECT_EQ(r.kind, ReplyKind::ActionDone) << r.message;
        } else {
            ASSERT_EQ(r.kind, ReplyKind::Error);
            EXPECT_EQ(r.failedStep, c.failedStep);
            EXPECT_EQ(r.errorClass, c.errorClass);
            EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
            EXPECT_EQ(count("SELECT COUNT(*) FROM mensagem WHERE ID = 900"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM retomada"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM acao_aplicada"), 0);
        }
        EXPECT_TRUE(logsIn(c.password));
    }
    EXPECT_EQ(log.count("pedido de troca de senha recusado (senha incorreta ou professor desconhecido): "
                        "professor 101"),
              2u)
        << "a wrong current password sent is counted like a wrong login, reached or not";
}

// After a lost answer the client sends the change again: answered from its record, the old
// password is not checked again (it would now be wrong and count against the teacher).
TEST_F(PasswordChanges, OneSentAgainIsAnsweredFromItsRecordWithoutAnotherCheck) {
    const Request action = ActionRequest("troca-2", {ChangePassword("abc123", "nova12")});
    ASSERT_EQ(teacher().ask(action).kind, ReplyKind::ActionDone);
    std::atomic<int> hashes{0};
    whileHashing([&] { ++hashes; });
    const Reply again = teacher().ask(action);
    ASSERT_EQ(again.kind, ReplyKind::ActionDone) << again.message;
    EXPECT_TRUE(again.replayed);
    EXPECT_EQ(hashes, 0);
    EXPECT_EQ(log.count("pedido de troca de senha recusado"), 0u);
    EXPECT_TRUE(logsIn("nova12"));
}

// The administrator sets a password while the teacher's change is being hashed: the change was
// checked against the password replaced meanwhile, so it is refused and the administrator's stays.
TEST_F(PasswordChanges, OneMadeMeanwhileWins) {
    std::atomic<int> hashes{0};
    whileHashing([&] {
        if (++hashes == 2)
            db().school().setPassword(101, "admin1");
    });
    const Reply r = teacher().ask(ActionRequest("troca-3", {ChangePassword("abc123", "nova12")}));
    ASSERT_EQ(r.kind, ReplyKind::Error);
    EXPECT_EQ(r.failedStep, 0);
    EXPECT_EQ(r.errorClass, "EAccessError");
    EXPECT_NE(r.message.find("a senha mudou enquanto a troca era pedida"), std::string::npos) << r.message;
    EXPECT_TRUE(logsIn("admin1"));
    EXPECT_FALSE(logsIn("nova12"));
}

} // namespace
} // namespace cadernal::testing
