// The school server: serves the school's database to the teachers' clients over TCP
// until SIGTERM or SIGINT; or, with --set-password, gives a teacher a new password; or, with
// --clear-stamp, lets a teacher stamped as logged in elsewhere log in again; or, with --backup,
// copies the database while it is being served.
#include "connection_credentials.h"
#include "schoolserver/core/school.h"
#include "schoolserver/core/storage_error.h"
#include "schoolserver/core/storage_location.h"
#include "server_log.h"
#include "tcp_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

using namespace cadernal;

namespace {

// Read only when --auth-file is not given; set but empty, it still replaces the default password.
constexpr const char* kAuthPasswordVariable = "SCHOOLSERVER_AUTH_PASSWORD";

// The usage text: on standard output with status 0 when asked for (--help), after the
// problem on standard error with status 2 otherwise.
int usage(const std::string& problem) {
    std::FILE* out = problem.empty() ? stdout : stderr;
    if (!problem.empty())
        std::fprintf(out, "%s\n", problem.c_str());
    std::fprintf(
        out,
        "Uso: schoolserver --db BANCO [--listen ENDEREÇO] [--port PORTA] [--init-demo]\n"
        "                    [--auth-user USUÁRIO] [--auth-file ARQUIVO] [--idle-minutes N]\n"
        "                    [--resume-hours N] [--tls-cert ARQUIVO --tls-key ARQUIVO | --plain]\n"
        "     schoolserver --db BANCO --set-password PROFESSOR   (a senha vem da entrada padrão)\n"
        "     schoolserver --db BANCO --clear-stamp PROFESSOR\n"
        "     schoolserver --db ARQUIVO --backup CÓPIA   (cópia consistente, com o servidor no ar)\n"
        "BANCO é o arquivo SQLite da escola ou um endereço PostgreSQL (postgresql://usuário@máquina/banco);\n"
        "a cópia de um banco PostgreSQL é feita com pg_dump.\n"
        "A senha de conexão vem da primeira linha de --auth-file, senão da variável %s,\n"
        "senão é a padrão. Sem --tls-cert e --tls-key o servidor fala TCP sem criptografia, o que\n"
        "só aceita em 127.0.0.1 ou ::1, ou com --plain.\n",
        kAuthPasswordVariable);
    return problem.empty() ? 0 : 2;
}

// A failure's message, with the database's own text when there is one (the log is the administrator's).
std::string Described(const std::exception& e) {
    // Only a StorageError with a non-empty detail gets the bracketed text; every other failure
    // shows what() alone.
    const auto* storage = dynamic_cast<const StorageError*>(&e);
    return storage && !storage->detail().empty() ? std::string(e.what()) + " [" + storage->detail() + "]"
                                                 : std::string(e.what());
}

// Accepts a whole base-10 number within [min, max]: "8080" passes for a port, while "", "80x" and
// "70000" fail. strtol also lets leading spaces and a sign through, and its overflow value is
// refused whenever max is below LONG_MAX.
bool ParseNumber(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && out >= min && out <= max;
}

// Drops a trailing carriage return so a file saved with Windows line endings gives the same
// password; an empty or unreadable stream gives an empty string.
std::string FirstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// One line from standard input, not echoed when a person types it at a terminal.
std::string ReadSecretLine(const std::string& prompt) {
    // The prompt is shown and echo turned off only when stdin is a terminal whose settings could
    // be read; piped input is read with no prompt.
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        std::fprintf(stderr, "%s", prompt.c_str());
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const std::string line = FirstLine(std::cin);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The newline stands in for the Enter that the hidden input did not echo.
        std::fprintf(stderr, "\n");
    }
    return line;
}

