#include "app/menu_layout.h"

namespace cadernal {

namespace {

constexpr auto Large = RibbonGroup::ItemKind::LargeButton;
constexpr auto Small = RibbonGroup::ItemKind::SmallButton;
constexpr RibbonItemDef Separator{RibbonGroup::ItemKind::Separator, nullptr};

} // namespace

const std::vector<MenuActionDef>& MenuActions()
{
    static const std::vector<MenuActionDef> actions{
        {"ActSenha", "Mudar de Usuário", ActionListKind::Large, "Senha", ""},
        {"ActRedefinirSenha", "Redefinir a Senha", ActionListKind::Large, "Senha", ""},
        {"ActCorreioProfessor", "Correio de Mensagem", ActionListKind::Large, "Senha", ""},
        {"ActEntregueProfessor", "Matérias do(a) Professor(a)", ActionListKind::Large, "Senha", "Ctrl+E"},
        {"ActDigitacaodePresenca", "Digitação de Presença", ActionListKind::Large, "Digitacao", ""},
        {"ActConteudo", "Conteúdo da Matéria", ActionListKind::Large, "Digitacao", ""},
        {"ActNotaAvaliacao", "Digitação de Nota de Avaliação", ActionListKind::Large, "Digitacao", ""},
        {"ActFechamento", "Fechar Notas e Faltas para Canhoto", ActionListKind::Large, "Fechamento", ""},
        {"ActNotaFinal", "Canhoto de Nota e Falta e Lançamento de Recuperação", ActionListKind::Large,
         "NotaFinal", ""},
        {"ActRelatorioDigitacao", "Impressão de Diário", ActionListKind::Large, "NotaFinal", ""},
        {"ActSair", "Sair", ActionListKind::Large, "Finalizar", ""},
        {"ActConceitos16", "Conceitos da Escola", ActionListKind::Small, "Conceitos", ""},
        {"ActTurmadoProfessor", "Turma do(a) Professor(a)", ActionListKind::Small, "Conceitos", ""},
        {"ActHorario16", "Horário do(a) Professor(a)", ActionListKind::Small, "Conceitos", ""},
        // The tips promise help on F1, so the help action answers it.
        {"ActHelp", "", ActionListKind::Small, "Conceitos", "F1"},
    };
    return actions;
}

const std::vector<RibbonGroupDef>& RibbonGroups()
{
    static const std::vector<RibbonGroupDef> groups{
        {"Senha",
         {{Large, "ActEntregueProfessor"}, Separator, {Large, "ActCorreioProfessor"}, Separator,
          {Large, "ActSenha"}, Separator, {Large, "ActRedefinirSenha"}}},
        {"Conceitos", {{Small, "ActConceitos16"}, {Small, "ActTurmadoProfessor"}, {Small, "ActHorario16"}}},
        {"Digitação",
         {{Large, "ActDigitacaodePresenca"}, {Large, "ActConteudo"}, Separator, {Large, "ActNotaAvaliacao"}}},
        {"Fechamento", {{Large, "ActFechamento"}}},
        {"Nota Final", {{Large, "ActNotaFinal"}, Separator, {Large, "ActRelatorioDigitacao"}}},
        {"Finalizar", {{Large, "ActSair"}}},
    };
    return groups;
}

const std::vector<ScreenTipDef>& MenuScreenTips()
{
    static const std::vector<ScreenTipDef> tips{
        {"ActSenha", "Senha de Acesso", "Senha para Acessar o Sistema."},
        {"ActDigitacaodePresenca", "Digitação de Presença", "Digitação de Presença e Conteúdo Aplicado no dia."},
        {"ActNotaAvaliacao", "Nota de Avaliação",
         "Lançamento de Notas de Avaliação, podendo ser lançado até 6 avaliações por Etapa."},
        {"ActFechamento", "Notas e Faltas",
         "Faz a totalização da quantidade de Aulas dadas e notas lançadas e cria o taleta final."},
        {"ActNotaFinal", "Taleta de Nota e Falta", "Taleta das Notas digitadas."},
        {"ActSair", "Sair", "Finaliza o sistema."},
    };
    return tips;
}

} // namespace cadernal
