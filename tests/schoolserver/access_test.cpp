// What a session may reach before and after its teacher's password check, and how the
// school keeps and checks passwords.
#include "server/catalogue/catalogue.h"
#include "tests/schoolserver/log_lines.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

namespace cadernal::testing {
namespace {

using Kind = DeltaRow::Kind;
using Action = std::function<void(SessionService&)>;

// Parameters for one class-subject in school 1, year 1, bimester "1". Only the class and subject
// vary, so the same provider can be aimed inside or outside a teacher's scope.
ParamList Term(int classId, int subject) {
    return P({{"pIDEMPRESA", Value(1)},
              {"pIDEXERCICIO", Value(1)},
              {"pIDTURMA", Value(classId)},
              {"pIDMATERIA", Value(subject)},
              {"pBIMESTRE", Value("1")}});
}

// Only school and year, for providers that are scoped by school rather than by class.
ParamList SchoolYear(int school, int year) {
    return P({{"pIDEMPRESA", Value(school)}, {"pIDEXERCICIO", Value(year)}});
}

// The provider name and parameters are captured by value, so each action can be stored in a list
// and run later on any session.
Action Open(const char* provider, ParamList params) {
    return [provider, params](SessionService& s) { s.open(provider, params); };
}

Action Call(const char* method, std::vector<Value> args) {
    return [method, args](SessionService& s) { s.call(method, args); };
}

// A one-row delta; a refused row raises its message as the open and call refusals do.
Action Apply(const char* provider, DeltaRow row) {
    return [provider, row](SessionService& s) {
        // applyUpdates reports refused rows in a list instead of throwing. The first one is turned
        // into a ServerError so Refused can judge writes the same way as opens and calls.
        const auto errors = s.applyUpdates(provider, Delta{{row}}, 0);
        // A message beginning with "Acesso negado" counts as an access refusal. Any other message
        // becomes EUpdateError, which Refused then reports as a failure.
        if (!errors.empty())
            throw ServerError(errors[0].message.find("Acesso negado") == 0 ? "EAccessError" : "EUpdateError",
                              errors[0].message);
    };
}

// Whether the action was refused for access; any other failure fails the test.
bool Refused(SessionService& s, const Action& action) {
    // A ServerError of the wrong class still returns true after recording its failure, so the
    // caller's own expectation is checked as well. Exceptions of other types escape and fail the
    // test.
    try {
        action(s);
        return false;
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "EAccessError") << e.what();
        return true;
    }
}

// The login's password check returns one row only for the right password. A wrong password, an
// unknown teacher and a locked pair all get an empty result.
ResultSet CheckPassword(SessionService& s, int teacher, const std::string& password) {
    return s.open("Dsp_SenhaProfConsulta",
                  P({{"pIDPROFESSOR", Value(teacher)}, {"pSENHA", Value(password)}}));
}

// A session that has not checked a password may use only the login providers.
TEST(Access, BeforeThePasswordCheckOnlyTheLoginIsServed) {
    TestSchool db;
    auto s = db.anonymousSession();
    // Reads, a write, key generation, a launch and a school-scoped read are all refused.
    const std::vector<std::pair<const char*, Action>> refused = {
        {"marks", Open("Dsp_NotasAvaliacao", Term(10, 1))},
        {"attendance", Open("Dsp_Presenca", Term(10, 1))},
        {"attendance written", Apply("Dsp_Presenca", {Kind::Delete, {}, {{"ID", Value(1)}}})},
        {"key generator", Call("GeradordeID", {Value("CE_PRESENCA")})},
        {"launch",
         Call("Grava_LancadoPresenca", {Value(1), Value(1), Value(10), Value(1), Value(1), Value("1")})},
        {"concepts", Open("Dsp_Conceitos", SchoolYear(1, 1))},
    };
    for (const auto& [name, action] : refused)
        EXPECT_TRUE(Refused(*s, action)) << name;

    // Teachers 101 and 102 are stamped logged in: a stranger learns nothing of them.
    s->call("Cds_Dados_ProfessorLogado", {Value(1)});
    // Even after the stamps are prepared, an unchecked session sees none of them.
    EXPECT_TRUE(s->open("Dsp_ProfessorLogado", {}).rows.empty());
    // A wrong password leaves the session unchecked, which the refused attendance read confirms.
    EXPECT_TRUE(CheckPassword(*s, 101, "xyz789").rows.empty());
    EXPECT_TRUE(Refused(*s, Open("Dsp_Presenca", Term(10, 1))));

    const ResultSet me = CheckPassword(*s, 101, "abc123");
    ASSERT_EQ(me.rows.size(), 1u);
    // The row confirms the login but never carries the stored password.
    EXPECT_TRUE(me.rows[0][Column(me, "SENHA")].isNull());
    EXPECT_FALSE(s->open("Dsp_Presenca", Term(10, 1)).rows.empty());
    // The login's check of a stamp elsewhere reads the checked teacher's stamp, nobody else's.
    s->call("Cds_Dados_ProfessorLogado", {Value(1)});
    // After the check, the stamp list holds exactly one row, the logged-in teacher's own.
    const ResultSet stamps = s->open("Dsp_ProfessorLogado", {});
    ASSERT_EQ(stamps.rows.size(), 1u);
    EXPECT_EQ(stamps.rows[0][Column(stamps, "ID_PESSOA")], Value(101));
}

// One scope probe: allowed is the outcome the test expects for teacher 101.
struct ScopeCase {
    const char* name;
    Action action;
    bool allowed;
};

// Teacher 101 teaches class 10 subject 1 and class 11 subject 2 of school 1; teacher 102
// teaches class 10 subject 2.
TEST(Access, ALoggedTeacherReachesOnlyTheirSchoolClassesAndSubjects) {
    TestSchool db;
    // Row 1 is teacher 101's own attendance, so changing PRESENTE is in scope. Moving the same row
    // to subject 2 would hand it to teacher 102.
    const DeltaRow ownAttendance{Kind::Modify, {{"PRESENTE", Value(0)}}, {{"ID", Value(1)}}};
    const DeltaRow attendanceMovedAway{Kind::Modify, {{"ID_MATERIA", Value(2)}}, {{"ID", Value(1)}}};
    // A complete new row in class 10, subject 2, which belongs to teacher 102; every field is
    // valid, so only the scope check can refuse it.
    const DeltaRow othersAttendance{Kind::Insert,
                                    {{"ID", Value(900)},
                                     {"ID_EMPRESA", Value(1)},
                                     {"ID_EXERCICIO", Value(1)},
                                     {"ID_TURMA", Value(10)},
                                     {"ID_MATERIA", Value(2)},
                                     {"ID_ALUNO", Value(1)},
                                     {"CHAMADA", Value("01")},
                                     {"BIMESTRE", Value("1")},
                                     {"DATAAULA", Value::date(DateTime::fromDate(2026, 3, 9))},
                                     {"PRESENTE", Value(1)},
                                     {"FECHADO", Value(0)},
                                     {"LANCADO", Value(0)},
                                     {"GERMINADA", Value(1)},
                                     {"STATUS", Value(0)}},
                                    {}};
    const std::vector<ScopeCase> cases = {
        {"own class-subject's attendance", Open("Dsp_Presenca", Term(10, 1)), true},
        {"own second class-subject's marks", Open("Dsp_NotasAvaliacao", Term(11, 2)), true},
        {"another teacher's subject in an own class", Open("Dsp_Presenca", Term(10, 2)), false},
        {"a subject nobody gave the teacher", Open("Dsp_NotasAvaliacao", Term(11, 1)), false},
        {"an own class's students",
         Open("Dsp_EnturmacaoAluno",
              P({{"pIDEMPRESA", Value(1)}, {"pIDEXERCICIO", Value(1)}, {"pIDTURMA", Value(10)}})),
         true},
        {"an unknown class's students",
         Open("Dsp_EnturmacaoAluno",
              P({{"pIDEMPRESA", Value(1)}, {"pIDEXERCICIO", Value(1)}, {"pIDTURMA", Value(12)}})),
         false},
        {"own school's concepts", Open("Dsp_Conceitos", SchoolYear(1, 1)), true},
        {"another school's concepts", Open("Dsp_Conceitos", SchoolYear(2, 1)), false},
        {"another school's configuration", Open("Dsp_Configuracao", SchoolYear(2, 3)), false},
        {"another school's year",
         Open("Dsp_Exercicio", P({{"pIDEMPRESA", Value(2)}, {"pANO", Value("2026")}})), false},
        {"own password row", Open("Dsp_Senha", P({{"pIDPROFESSOR", Value(101)}})), true},
        {"another teacher's password row", Open("Dsp_Senha", P({{"pIDPROFESSOR", Value(102)}})), false},
        {"another teacher's messages",
         Open("Dsp_MensagemProf",
              P({{"pIDEMPRESA", Value(1)}, {"pIDPROFESSOR", Value(102)}, {"pANO", Value("2026")}})),
         false},
        {"another teacher's subjects",
         Open("Dsp_MateriaProfessor",
              P({{"pIDEMPRESA", Value(1)}, {"pIDEXERCICIO", Value(1)}, {"pIDPROFESSOR", Value(102)}})),
         false},
        {"another teacher's missing records",
         Open("Dsp_Pendencias",
              P({{"pIDEMPRESA", Value(1)}, {"pIDEXERCICIO", Value(1)}, {"pIDPROFESSOR", Value(102)}})),
         false},
        {"own launch",
         Call("Grava_LancadoPresenca", {Value(1), Value(1), Value(10), Value(1), Value(0), Value("2")}),
         true},
        {"another teacher's launch",
         Call("Grava_LancadoPresenca", {Value(1), Value(1), Value(10), Value(2), Value(1), Value("1")}),
         false},
        {"another teacher's grades deleted",
         Call("Deleta_NotasMateriaBimestre", {Value(1), Value(1), Value(10), Value(2), Value("1")}), false},
        {"another teacher's timetable",
         Call("Cds_Dados_HorarioProfessor", {Value(1), Value(1), Value(102), Value("MATUTINO"), Value("M")}),
         false},
        {"another teacher's stamp prepared", Call("Cds_Dados_ProfessorLogadoporProf", {Value(102)}), false},
        {"a key after the login", Call("GeradordeID", {Value("CE_PRESENCA")}), true},
        {"own attendance written", Apply("Dsp_Presenca", ownAttendance), true},
        {"own attendance moved to another teacher's subject", Apply("Dsp_Presenca", attendanceMovedAway),
         false},
        {"attendance inserted in another teacher's subject", Apply("Dsp_Presenca", othersAttendance), false},
        {"another teacher's lessons record",
         Apply("Dsp_Aulas", {Kind::Modify, {{"AULASDADAS1", Value(9)}}, {{"ID", Value(2)}}}), false},
        {"another teacher's lessons record deleted",
         Apply("Dsp_Aulas", {Kind::Delete, {}, {{"ID", Value(2)}}}), false},
        {"own stamp",
         Apply("Dsp_ProfessorLogadoporProf", {Kind::Modify, {{"LOGADO", Value(0)}}, {{"ID", Value(1)}}}),
         true},
        {"another teacher's stamp",
         Apply("Dsp_ProfessorLogadoporProf", {Kind::Modify, {{"LOGADO", Value(0)}}, {{"ID", Value(2)}}}),
         false},
        {"another teacher's password",
         Apply("Dsp_Senha", {Kind::Modify, {{"SENHA", Value("abc")}}, {{"ID", Value(2)}}}), false},
    };
    for (const ScopeCase& c : cases) {
        // Each case gets a new session so that one refusal or write cannot change the state the
        // next case sees.
        auto s = db.session(101);
        EXPECT_EQ(Refused(*s, c.action), !c.allowed) << c.name;
    }
    // Storage is read directly, outside any session's scope, to prove the refused writes stored
    // nothing: no attendance in class 10, subject 2, lessons record 2 still at 0, and stamp row 2
    // still at 1.
    const QueryResult stored = db.storage()->query(
        "SELECT (SELECT COUNT(*) FROM presenca WHERE ID_TURMA = 10 AND ID_MATERIA = 2), (SELECT AULASDADAS1 "
        "FROM aulas WHERE ID = 2), "
        "(SELECT LOGADO FROM professor WHERE ID = 2)");
    EXPECT_EQ(stored.rows.at(0), (Row{Value(0), Value(0), Value(1)}));
}

TEST(Access, EveryProviderOutsideTheLoginNamesWhoseDataItServes) {
    TestSchool db;
    auto s = db.session(101);
    // Every dataset the client declares is tried, except the two that serve the login itself.
    for (const RemoteDataset& d : RemoteDatasets()) {
        if (d.provider == "Dsp_ProfessorLogado" || d.provider == "Dsp_SenhaProfConsulta")
            continue;
        ParamList outside = d.params;
        for (Param& p : outside)
            p.value = p.type == ValueType::Integer ? Value(999) : Value();
        EXPECT_TRUE(Refused(*s, Open(d.provider.c_str(), outside))) << d.provider;
    }
}

std::string FileBytes(const std::string& path) {
    // Opened in binary so the bytes are searched exactly as they are stored.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Passwords, StoredAsSaltedHashesNeverInClear) {
    TestSchool db;
    // Teacher 102 gets the same password that 101 already has, so equal hashes would show there is
    // no salt.
    db.school().setPassword(102, "abc123");
    auto storage = db.storage();
    const QueryResult r =
        storage->query("SELECT SENHA FROM senha WHERE ID_PESSOA IN (101, 102) ORDER BY ID_PESSOA");
    ASSERT_EQ(r.rows.size(), 2u);
    for (const Row& row : r.rows)
        EXPECT_EQ(row[0].asString().rfind("$argon2id$", 0), 0u) << row[0].asString();
    EXPECT_NE(r.rows[0][0], r.rows[1][0]) << "the same password must not give the same hash";
    // The storage handle is released before the school reopens its database.
    storage.reset();
    db.reopen();
    // The SQLite file is read byte by byte; PostgreSQL keeps its files away from the tests.
    if (db.onPostgres())
        return;
    // The main file and its write-ahead log are both searched for each password in clear text.
    for (const char* suffix : {"", "-wal"})
        for (const char* password : {"abc123", "xyz789", "qwe456"})
            EXPECT_EQ(FileBytes(db.path() + suffix).find(password), std::string::npos)
                << suffix << " " << password;
}

// The password changes only through TSM.Altera_Senha, which checks the current one; a row of
// Dsp_Senha that names SENHA is refused and stores nothing.
TEST(Passwords, ChangedOnlyByTheMethodThatChecksTheCurrentOne) {
    TestSchool db;
    auto s = db.session(101);
    // Returns the first refusal message, or an empty string when the row was accepted.
    const auto written = [&](DeltaRow row) {
        const auto errors = s->applyUpdates("Dsp_Senha", Delta{{std::move(row)}}, -1);
        return errors.empty() ? std::string() : errors[0].message;
    };
    // A new value, a null and an inserted row that names SENHA are each refused with the same
    // message.
    for (const DeltaRow& row :
         {DeltaRow{Kind::Modify, {{"SENHA", Value("nova12")}}, {{"ID", Value(1)}}},
          DeltaRow{Kind::Modify, {{"SENHA", Value()}}, {{"ID", Value(1)}}},
          DeltaRow{
              Kind::Insert, {{"ID", Value(9)}, {"ID_PESSOA", Value(101)}, {"SENHA", Value("nova12")}}, {}}})
        EXPECT_NE(written(row).find("A senha não é gravada por Dsp_Senha"), std::string::npos);
    // A second, anonymous session checks what is now stored.
    auto other = db.anonymousSession();
    EXPECT_TRUE(CheckPassword(*other, 101, "nova12").rows.empty());
    EXPECT_EQ(CheckPassword(*other, 101, "abc123").rows.size(), 1u);

    // The cases run in order on one session: the fourth changes the password, so the fifth fails
    // when it uses the old one as current.
    const struct {
        const char* name;
        std::string current, next;
        const char* errorClass; // empty: changed
        const char* text;
    } cases[] = {
        {"wrong current password", "errada", "nova12", "EAccessError", "a senha atual não confere"},
        {"empty new password", "abc123", "", "EUpdateError", "não pode ficar em branco"},
        {"new password longer than the login's box", "abc123", "1234567", "EUpdateError", "no máximo 6"},
        {"right current password", "abc123", "nova12", "", ""},
        {"the old one is no longer current", "abc123", "outra1", "EAccessError", "a senha atual não confere"},
    };
    for (const auto& c : cases) {
        try {
            // A successful change answers a single true. EXPECT_STREQ then fails any case that
            // expected an error.
            EXPECT_EQ(s->call("Altera_Senha", {Value(c.current), Value(c.next)}),
                      std::vector<Value>{Value(true)});
            EXPECT_STREQ(c.errorClass, "") << c.name;
        } catch (const ServerError& e) {
            EXPECT_EQ(e.errorClass(), c.errorClass) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << c.name << ": " << e.what();
        }
    }
    EXPECT_TRUE(CheckPassword(*other, 101, "abc123").rows.empty());
    EXPECT_EQ(CheckPassword(*other, 101, "nova12").rows.size(), 1u);
    // The session's own teacher only: another's password is untouched.
    EXPECT_EQ(CheckPassword(*other, 102, "xyz789").rows.size(), 1u);
}

// The administrator sets a password for an existing person. An unknown id, an empty password and
// one of seven characters are each refused.
TEST(Passwords, TheAdministratorSetsOneForAKnownPersonOnly) {
    TestSchool db;
    db.school().setPassword(103, "nova");
    EXPECT_EQ(CheckPassword(*db.anonymousSession(), 103, "nova").rows.size(), 1u);
    EXPECT_THROW(db.school().setPassword(999, "nova"), ServerError);
    EXPECT_THROW(db.school().setPassword(103, ""), ServerError);
    EXPECT_THROW(db.school().setPassword(103, "1234567"), ServerError);
}

// With two free failures and a 10 s first lock, the third wrong attempt locks teacher 101 until
// t=10. At t=11 another wrong attempt starts a 20 s lock that lasts until t=31. At t=22 the login
// is still locked, and at t=32 it succeeds.
TEST(Passwords, RepeatedWrongPasswordsLockTheTeacherForAGrowingWhile) {
    auto now = ThrottlePolicy::Clock::now();
    SchoolOptions options = TestSchool::FastHashing();
    options.throttle.freeFailures = 2;
    options.throttle.firstLock = std::chrono::seconds(10);
    // The throttle reads time through this lambda, which holds now by reference, so the test
    // advances time by adding to now.
    options.throttle.now = [&now] { return now; };
    TestSchool db(true, options);
    auto s = db.anonymousSession();
    const auto logsIn = [&](int teacher) {
        return CheckPassword(*s, teacher, FixturePassword(teacher)).rows.size() == 1;
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(CheckPassword(*s, 101, "errada").rows.empty());
    EXPECT_FALSE(logsIn(101)) << "locked: answered as a wrong password";
    EXPECT_TRUE(logsIn(102)) << "another teacher is not locked";
    now += std::chrono::seconds(11);
    EXPECT_TRUE(CheckPassword(*s, 101, "errada").rows.empty());
    now += std::chrono::seconds(11);
    EXPECT_FALSE(logsIn(101)) << "the second lock lasts twice as long";
    now += std::chrono::seconds(10);
    EXPECT_TRUE(logsIn(101));
    EXPECT_TRUE(CheckPassword(*s, 101, "errada").rows.empty());
    // After the successful login, one wrong attempt is again only a free failure.
    EXPECT_TRUE(logsIn(101)) << "a login clears the count";
}

// Three free failures and a first lock of 10 minutes, which the log prints as 600000 ms; every log
// line goes to the captured lines.
SchoolOptions LongLocks(LogLines& log) {
    SchoolOptions options = TestSchool::FastHashing();
    options.throttle.freeFailures = 3;
    options.throttle.firstLock = std::chrono::minutes(10);
    options.log = log.sink();
    return options;
}

// The lock is kept per pair of teacher and address. A stranger who guesses locks only their own
// address, while the teacher logs in from another.
TEST(Passwords, AStrangersWrongPasswordsLockOnlyTheirOwnAddress) {
    LogLines log;
    TestSchool db(true, LongLocks(log));
    auto stranger = db.school().newSession("203.0.113.9");
    // Three of the four wrong guesses are free and the fourth starts the lock, so the stranger's
    // right password is then refused.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CheckPassword(*stranger, 101, "zzz999").rows.empty());
    EXPECT_TRUE(CheckPassword(*stranger, 101, "abc123").rows.empty()) << "the guessing address is locked";
    auto teacher = db.school().newSession("198.51.100.4");
    EXPECT_EQ(CheckPassword(*teacher, 101, "abc123").rows.size(), 1u) << "the teacher's own address is not";
    EXPECT_EQ(
        log.count("login recusado (senha incorreta ou professor desconhecido): professor 101 a partir de "
                  "203.0.113.9"),
        4u);
    EXPECT_EQ(log.count("login bloqueado por 600000 ms: professor 101 a partir de 203.0.113.9"), 1u);
    EXPECT_EQ(log.count("login recusado (bloqueado): professor 101 a partir de 203.0.113.9"), 1u);
    EXPECT_EQ(log.count("login aceito: professor 101 a partir de 198.51.100.4"), 1u);
    // Neither the guessed nor the real password appears in any log line.
    EXPECT_EQ(log.count("zzz999") + log.count("abc123"), 0u) << "a password never reaches the log";
}

// A wrong current password given to Altera_Senha counts against the same pair as a failed login.
// With two free failures, the third wrong guess starts the lock.
TEST(Passwords, AChangeWithAWrongCurrentPasswordCountsAsAWrongLogin) {
    LogLines log;
    SchoolOptions options = TestSchool::FastHashing();
    options.throttle.freeFailures = 2;
    options.throttle.firstLock = std::chrono::minutes(10);
    options.log = log.sink();
    TestSchool db(true, options);
    // The second argument labels the session, and every log line of this session begins with that
    // label.
    auto s = db.school().newSession("203.0.113.9", "sessão=7 cliente=203.0.113.9:40000");
    ASSERT_EQ(CheckPassword(*s, 101, "abc123").rows.size(), 1u);
    for (int i = 0; i < 3; ++i)
        EXPECT_THROW(s->call("Altera_Senha", {Value("chute" + std::to_string(i)), Value("nova12")}),
                     ServerError);
    EXPECT_THROW(s->call("Altera_Senha", {Value("abc123"), Value("nova12")}), ServerError)
        << "locked: the right password is answered as a wrong one";
    // The lock started by the change requests also blocks the login from that address.
    EXPECT_TRUE(CheckPassword(*s, 101, "abc123").rows.empty()) << "the login from that address is locked too";
    EXPECT_EQ(CheckPassword(*db.school().newSession("198.51.100.4"), 101, "abc123").rows.size(), 1u)
        << "the password did not change";
    EXPECT_EQ(log.count("pedido de troca de senha recusado (senha incorreta ou professor desconhecido): "
                        "professor 101 a partir de 203.0.113.9"),
              3u);
    EXPECT_EQ(log.count("pedido de troca de senha recusado (bloqueado)"), 1u);
    EXPECT_EQ(log.count("login bloqueado por 600000 ms: professor 101 a partir de 203.0.113.9"), 1u);
    EXPECT_EQ(log.count("chute") + log.count("nova12"), 0u) << "a password never reaches the log";
    // Each line names the session and, once it has logged in, its teacher; the other session's
    // lines name their client only.
    EXPECT_EQ(log.count("sessão=7 cliente=203.0.113.9:40000 login aceito"), 1u);
    // All four refused changes come after the login, so each of their lines names the teacher as
    // well.
    EXPECT_EQ(log.count("sessão=7 cliente=203.0.113.9:40000 professor=101 pedido de troca de senha recusado"),
              4u);
    EXPECT_EQ(log.count("cliente=198.51.100.4 login aceito"), 1u);
}

// Twenty-four sessions from one address send the same wrong guess at once. The lock must be taken
// before the slow hashing, or every guess would be checked.
TEST(Passwords, GuessesSentInParallelMeetTheLockBeforeTheirHashing) {
    LogLines log;
    TestSchool db(true, LongLocks(log));
    constexpr int guesses = 24;
    std::vector<std::unique_ptr<SessionService>> sessions;
    for (int i = 0; i < guesses; ++i)
        sessions.push_back(db.school().newSession("203.0.113.9"));
    std::vector<std::thread> threads;
    for (auto& s : sessions)
        threads.emplace_back([&s] { EXPECT_TRUE(CheckPassword(*s, 102, "zzz999").rows.empty()); });
    for (auto& t : threads)
        t.join();
    // Three free failures and the one that starts the lock are checked; the rest never are.
    EXPECT_EQ(log.count("(senha incorreta ou professor desconhecido)"), 4u);
    EXPECT_EQ(log.count("login recusado (bloqueado)"), guesses - 4u);
}

// With no free failures and a one-hour lock, any pair still remembered stays refused, so allowed
// shows whether the throttle has forgotten a pair.
TEST(LoginThrottle, RemembersABoundedNumberOfPairsForgettingTheLeastRecentFirst) {
    ThrottlePolicy policy;
    policy.freeFailures = 0;
    policy.firstLock = std::chrono::hours(1);
    policy.maxTracked = 100;
    LoginThrottle throttle(policy);
    EXPECT_TRUE(throttle.begin(101, "10.0.0.1").allowed);
    for (int id = 1; id <= 1000; ++id) {
        // Each of the 1000 ids is a new pair, so the table keeps evicting its least recent entry.
        throttle.begin(100000 + id, "10.0.0.2"); // ids that are no teacher count as well
        // Teacher 101's pair is touched again every 50 new pairs, fewer than the 100 it can hold,
        // so it is never the least recent one when an entry is dropped.
        if (id % 50 == 0) {
            EXPECT_FALSE(throttle.begin(101, "10.0.0.1").allowed) << "a pair tried again stays remembered";
        }
    }
    // The table stays at its maximum of 100 pairs however many are tried.
    EXPECT_EQ(throttle.tracked(), 100u);
    // Id 100001 was among the first pairs and has long been evicted, so it begins as if new and is
    // allowed.
    EXPECT_TRUE(throttle.begin(100001, "10.0.0.2").allowed) << "the least recent pair was forgotten";
}

} // namespace
} // namespace cadernal::testing
