// What the PostgreSQL backend changes in the SQL written for SQLite, and what the log shows of a
// PostgreSQL location.
#include "schoolserver/core/pg_dialect.h"
#include "schoolserver/core/storage_location.h"

#include <gtest/gtest.h>

namespace cadernal::testing {
namespace {

// Each distinct name gets one number, in order of first use, and repeats reuse it: :x, :y, :x
// becomes $1, $2, $1 with names {x, y}. Colons inside quotes (including after a doubled ''), in ::
// casts and in '10:30' are not placeholders.
TEST(PgDialect, PlaceholdersAreNumberedOncePerNameOutsideQuotesAndCasts) {
    const struct {
        const char* sql;
        const char* numbered;
        std::vector<std::string> names;
    } cases[] = {
        {"SELECT 1 WHERE a = :x AND b = :y OR c = :x",
         "SELECT 1 WHERE a = $1 AND b = $2 OR c = $1",
         {"x", "y"}},
        {"SELECT ':x', \":y\" FROM t WHERE v = :v", "SELECT ':x', \":y\" FROM t WHERE v = $1", {"v"}},
        {"SELECT 'it''s :no' || :yes", "SELECT 'it''s :no' || $1", {"yes"}},
        {"SELECT a::text, :p_1 FROM t", "SELECT a::text, $1 FROM t", {"p_1"}},
        {"SELECT '10:30', :h", "SELECT '10:30', $1", {"h"}},
    };
    for (const auto& c : cases) {
        const pg_dialect::Numbered n = pg_dialect::NumberPlaceholders(c.sql);
        EXPECT_EQ(n.sql, c.numbered) << c.sql;
        EXPECT_EQ(n.names, c.names) << c.sql;
    }
}

// INTEGER becomes BIGINT, REAL becomes DOUBLE PRECISION, BLOB becomes BYTEA, and TEXT gains
// COLLATE "C". Text inside quotes and identifiers that only contain a type word, such as INTEGERS
// or textual, are left alone.
TEST(PgDialect, SchemaTypesBecomePostgresTypesButQuotedTextsStay) {
    EXPECT_EQ(pg_dialect::SchemaScript("CREATE TABLE t (ID INTEGER PRIMARY KEY, V REAL, B BLOB, "
                                       "N TEXT NOT NULL, D TEXT DEFAULT 'TEXT INTEGER');"),
              "CREATE TABLE t (ID BIGINT PRIMARY KEY, V DOUBLE PRECISION, B BYTEA, "
              "N TEXT COLLATE \"C\" NOT NULL, D TEXT COLLATE \"C\" DEFAULT 'TEXT INTEGER');");
    EXPECT_EQ(pg_dialect::SchemaScript("INSERT INTO pessoa VALUES (1, 'REAL TEXT', NULL)"),
              "INSERT INTO pessoa VALUES (1, 'REAL TEXT', NULL)");
    EXPECT_EQ(pg_dialect::SchemaScript("CREATE INDEX textual ON t (INTEGERS)"),
              "CREATE INDEX textual ON t (INTEGERS)")
        << "whole words only";
}

TEST(StorageLocation, APostgresUriIsChosenAndItsPasswordNeverShown) {
    const struct {
        const char* location;
        bool postgres;
        const char* shown;
    } cases[] = {
        {"escola.db", false, "escola.db"},
        {"/var/lib/cadernal/postgresql.db", false, "/var/lib/cadernal/postgresql.db"},
        {"postgresql://cadernal:segredo@db/escola", true, "postgresql://cadernal:***@db/escola"},
        {"postgres://cadernal@db/escola", true, "postgres://cadernal@db/escola"},
        {"postgresql:///escola?host=/tmp&password=segredo&port=5432", true,
         "postgresql:///escola?host=/tmp&password=***&port=5432"},
    };
    for (const auto& c : cases) {
        const StorageLocation location(c.location);
        EXPECT_EQ(location.isPostgres(), c.postgres) << c.location;
        EXPECT_EQ(location.shown(), c.shown) << c.location;
    }
}

} // namespace
} // namespace cadernal::testing
