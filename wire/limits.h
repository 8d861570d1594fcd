#pragma once

#include <cstddef>
#include <cstdint>

namespace cadernal {

// The bounds every decoder of the protocol enforces, so that no input from the
// network can make either end allocate or recurse without limit.
struct WireLimits {
    uint32_t maxFrame = 16u << 20; // bytes of one frame's payload
    size_t maxString = 4u << 20;   // bytes of one text or byte string
    size_t maxItems = 1u << 20;    // elements of one array or map
    size_t maxNodes = 2u << 20;    // decoded items in one payload
    size_t maxDepth = 16;          // nesting of arrays, maps and tags
    size_t maxRows = 200000;       // rows of one result set or delta
};

} // namespace cadernal
