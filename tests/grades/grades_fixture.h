#pragma once

#include "classroom/class_context.h"
#include "tests/support/data_module_fixture.h"

namespace cadernal::testing {

// The data module on a live server over the small school plus the grade stub cases.
struct GradesTest : DataModuleTest {
    void SetUp() override {
        // Before the login, which binds the session to the teacher's classes of that moment.
        live.school().loadFixture("grades_school.sql");
        DataModuleTest::SetUp();
    }

    // The teacher's login on a class and subject, as a screen hands it to the rules.
    ClassContext Turma(int32_t turma, int32_t materia, int quantBim = 4) const {
        return ClassContext{login, ClassSelection{turma, materia, quantBim, "", "", ""}};
    }
};

// The class and subjects of the fixture.
inline constexpr int32_t k8A = 40;
inline constexpr int32_t kHistoria = 7;  // points, recovery per bimester, both final opportunities
inline constexpr int32_t kFilosofia = 8; // points, closing by semesters, 4th bimester locked
inline constexpr int32_t kArtes = 9;     // points, 3 terms, an evaluation in the 1st
inline constexpr int32_t kDesenho = 10;  // concepts, no concept in the 3rd bimester, the 2nd locked
inline constexpr int32_t k8C = 42;       // thirty students, HISTÓRIA worth 12.25, 29 graded in the 1st

} // namespace cadernal::testing
