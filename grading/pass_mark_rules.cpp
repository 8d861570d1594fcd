/*
 * Pass-mark and maximum helpers for points marks. BimestresDoPeriodo maps a period code to an
 * inclusive range of bimester indices, which MaximoDoPeriodo sums. NotaMinima gives the pass mark,
 * and NotaVermelha tells whether a mark falls under it.
 */
#include "pass_mark_rules.h"

#include "mark_rounding.h"

namespace cadernal {
namespace {

struct Bimestres {
    size_t primeiro;
    size_t ultimo;
};

std::optional<Bimestres> BimestresDoPeriodo(const std::string& codigo) {
    // An empty code, or one longer than one character, is no period.
    if (codigo.size() != 1)
        return std::nullopt;
    const char c = codigo[0];
    if (c >= '1' && c <= '4')
        return Bimestres{size_t(c - '1'), size_t(c - '1')};
    if (c == 'R')
        return Bimestres{0, 1};
    if (c == 'F')
        return Bimestres{2, 3};
    if (c == 'O')
        return Bimestres{0, 3};
    return std::nullopt;
}

} // namespace

Currency NotaMinima(Currency maximo, Currency percentual) {
    // maximo and percentual are both in ten-thousandths: divide by 100% = 100 * 10000.
    const int64_t produto = maximo.units() * percentual.units();
    const int64_t divisor = 100 * 10000;
    const int64_t metade = produto >= 0 ? divisor / 2 : -divisor / 2;
    return Currency::fromUnits((produto + metade) / divisor);
}

bool NotaVermelha(const std::optional<Currency>& nota, Currency notaMinima) {
    return nota && *nota < notaMinima;
}

std::optional<Currency> MaximoDoPeriodo(const std::string& codigo,
                                        const std::array<std::optional<Currency>, 4>& maximos) {
    const auto bimestres = BimestresDoPeriodo(codigo);
    if (!bimestres)
        return std::nullopt;
    int64_t soma = 0;
    for (size_t i = bimestres->primeiro; i <= bimestres->ultimo; ++i) {
        // One missing maximum in the span makes the whole period none rather than a partial sum.
        if (!maximos[i])
            return std::nullopt;
        soma += maximos[i]->units();
    }
    return Currency::fromUnits(soma);
}

Currency PontosDistribuidosNoAno(const std::array<std::optional<Currency>, 4>& maximosEntregues) {
    // Undelivered bimesters add 0 here, unlike in MaximoDoPeriodo.
    return SomaNotas(maximosEntregues);
}

} // namespace cadernal
