/*
 * Tests the demo school that initDemo builds in a fresh database while the clock is fixed to 15
 * December 2026. SetUp builds the school and logs teacher 101 in. Tests then read it in two ways:
 * through sessions, where params fills each remote dataset's parameters with the demo's ids and
 * open keeps one lazily made session per teacher, or through storage with plain SQL that counts
 * rows in particular states. TearDown releases the clock so that later tests see the real time.
 */
#include "server/catalogue/catalogue.h"
#include "tests/schoolserver/protocol_requests.h"
#include "tests/schoolserver/school_rows.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace cadernal::testing {
namespace {

// The demo logins as the README gives them: passwords that fit the login's box of 6.
const std::map<int, std::string> DemoPasswords = {{101, "demo01"}, {102, "demo02"}, {103, "demo03"}};

// The demo school of a fixed day, built in a fresh database.
class DemoSchoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before initDemo because the school built depends on the day;
        // TheSameDayGivesTheSameSchool relies on this when it compares two builds.
        Clock::fix(DateTime::fromDate(2026, 12, 15));
        db_.school().initDemo();
        session_ = db_.session(101, DemoPasswords.at(101));
    }
    void TearDown() override { Clock::release(); }

    // Copies the dataset's declared parameters and overwrites only the names it knows, so any
    // other parameter keeps its declared value. For example, with teacher 102, pIDPROFESSOR
    // becomes 102 and pSENHA becomes "demo02". A teacher that is not in DemoPasswords makes at()
    // throw std::out_of_range.
    ParamList params(const RemoteDataset& d, int teacher = 101, int classId = 1) const {
        ParamList p = d.params;
        for (Param& param : p) {
            const std::string& n = param.name;
            if (n == "pIDEMPRESA" || n == "pIDEXERCICIO")
                param.value = Value(1);
            else if (n == "pIDPROFESSOR")
                param.value = Value(teacher);
            else if (n == "pIDTURMA")
                param.value = Value(classId);
            else if (n == "pIDMATERIA")
                param.value = Value(1);
            else if (n == "pIDALUNO")
                param.value = Value(1101);
            else if (n == "pBIMESTRE")
                param.value = Value("2");
            else if (n == "pANO")
                param.value = Value("2026");
            else if (n == "pSENHA")
                param.value = Value(DemoPasswords.at(teacher));
            else if (n == "pTURNO")
                param.value = Value("MATUTINO");
            else if (n == "pTURNO1")
                param.value = Value("M");
        }
        return p;
    }
    // Opened by a session of that teacher, since each teacher reaches only their own classes.
    ResultSet open(const char* provider, int teacher = 101, int classId = 1) {
        // operator[] inserts an empty pointer on a teacher's first call, so each teacher's session
        // is made once and reused by later calls. This map is separate from session_, so open(…,
        // 101) logs in a second time.
        auto& session = sessions_[teacher];
        if (!session)
            session = db_.session(teacher, DemoPasswords.at(teacher));
        return session->open(provider, params(*FindRemoteDatasetByProvider(provider), teacher, classId));
    }
    // A teacher of the class.
    int teacherOf(int classId) const {
        // MIN gives one fixed teacher when several teach the class. The aggregate always yields a
        // single row.
        return db_.storage()
            ->query("SELECT MIN(ID_PROFESSOR) FROM turma_materia WHERE ID_TURMA = :c",
                    {{"c", Value(classId)}})
            .rows.at(0)
            .at(0)
            .asInteger();
    }

    TestSchool db_{false};
    std::unique_ptr<SessionService> session_;                 // teacher 101's
    std::map<int, std::unique_ptr<SessionService>> sessions_; // by teacher, for open()
};

TEST_F(DemoSchoolTest, EveryProviderAnswersRowsForTheFirstTeacher) {
    for (const RemoteDataset& d : RemoteDatasets()) {
        // This provider is skipped here because it needs the call below before it can be opened.
        if (d.provider == "Dsp_ProfessorLogado")
            continue; // opened after its preparation, below
        EXPECT_FALSE(session_->open(d.provider, params(d)).rows.empty()) << d.provider;
    }
    // The call with 1 prepares the dataset, which is then opened with an empty parameter list.
    session_->call("Cds_Dados_ProfessorLogado", {Value(1)});
    EXPECT_TRUE(session_->open("Dsp_ProfessorLogado", {}).rows.empty()); // nobody logged in yet
}

