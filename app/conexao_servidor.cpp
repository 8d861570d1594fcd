/*
 * Reads and writes the connection keys of CLIENTE.INI and points a Connection at the chosen host
 * and port. It also describes each attempt for the teacher. DicaConfiguracao and DescreveTentativa
 * turn an attempt and the settings into messages. AplicaAutenticacao sets the credentials and
 * link-protection parameters, and callers run it before ConectaServidor opens the connection.
 */
#include "app/conexao_servidor.h"

#include "platform/ini_file.h"
#include "server/remote/connection.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

namespace cadernal {

namespace {

const QString Secao = QStringLiteral("Config");
const QString ChaveHost = QStringLiteral("Host Client");
const QString ChaveHost1 = QStringLiteral("Host Client1");
const QString ChavePorta = QStringLiteral("Porta de Comunicacao");
// The user and password the connection uses when the settings hold none.
const QString AutenticacaoPadrao = QStringLiteral("cadernal");

} // namespace

QString ArquivoConfiguracao(const QString& pasta) {
    return QDir(pasta).filePath(QStringLiteral("CLIENTE.INI"));
}

// Values are returned untrimmed; callers trim them where they use them.
ConfiguracaoConexao LeConfiguracao(const QString& pasta) {
    const IniFile ini(ArquivoConfiguracao(pasta));
    return {ini.value(Secao, ChaveHost), ini.value(Secao, ChaveHost1), ini.value(Secao, ChavePorta)};
}

// Only the primary host and the port are written; "Host Client1" is never written here.
bool GravaConfiguracao(const QString& pasta, const ConfiguracaoConexao& configuracao) {
    IniFile ini(ArquivoConfiguracao(pasta));
    ini.setValue(Secao, ChaveHost, configuracao.hostClient);
    ini.setValue(Secao, ChavePorta, configuracao.porta);
    return ini.save();
}

// Example: a failed attempt with empty host, port "211", an empty motivo and a falha of "timeout"
// reads "Servidor tentado: (vazio), porta 211 (origem).\nMotivo: timeout".
QString DescreveTentativa(const TentativaConexao& tentativa, const QString& motivo) {
    const auto ouVazio = [](const QString& valor) {
        return valor.isEmpty() ? QStringLiteral("(vazio)") : valor;
    };
    return QStringLiteral("%1: %2, porta %3 (%4).\nMotivo: %5")
        .arg(tentativa.conectado ? QStringLiteral("Servidor") : QStringLiteral("Servidor tentado"),
             ouVazio(tentativa.host), ouVazio(tentativa.porta), tentativa.origem,
             motivo.isEmpty() ? tentativa.falha : motivo);
}

// The network checks exclude each other, but the port check is independent, so at most two lines
// are joined.
QString DicaConfiguracao(const ConfiguracaoConexao& configuracao, int escolha) {
    // The other network, offered only when its host is filled.
    const auto ouOutra = [](const QString& rede, const QString& chave, const QString& host) {
        return host.trimmed().isEmpty()
                   ? QString()
                   : QStringLiteral("escolha a rede %1 (\"%2\" = %3) ou ").arg(rede, chave, host.trimmed());
    };
    QStringList dicas;
    // Example: choice 2 with "Host Client1" blank and "Host Client" = "srv" suggests the LOCAL
    // network with srv, or filling "Host Client1".
    if (escolha == HostSecundario && configuracao.hostClient1.trimmed().isEmpty())
        dicas << QStringLiteral("\"%1\" (rede REMOTO) está vazio: %2preencha \"%1\" no arquivo.")
                     .arg(ChaveHost1, ouOutra(QStringLiteral("LOCAL"), ChaveHost, configuracao.hostClient));
    else if (escolha == HostPrimario && configuracao.hostClient.trimmed().isEmpty())
        dicas << QStringLiteral("\"%1\" (rede LOCAL) está vazio: %2grave o servidor na configuração "
                                "(Ctrl+F10).")
                     .arg(ChaveHost, ouOutra(QStringLiteral("REMOTO"), ChaveHost1, configuracao.hostClient1));
    else if (escolha != HostPrimario && escolha != HostSecundario)
        dicas << QStringLiteral("A rede escolhida não é LOCAL nem REMOTO: escolha uma das duas.");
    if (configuracao.porta.trimmed().isEmpty())
        dicas
            << QStringLiteral("\"%1\" está vazia: grave a porta na configuração (Ctrl+F10).").arg(ChavePorta);
    return dicas.join(u'\n');
}

// The origin text is built before the try, so even a throwing attempt still says where its host
// and port came from.
TentativaConexao ConectaServidor(Connection& connection, const ConfiguracaoConexao& configuracao,
                                 int escolha) {
    TentativaConexao tentativa;
    const QString porta = QStringLiteral("\"%1\" de CLIENTE.INI").arg(ChavePorta);
    if (escolha == HostPrimario)
        tentativa.origem = QStringLiteral("\"%1\", rede LOCAL, e %2").arg(ChaveHost, porta);
    else if (escolha == HostSecundario)
        tentativa.origem = QStringLiteral("\"%1\", rede REMOTO, e %2").arg(ChaveHost1, porta);
    else
        tentativa.origem =
            QStringLiteral("o servidor já em uso, pois a rede não é LOCAL nem REMOTO, e %1").arg(porta);
    try {
        // The connection is closed before its parameters change, so open() below connects with the
        // new host and port.
        connection.close();
        // For any other choice the HostName parameter is left untouched, so the host already in
        // force is tried.
        if (escolha == HostPrimario)
            connection.setParam("HostName", configuracao.hostClient.trimmed().toStdString());
        else if (escolha == HostSecundario)
            connection.setParam("HostName", configuracao.hostClient1.trimmed().toStdString());
        connection.setParam("Port", configuracao.porta.trimmed().toStdString());
        // Host and port are read back from the connection so the report shows what was actually in
        // force.
        tentativa.host = QString::fromStdString(connection.param("HostName"));
        tentativa.porta = QString::fromStdString(connection.param("Port"));
        connection.open();
        // Success is judged by connected() after open(), not only by open() not throwing.
        tentativa.conectado = connection.connected();
    } catch (const std::exception& e) {
        tentativa.falha = QString::fromStdString(e.what());
    } catch (...) {
        tentativa.falha = QStringLiteral("falha desconhecida ao conectar.");
    }
    return tentativa;
}

// Each parameter falls back to its default when its setting is missing; the certificate file reads
// empty when unset.
void AplicaAutenticacao(Connection& connection, const QSettings& settings) {
    connection.setParam(
        "DSAuthenticationUser",
        settings.value(QStringLiteral("Servidor/Usuario"), AutenticacaoPadrao).toString().toStdString());
    connection.setParam(
        "DSAuthenticationPassword",
        settings.value(QStringLiteral("Servidor/Senha"), AutenticacaoPadrao).toString().toStdString());
    connection.setParam("Criptografia",
                        settings.value(QStringLiteral("Servidor/Criptografia"), QStringLiteral("auto"))
                            .toString()
                            .toStdString());
    connection.setParam(
        "CertificadoConfiavel",
        settings.value(QStringLiteral("Servidor/CertificadoConfiavel")).toString().toStdString());
}

} // namespace cadernal
