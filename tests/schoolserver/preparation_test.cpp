/*
 * Checks the preparation contract of the session service. A method call stores arguments that the
 * next open of its provider uses, so a client can set only part of the parameter list. That open
 * consumes the preparation, and another session never sees it. PreparedOpen follows the client's
 * order: call, fetch the provider's parameter list, overwrite the listed names, open.
 */
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

namespace cadernal::testing {
namespace {

// Arguments in the order school, year, class, subject, term text and lesson date, all in March
// 2026. Only the day varies, so tests can compare one lesson date with another.
std::vector<Value> LessonArgs(int day) {
    return {Value(1), Value(1), Value(10), Value(1), Value("1"), Value(DateTime::fromDate(2026, 3, day))};
}

// The client's order: prepare, fetch the parameter list, set the listed parameters, open.
ResultSet PreparedOpen(SessionService& s, const char* method, const std::vector<Value>& args,
                       const char* provider, const ParamList& set) {
    // The preparation must answer one true value. EXPECT rather than ASSERT lets the open still
    // run, so a refused preparation also shows up as a wrong row count.
    EXPECT_EQ(s.call(method, args), std::vector<Value>{Value(true)});
    // The list comes from the server, so a parameter not named in `set` keeps whatever value the
    // server put there. Names are matched exactly, with case.
    ParamList params = s.parameters(provider);
    for (const Param& wanted : set)
        for (Param& p : params)
            if (p.name == wanted.name)
                p.value = wanted.value;
    return s.open(provider, params);
}

TEST(Preparation, TheOpenThatFollowsUsesThePreparedArguments) {
    TestSchool db;
    auto s = db.session();
    // The client sets only five parameters; the date comes from the preparation.
    const ParamList five = P({{"pIDEMPRESA", Value(1)},
                              {"pIDEXERCICIO", Value(1)},
                              {"pIDTURMA", Value(10)},
                              {"pIDMATERIA", Value(1)},
                              {"pBIMESTRE", Value("1")}});
    // Both opens send the same five parameters, so the row counts (3 for 4 March, 8 for 2 March)
    // can differ only through the prepared date.
    EXPECT_EQ(PreparedOpen(*s, "Cds_Dados_Presenca", LessonArgs(4), "Dsp_Presenca", five).rows.size(), 3u);
    EXPECT_EQ(PreparedOpen(*s, "Cds_Dados_Presenca", LessonArgs(2), "Dsp_Presenca", five).rows.size(), 8u);
    std::vector<Value> term = LessonArgs(2);
    // Dropping the last argument removes the date, leaving the five term-wide arguments.
    term.pop_back();
    // 11 is 3 + 8: the whole term's presences, both lesson dates together.
    EXPECT_EQ(PreparedOpen(*s, "Cds_Dados_PresencaBimestre", term, "Dsp_Presenca", five).rows.size(), 11u);
    EXPECT_EQ(PreparedOpen(*s, "Cds_Dados_Conteudos", LessonArgs(4), "Dsp_Conteudo", five).rows.size(), 1u);
    EXPECT_EQ(PreparedOpen(*s, "Cds_Dados_PresencaData", term, "Dsp_PresencaData", five).rows.size(), 3u);
    // An empty set: every parameter of this open comes from the preparation.
    EXPECT_EQ(PreparedOpen(*s, "Cds_Dados_HorarioProfessor",
                           {Value(1), Value(1), Value(101), Value("VESPERTINO"), Value("V")},
                           "Dsp_ConsultaHorario", {})
                  .rows.size(),
              3u)
        << "the afternoon's entry and the two without a shift letter";
}

TEST(Preparation, IsConsumedByTheOpen) {
    TestSchool db;
    auto s = db.session();
    // The call's answer is not checked here; the open that follows shows whether it prepared.
    s->call("Cds_Dados_ProfessorLogado", {Value(1)});
    const ResultSet logged = s->open("Dsp_ProfessorLogado", {});
    ASSERT_EQ(logged.rows.size(), 1u); // the session's own teacher's stamp only
    EXPECT_EQ(logged.rows[0][Column(logged, "ID_PESSOA")], Value(101));
    EXPECT_EQ(logged.rows[0][Column(logged, "SERIALHD")], Value("FFEE0011"));
    // A second open with no new call must be refused with ENotPrepared, and the message must name
    // the method to call.
    try {
        s->open("Dsp_ProfessorLogado", {});
        FAIL() << "opened without a preparation";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "ENotPrepared");
        EXPECT_NE(std::string(e.what()).find("Cds_Dados_ProfessorLogado"), std::string::npos);
    }
}

TEST(Preparation, ASessionNeverSeesAnothersPreparation) {
    TestSchool db;
    // The first session is teacher 102's; the second is the default teacher's.
    auto first = db.session(102);
    auto second = db.session();
    first->call("Cds_Dados_ProfessorLogadoporProf", {Value(102)});
    second->call("Cds_Dados_ProfessorLogadoporProf", {Value(101)});
    const ResultSet a = first->open("Dsp_ProfessorLogadoporProf", {});
    ASSERT_EQ(a.rows.size(), 1u);
    EXPECT_EQ(a.rows[0][Column(a, "ID_PESSOA")], Value(102));
    // The first session prepared only the per-teacher provider, so opening Dsp_ProfessorLogado
    // still fails.
    EXPECT_THROW(first->open("Dsp_ProfessorLogado", {}), ServerError);
    second->call("Cds_Dados_ProfessorLogado", {Value(1)});
    // The second session's preparation does not reach the first session, which is still refused.
    EXPECT_THROW(first->open("Dsp_ProfessorLogado", {}), ServerError);
    EXPECT_EQ(second->open("Dsp_ProfessorLogado", {}).rows.size(), 1u);
}

} // namespace
} // namespace cadernal::testing