TEST_F(DemoSchoolTest, FixedLoginsOfTheReadme) {
    for (const auto& [teacher, password] : DemoPasswords) {
        EXPECT_LE(password.size(), 6u) << "the login's password box takes 6 characters";
        // Each login is checked through that teacher's own session and must match exactly one row.
        EXPECT_EQ(open("Dsp_SenhaProfConsulta", teacher).rows.size(), 1u) << teacher;
    }
    const ResultSet year =
        session_->open("Dsp_Exercicio", P({{"pIDEMPRESA", Value(1)}, {"pANO", Value("2026")}}));
    ASSERT_EQ(year.rows.size(), 1u);
    EXPECT_EQ(year.rows[0][0], Value(1));
}

TEST_F(DemoSchoolTest, TodayFallsInsideABimester) {
    const ResultSet c = open("Dsp_Configuracao");
    // Read under the clock fixed in SetUp.
    const DateTime today = DataAtual();
    bool inside = false;
    // For each bimester b, the columns DATAINI_bB and DATAFIN_bB are compared with today,
    // inclusive at both ends; for b = 2 these are DATAINI_2B and DATAFIN_2B. Today only needs to
    // fall inside one of the four.
    for (int b = 1; b <= 4; ++b) {
        const std::string n = std::to_string(b);
        inside |= c.rows[0][Column(c, "DATAINI_" + n + "B")].asDateTime() <= today &&
                  today <= c.rows[0][Column(c, "DATAFIN_" + n + "B")].asDateTime();
    }
    EXPECT_TRUE(inside);
}

TEST_F(DemoSchoolTest, ClassesOf30To45AndABigOneWithGapsTransfersDropOutsAndRelocations) {
    std::set<std::string> results;
    for (int classId = 1; classId <= 7; ++classId) {
        // Each class is opened by one of its own teachers, because a session reaches only that
        // teacher's classes.
        const ResultSet r = open("Dsp_EnturmacaoAluno", teacherOf(classId), classId);
        // Class 7 is the big one the printed diaries lay out past call number 50.
        EXPECT_GE(r.rows.size(), classId == 7 ? 51u : 30u) << classId;
        EXPECT_LE(r.rows.size(), classId == 7 ? 60u : 45u) << classId;
        // CHAMADA comes back as a string, so stoi converts it. If the last call number is larger
        // than the row count, some number was skipped: for example, 35 rows ending at call 37.
        const int lastCall = std::stoi(r.rows.back()[Column(r, "CHAMADA")].asString());
        EXPECT_GT(static_cast<size_t>(lastCall), r.rows.size()) << "no gap in class " << classId;
    }
    // Opened with the defaults: teacher 101 and class 1.
    const ResultSet moves = open("Dsp_Remanejamento");
    for (const Row& row : moves.rows)
        results.insert(row[Column(moves, "RESULTADO")].asString());
    // Equality requires that all four results appear and that no other result does.
    EXPECT_EQ(results, (std::set<std::string>{"DESISTENTE", "INDEVIDA", "REMANEJADO", "TRANSFERIDO"}));
}

TEST_F(DemoSchoolTest, TheBigClassFillsThePrintedDiaries) {
    // Storage queries bypass the per-teacher visibility of sessions, so these counts cover the
    // whole class.
    const auto storage = db_.storage();
    auto number = [&](const std::string& sql) { return storage->query(sql).rows.at(0).at(0).asInteger(); };
    // More than 40 lessons in a closed bimester: a second block of lesson columns.
    EXPECT_GT(number("SELECT COUNT(*) FROM presenca_data WHERE ID_TURMA = 7 AND BIMESTRE = '2'"), 40);
    // More than one distinct content date in bimester 2.
    EXPECT_GT(number("SELECT COUNT(DISTINCT DATAAULA) FROM conteudo WHERE ID_TURMA = 7 AND BIMESTRE = '2'"),
              1);
    EXPECT_EQ(number("SELECT COUNT(DISTINCT RESULTADO) FROM remanejamento WHERE ID_TURMA = 7"), 4)
        << "moved, transferred, dropped out and wrongly enrolled";
}

