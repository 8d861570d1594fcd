#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace cadernal {

// The school's providers, one per remote dataset of the catalogue: the one list every provider
// name written in the program is checked against when it is compiled.
inline constexpr std::array<std::string_view, 32> kProviderNames = {
    "Dsp_SenhaProfConsulta",
    "Dsp_Senha",
    "Dsp_Exercicio",
    "Dsp_ProfessorLogado",
    "Dsp_ProfessorLogadoporProf",
    "Dsp_Conceitos",
    "Dsp_Configuracao",
    "Dsp_MensagemProf",
    "Dsp_MensagemNaoVista",
    "Dsp_MateriaProfessor",
    "Dsp_MateriaProfessorP",
    "Dsp_MateriaProfessorA",
    "Dsp_EnturmacaoAluno",
    "Dsp_Remanejamento",
    "Dsp_AlunoMateria",
    "Dsp_AlunoMateriaTurma",
    "Dsp_Aulas",
    "Dsp_AvaliacaoDistribuidaTurma",
    "Dsp_AgrupaPresenca",
    "Dsp_AgrupaPresenca1",
    "Dsp_PresencaData",
    "Dsp_Presenca",
    "Dsp_Conteudo",
    "Dsp_NotasAvaliacao",
    "Dsp_FaltasBimestre",
    "Dsp_Notas",
    "Dsp_NotaFaltas",
    "Dsp_DigitacaoNotas",
    "Dsp_Entregue",
    "Dsp_EntregueProfessor",
    "Dsp_ConsultaHorario",
    "Dsp_Pendencias",
};

constexpr bool IsProviderName(std::string_view name) {
    return std::find(kProviderNames.begin(), kProviderNames.end(), name) != kProviderNames.end();
}

// Called only while compiling a ProviderName that is not in kProviderNames: the build stops here.
void NotAProviderOfTheCatalogue();

// A provider name written in the program ("Dsp_Presenca"), checked against kProviderNames when it
// is compiled: a misspelt name does not build. Names that arrive from the wire stay plain strings.
class ProviderName {
public:
    consteval ProviderName(const char* name) : name_(name) {
        if (!IsProviderName(name_))
            NotAProviderOfTheCatalogue();
    }

    constexpr std::string_view view() const { return name_; }
    operator std::string() const { return std::string(name_); }

private:
    std::string_view name_; // points into a literal or into kProviderNames
};

} // namespace cadernal
