#include "attendance_fixture.h"

#include "attendance/lesson_opening.h"
#include "attendance/lesson_writer.h"
#include "attendance/presence_sheet.h"
#include "journal/journal.h"
#include "journal/journal_sender.h"
#include "server/remote/transport_error.h"
#include "tests/support/link_cutter.h"
#include "tests/support/temp_path.h"

#include <filesystem>

#include <set>
#include <string>
#include <vector>

namespace cadernal::testing {
namespace {

// What goes wrong around the cut of the teacher's write.
enum class Trouble {
    OneCut,       // the connection's own resend recovers
    TwoCuts,      // the resend is cut too: the save fails and saving again recovers
    LoginRevoked, // the new link cannot resume the login: the teacher logs in again, then saves
};

struct LinkLossCase {
    CutPoint point;
    Trouble trouble;
};

// A request cut right after delivery may still be at work on the server when the client gives
// up; only a resend under its own id is safe then, so it is tried with the connection's resend.
const LinkLossCase kCases[] = {
    {CutPoint::BeforeRequest, Trouble::OneCut},    {CutPoint::AfterRequest, Trouble::OneCut},
    {CutPoint::AfterReply, Trouble::OneCut},       {CutPoint::MidReply, Trouble::OneCut},
    {CutPoint::BeforeRequest, Trouble::TwoCuts},   {CutPoint::AfterReply, Trouble::TwoCuts},
    {CutPoint::MidReply, Trouble::TwoCuts},        {CutPoint::BeforeRequest, Trouble::LoginRevoked},
    {CutPoint::AfterReply, Trouble::LoginRevoked}, {CutPoint::MidReply, Trouble::LoginRevoked},
};

// The cases where the first save fails, told to the teacher.
std::vector<LinkLossCase> FailingCases() {
    std::vector<LinkLossCase> failing;
    for (const LinkLossCase& c : kCases)
        if (c.trouble != Trouble::OneCut)
            failing.push_back(c);
    return failing;
}

std::string CaseName(const ::testing::TestParamInfo<LinkLossCase>& info) {
    const char* trouble[] = {"OneCut", "TwoCuts", "LoginRevoked"};
    return std::string(NameOf(info.param.point)) + "_" + trouble[static_cast<int>(info.param.trouble)];
}

const std::string kLesson = "ID_TURMA = 20 AND DATAAULA LIKE '2026-03-16%'";

// The attendance school behind a line that drops, logged in with a resume token as the login does;
// the teacher writes lesson 1 of 16/03 of class 20's science (new, 28 students).
struct LinkLoss : AttendanceTest, ::testing::WithParamInterface<LinkLossCase> {
    LinkCutter cutter{live.port()};

    void SetUp() override {
        AttendanceTest::SetUp();
        AtravesDe(cutter); // every connection from here on goes through the cutter and resumes the login
    }

    // Arms the cutter for the case; for a revoked login the server first forgets the token the
    // connection still presents.
    void Arm(const LinkLossCase& c) {
        if (c.trouble == Trouble::LoginRevoked) {
            ServerAction action = dm.beginAction();
            action.call<TSM::Encerra_Retomada>();
            action.send();
        }
        cutter.cutNextWrites(c.point, Cuts(c));
    }
    static int Cuts(const LinkLossCase& c) { return c.trouble == Trouble::TwoCuts ? 2 : 1; }

    // After a failed save: the server holds all of it or none, and the teacher logs in again
    // when the login was lost.
    void ExpectAllOrNothingThenRecover(const LinkLossCase& c, int64_t rows) {
        const int64_t stored = Conta("SELECT COUNT(*) FROM presenca WHERE " + kLesson);
        EXPECT_TRUE(stored == 0 || stored == rows) << "all or nothing, not " << stored;
        if (c.trouble == Trouble::LoginRevoked) {
            LiveSchool::logIn(dm.CONEXAO_CLIENT);
            TakeResumeToken();
        }
    }

    QueryResult Query(const std::string& sql) { return live.school().storage()->query(sql); }

    std::set<int64_t> StoredIds(const std::string& table, const std::string& where) {
        std::set<int64_t> ids;
        for (const Row& row : Query("SELECT ID FROM " + table + " WHERE " + where).rows)
            ids.insert(row.at(0).asInteger());
        return ids;
    }

    static std::set<int64_t> Ids(DataSet& ds) {
        std::set<int64_t> ids;
        for (ds.first(); !ds.eof(); ds.next())
            ids.insert(ds.FieldByName("ID").asInteger());
        return ids;
    }

