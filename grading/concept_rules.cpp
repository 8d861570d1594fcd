#include "concept_rules.h"

namespace cadernal {

std::string LetraDoConceito(const TabelaDeConceitos& tabela, Currency media) {
    for (const Conceito& conceito : tabela)
        if (conceito.menor <= media && media <= conceito.maior)
            return conceito.letra;
    // An average between two ranges falls to the letter right below it: the highest
    // MENCON under the average, whatever the table's order (on a table listed from the
    // lowest letter up this is its last letter with MENCON below the average).
    const Conceito* abaixo = nullptr;
    for (const Conceito& conceito : tabela)
        if (conceito.menor < media && (!abaixo || conceito.menor >= abaixo->menor))
            abaixo = &conceito;
    return abaixo ? abaixo->letra : std::string();
}

std::optional<Currency> BaseDoConceito(const TabelaDeConceitos& tabela, const std::string& letra) {
    for (const Conceito& conceito : tabela)
        if (conceito.letra == letra)
            return conceito.base;
    return std::nullopt;
}

std::string ConceitoDoBimestre(const TabelaDeConceitos& tabela, std::span<const std::string> letras) {
    int64_t soma = 0;
    int64_t quantidade = 0;
    for (const std::string& letra : letras) {
        if (const auto base = BaseDoConceito(tabela, letra)) {
            soma += base->units();
            ++quantidade;
        }
    }
    // Without a letter worth something there is no average: a base-0 range must not
    // hand a letter to a student who has no marks.
    if (soma <= 0)
        return {};
    // The average at four decimals, half away from zero.
    const int64_t media = (2 * soma + quantidade) / (2 * quantidade);
    return LetraDoConceito(tabela, Currency::fromUnits(media));
}

bool ConceitoVermelho(const TabelaDeConceitos& tabela, const std::string& letra,
                      const std::string& letraMinima) {
    if (letra.empty())
        return false;
    const Currency minima = BaseDoConceito(tabela, letraMinima).value_or(Currency());
    return BaseDoConceito(tabela, letra).value_or(Currency()) < minima;
}

} // namespace cadernal
