#pragma once

#include "storage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cadernal {

// Per-name key generators ("CE_PRESENCA", ...): each call takes its values in one statement of a
// write transaction, so a key is never handed out twice, also across restarts, and a key whose
// row was undone goes back with it.
class IdGenerator {
public:
    explicit IdGenerator(Storage& storage) : storage_(storage) {}

    // Takes the next value, in its own write transaction (nested in the caller's, if any). Both
    // raise ServerError for a name that is empty, too long or not made of letters, digits and '_'.
    int32_t next(const std::string& name);
    // Takes `count` (1 or more) consecutive values at once, in the caller's write transaction;
    // answers the first. Raises when the generator cannot give them all, taking none.
    int32_t reserve(const std::string& name, int32_t count);
    // The statement reserve runs, to be sent with others; FirstReserved reads its answer: the
    // first value, or none when the generator could not give them all (it then took none).
    static Statement Reservation(const std::string& name, int32_t count);
    static std::optional<int32_t> FirstReserved(const QueryResult& answer, int32_t count);
    // Makes the generator hand out values above `floor` (the demo school's stored keys).
    void raiseTo(const std::string& name, int32_t floor);

private:
    Storage& storage_; // the connection the generator rows live on
};

} // namespace cadernal
