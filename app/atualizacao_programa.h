#pragma once

#include "app/configuracao_atualizacao.h"

#include <QDate>
#include <QString>

#include <functional>

namespace cadernal {

// What follows the update check.
enum class FimAtualizacao {
    Login,   // the start-up goes on with the login
    Encerra, // the program ends (a new one was started, or the teacher declined)
};

// What the update check takes from outside.
struct AmbienteAtualizacao {
    QString pasta;                                // the executable's folder: every local file of the update
    ConfiguracaoAtualizacao configuracao;         // server, account, names, key
    QString enderecoInternet;                     // the internet check's address ("host:port")
    QString titulo;                               // the message boxes' title
    std::function<void(const QString&)> registra; // adds a line to the log panel, painted at once
    std::function<void(bool)> mostraPainel;       // shows or hides the log panel
    std::function<void()> aguarda;                // runs while the network or the new program is awaited
};

// Whether the published executable is newer: by calendar day only, the local file's
// day before the server's.
bool ExisteAtualizacao(QDate local, QDate servidor);

// The check before the login: the internet check, the update folder on the server, the
// question and, on Yes, the download, its signature check, the replacement of the
// installed executable and the start of the new one. Failures are reported and answer
// Login; the account's password appears in no message and no log.
FimAtualizacao AtualizaPrograma(const AmbienteAtualizacao& ambiente);

} // namespace cadernal
