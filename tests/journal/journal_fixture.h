#pragma once

#include "evaluation/entry_writer.h"
#include "journal/journal.h"
#include "tests/evaluation/evaluation_fixture.h"
#include "tests/support/temp_path.h"

#include <filesystem>
#include <memory>
#include <string>

namespace cadernal::testing {

inline constexpr const char* kBimestre = "1";
// The server could not be reached / the save went behind kept ones without asking it.
inline constexpr ServerAction::Delivery kSemConexao = ServerAction::Delivery::Pending;
inline constexpr ServerAction::Delivery kNaFila = ServerAction::Delivery::Queued;

// The evaluation school with the teacher's journal of pending saves: the marks of class 30's
// geography are open, and the login holds a resume token, so a server started again over the
// same database goes on with it as the program does after its login.
struct JournalTest : EvaluationTest {
    std::filesystem::path pasta = NewTempDir("cadernal_journal");
    std::string arquivo = (pasta / "pendentes.db").string();
    std::unique_ptr<Journal> journal;
    std::unique_ptr<TcpServer> denovo; // the school's server started again

    void SetUp() override {
        EvaluationTest::SetUp();
        journal = std::make_unique<Journal>(arquivo);
        dm.journal = journal.get();
        TakeResumeToken();
        ASSERT_TRUE(dm.Cds_Dados_NotasAvaliacao(1, 1, kPontos, kGeografia, kBimestre));
        ASSERT_TRUE(dm.Cds_Dados_AvalicaoDistribuidaTurma(1, 1, kPontos, kBimestre));
    }
    void TearDown() override {
        dm.journal = nullptr;
        journal.reset();
        std::filesystem::remove_all(pasta);
        EvaluationTest::TearDown();
    }

    // The student's first points typed (a new marks record when the student has none), posted
    // and saved as the entry screen's Enter does; answers how the save ended.
    ServerAction::Delivery Grava(int32_t aluno, const char* chamada, const char* pontos) {
        return Grava(dm, aluno, chamada, pontos);
    }
    ServerAction::Delivery Grava(TDM& em, int32_t aluno, const char* chamada, const char* pontos) {
        DataSet& n = em.Cds_NotasAvaliacao;
        if (n.locate("ID_ALUNO", {Value(aluno)})) {
            n.edit();
        } else {
            n.append();
            for (const auto& [campo, valor] : {std::pair{"ID_EMPRESA", 1},
                                               {"ID_EXERCICIO", 1},
                                               {"ID_TURMA", kPontos},
                                               {"ID_MATERIA", kGeografia}})
                n.FieldByName(campo).setAsInteger(valor);
            n.FieldByName("ID_ALUNO").setAsInteger(aluno);
            n.FieldByName("CHAMADA").setAsString(chamada);
            n.FieldByName("BIMESTRE").setAsString(kBimestre);
            n.FieldByName("TIPONOTA").setAsString("P");
        }
        n.FieldByName("PONTOS1").setAsCurrency(Currency::parse(pontos));
        n.post();
        return GravaNotas(em, Turma(kPontos, kGeografia), kBimestre, false);
    }

    // The server stops, as a home's link that is gone.
    void Cai() { live.stop(); }
    // The school office locks the 1st bimester of class 30's geography.
    void TravaPrimeiroBimestre() {
        live.school().execute(
            "INSERT INTO entregue (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, BIMESTRE1, "
            "BIMESTRE2, BIMESTRE3, BIMESTRE4, TRAVADO1, TRAVADO2, TRAVADO3, TRAVADO4, STATUS) "
            "VALUES (3101, 1, 1, 30, 5, 1, 0, 0, 0, 1, 0, 0, 0, 0)");
    }
    // A server over the same school answers again, on another port.
    void Volta(Connection& connection) {
        denovo = LiveSchool::serve(live.school().school());
        connection.close();
        connection.setParam("Port", std::to_string(denovo->port()));
    }

    // The program closed with its journal, and another one logged in on the server that answers
    // now, the journal opened again from its file.
    std::unique_ptr<TDM> Reabre() {
        dm.journal = nullptr;
        journal.reset();
        auto outro = std::make_unique<TDM>();
        live.pointAt(outro->CONEXAO_CLIENT);
        outro->CONEXAO_CLIENT.setParam("Port", std::to_string(denovo->port()));
        LiveSchool::logIn(outro->CONEXAO_CLIENT);
        journal = std::make_unique<Journal>(arquivo);
        return outro;
    }
    int32_t Chave(TDM& em, int32_t aluno) {
        EXPECT_TRUE(em.Cds_NotasAvaliacao.locate("ID_ALUNO", {Value(aluno)}));
        return em.Cds_NotasAvaliacao.FieldByName("ID").asInteger();
    }

    int64_t Conta(const std::string& sql) {
        const QueryResult r = live.school().storage()->query(sql);
        return r.rows.at(0).at(0).isNull() ? 0 : r.rows.at(0).at(0).asInteger();
    }
    // The stored first points of the student's records, as text, separated by commas.
    std::string Pontos(int32_t aluno) {
        const QueryResult r = live.school().storage()->query(
            "SELECT PONTOS1 FROM notas_avaliacao WHERE ID_TURMA = 30 AND BIMESTRE = '1' AND ID_ALUNO = " +
            std::to_string(aluno) + " ORDER BY ID");
        std::string texto;
        for (const Row& row : r.rows)
            texto += (texto.empty() ? "" : ",") + row.at(0).convertedTo(ValueType::Currency).asString();
        return texto;
    }
    int Pendentes() { return journal->count(JournalEntry::Estado::Pendente); }
};

} // namespace cadernal::testing
