/*
 * Keeps the logged teacher's saves that could not reach the server. abre opens the journal and a
 * sender over it, and lends this object to the data module along with a beforeAction hook that
 * sends waiting saves ahead of each request. keep records a save the module could not send, and
 * envia sends what waits and reports refusals. atualiza and mostra recount and show the counts,
 * and the link watch runs only while saves wait. When the link answers, the saves are sent with
 * login renewal switched off.
 */
#include "app/pending_saves.h"

#include "journal/journal_file.h"
#include "server/tdm.h"
#include "ui/dialogs.h"
#include "ui/std_text.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace cadernal {

namespace {

const QString kTitulo = QStringLiteral("Lançamentos pendentes");

} // namespace

// Joins the nonzero counts with a comma: (3, 0) gives "3 lançamento(s) pendente(s)", (2, 1) gives
// both parts joined by ", ", and (0, 0) gives an empty string, which mostra uses to hide the
// label.
QString TextoPendentes(int pendentes, int recusados) {
    QStringList partes;
    if (pendentes > 0)
        partes << QStringLiteral("%1 lançamento(s) pendente(s)").arg(pendentes);
    if (recusados > 0)
        partes << QStringLiteral("%1 lançamento(s) recusado(s) pelo servidor").arg(recusados);
    return partes.join(QStringLiteral(", "));
}

PendingSaves::PendingSaves(TDM& dm, QWidget* window, QLabel* status)
    : QObject(window), dm_(dm), window_(window), status_(status),
      vigia_(
          [&dm] {
              // Read on every call, so the watch knocks at the connection's current host and port
              // rather than those seen at construction.
              return ParseServerAddresses(dm.CONEXAO_CLIENT.param("HostName"),
                                          dm.CONEXAO_CLIENT.param("Port"));
          },
          this) {
    connect(&vigia_, &LinkWatch::reachable, this, &PendingSaves::enviaSemPerguntar);
    atualiza();
}

PendingSaves::~PendingSaves() {
    // The window's label may be gone already: only the data module lets go of the journal.
    if (dm_.journal == this) {
        dm_.journal = nullptr;
        dm_.beforeAction = nullptr;
    }
}

void PendingSaves::abre(const QString& settingsFolder, const LoginContext& login) {
    // Releases any earlier journal first. If the new one fails to open, the object stays closed
    // with zero counts and the data module has no journal.
    fecha();
    try {
        journal_ = std::make_unique<Journal>(JournalFile(settingsFolder.toStdString(),
                                                         dm_.CONEXAO_CLIENT.param("HostName"),
                                                         dm_.CONEXAO_CLIENT.param("Port"), login));
    } catch (const std::exception& e) {
        Dialogs::instance().error(kTitulo,
                                  Q(e.what()) + QStringLiteral("\nSem ele, uma gravação sem conexão com o "
                                                               "servidor não fica pendente: tente de novo "
                                                               "quando a conexão voltar."));
        return;
    }
    sender_ = std::make_unique<JournalSender>(dm_, *journal_);
    dm_.journal = this;
    // Runs before each server request but sends only when saves wait, so an empty journal costs
    // nothing per request.
    dm_.beforeAction = [this] {
        if (pendentes_ > 0)
            envia(false);
    };
    atualiza();
    if (pendentes_ > 0)
        envia(false);
}

void PendingSaves::fecha() {
    if (dm_.journal == this) {
        dm_.journal = nullptr;
        dm_.beforeAction = nullptr;
    }
    sender_.reset();
    journal_.reset();
    atualiza();
}

void PendingSaves::keep(const PendingAction& action) {
    if (!journal_)
        throw std::runtime_error("Nenhum arquivo de lançamentos pendentes está aberto.");
    journal_->keep(action);
    // Kept: from here nothing may fail the save, so the count is not read back from the file.
    ++pendentes_;
    mostra();
}

void PendingSaves::enviaSemPerguntar() {
    struct Devolve {
        TDM& dm;
        std::function<bool()> renova;
        ~Devolve() { dm.renewLogin = std::move(renova); }
    } devolve{dm_, std::exchange(dm_.renewLogin, nullptr)};
    envia(false);
}

void PendingSaves::envia(bool conta) {
    if (!sender_)
        return;
    EnvioPendentes envio;
    try {
        envio = sender_->sendAll();
    } catch (const std::exception& e) {
        Dialogs::instance().error(kTitulo, Q(e.what()));
        return;
    }
    atualiza();
    QString texto;
    if (envio.recusadas > 0)
        texto = QStringLiteral(
                    "Atenção, o servidor recusou %1 lançamento(s) pendente(s). Eles continuam guardados "
                    "neste computador com o motivo, em \"Lançamentos pendentes\", até serem "
                    "descartados.")
                    .arg(envio.recusadas);
    // Example: with conta set, two saves sent, none refused and no interruption, the text becomes
    // "2 lançamento(s) pendente(s) enviado(s) ao servidor.". Any refusal keeps its own text, and
    // an interruption appends its error after it.
    if (conta) {
        if (envio.interrompido)
            texto += (texto.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                     QStringLiteral("Não foi possível enviar os lançamentos pendentes agora: ") +
                     Q(envio.erro) + QStringLiteral("\nEles continuam guardados neste computador.");
        else if (envio.recusadas == 0)
            texto = envio.gravadas > 0
                        ? QStringLiteral("%1 lançamento(s) pendente(s) enviado(s) ao servidor.")
                              .arg(envio.gravadas)
                        : QStringLiteral("Não há lançamentos pendentes para enviar.");
    }
    if (texto.isEmpty())
        return;
    // A sending that ran before another request tells its news once that request is done.
    if (conta)
        Dialogs::instance().information(kTitulo, texto);
    else
        QTimer::singleShot(0, this, [texto] { Dialogs::instance().warning(kTitulo, texto); });
}

bool PendingSaves::podeFechar() {
    if (pendentes_ > 0)
        envia(false);
    if (pendentes_ + recusados_ == 0)
        return true;
    return Dialogs::instance().question(
        kTitulo,
        QStringLiteral("Há lançamentos pendentes que ainda não foram gravados no servidor (") +
            TextoPendentes(pendentes_, recusados_) +
            QStringLiteral(").\nEles ficam guardados neste computador e serão enviados no próximo login "
                           "deste(a) professor(a).\n\nDeseja sair assim mesmo ?"));
}

void PendingSaves::atualiza() {
    try {
        // If counting throws, the error is shown, the old counts stay, and mostra still runs with
        // them.
        pendentes_ = journal_ ? journal_->count(JournalEntry::Estado::Pendente) : 0;
        recusados_ = journal_ ? journal_->count(JournalEntry::Estado::Recusada) : 0;
    } catch (const std::exception& e) {
        Dialogs::instance().error(kTitulo, Q(e.what()));
    }
    mostra();
}

void PendingSaves::mostra() {
    const QString texto = TextoPendentes(pendentes_, recusados_);
    status_->setText(texto);
    status_->setVisible(!texto.isEmpty());
    if (pendentes_ > 0 && sender_)
        vigia_.start();
    else
        vigia_.stop();
    emit changed();
}

} // namespace cadernal