TEST_F(DemoSchoolTest, SubjectsOfEveryKind) {
    std::set<std::string> noteTypes;
    std::set<int> terms, typedAbsences, semester, final2;
    for (int teacher : {101, 102, 103}) {
        const ResultSet r = open("Dsp_MateriaProfessor", teacher);
        // Gathers the values of every subject of the three teachers. The equality checks below
        // then demand exactly those values, none missing and none extra.
        for (const Row& row : r.rows) {
            noteTypes.insert(row[Column(r, "PONCON")].asString());
            terms.insert(row[Column(r, "QUANTBIM")].asInteger());
            typedAbsences.insert(row[Column(r, "DIGFALTAGRA")].asInteger());
            semester.insert(row[Column(r, "FECHAMENTO_SEMESTRAL")].asInteger());
            final2.insert(row[Column(r, "FECHAMENTO_FINAL2")].asInteger());
        }
    }
    // The empty PONCON is the attendance-only kind, as the teacher 103 test names it.
    EXPECT_EQ(noteTypes, (std::set<std::string>{"", "C", "P"}));
    EXPECT_EQ(terms, (std::set<int>{3, 4}));
    EXPECT_EQ(typedAbsences, (std::set<int>{0, 1}));
    EXPECT_EQ(semester, (std::set<int>{0, 1}));
    EXPECT_EQ(final2, (std::set<int>{0, 1}));
}

TEST_F(DemoSchoolTest, EvaluationsInEveryState) {
    // Teacher 101's distributed evaluations (d) of a period, with their class and subject (t).
    const std::string distribuidas = "SELECT COUNT(*) FROM avaliacao_distribuida d JOIN turma_materia t ON "
                                     "t.ID_TURMA = d.ID_TURMA AND t.ID_MATERIA = d.ID_MATERIA "
                                     "WHERE t.ID_PROFESSOR = 101 AND ";
    // Each WHERE fragment is appended to the prefix, which ends in "AND ", so each count covers
    // teacher 101's distributions in one state. Every count must be above zero.
    const struct {
        const char* state;
        const char* where;
    } states[] = {
        {"open, points", "d.FECHADO = 0 AND d.LANCADO = 0 AND t.PONCON = 'P'"},
        {"open, concepts", "d.FECHADO = 0 AND d.LANCADO = 0 AND t.PONCON = 'C'"},
        {"closed for entry, not launched", "d.FECHADO = 1 AND d.LANCADO = 0"},
        {"launched to the stub", "d.LANCADO = 1"},
        {"an extra marked",
         "d.SOMA4 = 0 AND EXISTS (SELECT 1 FROM notas_avaliacao n WHERE n.ID_TURMA = d.ID_TURMA "
         "AND n.ID_MATERIA = d.ID_MATERIA AND n.BIMESTRE = d.BIMESTRE AND n.PONTOS4 > 0)"},
        {"locked by the office",
         "d.BIMESTRE = '1' AND EXISTS (SELECT 1 FROM entregue e WHERE "
         "e.ID_TURMA = d.ID_TURMA AND e.ID_MATERIA = d.ID_MATERIA AND e.TRAVADO1 = 1)"},
    };
    const auto storage = db_.storage();
    for (const auto& s : states)
        EXPECT_GT(storage->query(distribuidas + s.where).rows.at(0).at(0).asInteger(), 0) << s.state;
}

TEST_F(DemoSchoolTest, GradeStubsInEveryState) {
    // Teacher 101's grade records (n) with their class and subject (t).
    const std::string notas =
        "SELECT COUNT(*) FROM notas n JOIN turma_materia t ON t.ID_TURMA = n.ID_TURMA AND "
        "t.ID_MATERIA = n.ID_MATERIA WHERE t.ID_PROFESSOR = 101 AND ";
    // Uses the same prefix-and-fragment pattern as the evaluations test, here over teacher 101's
    // grade rows.
    const struct {
        const char* state;
        const char* where;
    } states[] = {
        {"below the pass mark, no recovery",
         "n.BIMESTRE IN ('1', '2') AND n.PONTOS < 6 AND n.PONTREC IS NULL"},
        {"recovered up to the pass mark", "n.PONTREC > n.PONTOS AND n.PONTREC <= 6 AND n.BIMESTRE <> 'R'"},
        {"a first semester closed", "n.BIMESTRE = 'R' AND t.FECHAMENTO_SEMESTRAL = 1"},
        {"a first semester recovered", "n.BIMESTRE = 'R' AND n.PONTREC = 12"},
        {"of a student who moved to another class", "EXISTS (SELECT 1 FROM remanejamento r WHERE r.ID_ALUNO "
                                                    "= n.ID_ALUNO AND r.RESULTADO = 'REMANEJADO')"},
    };
    const auto storage = db_.storage();
    for (const auto& s : states)
        EXPECT_GT(storage->query(notas + s.where).rows.at(0).at(0).asInteger(), 0) << s.state;
}

