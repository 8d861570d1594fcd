/*
 * Computes a points subject's bimester grade from a student's evaluation points and checks whether
 * its inputs allow that. Soma adds the points a predicate picks. NotaComFator divides the summed
 * points by the factor and adds the extras, both rounded by ArredondaNota.
 */
#include "bimester_grade.h"

#include "mark_rounding.h"

namespace cadernal {
namespace {

Currency Soma(const std::vector<PontosDaAvaliacao>& avaliacoes, bool (*conta)(const PontosDaAvaliacao&)) {
    // Adding whole ten-thousandths keeps the sum exact; an empty mark adds 0.
    int64_t units = 0;
    for (const auto& avaliacao : avaliacoes)
        if (conta(avaliacao))
            units += avaliacao.pontos.value_or(Currency()).units();
    return Currency::fromUnits(units);
}

Currency NotaComFator(const EntradaNotaDoBimestre& entrada, Currency fator) {
    const Currency somadas = Soma(entrada.avaliacoes, [](const PontosDaAvaliacao& a) { return !a.extra; });
    const Currency extras = Soma(entrada.avaliacoes, [](const PontosDaAvaliacao& a) { return a.extra; });
    // Example: summed 18.0 with factor 2.0 gives 9.0 before rounding. On this path the half point
    // is always taken, whatever arredondar15 says.
    Currency nota = ArredondaNota(Currency::fromDouble(somadas.toDouble() / fator.toDouble()), true);
    if (extras > Currency())
        nota = Currency::fromUnits(nota.units() + ArredondaNota(extras, true).units());
    return nota;
}

} // namespace

Currency NotaDoBimestre(const EntradaNotaDoBimestre& entrada) {
    const Currency um = Currency::fromUnits(10000);
    const Currency fator = UmaDecimal(entrada.fator);
    Currency nota;
    // A factor of 1, or one that rounds to 0 at one decimal, takes the plain sum of every
    // evaluation, extras included.
    if (entrada.fator != um && fator > Currency())
        nota = NotaComFator(entrada, fator);
    else
        nota = ArredondaNota(Soma(entrada.avaliacoes, [](const PontosDaAvaliacao&) { return true; }),
                             entrada.arredondar15);
    // Example: a grade of 11.0 with bimester points 10.0 answers 10.0; without points above 0
    // nothing is capped.
    if (entrada.pontosDoBimestre && *entrada.pontosDoBimestre > Currency() &&
        nota > *entrada.pontosDoBimestre)
        return *entrada.pontosDoBimestre;
    return nota;
}

FalhaDaNota FalhaDaNotaDoBimestre(std::optional<Currency> fator, std::optional<Currency> pontosDoBimestre) {
    // The factor is checked first, so with both values missing FatorInvalido is answered.
    if (!fator || UmaDecimal(*fator) <= Currency())
        return FalhaDaNota::FatorInvalido;
    if (!pontosDoBimestre || *pontosDoBimestre <= Currency())
        return FalhaDaNota::SemPontosDoBimestre;
    return FalhaDaNota::Nenhuma;
}

} // namespace cadernal
