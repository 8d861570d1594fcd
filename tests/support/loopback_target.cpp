#include "loopback_target.h"

#include "schoolserver/net/connection_credentials.h"

#include <string>

namespace cadernal::testing {

void PointAtLoopback(Connection& connection, const std::vector<uint16_t>& ports) {
    std::string hosts = "127.0.0.1";
    if (ports.size() > 1) {
        hosts.clear();
        for (uint16_t port : ports)
            hosts += (hosts.empty() ? "" : ", ") + std::string("127.0.0.1:") + std::to_string(port);
    }
    connection.setParam("HostName", hosts);
    // ports.at(0) throws std::out_of_range on an empty list.
    connection.setParam("Port", std::to_string(ports.at(0)));
    connection.setParam("DSAuthenticationUser", ConnectionCredentials::kDefaultUser);
    connection.setParam("DSAuthenticationPassword", ConnectionCredentials::kDefaultPassword);
}

} // namespace cadernal::testing
