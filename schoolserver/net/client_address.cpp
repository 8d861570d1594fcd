/*
 * Turns a socket address into the key the server's limits count and the exact peer text for the
 * log. IPv4 and IPv4-mapped IPv6 addresses count as themselves, other IPv6 addresses as their /64
 * network, and any other family gives "?" for both.
 */
#include "client_address.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

namespace cadernal {

namespace {

std::string Text(int family, const void* address) {
    // Starting as "?" means a failed inet_ntop still yields text.
    char text[INET6_ADDRSTRLEN] = "?";
    inet_ntop(family, address, text, sizeof text);
    return text;
}

} // namespace

ClientAddress DescribeClient(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        const std::string host = Text(AF_INET, &v4.sin_addr);
        return {host, host + ":" + std::to_string(ntohs(v4.sin_port))};
    }
    if (address.ss_family != AF_INET6)
        return {"?", "?"};
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    const std::string port = std::to_string(ntohs(v6.sin6_port));
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
        // An IPv4 client on a dual-stack listener is that IPv4 address.
        const std::string host = Text(AF_INET, &v6.sin6_addr.s6_addr[12]);
        return {host, host + ":" + port};
    }
    in6_addr network{};
    // Only the first 8 bytes (64 bits) are kept and the rest stays zero: 2001:db8:1:2:a:b:c:d
    // counts as "2001:db8:1:2::/64".
    std::memcpy(network.s6_addr, v6.sin6_addr.s6_addr, 8);
    return {Text(AF_INET6, &network) + "/64", "[" + Text(AF_INET6, &v6.sin6_addr) + "]:" + port};
}

} // namespace cadernal
