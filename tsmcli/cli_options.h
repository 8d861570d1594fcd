#pragma once

#include <string>
#include <vector>

namespace cadernal {

// What tsmcli was asked to do: where the server is, the connection's credentials,
// and the command with its arguments.
struct CliOptions {
    std::string host = "127.0.0.1";
    std::string port = "211";
    std::string user = "cadernal";     // the connection's authentication user
    std::string password = "cadernal"; // its password (the server's default unless --auth-password-env)
    std::string login;                 // the teacher whose password check runs first; empty: none
    std::string encryption = "auto";   // the link's protection: auto, tls or nenhuma
    std::string trustFile;             // the certificates trusted for the server; empty: the system's
    std::string command;               // "call", "params", "open" or "ping"
    std::string target;                // the method or provider
    std::vector<std::string> args;     // TYPE:VALUE (call) or NAME=TYPE:VALUE (open)
    bool json = false;                 // open: print JSON instead of tab-separated text
    bool help = false;                 // --help: print the usage and nothing else

    // Reads the command line (without the program name); secrets never come from it:
    // --auth-password-env names the variable holding the connection's password.
    // --help (or -h) anywhere asks for the usage alone. False with a message when unusable.
    static bool parse(const std::vector<std::string>& argv, CliOptions& out, std::string& error);
};

} // namespace cadernal