int setPassword(const std::string& db, long teacher) {
    try {
        // The school is opened before the password is asked for, so a database that cannot be
        // opened is reported before anyone types.
        auto school = School::open(db);
        // The cast keeps the value: main accepts teachers from 1 to INT32_MAX only.
        school->setPassword(static_cast<int32_t>(teacher),
                            ReadSecretLine("Nova senha do professor " + std::to_string(teacher) + ": "));
        logLine("senha do professor " + std::to_string(teacher) + " alterada em " +
                StorageLocation(db).shown());
        return 0;
    } catch (const std::exception& e) {
        logLine("senha não alterada: " + Described(e));
        return 1;
    }
}

int clearStamp(const std::string& db, long teacher) {
    try {
        // revoked is the count clearStamp returns, reported as the session resumptions revoked.
        const int64_t revoked = School::open(db)->clearStamp(static_cast<int32_t>(teacher));
        std::printf("Marca de login do professor %ld apagada; %lld retomada(s) de sessão revogada(s).\n",
                    teacher, static_cast<long long>(revoked));
        logLine("marca de login do professor " + std::to_string(teacher) + " apagada em " +
                StorageLocation(db).shown());
        return 0;
    } catch (const std::exception& e) {
        logLine("marca de login não apagada: " + Described(e));
        return 1;
    }
}

int backup(const std::string& db, const std::string& copy) {
    try {
        // A file database must already exist; a PostgreSQL address is not checked here.
        if (!StorageLocation(db).isPostgres() && !std::filesystem::exists(db))
            throw std::runtime_error("o banco " + db + " não existe");
        School::open(db)->backup(copy);
        std::printf("Cópia de segurança de %s gravada em %s.\n", db.c_str(), copy.c_str());
        logLine("cópia de segurança de " + db + " gravada em " + copy);
        return 0;
    } catch (const std::exception& e) {
        logLine("cópia de segurança não feita: " + Described(e));
        return 1;
    }
}

