// The bimester closing against a schoolserver process that is killed in the middle of the run and
// started again over the same database: each subject closed whole or untouched, and the rerun
// (the login resumed by its token) completes the rest without doubling anything.
#include "evaluation/closing_list.h"
#include "evaluation/closing_run.h"
#include "schoolserver/net/connection_credentials.h"
#include "server/login_context.h"
#include "server/server_action.h"
#include "server/tdm.h"
#include "tests/support/data_module_fixture.h"
#include "tests/support/live_school.h"
#include "tests/support/server_child.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <memory>

namespace cadernal::testing {
namespace {

// Reads the first column of the first row from the database directly rather than through the
// server; at() throws if the query returns no row.
int64_t Conta(const TestSchool& db, const std::string& sql) {
    return db.storage()->query(sql).rows.at(0).at(0).asInteger();
}

TEST(ClosingServerKilled, InTheMiddleOfTheRunEachSubjectIsWholeOrUntouchedAndTheRerunCompletes) {
    TestSchool db;
    db.loadFixture("closing_school.sql");
    const LoginContext login{103, "CIDA PROFESSORA", 1, "ESCOLA TESTE", 1, "2026"};
    Login() = login;
    auto server = std::make_unique<ServerChild>(CADERNAL_SCHOOLSERVER, db.path());
    TDM dm;
    // Points the client at the current server process; this is needed again after the restart,
    // whose port may differ.
    const auto aponta = [&] {
        dm.CONEXAO_CLIENT.close();
        dm.CONEXAO_CLIENT.setParam("HostName", "127.0.0.1");
        dm.CONEXAO_CLIENT.setParam("Port", std::to_string(server->port()));
        dm.CONEXAO_CLIENT.setParam("DSAuthenticationUser", ConnectionCredentials::kDefaultUser);
        dm.CONEXAO_CLIENT.setParam("DSAuthenticationPassword", ConnectionCredentials::kDefaultPassword);
    };
    aponta();
    LiveSchool::logIn(dm.CONEXAO_CLIENT, login.idProfessor);
    // The token is taken before the kill, so the rerun can resume this login instead of starting a
    // new one.
    TakeResumeToken(dm, login);

    // One whole run: the list and the preview each come from their own fresh reads, then the store
    // reports each step to the callback.
    const auto fecha = [&](const ProgressoDoFechamento& progresso) {
        DataSet lista{"Cds_DadosTemp"};
        ClosingReads listaLida(dm, login, "1");
        Monta_DadosTemp(listaLida, lista);
        ClosingReads leituras(dm, login, "1");
        const PreviaDoFechamento previa =
            PreparaFechamento(leituras, MateriasElegiveis(lista, false), [](const auto&) {});
        return GravaPrevia(dm, leituras, previa, progresso);
    };
    int acoes = 0;
    // Steps that carry a subject name are the subject actions; the server dies at the third, after
    // two subjects were stored, so the third must be absent from every table.
    const ResultadoDoFechamento cortado = fecha([&](const PassoDoFechamento& p) {
        if (!p.materia.empty() && ++acoes == 3)
            server->kill();
    });
    EXPECT_EQ(cortado.fechadas, 2);
    EXPECT_NE(cortado.falha.find("a conexão caiu"), std::string::npos) << cortado.falha;
    const std::string lancadas =
        "SELECT COUNT(*) FROM avaliacao_distribuida WHERE LANCADO = 1 AND ID_TURMA IN (40, 41)";
    EXPECT_EQ(Conta(db, lancadas), 2);
    EXPECT_EQ(Conta(db, "SELECT COUNT(*) FROM notas WHERE ID_MATERIA = 9"), 0) << "the third untouched";
    EXPECT_EQ(Conta(db, "SELECT COUNT(*) FROM entregue WHERE ID_MATERIA = 9"), 0);

    // A new process over the same database file; the rerun must treat the two closed subjects as
    // done and close only the other two.
    server = std::make_unique<ServerChild>(CADERNAL_SCHOOLSERVER, db.path());
    aponta();
    const ResultadoDoFechamento rerun = fecha([](const auto&) {});
    EXPECT_EQ(rerun.falha, "");
    EXPECT_EQ(rerun.fechadas, 2);
    EXPECT_EQ(Conta(db, lancadas), 4);
    // Science has one grade record per student of class 40, and the class's absence records are
    // still four after both runs.
    EXPECT_EQ(Conta(db, "SELECT COUNT(*) FROM notas WHERE ID_TURMA = 40 AND ID_MATERIA = 7"), 4);
    EXPECT_EQ(Conta(db, "SELECT COUNT(*) FROM notas WHERE ID_TURMA = 40 AND ID_MATERIA = 9"), 3)
        << "FABIO is adapted with science only";
    EXPECT_EQ(Conta(db, "SELECT COUNT(*) FROM nota_faltas WHERE ID_TURMA = 40"), 4) << "nothing doubled";
    EXPECT_EQ(Conta(db, "SELECT COUNT(*) FROM entregue WHERE ID_TURMA IN (40, 41) AND BIMESTRE1 = 1"), 4);
    Login().reset();
}

} // namespace
} // namespace cadernal::testing
