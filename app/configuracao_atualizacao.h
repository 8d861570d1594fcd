#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

class QSettings;

namespace cadernal {

// The program update's settings, read from the program's settings store under
// "Atualizacao/". Every file name is a bare name in the executable's folder.
struct ConfiguracaoAtualizacao {
    QString Host;                           // the update server ("Host"); empty: no check
    quint16 Porta = 21;                     // its FTP port ("Porta")
    QString UserName;                       // a read-only account ("Usuario", default "anonymous")
    QString PassWord;                       // its password ("Senha"); never logged nor shown
    QString Directory;                      // the update folder on the server ("Diretorio")
    QString FileNameDigitacaoP;             // the installed executable ("Instalado"; default: this one)
    QString FileNameDigitacaoPRar;          // the published executable ("Publicado"); its signature
                                            // is beside it with ".sig" added
    QString FileNameAnterior;               // the previous executable after an update ("Anterior")
    QByteArray ChavePublica;                // Ed25519 key of the releases ("ChavePublica", base64);
                                            // a malformed setting is empty, so every file is refused
    std::chrono::milliseconds EsperaInicio; // how long the new program must run to count as
                                            // started ("EsperaInicioMs")

    // A file of the update folder, as a path on the server.
    QString caminhoRemoto(const QString& nome) const {
        return Directory.endsWith(u'/') ? Directory + nome : Directory + u'/' + nome;
    }
};

// The public key the releases are signed with unless a setting names another.
QByteArray ChavePublicaEmbutida();

// The settings; `executavel` is the running executable's name, the installed name unless
// a setting names another (the published and previous names follow it: "cadernal2",
// "cadernal3"). Nothing when the port is not one, a name is not a bare file name or the
// installed and previous names are the same.
std::optional<ConfiguracaoAtualizacao> LeConfiguracaoAtualizacao(const QSettings& settings,
                                                                 const QString& executavel);

} // namespace cadernal
