/*
 * Maps each screen-opening menu action to the class name of its screen, a factory for a fresh
 * dialog over the data module, and the datasets to close once that screen closes. ScreenActions
 * builds a new table on each call. Its factories hold the data module by reference, so that module
 * must outlive them. FechaDatasets does the closing by dataset name. Thirteen actions are listed,
 * and the menu's other actions open no screen through this table.
 */
#include "app/screen_actions.h"

#include "app/abre_pendencia.h"
#include "app/cria_formulario.h"
#include "app/frm_redefinir_senha.h"
#include "attendance/frm_conteudo.h"
#include "attendance/frm_digitacao_presenca.h"
#include "evaluation/frm_fechamento_avaliacao.h"
#include "evaluation/frm_notas_avaliacao.h"
#include "grades/frm_notas.h"
#include "info/frm_conceitos.h"
#include "info/frm_entrega_professor.h"
#include "info/frm_horario_professor.h"
#include "info/frm_mensagem_prof.h"
#include "info/frm_pendencias.h"
#include "reports/printing/frm_impressao_diario.h"
#include "server/tdm.h"

namespace cadernal {

void FechaDatasets(TDM& dm, const QStringList& datasets) {
    // Each name is looked up in the data module as a std::string; an empty list, as for the
    // password screen, closes nothing.
    for (const QString& name : datasets)
        dm.dataSet(name.toStdString()).close();
}

std::vector<ScreenAction> ScreenActions(TDM& dm) {
    (void)dm; // the screens' factories capture it as they join
    // Datasets listed by several screens, such as Cds_MateriaProfessor or Cds_Configuracao, are
    // closed whenever any screen that lists them closes.
    return {
        {"ActEntregueProfessor",
         "TFrmEntregaProfessor",
         [&dm](QWidget* owner) { return CriaFormulario<TFrmEntregaProfessor>(owner, dm); },
         {"Cds_EntregueProfessor"}},
        {"ActPendencias",
         "TFrmPendencias",
         [&dm](QWidget* owner) {
             // The pending list is given a callback that hands each chosen Pendencia and a widget
             // to AbrePendencia over the same data module.
             return CriaFormulario<TFrmPendencias>(
                 owner, dm, [&dm](const Pendencia& p, QWidget* tela) { AbrePendencia(dm, p, tela); });
         },
         {"Cds_MateriaProfessor", "Cds_Configuracao", "Cds_Pendencias"}},
        {"ActCorreioProfessor",
         "TFrmMensagemProf",
         [&dm](QWidget* owner) { return CriaFormulario<TFrmMensagemProf>(owner, dm); },
         {"Cds_MensagemProf"}},
        {"ActRedefinirSenha",
         "TFrmRedefinirSenha",
         [&dm](QWidget* owner) { return CriaFormulario<TFrmRedefinirSenha>(owner, dm); },
         {}},
        {"ActConceitos16",
         "TFrmConceitos",
         [&dm](QWidget* owner) { return CriaFormulario<TFrmConceitos>(owner, dm); },
         {"Cds_Conceitos"}},
        {"ActTurmadoProfessor", "TFrmMateriaProfessor", {}, {"Cds_MateriaProfessor"}},
        {"ActHorario16",
         "TFrmHorarioProfessor",
         [&dm](QWidget* owner) { return CriaFormulario<TFrmHorarioProfessor>(owner, dm); },
         {"Cds_ConsultaHorario"}},
        {"ActDigitacaodePresenca",
         "TFrmDigitacaoPresenca",
         [&dm](QWidget* owner) { return CriaFormulario<TFrmDigitacaoPresenca>(owner, dm); },
         {"Cds_MateriaProfessor", "Cds_AvaliacaoDistribuidaTurma", "Cds_Configuracao", "Cds_Aulas",
          "Cds_EnturmacaoAluno", "Cds_AlunoMateria", "Cds_Presenca", "Cds_DigitacaoPresenca"}},
        {"ActConteudo",
         "TFrmConteudo",
         [&dm](QWidget* owner) {
             // These three fields are set on every instance the menu creates, before it is
             // returned: class id 0, an empty period and a default DateTime.
             auto f = CriaFormulario<TFrmConteudo>(owner, dm);
             f->aIDTURMA = 0;
             f->aBIMESTRE.clear();
             f->aDATAAULA = DateTime();
             return f;
         },
         {"Cds_MateriaProfessorP", "Cds_AvaliacaoDistribuidaTurma", "Cds_Configuracao", "Cds_Conteudo"}},
        {"ActNotaAvaliacao",
         "TFrmNotasAvaliacao",
         [&dm](QWidget* owner) { return CriaFormulario<TFrmNotasAvaliacao>(owner, dm); },
         {"Cds_MateriaProfessor", "Cds_AvaliacaoDistribuidaTurma", "Cds_Configuracao", "Cds_Aulas",
          "Cds_Conceitos", "Cds_EnturmacaoAluno", "Cds_NotasAvaliacao", "Cds_AlunoMateria",
          "Cds_DigitacaoNotaAvaliacao", "Cds_FaltasBimestre", "Cds_MateriaProfessorA", "Cds_Remanejamento",
          "Cds_Notas", "Cds_NotaFaltas", "Cds_Entregue", "Cds_Presenca", "Cds_AlunoMateriaTurma"}},
        {"ActFechamento",
         "TFrmFechamentoAvaliacao",
         [&dm](QWidget* owner) { return CriaFormulario<TFrmFechamentoAvaliacao>(owner, dm); },
         {"Cds_MateriaProfessor", "Cds_AvaliacaoDistribuidaTurma", "Cds_Configuracao", "Cds_Conceitos"}},
        {"ActNotaFinal",
         "TFrmNotas",
         [&dm](QWidget* owner) { return CriaFormulario<TFrmNotas>(owner, dm); },
         {"Cds_MateriaProfessor", "Cds_Notas", "Cds_NotaFaltas", "Cds_Aulas", "Cds_Conceitos",
          "Cds_Configuracao", "Cds_EnturmacaoAluno", "Cds_AlunoMateria", "Cds_DigitacaoNotas",
          "Cds_DigitacaoNota", "Cds_AlunoMateriaTurma", "Cds_Remanejamento", "Cds_Entregue",
          "Cds_AvaliacaoDistribuidaTurma", "Cds_FaltasBimestre"}},
        {"ActRelatorioDigitacao",
         "TFrmImpressaoDiario",
         [&dm](QWidget* owner) { return CriaFormulario<TFrmImpressaoDiario>(owner, dm); },
         {"Cds_MateriaProfessor",
          "Cds_MateriaProfessorA",
          "Cds_MateriaProfessorP",
          "Cds_Presenca",
          "Cds_Notas",
          "Cds_NotasAvaliacao",
          "Cds_NotaFaltas",
          "Cds_Aulas",
          "Cds_Conceitos",
          "Cds_Configuracao",
          "Cds_EnturmacaoAluno",
          "Cds_AlunoMateria",
          "Cds_DigitacaoNotas",
          "Cds_AgrupaPresenca",
          "Cds_Conteudo",
          "Cds_AvaliacaoDistribuidaTurma",
          "Cds_FaltasBimestre",
          "Cds_Remanejamento",
          "Cds_AlunoMateriaTurma",
          "Cds_DigitacaoPresenca",
          "Cds_DigitacaoNotaAvaliacao"}},
    };
}

} // namespace cadernal
