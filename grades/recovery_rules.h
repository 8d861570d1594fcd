#pragma once

#include "common/currency.h"
#include "grading/recovery_rules.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace cadernal {

// The recovery entry's texts.
namespace AvisoRecuperacao {
inline constexpr const char* SemFechamento =
    "Atenção, Favor pedir para fazer o fechamento para o Lançamento da Recuperação !!!...";
inline constexpr const char* ExcluiRecuperacao = "Confirma a Exclusão da Recuperação ? ";
inline constexpr const char* Cancelamento = "Confirma o Canelamento ? ";
} // namespace AvisoRecuperacao

// "Atenção, Nota não pode ser maior que [[ maximum ]]" and the line that asks for Enter.
std::string NotaMaiorQue(const std::string& maximo);

// The subject's closing flags that decide its recoveries.
struct FechamentosDaMateria {
    int quantBim = 0;
    bool bimestral = false, semestral = false, final1 = false, final2 = false;
};

// Monta_ComboRecuperacaoDigitacao: the bimesters (by the terms) when the subject closes by
// bimesters, else the semesters when it closes by semesters; then "1ª OPORTUNIDADE" and
// "2ª OPORTUNIDADE" as the subject has them.
std::vector<std::string> ListaRecuperacoes(const FechamentosDaMateria& f);

// A recovery item's period code and opportunity: "1".."4", "R", "F", or "O" for both final
// opportunities; none for any other text.
struct RecuperacaoEscolhida {
    std::string codigo;
    Oportunidade oportunidade = Oportunidade::Primeira;
};
std::optional<RecuperacaoEscolhida> RecuperacaoDoItem(const std::string& item);

// Lessons of a period code from the four bimesters' counts: one bimester, a semester's two, or
// the year's four (an empty count is 0); none for any other code.
std::optional<int> AulasDoPeriodo(const std::string& codigo, const std::array<std::optional<int>, 4>& aulas);

} // namespace cadernal
