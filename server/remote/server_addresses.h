#pragma once

#include <string>
#include <vector>

namespace cadernal {

// One place the school server answers.
struct ServerAddress {
    std::string host;
    std::string port;

    bool operator==(const ServerAddress&) const = default;
};

// The addresses of a "HostName" that may name several instances of the school's server,
// separated by commas ("escola1, escola2:2111, [fd00::5]:2111"); an entry without its own port
// takes `defaultPort`. A host with more than one colon and no brackets is an IPv6 address
// without a port. Raises TransportError, naming the entry, for an empty list, an empty entry
// or a port that is not a number from 1 to 65535.
std::vector<ServerAddress> ParseServerAddresses(const std::string& hosts, const std::string& defaultPort);

} // namespace cadernal
