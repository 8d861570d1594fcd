#pragma once

#include "limits.h"
#include "message.h"

#include <string>
#include <string_view>

namespace cadernal {

// Turns requests and replies into frame payloads and back. A payload is one CBOR
// array: the kind, the id, then the members of that kind in a fixed order.
// Decoders never throw: they answer false with a Portuguese message in `error`,
// leaving in `id` of the target the request id whenever it could be read.
namespace message_codec {

std::string encode(const Request& request);
std::string encode(const Reply& reply);

bool decode(std::string_view payload, Request& request, std::string& error, const WireLimits& limits = {});
bool decode(std::string_view payload, Reply& reply, std::string& error, const WireLimits& limits = {});

} // namespace message_codec
} // namespace cadernal
