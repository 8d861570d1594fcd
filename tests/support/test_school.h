#pragma once

#include "schoolserver/core/school.h"

#include <filesystem>
#include <memory>
#include <string>

namespace cadernal::testing {

// The fixture's teachers' passwords (101 "abc123", 102 "xyz789", 103 "qwe456").
std::string FixturePassword(int teacher);

// A session of that school logged in as the teacher (the fixture's password unless one is given);
// fails the test when the login is refused.
std::unique_ptr<SessionService> LoggedIn(School& school, int teacher = 101, const std::string& password = {});

// The PostgreSQL cluster the tests run on instead of SQLite when the environment names one
// (CADERNAL_TEST_PG, a "postgresql://" URI of a throwaway cluster); empty otherwise.
std::string TestPostgres();

// A school database: a fresh temporary SQLite file, removed with its journal files afterwards, or,
// under TestPostgres(), a fresh schema of that cluster, dropped afterwards; optionally filled with
// tests/fixtures/small_school.sql (its passwords hashed as a server's first open does). Hashes at
// the minimum cost unless the options say otherwise.
class TestSchool {
public:
    explicit TestSchool(bool withFixture = true, SchoolOptions options = FastHashing());
    static SchoolOptions FastHashing();
    ~TestSchool();
    TestSchool(const TestSchool&) = delete;
    TestSchool& operator=(const TestSchool&) = delete;

    School& school() { return *school_; }
    // Where the database is: the SQLite file's path or the PostgreSQL URI (its schema's), what a
    // server's --db takes.
    const std::string& path() const { return path_; }
    // A new connection to the database, as another program's.
    std::unique_ptr<Storage> storage() const;
    bool onPostgres() const { return !schema_.empty(); }
    // A session logged in as the teacher (the fixture's password unless one is given);
    // fails the test when the login is refused.
    std::unique_ptr<SessionService> session(int teacher = 101, const std::string& password = {});
    // A session that has not logged in.
    std::unique_ptr<SessionService> anonymousSession() { return school_->newSession(); }
    // Closes and opens the file again, as a server restart does.
    void reopen();
    // Runs another SQL file of tests/fixtures (by name) over the database.
    void loadFixture(const std::string& fileName);
    // Runs SQL over the database, as another program writing to it does.
    void execute(const std::string& sql);

private:
    std::string schema_;             // the PostgreSQL schema (empty: a SQLite file)
    std::string path_;               // the database file or URI
    SchoolOptions options_;          // how the school hashes and throttles
    std::unique_ptr<School> school_; // the school over it
};

// Parameters with the types of the values given: P({{"pIDTURMA", Value(10)}}).
ParamList P(std::initializer_list<std::pair<const char*, Value>> values);
// The column of a field in a result, by name; fails the test when the field is missing.
size_t Column(const ResultSet& r, const std::string& field);

} // namespace cadernal::testing
