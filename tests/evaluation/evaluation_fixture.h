#pragma once

#include "classroom/class_context.h"
#include "tests/support/data_module_fixture.h"

namespace cadernal::testing {

// The data module on a live server over the small school plus the evaluation cases.
struct EvaluationTest : DataModuleTest {
    void SetUp() override {
        // Before the login, which binds the session to the teacher's classes of that moment.
        live.school().loadFixture("evaluation_school.sql");
        DataModuleTest::SetUp();
    }

    // The teacher's login on a class and subject, as a screen hands it to the rules.
    ClassContext Turma(int32_t turma, int32_t materia) const {
        return ClassContext{login, ClassSelection{turma, materia, 4, "", "", ""}};
    }
};

// The classes and subjects of the fixture.
inline constexpr int32_t kPontos = 30, kGeografia = 5; // points, one student per case
inline constexpr int32_t kConceitos = 31, kArte = 6;   // concepts
inline constexpr int32_t kQuebrada = 32;               // broken enrolment list, geography

} // namespace cadernal::testing
