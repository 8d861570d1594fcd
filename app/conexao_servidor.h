#pragma once

#include <QString>

class QSettings;

namespace cadernal {

class Connection;

// The connection settings of CLIENTE.INI, section "Config", exactly as typed.
struct ConfiguracaoConexao {
    QString hostClient;  // "Host Client": the host of the LOCAL network choice
    QString hostClient1; // "Host Client1": the host of the REMOTO choice, edited by hand only
    QString porta;       // "Porta de Comunicacao": the server's TCP port

    bool vazia() const { return hostClient.isEmpty() && hostClient1.isEmpty() && porta.isEmpty(); }
};

// The host choice of ConectaServidor.
enum EscolhaHost : int { HostPrimario = 1, HostSecundario = 2 };

// What ConectaServidor tried, so that a failure can name it.
struct TentativaConexao {
    bool conectado = false; // the connection is open afterwards
    QString host;           // the host name tried, trimmed (for no choice: the one in force)
    QString porta;          // the port tried, trimmed
    QString origem;         // the settings host and port came from, in words
    QString falha;          // the connection's reason when it did not open

    explicit operator bool() const { return conectado; }
};

// For the teacher: the host and port tried, where they came from and the reason
// (`motivo`, or the attempt's own failure when empty), one per line.
QString DescreveTentativa(const TentativaConexao& tentativa, const QString& motivo = {});

// What to fix when the chosen network names no host (or no network was chosen) or the
// port is empty; empty when the settings in use are filled.
QString DicaConfiguracao(const ConfiguracaoConexao& configuracao, int escolha);

// The settings file in the given folder (the executable's).
QString ArquivoConfiguracao(const QString& pasta);

// The three keys of CLIENTE.INI in the folder; a missing file, section or key reads empty.
ConfiguracaoConexao LeConfiguracao(const QString& pasta);

// Writes "Host Client" and "Porta de Comunicacao", leaving the rest of the file as it
// is; answers whether the file was written.
bool GravaConfiguracao(const QString& pasta, const ConfiguracaoConexao& configuracao);

// Reconnects to the primary (choice 1) or secondary (2) host, or to the host already
// set for any other choice, on the trimmed port. Never raises: answers whether the
// connection is open, and what was tried.
TentativaConexao ConectaServidor(Connection& connection, const ConfiguracaoConexao& configuracao,
                                 int escolha);

// Sets how the connection proves both sides from the program's settings: the authentication
// pair "Servidor/Usuario" and "Servidor/Senha" (both "cadernal" when not set), and the link's
// protection "Servidor/Criptografia" ("auto" when not set: TLS except to this machine) with the
// trusted certificate file "Servidor/CertificadoConfiavel" (the system's authorities when empty).
void AplicaAutenticacao(Connection& connection, const QSettings& settings);

} // namespace cadernal
