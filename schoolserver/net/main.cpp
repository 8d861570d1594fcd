// The school server: serves the school's database to the teachers' clients over TCP
// until SIGTERM or SIGINT.
#include "schoolserver/core/school.h"
#include "server_log.h"
#include "tcp_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

using namespace cadernal;

namespace {

int usage(const std::string& problem) {
    std::fprintf(stderr,
                 "%s\nUso: schoolserver --db ARQUIVO [--listen ENDEREÇO] [--port PORTA] [--init-demo]\n",
                 problem.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string db;
    ServerOptions options;
    bool initDemo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--db" && hasValue) {
            db = argv[++i];
        } else if (arg == "--listen" && hasValue) {
            options.listenAddress = argv[++i];
        } else if (arg == "--port" && hasValue) {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535)
                return usage(std::string("Porta inválida: ") + argv[i]);
            options.port = static_cast<uint16_t>(port);
        } else if (arg == "--init-demo") {
            initDemo = true;
        } else {
            return usage("Argumento desconhecido ou incompleto: " + std::string(arg));
        }
    }
    if (db.empty())
        return usage("Informe o banco de dados com --db.");

    // Blocked before any thread starts, so that only sigwait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        auto school = School::open(db);
        if (initDemo) {
            school->initDemo();
            logLine("escola de demonstração criada em " + db);
        }
        TcpServer server(options, [&school] { return school->newSession(); });
        server.start();
        logLine("servidor escutando em " + options.listenAddress + ":" + std::to_string(server.port()) +
                " (banco " + db + ")");
        int received = 0;
        sigwait(&signals, &received);
        logLine(std::string("sinal ") + (received == SIGINT ? "SIGINT" : "SIGTERM") +
                " recebido: encerrando");
        server.stop();
        logLine("servidor encerrado");
        return 0;
    } catch (const std::exception& e) {
        logLine(std::string("erro fatal: ") + e.what());
        return 1;
    }
}
