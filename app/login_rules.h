#pragma once

#include <QString>

#include <cstdint>

namespace cadernal {

class TDM;
struct LoginContext;

// What the teacher typed on the login window.
struct DadosLogin {
    QString escola;  // school id
    QString ano;     // school year text
    QString usuario; // teacher id
    QString senha;   // password
};

// The outcome of a login attempt; every refusal has its message and its effect on the boxes.
enum class ResultadoLogin {
    Confirmado,
    CamposVazios,
    ServidorDesconectado,
    UsuarioLogado,
    UsuarioNaoEncontrado,
    AnoNaoEncontrado,
};

// The outcome of the server's checks and, for ServidorDesconectado, the failure's reason.
struct ConferenciaLogin {
    ResultadoLogin resultado;
    QString motivo; // the server's or the connection's words, or what was typed wrong
};

// Whether school, year, user and password all hold something.
bool CamposPreenchidos(const DadosLogin& dados);

// The server's checks of "Conectar" in order, over a connected data module: the password,
// the teacher stamped on another machine, the school year. On success writes the
// teacher's single-login stamp for this machine (when the server has a stamp row) and
// fills the login context. Any failure (a server error, a school or teacher id that is
// not a whole number) answers ServidorDesconectado with its reason.
ConferenciaLogin ConfereLogin(TDM& dm, const DadosLogin& dados, const QString& serialHD,
                              LoginContext& contexto);

// The message shown for a refusal (empty for Confirmado).
QString MensagemLogin(ResultadoLogin resultado);

// The outcome of a password change.
enum class ResultadoTrocaSenha {
    Ignorada, // the current password box is empty, or the server has no password row
    SenhaAtualErrada,
    SenhasDiferentes,
    NovaSenhaVazia, // the login could never accept an empty password
    ServidorDesconectado,
    Recusada, // the server refused the change
    Alterada,
};

// The outcome of a password change and, for Recusada, the server's words.
struct TrocaDeSenha {
    ResultadoTrocaSenha resultado;
    QString motivo; // the server's refusal, shown as it came
};

// Replaces the logged teacher's password after checking the current one, through the server's
// change of password, which checks it again. A refusal of the server answers Recusada; any other
// failure ServidorDesconectado.
TrocaDeSenha TrocaSenha(TDM& dm, int32_t idProfessor, const QString& atual, const QString& nova,
                        const QString& confirmacao);

// The message shown for a password change (empty for Ignorada).
QString MensagemTrocaSenha(const TrocaDeSenha& troca);

// The login's password box takes this many characters.
inline constexpr int kTamanhoSenha = 6;

// Renews the login of the teacher in `contexto` after a lost connection the server could not
// resume: asks the teacher's password (three tries), checks it and takes a new resume token.
// Answers whether the login is back; the teacher's entries wait on screen meanwhile. A teacher who
// cancels (or misses three times) is not asked again until the program waits for the next key.
bool RenovaLogin(TDM& dm, const LoginContext& contexto);

// Clears the teacher's single-login stamp when the stamp dataset is open (a login has
// happened), a teacher is logged (id not 0) and the server has the teacher's row. Server failures are raised.
void LimpaCarimbo(TDM& dm, int32_t idProfessor);

} // namespace cadernal
