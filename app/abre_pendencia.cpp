/*
 * Opens the screen that matches an entry of missing records and positions it on that entry. The
 * entry's type gives a screen action name. The matching action's factory builds a fresh dialog,
 * and Posiciona moves it to the entry's bimester, day, class or subject according to the dialog's
 * concrete type. The dialog then runs modally, and the action's datasets are closed on both normal
 * and exceptional exit.
 */
#include "app/abre_pendencia.h"

#include "app/screen_actions.h"
#include "attendance/frm_conteudo.h"
#include "attendance/frm_digitacao_presenca.h"
#include "evaluation/frm_fechamento_avaliacao.h"
#include "evaluation/frm_notas_avaliacao.h"
#include "grades/frm_notas.h"
#include "info/pendencias_rules.h"
#include "server/tdm.h"
#include "ui/input_controls.h"

#include <algorithm>

namespace cadernal {

namespace {

// Maps each entry type to the action name the menu uses; AbrePendencia compares the answer with
// the name of every screen action.
const char* AcaoDoTipo(TipoPendencia tipo) {
    switch (tipo) {
    case TipoPendencia::Presenca:
        return "ActDigitacaodePresenca";
    case TipoPendencia::Conteudo:
        return "ActConteudo";
    case TipoPendencia::Avaliacao:
        return "ActNotaAvaliacao";
    case TipoPendencia::Fechamento:
        return "ActFechamento";
    case TipoPendencia::Canhoto:
        return "ActNotaFinal";
    }
    return "";
}

// Stands the fresh screen on the entry before it is shown.
void Posiciona(QDialog& tela, const Pendencia& p) {
    // The attendance screen needs a lesson day; with none the condition fails and the chain goes
    // on testing the other screen types.
    if (auto* presenca = dynamic_cast<TFrmDigitacaoPresenca*>(&tela); presenca && p.data) {
        presenca->PosicionaAula(p.bimestre, *p.data);
    } else if (auto* conteudo = dynamic_cast<TFrmConteudo*>(&tela)) {
        conteudo->aIDTURMA = p.materia.selecao.idTurma;
        conteudo->aBIMESTRE = p.bimestre;
        // An entry without a day gives the content screen a default-constructed DateTime.
        conteudo->aDATAAULA = p.data.value_or(DateTime());
    } else if (auto* avaliacao = dynamic_cast<TFrmNotasAvaliacao*>(&tela)) {
        avaliacao->aBIMESTRE = p.bimestre;
    } else if (auto* fechamento = dynamic_cast<TFrmFechamentoAvaliacao*>(&tela)) {
        // The combo counts from zero, so the bimester from BimestreDoPrazo is lowered by one:
        // bimester 1 selects index 0.
        fechamento->ComboBIMESTRE->setCurrentIndex(BimestreDoPrazo(p.bimestre) - 1);
        // The bimester's list stands on the entry's class and subject.
        fechamento->Cds_DadosTemp.locate(
            "ID_TURMA;ID_MATERIA", {Value(p.materia.selecao.idTurma), Value(p.materia.selecao.idMateria)});
    } else if (auto* canhoto = dynamic_cast<TFrmNotas*>(&tela)) {
        canhoto->aSELECAO = true;
    }
}

} // namespace

void AbrePendencia(TDM& dm, const Pendencia& pendencia, QWidget* owner) {
    const std::vector<ScreenAction> telas = ScreenActions(dm);
    const auto tela = std::find_if(telas.begin(), telas.end(), [&](const ScreenAction& s) {
        return s.action == QLatin1String(AcaoDoTipo(pendencia.tipo));
    });
    // No matching action, or one without a factory, returns quietly before the class selection is
    // changed.
    if (tela == telas.end() || !tela->create)
        return;
    // The global selection is set before the screen is built, so its constructor already sees the
    // entry's class and subject.
    Selecao() = pendencia.materia.selecao;
    const std::unique_ptr<QDialog> form = tela->create(owner);
    // If positioning or the modal run throws, the datasets are closed and the exception is
    // rethrown; the dialog is released when form leaves scope, after the closing.
    try {
        Posiciona(*form, pendencia);
        form->exec();
    } catch (...) {
        FechaDatasets(dm, tela->datasets);
        throw;
    }
    FechaDatasets(dm, tela->datasets);
}

} // namespace cadernal
