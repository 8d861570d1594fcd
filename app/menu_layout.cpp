/*
 * Holds the main menu's fixed layout in three tables, each built on its first call. The first
 * table lists the actions with their caption, image list, category, shortcut and ribbon key tip.
 * The second places those actions on the ribbon's groups by name, left to right, with separators.
 * The third gives some of those actions a screen tip. Groups and tips refer to an action only by
 * its name string, so a renamed action must be renamed in all three tables. Each function answers
 * a reference to a function-local static vector that lives until the program ends.
 */
#include "app/menu_layout.h"

namespace cadernal {

namespace {

constexpr auto Large = RibbonGroup::ItemKind::LargeButton;
constexpr auto Small = RibbonGroup::ItemKind::SmallButton;
// A separator place carries a null action, which marks a ribbon place with no button in the groups
// below.
constexpr RibbonItemDef Separator{RibbonGroup::ItemKind::Separator, nullptr};

} // namespace

// Each of the 17 actions before the help action has its own key tip letter; no two are the same
// and none is F. The help action has no caption, has no key tip and is placed in no ribbon group.
const std::vector<MenuActionDef>& MenuActions() {
    static const std::vector<MenuActionDef> actions{
        {"ActSenha", "Mudar de Usuário", ActionListKind::Large, "Senha", "", "U"},
        {"ActRedefinirSenha", "Redefinir a Senha", ActionListKind::Large, "Senha", "", "R"},
        {"ActCorreioProfessor", "Correio de Mensagem", ActionListKind::Large, "Senha", "", "C"},
        {"ActEntregueProfessor", "Matérias do(a) Professor(a)", ActionListKind::Large, "Senha", "Ctrl+E",
         "M"},
        {"ActPendencias", "O que falta lançar", ActionListKind::Large, "Senha", "Ctrl+L", "Q"},
        {"ActDigitacaodePresenca", "Digitação de Presença", ActionListKind::Large, "Digitacao", "", "P"},
        {"ActConteudo", "Conteúdo da Matéria", ActionListKind::Large, "Digitacao", "", "N"},
        {"ActNotaAvaliacao", "Digitação de Nota de Avaliação", ActionListKind::Large, "Digitacao", "", "A"},
        {"ActFechamento", "Fechar Notas e Faltas para Canhoto", ActionListKind::Large, "Fechamento", "", "E"},
        {"ActNotaFinal", "Canhoto de Nota e Falta e Lançamento de Recuperação", ActionListKind::Large,
         "NotaFinal", "", "L"},
        {"ActRelatorioDigitacao", "Impressão de Diário", ActionListKind::Large, "NotaFinal", "", "I"},
        {"ActEnviarPendentes", "Enviar pendentes", ActionListKind::Large, "Pendentes", "Ctrl+F3", "V"},
        {"ActPendentes", "Lançamentos pendentes", ActionListKind::Large, "Pendentes", "", "D"},
        {"ActSair", "Sair", ActionListKind::Large, "Finalizar", "", "S"},
        {"ActConceitos16", "Conceitos da Escola", ActionListKind::Small, "Conceitos", "", "O"},
        {"ActTurmadoProfessor", "Turma do(a) Professor(a)", ActionListKind::Small, "Conceitos", "", "T"},
        {"ActHorario16", "Horário do(a) Professor(a)", ActionListKind::Small, "Conceitos", "", "H"},
        // The tips promise help on F1, so the help action answers it. Every other action has
        // an access key on the ribbon (F opens the application menu), so that teachers
        // typing with both hands reach every screen without the mouse.
        {"ActHelp", "", ActionListKind::Small, "Conceitos", "F1", ""},
    };
    return actions;
}

const std::vector<RibbonGroupDef>& RibbonGroups() {
    // Every action except the help action appears in exactly one place here. Places run left to
    // right within a group, and their order does not follow the order of the action table.
    static const std::vector<RibbonGroupDef> groups{
        {"Senha",
         {{Large, "ActEntregueProfessor"},
          Separator,
          {Large, "ActPendencias"},
          Separator,
          {Large, "ActCorreioProfessor"},
          Separator,
          {Large, "ActSenha"},
          Separator,
          {Large, "ActRedefinirSenha"}}},
        {"Conceitos", {{Small, "ActConceitos16"}, {Small, "ActTurmadoProfessor"}, {Small, "ActHorario16"}}},
        {"Digitação",
         {{Large, "ActDigitacaodePresenca"}, {Large, "ActConteudo"}, Separator, {Large, "ActNotaAvaliacao"}}},
        {"Fechamento", {{Large, "ActFechamento"}}},
        {"Nota Final", {{Large, "ActNotaFinal"}, Separator, {Large, "ActRelatorioDigitacao"}}},
        {"Pendentes", {{Large, "ActEnviarPendentes"}, Separator, {Large, "ActPendentes"}}},
        {"Finalizar", {{Large, "ActSair"}}},
    };
    return groups;
}

// Only nine actions have a tip here, and any action absent from this table gets none from it. Each
// entry names its action by the same string as the action table.
const std::vector<ScreenTipDef>& MenuScreenTips() {
    static const std::vector<ScreenTipDef> tips{
        {"ActSenha", "Senha de Acesso", "Senha para Acessar o Sistema."},
        {"ActPendencias", "O que falta lançar",
         "Presenças, conteúdos, notas, fechamentos e canhotos que faltam, por turma e matéria, o prazo mais "
         "próximo primeiro; Enter abre a tela do que falta."},
        {"ActDigitacaodePresenca", "Digitação de Presença",
         "Digitação de Presença e Conteúdo Aplicado no dia."},
        {"ActNotaAvaliacao", "Nota de Avaliação",
         "Lançamento de Notas de Avaliação, podendo ser lançado até 6 avaliações por Etapa."},
        {"ActFechamento", "Notas e Faltas",
         "Faz a totalização da quantidade de Aulas dadas e notas lançadas e cria o taleta final."},
        {"ActNotaFinal", "Taleta de Nota e Falta", "Taleta das Notas digitadas."},
        {"ActEnviarPendentes", "Enviar pendentes",
         "Envia os lançamentos guardados neste computador que ainda não chegaram ao servidor, na ordem em "
         "que foram digitados."},
        {"ActPendentes", "Lançamentos pendentes",
         "Mostra os lançamentos que esperam o servidor e os recusados, com o motivo; um recusado pode ser "
         "descartado."},
        {"ActSair", "Sair", "Finaliza o sistema."},
    };
    return tips;
}

} // namespace cadernal