int serve(const std::string& db, ServerOptions options, SchoolOptions schoolOptions, bool initDemo) {
    // Blocked before any thread starts, so that only sigwait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        schoolOptions.log = [](const std::string& line) { logLine(line); };
        auto school = School::open(db, std::move(schoolOptions));
        if (initDemo) {
            school->initDemo();
            logLine("escola de demonstração criada em " + StorageLocation(db).shown());
        }
        // The factory holds school by reference; school is declared before server, so it is
        // destroyed after it.
        TcpServer server(options, [&school](const std::string& address, const std::string& label) {
            return school->newSession(address, label);
        });
        server.start();
        logLine("servidor escutando em " + options.listenAddress + ":" + std::to_string(server.port()) +
                (options.tls ? " com TLS" : " sem criptografia") + " (banco " + StorageLocation(db).shown() +
                ")");
        int received = 0;
        // server.start has returned, so serving goes on in other threads while this one waits for
        // SIGINT or SIGTERM.
        sigwait(&signals, &received);
        logLine(std::string("sinal ") + (received == SIGINT ? "SIGINT" : "SIGTERM") +
                " recebido: encerrando");
        server.stop();
        logLine("servidor encerrado");
        return 0;
    } catch (const std::exception& e) {
        logLine("erro fatal: " + Described(e));
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string db, authFile, backupCopy, tlsCertificate, tlsKey;
    bool plain = false;
    ServerOptions options;
    SchoolOptions schoolOptions;
    ConnectionCredentials credentials;
    bool initDemo = false;
    long passwordOf = 0, stampOf = 0;
    // Options are read in order and a repeat overwrites the earlier value; an option that needs a
    // value but comes last falls to the unknown-argument error.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long number = 0;
        if (arg == "--help" || arg == "-h") {
            return usage({});
        } else if (arg == "--db" && hasValue) {
            db = argv[++i];
        } else if (arg == "--listen" && hasValue) {
            options.listenAddress = argv[++i];
        } else if (arg == "--port" && hasValue) {
            if (!ParseNumber(argv[++i], 0, 65535, number))
                return usage(std::string("Porta inválida: ") + argv[i]);
            options.port = static_cast<uint16_t>(number);
        } else if (arg == "--init-demo") {
            initDemo = true;
        } else if (arg == "--idle-minutes" && hasValue) {
            // Idle sessions may last from 1 minute to 24 hours, session resumption from 1 hour to
            // 30 days (720 hours).
            if (!ParseNumber(argv[++i], 1, 24 * 60, number))
                return usage(std::string("Minutos de inatividade inválidos: ") + argv[i]);
            options.idleTimeout = std::chrono::minutes(number);
        } else if (arg == "--resume-hours" && hasValue) {
            if (!ParseNumber(argv[++i], 1, 24 * 30, number))
                return usage(std::string("Horas de retomada inválidas: ") + argv[i]);
            schoolOptions.resumeValidity = std::chrono::hours(number);
        } else if (arg == "--auth-user" && hasValue) {
            credentials.user = argv[++i];
        } else if (arg == "--tls-cert" && hasValue) {
            tlsCertificate = argv[++i];
        } else if (arg == "--tls-key" && hasValue) {
            tlsKey = argv[++i];
        } else if (arg == "--plain") {
            plain = true;
        } else if (arg == "--backup" && hasValue) {
            backupCopy = argv[++i];
        } else if (arg == "--auth-file" && hasValue) {
            authFile = argv[++i];
        } else if ((arg == "--set-password" || arg == "--clear-stamp") && hasValue) {
            // One check fills passwordOf or stampOf by which flag came; 0 means the mode was not
            // asked for, which is why teacher numbers start at 1.
            if (!ParseNumber(argv[++i], 1, INT32_MAX, arg == "--set-password" ? passwordOf : stampOf))
                return usage(std::string("Professor inválido: ") + argv[i]);
        } else {
            return usage("Argumento desconhecido ou incompleto: " + std::string(arg));
        }
    }
    if (db.empty())
        return usage("Informe o banco de dados com --db.");
    // Only the first of --set-password, --clear-stamp and --backup given runs, in that order, and
    // none of them needs TLS or the connection password.
    if (passwordOf != 0)
        return setPassword(db, passwordOf);
    if (stampOf != 0)
        return clearStamp(db, stampOf);
    if (!backupCopy.empty())
        return backup(db, backupCopy);

    // Giving only one of the two is an error; giving neither means plain TCP.
    if (tlsCertificate.empty() != tlsKey.empty())
        return usage("Informe --tls-cert e --tls-key juntos.");
    if (!tlsCertificate.empty()) {
        try {
            options.tls = TlsContext::forServer(tlsCertificate, tlsKey);
        } catch (const std::exception& e) {
            return usage(e.what());
        }
    } else if (!plain && options.listenAddress != "127.0.0.1" && options.listenAddress != "::1") {
        // Passwords and marks would cross the network in clear.
        return usage("Sem --tls-cert e --tls-key o servidor só escuta em 127.0.0.1 ou ::1; para escutar em " +
                     options.listenAddress + " sem criptografia, use --plain.");
    }

    // An unreadable file stops start-up rather than falling back to the variable or the default.
    if (!authFile.empty()) {
        std::ifstream in(authFile);
        if (!in)
            return usage("Não foi possível ler o arquivo de senha de conexão " + authFile + ".");
        credentials.password = FirstLine(in);
    } else if (const char* fromEnvironment = std::getenv(kAuthPasswordVariable)) {
        credentials.password = fromEnvironment;
    }
    // Only the password is compared with the default; a default user alone gives no warning.
    if (credentials.password == ConnectionCredentials::kDefaultPassword)
        logLine("aviso: a senha de conexão é a padrão; troque-a com --auth-file ou " +
                std::string(kAuthPasswordVariable) + " num servidor acessível de fora da escola");
    // The lambda holds its own copy of credentials, so the check keeps the user and password
    // wherever options is moved.
    options.credentialCheck = [credentials](const std::string& user, const std::string& password) {
        return credentials.accepts(user, password);
    };
    return serve(db, std::move(options), std::move(schoolOptions), initDemo);
}
