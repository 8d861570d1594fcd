#pragma once

#include "server/login_context.h"
#include "server/tdm.h"
#include "tests/support/link_cutter.h"
#include "tests/support/live_school.h"

#include <gtest/gtest.h>

namespace cadernal::testing {

// The data module pointed at a live server over the small school, logged in as
// teacher 101 of school 1, school year 1 ("2026").
struct DataModuleTest : ::testing::Test {
    LiveSchool live;
    TDM dm;
    const LoginContext login{101, "ANA PROFESSORA", 1, "ESCOLA TESTE", 1, "2026"};

    void SetUp() override {
        live.pointAt(dm.CONEXAO_CLIENT);
        LiveSchool::logIn(dm.CONEXAO_CLIENT);
        // The data module's new rows take the school and year of the program's login.
        Login() = login;
    }
    void TearDown() override { Login().reset(); }

    // From here on the data module reaches the server through `cutter`, and a lost link
    // resumes the login, as it does after the program's login.
    void AtravesDe(LinkCutter& cutter) {
        ServerAction token = dm.beginAction();
        const size_t passo = token.call<TSM::Abre_Retomada>(login.idEmpresa, login.idExercicio);
        token.send();
        dm.CONEXAO_CLIENT.setResumeToken(token.result<TSM::Abre_Retomada>(passo));
        dm.CONEXAO_CLIENT.close();
        dm.CONEXAO_CLIENT.setParam("Port", std::to_string(cutter.port()));
    }

    // Round trips made by f.
    template <typename F> uint64_t roundTripsOf(F f) {
        const uint64_t before = dm.CONEXAO_CLIENT.roundTrips();
        f();
        return dm.CONEXAO_CLIENT.roundTrips() - before;
    }
};

inline DateTime Day(int y, int m, int d) {
    return DateTime::fromDate(y, m, d);
}

} // namespace cadernal::testing