    // The call numbers stored absent in the lesson, in order, separated by commas.
    std::string StoredAbsences() {
        const std::string sql = "SELECT GROUP_CONCAT(CHAMADA) FROM (SELECT CHAMADA FROM presenca "
                                "WHERE PRESENTE = 0 AND " +
                                kLesson + " ORDER BY CHAMADA)";
        return Query(sql).rows.at(0).at(0).asString();
    }

    // The presences are stored once with the absences typed, and the dataset shows the stored rows
    // under the server's keys with nothing left to send.
    void ExpectPresencesStoredOnceAndShown(int64_t rows, const std::string& absences) {
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM presenca WHERE " + kLesson), rows);
        EXPECT_EQ(StoredAbsences(), absences);
        const std::set<int64_t> keys = Ids(dm.Cds_Presenca);
        ASSERT_FALSE(keys.empty());
        EXPECT_GT(*keys.begin(), 0) << "no placeholder key left";
        EXPECT_EQ(keys, StoredIds("presenca", kLesson));
        EXPECT_EQ(dm.Cds_Presenca.changeCount(), 0);
    }
};

struct LessonLinkLoss : LinkLoss {
    // F2 on the lesson, then 03 and 04 marked absent on the sheet.
    void OpenLessonWithTwoAbsent() {
        dm.Cds_Dados_ConfiguracaodoAno(1, 1);
        dm.Cds_Dados_AulasTurma(1, 1, 20);
        ASSERT_TRUE(AbreAula(dm, Turma(20, 3), PedidoAula{"20", "1", "16/03/2026", "1"}).aberta);
        DataSet& sheet = dm.Cds_DigitacaoPresenca;
        for (const char* chamada : {"03", "04"}) {
            ASSERT_TRUE(sheet.locate("CHAMADA", {Value(chamada)}));
            sheet.edit();
            sheet.FieldByName("PRESENTE").setAsInteger(Presente::Falta);
            sheet.post();
        }
    }
};

TEST_P(LessonLinkLoss, ALessonSavedWhileTheLinkDropsIsStoredOnceAndWhole) {
    const LinkLossCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenLessonWithTwoAbsent());
    Arm(c);
    LessonWriter writer(dm, login, Aula{20, 3, "1", Day(2026, 3, 16), 1, "", ""});

    const Gravacao first = writer.save();
    EXPECT_EQ(cutter.cuts(), Cuts(c)) << "the lesson's action was cut";
    if (c.trouble == Trouble::OneCut) {
        EXPECT_TRUE(first.completa()) << first.erro;
    } else {
        ASSERT_FALSE(first.completa());
        const char* why =
            c.trouble == Trouble::TwoCuts ? "Servidor desconectado" : "o login não pôde ser retomado";
        EXPECT_NE(first.erro.find(why), std::string::npos) << first.erro;
        EXPECT_TRUE(first.incerta) << "the server may have stored it: the teacher is not told otherwise";
        EXPECT_EQ(first.mensagem().find("Nada desta gravação"), std::string::npos) << first.mensagem();
        EXPECT_EQ(dm.Cds_Presenca.changeCount(), 28) << "every typed row still waits to be sent";
        EXPECT_EQ(dm.Cds_PresencaData.changeCount(), 1);
        ExpectAllOrNothingThenRecover(c, 28);
        const Gravacao again = writer.save(); // F3 again
        EXPECT_TRUE(again.completa()) << again.erro;
    }
    ExpectPresencesStoredOnceAndShown(28, "03,04");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM presenca_data WHERE FEITO = 1 AND " + kLesson), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM avaliacao_distribuida WHERE ID_TURMA = 20 AND BIMESTRE = '1'"), 1);
    EXPECT_EQ(Conta("SELECT AULASDADAS1 FROM aulas WHERE ID = 1001"), 5)
        << "four stored lessons and this one";
    EXPECT_EQ(Ids(dm.Cds_PresencaData), StoredIds("presenca_data", "ID_TURMA = 20 AND BIMESTRE = '1'"));
    for (DataSet* ds : {&dm.Cds_PresencaData, &dm.Cds_Aulas, &dm.Cds_AvaliacaoDistribuidaTurma})
        EXPECT_EQ(ds->changeCount(), 0) << ds->name();
}

INSTANTIATE_TEST_SUITE_P(AttendanceSchool, LessonLinkLoss, ::testing::ValuesIn(kCases), CaseName);

// The same lesson saved while no link reaches the server, with the teacher's journal open.
struct LessonOffline : LessonLinkLoss {
    std::filesystem::path pasta = NewTempDir("cadernal_lesson_journal");
    Journal journal{(pasta / "pendentes.db").string()};

    void SetUp() override {
        LessonLinkLoss::SetUp();
        dm.journal = &journal;
    }
    void TearDown() override {
        dm.journal = nullptr;
        std::filesystem::remove_all(pasta);
        LessonLinkLoss::TearDown();
    }
};

