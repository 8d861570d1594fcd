#pragma once

#include <cstdint>

namespace cadernal {

// What a decoder of network input answers instead of throwing: a complete item,
// input that can never become valid, or input that is valid so far but incomplete.
enum class DecodeStatus : uint8_t { Good, Bad, NeedMore };

} // namespace cadernal
