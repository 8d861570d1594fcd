#pragma once

#include "server/remote/connection.h"

#include <cstdint>
#include <vector>

namespace cadernal::testing {

// Points a client connection at school servers listening on this machine's loopback address, with
// the default connection credentials: one port, or several instances of one school (the client
// opens at the one that answered last, or else at the next that answers). Shared by the tests and
// the benchmarks, so it links no test framework.
void PointAtLoopback(Connection& connection, const std::vector<uint16_t>& ports);

} // namespace cadernal::testing
