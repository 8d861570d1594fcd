#pragma once

#include "wire/message.h"

#include <cstdint>
#include <map>
#include <vector>

namespace cadernal {

// A new row not stored yet carries a placeholder key (a negative ID) that only the server turns
// into a key. These read and rewrite the placeholders of an action's steps.

// The placeholders of the new rows the steps insert.
std::vector<int32_t> InsertedPlaceholders(const std::vector<Request>& steps);
// The placeholders the steps' changes and deletions name their rows by: rows inserted by an
// earlier action, which mean something to the server only once rewritten with the keys it gave.
std::vector<int32_t> NamedPlaceholders(const std::vector<Request>& steps);
// Names those rows by the keys the server gave them (placeholder -> key); others stay.
void NameByKeys(std::vector<Request>& steps, const std::map<int32_t, int32_t>& keys);

} // namespace cadernal
