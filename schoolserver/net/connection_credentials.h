#pragma once

#include <string>

namespace cadernal {

// The authentication user and password every connection must send when it opens its session
// (the client's "DSAuthenticationUser" and "DSAuthenticationPassword"). The defaults are the
// client's defaults; a school reachable from outside changes the password (see README).
struct ConnectionCredentials {
    static constexpr const char* kDefaultUser = "cadernal";
    static constexpr const char* kDefaultPassword = "cadernal";

    std::string user = kDefaultUser;         // the expected user
    std::string password = kDefaultPassword; // the expected password

    // Whether the pair sent is this one; takes the same time wherever the texts differ.
    bool accepts(const std::string& sentUser, const std::string& sentPassword) const;
};

} // namespace cadernal
