/*
 * Maps a subject's closing flags to the recovery chooser's items, an item back to its period code
 * and opportunity, and a period code to its lesson count.
 */
#include "grades/recovery_rules.h"

#include "grades/grade_entry_rules.h"

namespace cadernal {

std::string NotaMaiorQue(const std::string& maximo) {
    return "Atenção, Nota não pode ser maior que [[ " + maximo + " ]]\nTecle [ Enter ] para continuar !!!...";
}

std::vector<std::string> ListaRecuperacoes(const FechamentosDaMateria& f) {
    std::vector<std::string> itens;
    // Bimester closing takes precedence over semester closing. With neither, only the
    // opportunities remain, and with no flags at all the list is empty.
    if (f.bimestral)
        itens = ListaBimestresDaDigitacao(f.quantBim);
    else if (f.semestral)
        itens = {"1º SEMESTRE", "2º SEMESTRE"};
    if (f.final1)
        itens.push_back("1ª OPORTUNIDADE");
    if (f.final2)
        itens.push_back("2ª OPORTUNIDADE");
    return itens;
}

std::optional<RecuperacaoEscolhida> RecuperacaoDoItem(const std::string& item) {
    // Bimester items are tried first; a positive number becomes its own code with the first
    // opportunity.
    if (const int n = NumeroDoBimestre(item); n > 0)
        return RecuperacaoEscolhida{std::to_string(n), Oportunidade::Primeira};
    if (item == "1º SEMESTRE")
        return RecuperacaoEscolhida{"R", Oportunidade::Primeira};
    if (item == "2º SEMESTRE")
        return RecuperacaoEscolhida{"F", Oportunidade::Primeira};
    if (item == "1ª OPORTUNIDADE")
        return RecuperacaoEscolhida{"O", Oportunidade::Primeira};
    // Both final opportunities share code "O" and differ only in Oportunidade.
    if (item == "2ª OPORTUNIDADE")
        return RecuperacaoEscolhida{"O", Oportunidade::Segunda};
    return std::nullopt;
}

std::optional<int> AulasDoPeriodo(const std::string& codigo, const std::array<std::optional<int>, 4>& aulas) {
    auto soma = [&](size_t de, size_t ate) {
        int total = 0;
        for (size_t i = de; i <= ate; ++i)
            total += aulas[i].value_or(0);
        return total;
    };
    // A single bimester returns its count as stored, so an empty count stays none, while the sums
    // treat it as 0. For example, {10, none, 8, 12} gives "2" none, "R" 10, "F" 20 and "O" 30.
    if (codigo.size() == 1 && codigo[0] >= '1' && codigo[0] <= '4') {
        const auto& a = aulas[codigo[0] - '1'];
        return a;
    }
    if (codigo == "R")
        return soma(0, 1);
    if (codigo == "F")
        return soma(2, 3);
    if (codigo == "O")
        return soma(0, 3);
    return std::nullopt;
}

} // namespace cadernal
