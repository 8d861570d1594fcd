#pragma once

#include "storage.h"

#include <cstdint>
#include <string>

namespace cadernal {

// Per-name key generators ("CE_PRESENCA", ...): each call takes the next value in its own
// write transaction, so a key is never handed out twice, also across restarts.
class IdGenerator {
public:
    explicit IdGenerator(Storage& storage) : storage_(storage) {}

    // Raises ServerError for a name that is empty, too long or not made of letters, digits and '_'.
    int32_t next(const std::string& name);
    // Makes the generator hand out values above `floor` (the demo school's stored keys).
    void raiseTo(const std::string& name, int32_t floor);

private:
    Storage& storage_; // the connection the generator rows live on
};

} // namespace cadernal
