/*
 * runTsmcli parses the options, prints the usage on request or on misuse, and otherwise runs one
 * command against the server. It maps outcomes to exit codes: 2 for a bad command line or an
 * unconvertible value, 1 for a server, transport or login failure, and 0 on success. run sets up a
 * Connection from the options. ping calls the server directly and times the call; the other
 * commands go through a ProviderLink, after checking the teacher's password first when --login is
 * given. call builds a method request named after the link's server class, params lists a
 * provider's parameters, and open opens a provider with named parameters, each printed through
 * result_printer.
 */
#include "tsmcli.h"

#include "cli_options.h"
#include "result_printer.h"
#include "typed_text.h"

#include "common/my_error.h"
#include "server/remote/connection.h"
#include "server/remote/provider_link.h"
#include "server/remote/transport_error.h"
#include "server/remote/tsm_client.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace cadernal {

namespace {

constexpr const char* usage =
    "Uso: tsmcli [--host HOST] [--port PORTA] [--auth-user USUÁRIO] [--auth-password-env VARIÁVEL]\n"
    "            [--tls auto|tls|nenhuma] [--trust CERTIFICADOS] [--login PROFESSOR] COMANDO\n"
    "       tsmcli --help                     mostra este uso\n"
    "  --tls: TLS exceto no próprio computador (auto, o padrão), sempre (tls) ou nunca (nenhuma);\n"
    "  --trust: arquivo dos certificados confiáveis para o servidor (senão, os do sistema)\n"
    "  --login: confere a senha do professor (variável TSMCLI_PASSWORD, senão a entrada padrão)\n"
    "  call MÉTODO [TIPO:VALOR ...]           chama TSM.MÉTODO e mostra cada resultado numa linha\n"
    "  ping                                   confere se o servidor e o banco respondem (sai com 0 se sim)\n"
    "  params PROVEDOR                        mostra nome e tipo de cada parâmetro\n"
    "  open PROVEDOR [NOME=TIPO:VALOR ...] [--json]\n"
    "                                         mostra os campos e as linhas (tabulado ou JSON)\n"
    "TIPO: null integer float currency text memo blob date datetime time boolean;\n"
    "VALOR no formato do programa (dd/mm/aaaa, hh:nn:ss, ponto decimal).\n";

// Thrown when the teacher's password check answers no row.
struct LoginRefused : std::runtime_error {
    LoginRefused() : std::runtime_error("Professor ou senha inválidos.") {}
};

// TSMCLI_PASSWORD wins over standard input even when it is set but empty. Otherwise one line is
// read, and a trailing carriage return is dropped, so a line ending in CRLF still matches.
std::string TeacherPassword(std::istream& in) {
    if (const char* fromEnvironment = std::getenv("TSMCLI_PASSWORD"))
        return fromEnvironment;
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

void run(const CliOptions& options, std::ostream& out, std::istream& in) {
    Connection connection;
    connection.setParam("HostName", options.host);
    connection.setParam("Port", options.port);
    connection.setParam("DSAuthenticationUser", options.user);
    connection.setParam("DSAuthenticationPassword", options.password);
    connection.setParam("Criptografia", options.encryption);
    connection.setParam("CertificadoConfiavel", options.trustFile);
    if (options.command == "ping") {
        // The time covers building the client and the whole Ping call.
        const auto start = std::chrono::steady_clock::now();
        const int32_t schema = TSMClient(connection).call<TSM::Ping>();
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        out << "ok: servidor e banco responderam em " << elapsed.count() << " ms (esquema " << schema
            << ")\n";
        return;
    }
    ProviderLink link(connection);
    if (!options.login.empty()) {
        // parse has already limited login to at most nine digits, so std::stoi cannot overflow.
        // The password is read only here, when --login is given.
        const ParamList check = {Param{"pIDPROFESSOR", ValueType::Integer, Value(std::stoi(options.login))},
                                 Param{"pSENHA", ValueType::Text, Value(TeacherPassword(in))}};
        // The check passes when the provider returns at least one row. An empty answer becomes
        // LoginRefused, exit 1, before the command runs.
        if (link.open("Dsp_SenhaProfConsulta", check).rows.empty())
            throw LoginRefused();
    }
    if (options.command == "call") {
        Request request;
        request.kind = RequestKind::CallMethod;
        // The method is qualified with the server class the link reports, giving a name such as
        // TSM.MÉTODO in the usage.
        request.name = link.serverClassName() + "." + options.target;
        for (const auto& a : options.args)
            request.args.push_back(parseTypedValue(a));
        result_printer::values(out, connection.execute(std::move(request)).values);
    } else if (options.command == "params") {
        result_printer::params(out, link.parameters(options.target));
    } else {
        // open is the only command left here, because parse accepts no others.
        ParamList params;
        for (const auto& a : options.args)
            params.push_back(parseNamedParam(a));
        const ResultSet result = link.open(options.target, params);
        if (options.json)
            result_printer::json(out, result);
        else
            result_printer::table(out, result);
    }
}

} // namespace

int runTsmcli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err, std::istream& in) {
    CliOptions options;
    std::string error;
    // A parse error prints its message followed by the usage, and exits 2.
    if (!CliOptions::parse(argv, options, error)) {
        err << "tsmcli: " << error << "\n" << usage;
        return 2;
    }
    if (options.help) {
        out << usage;
        return 0;
    }
    try {
        run(options, out, in);
        return 0;
    } catch (const ConvertError& e) {
        err << "tsmcli: " << e.what() << "\n" << usage;
        return 2;
    } catch (const ServerError& e) {
        // A server error also shows its error class after the message.
        err << e.what() << " (" << e.errorClass() << ")\n";
    } catch (const TransportError& e) {
        err << e.what() << "\n";
    } catch (const LoginRefused& e) {
        err << e.what() << "\n";
    }
    return 1;
}

} // namespace cadernal
