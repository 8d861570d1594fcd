#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the PostgreSQL backend changes in the SQL written for SQLite, and nothing more: the
// providers, the schema and its migrations are one text for both backends.
namespace cadernal::pg_dialect {

// A statement with its ":name" placeholders numbered as PostgreSQL wants them ($1, $2, ...): one
// number per distinct name, in the order the names first appear.
struct Numbered {
    std::string sql;
    std::vector<std::string> names; // names[n - 1] is the name of $n
};

// Numbers the placeholders outside quoted texts and quoted names; a "::" cast is left alone.
Numbered NumberPlaceholders(std::string_view sql);

// A schema script with SQLite's column types made PostgreSQL's: INTEGER is BIGINT (SQLite's
// integers are 64-bit), REAL is DOUBLE PRECISION, BLOB is BYTEA, and TEXT compares byte by byte
// (COLLATE "C"), as SQLite's texts order, whatever the database's locale. Quoted texts are kept.
std::string SchemaScript(std::string_view sql);

// The SQLite functions the shared SQL uses, for a schema that lacks them: date(text), the calendar
// day of an ISO date text (the stored dates are all ISO texts), immutable so that unique keys
// can hold it.
inline constexpr const char* kFunctions =
    "CREATE FUNCTION date(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
    "AS $$ SELECT substr($1, 1, 10) $$";

} // namespace cadernal::pg_dialect
