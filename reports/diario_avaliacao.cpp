/*
 * Frames a struck row's banner between two runs of equals signs, leaving an empty banner empty.
 */
#include "reports/diario_avaliacao.h"

namespace cadernal {

std::string FaixaEmoldurada(const std::string& faixa) {
    return faixa.empty() ? faixa : "=========================== " + faixa + " =========================";
}

} // namespace cadernal