TEST_F(LessonOffline,
       ALessonSavedWithoutTheServerWaitsInTheJournalAndIsStoredOnceUnderItsKeysWhenTheLinkIsBack) {
    ASSERT_NO_FATAL_FAILURE(OpenLessonWithTwoAbsent());
    cutter.cutNextWrites(CutPoint::BeforeRequest, 2); // the save and the connection's resend
    LessonWriter writer(dm, login, Aula{20, 3, "1", Day(2026, 3, 16), 1, "", "6ª SÉRIE, CIÊNCIAS"});

    const Gravacao g = writer.save();
    EXPECT_TRUE(g.completa()) << g.erro;
    EXPECT_EQ(g.entrega, ServerAction::Delivery::Pending);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM presenca WHERE " + kLesson), 0);
    EXPECT_EQ(dm.Cds_Presenca.changeCount(), 0) << "kept: the marks are not sent again by the next write";
    EXPECT_FALSE(dm.Cds_AgrupaPresenca.active())
        << "the period's lessons are read again before the next write";
    const std::vector<JournalEntry> kept = journal.entries();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].descricao, "Presença da aula 1 de 16/03/2026, 6ª SÉRIE, CIÊNCIAS, bimestre 1");

    const EnvioPendentes envio = JournalSender(dm, journal).sendAll();
    EXPECT_EQ(envio.gravadas, 1) << envio.erro;
    EXPECT_TRUE(journal.entries().empty());
    ExpectPresencesStoredOnceAndShown(28, "03,04");
    EXPECT_EQ(Ids(dm.Cds_PresencaData), StoredIds("presenca_data", "ID_TURMA = 20 AND BIMESTRE = '1'"));
    EXPECT_EQ(Conta("SELECT AULASDADAS1 FROM aulas WHERE ID = 1001"), 5);
}

struct ApplyLinkLoss : LinkLoss {
    // Three new presences typed straight into the data module's dataset, 02 absent.
    void TypePresences() {
        dm.Cds_Dados_Presenca(1, 1, 20, 3, "1", Day(2026, 3, 16));
        DataSet& p = dm.Cds_Presenca;
        const struct {
            int32_t aluno;
            const char* chamada;
            int32_t presente;
        } rows[] = {
            {101, "01", Presente::Presenca}, {102, "02", Presente::Falta}, {103, "03", Presente::Presenca}};
        const std::pair<const char*, int32_t> lesson[] = {
            {"ID_EMPRESA", 1}, {"ID_EXERCICIO", 1}, {"ID_TURMA", 20}, {"ID_MATERIA", 3},
            {"FECHADO", 0},    {"LANCADO", 0},      {"GERMINADA", 1}, {"STATUS", 1}};
        for (const auto& r : rows) {
            p.append();
            for (const auto& [name, value] : lesson)
                p.FieldByName(name).setAsInteger(value);
            p.FieldByName("ID_ALUNO").setAsInteger(r.aluno);
            p.FieldByName("CHAMADA").setAsString(r.chamada);
            p.FieldByName("PRESENTE").setAsInteger(r.presente);
            p.FieldByName("BIMESTRE").setAsString("1");
            p.FieldByName("DATAAULA").setAsDateTime(Day(2026, 3, 16));
            p.post();
        }
    }
};

// The same change log sent again after a lost answer keeps its action's id, so the server applies
// it once whether or not the lost sending was stored.
TEST_P(ApplyLinkLoss, AChangeLogSentAgainAfterALostAnswerIsStoredOnce) {
    const LinkLossCase& c = GetParam();
    TypePresences();
    Arm(c);
    try {
        dm.Aplica(dm.Cds_Presenca);
        ADD_FAILURE() << "the cut went unnoticed";
    } catch (const LoginLost&) {
        EXPECT_EQ(c.trouble, Trouble::LoginRevoked);
    } catch (const TransportError& e) {
        EXPECT_EQ(c.trouble, Trouble::TwoCuts) << e.what();
    }
    EXPECT_EQ(cutter.cuts(), Cuts(c));
    EXPECT_EQ(dm.Cds_Presenca.changeCount(), 3) << "the change log keeps every entry";
    ExpectAllOrNothingThenRecover(c, 3);
    ASSERT_NO_THROW(dm.Aplica(dm.Cds_Presenca)) << "the same changes under the same id";
    ExpectPresencesStoredOnceAndShown(3, "02");
}

INSTANTIATE_TEST_SUITE_P(AttendanceSchool, ApplyLinkLoss, ::testing::ValuesIn(FailingCases()), CaseName);

} // namespace
} // namespace cadernal::testing
