#pragma once

#include "dataset/delta.h"
#include "dataset/field_def.h"
#include "storage_error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cadernal {

// What a query answers: the column names and the rows, values as the backend stored them
// (integers, floats, texts, blobs or null; dates come back as ISO texts).
struct QueryResult {
    std::vector<std::string> columns;
    std::vector<Row> rows;
};

// One connection to the school's database. Statements name their parameters as ":name" and
// take the values by name (without the colon); nothing from a request ever becomes SQL text.
// Dates, date-times and times are stored as ISO texts, booleans as 0/1, currency as a float.
// A backend for another database implements this interface; the providers never see which.
class Storage {
public:
    virtual ~Storage() = default;

    // Runs one statement; answers the number of rows it changed.
    virtual int64_t execute(std::string_view sql, const NamedValues& params = {}) = 0;
    virtual QueryResult query(std::string_view sql, const NamedValues& params = {}) = 0;
    // Runs several statements without parameters (schema changes).
    virtual void executeScript(std::string_view sql) = 0;

    // A write transaction that takes the write lock at once, so it never fails half way for a lock.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
};

} // namespace cadernal
