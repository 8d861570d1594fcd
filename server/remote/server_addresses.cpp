/*
 * Splits a comma-separated host list into host and port pairs, trimming each entry and raising
 * TransportError at the first one that is empty, has a bad bracket form, an empty host or a port
 * outside 1 to 65535.
 */
#include "server_addresses.h"

#include "transport_error.h"

#include <algorithm>
#include <cctype>

namespace cadernal {

namespace {

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The five-digit cap keeps std::stoi from overflowing; "0" and "99999" pass it but fail the range
// check.
bool validPort(const std::string& port) {
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit))
        return false;
    const int n = std::stoi(port);
    return n > 0 && n <= 65535;
}

ServerAddress parseEntry(const std::string& entry, const std::string& defaultPort) {
    ServerAddress address{entry, defaultPort};
    // Example: "[fd00::5]:2111" closes at index 8, giving host "fd00::5" and port "2111"; a bare
    // "[fd00::5]" keeps the default port.
    if (entry.starts_with('[')) {
        const auto close = entry.find(']');
        if (close == std::string::npos)
            throw TransportError("Servidor desconectado: endereço inválido '" + entry + "'.");
        address.host = entry.substr(1, close - 1);
        if (close + 1 < entry.size()) {
            if (entry[close + 1] != ':')
                throw TransportError("Servidor desconectado: endereço inválido '" + entry + "'.");
            address.port = entry.substr(close + 2);
        }
    } else if (std::count(entry.begin(), entry.end(), ':') == 1) {
        const auto colon = entry.find(':');
        address.host = entry.substr(0, colon);
        address.port = entry.substr(colon + 1);
    }
    if (address.host.empty())
        throw TransportError("Servidor desconectado: endereço inválido '" + entry + "'.");
    if (!validPort(address.port))
        throw TransportError("Servidor desconectado: porta inválida '" + address.port + "'.");
    return address;
}

} // namespace

std::vector<ServerAddress> ParseServerAddresses(const std::string& hosts, const std::string& defaultPort) {
    std::vector<ServerAddress> addresses;
    size_t start = 0;
    for (;;) {
        const auto comma = hosts.find(',', start);
        // With no comma left, comma is npos and the substring runs to the end; a trailing comma
        // therefore yields an empty entry and raises.
        const std::string entry = trimmed(hosts.substr(start, comma - start));
        if (entry.empty())
            throw TransportError("Servidor desconectado: endereço do servidor vazio em '" + hosts + "'.");
        addresses.push_back(parseEntry(entry, defaultPort));
        if (comma == std::string::npos)
            return addresses;
        start = comma + 1;
    }
}

} // namespace cadernal