TEST_F(DemoSchoolTest, TeacherCHasSubjectsOfEveryKindReadyToCloseTheCurrentBimester) {
    // Teacher 103's distributions of the current period closed for entry and not launched, with
    // their subject (t) and lessons (a).
    const std::string prontas =
        "SELECT COUNT(*) FROM avaliacao_distribuida d JOIN turma_materia t ON t.ID_TURMA = d.ID_TURMA AND "
        "t.ID_MATERIA = d.ID_MATERIA JOIN aulas a ON a.ID_TURMA = d.ID_TURMA AND a.ID_MATERIA = d.ID_MATERIA "
        "WHERE t.ID_PROFESSOR = 103 AND d.BIMESTRE = '3' AND d.FECHADO = 1 AND d.LANCADO = 0 AND ";
    // Unlike the tests above, each kind must match exactly one row, not just some.
    const struct {
        const char* kind;
        const char* where;
    } kinds[] = {
        {"points with factor 2 and an extra, every lesson given",
         "t.PONCON = 'P' AND t.FATORNOTA = 2 AND d.SOMA4 = 0 AND d.AVALIACAO1 = 8 AND "
         "a.AULASDADAS3 = a.AULASPREVISTAS3 AND a.AULASDADAS3 > 0"},
        {"concepts", "t.PONCON = 'C' AND a.AULASDADAS3 = a.AULASPREVISTAS3"},
        {"attendance only", "t.PONCON = '' AND a.AULASDADAS3 = a.AULASPREVISTAS3"},
        {"lessons pending", "t.PONCON = 'P' AND a.AULASDADAS3 < a.AULASPREVISTAS3"},
    };
    const auto storage = db_.storage();
    for (const auto& k : kinds)
        EXPECT_EQ(storage->query(prontas + k.where).rows.at(0).at(0).asInteger(), 1) << k.kind;
}

TEST_F(DemoSchoolTest, UnreadMessagesAndFreshKeysAboveTheStoredOnes) {
    // Teacher 101 has exactly two unread messages.
    EXPECT_EQ(open("Dsp_MensagemNaoVista").rows[0][0], Value(2));
    const ResultSet presences = open("Dsp_Presenca");
    // Starts at 0, so a teacher with no presences still needs a generated key above 0.
    int32_t highest = 0;
    for (const Row& row : presences.rows)
        highest = std::max(highest, row[Column(presences, "ID")].asInteger());
    // The generator's next CE_PRESENCA key must exceed every presence ID the session sees.
    EXPECT_GT(session_->call("GeradordeID", {Value("CE_PRESENCA")})[0].asInteger(), highest);
}

// A school built again forgets the actions applied to the one it replaces: an action sent again
// is stored again, not answered from the record of rows that are gone.
TEST_F(DemoSchoolTest, BuiltAgainItForgetsTheActionsOfTheSchoolItReplaced) {
    // One action, "recado-1", that inserts message 900000 through Dsp_MensagemProf.
    const Request action =
        ActionRequest("recado-1", {ApplyRequest("Dsp_MensagemProf", Inserts({Message(900'000)}))});
    ASSERT_EQ(session_->serve(action).kind, ReplyKind::ActionDone);
    // Rebuilds the school in the same database, dropping the message row that was just stored.
    db_.school().initDemo();
    // The same action id is sent again through a fresh login on the rebuilt school.
    const Reply again = db_.session(101, DemoPasswords.at(101))->serve(action);
    ASSERT_EQ(again.kind, ReplyKind::ActionDone) << again.message;
    // replayed false together with a count of 1 shows that the action was applied again and the
    // row exists, not that a remembered reply was returned.
    EXPECT_FALSE(again.replayed);
    EXPECT_EQ(db_.storage()->query("SELECT COUNT(*) FROM mensagem WHERE ID = 900000").rows[0][0], Value(1));
}

TEST_F(DemoSchoolTest, TheSameDayGivesTheSameSchool) {
    // A second database built separately under the same fixed day. Its rows must equal the first
    // database's rows for the four providers, read with identical parameters.
    TestSchool other(false);
    other.school().initDemo();
    auto second = other.session(101, DemoPasswords.at(101));
    for (const char* provider :
         {"Dsp_EnturmacaoAluno", "Dsp_Presenca", "Dsp_NotasAvaliacao", "Dsp_ConsultaHorario"}) {
        const RemoteDataset& d = *FindRemoteDatasetByProvider(provider);
        EXPECT_EQ(session_->open(provider, params(d)).rows, second->open(provider, params(d)).rows)
            << provider;
    }
}

} // namespace
} // namespace cadernal::testing
