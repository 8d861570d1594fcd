/*
 * Sets up a throwaway demo school for one benchmark: a SQLite database in a per-process temporary
 * directory, filled with the demo data and served by a TCP server on a system-chosen port. With
 * tls, the server uses a freshly generated self-signed certificate; with rttMs above 0, a netem
 * proxy in front injects the round-trip time. pointAt aims a client connection at the outermost
 * port, while execute and the two preparation methods change the database file directly. The
 * destructor stops the proxy, then the server, then the database, and removes the directory.
 */
#include "bench_school.h"

#include "schoolserver/core/sqlite_storage.h"

#include "schoolserver/net/connection_credentials.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace cadernal::bench {

BenchSchool::BenchSchool(int rttMs, const std::string& netemProxy, bool tls) : rttMs_(rttMs) {
    // The directory name depends only on the process id. A process that builds schools one after
    // another, as bench_tls does, reuses the same directory after the previous destructor removed
    // it.
    dir_ = std::filesystem::temp_directory_path() / ("cadernal_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    school_ = School::open(dir_ + "/escola.db");
    school_->initDemo();
    ServerOptions options;
    // Port 0 lets the system choose a free port, and the real port is read after start.
    options.port = 0;
    options.credentialCheck = [](const std::string& user, const std::string& password) {
        return ConnectionCredentials().accepts(user, password);
    };
    if (tls) {
        certificate_ = dir_ + "/servidor.crt";
        const std::string key = dir_ + "/servidor.key";
        const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                                 "-days 2 -subj /CN=bench -addext subjectAltName=IP:127.0.0.1 -keyout " +
                                 key + " -out " + certificate_ + " >/dev/null 2>&1";
        // Any nonzero exit from openssl stops construction with an exception; its output is
        // discarded.
        if (std::system(make.c_str()) != 0)
            throw std::runtime_error("openssl não gerou o certificado do benchmark");
        options.tls = TlsContext::forServer(certificate_, key);
    }
    server_ = std::make_unique<TcpServer>(options, [this] { return school_->newSession(); });
    server_->start();
    port_ = server_->port();
    // With an injected RTT the proxy forwards to the server's port, and port_ becomes the proxy's,
    // so clients go through it. With 0, clients connect to the server directly.
    if (rttMs > 0) {
        proxy_ = std::make_unique<testing::NetemProxy>(
            netemProxy, port_, std::vector<std::string>{"--rtt-ms", std::to_string(rttMs)});
        port_ = proxy_->port();
    }
}

BenchSchool::~BenchSchool() {
    // Teardown runs in the reverse order of construction, and the database is closed before its
    // directory is removed.
    proxy_.reset();
    server_->stop();
    school_.reset();
    std::filesystem::remove_all(dir_);
}

void BenchSchool::pointAt(Connection& connection) const {
    connection.setParam("HostName", "127.0.0.1");
    connection.setParam("Port", std::to_string(port_));
    connection.setParam("DSAuthenticationUser", ConnectionCredentials::kDefaultUser);
    connection.setParam("DSAuthenticationPassword", ConnectionCredentials::kDefaultPassword);
    // An empty certificate_ means the school was built without TLS. Otherwise the generated
    // certificate is the one the client is told to trust.
    connection.setParam("Criptografia", certificate_.empty() ? "nenhuma" : "tls");
    connection.setParam("CertificadoConfiavel", certificate_);
}

LatencyOptions LatencyOptions::parse(int argc, char** argv) {
    LatencyOptions options;
    // The condition i + 1 < argc ignores an option that comes last without a value. For example,
    // "--rtt-ms 50" sets 50, and a non-numeric value becomes 0 through atoi, which means loopback.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rtt-ms")
            options.rttMs = std::atoi(argv[++i]);
        else if (arg == "--netem")
            options.netem = argv[++i];
    }
    return options;
}

