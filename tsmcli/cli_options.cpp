/*
 * Turns tsmcli's command line into CliOptions in one pass. Valued options store the argument after
 * them, --json sets a flag, any other word starting with -- is refused, and the rest are kept as
 * positional words. After the pass, the connection password is taken from the named environment
 * variable and --login is checked to be digits. The positional words then become command, target
 * and arguments, and the rules for each command are checked last.
 */
#include "cli_options.h"

#include <cstdlib>
#include <map>

namespace cadernal {

bool CliOptions::parse(const std::vector<std::string>& argv, CliOptions& out, std::string& error) {
    // Resetting out first means a parse never keeps values from an earlier call.
    out = CliOptions();
    // --help is looked for before anything else, so it wins even over an unknown option or a
    // missing value elsewhere on the line.
    for (const std::string& a : argv) {
        if (a == "--help" || a == "-h") {
            out.help = true;
            return true;
        }
    }
    std::string passwordVariable;
    // Options followed by their value, and where each value goes.
    const std::map<std::string, std::string*> valued = {
        {"--host", &out.host},
        {"--port", &out.port},
        {"--auth-user", &out.user},
        {"--login", &out.login},
        {"--auth-password-env", &passwordVariable},
        {"--tls", &out.encryption},
        {"--trust", &out.trustFile},
    };
    std::vector<std::string> positional;
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        // A valued option always takes the next argument, even one starting with --. For example,
        // --host --json sets host to "--json".
        if (const auto it = valued.find(a); it != valued.end()) {
            if (i + 1 == argv.size()) {
                error = "falta o valor de " + a;
                return false;
            }
            *it->second = argv[++i];
        } else if (a == "--json") {
            out.json = true;
        } else if (a.starts_with("--")) {
            error = "opção desconhecida: " + a;
            return false;
        } else {
            positional.push_back(a);
        }
    }
    // The variable is read only when one was named. A variable that is set but empty gives an
    // empty password.
    if (!passwordVariable.empty()) {
        const char* value = std::getenv(passwordVariable.c_str());
        if (!value) {
            error = "a variável " + passwordVariable + " (senha de conexão) não está definida";
            return false;
        }
        out.password = value;
    }
    // Limiting the login to nine digits keeps the later std::stoi within 32 bits: 999999999 is the
    // largest value accepted.
    if (!out.login.empty() &&
        (out.login.size() > 9 || out.login.find_first_not_of("0123456789") != std::string::npos)) {
        error = "professor inválido em --login: " + out.login;
        return false;
    }
    // ping takes no target, but only when it stands alone. "ping X" goes on to the unknown-command
    // check below.
    if (positional.size() == 1 && positional[0] == "ping") {
        out.command = "ping";
        return true;
    }
    if (positional.size() < 2) {
        error = "informe o comando e o método ou provedor";
        return false;
    }
    out.command = positional[0];
    out.target = positional[1];
    out.args.assign(positional.begin() + 2, positional.end());
    if (out.command != "call" && out.command != "params" && out.command != "open") {
        error = "comando desconhecido: " + out.command;
        return false;
    }
    if (out.command == "params" && !out.args.empty()) {
        error = "params não recebe argumentos";
        return false;
    }
    // This is checked last, so an unknown command or stray params arguments are reported before
    // the --json rule.
    if (out.json && out.command != "open") {
        error = "--json vale só para open";
        return false;
    }
    return true;
}

} // namespace cadernal
