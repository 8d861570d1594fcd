/*
 * Deletes one of the eight evaluations of a class's bimester, fixed at construction, after a
 * confirmation. The choice is typed or picked in an editable combo, and the delete button follows
 * whether that text is empty. ActExcluirExecute checks the text through AvaliacaoEscolhida, checks
 * that a distribution exists, asks for a yes, and only then calls ExcluiAvaliacao.
 */
#include "evaluation/frm_notas_avalicao_exclusao.h"

#include "classroom/action_helpers.h"
#include "classroom/busy_indicator.h"
#include "evaluation/notas_avaliacao_rules.h"
#include "evaluation/notas_avaliacao_writer.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "server/tdm.h"

namespace cadernal {

namespace {

const QString kTitulo = "Exclusão de Notas Avaliação";

} // namespace

// ctx_ and bimestre_ stay fixed for the dialog's life; every check and deletion uses them.
TFrmNotasAvalicaoExclusao::TFrmNotasAvalicaoExclusao(TDM& dm, QWidget* owner, ClassContext ctx,
                                                     std::string bimestre)
    : OpeningDialog(owner), dm_(dm), ctx_(std::move(ctx)), bimestre_(std::move(bimestre)) {
    setObjectName("TFrmNotasAvalicaoExclusao");
    setWindowTitle(kTitulo);
    ActExcluir = MakeAction(this, "ActExcluir", "F5 - &Excluir", Qt::Key_F5, [this] { ActExcluirExecute(); });
    ActSair = MakeAction(this, "ActSair", "F10 - &Sair", Qt::Key_F10, [this] { accept(); });
    Label1 = new QLabel("Avaliação a  Excluir:", this);
    Label1->setObjectName("Label1");
    ComboAVALIACAO = new TComboBox(this);
    ComboAVALIACAO->setObjectName("ComboAVALIACAO");
    ComboAVALIACAO->setEditable(true);
    // NoInsert keeps typed text out of the list, so it holds only the eight entries added below.
    ComboAVALIACAO->setInsertPolicy(QComboBox::NoInsert);
    for (int n = 1; n <= 8; ++n)
        ComboAVALIACAO->addItem(QString("%1ª Avaliação").arg(n));
    BotaoExcluir = MakeButton(ActExcluir, "BotaoExcluir", this, {}, FollowEnabled::No);
    BotaoSair = MakeButton(ActSair, "BotaoSair", this);
    LblSituacao = new QLabel(this);
    LblSituacao->setObjectName("LblSituacao");
    // Any non-empty text enables deleting; whether it names an evaluation is checked only when
    // deleting.
    connect(ComboAVALIACAO, &QComboBox::editTextChanged, this,
            [this](const QString& text) { BotaoExcluir->setEnabled(!text.isEmpty()); });
    auto* escolha = new QHBoxLayout;
    escolha->addWidget(Label1);
    escolha->addWidget(ComboAVALIACAO, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BotaoExcluir);
    botoes->addWidget(BotaoSair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(escolha);
    layout->addWidget(LblSituacao);
    layout->addLayout(botoes);
    resize(420, 130);
    ColoreFormulario(this);
}

// Each showing starts with no choice and the delete button off.
void TFrmNotasAvalicaoExclusao::FormShow() {
    ComboAVALIACAO->setCurrentIndex(-1);
    ComboAVALIACAO->setEditText("");
    BotaoExcluir->setEnabled(false);
    ComboAVALIACAO->setFocus();
}

void TFrmNotasAvalicaoExclusao::ActExcluirExecute() {
    const std::string texto = ComboAVALIACAO->currentText().trimmed().toStdString();
    // F5 reaches here through the action even while the button is off, so the button's state is
    // checked again.
    if (texto.empty() || !BotaoExcluir->isEnabled())
        return;
    // Empty when the text does not name one of the evaluations.
    const std::optional<int> n = AvaliacaoEscolhida(texto);
    if (!n) {
        Dialogs::instance().warning(kTitulo,
                                    "Atenção, Avaliação inválida: escolha da 1ª à 8ª Avaliação !!!...");
        ComboAVALIACAO->setFocus();
        return;
    }
    // Refused when the bimester has no distribution record at all.
    if (!LeSituacaoDistribuicao(dm_, ctx_, bimestre_).existe) {
        Dialogs::instance().warning(kTitulo, "Atenção, nenhuma avaliação distribuída neste bimestre !!!...");
        return;
    }
    const std::string nome = NomeDaAvaliacao(dm_, ctx_, bimestre_, *n);
    // One key must not wipe a class's marks unasked.
    if (!Dialogs::instance().question(kTitulo,
                                      QString::fromStdString("Atenção, Confirma a Exclusão da " + nome +
                                                             " de todos os alunos ( Sim / Não ) ?")))
        return;
    {
        BusyIndicator espera(LblSituacao, "Excluindo no servidor, aguarde...");
        ExcluiAvaliacao(dm_, ctx_, bimestre_, *n);
    }
    // The dialog stays open after a deletion, so another evaluation can be chosen before F10.
    LblSituacao->setText(QString::fromStdString(nome + " excluída."));
}

} // namespace cadernal
