#pragma once

#include "server/login_context.h"
#include "server/tdm.h"
#include "tests/support/live_school.h"

#include <gtest/gtest.h>

#include <string>

namespace cadernal::testing {

// The data module on a live server over the small school plus the closing cases, logged in as
// teacher 103, who closes them.
struct ClosingTest : ::testing::Test {
    LiveSchool live;
    TDM dm;
    const LoginContext login{103, "CIDA PROFESSORA", 1, "ESCOLA TESTE", 1, "2026"};

    void SetUp() override {
        // Before the login, which binds the session to the teacher's classes of that moment.
        live.school().loadFixture("closing_school.sql");
        live.pointAt(dm.CONEXAO_CLIENT);
        LiveSchool::logIn(dm.CONEXAO_CLIENT, login.idProfessor);
        Login() = login;
    }
    void TearDown() override { Login().reset(); }

    template <typename F> uint64_t roundTripsOf(F f) {
        const uint64_t before = dm.CONEXAO_CLIENT.roundTrips();
        f();
        return dm.CONEXAO_CLIENT.roundTrips() - before;
    }

    // One value read straight from the database (0 for none).
    int64_t Conta(const std::string& sql) { return Valor(sql).isNull() ? 0 : Valor(sql).asInteger(); }
    Value Valor(const std::string& sql) {
        const QueryResult r = live.school().storage()->query(sql);
        return r.rows.empty() ? Value() : r.rows.at(0).at(0);
    }
    // Everything the closing writes, as text: comparing two of them tells whether anything changed.
    std::string Gravado() {
        std::string out;
        for (const char* sql :
             {"SELECT ID_TURMA, ID_MATERIA, ID_ALUNO, CHAMADA, BIMESTRE, PONTOS, PONTOC, FALTAS, TIPONOTA, "
              "ID_SERIE, ID_CURSO, STATUS FROM notas WHERE ID_TURMA IN (40, 41) ORDER BY 1, 2, 4",
              "SELECT ID_TURMA, ID_ALUNO, CHAMADA, BIMESTRE, FALTAS FROM nota_faltas WHERE ID_TURMA IN (40, "
              "41) "
              "ORDER BY 1, 3",
              "SELECT ID_MATERIA, AULASDADAS1 FROM aulas WHERE ID_TURMA IN (40, 41) ORDER BY 1",
              "SELECT ID_MATERIA, BIMESTRE1, STATUS FROM entregue WHERE ID_TURMA IN (40, 41) ORDER BY 1",
              "SELECT ID_MATERIA, LANCADO FROM avaliacao_distribuida WHERE ID_TURMA IN (40, 41) ORDER BY 1",
              "SELECT ID, LANCADO FROM notas_avaliacao WHERE ID_TURMA IN (40, 41) ORDER BY 1",
              "SELECT ID, LANCADO FROM presenca WHERE ID_TURMA IN (40, 41) ORDER BY 1"}) {
            const QueryResult r = live.school().storage()->query(sql);
            for (const auto& row : r.rows) {
                for (const Value& v : row)
                    out += (v.isNull() ? std::string("-") : v.asString()) + " ";
                out += "\n";
            }
            out += "--\n";
        }
        return out;
    }
};

// The fixture's classes and subjects.
inline constexpr int32_t k6A = 40, k6B = 41;
inline constexpr int32_t kCiencias = 7, kHistoria = 8, kEdFisica = 9, kIngles = 10, kFilosofia = 11,
                         kSociologia = 12;

} // namespace cadernal::testing
