#pragma once

#include "server/login_context.h"
#include "server/tdm.h"
#include "tests/support/link_cutter.h"
#include "tests/support/live_school.h"

#include <gtest/gtest.h>

namespace cadernal::testing {

// As the login does after the password check: a lost link then resumes the login.
inline void TakeResumeToken(TDM& dm, const LoginContext& login) {
    ServerAction action = dm.beginAction();
    const size_t token = action.call<TSM::Abre_Retomada>(login.idEmpresa, login.idExercicio);
    action.send();
    dm.CONEXAO_CLIENT.setResumeToken(action.result<TSM::Abre_Retomada>(token));
}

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
        TakeResumeToken();
        ReconnectTo(cutter.port());
    }
    void TakeResumeToken() { testing::TakeResumeToken(dm, login); }
    // The next request opens a new connection to `port` (a relay, another instance).
    void ReconnectTo(uint16_t port) {
        dm.CONEXAO_CLIENT.close();
        dm.CONEXAO_CLIENT.setParam("Port", std::to_string(port));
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
