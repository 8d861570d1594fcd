#pragma once

#include "tests/support/data_module_fixture.h"

namespace cadernal::testing {

// The printed diaries' school on a live server (attendance_school.sql, then diary_school.sql),
// on a fixed day after the school year.
struct DiarySchoolTest : DataModuleTest {
    void SetUp() override {
        live.school().loadFixture("attendance_school.sql");
        live.school().loadFixture("diary_school.sql");
        DataModuleTest::SetUp();
        Clock::fix(Day(2026, 12, 20));
    }
    void TearDown() override {
        Clock::release();
        DataModuleTest::TearDown();
    }
};

} // namespace cadernal::testing
