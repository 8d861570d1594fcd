#pragma once

#include "classroom/class_context.h"
#include "tests/support/data_module_fixture.h"

#include <string>

namespace cadernal::testing {

// The data module on a live server over the small school plus the attendance cases,
// on a fixed day after the whole school year.
struct AttendanceTest : DataModuleTest {
    void SetUp() override {
        // Before the login, which binds the session to the teacher's classes of that moment.
        live.school().loadFixture("attendance_school.sql");
        DataModuleTest::SetUp();
        Clock::fix(Day(2026, 12, 20));
    }
    void TearDown() override {
        Clock::release();
        Selecao() = ClassSelection{}; // the screens' picker leaves one
        DataModuleTest::TearDown();
    }

    // The teacher's login on a class and subject, as a screen hands it to the rules.
    ClassContext Turma(int32_t turma, int32_t materia) const {
        return ClassContext{login, ClassSelection{turma, materia, 4, "", "", ""}};
    }

    // One number read straight from the database.
    int64_t Conta(const std::string& sql) {
        const QueryResult r = live.school().storage()->query(sql);
        return r.rows.at(0).at(0).isNull() ? 0 : r.rows.at(0).at(0).asInteger();
    }
};

} // namespace cadernal::testing
