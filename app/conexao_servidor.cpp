#include "app/conexao_servidor.h"

#include "platform/ini_file.h"
#include "server/remote/connection.h"

#include <QDir>
#include <QSettings>

namespace cadernal {

namespace {

const QString Secao = QStringLiteral("Config");
const QString ChaveHost = QStringLiteral("Host Client");
const QString ChaveHost1 = QStringLiteral("Host Client1");
const QString ChavePorta = QStringLiteral("Porta de Comunicacao");
const QString AutenticacaoPadrao = QStringLiteral("cadernal");

} // namespace

QString ArquivoConfiguracao(const QString& pasta) {
    return QDir(pasta).filePath(QStringLiteral("CLIENTE.INI"));
}

ConfiguracaoConexao LeConfiguracao(const QString& pasta) {
    const IniFile ini(ArquivoConfiguracao(pasta));
    return {ini.value(Secao, ChaveHost), ini.value(Secao, ChaveHost1), ini.value(Secao, ChavePorta)};
}

bool GravaConfiguracao(const QString& pasta, const ConfiguracaoConexao& configuracao) {
    IniFile ini(ArquivoConfiguracao(pasta));
    ini.setValue(Secao, ChaveHost, configuracao.hostClient);
    ini.setValue(Secao, ChavePorta, configuracao.porta);
    return ini.save();
}

bool ConectaServidor(Connection& connection, const ConfiguracaoConexao& configuracao, int escolha) {
    try {
        connection.close();
        if (escolha == HostPrimario)
            connection.setParam("HostName", configuracao.hostClient.trimmed().toStdString());
        else if (escolha == HostSecundario)
            connection.setParam("HostName", configuracao.hostClient1.trimmed().toStdString());
        connection.setParam("Port", configuracao.porta.trimmed().toStdString());
        connection.open();
        return connection.connected();
    } catch (...) {
        return false;
    }
}

void AplicaAutenticacao(Connection& connection, const QSettings& settings) {
    connection.setParam(
        "DSAuthenticationUser",
        settings.value(QStringLiteral("Servidor/Usuario"), AutenticacaoPadrao).toString().toStdString());
    connection.setParam(
        "DSAuthenticationPassword",
        settings.value(QStringLiteral("Servidor/Senha"), AutenticacaoPadrao).toString().toStdString());
}

} // namespace cadernal
