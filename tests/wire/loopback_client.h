#pragma once

#include "wire/socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

namespace cadernal::test {

// A connection to a server on 127.0.0.1 from a chosen loopback address (every 127.x.y.z is this
// machine), so that one process can play clients at several addresses. Invalid when refused.
inline Socket ConnectFrom(const char* source, uint16_t port) {
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in from{};
    from.sin_family = AF_INET;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (!s.valid() || inet_pton(AF_INET, source, &from.sin_addr) != 1 ||
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr) != 1 ||
        ::bind(s.fd(), reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(s.fd(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        return Socket();
    return s;
}

} // namespace cadernal::test
