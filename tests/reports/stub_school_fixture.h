#pragma once

#include "tests/support/data_module_fixture.h"

namespace cadernal::testing {

// The grade stub's school on a live server (small_school.sql, then stub_school.sql), on a fixed
// day after the diary dates.
struct StubSchoolTest : DataModuleTest {
    void SetUp() override {
        // Before the login, which binds the session to the teacher's classes of that moment.
        live.school().loadFixture("stub_school.sql");
        DataModuleTest::SetUp();
        Clock::fix(Day(2026, 12, 20));
    }
    void TearDown() override {
        Clock::release();
        DataModuleTest::TearDown();
    }
};

// The classes and subjects of the fixture.
inline constexpr int32_t k9A = 60;        // call numbers 01 to 32
inline constexpr int32_t k9B = 61;        // call numbers 01 to 55
inline constexpr int32_t kGeometria = 10; // points, bimesters and semesters, both final opportunities
inline constexpr int32_t kDesenho = 11;   // concepts

} // namespace cadernal::testing
