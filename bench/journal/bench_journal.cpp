// Round trips and time of the journal of pending saves: 20 evaluation marks saved while the server
// cannot be reached (each kept in the journal), then the journal sent once the link is back, over
// loopback or behind an injected round-trip time.
//
//   bench_journal [--json] [--rtt-ms N --netem PATH-OF-netem-proxy]
#include "bench/support/action_bench.h"
#include "bench/support/bench_login.h"
#include "evaluation/entry_writer.h"
#include "journal/journal.h"
#include "journal/journal_sender.h"
#include "server/tdm.h"

#include <arpa/inet.h>
#include <cstdio>
#include <filesystem>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace cadernal;

namespace {

constexpr int kMarcas = 20;

// Teacher 101 logs in and takes her first subject of the evaluations' list, with a resume token
// as the program's login does, so a new connection goes on with the login.
ClassContext Entra(TDM& dm) {
    const LoginContext& l = bench::EntraNaEscola(dm, 101, "demo01", "ANA PAULA FERREIRA");
    ServerAction token = dm.beginAction();
    const size_t passo = token.call<TSM::Abre_Retomada>(l.idEmpresa, l.idExercicio);
    token.send();
    dm.CONEXAO_CLIENT.setResumeToken(token.result<TSM::Abre_Retomada>(passo));
    dm.Cds_Dados_MateriasdoProfessorA(l.idEmpresa, l.idExercicio, l.idProfessor);
    DataSet& m = dm.Cds_MateriaProfessorA;
    return ClassContext{l, ClassSelection{m.FieldByName("ID_TURMA").asInteger(),
                                          m.FieldByName("ID_MATERIA").asInteger(),
                                          m.FieldByName("QUANTBIM").asInteger(), "", "", ""}};
}

// A loopback port nobody listens on: the server as a home sees it when the link is gone.
std::string PortaMorta() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&endereco), tamanho) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
        throw std::runtime_error("sem porta livre");
    ::close(fd); // bound, never listening: connections are refused
    return std::to_string(ntohs(endereco.sin_port));
}

// The student's first points typed and saved as the entry screen's Enter does; answers whether
// the save waits in the journal.
bool Grava(TDM& dm, const ClassContext& c, const std::string& bimestre, int32_t aluno,
           const std::string& chamada) {
    DataSet& n = dm.Cds_NotasAvaliacao;
    if (n.locate("ID_ALUNO", {Value(aluno)})) {
        n.edit();
    } else {
        n.append();
        n.FieldByName("ID_EMPRESA").setAsInteger(c.login.idEmpresa);
        n.FieldByName("ID_EXERCICIO").setAsInteger(c.login.idExercicio);
        n.FieldByName("ID_TURMA").setAsInteger(c.selection.idTurma);
        n.FieldByName("ID_MATERIA").setAsInteger(c.selection.idMateria);
        n.FieldByName("ID_ALUNO").setAsInteger(aluno);
        n.FieldByName("CHAMADA").setAsString(chamada);
        n.FieldByName("BIMESTRE").setAsString(bimestre);
        n.FieldByName("TIPONOTA").setAsString("P");
    }
    n.FieldByName("PONTOS1").setAsCurrency(Currency::parse("0.01"));
    n.post();
    return GravaNotas(dm, c, bimestre, false) != ServerAction::Delivery::Stored;
}

} // namespace

int main(int argc, char** argv) {
    bench::ActionBench b(argc, argv);
    TDM& dm = b.dm;
    // A folder of this run alone: a journal left by an earlier run would be sent with this one.
    std::string modelo = (std::filesystem::temp_directory_path() / "bench_journal_XXXXXX").string();
    if (::mkdtemp(modelo.data()) == nullptr) {
        std::perror("bench_journal: mkdtemp");
        return 1;
    }
    const std::filesystem::path pasta = modelo;
    int status = 0;
    try {
        const ClassContext c = Entra(dm);
        const std::string bimestre = "3";
        const int32_t e = c.login.idEmpresa, x = c.login.idExercicio, t = c.selection.idTurma;
        dm.fetchTogether([&] {
            dm.Cds_Dados_EnturmcaoAlunoporTurma(e, x, t);
            dm.Cds_Dados_NotasAvaliacao(e, x, t, c.selection.idMateria, bimestre);
            dm.Cds_Dados_AvalicaoDistribuidaTurma(e, x, t, bimestre);
        });
        Journal journal((pasta / "pendentes.db").string());
        dm.journal = &journal;

        const std::string porta = dm.CONEXAO_CLIENT.param("Port");
        dm.CONEXAO_CLIENT.close();
        dm.CONEXAO_CLIENT.setParam("Port", PortaMorta());
        DataSet& alunos = dm.Cds_EnturmacaoAluno;
        b.measure("journal.keep_20_offline",
                  [&] {
                      int n = 0;
                      for (alunos.first(); !alunos.eof() && n < kMarcas; alunos.next(), ++n)
                          if (!Grava(dm, c, bimestre, alunos.FieldByName("ID_ALUNOS").asInteger(),
                                     alunos.FieldByName("CHAMADA").asString()))
                              throw std::runtime_error("uma nota foi gravada sem servidor");
                  },
                  {{"actions", kMarcas}});
        if (journal.count(JournalEntry::Estado::Pendente) != kMarcas)
            throw std::runtime_error("o diário não guardou as " + std::to_string(kMarcas) + " notas");

        // The link is back: the session opens again (one round trip, resuming the login), then the journal
        // goes.
        dm.CONEXAO_CLIENT.setParam("Port", porta);
        dm.CONEXAO_CLIENT.open();
        JournalSender sender(dm, journal);
        EnvioPendentes envio;
        b.measure("journal.send_20_pending", [&] { envio = sender.sendAll(); }, {{"actions", kMarcas}});
        if (envio.gravadas != kMarcas || journal.count(JournalEntry::Estado::Pendente) != 0)
            throw std::runtime_error("o diário não foi enviado inteiro: " + envio.erro);
        dm.journal = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_journal: %s\n", e.what());
        status = 1;
    }
    std::filesystem::remove_all(pasta);
    return status;
}
