#include "test_school.h"

#include "schoolserver/core/sqlite_storage.h"
#include "tests/support/temp_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cadernal::testing {

namespace {

std::string ReadFixture(const std::string& fileName) {
    std::ifstream in(std::string(CADERNAL_FIXTURES) + "/" + fileName);
    if (!in)
        throw std::runtime_error("fixture not found: " + fileName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string FixturePassword(int teacher) {
    switch (teacher) {
    case 101:
        return "abc123";
    case 102:
        return "xyz789";
    case 103:
        return "qwe456";
    }
    ADD_FAILURE() << "teacher " << teacher << " has no fixture password";
    return {};
}

SchoolOptions TestSchool::FastHashing() {
    SchoolOptions options;
    options.passwordCost = PasswordCost::Minimum;
    return options;
}

TestSchool::TestSchool(bool withFixture, SchoolOptions options)
    : path_(NewTempFile("cadernal_school_", ".db")), options_(options) {
    school_ = School::open(path_, options_);
    if (withFixture)
        loadFixture("small_school.sql");
}

std::unique_ptr<SessionService> TestSchool::session(int teacher, const std::string& password) {
    auto session = school_->newSession();
    const std::string typed = password.empty() ? FixturePassword(teacher) : password;
    const ResultSet r = session->open("Dsp_SenhaProfConsulta",
                                      P({{"pIDPROFESSOR", Value(teacher)}, {"pSENHA", Value(typed)}}));
    EXPECT_EQ(r.rows.size(), 1u) << "login of teacher " << teacher << " refused";
    return session;
}

TestSchool::~TestSchool() {
    school_.reset();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path_ + suffix);
}

void TestSchool::reopen() {
    school_.reset();
    school_ = School::open(path_, options_);
}

void TestSchool::loadFixture(const std::string& fileName) {
    execute(ReadFixture(fileName));
    // As the server's open does for a file that still holds passwords in clear.
    school_->hashClearPasswords();
}

void TestSchool::execute(const std::string& sql) {
    SqliteStorage::open(path_)->executeScript(sql);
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