void BenchSchool::execute(const std::string& sql) {
    // Each call opens its own storage on the database file, apart from the server's School object.
    SqliteStorage::open(dir_ + "/escola.db")->executeScript(sql);
}

// The aulas rows get ids of 900000 plus the turma_materia id, e.g. 900901 to 900903. They are
// built from the three new turma_materia rows joined with their classes.
void BenchSchool::giveTeacher103EightSubjects() {
    // Three more points subjects (ids clear of the demo school's), the lessons given of the 3rd
    // bimester reaching the planned ones.
    execute(R"SQL(
INSERT INTO turma_materia (ID, ID_TURMA, ID_MATERIA, ID_PROFESSOR, QUANTBIM, DIGFALTAGRA, PONCON,
  FECHAMENTO_BIMESTRAL, FECHAMENTO_SEMESTRAL, FECHAMENTO_FINAL1, FECHAMENTO_FINAL2, FATORNOTA)
VALUES (901, 1, 4, 103, 4, 0, 'P', 1, 0, 1, 0, 1.0), (902, 2, 4, 103, 4, 1, 'P', 1, 0, 1, 0, 2.0),
  (903, 5, 4, 103, 4, 0, 'P', 1, 0, 1, 0, 1.0);
INSERT INTO aulas (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, AULASPREVISTAS3, AULASDADAS3, PONTOS3)
SELECT 900000 + t.ID, c.ID_EMPRESA, c.ID_EXERCICIO, t.ID_TURMA, t.ID_MATERIA, 10, 10, 10
FROM turma_materia t JOIN turma c ON c.ID = t.ID_TURMA WHERE t.ID IN (901, 902, 903);
UPDATE aulas SET AULASPREVISTAS3 = AULASDADAS3, PONTOS3 = 10 WHERE EXISTS (SELECT 1 FROM turma_materia t
  WHERE t.ID_PROFESSOR = 103 AND t.ID_TURMA = aulas.ID_TURMA AND t.ID_MATERIA = aulas.ID_MATERIA);
)SQL");
}

// Each class gets 45 minus its current enrolments, e.g. a class of 38 gets 7, and a class already
// at 45 or more gets none. Student and enrolment ids are 900000 + class id × 100 + i. Call numbers
// continue from the highest one, zero-padded to two digits.
void BenchSchool::fillClassesTo45(int teacher) {
    // Every class of the teacher gets new students up to 45 enrolments, all listed in every period.
    execute(R"SQL(
CREATE TEMP TABLE alvo AS
SELECT t.ID AS turma, t.ID_EMPRESA AS empresa, t.ID_EXERCICIO AS exercicio,
  (SELECT MAX(CAST(CHAMADA AS INTEGER)) FROM enturmacao WHERE ID_TURMA = t.ID) AS ultima,
  45 - (SELECT COUNT(*) FROM enturmacao WHERE ID_TURMA = t.ID) AS faltam
FROM turma t WHERE t.ID IN (SELECT ID_TURMA FROM turma_materia WHERE ID_PROFESSOR = )SQL" +
            std::to_string(teacher) + R"SQL();
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45)
INSERT INTO aluno (ID, NOME) SELECT 900000 + turma * 100 + i, 'ALUNO DE TESTE ' || i FROM n, alvo WHERE i <= faltam;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45)
INSERT INTO enturmacao (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_ALUNO, CHAMADA, TRANSFERIDO, RECLASSIFICADO,
  DEPENDENCIA, RESULTADO, ADMITIDO, MOVIMENTO, ADAPTACAO, DESATIVADO, DATAMOVIMENTO, DATAMATRICULA)
SELECT 900000 + turma * 100 + i, empresa, exercicio, turma, 900000 + turma * 100 + i, printf('%02d', ultima + i),
  0, 0, 0, '', 0, '', 0, 0, '', '2000-01-01T00:00:00.000'
FROM n, alvo WHERE i <= faltam;
)SQL");
}

} // namespace cadernal::bench
