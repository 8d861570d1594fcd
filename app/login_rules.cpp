/*
 * Turns the login window's fields into server checks and keeps the teacher's single-login stamp
 * and the connection's resume token in step with the login. ConfereLogin parses the ids, checks
 * the password, looks for a stamp from another machine and checks the school year. It then writes
 * the stamp together with a new resume token in one server action and fills the login context.
 * RenovaLogin takes a new resume token after the teacher retypes the password, and LimpaCarimbo
 * clears the stamp and ends the token in one action. TrocaSenha and the two message functions turn
 * outcomes into the texts the windows show.
 */
#include "app/login_rules.h"

#include "common/date_time.h"
#include "dataset/provider.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/dialogs.h"

#include <QTimer>

namespace cadernal {

namespace {

// A whole number typed in a box; raised as a failure of the login when it is not one.
int32_t Inteiro(const QString& texto) {
    bool ok = false;
    // Empty text or text like "12a" fails the conversion and is raised; ConfereLogin turns that
    // into ServidorDesconectado with this message as its reason.
    const int32_t valor = texto.toInt(&ok);
    if (!ok)
        throw std::invalid_argument("a Escola e o Usuário são números inteiros.");
    return valor;
}

// True only when the teacher appears on some row with a different disk serial. A row with this
// machine's serial is the teacher's own stamp and does not refuse the login. An empty dataset
// answers false.
bool LogadoEmOutraMaquina(DataSet& logados, int32_t idProfessor, const QString& serialHD) {
    for (logados.first(); !logados.eof(); logados.next()) {
        if (logados.FieldByName("ID_PESSOA").asInteger() == idProfessor &&
            QString::fromStdString(logados.FieldByName("SERIALHD").asString()) != serialHD)
            return true;
    }
    return false;
}

// The stamp (when the server has the teacher's row) and the login's resume token, in one action.
void GravaCarimbo(TDM& dm, const QString& serialHD, int32_t idEmpresa, int32_t idExercicio, bool temCarimbo) {
    // The stamp row is edited only when the server found it. Either way the dataset is applied in
    // the same action as Abre_Retomada, so the stamp and the new token reach the server in one
    // send.
    DataSet& carimbo = dm.Cds_ProfessorLogadoporProf;
    if (temCarimbo) {
        carimbo.edit();
        carimbo.FieldByName("LOGADO").setAsInteger(1);
        carimbo.FieldByName("DATALOGADO").setAsDateTime(DataAtual());
        carimbo.FieldByName("HORALOGADO").setValue(Value::time(HoraAtual()));
        carimbo.FieldByName("SERIALHD").setAsString(serialHD.toStdString());
        carimbo.post();
    }
    ServerAction acao = dm.beginAction();
    acao.apply(carimbo);
    // call gives back a slot whose answer result reads after send; the token is set only once send
    // has returned, so a failing send leaves the client's token as it was.
    const size_t retomada = acao.call<TSM::Abre_Retomada>(idEmpresa, idExercicio);
    acao.send();
    dm.CONEXAO_CLIENT.setResumeToken(acao.result<TSM::Abre_Retomada>(retomada));
}

} // namespace

bool CamposPreenchidos(const DadosLogin& dados) {
    return !dados.escola.isEmpty() && !dados.ano.isEmpty() && !dados.usuario.isEmpty() &&
           !dados.senha.isEmpty();
}

ConferenciaLogin ConfereLogin(TDM& dm, const DadosLogin& dados, const QString& serialHD,
                              LoginContext& contexto) {
    try {
        const int32_t idEmpresa = Inteiro(dados.escola);
        const int32_t idProfessor = Inteiro(dados.usuario);
        // A wrong password and an unknown teacher both end here as UsuarioNaoEncontrado, before
        // anything about the school is asked.
        if (!dm.Cds_Dados_VerificaSenha(idProfessor, dados.senha.toStdString()))
            return {ResultadoLogin::UsuarioNaoEncontrado, {}};
        try {
            // The server shows a teacher's stamp only to a session that passed that teacher's password.
            dm.Cds_Dados_ProfessorLogado(idEmpresa);
            // The stamp is checked before the year, so a teacher stamped elsewhere is refused even
            // when the year typed is also wrong.
            if (LogadoEmOutraMaquina(dm.Cds_ProfessorLogado, idProfessor, serialHD))
                return {ResultadoLogin::UsuarioLogado, {}};
            if (!dm.Cds_Dados_Exercicio(idEmpresa, dados.ano.toStdString()))
                return {ResultadoLogin::AnoNaoEncontrado, {}};
        } catch (const ServerError& e) {
            // A school that is not the teacher's is out of the session's reach: no such year there.
            if (e.errorClass() == "EAccessError")
                return {ResultadoLogin::AnoNaoEncontrado, {}};
            throw;
        }
        // Cds_Exercicio holds the year that Cds_Dados_Exercicio found; its ID is the one the token
        // and the context carry.
        const int32_t idExercicio = dm.Cds_Exercicio.FieldByName("ID").asInteger();
        GravaCarimbo(dm, serialHD, idEmpresa, idExercicio, dm.Cds_Dados_ProfessorLogadoporProf(idProfessor));
        contexto.nomeProfessor = dm.Cds_SenhaProfConsulta.FieldByName("NOME").asString();
        // The context is filled only after the stamp and token were written: a failure there
        // reaches the outer handler with none of these fields set by this call.
        contexto.idProfessor = idProfessor;
        contexto.idEmpresa = idEmpresa;
        contexto.idExercicio = idExercicio;
        contexto.nomeEscola = dm.Cds_Exercicio.FieldByName("NOMEESCOLA").asString();
        contexto.ano = dm.Cds_Exercicio.FieldByName("ANO").asString();
        return {ResultadoLogin::Confirmado, {}};
    } catch (const std::exception& e) {
        // e.what() becomes the reason, so the window can show, for example, Inteiro's message for
        // a school id typed as letters.
        return {ResultadoLogin::ServidorDesconectado, QString::fromStdString(e.what())};
    }
}

// Confirmado falls through to the empty string after the switch, and so does any value outside the
// enum.
QString MensagemLogin(ResultadoLogin resultado) {
    switch (resultado) {
    case ResultadoLogin::Confirmado:
        break;
    case ResultadoLogin::CamposVazios:
        return QStringLiteral("Atenção, Favor preencher todos os campos !!!...");
    case ResultadoLogin::ServidorDesconectado:
        return QStringLiteral("Atenção, Servidor desconectado !!!...");
    case ResultadoLogin::UsuarioLogado:
        return QStringLiteral("Atenção, Usuário já LOGADO no DOCENTRA !!!...");
    case ResultadoLogin::UsuarioNaoEncontrado:
        return QStringLiteral("Atenção, Usuário não Encontrado !!!...");
    case ResultadoLogin::AnoNaoEncontrado:
        return QStringLiteral("Atenção, Ano Letivo não Encontrado !!!...");
    }
    return {};
}

TrocaDeSenha TrocaSenha(TDM& dm, int32_t idProfessor, const QString& atual, const QString& nova,
                        const QString& confirmacao) {
    // An empty current password means no change was asked for, and nothing reaches the server.
    if (atual.isEmpty())
        return {ResultadoTrocaSenha::Ignorada, {}};
    try {
        if (!dm.Cds_Dados_VerificaSenha(idProfessor, atual.toStdString()))
            return {ResultadoTrocaSenha::SenhaAtualErrada, {}};
        // The order decides the answer: with nova and confirmacao both empty the pair matches, and
        // the empty new password is what is refused. With nova "abc" and confirmacao empty the
        // answer is SenhasDiferentes.
        if (nova != confirmacao)
            return {ResultadoTrocaSenha::SenhasDiferentes, {}};
        if (nova.isEmpty())
            return {ResultadoTrocaSenha::NovaSenhaVazia, {}};
        // With no password row on the server there is nothing to replace, and the outcome is as
        // silent as an empty box.
        if (!dm.Cds_Dados_Senha(idProfessor))
            return {ResultadoTrocaSenha::Ignorada, {}};
        dm.Altera_Senha(atual.toStdString(), nova.toStdString());
        return {ResultadoTrocaSenha::Alterada, {}};
    } catch (const ServerError& e) {
        // Recusada carries the server's own text; any other failure answers ServidorDesconectado
        // with no reason.
        return {ResultadoTrocaSenha::Recusada, QString::fromStdString(e.what())};
    } catch (const std::exception&) {
        return {ResultadoTrocaSenha::ServidorDesconectado, {}};
    }
}

QString MensagemTrocaSenha(const TrocaDeSenha& troca) {
    switch (troca.resultado) {
    case ResultadoTrocaSenha::Ignorada:
        break;
    case ResultadoTrocaSenha::SenhaAtualErrada:
        return QStringLiteral("Atenção, Senha Atual não confere !!!...");
    case ResultadoTrocaSenha::SenhasDiferentes:
        return QStringLiteral("Atenção, Senha não confere !!!...");
    case ResultadoTrocaSenha::NovaSenhaVazia:
        return QStringLiteral("Atenção, a Nova Senha não pode ficar em branco !!!...");
    case ResultadoTrocaSenha::ServidorDesconectado:
        // A lost connection shows the same words as it does at login.
        return MensagemLogin(ResultadoLogin::ServidorDesconectado);
    case ResultadoTrocaSenha::Recusada:
        return troca.motivo;
    case ResultadoTrocaSenha::Alterada:
        return QStringLiteral("Atenção, Senha alterada com Sucesso ...");
    }
    return {};
}

bool RenovaLogin(TDM& dm, const LoginContext& contexto) {
    // The renewal's own requests never ask for another renewal, and a teacher who gave up is not
    // asked again by the rest of the same key's requests (the pending saves sent first, then the
    // screen's own): only once the program is back waiting for the teacher.
    static bool renovando = false;
    static bool desistiu = false;
    // With no teacher logged (id 0) there is no login to renew.
    if (renovando || desistiu || contexto.idProfessor == 0)
        return false;
    renovando = true;
    // Fim's destructor clears renovando on every way out, a return or an exception alike, so one
    // renewal that fails does not block later ones.
    struct Fim {
        ~Fim() { renovando = false; }
    } fim;
    const QString titulo = QStringLiteral("Cadernal");
    QString texto =
        QStringLiteral("A conexão com o servidor caiu e o servidor não reconhece mais o login de %1.\n"
                       "O que foi digitado continua na tela. Digite a senha para continuar:")
            .arg(QString::fromStdString(contexto.nomeProfessor));
    // Giving up sets desistiu and clears it from a zero-delay timer, which fires only when an
    // event loop next processes events. It returns false so each caller can answer with it.
    const auto desiste = [] {
        desistiu = true;
        QTimer::singleShot(0, [] { desistiu = false; });
        return false;
    };
    try {
        // Three tries: the first dialog explains the lost login, and the second and third say the
        // password did not match.
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            const std::optional<QString> senha = Dialogs::instance().password(titulo, texto, kTamanhoSenha);
            // Cancelling the dialog counts as giving up at once, with no further tries.
            if (!senha)
                return desiste();
            if (dm.Cds_Dados_VerificaSenha(contexto.idProfessor, senha->toStdString())) {
                // The new token comes from its own action, as at login, and is set only after send
                // returns.
                ServerAction acao = dm.beginAction();
                const size_t retomada =
                    acao.call<TSM::Abre_Retomada>(contexto.idEmpresa, contexto.idExercicio);
                acao.send();
                dm.CONEXAO_CLIENT.setResumeToken(acao.result<TSM::Abre_Retomada>(retomada));
                return true;
            }
            texto = QStringLiteral("Atenção, Senha não confere !!!...\nDigite a senha novamente:");
        }
        return desiste();
    } catch (const std::exception& e) {
        Dialogs::instance().error(titulo, QStringLiteral("Não foi possível renovar o login:\n") +
                                              QString::fromStdString(e.what()));
    }
    return false;
}

void LimpaCarimbo(TDM& dm, int32_t idProfessor) {
    DataSet& carimbo = dm.Cds_ProfessorLogadoporProf;
    // With no teacher logged (a login abandoned after a change of user) there is no stamp of ours.
    if (!carimbo.active() || idProfessor == 0)
        return;
    // When the row is not found the dataset is applied with nothing changed, and the token is
    // still ended.
    if (dm.Cds_Dados_ProfessorLogadoporProf(idProfessor)) {
        carimbo.edit();
        carimbo.FieldByName("LOGADO").setAsInteger(0);
        carimbo.FieldByName("DATALOGADO").clear();
        carimbo.FieldByName("HORALOGADO").clear();
        carimbo.FieldByName("SERIALHD").clear();
        carimbo.post();
    }
    // The stamp and the resume token leave together.
    ServerAction acao = dm.beginAction();
    // The action runs even without a stamp row, so Encerra_Retomada is sent whenever a teacher is
    // logged.
    acao.apply(carimbo);
    acao.call<TSM::Encerra_Retomada>();
    acao.send();
    // The token is cleared only after send returns; when send raises, the token is left to the
    // caller.
    dm.CONEXAO_CLIENT.setResumeToken({});
}

} // namespace cadernal
