#include "test_school.h"

#include "schoolserver/core/sqlite_storage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace cadernal::testing {

namespace {

std::string FreshPath() {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path();
    return (dir / ("cadernal_school_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".db"))
        .string();
}

std::string ReadFixture() {
    std::ifstream in(std::string(CADERNAL_FIXTURES) + "/small_school.sql");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TestSchool::TestSchool(bool withFixture) : path_(FreshPath()) {
    school_ = School::open(path_);
    if (withFixture)
        SqliteStorage::open(path_)->executeScript(ReadFixture());
}

TestSchool::~TestSchool() {
    school_.reset();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path_ + suffix);
}

void TestSchool::reopen() {
    school_.reset();
    school_ = School::open(path_);
}

ParamList P(std::initializer_list<std::pair<const char*, Value>> values) {
    ParamList params;
    for (const auto& [name, value] : values)
        params.push_back(Param{name, value.type(), value});
    return params;
}

size_t Column(const ResultSet& r, const std::string& field) {
    for (size_t i = 0; i < r.fields.size(); ++i)
        if (r.fields[i].name == field)
            return i;
    ADD_FAILURE() << "field " << field << " missing";
    return 0;
}

} // namespace cadernal::testing
