#pragma once

#include <string>
#include <sys/socket.h>

namespace cadernal {

// Who a connection comes from, as the server counts and logs it.
struct ClientAddress {
    // What the per-address limits and the login throttle count: the IPv4 address, or the /64
    // network of an IPv6 one, since a single IPv6 client is given a whole /64 to pick from.
    std::string counted;
    std::string peer; // the exact address and port, for the log
};

ClientAddress DescribeClient(const sockaddr_storage& address);

} // namespace cadernal
