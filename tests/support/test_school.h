#pragma once

#include "schoolserver/core/school.h"

#include <filesystem>
#include <memory>
#include <string>

namespace cadernal::testing {

// A school database in a fresh temporary file, removed with its journal files afterwards;
// optionally filled with tests/fixtures/small_school.sql.
class TestSchool {
public:
    explicit TestSchool(bool withFixture = true);
    ~TestSchool();
    TestSchool(const TestSchool&) = delete;
    TestSchool& operator=(const TestSchool&) = delete;

    School& school() { return *school_; }
    const std::string& path() const { return path_; }
    std::unique_ptr<SessionService> session() { return school_->newSession(); }
    // Closes and opens the file again, as a server restart does.
    void reopen();

private:
    std::string path_;               // the database file
    std::unique_ptr<School> school_; // the school over it
};

// Parameters with the types of the values given: P({{"pIDTURMA", Value(10)}}).
ParamList P(std::initializer_list<std::pair<const char*, Value>> values);
// The column of a field in a result, by name; fails the test when the field is missing.
size_t Column(const ResultSet& r, const std::string& field);

} // namespace cadernal::testing
