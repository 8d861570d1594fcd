/*
 * Sets up one database per test school, a new PostgreSQL schema when TestPostgres() names a
 * cluster and a new temporary SQLite file otherwise. The constructor opens a School over it and
 * can load a fixture script, after which clear passwords are hashed. The destructor closes the
 * School before dropping the schema or deleting the file and its journal files. P builds typed
 * parameters and Column finds a result field by name.
 */
#include "test_school.h"

#include "schoolserver/core/pg_storage.h"
#include "schoolserver/core/storage_location.h"
#include "tests/support/temp_path.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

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

// A schema of its own for each test school: processes and schools never share one.
std::string NewSchema() {
    static std::atomic<int> count{0};
    // Process id plus a counter, e.g. escola_4242_3 for process 4242's third school; the DROP
    // clears a leftover with that name first.
    const std::string name = "escola_" + std::to_string(getpid()) + "_" + std::to_string(++count);
    PgStorage::open(TestPostgres())
        ->executeScript("DROP SCHEMA IF EXISTS " + name + " CASCADE; CREATE SCHEMA " + name);
    return name;
}

std::string InSchema(const std::string& uri, const std::string& schema) {
    // Adds search_path as a connection option with '=' percent-encoded, joined by '&' when the URI
    // already has a query.
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

} // namespace

std::string TestPostgres() {
    const char* uri = std::getenv("CADERNAL_TEST_PG");
    // An unset variable gives empty, which selects SQLite.
    return uri ? uri : "";
}

std::string FixturePassword(int teacher) {
    switch (teacher) {
    case 101:
        return "abc123";
    case 102:
        return "xyz789";
    case 103:
        return "qwe456";
    }
    // The failure is recorded without stopping the test, and an empty password is returned.
    ADD_FAILURE() << "teacher " << teacher << " has no fixture password";
    return {};
}

SchoolOptions TestSchool::FastHashing() {
    SchoolOptions options;
    options.passwordCost = PasswordCost::Minimum;
    return options;
}

// schema_ is declared before path_, so it is set before path_'s initializer reads it.
TestSchool::TestSchool(bool withFixture, SchoolOptions options)
    : schema_(TestPostgres().empty() ? std::string() : NewSchema()),
      path_(schema_.empty() ? NewTempFile("cadernal_school_", ".db") : InSchema(TestPostgres(), schema_)),
      options_(options) {
    school_ = School::open(path_, options_);
    if (withFixture)
        loadFixture("small_school.sql");
}

std::unique_ptr<SessionService> TestSchool::session(int teacher, const std::string& password) {
    return LoggedIn(*school_, teacher, password);
}

std::unique_ptr<SessionService> LoggedIn(School& school, int teacher, const std::string& password) {
    auto session = school.newSession();
    // An empty password stands for the fixture's one.
    const std::string typed = password.empty() ? FixturePassword(teacher) : password;
    const ResultSet r = session->open("Dsp_SenhaProfConsulta",
                                      P({{"pIDPROFESSOR", Value(teacher)}, {"pSENHA", Value(typed)}}));
    EXPECT_EQ(r.rows.size(), 1u) << "login of teacher " << teacher << " refused";
    return session;
}

TestSchool::~TestSchool() {
    // The School closes first, so its connections end before the schema is dropped or the files
    // deleted.
    school_.reset();
    if (onPostgres()) {
        try {
            PgStorage::open(TestPostgres())->executeScript("DROP SCHEMA " + schema_ + " CASCADE");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "schema " << schema_ << " not dropped: " << e.what();
        }
        return;
    }
    // Covers SQLite's -wal and -shm companions; remove answers false without throwing for one that
    // does not exist.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path_ + suffix);
}

std::unique_ptr<Storage> TestSchool::storage() const {
    // Each call opens a new connection, and execute lets it go after its script.
    return StorageLocation(path_).open();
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
    storage()->executeScript(sql);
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
    // After the failure it still returns index 0, so the caller can go on.
    return 0;
}

} // namespace cadernal::testing
