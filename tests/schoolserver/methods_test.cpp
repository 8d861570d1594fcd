/*
 * Tests the school's server methods through sessions of a TestSchool. They cover the GeradordeID
 * key generator across sessions, threads, a reopen and its last value; the launch stamps and grade
 * deletion of one bimester, and how the school's lock on a bimester (TRAVADO1 in entregue) refuses
 * them; and the answer or refusal of every method TSM declares. The tests that change a bimester's
 * rows first set TRAVADO1 = 0, because the fixture has the 1st bimester of class 10, subject 1
 * locked. The helpers build arguments in two forms: named parameters (kTermOne) for providers
 * opened with open, and positional values (Launch) for call.
 */
#include "schoolserver/core/id_generator.h"
#include "tests/support/test_school.h"

#include "server/catalogue/tsm_methods.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <thread>

namespace cadernal::testing {
namespace {

// Named parameters for class 10, subject 1, 1st bimester, for providers opened by name; the
// bimester travels as the text "1", not as an integer.
const ParamList kTermOne = P({{"pIDEMPRESA", Value(1)},
                              {"pIDEXERCICIO", Value(1)},
                              {"pIDTURMA", Value(10)},
                              {"pIDMATERIA", Value(1)},
                              {"pBIMESTRE", Value("1")}});

// Positional arguments in the order the Grava_Lancado* methods read them: company, exercise,
// class, subject, the launch flag, then the period code. For example, Launch(0, "2") gives {1, 1,
// 10, 1, 0, "2"}.
std::vector<Value> Launch(int lanc, const char* term = "1") {
    return {Value(1), Value(1), Value(10), Value(1), Value(lanc), Value(term)};
}

// Collects one integer column of a provider's rows into a set, so repeated values collapse: {1}
// means every row holds 1, not that there is a single row. A provider with no rows gives an empty
// set. The qualified testing::Column inside finds the field's index in the ResultSet; it does not
// call this helper again.
std::set<int32_t> Column(SessionService& s, const char* provider, const ParamList& params,
                         const char* field) {
    const ResultSet r = s.open(provider, params);
    std::set<int32_t> values;
    for (const Row& row : r.rows)
        values.insert(row[testing::Column(r, field)].asInteger());
    return values;
}

// Ten keys come from two sessions taken in turn and five more after a reopen, and all fifteen must
// differ. The ASSERTs inside take return only from the lambda, so a bad answer stops that one
// take, not the whole test.
TEST(GeradordeID, NeverRepeatsAlsoAcrossSessionsAndARestart) {
    TestSchool db;
    std::set<int32_t> seen;
    const auto take = [&](SessionService& s, const char* name) {
        const std::vector<Value> r = s.call("GeradordeID", {Value(name)});
        ASSERT_EQ(r.size(), 1u);
        ASSERT_EQ(r[0].type(), ValueType::Integer);
        EXPECT_TRUE(seen.insert(r[0].asInteger()).second) << name << " repeated " << r[0].asInteger();
    };
    {
        auto a = db.session();
        auto b = db.session();
        for (int i = 0; i < 5; ++i) {
            take(*a, "CE_PRESENCA");
            take(*b, "CE_PRESENCA");
        }
    }
    // Sessions a and b end with the block above, so the reopen finds no session still open.
    db.reopen();
    auto c = db.session();
    for (int i = 0; i < 5; ++i)
        take(*c, "CE_PRESENCA");
    EXPECT_EQ(seen.size(), 15u);
    // Each name counts on its own, on from where the fixture left it.
    EXPECT_EQ(c->call("GeradordeID", {Value("CE_NOTAS")}), std::vector<Value>{Value(101)});
}

// Each thread writes only its own slot of taken, so the vectors need no lock. 4 × 25 = 100 keys
// are expected; a key that repeats would leave the set smaller than 100.
TEST(GeradordeID, ConcurrentSessionsNeverShareAKey) {
    TestSchool db;
    const int threads = 4, each = 25;
    std::vector<std::vector<int32_t>> taken(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            auto s = db.session();
            for (int i = 0; i < each; ++i)
                taken[static_cast<size_t>(t)].push_back(
                    s->call("GeradordeID", {Value("CE_CONTEUDO")})[0].asInteger());
        });
    for (std::thread& w : workers)
        w.join();
    std::set<int32_t> all;
    for (const auto& ids : taken)
        all.insert(ids.begin(), ids.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(threads * each));
}

// A generator at its last values hands them out and then refuses; a request for more keys than
// it has left takes none of them.
TEST(GeradordeID, AnExhaustedGeneratorRefusesAndTakesNothing) {
    TestSchool db;
    auto storage = db.storage();
    IdGenerator ids(*storage);
    constexpr int32_t kLast = std::numeric_limits<int32_t>::max();
    // The generator is put at kLast − 2, which leaves two values: kLast − 1 and kLast.
    ids.raiseTo("CE_TESTE", kLast - 2);
    // Three keys are asked for with only two left, so the call throws. The next line shows that
    // neither remaining key was consumed.
    EXPECT_THROW(ids.reserve("CE_TESTE", 3), ServerError);
    EXPECT_EQ(ids.next("CE_TESTE"), kLast - 1);
    EXPECT_EQ(ids.reserve("CE_TESTE", 1), kLast);
    // The error is caught, not only expected, so that its message can be checked for "esgotou".
    try {
        ids.next("CE_TESTE");
        FAIL() << "a key past the last";
    } catch (const ServerError& e) {
        EXPECT_NE(std::string(e.what()).find("esgotou"), std::string::npos) << e.what();
    }
}

TEST(GeradordeID, RefusesANameThatIsNotAGeneratorName) {
    TestSchool db;
    auto s = db.session();
    // An empty name, a name with a space and a name with a quote and SQL text are each refused
    // with a ServerError.
    for (const char* name : {"", "CE PRESENCA", "CE_PRESENCA'; DROP TABLE gerador; --"})
        EXPECT_THROW(s->call("GeradordeID", {Value(name)}), ServerError) << name;
}

TEST(LaunchedStamps, SetAndClearLancadoOfTheDistributionAndItsRecords) {
    TestSchool db;
    db.execute("UPDATE entregue SET TRAVADO1 = 0"); // the school has not locked the 1st bimester
    auto s = db.session();
    const ParamList distribution = P({{"pIDEMPRESA", Value(1)},
                                      {"pIDEXERCICIO", Value(1)},
                                      {"pIDTURMA", Value(10)},
                                      {"pBIMESTRE", Value("1")}});
    // Dsp_Presenca also declares pDATAAULA, so it is added here as a Date parameter with an empty
    // value.
    const ParamList presences = [] {
        ParamList p = kTermOne;
        p.push_back(Param{"pDATAAULA", ValueType::Date, Value()});
        return p;
    }();
    // Launching the presences stamps the presence rows and subject 1's distribution row. The
    // assessment marks and subject 2's distribution row keep 0.
    EXPECT_EQ(s->call("Grava_LancadoPresenca", Launch(1)), std::vector<Value>{Value(true)});
    EXPECT_EQ(Column(*s, "Dsp_Presenca", presences, "LANCADO"), std::set<int32_t>{1});
    EXPECT_EQ(Column(*s, "Dsp_NotasAvaliacao", kTermOne, "LANCADO"), std::set<int32_t>{0});
    const ResultSet d = s->open("Dsp_AvaliacaoDistribuidaTurma", distribution);
    EXPECT_EQ(d.rows.at(0).at(testing::Column(d, "LANCADO")), Value(1)); // subject 1
    EXPECT_EQ(d.rows.at(1).at(testing::Column(d, "LANCADO")), Value(0)); // subject 2 untouched

    // Marks are launched by their own method; launching presences did not touch them.
    EXPECT_EQ(s->call("Grava_LancadoNotasAvaliacao", Launch(1)), std::vector<Value>{Value(true)});
    EXPECT_EQ(Column(*s, "Dsp_NotasAvaliacao", kTermOne, "LANCADO"), std::set<int32_t>{1});

    // Flag 0 clears both kinds, and the distribution row returns to 0 with them.
    EXPECT_EQ(s->call("Grava_LancadoPresenca", Launch(0)), std::vector<Value>{Value(true)});
    EXPECT_EQ(s->call("Grava_LancadoNotasAvaliacao", Launch(0)), std::vector<Value>{Value(true)});
    EXPECT_EQ(Column(*s, "Dsp_Presenca", presences, "LANCADO"), std::set<int32_t>{0});
    EXPECT_EQ(Column(*s, "Dsp_NotasAvaliacao", kTermOne, "LANCADO"), std::set<int32_t>{0});
    EXPECT_EQ(Column(*s, "Dsp_AvaliacaoDistribuidaTurma", distribution, "LANCADO"), std::set<int32_t>{0});

    // A period with nothing stored changes no row, and a flag other than 0 or 1 is refused.
    EXPECT_EQ(s->call("Grava_LancadoPresenca", Launch(1, "4")), std::vector<Value>{Value(false)});
    // Launch(2) passes a flag of 2, which is neither 0 nor 1.
    EXPECT_THROW(s->call("Grava_LancadoPresenca", Launch(2)), ServerError);
}

TEST(DeletaNotasMateriaBimestre, DeletesOnlyTheGradesOfThatPeriod) {
    TestSchool db;
    db.execute("UPDATE entregue SET TRAVADO1 = 0"); // the school has not locked the 1st bimester
    auto s = db.session();
    const ParamList grades = P({{"pIDEMPRESA", Value(1)},
                                {"pIDEXERCICIO", Value(1)},
                                {"pIDTURMA", Value(10)},
                                {"pIDMATERIA", Value(1)}});
    // The positional form of kTermOne: company, exercise, class, subject, then bimester "1".
    const std::vector<Value> term = {Value(1), Value(1), Value(10), Value(1), Value("1")};
    EXPECT_EQ(s->call("Deleta_NotasMateriaBimestre", term), std::vector<Value>{Value(true)});
    // Only grade 4 is left for class 10, subject 1, since it belongs to another period. A second
    // delete then finds nothing and answers false.
    EXPECT_EQ(Column(*s, "Dsp_Notas", grades, "ID"), std::set<int32_t>{4});
    EXPECT_EQ(s->call("Deleta_NotasMateriaBimestre", term), std::vector<Value>{Value(false)});
}

// The fixture's delivery record of class 10, subject 1 says the school locked the 1st bimester
// (TRAVADO1 = 1): whatever a client sends, nothing of that bimester's grades, marks or launch
// changes; the 2nd bimester and the period codes no lock covers stay open.
TEST(PeriodLocks, ALockedBimesterIsNeitherDeletedNorLaunchedNorReleased) {
    TestSchool db;
    // The presences are marked launched first, so a refused Launch(0) can be seen to have left
    // them at 1.
    db.execute("UPDATE presenca SET LANCADO = 1 WHERE BIMESTRE = '1'"); // launched before the lock
    auto s = db.session();
    auto term = [](const char* bimestre) {
        return std::vector<Value>{Value(1), Value(1), Value(10), Value(1), Value(bimestre)};
    };
    const struct {
        const char* method;
        std::vector<Value> args;
        bool refused;
    } cases[] = {
        {"Deleta_NotasMateriaBimestre", term("1"), true},  {"Grava_LancadoPresenca", Launch(0), true},
        {"Grava_LancadoNotasAvaliacao", Launch(0), true},  {"Grava_LancadoNotasAvaliacao", Launch(1), true},
        {"Grava_LancadoPresenca", Launch(1, "2"), false},  {"Deleta_NotasMateriaBimestre", term("R"), false},
        {"Deleta_NotasMateriaBimestre", term("2"), false},
    };
    for (const auto& c : cases) {
        // Each failure is labelled with the method and its last argument, the period code.
        SCOPED_TRACE(std::string(c.method) + " " + c.args.back().asString());
        // A call that succeeds must be a case not marked refused. A call that throws must be
        // marked refused, with EAccessError and the lock message naming bimester, class and
        // subject.
        try {
            s->call(c.method, c.args);
            EXPECT_FALSE(c.refused);
        } catch (const ServerError& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_EQ(e.errorClass(), "EAccessError");
            EXPECT_NE(
                std::string(e.what()).find("1º bimestre da turma 10, matéria 1, está travado pela escola"),
                std::string::npos)
                << e.what();
        }
    }
    // The 1st bimester's three grades, its presences still launched, its marks still not.
    const QueryResult stored =
        db.storage()->query("SELECT (SELECT COUNT(*) FROM notas WHERE ID_TURMA = 10 AND ID_MATERIA = 1), "
                            "(SELECT MIN(LANCADO) FROM presenca WHERE BIMESTRE = '1'), "
                            "(SELECT MAX(LANCADO) FROM notas_avaliacao WHERE BIMESTRE = '1')");
    // Three grades remain after the deletes of "R" and "2", all presences of the 1st bimester stay
    // launched (MIN 1), and no mark is launched (MAX 0).
    EXPECT_EQ(stored.rows.at(0), (Row{Value(3), Value(1), Value(0)}));
    // The office's lock is read when the call comes, not when the session logged in.
    db.execute("UPDATE entregue SET TRAVADO1 = 0");
    // The same session that was refused before now deletes, once TRAVADO1 has been cleared.
    EXPECT_EQ(s->call("Deleta_NotasMateriaBimestre", term("1")), std::vector<Value>{Value(true)});
}

TEST(ServerMethods, EchoAndReverseByCharacters) {
    TestSchool db;
    auto s = db.session();
    EXPECT_EQ(s->call("EchoString", {Value("")}), std::vector<Value>{Value("")});
    // Reversal works on characters: reversing bytes would split the two-byte UTF-8 forms of ç and
    // ã.
    EXPECT_EQ(s->call("ReverseString", {Value("ação")}), std::vector<Value>{Value("oãça")});
}

// Called as the proxy calls them, with values of the declared types, every method TSM declares is
// served and answers one value of its declared result type.
TEST(ServerMethods, EveryDeclaredMethodAnswersWithItsDeclaredTypes) {
    // Each argument takes its value from byName by parameter name, or else from byType by declared
    // type. A type missing from byType makes at() throw, which fails the test.
    TestSchool db;
    auto s = db.session();
    // Within teacher 101's class-subjects; other arguments take their type's sample.
    // The 2nd bimester, which the school has not locked.
    const std::map<std::string, Value> byName = {{"fIDTURMA", Value(10)},
                                                 {"fIDPROFESSOR", Value(101)},
                                                 {"fLANC", Value(0)},
                                                 {"fBIMESTRE", Value("2")},
                                                 {"fSENHAATUAL", Value(FixturePassword(101))},
                                                 {"fSENHANOVA", Value("nova12")},
                                                 {"TableName", Value("CE_NOTAS")}};
    const std::map<ValueType, Value> byType = {{ValueType::Integer, Value(1)},
                                               {ValueType::Text, Value("1")},
                                               {ValueType::DateTime, Value(DateTime::fromDate(2026, 3, 2))}};
    for (const MethodInfo& m : TSM::DeclaredMethods()) {
        const std::string name(m.name);
        std::vector<Value> args;
        for (const Param& p : m.args)
            args.push_back(byName.count(p.name) ? byName.at(p.name) : byType.at(p.type));
        const std::vector<Value> answer = s->call(name, args);
        // ASSERT stops at the first method that answers the wrong number of values, naming it.
        ASSERT_EQ(answer.size(), 1u) << name;
        EXPECT_EQ(answer[0].type(), m.result) << name;
    }
}

// Each case names the error class and a piece of the message. They cover an unknown method,
// unsupported ones, an integer sent where TableName is text, a date sent as text, two arguments
// where six are needed, and a null company.
TEST(ServerMethods, RefusedCallsSayWhy) {
    TestSchool db;
    auto s = db.session();
    const struct {
        const char* method;
        std::vector<Value> args;
        const char* errorClass;
        const char* text;
    } cases[] = {
        {"Inexistente", {}, "ENotFound", "TSM.Inexistente"},
        {"Cds_Dados_AlunoCPF", {Value(1), Value(1), Value("123")}, "ENotSupported", "não é suportado"},
        {"Dsp_PessoaGetTableName", {}, "ENotSupported", "não é suportado"},
        {"GeradordeID", {Value(5)}, "EParamError", "TableName"},
        {"Cds_Dados_Presenca",
         {Value(1), Value(1), Value(10), Value(1), Value("1"), Value("02/03/2026")},
         "EParamError",
         "fDATAAULA"},
        {"Grava_LancadoPresenca", {Value(1), Value(1)}, "EParamError", "6 argumento"},
        {"Cds_Dados_ProfessorLogado", {Value()}, "EParamError", "fIDEMPRESA"},
    };
    for (const auto& c : cases) {
        try {
            s->call(c.method, c.args);
            // ADD_FAILURE records the failure and goes on to the remaining cases.
            ADD_FAILURE() << c.method << " accepted";
        } catch (const ServerError& e) {
            EXPECT_EQ(e.errorClass(), c.errorClass) << c.method;
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace cadernal::testing
