/*
 * Rules for recovery marks: who may receive one, how a typed recovery is rounded and limited, and
 * the recovery derived from an exam. Rounding goes through ArredondaNota or UmaDecimal.
 */
#include "recovery_rules.h"

#include "mark_rounding.h"

namespace cadernal {

bool RecuperacaoLiberada(const NotaDoPeriodo& nota, Oportunidade oportunidade, Currency notaMinima) {
    // A grade at or above the pass mark never releases a recovery, for either opportunity.
    if (nota.pontos.value_or(Currency()) >= notaMinima)
        return false;
    return oportunidade == Oportunidade::Primeira || nota.recuperacao.value_or(Currency()) < notaMinima;
}

std::optional<Currency> RecuperacaoDigitada(Currency valor, Oportunidade oportunidade, Currency maximo,
                                            Currency notaMinima, const RegrasDeRecuperacao& regras) {
    if (valor < Currency())
        return std::nullopt;
    // The maximum is checked after rounding, so a value that rounds above it is refused.
    const Currency recuperacao = ArredondaNota(valor, regras.arredondar15);
    if (recuperacao > maximo)
        return std::nullopt;
    // Only the first opportunity is limited; a second recovery keeps its rounded value within the
    // maximum.
    if (oportunidade == Oportunidade::Primeira && regras.limitaNaNotaMinima && recuperacao > notaMinima)
        return UmaDecimal(notaMinima);
    return recuperacao;
}

std::optional<RecuperacaoPelaProva> RecuperacaoDaProva(Currency prova, const std::optional<Currency>& nota,
                                                       Currency maximo, bool arredondar15) {
    // The exam is checked once rounded, as it is stored: 25.04 is 25.0 and within 25.
    const Currency notaRegra = UmaDecimal(prova);
    if (prova < Currency() || notaRegra > maximo)
        return std::nullopt;
    // Example: exam 8.0 and grade 5.0 give (16.0 + 5.0) / 3 = 7.0 before rounding.
    const double media = (2 * notaRegra.toDouble() + nota.value_or(Currency()).toDouble()) / 3;
    return RecuperacaoPelaProva{notaRegra, ArredondaNota(Currency::fromDouble(media), arredondar15)};
}

} // namespace cadernal
